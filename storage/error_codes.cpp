// Translation of operating-system error numbers (errno) into the store's error numbers.
//
// Failures the store has no number of its own for keep the numbers of the original platform
// (300 plus its code): disk full 339, write fault 329, anything unknown 391.
#include "vtx/error_codes.h"

#include <cerrno>

namespace vtx {

ErrorCode errorFromErrno(int osError) {
    switch (osError) {
        case 0:
            return kOk;
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EAGAIN:
            return kAccessDenied;
        case ENOMEM:
            return kInsufficientMemory;
        case ENOSPC:
        case EDQUOT:
            return kOsDiskFull;
        case EIO:
            return kOsWriteFault;
        default:
            return kOsUnknown;
    }
}

}  // namespace vtx
