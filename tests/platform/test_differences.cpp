// Where Linux and Windows answer the same call differently, the layer answers as Windows does
// on both: each difference found between the two is a case here, run over both layers.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>

#include "platform/codes.h"
#include "platform/file.h"
#include "platform/find.h"
#include "platform/system.h"
#include "support/ortszeit.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

namespace {

std::set<std::string> names_in(const std::string& pattern) {
    Search s;
    SearchRec r;
    std::set<std::string> out;
    for (int c = s.first(pattern, kAttrAnyFile, r); c == 0; c = s.next(r)) out.insert(r.name);
    s.close();
    return out;
}

int create(const std::string& path) {
    File f;
    f.assign(path);
    f.rewrite(1);
    const int code = io_result();
    if (f.is_open()) f.close();
    io_result();
    return code;
}

}  // namespace

// Windows neither deletes a read-only file nor renames another over it (5); Linux would do
// both in a folder it may write. Renaming the read-only file itself is allowed on both.
TEST(Differences, ReadOnlyFileIsNeitherDeletedNorReplaced) {
    TempDrives t;
    testing_felmor::make_dirs(t.host('C', "RO"));
    testing_felmor::write_file(t.host('C', "RO/stamm.dat"), "alt");
    fs::permissions(t.host('C', "RO/stamm.dat"), fs::perms::owner_read);
    testing_felmor::write_file(t.host('C', "RO/neu.tmp"), "neu");

    File f;
    f.assign("\\RO\\STAMM.DAT");
    f.erase();
    EXPECT_EQ(io_result(), kAccessDenied);
    EXPECT_FALSE(delete_file("\\RO\\stamm.dat"));
    EXPECT_EQ(rename_file("\\RO\\neu.tmp", "\\RO\\stamm.dat"), kAccessDenied);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "RO/stamm.dat")), "alt");
    EXPECT_EQ(names_in("\\RO\\*.*"), (std::set<std::string>{"neu.tmp", "stamm.dat"}));

    EXPECT_EQ(rename_file("\\RO\\stamm.dat", "\\RO\\stamm.alt"), 0);
    EXPECT_EQ(names_in("\\RO\\*.*"), (std::set<std::string>{"neu.tmp", "stamm.alt"}));
    fs::permissions(t.host('C', "RO/stamm.alt"), fs::perms::owner_all);
}

// Windows drops the trailing dots and blanks of the last name of a path and the last dot of
// a folder's name on the way; a blank at the end of a folder's name stays. What is made gets
// the dropped name, and the dropped name finds it.
TEST(Differences, TrailingDotsAndBlanksAreDroppedAsWindowsDropsThem) {
    TempDrives t;
    make_directory("\\ND");
    ASSERT_EQ(io_result(), 0);
    struct Fall {
        bool ordner;
        const char* pfad;
        int code;
    };
    for (const Fall& fall : {Fall{false, "\\ND\\name. .", 0}, Fall{false, "\\ND\\leer ", 0},
                             Fall{true, "\\ND\\ordner.", 0}, Fall{false, "\\ND\\ordner.\\innen", 0},
                             Fall{false, "\\ND\\ordner \\innen", kPathNotFound}}) {
        int code = 0;
        if (fall.ordner) {
            make_directory(fall.pfad);
            code = io_result();
        } else {
            code = create(fall.pfad);
        }
        EXPECT_EQ(code, fall.code) << fall.pfad;
    }
    EXPECT_EQ(names_in("\\ND\\*.*"), (std::set<std::string>{"name", "leer", "ordner"}));
    EXPECT_EQ(names_in("\\ND\\ordner\\*.*"), (std::set<std::string>{"innen"}));
    EXPECT_TRUE(file_exists("\\ND\\NAME..."));
    EXPECT_TRUE(file_exists("\\ND\\ordner.\\innen "));
}

