/*
 * Encodes a profile into the blocks the mouse takes, and folds such blocks into one digest. The
 * encoding works on a copy, so the caller's profile stays as it was.
 */
#include "device/profile_image.h"

#include <memory>
#include <span>

#include "device/device_commands.h"
#include "platform/digest.h"

namespace zor {

ProfileDeviceImage EncodeProfileImage(const TMouseProfileInfo& profile) {
    // The record is 140 KiB: not on the stack.
    auto device = std::make_unique<TMouseProfileInfo>(profile);
    // The reordering has to come before EncodeButtonBlock, which reads the buttons from this copy.
    ApplyDeviceButtonOrder(*device);
    device->ConfigInfo.ButtonCount = kDeviceButtonSlots;
    ProfileDeviceImage image;
    image.buttons = EncodeButtonBlock(*device);
    image.led = EncodeLedBlock(device->ConfigInfo.LEDConfig);
    image.performance = EncodePerformanceBlock(*device);
    image.reportRate = ReportRateCode(profile);
    return image;
}

std::uint64_t DigestOf(const ProfileDeviceImage& image) {
    // Each call goes on from the hash before it, so the order of the blocks is part of the digest.
    std::uint64_t hash = Fnv1a(image.buttons);
    hash = Fnv1a(image.led, hash);
    hash = Fnv1a(image.performance, hash);
    return Fnv1a(std::span(&image.reportRate, 1), hash);
}

}  // namespace zor
