#include "support/quelltext.h"

#include <algorithm>
#include <filesystem>

#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace testing_felmor {

namespace {

// The text with its comments blanked, and its string and character literals too unless
// texte_lassen.
std::string ohne(const std::string& s, bool texte_lassen) {
    std::string out(s.size(), ' ');
    enum { kCode, kZeile, kBlock, kText, kZeichen } z = kCode;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i], n = i + 1 < s.size() ? s[i + 1] : '\0';
        if (c == '\n') out[i] = '\n';
        switch (z) {
            case kCode:
                if (c == '/' && n == '/')
                    z = kZeile;
                else if (c == '/' && n == '*')
                    z = kBlock, ++i;
                else if (c == '"')
                    z = kText, out[i] = texte_lassen ? c : ' ';
                else if (c == '\'')
                    z = kZeichen, out[i] = texte_lassen ? c : ' ';
                else
                    out[i] = c;
                break;
            case kZeile:
                if (c == '\n') z = kCode;
                break;
            case kBlock:
                if (c == '*' && n == '/') z = kCode, ++i;
                break;
            case kText:
            case kZeichen:
                if (texte_lassen) out[i] = c;
                if (c == '\\') {
                    if (texte_lassen && i + 1 < s.size()) out[i + 1] = s[i + 1];
                    ++i;
                } else if (c == (z == kText ? '"' : '\'')) {
                    z = kCode;
                }
                break;
        }
    }
    return out;
}

}  // namespace

std::string nur_code(const std::string& s) {
    return ohne(s, false);
}

std::string ohne_kommentare(const std::string& s) {
    return ohne(s, true);
}

std::vector<std::string> funde_im_code(const std::vector<std::string>& ordner,
                                       const std::regex& muster, int& dateien) {
    std::vector<std::string> funde;
    for (const std::string& name : ordner) {
        const fs::path wurzel = fs::path(FELMOR_SOURCE_DIR) / name;
        if (!fs::exists(wurzel)) continue;
        for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
            const auto endung = e.path().extension();
            if (!e.is_regular_file() || (endung != ".cpp" && endung != ".h")) continue;
            ++dateien;
            const std::string code = nur_code(read_file(e.path().string()));
            for (auto it = std::sregex_iterator(code.begin(), code.end(), muster);
                 it != std::sregex_iterator(); ++it) {
                const auto zeile =
                    1 + std::count(code.begin(), code.begin() + it->position(), '\n');
                funde.push_back(e.path().string() + ":" + std::to_string(zeile) + ": " + it->str());
            }
        }
    }
    return funde;
}

}  // namespace testing_felmor
