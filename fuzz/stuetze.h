// What the fuzz targets share: a drive folder of their own for the whole process, files put
// onto it, every input run once as it is and once more on a failing disk, and the check of a
// property that must hold whatever the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/seams.h"

namespace felmor_fuzz {

// The drive folder of this process, made at the first call (under $TMPDIR) with drive C:
// current and removed when the process ends.
void laufwerke_anlegen();
// Host path of a path on drive C: given from its root ("ZARUZORI\\TDB\\text.txt").
std::string host(const std::string& win_rest);
// Writes bytes as the file win_rest on drive C:, making its folders.
void schreibe(const std::string& win_rest, const std::uint8_t* data, std::size_t size);

// A broken property: the message goes to stderr and the process aborts, which the fuzzer
// reports as a crash with the input that caused it.
[[noreturn]] void verletzt(const char* bedingung, const char* datei, int zeile);
#define FUZZ_PRUEFE(bedingung) \
    ((bedingung) ? static_cast<void>(0) : ::felmor_fuzz::verletzt(#bedingung, __FILE__, __LINE__))

// Text for a person at a terminal: valid UTF-8 without control characters other than line
// feed and tab.
bool lesbar(const std::string& text);

// A failing disk: the operation that fails and the platform's code it fails with.
struct Ausfall {
    int nr = 0;    // 1-based operation of its kind in the run; 0: no failure
    int code = 0;  // 162 (the medium failed), 21 (not ready), 5 (access denied), 112 (full)
};

// Runs lauf once without a failure, counting its reads; then, when it read anything, once
// more with one of those reads failing. Which read and which code follow from the input, so
// that a run is repeated exactly from the same input.
template <class Lauf>
void auch_mit_lesefehler(const std::uint8_t* data, std::size_t size, Lauf&& lauf);

// One of vorgaenge operations and a code, chosen from the input.
Ausfall waehle_ausfall(const std::uint8_t* data, std::size_t size, int vorgaenge);

template <class Lauf>
void auch_mit_lesefehler(const std::uint8_t* data, std::size_t size, Lauf&& lauf) {
    using platform::seams::Op;
    platform::seams::clear_faults();
    lauf(Ausfall{});
    const int lesevorgaenge = platform::seams::operation_count(Op::kRead);
    platform::seams::clear_faults();
    if (lesevorgaenge == 0) return;
    const Ausfall f = waehle_ausfall(data, size, lesevorgaenge);
    platform::seams::inject_fault(Op::kRead, f.nr, f.code);
    lauf(f);
    platform::seams::clear_faults();
}

}  // namespace felmor_fuzz
