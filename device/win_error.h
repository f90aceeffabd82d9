#pragma once

#include <cstdint>
#include <string>

namespace zor {

// Transport results keep the meaning of the Windows error codes the callers test for.
inline constexpr std::uint32_t kErrorSuccess = 0;
inline constexpr std::uint32_t kErrorAccessDenied = 5;
inline constexpr std::uint32_t kErrorInvalidHandle = 6;
inline constexpr std::uint32_t kErrorGenFailure = 31;
inline constexpr std::uint32_t kErrorInvalidParameter = 87;
inline constexpr std::uint32_t kErrorOperationAborted = 995;
inline constexpr std::uint32_t kErrorDeviceNotConnected = 1167;
// No matching device was reached by a feature request.
inline constexpr std::uint32_t kErrorDeviceNotFound = kErrorDeviceNotConnected;
// A feature answer that is short, empty, of another report or answers another command: the
// transfer failed, whatever its bytes say.
inline constexpr std::uint32_t kErrorSpoiltAnswer = kErrorGenFailure;

// errno → Windows-style code: device gone 1167, cancelled 995, bad handle 6, access denied 5,
// anything else 31.
[[nodiscard]] std::uint32_t WinErrorFromErrno(int error);

// What a failed transfer means to the user, in words, with the code in brackets:
// "the mouse was unplugged (transfer error 1167)".
[[nodiscard]] std::string TransferErrorText(std::uint32_t code);

}  // namespace zor
