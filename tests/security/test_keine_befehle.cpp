// The setup starts no shell and no other program: none of its sources calls a routine that
// would, but for two places, each with a fixed argument list: its own felmor-mutex.exe under
// Wine while a wineserver runs (platform/posix/wine.cpp), and on Windows under Wine, after it
// removed FELMOR's shortcut, Wine's menu builder from the system folder, which clears the
// desktop's entry of that shortcut (platform/win/menu.cpp). Code only: comments, string and
// character literals are left out of the scan. The tools and the tests are not part of the
// program.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/quelltext.h"

namespace {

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
        EXPECT_TRUE(std::regex_search(testing_felmor::nur_code(fund), verboten())) << fund;
    for (const char* kein : {"// calls system() here", "/* fork() */", "f(\"popen(x)\");",
                             "operating_system(x)", "fork_count = 1;", "sub_system (x)"})
        EXPECT_FALSE(std::regex_search(testing_felmor::nur_code(kein), verboten())) << kein;
}

TEST(KeineBefehle, TheProgramStartsNoShellAndNoOtherProgram) {
    int dateien = 0, wine = 0, menue = 0;
    for (const std::string& fund : testing_felmor::funde_im_code(
             {"platform", "runtime", "paket", "app", "backup", "table"}, verboten(), dateien)) {
        std::string ort = fund;
        std::replace(ort.begin(), ort.end(), '\\', '/');
        if (ort.find("platform/posix/wine.cpp:") != std::string::npos &&
            ort.find("posix_spawnp(") != std::string::npos) {
            ++wine;
            continue;
        }
        if (ort.find("platform/win/menu.cpp:") != std::string::npos &&
            ort.find("CreateProcessW(") != std::string::npos) {
            ++menue;
            continue;
        }
        ADD_FAILURE() << fund;
    }
    EXPECT_EQ(wine, 1);
    EXPECT_EQ(menue, 1);
    EXPECT_GT(dateien, 50);
}
