#include <gtest/gtest.h>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <vector>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/seams.h"
#include "platform/system.h"
#include "support/prozess.h"
#include "support/temp_drives.h"

using namespace platform;
using testing_felmor::Child;
using testing_felmor::TempDrives;
namespace fs = std::filesystem;

TEST(Files, RecordsWriteSeekReadAndReadPastTheEnd) {
    TempDrives t;
    File f;
    f.assign("\\rec.dat");
    f.rewrite(4);
    for (std::uint32_t i = 0; i < 3; ++i) f.write(&i);
    ASSERT_EQ(io_result(), 0);
    EXPECT_EQ(f.size(), 3);
    f.seek(1);
    std::uint32_t v = 99;
    f.read(&v);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(f.position(), 2);
    f.seek(3);
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(f.read(&v), 0u);
    EXPECT_EQ(io_result(), kReadPastEnd);
    f.close();

    // A short last record: the bytes read land in the buffer, the rest stays, code 100.
    testing_felmor::write_file(t.host('C', "short.dat"), std::string("\x01\x02", 2));
    f.assign("\\short.dat");
    f.reset(4);
    std::uint8_t buf[4] = {9, 9, 9, 9};
    EXPECT_EQ(f.read(buf), 2u);
    EXPECT_EQ(io_result(), kReadPastEnd);
    EXPECT_EQ(buf[0], 1);
    EXPECT_EQ(buf[1], 2);
    EXPECT_EQ(buf[2], 9);
    f.close();
    EXPECT_EQ(io_result(), 0);
}

TEST(Files, TheFirstFailureStaysPendingUntilRead) {
    TempDrives t;
    File f;
    f.assign("\\fehlt.dat");
    f.reset(1);  // 2
    f.assign("\\kein\\ordner.dat");
    f.rewrite(1);  // 3, not kept
    EXPECT_EQ(io_result(), kFileNotFound);
    EXPECT_EQ(io_result(), 0);
    f.close();
    EXPECT_EQ(io_result(), kFileNotOpen);
}

TEST(Files, OpenCodes) {
    TempDrives t;
    fs::create_directories(t.host('C', "ordner"));
    struct Case {
        const char* path;
        int code;
    };
    std::vector<Case> cases = {
        {"\\fehlt.dat", kFileNotFound}, {"\\fehlt\\x.dat", kPathNotFound},
        {"Q:\\x.dat", kPathNotFound},   {"\\ordner", kAccessDenied},
        {"\\a?b", kInvalidName},
    };
    if (t.add_not_ready('E')) cases.push_back({"E:\\x.dat", kNotReady});
    for (auto& c : cases) {
        File f;
        f.assign(c.path);
        f.reset(1);
        EXPECT_EQ(io_result(), c.code) << c.path;
    }
}

TEST(Files, FileModeReadOnlyRefusesWrites) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "ro.dat"), "abcd");
    fs::permissions(t.host('C', "ro.dat"), fs::perms::owner_read);
    File f;
    f.assign("\\ro.dat");
    set_file_mode(0);
    f.reset(1);
    EXPECT_EQ(io_result(), 0);
    char c = 'x';
    f.write(&c);
    EXPECT_EQ(io_result(), kAccessDenied);
    f.close();
    set_file_mode(2);
    f.reset(1);  // read-only for every user, root included
    EXPECT_EQ(io_result(), kAccessDenied);
    f.rewrite(1);
    EXPECT_EQ(io_result(), kAccessDenied);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ro.dat")), "abcd");
}

TEST(Files, FolderWithoutWritePermissionIsWriteProtected) {
    FELMOR_NOT_ON_WINDOWS("a write-protected medium is modelled on Linux by a folder without write bits");
    TempDrives t;
    std::string d = t.add_drive('A');
    fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    File f;
    f.assign("A:\\xxx");
    f.rewrite(128);
    EXPECT_EQ(io_result(), kWriteProtected);
    make_directory("A:\\WSICH-FELMORD");
    EXPECT_EQ(io_result(), kWriteProtected);
    fs::permissions(d, fs::perms::owner_all);
}

