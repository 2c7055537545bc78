// Files with result codes over the system's own file handles. A handle is kept as a file
// descriptor of the C run time, which holds it for us.
#include "platform/file.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"

namespace platform {

namespace {

using seams::Op;

HANDLE handle_of(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

// The system refuses to write a read-only file (5); asked first, so that it holds also where
// the system's own check is lifted (Wine run by root).
bool read_only(const std::string& p) {
    DWORD a = GetFileAttributesA(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0;
}

int last_code() { return code_from_win32(GetLastError()); }

// Opens with the sharing of the run time's locks: a reader lets others read, a writer lets
// nobody in. -1 with the code in err on failure.
int open_handle(const std::string& host, bool rw, DWORD disposition, int& err) {
    HANDLE h = CreateFileA(host.c_str(), rw ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ,
                           rw ? 0 : FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        err = last_code();
        return -1;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), rw ? _O_RDWR | _O_BINARY : _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        err = kAccessDenied;
        return -1;
    }
    err = 0;
    return fd;
}

std::size_t read_full(int fd, void* buf, std::size_t n, int& err) {
    std::size_t got = 0;
    err = 0;
    while (got < n) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - got, 1u << 30));
        DWORD r = 0;
        if (!ReadFile(handle_of(fd), static_cast<char*>(buf) + got, want, &r, nullptr)) {
            err = last_code();
            break;
        }
        if (r == 0) break;
        got += r;
    }
    return got;
}

std::size_t write_full(int fd, const void* buf, std::size_t n, int& err) {
    std::size_t put = 0;
    err = 0;
    while (put < n) {
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(n - put, 1u << 30));
        DWORD w = 0;
        if (!WriteFile(handle_of(fd), static_cast<const char*>(buf) + put, want, &w, nullptr)) {
            err = last_code();
            break;
        }
        if (w == 0) break;
        put += w;
    }
    return put;
}

bool file_pos(int fd, std::int64_t& pos) {
    LARGE_INTEGER zero{}, now{};
    if (!SetFilePointerEx(handle_of(fd), zero, &now, FILE_CURRENT)) return false;
    pos = now.QuadPart;
    return true;
}

bool file_size(int fd, std::int64_t& size) {
    LARGE_INTEGER s{};
    if (!GetFileSizeEx(handle_of(fd), &s)) return false;
    size = s.QuadPart;
    return true;
}

}  // namespace

File::~File() {
    if (fd_ >= 0) _close(fd_);
}

void File::assign(const std::string& win_path) { name_ = win_path; }

bool File::check_open() {
    if (fd_ >= 0) return true;
    set_io_result(kFileNotOpen);
    return false;
}

void File::start_open(std::uint32_t record_size) {
    if (fd_ >= 0) {
        _close(fd_);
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
    int err;
    int fd = open_handle(r.host, rw, OPEN_EXISTING, err);
    if (fd < 0) return set_io_result(err);
    fd_ = fd;
    writable_ = rw;
}

void File::rewrite(std::uint32_t record_size) {
    if (int f = seams::fault_for(Op::kCreate)) return set_io_result(f);
    start_open(record_size);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists && (is_dir(r.host) || read_only(r.host))) return set_io_result(kAccessDenied);
    int err;
    int fd = open_handle(r.host, true, OPEN_ALWAYS, err);
    if (fd < 0) return set_io_result(err);
    // An empty file is left as it is, as on the other system.
    std::int64_t size = 0;
    if (file_size(fd, size) && size > 0 && !SetEndOfFile(handle_of(fd))) {
        err = last_code();
        _close(fd);
        return set_io_result(err);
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
    int err;
    int fd = open_handle(r.host, true, CREATE_NEW, err);
    if (fd < 0) return set_io_result(err == kAlreadyExists ? kFileExists : err);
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
        set_io_result(err);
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
        set_io_result(err);
    else if (put < rec_)
        set_io_result(kWriteFault);
}

void File::block_read(void* buf, std::size_t count, std::size_t* done) {
    if (done != nullptr) *done = 0;
    if (int f = seams::fault_for(Op::kRead)) return set_io_result(f);
    if (!check_open()) return;
    int err;
    std::size_t got = read_full(fd_, buf, count * rec_, err);
    if (err != 0) return set_io_result(err);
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
    if (err != 0) return set_io_result(err);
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
    for (std::size_t i = 0; i < n; ++i) {
        int err;
        std::size_t put = write_full(fd_, pieces[i].data(), pieces[i].size(), err);
        if (err != 0) return set_io_result(err);
        if (put < pieces[i].size()) return set_io_result(kWriteFault);
        *done = i + 1;
    }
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
        std::int64_t here = 0, size = 0;
        if (file_pos(fd_, here) && file_size(fd_, size)) {
            std::size_t left = size > here ? static_cast<std::size_t>(size - here) : 0;
            *read = left < count ? left : count;
            LARGE_INTEGER to{};
            to.QuadPart = static_cast<LONGLONG>(*read);
            SetFilePointerEx(handle_of(fd_), to, nullptr, FILE_CURRENT);
        }
        return fail(CopyEnd::kTarget, f);
    }
    if (!target.writable_) return fail(CopyEnd::kTarget, kAccessDenied);
    std::vector<char> buf(65536);
    while (*read < count) {
        std::size_t want = std::min(count - *read, buf.size());
        int err;
        std::size_t got = read_full(fd_, buf.data(), want, err);
        if (err != 0) return fail(CopyEnd::kSource, err);
        if (got == 0) return CopyEnd::kNone;
        *read += got;
        std::size_t put = write_full(target.fd_, buf.data(), got, err);
        *written += put;
        if (err != 0) return fail(CopyEnd::kTarget, err);
        if (put < got) return fail(CopyEnd::kTarget, kWriteFault);
    }
    return CopyEnd::kNone;
}