// A device name is a device on Windows (NUL swallows what is written, CON is the console),
// also with an extension; a file of that name is never made, nor a folder. Dots and blanks
// alone are no name either.
TEST(Differences, DeviceNamesAndNamesOfDotsAloneAreRefused) {
    TempDrives t;
    make_directory("\\DN");
    ASSERT_EQ(io_result(), 0);
    for (const char* pfad : {"\\DN\\NUL", "\\DN\\nul.txt", "\\DN\\Con", "\\DN\\AUX .dat", "\\DN\\prn",
                             "\\DN\\COM1", "\\DN\\lpt9.x", "\\DN\\COM\xB9", "\\DN\\CONOUT$",
                             "\\DN\\NUL\\x.dat", "\\DN\\...", "\\DN\\. .\\x"}) {
        EXPECT_EQ(create(pfad), kInvalidName) << pfad;
        File f;
        f.assign(pfad);
        f.reset(1);
        EXPECT_EQ(io_result(), kInvalidName) << pfad;
    }
    make_directory("\\DN\\CON");
    EXPECT_EQ(io_result(), kInvalidName);
    // Names that only begin like a device are names.
    for (const char* pfad : {"\\DN\\NULL", "\\DN\\COM10", "\\DN\\CONSOLE.TXT", "\\DN\\LPT"})
        EXPECT_EQ(create(pfad), 0) << pfad;
    EXPECT_EQ(names_in("\\DN\\*.*"), (std::set<std::string>{"NULL", "COM10", "CONSOLE.TXT", "LPT"}));
}

namespace {

// The local time zone of the test: Central European time with its summer time. The Windows
// build takes it from TZ when Wine starts (scripts/test-windows.sh sets it).
class Mitteleuropa {
public:
    Mitteleuropa() {
#ifndef _WIN32
        if (const char* tz = std::getenv("TZ")) {
            alt_ = tz;
            hatte_ = true;
        }
        ::setenv("TZ", kZone, 1);
        ::tzset();
#endif
    }
    ~Mitteleuropa() {
#ifndef _WIN32
        if (hatte_)
            ::setenv("TZ", alt_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
#endif
    }
    Mitteleuropa(const Mitteleuropa&) = delete;
    Mitteleuropa& operator=(const Mitteleuropa&) = delete;
    static constexpr const char* kZone = "CET-1CEST,M3.5.0,M10.5.0/3";

private:
    std::string alt_;
    bool hatte_ = false;
};

}  // namespace

// The times a search gives (the list of backups shows them) are local times by the rule of
// Windows: the offset from UTC that holds now, for a time of the winter and one of the summer
// alike. Linux would take the offset that held then, an hour apart across summer time.
TEST(Differences, SearchTimesTakeTheOffsetThatHoldsNow) {
    using namespace std::chrono;
    using testing_felmor::als_datum;
    Mitteleuropa zone;
    TempDrives t;
    make_directory("\\ZT");
    // 15 January and 15 July 2001, 12:00 UTC, in file time.
    const sys_seconds winter = sys_days{2001y / 1 / 15} + 12h;
    const sys_seconds sommer = sys_days{2001y / 7 / 15} + 12h;
    auto file_time = [](sys_seconds s) {
        return (s.time_since_epoch().count() + 11644473600LL) * 10000000;
    };
    for (const auto& [name, zeit] : {std::pair{"\\ZT\\winter", winter}, std::pair{"\\ZT\\sommer", sommer}}) {
        File f;
        f.assign(name);
        f.rewrite(1);
        f.set_last_write_time(file_time(zeit));
        f.close();
        ASSERT_EQ(io_result(), 0) << name;
    }
    const seconds versatz = testing_felmor::versatz_jetzt();
    ASSERT_TRUE(versatz == 1h || versatz == 2h) << versatz.count() << " s: the zone is not " << Mitteleuropa::kZone;

    Search s;
    SearchRec r;
    ASSERT_EQ(s.first("\\ZT\\sommer", 0, r), 0);
    EXPECT_EQ(r.time, als_datum(sommer + versatz));
    ASSERT_EQ(s.first("\\ZT\\winter", 0, r), 0);
    EXPECT_EQ(r.time, als_datum(winter + versatz));
    s.close();
}