TEST(Files, SharingLocksAcrossProcesses) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "doc.pdf"), "PDF");
    {
        Child reader("halte_datei", {"C:\\doc.pdf", "0"});
        ASSERT_TRUE(reader.bereit());
        File f;
        f.assign("\\doc.pdf");
        f.rewrite(1);
        EXPECT_EQ(io_result(), kSharingViolation);
        EXPECT_EQ(testing_felmor::read_file(t.host('C', "doc.pdf")), "PDF");  // not truncated
        f.reset(1, 0);  // a second reader is fine
        EXPECT_EQ(io_result(), 0);
        f.close();
        f.erase();
        EXPECT_EQ(io_result(), kSharingViolation);
        EXPECT_FALSE(delete_file("\\doc.pdf"));
    }
    File f;
    f.assign("\\doc.pdf");
    f.rewrite(1);
    EXPECT_EQ(io_result(), 0);
    f.close();
}

TEST(Files, FoldersExistsAndDelete) {
    TempDrives t;
    make_directory("\\ZARUZORI");
    EXPECT_EQ(io_result(), 0);
    make_directory("\\zaruzori");
    EXPECT_EQ(io_result(), kAlreadyExists);
    make_directory("\\fehlt\\x");
    EXPECT_EQ(io_result(), kPathNotFound);
    EXPECT_FALSE(file_exists("\\ZARUZORI"));  // a folder is no file
    testing_felmor::write_file(t.host('C', "ZARUZORI/ddd"), "x");
    EXPECT_TRUE(file_exists("C:\\zaruzori\\DDD"));
    EXPECT_TRUE(delete_file("\\ZARUZORI\\ddd"));
    EXPECT_FALSE(delete_file("\\ZARUZORI\\ddd"));
    EXPECT_EQ(change_directory("zaruzori"), 0);
    EXPECT_EQ(current_directory(), "C:\\zaruzori");
    remove_directory("\\ZARUZORI");
    EXPECT_EQ(io_result(), kSharingViolation);  // the current directory stays
    EXPECT_EQ(change_directory("\\"), 0);
    remove_directory("\\ZARUZORI");
    EXPECT_EQ(io_result(), 0);
    // As Windows answers: the folder missing 2, a folder on the way missing 3.
    remove_directory("\\ZARUZORI");
    EXPECT_EQ(io_result(), kFileNotFound);
    remove_directory("\\fehlt\\x");
    EXPECT_EQ(io_result(), kPathNotFound);
    testing_felmor::write_file(t.host('C', "voll/x"), "x");
    remove_directory("\\voll");
    EXPECT_EQ(io_result(), kDirNotEmpty);
}

TEST(Files, FaultInjectionFailsTheNthOperationOnce) {
    TempDrives t;
    seams::inject_fault(seams::Op::kWrite, 2, kDiskFull);
    File f;
    f.assign("\\x.dat");
    f.rewrite(1);
    char c = 'a';
    f.write(&c);
    EXPECT_EQ(io_result(), 0);
    f.write(&c);
    EXPECT_EQ(io_result(), kDiskFull);
    f.write(&c);
    EXPECT_EQ(io_result(), 0);
    f.close();
    EXPECT_EQ(seams::operation_count(seams::Op::kWrite), 3);

    seams::clear_faults();
    seams::inject_fault(seams::Op::kAny, 1, kMediumFailed);
    f.reset(1);
    EXPECT_EQ(io_result(), kMediumFailed);
    EXPECT_FALSE(f.is_open());
}

// The process ends before the k-th operation as a killed one does: what was written before
// stays, the k-th operation does not happen, and neither the termination procedures nor the
// buffered output come out.
FELMOR_ROLLE(toter_halt) {
    static std::string ende;
    ende = argumente.at(0);
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    add_exit_proc([] { testing_felmor::write_file(ende, "gelaufen"); });
    std::atexit([] { testing_felmor::write_file(ende, "gelaufen"); });
    std::fputs("gepuffert\n", stdout);  // (mingw's printf would write at once)
    seams::stop_dead_at(3);
    File f;
    f.assign("C:\\a.dat");
    f.rewrite(1);  // 1
    f.write("a");  // 2
    f.write("b");  // 3: the end
    f.close();
    orderly_stop(0);
}

