// Files with result codes, the same on both systems over the steps of platform/sysfile.h.
// Every operation asks the fault seam first, once per counted operation, before it looks at
// anything: the crash and fault sweeps count on that order.
#include "platform/file.h"

#include <algorithm>
#include <vector>

#include "platform/codepage.h"
#include "platform/codes.h"
#include "platform/drives.h"
#include "platform/intern.h"
#include "platform/sysfile.h"

namespace platform {

using seams::Op;

namespace {

// Hands a change to the recorder of the seams, when one is attached.
void note(Op op, const std::string& path, int handle = -1, const std::string& to = {},
          bool cut = false, bool through = false) {
    if (!seams::recording_changes()) return;
    seams::Change c;
    c.op = op;
    c.path = path;
    c.to = to;
    c.handle = handle;
    c.cut = cut;
    c.through = through;
    seams::record_change(c);
}

}  // namespace

File::~File() {
    if (fd_ >= 0) sys::close(fd_);
}

void File::assign(const std::string& win_path) { name_ = win_path; }

bool File::check_open() {
    if (fd_ >= 0) return true;
    set_io_result(kFileNotOpen);
    return false;
}

void File::start_open(std::uint32_t record_size) {
    if (fd_ >= 0) {
        sys::close(fd_);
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
    if (rw && sys::read_only(r.host)) return set_io_result(kAccessDenied);
    int fd;
    if (int code = sys::open(r.host, rw, sys::Open::kExisting, fd)) return set_io_result(code);
    fd_ = fd;
    writable_ = rw;
}

void File::rewrite(std::uint32_t record_size) {
    if (int f = seams::fault_for(Op::kCreate)) return set_io_result(f);
    start_open(record_size);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists && (is_dir(r.host) || sys::read_only(r.host))) return set_io_result(kAccessDenied);
    if (!r.exists && sys::folder_write_protected(r.host)) return set_io_result(kWriteProtected);
    int fd;
    if (int code = sys::open(r.host, true, sys::Open::kAlways, fd)) return set_io_result(code);
    // An empty file is left as it is: truncating it would change nothing but makes some
    // file systems (ext4) write the file out when it is closed.
    std::int64_t bytes = 0;
    if (sys::size(fd, bytes) != kOk || bytes != 0) {
        if (int code = sys::set_end(fd, 0)) {
            sys::close(fd);
            return set_io_result(code);
        }
    }
    fd_ = fd;
    writable_ = true;
    note(Op::kCreate, r.host, fd, {}, r.exists && bytes != 0);
}

void File::create_new(std::uint32_t record_size) {
    if (int f = seams::fault_for(Op::kCreate)) return set_io_result(f);
    start_open(record_size);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists) return set_io_result(kFileExists);
    if (sys::folder_write_protected(r.host)) return set_io_result(kWriteProtected);
    int fd;
    if (int code = sys::open(r.host, true, sys::Open::kNew, fd))
        return set_io_result(code == kAlreadyExists ? kFileExists : code);
    fd_ = fd;
    writable_ = true;
    note(Op::kCreate, r.host, fd);
}

std::size_t File::read(void* buf) {
    if (int f = seams::fault_for(Op::kRead)) {
        set_io_result(f);
        return 0;
    }
    if (!check_open()) return 0;
    int code;
    std::size_t got = sys::read(fd_, buf, rec_, code);
    if (code != 0)
        set_io_result(code);
    else if (got < rec_)
        set_io_result(kReadPastEnd);
    return got;
}

