/*
 * Reads, writes and replaces files by their host paths, and tells failures as text rather than as
 * Windows codes. To replace a file, a temporary one is created beside the target, written, synced,
 * closed and then renamed over it; after a failure on the way the caller removes it. No state is
 * kept between calls, so the handle and the temporary path stay with the caller.
 */
#include "platform/hostfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/intern.h"

namespace platform::hostfile {

namespace {

// The file mode a plain creation would give: 0666 less the process's umask.
mode_t new_mode() {
    // The mask can only be read by setting one, so it is put back at once. A mask of 022 gives
    // mode 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

// Only a plain file: a folder, FIFO, socket or device is refused before it is opened, and
// the open does not wait (a FIFO waits for a writer); the handle is checked once more.
int open_read(const std::string& path, std::string& error) {
    struct stat sb;
    // A path that cannot be looked at passes on to the open, whose errno then gives the reason.
    if (::stat(path.c_str(), &sb) == 0 && !S_ISREG(sb.st_mode)) {
        error = "not a plain file";
        return -1;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno == ENXIO ? "not a plain file" : std::strerror(errno);
        return -1;
    }
    if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        ::close(fd);
        error = "not a plain file";
        return -1;
    }
    return fd;
}

// A negative offset reads on from the handle's own position; any other leaves that position alone.
// Fewer than n bytes means the end of the file. An error gives -1 even if some bytes had been
// read.
std::int64_t read(int handle, void* buf, std::size_t n, std::int64_t offset, std::string& error) {
    std::size_t got = 0;
    while (got < n) {
        char* into = static_cast<char*>(buf) + got;
        ssize_t r = offset < 0 ? ::read(handle, into, n - got)
                               : ::pread(handle, into, n - got,
                                         static_cast<off_t>(offset) + static_cast<off_t>(got));
        if (r < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return -1;
        }
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<std::int64_t>(got);
}

std::int64_t size(int handle) {
    struct stat sb;
    if (handle < 0 || ::fstat(handle, &sb) != 0) return -1;
    return static_cast<std::int64_t>(sb.st_size);
}

int create_beside(const std::string& target, std::string& temp_path, std::string& error) {
    std::string folder = ".";
    std::string name = target;
    if (auto p = target.rfind('/'); p != std::string::npos) {
        folder = p == 0 ? "/" : target.substr(0, p);
        name = target.substr(p + 1);
    }
    // The same folder means the same file system, without which the rename would fail. "/a/b"
    // gives "/a/.b.XXXXXX"; mkostemp overwrites the six X in place, hence the writable copy with a
    // terminator.
    std::string pattern = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    int fd = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return -1;
    }
    // mkostemp makes the file for its owner alone (0600). The mode is then set to that of a plain
    // creation, as the file keeps it after the rename.
    temp_path = buf.data();
    ::fchmod(fd, new_mode());
    return fd;
}

bool write(int handle, const void* data, std::size_t n, std::string& error) {
    const char* p = static_cast<const char*>(data);
    std::size_t put = 0;
    while (put < n) {
        ssize_t r = ::write(handle, p + put, n - put);
        if (r < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        // The kernel may take only part of the data, so the loop goes on behind what was taken.
        put += static_cast<std::size_t>(r);
    }
    return true;
}

// Belongs before the rename, so that the data are on the disk before the target's name leads to
// them.
bool sync(int handle, std::string& error) {
    if (::fsync(handle) == 0) return true;
    error = std::strerror(errno);
    return false;
}

bool close(int handle, std::string& error) {
    if (::close(handle) == 0) return true;
    error = std::strerror(errno);
    return false;
}

// Takes the -1 of a failed open as well, for paths where the result no longer matters.
void close(int handle) {
    if (handle >= 0) ::close(handle);
}

bool rename_over(const std::string& from, const std::string& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

void remove(const std::string& path) { ::unlink(path.c_str()); }

bool last_write(const std::string& path, DateTime& time) {
    struct stat sb;
    if (::stat(path.c_str(), &sb) != 0) return false;
    time = local_time(file_time_of(sb.st_mtim));
    return true;
}

}  // namespace platform::hostfile
