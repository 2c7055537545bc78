// The system's own error codes are those of the run time; a few that say the same in other
// words are mapped onto the codes the program knows.
#include <windows.h>

#include <cerrno>
#include <cstdio>

#include "platform/codes.h"
#include "platform/intern.h"

namespace platform {

// Three groups: codes renamed to one the program knows, codes returned with their own number, and
// the rest, reported once on stderr. Callers pass GetLastError() and must read it before another
// system call can replace it.
int code_from_win32(unsigned long err) {
    switch (err) {
        case ERROR_SUCCESS: return kOk;
        // The end of a search counts as nothing found.
        case ERROR_NO_MORE_FILES: return kFileNotFound;
        case ERROR_BAD_PATHNAME:
        case ERROR_DIRECTORY:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return kPathNotFound;
        case ERROR_LOCK_VIOLATION: return kSharingViolation;
        case ERROR_HANDLE_DISK_FULL: return kDiskFull;
        case ERROR_INVALID_HANDLE: return kFileNotOpen;
        case ERROR_FILENAME_EXCED_RANGE: return kInvalidName;
        case ERROR_CRC:
        case ERROR_SEEK:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_WRITE_FAULT:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_IO_DEVICE: return kMediumFailed;
        // These numbers already mean the same to the program: a sharing violation comes in as 32
        // and leaves as 32. Listing them keeps them away from the message in the default branch.
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_SAME_DEVICE:
        case ERROR_WRITE_PROTECT:
        case ERROR_NOT_READY:
        case ERROR_SHARING_VIOLATION:
        case ERROR_FILE_EXISTS:
        case ERROR_DISK_FULL:
        case ERROR_INVALID_NAME:
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_DIR_NOT_EMPTY:
        case ERROR_ALREADY_EXISTS: return static_cast<int>(err);
        default: {
            // Static, so only the first unexpected code of the process is printed, whichever codes
            // follow.
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "felmor: unexpected system error %lu, reported as it is\n",
                             err);
            }
            // 65535 still passes unchanged, 65536 becomes kAccessDenied; the limit also keeps a
            // large unsigned value from turning negative in the int.
            return err > 0xFFFF ? kAccessDenied : static_cast<int>(err);
        }
    }
}

// Coarser than the mapping above: an errno not listed, such as EACCES or EEXIST, becomes
// kAccessDenied without a message.
int code_from_errno(int err) {
    switch (err) {
        case 0: return kOk;
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case ENOSPC: return kDiskFull;
        case EBADF: return kFileNotOpen;
        case EINVAL: return kInvalidName;
        case EIO: return kMediumFailed;
        default: return kAccessDenied;
    }
}

}  // namespace platform