void File::write(const void* buf) {
    if (int f = seams::fault_for(Op::kWrite)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    int code;
    std::size_t put = sys::write(fd_, buf, rec_, code);
    if (put > 0) note(Op::kWrite, name_, fd_);
    if (code != 0)
        set_io_result(code);
    else if (put < rec_)
        set_io_result(kWriteFault);
}

void File::block_read(void* buf, std::size_t count, std::size_t* done) {
    if (done != nullptr) *done = 0;
    if (int f = seams::fault_for(Op::kRead)) return set_io_result(f);
    if (!check_open()) return;
    int code;
    std::size_t got = sys::read(fd_, buf, count * rec_, code);
    if (code != 0) return set_io_result(code);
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
    int code;
    std::size_t put = sys::write(fd_, buf, count * rec_, code);
    if (put > 0) note(Op::kWrite, name_, fd_);
    if (done != nullptr) *done = put / rec_;
    if (code != 0) return set_io_result(code);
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
    int code = 0;
    *done = n > 0 ? sys::write_pieces(fd_, pieces, n, code) : 0;
    if (n > 0) note(Op::kWrite, name_, fd_);
    if (code != 0) return set_io_result(code);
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
        std::int64_t here = 0, bytes = 0;
        if (sys::position(fd_, here) && sys::size(fd_, bytes) == kOk) {
            std::size_t left = bytes > here ? static_cast<std::size_t>(bytes - here) : 0;
            *read = std::min(left, count);
            sys::seek(fd_, here + static_cast<std::int64_t>(*read));
        }
        return fail(CopyEnd::kTarget, f);
    }
    if (!target.writable_) return fail(CopyEnd::kTarget, kAccessDenied);
    std::size_t moved = 0;
    note(Op::kWrite, target.name_, target.fd_);
    const bool ended = sys::copy(fd_, target.fd_, count, moved);
    *read = *written = moved;
    if (ended || *read == count) return CopyEnd::kNone;
    // What the system did not copy itself goes through a buffer, which also finds out
    // which end failed.
    std::vector<char> buf(std::min<std::size_t>(count - *read, 65536));
    while (*read < count) {
        const std::size_t want = std::min(count - *read, buf.size());
        int code;
        std::size_t got = sys::read(fd_, buf.data(), want, code);
        if (code != 0) return fail(CopyEnd::kSource, code);
        if (got == 0) return CopyEnd::kNone;
        *read += got;
        std::size_t put = sys::write(target.fd_, buf.data(), got, code);
        *written += put;
        if (code != 0) return fail(CopyEnd::kTarget, code);
        if (put < got) return fail(CopyEnd::kTarget, kWriteFault);
    }
    return CopyEnd::kNone;
}

void File::flush() {
    if (int f = seams::fault_for(Op::kFlush)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    const int code = sys::flush(fd_);
    if (code == kOk) note(Op::kFlush, name_, fd_);
    set_io_result(code);
}

void File::start_flush() {
    if (fd_ >= 0 && writable_) sys::start_flush(fd_);
}

std::int64_t File::last_write_time() {
    if (!check_open()) return 0;
    std::int64_t file_time = 0;
    if (int code = sys::write_time(fd_, file_time)) {
        set_io_result(code);
        return 0;
    }
    return file_time;
}

void File::set_last_write_time(std::int64_t file_time) {
    if (int f = seams::fault_for(Op::kSetTime)) return set_io_result(f);
    if (!check_open()) return;
    if (!writable_) return set_io_result(kAccessDenied);
    set_io_result(sys::set_write_time(fd_, file_time));
}

void File::limit_permissions_to(File& source) {
    if (!check_open() || !source.check_open()) return;
    set_io_result(sys::limit_permissions(fd_, source.fd_));
}

void File::seek(std::int64_t record) {
    if (int f = seams::fault_for(Op::kSeek)) return set_io_result(f);
    if (!check_open()) return;
    if (record < 0 || !sys::seek(fd_, record * rec_)) set_io_result(kReadPastEnd);
}

std::int64_t File::size() {
    if (!check_open()) return 0;
    std::int64_t bytes = 0;
    if (int code = sys::size(fd_, bytes)) {
        set_io_result(code);
        return 0;
    }
    return bytes / rec_;
}

std::int64_t File::position() {
    if (!check_open()) return 0;
    std::int64_t bytes = 0;
    return sys::position(fd_, bytes) ? bytes / rec_ : 0;
}

bool File::eof() {
    if (!check_open()) return true;
    std::int64_t here = 0, bytes = 0;
    if (!sys::position(fd_, here) || sys::size(fd_, bytes) != kOk) return true;
    return here >= bytes;
}

void File::close() {
    if (int f = seams::fault_for(Op::kClose)) {
        // The handle is released all the same; only the result reports the failure.
        if (fd_ >= 0) sys::close(fd_);
        fd_ = -1;
        return set_io_result(f);
    }
    if (!check_open()) return;
    int code = sys::close(fd_);
    fd_ = -1;
    set_io_result(code);
}

void File::erase() {
    if (int f = seams::fault_for(Op::kErase)) return set_io_result(f);
    if (fd_ >= 0) return set_io_result(kAccessDenied);
    Resolved r = resolve(name_);
    if (r.code != 0) return set_io_result(r.code);
    if (!r.exists) return set_io_result(kFileNotFound);
    if (is_dir(r.host)) return set_io_result(kAccessDenied);
    const int code = sys::remove_file(r.host);
    if (code == kOk) note(Op::kErase, r.host);
    set_io_result(code);
}

void make_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kMkDir)) return set_io_result(f);
    Resolved r = resolve(win_path);
    if (r.code != 0) return set_io_result(r.code);
    if (r.exists) return set_io_result(kAlreadyExists);  // as CreateDirectory answers
    if (sys::folder_write_protected(r.host)) return set_io_result(kWriteProtected);
    const int code = sys::make_folder(r.host);
    if (code == kOk) note(Op::kMkDir, r.host);
    set_io_result(code);
}

