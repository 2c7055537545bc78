// The text database of a test: source lines (kind letter, tab, number, tab, text; UTF-8)
// turned into \ZARUZORI\TDB\text.txt on drive C: by the text tool's translator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace testing_felmor {

// The numbers the text database of the installed application has always held, besides its
// help lines: every other number the setup fetches is one it added and has a text of its own
// for.
struct Textnummer {
    char art;
    std::uint16_t nummer;
};
extern const std::vector<Textnummer> kAlteTextnummern;
// Its help numbers (ten lines of kind H each).
inline constexpr std::uint16_t kAlteHilfen[] = {942, 962, 965};

// The records of a text database file (text.txt) that hold one of those numbers, the help
// lines of those help numbers and the texts of kind K, in their order.
std::string nur_alte_texte(const std::string& datei);

// Writes the file; a source the translator refuses fails the test.
void schreibe_testtexte(const TempDrives& laufwerke, const std::string& quelle);
// Writes the file and builds the index; the result of lade_textindex.
bool lade_testtexte(const TempDrives& laufwerke, const std::string& quelle);

}  // namespace testing_felmor
