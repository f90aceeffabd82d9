/*
 * Checks how MicrophoneMuteController picks between sound server and mixer, when it initialises
 * the endpoint and which failures it shows. Each case builds fresh fakes, sets their fields, sends
 * requests through the controller and then reads the fakes' state and counters. A server that
 * answers is used even when it has no microphone yet; only an absent one leads to the mixer.
 * Failures on the server's side stay quiet, while some of the mixer's produce messages.
 */
#include "platform/audio/microphone_mute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform_audio/fakes.h"

namespace zor {
namespace {

using test::CapturingPresenter;
using test::FakeMixer;
using test::FakeServer;

// Held as std::string so that they compare directly with the texts the presenter stored.
const std::string kLine{kGetLineInfoErrorMessage};
const std::string kDetails{kSetControlDetailsErrorMessage};

// Both microphones start in the same state, so the one that ends up different is the one the
// request went to.
struct ChoiceCase {
    const char* name;
    bool server_answers;
    bool mic_muted_before;
    bool server_muted_after;  // the server's microphone after one request
    bool mixer_muted_after;   // the mixer's microphone after one request
};

TEST(MicrophoneMuteController, ChoosesTheMethodOnEveryRequest) {
    const std::vector<ChoiceCase> cases = {
        {"server answers: server toggled on", true, false, true, false},
        {"server answers: server toggled off", true, true, false, true},
        {"server absent: mixer toggled on", false, false, false, true},
        {"server absent: mixer toggled off", false, true, true, false},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        FakeMixer mixer;
        CapturingPresenter presenter;
        server.answers = c.server_answers;
        // Both get the same start value. In the second case both begin muted: the server's ends
        // unmuted and the mixer's stays muted, which proves that the mixer was left alone.
        server.mic.muted = c.mic_muted_before;
        mixer.muted = c.mic_muted_before;
        MicrophoneMuteController controller(server, mixer, presenter);
        controller.MicrophoneMute();
        EXPECT_EQ(server.mic.muted, c.server_muted_after);
        EXPECT_EQ(mixer.muted, c.mixer_muted_after);
        EXPECT_TRUE(presenter.shown.empty());
    }
}

TEST(MicrophoneMuteController, SwitchesMethodWhenTheServerComesAndGoes) {
    FakeServer server;
    FakeMixer mixer;
    CapturingPresenter presenter;
    // One controller serves all four requests, so a choice remembered from an earlier request
    // would show up in the write counts.
    MicrophoneMuteController controller(server, mixer, presenter);
    // Requests one and three go to the mixer, two and four to the server: two writes each, first
    // to muted and then back.
    const std::vector<bool> answers = {false, true, false, true};
    for (const bool a : answers) {
        server.answers = a;
        controller.MicrophoneMute();
    }
    EXPECT_EQ(mixer.writes, 2);
    EXPECT_EQ(server.mic.writes, 2);
    EXPECT_FALSE(mixer.muted);  // two requests leave each microphone as it was
    EXPECT_FALSE(server.mic.muted);
}

TEST(MicrophoneMuteController, RetriesInitialisationUntilOneSucceedsThenKeepsTheEndpoint) {
    FakeServer server;
    FakeMixer mixer;
    CapturingPresenter presenter;
    server.failing_inits = 3;  // start-up and two requests find no microphone
    MicrophoneMuteController controller(server, mixer, presenter);
    // This is the first failing initialisation; the two requests below make the second and third,
    // so inits reaches 3 without a write.
    controller.InitEndpointVolume();
    controller.MicrophoneMute();
    controller.MicrophoneMute();
    EXPECT_EQ(server.inits, 3);
    EXPECT_EQ(server.mic.writes, 0);
    EXPECT_EQ(mixer.writes, 0);  // a server that answers never falls back to the mixer
    // The fourth initialisation succeeds, and the same request goes on to toggle the microphone.
    controller.MicrophoneMute();
    EXPECT_EQ(server.inits, 4);
    EXPECT_TRUE(server.mic.muted);
    // This request toggles back through the held endpoint, and the explicit initialisation after
    // it does not reach the backend either.
    controller.MicrophoneMute();
    controller.InitEndpointVolume();
    EXPECT_EQ(server.inits, 4);  // held: no further initialisation
    EXPECT_FALSE(server.mic.muted);
    EXPECT_TRUE(presenter.shown.empty());
}

TEST(MicrophoneMuteController, ServerFailuresAreQuiet) {
    const std::vector<MuteStatus> statuses = {MuteStatus::kNoDevice, MuteStatus::kNoControl,
                                              MuteStatus::kValueFailed};
    for (const MuteStatus s : statuses) {
        SCOPED_TRACE(static_cast<int>(s));
        FakeServer server;
        FakeMixer mixer;
        CapturingPresenter presenter;
        // Only the read fails. The endpoint initialises and a write would succeed, so zero writes
        // shows that the controller stopped after the read.
        server.mic.read_status = s;
        MicrophoneMuteController controller(server, mixer, presenter);
        controller.MicrophoneMute();
        EXPECT_EQ(server.mic.writes, 0);  // an unreadable state is not overwritten
        EXPECT_EQ(mixer.reads + mixer.writes, 0);
        EXPECT_TRUE(presenter.shown.empty());
    }
}

// One request's expectation: written holds each value the mixer was asked to set, even if that
// failed, and shown holds the messages in order.
struct MixerCase {
    const char* name;
    MuteStatus read;
    MuteStatus write;
    bool muted_before;
    std::vector<bool> written;
    std::vector<std::string> shown;
};

TEST(MicrophoneMuteController, MixerMessages) {
    // In the missing control case the failed read counts as unmuted, so true is written; that
    // fails too, and each failure shows the line message once. In the failed read case the
    // microphone really is muted, yet the read yields false, so true is written again and only the
    // read's message appears.
    const std::vector<MixerCase> cases = {
        {"works", MuteStatus::kOk, MuteStatus::kOk, true, {false}, {}},
        {"no device is quiet", MuteStatus::kNoDevice, MuteStatus::kNoDevice, false, {true}, {}},
        {"missing control shown twice",
         MuteStatus::kNoControl,
         MuteStatus::kNoControl,
         false,
         {true},
         {kLine, kLine}},
        {"failed read, write goes ahead as unmuted",
         MuteStatus::kValueFailed,
         MuteStatus::kOk,
         true,
         {true},
         {kDetails}},
        {"failed write", MuteStatus::kOk, MuteStatus::kValueFailed, true, {false}, {kDetails}},
    };
    for (const MixerCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeServer server;
        FakeMixer mixer;
        CapturingPresenter presenter;
        // An absent server sends each case to the mixer, and the last check confirms that the
        // server was not initialised on the way.
        server.answers = false;
        mixer.read_status = c.read;
        mixer.write_status = c.write;
        mixer.muted = c.muted_before;
        MicrophoneMuteController controller(server, mixer, presenter);
        controller.MicrophoneMute();
        EXPECT_EQ(mixer.written, c.written);
        EXPECT_EQ(presenter.shown, c.shown);
        EXPECT_EQ(server.inits, 0);
    }
}

}  // namespace
}  // namespace zor
