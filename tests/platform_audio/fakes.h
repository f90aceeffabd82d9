/*
 * Scripted in-memory replacements for the microphone, the sound server and the message display
 * that MicrophoneMuteController is given. A test sets the public fields first, sends requests
 * through the controller, then reads the counters and recorded values. FakeServer passes its mute
 * calls to a FakeMixer of its own, so server and mixer traffic are counted apart.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/microphone_mute.h"

namespace zor::test {

// A microphone that remembers its mute state and counts the calls made to it.
class FakeMixer : public IMicrophoneBackend {
public:
    bool available = true;
    bool muted = false;
    MuteStatus read_status = MuteStatus::kOk;
    MuteStatus write_status = MuteStatus::kOk;
    int reads = 0;
    int writes = 0;
    std::vector<bool> written;

    [[nodiscard]] bool IsAvailable() override { return available; }
    [[nodiscard]] MuteRead GetMute() override {
        ++reads;
        // A failed read reports unmuted even if muted is true.
        return {read_status, read_status == MuteStatus::kOk && muted};
    }
    [[nodiscard]] MuteStatus SetMute(bool value) override {
        // The attempt is recorded before its status is considered, so failed writes are counted
        // too while muted keeps its value.
        ++writes;
        written.push_back(value);
        if (write_status == MuteStatus::kOk) {
            muted = value;
        }
        return write_status;
    }
};

// A sound server whose default microphone appears after a number of failed initialisations.
class FakeServer : public IEndpointBackend {
public:
    FakeMixer mic;
    bool answers = true;
    // With 3 here, calls one to three fail and the fourth sets held.
    int failing_inits = 0;
    int inits = 0;
    bool held = false;

    [[nodiscard]] bool IsAvailable() override { return answers; }
    [[nodiscard]] MuteRead GetMute() override { return mic.GetMute(); }
    [[nodiscard]] MuteStatus SetMute(bool value) override { return mic.SetMute(value); }
    [[nodiscard]] bool InitEndpointVolume() override {
        ++inits;
        if (inits <= failing_inits) {
            return false;
        }
        held = true;
        return true;
    }
    [[nodiscard]] bool HasEndpoint() const override { return held; }
};

class CapturingPresenter : public IAudioMessagePresenter {
public:
    std::vector<std::string> shown;
    // The text is copied, as a string_view does not own what it points to.
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
};

}  // namespace zor::test
