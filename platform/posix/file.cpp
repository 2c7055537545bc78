#include "platform/file.h"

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
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

using seams::Op;

// Write permission as Windows sees it, for every user alike (root included): a file without
// write bits is read-only (5), a folder without write bits is write-protected (19).
bool read_only(const std::string& p) {
    struct stat sb;
    return ::stat(p.c_str(), &sb) == 0 && (sb.st_mode & 0222) == 0;
}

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

// Would an exclusive lock on this file conflict with a lock held elsewhere?
bool locked_elsewhere(const std::string& host) {
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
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

int sync_folder(const std::string& host) {
    int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kPathNotFound : code_from_errno(errno);
    int code = sync_fd(fd);
    ::close(fd);
    return code;
}

// The system's file time: 100-nanosecond steps since 1 January 1601 (UTC).
constexpr std::int64_t kUnixEpochInFileTime = 116444736000000000;

std::size_t read_full(int fd, void* buf, std::size_t n, int& err) {
    std::size_t got = 0;
    err = 0;
    while (got < n) {
        ssize_t r = ::read(fd, static_cast<char*>(buf) + got, n - got);
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return got;
}

std::size_t write_full(int fd, const void* buf, std::size_t n, int& err) {
    std::size_t put = 0;
    err = 0;
    while (put < n) {
        ssize_t r = ::write(fd, static_cast<const char*>(buf) + put, n - put);
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (r == 0) break;
        put += static_cast<std::size_t>(r);
    }
    return put;
}

}  // namespace

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

void File::assign(const std::string& win_path) { name_ = win_path; }

bool File::check_open() {
    if (fd_ >= 0) return true;
    set_io_result(kFileNotOpen);
    return false;
}

void File::start_open(std::uint32_t record_size) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    rec_ = record_size == 0 ? 1 : record_size;
}

void File::reset(std::uint32_t record_size) { reset(record_size, file_mode()); }

void File::reset(std::uint32_t record_size, int mode) {
    if (int f = seams::fault_for(Op::kOpen)) return set_io_result(f);
    start_open(record_size);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (!r.exists) return set_io_result(kFileNotFound);
    if (is_dir(r.host)) return set_io_result(kAccessDenied);
    bool rw = mode != 0;
    if (rw && read_only(r.host)) return set_io_result(kAccessDenied);
    int fd = ::open(r.host.c_str(), (rw ? O_RDWR : O_RDONLY) | O_CLOEXEC);
    if (fd < 0) return set_io_result(code_from_errno(errno));
    if (!lock_fd(fd, rw)) {
        ::close(fd);
        return set_io_result(kSharingViolation);
    }
    fd_ = fd;
    writable_ = rw;
}

void File::rewrite(std::uint32_t record_size) {
    if (int f = seams::fault_for(Op::kCreate)) return set_io_result(f);
    start_open(record_size);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists && is_dir(r.host)) return set_io_result(kAccessDenied);
    if (r.exists && read_only(r.host)) return set_io_result(kAccessDenied);
    if (!r.exists && read_only(parent_of(r.host))) return set_io_result(kWriteProtected);
    int fd = ::open(r.host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return set_io_result(code_from_errno(errno));
    if (!lock_fd(fd, true)) {
        ::close(fd);
        return set_io_result(kSharingViolation);
    }
    // An empty file is left as it is: truncating it would change nothing but makes some
    // file systems (ext4) write the file out when it is closed.
    struct stat sb;
    const bool leer = ::fstat(fd, &sb) == 0 && sb.st_size == 0;
    if (!leer && ::ftruncate(fd, 0) != 0) {
        int e = errno;
        ::close(fd);
        return set_io_result(code_from_errno(e));
    }
    fd_ = fd;
    writable_ = true;
}

void File::create_new(std::uint32_t record_size) {
    if (int f = seams::fault_for(Op::kCreate)) return set_io_result(f);
    start_open(record_size);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists) return set_io_result(kFileExists);
    if (read_only(parent_of(r.host))) return set_io_result(kWriteProtected);
    int fd = ::open(r.host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return set_io_result(errno == EEXIST ? kFileExists : code_from_errno(errno));
    if (!lock_fd(fd, true)) {
        ::close(fd);
        return set_io_result(kSharingViolation);
    }
    fd_ = fd;
    writable_ = true;
}

std::size_t File::read(void* buf) {
    if (int f = seams::fault_for(Op::kRead)) {
        set_io_result(f);
        return 0;
    }
    if (!check_open()) return 0;
    int err;
    std::size_t got = read_full(fd_, buf, rec_, err);
    if (err != 0)
        set_io_result(code_from_errno(err));
    else if (got < rec_)
        set_io_result(kReadPastEnd);
    return got;
}