void remove_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kRmDir)) return set_io_result(f);
    Resolved r = resolve(win_path);
    if (r.code != 0) return set_io_result(r.code);
    const int code = sys::remove_folder(r);
    if (code == kOk) note(Op::kRmDir, r.host);
    set_io_result(code);
}

bool file_exists(const std::string& win_path) {
    Resolved r = resolve(win_path);
    return r.code == 0 && r.exists && !is_dir(r.host);
}

bool delete_file(const std::string& win_path) {
    if (seams::fault_for(Op::kErase) != 0) return false;
    Resolved r = resolve(win_path);
    if (r.code != 0 || !r.exists || is_dir(r.host)) return false;
    if (sys::remove_file(r.host) != kOk) return false;
    note(Op::kErase, r.host);
    return true;
}

int rename_file(const std::string& from_win_path, const std::string& to_win_path,
                bool write_through) {
    if (int f = seams::fault_for(Op::kRename)) return f;
    Resolved from = resolve(from_win_path);
    if (from.code != 0) return from.code;
    Resolved to = resolve(to_win_path);
    if (to.code != 0) return to.code;
    if (!from.exists) return kFileNotFound;
    if (is_dir(from.host)) return kAccessDenied;
    if (from.drive != to.drive) return kNotSameDevice;
    if (to.exists && (is_dir(to.host) || sys::read_only(to.host))) return kAccessDenied;
    if (sys::folder_write_protected(from.host) || sys::folder_write_protected(to.host))
        return kWriteProtected;
    const int code = sys::rename(from.host, to.host, write_through);
    if (code == kOk) note(Op::kRename, from.host, -1, to.host, false, write_through);
    return code;
}

int flush_directory(const std::string& win_path) {
    if (int f = seams::fault_for(Op::kFlush)) return f;
    Resolved r = resolve(win_path);
    if (r.code != 0) return r.code;
    if (!r.exists || !is_dir(r.host)) return kPathNotFound;
    const int code = sys::flush_folder(r.host);
    if (code == kOk) note(Op::kFlush, r.host);
    return code;
}

std::string host_path(const std::string& win_path) {
    Resolved r = resolve(win_path);
    return r.code == 0 ? r.host : std::string();
}

std::string real_host_path(const std::string& win_path) {
    const std::string host = host_path(win_path);
    const std::string resolved = host.empty() ? host : real(host);
    return resolved.empty() ? host : resolved;
}

}  // namespace platform