TEST(Files, DeadStopEndsTheProcessBeforeTheKthOperation) {
    TempDrives t;
    const testing_felmor::Ergebnis e =
        testing_felmor::lauf_rolle("toter_halt", {t.host('C', "ende")});
    EXPECT_EQ(e.code, seams::kDeadStopExit) << e.fehler;
    EXPECT_EQ(e.ausgabe, "");
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "a.dat")), "a");
    EXPECT_FALSE(testing_felmor::exists(t.host('C', "ende")));
}

// The recorder of the seams sees each change that succeeded, in order, with the host paths;
// what failed it does not see.
std::vector<std::string>& aufgezeichnet() {
    static std::vector<std::string> v;
    return v;
}

TEST(Files, TheRecorderSeesEveryChangeThatSucceeded) {
    TempDrives t;
    aufgezeichnet().clear();
    seams::record_changes([](const seams::Change& c) {
        // The last part of a host path, or of the Windows name of a file written or flushed.
        const auto name = [](const std::string& p) { return p.substr(p.find_last_of("/\\") + 1); };
        std::string z = std::to_string(static_cast<int>(c.op)) + " " + name(c.path);
        if (!c.to.empty()) z += " " + name(c.to);
        if (c.cut) z += " cut";
        if (c.through) z += " through";
        if (c.handle >= 0) z += " handle";
        aufgezeichnet().push_back(z);
    });
    testing_felmor::write_file(t.host('C', "alt.dat"), "alt");
    make_directory("C:\\ORDNER");
    File f;
    f.assign("C:\\ORDNER\\neu.dat");
    f.rewrite(1);
    f.block_write("neu", 3);
    f.flush();
    f.close();
    f.assign("C:\\alt.dat");
    f.rewrite(1);  // cut
    f.close();
    rename_file("C:\\ORDNER\\neu.dat", "C:\\alt.dat");
    rename_file("C:\\fehlt.dat", "C:\\alt.dat");  // fails: not seen
    rename_file("C:\\alt.dat", "C:\\neu.dat", false);
    flush_directory("C:\\ORDNER");
    delete_file("C:\\neu.dat");
    remove_directory("C:\\ORDNER");
    io_result();
    seams::record_changes(nullptr);
    using O = seams::Op;
    const auto z = [](O op, const std::string& rest) {
        return std::to_string(static_cast<int>(op)) + " " + rest;
    };
    EXPECT_EQ(aufgezeichnet(),
              (std::vector<std::string>{z(O::kMkDir, "ORDNER"), z(O::kCreate, "neu.dat handle"),
                                        z(O::kWrite, "neu.dat handle"),
                                        z(O::kFlush, "neu.dat handle"),
                                        z(O::kCreate, "alt.dat cut handle"),
                                        z(O::kRename, "neu.dat alt.dat through"),
                                        z(O::kRename, "alt.dat neu.dat"), z(O::kFlush, "ORDNER"),
                                        z(O::kErase, "neu.dat"), z(O::kRmDir, "ORDNER")}));
}

TEST(Files, CreateNewLeavesAnExistingNameAlone) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "xxx"), "mine");
    fs::create_directory(t.host('C', "dir"));
    File f;
    for (const char* name : {"\\XXX", "\\dir"}) {
        f.assign(name);
        f.create_new(128);
        EXPECT_EQ(io_result(), kFileExists) << name;
        EXPECT_FALSE(f.is_open());
    }
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "xxx")), "mine");

    f.assign("\\neu");
    f.create_new(4);
    ASSERT_EQ(io_result(), 0);
    std::uint32_t v = 7;
    f.write(&v);
    f.close();
    EXPECT_EQ(io_result(), 0);
    EXPECT_EQ(fs::file_size(t.host('C', "neu")), 4u);

#ifndef _WIN32  // a write-protected medium is modelled on Linux by a folder without write bits
    fs::create_directory(t.host('C', "ro"));
    fs::permissions(t.host('C', "ro"), fs::perms::owner_write | fs::perms::group_write |
                                           fs::perms::others_write,
                    fs::perm_options::remove);
    f.assign("\\ro\\neu");
    f.create_new(4);
    EXPECT_EQ(io_result(), kWriteProtected);
