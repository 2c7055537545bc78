// The start-up environment check.
#pragma once

#include "runtime/zustand.h"

namespace felmor {

void pruef_umgebung(Proc ende);

}  // namespace felmor
