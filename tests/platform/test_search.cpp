/*
 * Checks the file search against drive folders that lie in temporary host directories: pattern
 * matching, the attribute mask, the result codes and the data of a found entry. Apart from
 * match_pattern, which is called directly, a search starts with first, goes on with next while the
 * code is 0, and ends with close in the shared helper. The helper gathers names in a set, so the
 * order of entries does not matter and a name reported twice would go unnoticed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/codes.h"
#include "platform/find.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

namespace {
// The code handed out is that of first, not of the next call that ends the loop, so a search that
// found something leaves 0 in it.
std::set<std::string> names(const std::string& pattern, std::uint8_t mask, int* code = nullptr) {
    Search s;
    SearchRec r;
    std::set<std::string> out;
    int c = s.first(pattern, mask, r);
    if (code != nullptr) *code = c;
    while (c == 0) {
        out.insert(r.name);
        c = s.next(r);
    }
    s.close();
    return out;
}
}  // namespace

TEST(Search, Patterns) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "MOR00001.001", true}, {"*.*", "ohnepunkt", true}, {"*", "x.y", true},
        {"MOR*.W01", "mor00004.w01", true}, {"MOR?????.001", "MOR00012.001", true},
        {"MOR?????.001", "MOR0012.001", false}, {"*.001", "MOR00001.W01", false},
        {"ZARUZORI", "zaruzori", true}, {"ZARUZORI", "ZARUZORIX", false},
    };
    for (auto& c : cases) EXPECT_EQ(match_pattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(Search, AttributeMaskRule) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "W/MOR00001.001"), "x");
    testing_felmor::write_file(t.host('C', "W/.versteckt"), "x");
    testing_felmor::write_file(t.host('C', "W/system.dat"), "x");
    fs::create_directories(t.host('C', "W/unter"));
    bool xattr = set_dos_attributes(t.host('C', "W/system.dat"), kAttrSystem);

    std::set<std::string> plain = {"MOR00001.001"};
    // Where the attribute could not be set, system.dat is an ordinary file and has to turn up even
    // with mask 0.
    if (!xattr) plain.insert("system.dat");
#ifdef _WIN32
    // On Windows a name with a dot in front is a name like any other (under Wine too, with
    // its ShowDotFiles set as scripts/test-windows.sh sets it). The Linux layer hides it, as
    // the host's programs do: a difference chosen, not one to mend.
    plain.insert(".versteckt");
#endif
    EXPECT_EQ(names("\\W\\*.*", 0), plain);
    // The mask adds to the plain files and does not replace them.
    std::set<std::string> with_dirs = plain;
    with_dirs.insert("unter");
    EXPECT_EQ(names("\\W\\*.*", kAttrDirectory), with_dirs);
    // The sets are compared whole, so entries such as "." and ".." must not be reported either.
    std::set<std::string> all = {"MOR00001.001", ".versteckt", "system.dat", "unter"};
    EXPECT_EQ(names("\\W\\*.*", kAttrAnyFile), all);
}

TEST(Search, ResultCodesAndEntryData) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "ZARUZORI"), "a plain file");
    fs::create_directories(t.host('C', "leer"));
    int code;
    // An empty folder and a missing one differ: the first has no file, the second no path.
    names("\\leer\\*.*", kAttrAnyFile, &code);
    EXPECT_EQ(code, kFileNotFound);
    names("\\fehlt\\*.*", kAttrAnyFile, &code);
    EXPECT_EQ(code, kPathNotFound);
    if (t.add_not_ready('E')) {
        names("E:\\*.*", kAttrAnyFile, &code);
        EXPECT_EQ(code, kNotReady);
    }
    names("Q:\\ZARUZORI", kAttrDirectory, &code);
    EXPECT_EQ(code, kPathNotFound);

    Search s;
    SearchRec r;
    // The name comes back as stored, not as asked for, and a directory mask still finds a plain
    // file. The size 12 is the length of "a plain file".
    ASSERT_EQ(s.first("C:\\zaruzori", kAttrDirectory, r), 0);
    EXPECT_EQ(r.name, "ZARUZORI");
    EXPECT_EQ(r.size, 12);
    EXPECT_EQ(r.attr & kAttrDirectory, 0);
    EXPECT_GE(r.time.year, 2020);
    EXPECT_EQ(s.next(r), kFileNotFound);
}

TEST(Search, HiddenFolderIsNotFoundByTheDirectoryMask) {
    TempDrives t;
    fs::create_directories(t.host('C', ".ZARUZORI"));
    fs::create_directories(t.host('C', "WSICH-FELMORD"));
    bool xattr = set_dos_attributes(t.host('C', "WSICH-FELMORD"), kAttrHidden | kAttrDirectory);
    int code;
    names("C:\\.ZARUZORI", kAttrDirectory, &code);
#ifdef _WIN32
    EXPECT_EQ(code, 0);  // a dot in front hides nothing on Windows (see AttributeMaskRule)
#else
    EXPECT_EQ(code, kFileNotFound);
#endif
    if (xattr) {
        names("C:\\WSICH-FELMORD", kAttrDirectory, &code);
        EXPECT_EQ(code, kFileNotFound);
    }
}
