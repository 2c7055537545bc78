// The setup starts no shell and no other program: none of its sources calls a routine that
// would. Code only: comments, string and character literals are left out of the scan. The
// tools and the tests are not part of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/temp_drives.h"

namespace fs = std::filesystem;

namespace {

// The text with comments and literals blanked, line breaks kept for the line numbers.
std::string nur_code(const std::string& s) {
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
                    z = kText;
                else if (c == '\'')
                    z = kZeichen;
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
                if (c == '\\')
                    ++i;
                else if (c == (z == kText ? '"' : '\''))
                    z = kCode;
                break;
        }
    }
    return out;
}

const std::regex& verboten() {
    static const std::regex r(
        R"((\bsystem|\bpopen|\bexec(l|lp|le|v|vp|vpe|ve)|\bfexecve|\bv?fork|\bposix_spawnp?|\bclone3?|\bwordexp|ShellExecute\w*|CreateProcess\w*|WinExec)\s*\(|\bQProcess\b|\bQDesktopServices\b)");
    return r;
}

}  // namespace

TEST(KeineBefehle, TheScanFindsACallButNotACommentOrText) {
    for (const char* fund : {"int r = system(\"ls\");", "std::system (cmd);", "popen(c, \"r\")",
                             "execvp(a, b)", "pid_t p = fork();", "QProcess p;",
                             "QDesktopServices::openUrl(u);", "posix_spawnp(&p, ...)"})
        EXPECT_TRUE(std::regex_search(nur_code(fund), verboten())) << fund;
    for (const char* kein : {"// calls system() here", "/* fork() */", "f(\"popen(x)\");",
                             "operating_system(x)", "fork_count = 1;", "sub_system (x)"})
        EXPECT_FALSE(std::regex_search(nur_code(kein), verboten())) << kein;
}

TEST(KeineBefehle, TheProgramStartsNoShellAndNoOtherProgram) {
    int dateien = 0;
    for (const char* ordner : {"platform", "runtime", "app", "backup", "table"}) {
        const fs::path wurzel = fs::path(FELMOR_SOURCE_DIR) / ordner;
        if (!fs::exists(wurzel)) continue;
        for (const auto& e : fs::recursive_directory_iterator(wurzel)) {
            const auto endung = e.path().extension();
            if (!e.is_regular_file() || (endung != ".cpp" && endung != ".h")) continue;
            ++dateien;
            const std::string code = nur_code(testing_felmor::read_file(e.path().string()));
            for (auto it = std::sregex_iterator(code.begin(), code.end(), verboten());
                 it != std::sregex_iterator(); ++it) {
                const auto zeile =
                    1 + std::count(code.begin(), code.begin() + it->position(), '\n');
                ADD_FAILURE() << e.path().string() << ":" << zeile << ": " << it->str();
            }
        }
    }
    EXPECT_GT(dateien, 50);
}