#endif
    f.assign("Q:\\neu");
    f.create_new(4);
    EXPECT_EQ(io_result(), kPathNotFound);
}

TEST(Files, CopyToNamesTheEndThatFailed) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "quelle"), std::string(100000, 'q'));
    struct Fall {
        seams::Op op;
        int code;
        File::CopyEnd ende;
        std::size_t gelesen, geschrieben;
    };
    for (const Fall& fall : {Fall{seams::Op::kRead, kMediumFailed, File::CopyEnd::kSource, 0, 0},
                             Fall{seams::Op::kWrite, kDiskFull, File::CopyEnd::kTarget, 70000, 0},
                             Fall{seams::Op::kWrite, kAccessDenied, File::CopyEnd::kTarget, 70000, 0},
                             Fall{seams::Op::kAny, 0, File::CopyEnd::kNone, 70000, 70000}}) {
        seams::clear_faults();
        File q, z;
        q.assign("\\quelle");
        q.reset(1);
        z.assign("\\ziel");
        z.rewrite(1);
        ASSERT_EQ(io_result(), 0);
        if (fall.code != 0) seams::inject_fault(fall.op, 1, fall.code);
        std::size_t gelesen = 9, geschrieben = 9;
        EXPECT_EQ(q.copy_to(z, 70000, &gelesen, &geschrieben), fall.ende) << fall.code;
        EXPECT_EQ(io_result(), fall.code);
        EXPECT_EQ(gelesen, fall.gelesen) << fall.code;
        EXPECT_EQ(geschrieben, fall.geschrieben) << fall.code;
        EXPECT_EQ(q.position(), static_cast<std::int64_t>(fall.gelesen));
        q.close();
        z.close();
    }
    seams::clear_faults();

    // At the end of the source the copy stops short without an error; a target opened for
    // reading only refuses.
    File q, z;
    q.assign("\\quelle");
    q.reset(1);
    q.seek(99990);
    z.assign("\\ziel");
    z.rewrite(1);
    std::size_t gelesen = 0, geschrieben = 0;
    EXPECT_EQ(q.copy_to(z, 100, &gelesen, &geschrieben), File::CopyEnd::kNone);
    EXPECT_EQ(io_result(), 0);
    EXPECT_EQ(gelesen, 10u);
    EXPECT_EQ(geschrieben, 10u);
    z.close();
    set_file_mode(0);
    z.reset(1);
    set_file_mode(2);
    q.seek(0);
    EXPECT_EQ(q.copy_to(z, 100, &gelesen, &geschrieben), File::CopyEnd::kTarget);
    EXPECT_EQ(io_result(), kAccessDenied);
    q.close();
    z.close();
}

TEST(Files, FlushWritesThroughAFileOpenForWriting) {
    TempDrives t;
    File f;
    f.assign("\\x.dat");
    f.flush();
    EXPECT_EQ(io_result(), kFileNotOpen);
    f.rewrite(1);
    char c = 'a';
    f.write(&c);
    f.flush();
    EXPECT_EQ(io_result(), 0);
    f.close();
    f.reset(1, 0);
    f.flush();  // as the system answers for a handle without write access
    EXPECT_EQ(io_result(), kAccessDenied);
    f.close();

    // A flush is a file operation for the fault seam, of its own kind and of kAny.
    seams::clear_faults();
    f.reset(1, 2);
    seams::inject_fault(seams::Op::kFlush, 1, kMediumFailed);
    f.flush();
    EXPECT_EQ(io_result(), kMediumFailed);
    EXPECT_EQ(flush_directory("C:\\"), 0);
    EXPECT_EQ(seams::operation_count(seams::Op::kFlush), 2);
    EXPECT_EQ(seams::operation_count(seams::Op::kAny), 3);
    f.close();
}