void File::flush() {
    if (int f = seams::fault_for(Op::kFlush)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    if (!FlushFileBuffers(handle_of(fd_))) set_io_result(last_code());
}

std::int64_t File::last_write_time() {
    if (!check_open()) return 0;
    FILETIME ft;
    if (!GetFileTime(handle_of(fd_), nullptr, nullptr, &ft)) {
        set_io_result(last_code());
        return 0;
    }
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) |
                                     ft.dwLowDateTime);
}

void File::set_last_write_time(std::int64_t file_time) {
    if (int f = seams::fault_for(Op::kSetTime)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(file_time));
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(file_time) >> 32);
    if (!SetFileTime(handle_of(fd_), nullptr, nullptr, &ft)) set_io_result(last_code());
}

void File::seek(std::int64_t record) {
    if (int f = seams::fault_for(Op::kSeek)) return set_io_result(f);
    if (!check_open()) return;
    LARGE_INTEGER to{};
    to.QuadPart = record * rec_;
    if (record < 0 || !SetFilePointerEx(handle_of(fd_), to, nullptr, FILE_BEGIN))
        set_io_result(kReadPastEnd);
}

std::int64_t File::size() {
    if (!check_open()) return 0;
    std::int64_t s = 0;
    if (!file_size(fd_, s)) {
        set_io_result(last_code());
        return 0;
    }
    return s / rec_;
}

std::int64_t File::position() {
    if (!check_open()) return 0;
    std::int64_t p = 0;
    return file_pos(fd_, p) ? p / rec_ : 0;
}

bool File::eof() {
    if (!check_open()) return true;
    std::int64_t p = 0, s = 0;
    if (!file_pos(fd_, p) || !file_size(fd_, s)) return true;
    return p >= s;
}

void File::close() {
    if (int f = seams::fault_for(Op::kClose)) {
        // The handle is released all the same; only the result reports the failure.
        if (fd_ >= 0) _close(fd_);
        fd_ = -1;
        return set_io_result(f);
    }
    if (!check_open()) return;
    int rc = _close(fd_);
    fd_ = -1;
    if (rc != 0) set_io_result(kFileNotOpen);
}

std::size_t File::read_uncounted(void* buf, std::size_t n, int& code) {
    code = 0;
    if (fd_ < 0) {
        code = kFileNotOpen;
        return 0;
    }
    int err;
    const std::size_t got = read_full(fd_, buf, n, err);
    if (err != 0) code = err;
    return got;
}

void File::erase() {
    if (int f = seams::fault_for(Op::kErase)) return set_io_result(f);
    if (fd_ >= 0) return set_io_result(kAccessDenied);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (!r.exists) return set_io_result(kFileNotFound);
    if (is_dir(r.host)) return set_io_result(kAccessDenied);
    if (!DeleteFileA(r.host.c_str())) set_io_result(last_code());
}

void make_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kMkDir)) return set_io_result(f);
    Resolved r = resolve(win_path);
    if (r.code != 0) return set_io_result(r.code);
    if (!CreateDirectoryA(r.host.c_str(), nullptr)) set_io_result(last_code());
}

void remove_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kRmDir)) return set_io_result(f);
    Resolved r = resolve(win_path);
    if (r.code != 0) return set_io_result(r.code);
    if (!RemoveDirectoryA(r.host.c_str())) set_io_result(last_code());
}

bool file_exists(const std::string& win_path) {
    Resolved r = resolve(win_path);
    return r.code == 0 && r.exists && !is_dir(r.host);
}

bool delete_file(const std::string& win_path) {
    if (seams::fault_for(Op::kErase) != 0) return false;
    Resolved r = resolve(win_path);
    if (r.code != 0 || !r.exists || is_dir(r.host)) return false;
    return DeleteFileA(r.host.c_str()) != 0;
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
    // Written through: the call returns when the new entry is on the disk.
    if (!MoveFileExA(from.host.c_str(), to.host.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return last_code();
    return kOk;
}

// The folder's entries went to the disk with the renames and deletions written through
// (MoveFileEx with write-through; NTFS logs its changes of a folder), so there is nothing
// left to flush: only the folder is checked.
int flush_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kFlush)) return f;
    Resolved r = resolve(win_path);
    if (r.code != 0) return r.code;
    if (!r.exists || !is_dir(r.host)) return kPathNotFound;
    return kOk;
}

std::string host_path(const std::string& win_path) {
    Resolved r = resolve(win_path);
    return r.code == 0 ? r.host : std::string();
}

}  // namespace platform