void File::write(const void* buf) {
    if (int f = seams::fault_for(Op::kWrite)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    int err;
    std::size_t put = write_full(fd_, buf, rec_, err);
    if (err != 0)
        set_io_result(code_from_errno(err));
    else if (put < rec_)
        set_io_result(kWriteFault);
}

void File::block_read(void* buf, std::size_t count, std::size_t* done) {
    if (done != nullptr) *done = 0;
    if (int f = seams::fault_for(Op::kRead)) return set_io_result(f);
    if (!check_open()) return;
    int err;
    std::size_t got = read_full(fd_, buf, count * rec_, err);
    if (err != 0) return set_io_result(code_from_errno(err));
    if (done != nullptr)
        *done = got / rec_;
    else if (got < count * rec_)
        set_io_result(kReadPastEnd);
}

void File::block_write(const void* buf, std::size_t count, std::size_t* done) {
    if (done != nullptr) *done = 0;
    if (int f = seams::fault_for(Op::kWrite)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    int err;
    std::size_t put = write_full(fd_, buf, count * rec_, err);
    if (done != nullptr) *done = put / rec_;
    if (err != 0) return set_io_result(code_from_errno(err));
    if (done == nullptr && put < count * rec_) set_io_result(kWriteFault);
}

void File::write_pieces(const std::span<const std::uint8_t>* pieces, std::size_t count,
                        std::size_t* done) {
    *done = 0;
    // A fault prepared for the write of piece k lets the pieces before it through.
    std::size_t n = 0;
    int fault = 0;
    while (n < count && (fault = seams::fault_for(Op::kWrite)) == 0) ++n;
    if (n > 0) {
        if (!check_open()) return;
        if (!writable_) return set_io_result(kAccessDenied);
    }
    std::vector<iovec> iov(n);
    for (std::size_t i = 0; i < n; ++i)
        iov[i] = {const_cast<std::uint8_t*>(pieces[i].data()), pieces[i].size()};
    std::size_t i = 0;  // the first piece not yet written whole
    auto skip_empty = [&] {
        while (i < n && iov[i].iov_len == 0) ++i;
    };
    skip_empty();
    while (i < n) {
        const int batch = static_cast<int>(std::min<std::size_t>(n - i, IOV_MAX));
        const ssize_t r = ::writev(fd_, &iov[i], batch);
        if (r < 0) {
            if (errno == EINTR) continue;
            *done = i;
            return set_io_result(code_from_errno(errno));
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
    *done = i;
    if (i < n) return set_io_result(kWriteFault);
    if (fault != 0) set_io_result(fault);
}

File::CopyEnd File::copy_to(File& target, std::size_t count, std::size_t* read,
                           std::size_t* written) {
    *read = 0;
    *written = 0;
    auto fail = [](CopyEnd end, int code) {
        set_io_result(code);
        return end;
    };
    if (int f = seams::fault_for(Op::kRead)) return fail(CopyEnd::kSource, f);
    if (!check_open()) return CopyEnd::kSource;
    if (!target.check_open()) return CopyEnd::kTarget;
    if (int f = seams::fault_for(Op::kWrite)) {
        // The data was taken from the source but did not reach the target.
        off_t here = ::lseek(fd_, 0, SEEK_CUR);
        struct stat sb;
        if (here >= 0 && ::fstat(fd_, &sb) == 0) {
            std::size_t left = sb.st_size > here ? static_cast<std::size_t>(sb.st_size - here) : 0;
            *read = left < count ? left : count;
            ::lseek(fd_, static_cast<off_t>(*read), SEEK_CUR);
        }
        return fail(CopyEnd::kTarget, f);
    }
    if (!target.writable_) return fail(CopyEnd::kTarget, kAccessDenied);
    while (*read < count) {
        ssize_t n = ::copy_file_range(fd_, nullptr, target.fd_, nullptr, count - *read, 0);
        if (n > 0) {
            *read += static_cast<std::size_t>(n);
            *written += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return CopyEnd::kNone;
        if (errno == EINTR) continue;
        // Not served here, or failed without saying which end: the buffered copy below
        // tries again and finds out.
        break;
    }
    char buf[65536];
    while (*read < count) {
        std::size_t want = count - *read < sizeof buf ? count - *read : sizeof buf;
        int err;
        std::size_t got = read_full(fd_, buf, want, err);
        if (err != 0) return fail(CopyEnd::kSource, code_from_errno(err));
        if (got == 0) return CopyEnd::kNone;
        *read += got;
        std::size_t put = write_full(target.fd_, buf, got, err);
        *written += put;
        if (err != 0) return fail(CopyEnd::kTarget, code_from_errno(err));
        if (put < got) return fail(CopyEnd::kTarget, kWriteFault);
    }
    return CopyEnd::kNone;
}

void File::flush() {
    if (int f = seams::fault_for(Op::kFlush)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    set_io_result(sync_fd(fd_));
}

std::int64_t File::last_write_time() {
    if (!check_open()) return 0;
    struct stat sb;
    if (::fstat(fd_, &sb) != 0) {
        set_io_result(code_from_errno(errno));
        return 0;
    }
    return kUnixEpochInFileTime + static_cast<std::int64_t>(sb.st_mtim.tv_sec) * 10000000 +
           sb.st_mtim.tv_nsec / 100;
}

void File::set_last_write_time(std::int64_t file_time) {
    if (int f = seams::fault_for(Op::kSetTime)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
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
    if (::futimens(fd_, times) != 0) set_io_result(code_from_errno(errno));
}

void File::seek(std::int64_t record) {
    if (int f = seams::fault_for(Op::kSeek)) return set_io_result(f);
    if (!check_open()) return;
    if (record < 0 || ::lseek(fd_, static_cast<off_t>(record) * rec_, SEEK_SET) < 0)
        set_io_result(kReadPastEnd);
}

std::int64_t File::size() {
    if (!check_open()) return 0;
    struct stat sb;
    if (::fstat(fd_, &sb) != 0) {
        set_io_result(code_from_errno(errno));
        return 0;
    }
    return static_cast<std::int64_t>(sb.st_size) / rec_;
}

std::int64_t File::position() {
    if (!check_open()) return 0;
    off_t p = ::lseek(fd_, 0, SEEK_CUR);
    return p < 0 ? 0 : static_cast<std::int64_t>(p) / rec_;
}

bool File::eof() {
    if (!check_open()) return true;
    struct stat sb;
    off_t p = ::lseek(fd_, 0, SEEK_CUR);
    if (p < 0 || ::fstat(fd_, &sb) != 0) return true;
    return p >= sb.st_size;
}

void File::close() {
    if (int f = seams::fault_for(Op::kClose)) {
        // The handle is released all the same; only the result reports the failure.
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return set_io_result(f);
    }
    if (!check_open()) return;
    int rc = ::close(fd_);
    fd_ = -1;
    if (rc != 0 && errno != EINTR) set_io_result(code_from_errno(errno));
}

void File::erase() {
    if (int f = seams::fault_for(Op::kErase)) return set_io_result(f);
    if (fd_ >= 0) return set_io_result(kAccessDenied);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (!r.exists) return set_io_result(kFileNotFound);
    if (is_dir(r.host)) return set_io_result(kAccessDenied);
    if (locked_elsewhere(r.host)) return set_io_result(kSharingViolation);
    if (::unlink(r.host.c_str()) != 0) set_io_result(code_from_errno(errno));
}

void make_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kMkDir)) return set_io_result(f);
    Resolved r = resolve(win_path);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists) return set_io_result(kAlreadyExists);  // as CreateDirectory answers
    if (read_only(parent_of(r.host))) return set_io_result(kWriteProtected);
    if (::mkdir(r.host.c_str(), 0777) != 0) set_io_result(code_from_errno(errno));
}

void remove_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kRmDir)) return set_io_result(f);
    Resolved r = resolve(win_path);
    if (r.code != 0) return set_io_result(r.code);
    if (!r.exists) return set_io_result(kPathNotFound);
    // Windows keeps the current directory of the process in use.
    if (cp1252_upper(r.win) == cp1252_upper(current_directory()))
        return set_io_result(kSharingViolation);
    if (::rmdir(r.host.c_str()) != 0) set_io_result(code_from_errno(errno));
}