TEST(Files, FlushDirectoryCodes) {
    TempDrives t;
    fs::create_directories(t.host('C', "ZARUZORI"));
    testing_felmor::write_file(t.host('C', "datei"), "x");
    struct Fall {
        const char* pfad;
        int code;
    };
    std::vector<Fall> faelle = {{"C:\\", 0}, {"\\zaruzori", 0}, {"\\fehlt", kPathNotFound},
                                {"\\datei", kPathNotFound}, {"Q:\\", kPathNotFound}};
    if (t.add_not_ready('E')) faelle.push_back({"E:\\", kNotReady});
    for (const Fall& fall : faelle)
        EXPECT_EQ(flush_directory(fall.pfad), fall.code) << fall.pfad;
    EXPECT_EQ(io_result(), 0);
}

TEST(Files, RenameReplacesWholeOrFailsWithItsCode) {
    TempDrives t;
    t.add_drive('D');
    fs::create_directories(t.host('C', "ordner"));
    fs::create_directories(t.host('C', "ro"));
    testing_felmor::write_file(t.host('C', "ro/a"), "a");
    fs::permissions(t.host('C', "ro"), fs::perms::owner_read | fs::perms::owner_exec);
    testing_felmor::write_file(t.host('C', "nur_lesen"), "r");
    fs::permissions(t.host('C', "nur_lesen"), fs::perms::owner_read);
    struct Fall {
        const char* von;
        const char* nach;
        int code;
    };
    std::vector<Fall> faelle = {
        {"\\fehlt", "\\neu", kFileNotFound},        {"\\fehlt\\x", "\\neu", kPathNotFound},
        {"\\neu.tmp", "\\kein\\neu", kPathNotFound}, {"\\ordner", "\\neu", kAccessDenied},
        {"\\neu.tmp", "\\ordner", kAccessDenied},     {"\\neu.tmp", "\\nur_lesen", kAccessDenied},
        {"\\neu.tmp", "D:\\neu", kNotSameDevice},     {"\\neu.tmp", "\\a|b", kInvalidName}};
#ifndef _WIN32  // a write-protected medium is modelled on Linux by a folder without write bits
    faelle.push_back({"\\ro\\a", "\\ro\\b", kWriteProtected});
#endif
    for (const Fall& fall : faelle) {
        testing_felmor::write_file(t.host('C', "neu.tmp"), "neu");
        EXPECT_EQ(rename_file(fall.von, fall.nach), fall.code) << fall.von << " " << fall.nach;
        EXPECT_EQ(testing_felmor::read_file(t.host('C', "neu.tmp")), "neu");
    }
    fs::permissions(t.host('C', "ro"), fs::perms::owner_all);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "nur_lesen")), "r");

    // A file of the new name is replaced (matched without regard to case); the old name goes.
    testing_felmor::write_file(t.host('C', "ordner/STAMM.DAT"), "alt");
    EXPECT_EQ(rename_file("\\neu.tmp", "\\ORDNER\\stamm.dat"), 0);
    EXPECT_FALSE(testing_felmor::exists(t.host('C', "neu.tmp")));
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ordner/STAMM.DAT")), "neu");
    EXPECT_EQ(rename_file("\\ordner\\stamm.dat", "\\ordner\\zurueck.dat"), 0);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ordner/zurueck.dat")), "neu");
    EXPECT_EQ(io_result(), 0);

    // A rename counts as a file operation for the fault seam.
    seams::clear_faults();
    seams::inject_fault(seams::Op::kRename, 1, kMediumFailed);
    EXPECT_EQ(rename_file("\\ordner\\zurueck.dat", "\\ordner\\x"), kMediumFailed);
    EXPECT_EQ(seams::operation_count(seams::Op::kAny), 1);
    EXPECT_TRUE(testing_felmor::exists(t.host('C', "ordner/zurueck.dat")));
}

