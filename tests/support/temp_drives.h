// A drive folder of its own for each test, in a temporary directory.
#pragma once

#include <cstdlib>
#include <string>

// A case that the Windows system cannot be made to show by a test, or where Wine is known
// to answer differently from Windows: skipped there, with the reason.
#ifdef _WIN32
#define FELMOR_NOT_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define FELMOR_NOT_ON_WINDOWS(reason) static_cast<void>(0)
#endif

namespace testing_felmor {

class TempDrives {
public:
    // Creates the drive folder with drive C: (a folder), points FELMOR_DRIVES at it,
    // makes C:\ current and resets the shared state and the seams.
    TempDrives();
    ~TempDrives();
    TempDrives(const TempDrives&) = delete;
    TempDrives& operator=(const TempDrives&) = delete;

    const std::string& base() const { return base_; }  // the temporary directory
    std::string folder() const { return base_ + "/drives"; }
    // Host folder of a drive (made when missing).
    std::string add_drive(char letter);
    // A drive entry whose target is missing (a drive without a medium). False where the
    // system cannot be made to show one (Wine has no drive without a medium: a drive whose
    // folder is missing is no drive there); the caller leaves that case out.
    bool add_not_ready(char letter);
    // Takes a drive away. False where the system cannot be made to lose it (C: on Windows,
    // which holds the system); the caller leaves that case out.
    bool remove_drive(char letter);
    // Host path of a Windows-style relative path on a drive, '\' turned into '/'.
    std::string host(char letter, const std::string& rest = "") const;

private:
    std::string base_;
};

// The mount roots the medium is looked for below (FELMOR_MEDIA_ROOTS) while it lives.
class MediaRoots {
public:
#ifdef _WIN32
    explicit MediaRoots(const std::string& list) { _putenv_s("FELMOR_MEDIA_ROOTS", list.c_str()); }
    ~MediaRoots() { _putenv_s("FELMOR_MEDIA_ROOTS", ""); }
#else
    explicit MediaRoots(const std::string& list) {
        ::setenv("FELMOR_MEDIA_ROOTS", list.c_str(), 1);
    }
    ~MediaRoots() { ::unsetenv("FELMOR_MEDIA_ROOTS"); }
#endif
    MediaRoots(const MediaRoots&) = delete;
    MediaRoots& operator=(const MediaRoots&) = delete;
};

// Small file helpers for tests, on host paths (in UTF-8).
void write_file(const std::string& host_path, const std::string& bytes);
std::string read_file(const std::string& host_path);
bool exists(const std::string& host_path);
void make_dirs(const std::string& host_path);

}  // namespace testing_felmor
