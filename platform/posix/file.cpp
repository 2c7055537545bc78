// The steps of the file layer on Linux. Where Linux answers otherwise than Windows, the
// check is made here: write permission as Windows sees it for every user alike, root
// included, and the sharing of open files through open-file-description locks.
#include "platform/sysfile.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/intern.h"

namespace platform::sys {

namespace {

std::string parent_of(const std::string& host) {
    std::size_t cut = host.find_last_of('/');
    return cut == 0 ? "/" : host.substr(0, cut);
}

// Take a whole-file lock on an open file description; false when another holds a
// conflicting one.
bool lock_fd(int fd, bool exclusive) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = exclusive ? F_WRLCK : F_RDLCK;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// Would an exclusive lock on this file conflict with a lock held elsewhere? Only a regular
// file is looked at: a link stands for itself here (what is removed or renamed is the link),
// and nothing else is opened that could keep the open waiting.
bool locked_elsewhere(const std::string& host) {
    int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
        ::close(fd);
        return false;
    }
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    bool conflict = ::fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    ::close(fd);
    return conflict;
}

// fsync with the answer of a file that has nothing to write through (EINVAL: the file
// system keeps nothing back) taken as success.
int sync_fd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        return errno == EINVAL ? kOk : code_from_errno(errno);
    }
    return kOk;
}

// The system's file time: 100-nanosecond steps since 1 January 1601 (UTC).
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;

}  // namespace

// Only a regular file is a file. What stands at the name is looked at before it is opened, so
// that no device is opened at all, and once more on the open handle, which was opened without
// waiting (a FIFO waits for its other end). A file opened for writing is never reached
// through a symbolic link at its name: that link would lead the write elsewhere.
int open(const std::string& host, bool write, Open how, int& handle) {
    struct stat sb;
    if ((write ? ::lstat(host.c_str(), &sb) : ::stat(host.c_str(), &sb)) == 0) {
        if (how == Open::kNew) return kFileExists;
        if (!S_ISREG(sb.st_mode)) return kAccessDenied;
    }
    int flags = (write ? O_RDWR | O_NOFOLLOW : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
    if (how == Open::kAlways) flags |= O_CREAT;
    if (how == Open::kNew) flags |= O_CREAT | O_EXCL;
    int fd = ::open(host.c_str(), flags, 0666);
    if (fd < 0) {
        if (how == Open::kNew && errno == EEXIST) return kFileExists;
        // A link at the name of a file to be written, or a FIFO or socket that came meanwhile.
        if (errno == ELOOP || errno == ENXIO) return kAccessDenied;
        return code_from_errno(errno);
    }
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return kAccessDenied;
    }
    if (!lock_fd(fd, write)) {
        ::close(fd);
        return kSharingViolation;
    }
    handle = fd;
    return kOk;
}

int close(int handle) {
    if (::close(handle) != 0 && errno != EINTR) return code_from_errno(errno);
    return kOk;
}

