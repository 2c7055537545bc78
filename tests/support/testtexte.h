// The text database of a test: source lines (kind letter, tab, number, tab, text; UTF-8)
// turned into \ZARUZORI\TDB\text.txt on drive C: by the text tool's translator.
#pragma once

#include <string>

#include "support/temp_drives.h"

namespace testing_felmor {

// Writes the file; a source the translator refuses fails the test.
void schreibe_testtexte(const TempDrives& laufwerke, const std::string& quelle);
// Writes the file and builds the index; the result of lade_textindex.
bool lade_testtexte(const TempDrives& laufwerke, const std::string& quelle);

}  // namespace testing_felmor
