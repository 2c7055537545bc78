// Result codes of the file and system services, as the Windows run time reports them.
#pragma once

namespace platform {

enum Code : int {
    kOk = 0,
    kFileNotFound = 2,
    kPathNotFound = 3,  // also: no such drive
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kNotEnoughMemory = 8,
    kInvalidDrive = 15,
    kNotSameDevice = 17,
    kWriteProtected = 19,
    kNotReady = 21,
    kSharingViolation = 32,
    kFileExists = 80,
    kReadPastEnd = 100,
    kWriteFault = 101,
    kFileNotOpen = 103,
    kDiskFull = 112,
    kInvalidName = 123,
    kDirNotEmpty = 145,
    kMediumFailed = 162,
    kAlreadyExists = 183,
};

// The one table from errno values to the codes above. Unexpected values are logged to
// standard error once and give kAccessDenied.
int code_from_errno(int err);

}  // namespace platform
