// The start-up environment check.
#pragma once

#include "runtime/zustand.h"

namespace felmor {

// The message of a text database that is missing or cannot be read.
inline constexpr const char* kDateienFehlen =
    "DATEIEN fehlen; f\xFChren Sie bitte den SETUP-Lauf nochmals durch.";

void pruef_umgebung(Proc ende);

}  // namespace felmor
