#include "platform/audio/alsa_mixer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace zor {
namespace {

// This machine's first card, as the kernel lists it.
[[nodiscard]] bool MachineHasSoundCard() {
    return std::filesystem::exists("/proc/asound/card0");
}

TEST(AlsaMixer, ReportsWhatThisMachineHas) {
    const std::vector<MixerLineKind> other_kinds = {
        MixerLineKind::kSpeakers, MixerLineKind::kWaveOut, MixerLineKind::kSynthesizer};
    AlsaMicrophoneBackend backend;
    if (!MachineHasSoundCard()) {
        // No card: every operation is a quiet failure and writes nothing.
        EXPECT_FALSE(backend.IsAvailable());
        EXPECT_EQ(backend.GetMute().status, MuteStatus::kNoDevice);
        EXPECT_EQ(backend.SetMute(true), MuteStatus::kNoDevice);
        for (const MixerLineKind kind : other_kinds) {
            EXPECT_EQ(MixerGetMute(kind).status, MuteStatus::kNoDevice);
        }
        return;
    }
    EXPECT_TRUE(backend.IsAvailable());
    // Only the microphone is carried to ALSA; the other kinds have no control, and asking
    // for them must not touch the card.
    for (const MixerLineKind kind : other_kinds) {
        const MuteStatus read = MixerGetMute(kind).status;
        EXPECT_TRUE(read == MuteStatus::kNoControl || read == MuteStatus::kNoDevice);
        EXPECT_EQ(MixerSetMute(kind, true), read);
    }
}

}  // namespace
}  // namespace zor
