#include "sim/usb_timing.h"

#include <algorithm>
#include <cstdint>

namespace zor::sim {

// The model, from the USB 2.0 rules as we know them (numbers quoted from memory of the
// chapters named):
//
// - A control transfer is three stages (ch. 8.5.3): a SETUP transaction with the 8-byte
//   request, a data stage split into max-packet-size transactions (64 bytes on endpoint 0,
//   ch. 5.5.3 / 9.6.1; no zero-length packet, since the data stage is exactly wLength), and a
//   zero-length STATUS transaction. Every transaction is token + data + handshake.
// - Bus time of one non-isochronous transaction with handshake, ch. 5.11.3, with the worst-case
//   bit stuffing BitStuffTime(n) = 7/6 * 8 * n bits (ch. 7.1.9) and Host_Delay taken as 0:
//     full speed: 9107 ns + 83.54 ns * floor(3.167 + BitStuffTime(n))
//     high speed: 55 * 8 * 2.083 ns + 2.083 ns * floor(3.167 + BitStuffTime(n))
//   (83.54 ns and 2.083 ns: one bit at 12 and 480 Mbit/s with the clock tolerance.)
// - Frames (ch. 5.3.3 / 8.4.3): full speed 1 ms, high speed 125 us microframes, each opened by
//   an SOF packet: 32 bits + a 3-bit EOP at full speed, 56 bits + the 40-bit EOP of high-speed
//   SOFs (ch. 7.1.13.2) at high speed. A transaction is only started when it ends inside the
//   current frame; otherwise it waits for the next one.
// - The bus is taken as otherwise idle, so the transfer may use the whole frame after the SOF;
//   the control reservation (10 % / 20 %, ch. 5.5.4) only matters under periodic load.
// - Host controllers begin a transfer at a frame boundary and report its completion at the end
//   of the frame in which it finished, so the time is whole frames. (That part is host
//   controller behaviour, not a USB 2.0 rule.)
//
// Times are kept in picoseconds so that the ch. 5.11.3 constants stay exact.

namespace {

using Picoseconds = std::int64_t;

constexpr std::size_t kMaxPacket = 64;
constexpr std::size_t kSetupBytes = 8;

struct Bus {
    Picoseconds frame;
    Picoseconds sof;
    Picoseconds fixedPerTransaction;
    Picoseconds perBit;
};

constexpr Picoseconds kFsBit = 83'540;
constexpr Picoseconds kHsBit = 2'083;
constexpr Bus kFullSpeed{1'000'000'000, 35 * kFsBit, 9'107'000, kFsBit};
constexpr Bus kHighSpeed{125'000'000, 96 * kHsBit, 55 * 8 * kHsBit, kHsBit};

// floor(3.167 + 7/6 * 8 * n) in whole numbers: (3167 * 6 + 56000 * n) / 6000.
constexpr std::int64_t StuffedBits(std::size_t bytes) {
    return (3167 * 6 + 56'000 * static_cast<std::int64_t>(bytes)) / 6000;
}

constexpr Picoseconds TransactionTime(const Bus& bus, std::size_t bytes) {
    return bus.fixedPerTransaction + bus.perBit * StuffedBits(bytes);
}

}  // namespace

std::optional<UsbTiming> ParseUsbTiming(std::string_view text) {
    if (text == "none") return UsbTiming::kNone;
    if (text == "full-speed") return UsbTiming::kFullSpeed;
    if (text == "high-speed") return UsbTiming::kHighSpeed;
    return std::nullopt;
}

std::chrono::microseconds ControlTransferTime(UsbTiming timing, std::size_t dataBytes) {
    if (timing == UsbTiming::kNone) return std::chrono::microseconds(0);
    const Bus& bus = timing == UsbTiming::kFullSpeed ? kFullSpeed : kHighSpeed;

    std::int64_t frames = 1;
    Picoseconds used = bus.sof;
    const auto place = [&](std::size_t bytes) {
        const Picoseconds cost = TransactionTime(bus, bytes);
        if (used + cost > bus.frame) {
            ++frames;
            used = bus.sof;
        }
        used += cost;
    };

    place(kSetupBytes);
    for (std::size_t left = dataBytes; left > 0; left -= std::min(left, kMaxPacket)) {
        place(std::min(left, kMaxPacket));
    }
    place(0);
    return std::chrono::microseconds(frames * bus.frame / 1'000'000);
}

}  // namespace zor::sim
