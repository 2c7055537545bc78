// FELMOR's icon (forms/bilder/felmor-SIZE.png, drawn by felmor-bilder), built into the program
// for its menu entry where the desktop does not take it from FELMOR.EXE.
#pragma once

#include <cstdint>
#include <span>

namespace felmor {

// The PNG file at 16, 32, 48 or 256 pixels; empty at any other size.
std::span<const std::uint8_t> felmor_symbol(int groesse);

}  // namespace felmor
