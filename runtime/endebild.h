// The closing screen at the end of every installation run.
#pragma once

#include <string>

namespace felmor {

[[noreturn]] void zeig_endebild(const std::string& titel);
void loesche_hilfsdatei();

}  // namespace felmor
