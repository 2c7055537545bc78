// The program's sources as code, for tests that scan them.
#pragma once

#include <regex>
#include <string>
#include <vector>

namespace testing_felmor {

// The text with comments and string and character literals blanked, line breaks kept for
// the line numbers.
std::string nur_code(const std::string& text);
// The text with comments blanked; string and character literals stay.
std::string ohne_kommentare(const std::string& text);

// Every match of muster in the code of the .cpp and .h files below the folders of the source
// tree, as "file:line: match"; dateien counts the files read.
std::vector<std::string> funde_im_code(const std::vector<std::string>& ordner,
                                       const std::regex& muster, int& dateien);

}  // namespace testing_felmor
