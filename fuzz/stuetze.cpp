/*
 * Gives the fuzz targets one temporary set of drives per process, turns paths below the root of C:
 * into host paths, and derives the disk failure of a run from the input bytes alone. The drives
 * are made at the first call that needs a host path, so a target needs no set-up step. A broken
 * property ends in abort, which runs no atexit handler, so the drive folder then stays behind.
 */
#include "fuzz/stuetze.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/codepage.h"
#include "support/temp_drives.h"

namespace felmor_fuzz {

namespace {

// Lives as long as the process; at its end only the folder goes (the shared state and the
// seams may already be gone by then).
testing_felmor::TempDrives* g_laufwerke = nullptr;

void entferne_laufwerke() {
    // The overload with an error code does not throw; an exception leaving an atexit handler would
    // end in std::terminate.
    std::error_code ec;
    std::filesystem::remove_all(g_laufwerke->base(), ec);
}

}  // namespace

void laufwerke_anlegen() {
    if (g_laufwerke != nullptr) return;
    g_laufwerke = new testing_felmor::TempDrives();
    std::atexit(entferne_laufwerke);
}

std::string host(const std::string& win_rest) {
    laufwerke_anlegen();
    return g_laufwerke->host('C', win_rest);
}

void schreibe(const std::string& win_rest, const std::uint8_t* data, std::size_t size) {
    testing_felmor::write_file(host(win_rest),
                               std::string(reinterpret_cast<const char*>(data), size));
}

void verletzt(const char* bedingung, const char* datei, int zeile) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", datei, zeile, bedingung);
    std::abort();
}

bool lesbar(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        std::optional<char32_t> z = platform::next_utf8(text, i);
        if (!z) return false;
        if ((*z < 0x20 && *z != '\n' && *z != '\t') || *z == 0x7F) return false;
    }
    return true;
}

Ausfall waehle_ausfall(const std::uint8_t* data, std::size_t size, int vorgaenge) {
    // FNV-1a over the input.
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
    static const int codes[] = {162, 21, 5, 112};
    // The remainder is 0 to vorgaenge - 1, hence the 1 added; vorgaenge must be above 0. An empty
    // input leaves h at its odd start value: with vorgaenge 2 that gives operation 2, and its
    // upper half, divisible by 4, gives code 162.
    return {1 + static_cast<int>(h % static_cast<std::uint64_t>(vorgaenge)), codes[(h >> 32) % 4]};
}

}  // namespace felmor_fuzz
