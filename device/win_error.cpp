#include "device/win_error.h"

#include <cerrno>

namespace zor {

std::uint32_t WinErrorFromErrno(int error) {
    switch (error) {
        case 0: return kErrorSuccess;
        case ENODEV:
        case ENXIO:
        case ESHUTDOWN:
        case EPIPE:
        case ECONNRESET:
        case ENOTCONN:
        case ECONNREFUSED:
        case ENOENT: return kErrorDeviceNotConnected;
        case ECANCELED:
        case EINTR: return kErrorOperationAborted;
        case EBADF: return kErrorInvalidHandle;
        case EACCES:
        case EPERM: return kErrorAccessDenied;
        default: return kErrorGenFailure;
    }
}

}  // namespace zor
