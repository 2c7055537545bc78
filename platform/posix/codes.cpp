/*
 * Sorts Linux errno values into the file layer's own result codes with one switch, in which
 * several values may share a code. The caller hands in errno as it stood right after the failed
 * call. The only state is a flag for the message about values without a case.
 */
#include "platform/codes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {

int code_from_errno(int err) {
    // As Windows answers the same failure (the Windows layer's tests hold both to it).
    switch (err) {
        case 0: return kOk;
        case ENOENT: return kFileNotFound;
        case ENOTDIR: return kPathNotFound;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ELOOP: return kAccessDenied;  // a link where none may be followed
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case ENOMEM: return kNotEnoughMemory;
        case EEXIST: return kAlreadyExists;
        case ENOTEMPTY: return kDirNotEmpty;
        case EROFS: return kWriteProtected;
        case ENOMEDIUM:
        case ENXIO:
        case ENODEV: return kNotReady;
        case EAGAIN:
        case EBUSY:
        case ETXTBSY: return kSharingViolation;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        case ENAMETOOLONG:
        case EILSEQ:
        case EINVAL: return kInvalidName;
        case EIO: return kMediumFailed;
        case EBADF: return kFileNotOpen;
        case EXDEV: return kNotSameDevice;
        // A value without a case still yields a failure, never kOk. The flag lets one message
        // through per process, so a later unmapped value, even a different one, is reported
        // silently.
        default: {
            static bool said = false;
            if (!said) {
                said = true;
                std::fprintf(stderr, "felmor: unexpected system error %d (%s), reported as 5\n",
                             err, std::strerror(err));
            }
            return kAccessDenied;
        }
    }
}

}  // namespace platform
