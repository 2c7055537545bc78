// Fatal I/O errors and program errors.
#pragma once

#include <cstdint>

namespace felmor {

// Reads the pending I/O result into io_fehler; a non-zero code ends the program through
// ioerr_abbruch(ort, code).
void ioerr_pruef(std::int32_t ort);
[[noreturn]] void ioerr_abbruch(std::int32_t ort, std::int32_t code);
// Reports a program error and returns.
void progfehler(std::int32_t nummer);

}  // namespace felmor