std::size_t read(int handle, void* buf, std::size_t n, int& code) {
    std::size_t got = 0;
    code = kOk;
    while (got < n) {
        ssize_t r = ::read(handle, static_cast<char*>(buf) + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            code = code_from_errno(errno);
            break;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

std::size_t write(int handle, const void* buf, std::size_t n, int& code) {
    std::size_t put = 0;
    code = kOk;
    while (put < n) {
        ssize_t r = ::write(handle, static_cast<const char*>(buf) + put, n - put);
        if (r < 0) {
            if (errno == EINTR) continue;
            code = code_from_errno(errno);
            break;
        }
        if (r == 0) break;
        put += static_cast<std::size_t>(r);
    }
    return put;
}

// In as few writes as the kernel takes.
std::size_t write_pieces(int handle, const std::span<const std::uint8_t>* pieces,
                         std::size_t count, int& code) {
    code = kOk;
    std::vector<iovec> iov(count);
    for (std::size_t i = 0; i < count; ++i)
        iov[i] = {const_cast<std::uint8_t*>(pieces[i].data()), pieces[i].size()};
    std::size_t i = 0;  // the first piece not yet written whole
    auto skip_empty = [&] {
        while (i < count && iov[i].iov_len == 0) ++i;
    };
    skip_empty();
    while (i < count) {
        const int batch = static_cast<int>(std::min<std::size_t>(count - i, IOV_MAX));
        const ssize_t r = ::writev(handle, &iov[i], batch);
        if (r < 0) {
            if (errno == EINTR) continue;
            code = code_from_errno(errno);
            return i;
        }
        if (r == 0) break;
        auto left = static_cast<std::size_t>(r);
        while (left > 0) {
            const std::size_t take = std::min(left, iov[i].iov_len);
            iov[i].iov_base = static_cast<char*>(iov[i].iov_base) + take;
            iov[i].iov_len -= take;
            left -= take;
            if (iov[i].iov_len == 0) ++i;
        }
        skip_empty();
    }
    if (i < count) code = kWriteFault;
    return i;
}

bool copy(int from, int to, std::size_t count, std::size_t& moved) {
    while (moved < count) {
        ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, count - moved, 0);
        if (n > 0) {
            moved += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return true;
        if (errno == EINTR) continue;
        // Not served here, or failed without saying which end: the buffered copy tries
        // again and finds out.
        break;
    }
    return false;
}

bool position(int handle, std::int64_t& bytes) {
    off_t p = ::lseek(handle, 0, SEEK_CUR);
    if (p < 0) return false;
    bytes = p;
    return true;
}

bool seek(int handle, std::int64_t bytes) {
    return ::lseek(handle, static_cast<off_t>(bytes), SEEK_SET) >= 0;
}

int size(int handle, std::int64_t& bytes) {
    struct stat sb;
    if (::fstat(handle, &sb) != 0) return code_from_errno(errno);
    bytes = sb.st_size;
    return kOk;
}

int set_end(int handle, std::int64_t bytes) {
    return ::ftruncate(handle, static_cast<off_t>(bytes)) == 0 ? kOk : code_from_errno(errno);
}

int flush(int handle) { return sync_fd(handle); }

void start_flush(int handle) {
    ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int write_time(int handle, std::int64_t& file_time) {
    struct stat sb;
    if (::fstat(handle, &sb) != 0) return code_from_errno(errno);
    file_time = file_time_of(sb.st_mtim);
    return kOk;
}

int limit_permissions(int handle, int source) {
    struct stat datei, quelle;
    if (::fstat(handle, &datei) != 0 || ::fstat(source, &quelle) != 0)
        return code_from_errno(errno);
    const mode_t jetzt = datei.st_mode & 07777;
    const mode_t erlaubt = jetzt & ~(~quelle.st_mode & 077);
    if (erlaubt == jetzt) return kOk;
    return ::fchmod(handle, erlaubt) == 0 ? kOk : code_from_errno(errno);
}

int set_write_time(int handle, std::int64_t file_time) {
    const std::int64_t since_1970 = file_time - kUnixEpochInFileTime;
    std::int64_t sec = since_1970 / 10000000;
    std::int64_t rest = since_1970 % 10000000;
    if (rest < 0) {
        rest += 10000000;
        --sec;
    }
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(sec);
    times[1].tv_nsec = static_cast<long>(rest * 100);
    return ::futimens(handle, times) == 0 ? kOk : code_from_errno(errno);
}

// No write bits for anyone: a file is read-only (5), a folder write-protected (19).
bool read_only(const std::string& host) {
    struct stat sb;
    return ::stat(host.c_str(), &sb) == 0 && (sb.st_mode & 0222) == 0;
}

bool folder_write_protected(const std::string& host) { return read_only(parent_of(host)); }

// Windows keeps a read-only file (5); Linux would unlink it from a writable folder.
int remove_file(const std::string& host) {
    if (locked_elsewhere(host)) return kSharingViolation;
    if (read_only(host)) return kAccessDenied;
    return ::unlink(host.c_str()) == 0 ? kOk : code_from_errno(errno);
}

int make_folder(const std::string& host) {
    return ::mkdir(host.c_str(), 0777) == 0 ? kOk : code_from_errno(errno);
}

int remove_folder(const Resolved& folder) {
    // The folder itself is missing (a folder on the way missing gives 3 when resolving).
    if (!folder.exists) return kFileNotFound;
    // Windows keeps the current directory of the process in use.
    if (cp1252_upper(folder.win) == cp1252_upper(current_directory())) return kSharingViolation;
    return ::rmdir(folder.host.c_str()) == 0 ? kOk : code_from_errno(errno);
}

int rename(const std::string& from_host, const std::string& to_host, bool write_through) {
    if (locked_elsewhere(from_host)) return kSharingViolation;
    // A file in use is not replaced; Windows refuses that as access denied.
    if (to_host != from_host && locked_elsewhere(to_host)) return kAccessDenied;
    if (::rename(from_host.c_str(), to_host.c_str()) != 0) return code_from_errno(errno);
    if (!write_through) return kOk;
    // Written through: the new entry (and the old one's removal) are on the disk.
    const std::string from_folder = parent_of(from_host);
    const std::string to_folder = parent_of(to_host);
    int code = flush_folder(to_folder);
    if (code == 0 && from_folder != to_folder) code = flush_folder(from_folder);
    return code;
}

int flush_folder(const std::string& host) {
    int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : code_from_errno(errno);
    int code = sync_fd(fd);
    ::close(fd);
    return code;
}

}  // namespace platform::sys

namespace platform {

std::int64_t file_time_of(const struct timespec& ts) {
    return sys::kUnixEpochInFileTime + static_cast<std::int64_t>(ts.tv_sec) * 10000000 +
           ts.tv_nsec / 100;
}

}  // namespace platform
