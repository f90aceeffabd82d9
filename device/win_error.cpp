/*
 * Translates errno values into Windows-style codes and turns such codes into a sentence for the
 * user. Neither function keeps state, and each has a fallback for values it does not list.
 */
#include "device/win_error.h"

#include <cerrno>

namespace zor {

// Expects a positive errno: a negated one such as -ENODEV matches no case and becomes 31.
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

std::string TransferErrorText(std::uint32_t code) {
    // Stays for codes not tested below, 31 among them.
    const char* words = "the mouse gave no usable answer";
    if (code == kErrorDeviceNotConnected) words = "the mouse was unplugged";
    if (code == kErrorAccessDenied) words = "no access to the mouse";
    if (code == kErrorOperationAborted) words = "the transfer was cancelled";
    if (code == kErrorInvalidHandle) words = "the connection to the mouse was lost";
    if (code == kErrorInvalidParameter) words = "the mouse refused the request";
    return std::string(words) + " (transfer error " + std::to_string(code) + ")";
}

}  // namespace zor