// A source in use is a sharing violation, a target in use is not replaced (access denied, as
// Windows answers), whether another process or this one holds it.
TEST(Files, RenameRefusesAFileThatIsOpen) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "quelle"), "q");
    testing_felmor::write_file(t.host('C', "ziel"), "z");
    for (const char* name : {"quelle", "ziel"}) {
        SCOPED_TRACE(name);
        const int code = std::string(name) == "quelle" ? kSharingViolation : kAccessDenied;
        {
            Child anderer("halte_datei", {std::string("C:\\") + name, "0"});
            ASSERT_TRUE(anderer.bereit());
            EXPECT_EQ(rename_file("\\quelle", "\\ziel"), code);
        }
        {
            File offen;
            offen.assign(std::string("\\") + name);
            offen.reset(1, 2);
            EXPECT_EQ(rename_file("\\quelle", "\\ziel"), code);
        }
    }
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel")), "z");
    EXPECT_EQ(rename_file("\\quelle", "\\ziel"), 0);
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "ziel")), "q");
}

TEST(Files, LastWriteTimeIsSetAndReadInFileTime) {
    TempDrives t;
    File f;
    f.assign("\\x.dat");
    f.rewrite(1);
    char c = 'a';
    f.write(&c);
    // 3 March 2001 12:34:56.789 UTC in 100-nanosecond steps since 1601.
    constexpr std::int64_t kZeit = 126280964967890000;
    f.set_last_write_time(kZeit);
    EXPECT_EQ(io_result(), 0);
    EXPECT_EQ(f.last_write_time(), kZeit);
    f.close();
    f.reset(1, 0);
    EXPECT_EQ(f.last_write_time(), kZeit);
    f.set_last_write_time(0);  // needs write access
    EXPECT_EQ(io_result(), kAccessDenied);
    f.close();
    f.set_last_write_time(kZeit);
    EXPECT_EQ(io_result(), kFileNotOpen);
    EXPECT_EQ(f.last_write_time(), 0);
    EXPECT_EQ(io_result(), kFileNotOpen);
}

#ifndef _WIN32  // links, FIFOs, sockets and file modes of the Linux host
namespace {

// Runs what in a thread and fails when it does not come back within seconds; then whatever
// waits on the FIFO named is let go (opened from the other end), so the test itself ends.
template <typename Was>
void ohne_warten(const std::string& fifo, const std::string& name, Was was) {
    auto ende = std::async(std::launch::async, was);
    if (ende.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << name << " waits on the FIFO";
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        ende.wait();
        ::close(fd);
    }
    ende.get();
}

}  // namespace

// A symbolic link where a file is created, truncated or written in place is never followed:
// the write is refused (5) and the file outside stays as it was. Renaming over the link
// replaces the link itself, deleting removes the link. Reading follows it, and a link that
// stands for a folder is a folder.
TEST(Files, ALinkIsNeverWrittenThrough) {
    TempDrives t;
    const std::string draussen = t.base() + "/draussen";
    testing_felmor::write_file(draussen + "/datei", "fremd");
    fs::create_directories(draussen + "/ordner");
    fs::create_symlink(draussen + "/datei", t.host('C', "link.dat"));
    fs::create_symlink(draussen + "/fehlt", t.host('C', "ins_leere.dat"));
    fs::create_symlink(draussen + "/ordner", t.host('C', "ordner"));

    for (const char* name : {"\\link.dat", "\\LINK.DAT", "\\ins_leere.dat"}) {
        SCOPED_TRACE(name);
        File f;
        f.assign(name);
        f.rewrite(1);
        EXPECT_EQ(io_result(), kAccessDenied);
        f.reset(1, 2);
        EXPECT_EQ(io_result(), kAccessDenied);
        f.create_new(1);
        EXPECT_EQ(io_result(), kFileExists);
        EXPECT_FALSE(f.is_open());
    }
    EXPECT_FALSE(fs::exists(draussen + "/fehlt"));

    File f;
    f.assign("\\link.dat");
    f.reset(1, 0);
    char gelesen[5] = {};
    f.block_read(gelesen, 5);
    f.close();
    EXPECT_EQ(io_result(), 0);
    EXPECT_EQ(std::string(gelesen, 5), "fremd");

    testing_felmor::write_file(t.host('C', "neu.tmp"), "neu");
    EXPECT_EQ(rename_file("\\neu.tmp", "\\link.dat"), 0);
    EXPECT_FALSE(fs::is_symlink(t.host('C', "link.dat")));
    EXPECT_EQ(testing_felmor::read_file(t.host('C', "link.dat")), "neu");
    EXPECT_TRUE(delete_file("\\ins_leere.dat"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(t.host('C', "ins_leere.dat"))));
    EXPECT_EQ(testing_felmor::read_file(draussen + "/datei"), "fremd");

    f.assign("\\ordner\\drin.dat");
    f.rewrite(1);
    f.block_write("x", 1);
    f.close();
    EXPECT_EQ(io_result(), 0);
    EXPECT_EQ(testing_felmor::read_file(draussen + "/ordner/drin.dat"), "x");
}