bool file_exists(const std::string& win_path) {
    Resolved r = resolve(win_path);
    return r.code == 0 && r.exists && !is_dir(r.host);
}

bool delete_file(const std::string& win_path) {
    if (seams::fault_for(Op::kErase) != 0) return false;
    Resolved r = resolve(win_path);
    if (r.code != 0 || !r.exists || is_dir(r.host)) return false;
    if (locked_elsewhere(r.host)) return false;
    return ::unlink(r.host.c_str()) == 0;
}

int rename_file(const std::string& from_win_path, const std::string& to_win_path) {
    if (int f = seams::fault_for(Op::kRename)) return f;
    Resolved from = resolve(from_win_path);
    if (from.code != 0) return from.code;
    Resolved to = resolve(to_win_path);
    if (to.code != 0) return to.code;
    if (!from.exists) return kFileNotFound;
    if (is_dir(from.host)) return kAccessDenied;
    if (from.drive != to.drive) return kNotSameDevice;
    if (to.exists && (is_dir(to.host) || read_only(to.host))) return kAccessDenied;
    const std::string from_folder = parent_of(from.host);
    const std::string to_folder = parent_of(to.host);
    if (read_only(from_folder) || read_only(to_folder)) return kWriteProtected;
    if (locked_elsewhere(from.host)) return kSharingViolation;
    // A file in use is not replaced; Windows refuses that as access denied.
    if (to.exists && to.host != from.host && locked_elsewhere(to.host)) return kAccessDenied;
    if (::rename(from.host.c_str(), to.host.c_str()) != 0) return code_from_errno(errno);
    // Written through: the new entry (and the old one's removal) are on the disk.
    int code = sync_folder(to_folder);
    if (code == 0 && from_folder != to_folder) code = sync_folder(from_folder);
    return code;
}

int flush_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kFlush)) return f;
    Resolved r = resolve(win_path);
    if (r.code != 0) return r.code;
    if (!r.exists || !is_dir(r.host)) return kPathNotFound;
    return sync_folder(r.host);
}

std::string host_path(const std::string& win_path) {
    Resolved r = resolve(win_path);
    return r.code == 0 ? r.host : std::string();
}

}  // namespace platform