// A FIFO, a socket or a device where a file is expected is refused at once with 5, for
// reading, writing and creating alike; nothing waits on it, and deleting or renaming over it
// does not wait either.
TEST(Files, OnlyRegularFilesAreOpened) {
    TempDrives t;
    const std::string fifo = t.host('C', "fifo.dat");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const std::string sockel = t.host('C', "sockel.dat");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    ASSERT_LT(sockel.size(), sizeof adresse.sun_path);
    std::strcpy(adresse.sun_path, sockel.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    fs::create_symlink("/dev/zero", t.host('C', "geraet.dat"));

    for (const char* name : {"\\fifo.dat", "\\sockel.dat", "\\geraet.dat"}) {
        for (int art = 0; art < 4; ++art) {
            const std::string was = std::string(name) + " #" + std::to_string(art);
            ohne_warten(fifo, was, [&] {
                File f;
                f.assign(name);
                switch (art) {
                    case 0: f.reset(1, 0); break;
                    case 1: f.reset(1, 2); break;
                    case 2: f.rewrite(1); break;
                    default: f.create_new(1); break;
                }
                EXPECT_EQ(io_result(), art == 3 ? kFileExists : kAccessDenied) << was;
                EXPECT_FALSE(f.is_open()) << was;
            });
        }
    }
    ohne_warten(fifo, "delete", [&] { EXPECT_TRUE(delete_file("\\sockel.dat")); });
    testing_felmor::write_file(t.host('C', "neu.tmp"), "neu");
    ohne_warten(fifo, "rename", [&] { EXPECT_EQ(rename_file("\\neu.tmp", "\\fifo.dat"), 0); });
    EXPECT_EQ(testing_felmor::read_file(fifo), "neu");
    ::close(s);
}

// Access denied on the way to a file or on the file itself is 5, as Windows answers, not 3:
// a folder the user may not enter, run as an ordinary user (root is let in everywhere).
TEST(Files, AFolderThatMayNotBeEnteredIsAccessDenied) {
    TempDrives t;
    testing_felmor::write_file(t.host('C', "gesperrt/x.dat"), "x");
    fs::create_directories(t.host('C', "offen"));
    for (const std::string& weg : {t.base(), t.folder(), t.host('C'), t.host('C', "offen")})
        fs::permissions(weg, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                 fs::perms::others_write);
    fs::permissions(t.host('C', "gesperrt"), fs::perms::none);
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
        struct Fall {
            const char* pfad;
            int art;  // 0 open, 1 create, 2 make a folder
            int code;
        } faelle[] = {
            {"\\gesperrt\\x.dat", 0, kAccessDenied},   {"\\gesperrt\\neu.dat", 1, kAccessDenied},
            {"\\gesperrt\\unter", 2, kAccessDenied},   {"\\gesperrt", 0, kAccessDenied},
            {"\\offen\\fehlt\\x.dat", 0, kPathNotFound}, {"\\offen\\neu.dat", 1, kOk},
        };
        int nr = 0;
        for (const Fall& fall : faelle) {
            ++nr;
            File f;
            f.assign(fall.pfad);
            if (fall.art == 0) f.reset(1, 0);
            if (fall.art == 1) f.rewrite(1);
            if (fall.art == 2) make_directory(fall.pfad);
            if (io_result() != fall.code) ::_exit(nr);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(kind, &status, 0);
    fs::permissions(t.host('C', "gesperrt"), fs::perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "case " << WEXITSTATUS(status) << " gave another code";
}
#endif
