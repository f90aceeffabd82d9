/*
 * Reads and sets the mute flag of the server's default source with libpulse's plain mainloop, run
 * on the caller's thread. Each request gets a live connection from Session(), starts an operation
 * whose callback fills a local variable, and drives the loop in Complete() until the operation
 * ends or time runs out. GetMute and SetMute need the source name that InitEndpointVolume stores,
 * and report kNoDevice without it. An operation that times out marks its session unconnected, so
 * the next request builds a new one.
 */
#include "platform/audio/pulse_backend.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>

namespace zor {
namespace {

constexpr char kClientName[] = "zor";
constexpr std::int64_t kMicrosecondsPerMillisecond = 1000;

struct MainloopFree {
    void operator()(pa_mainloop* m) const { pa_mainloop_free(m); }
};
struct ContextUnref {
    void operator()(pa_context* c) const {
        pa_context_disconnect(c);
        pa_context_unref(c);
    }
};
// The userdata of an operation points at a local of the requesting method. Cancelling one that
// still runs keeps a late answer from being written there after that method has returned.
struct OperationUnref {
    void operator()(pa_operation* o) const {
        if (pa_operation_get_state(o) == PA_OPERATION_RUNNING) {
            pa_operation_cancel(o);
        }
        pa_operation_unref(o);
    }
};
using MainloopPtr = std::unique_ptr<pa_mainloop, MainloopFree>;
using ContextPtr = std::unique_ptr<pa_context, ContextUnref>;
using OperationPtr = std::unique_ptr<pa_operation, OperationUnref>;

}  // namespace

// One connection to the server, driven on the calling thread; every wait has its own deadline.
class PulseSession {
public:
    // Failure at any step leaves connected_ false, and the pointers made so far may be null;
    // StillConnected() must say yes before Context() is used.
    PulseSession(const std::optional<std::string>& server, std::chrono::milliseconds limit)
        : limit_(limit), mainloop_(pa_mainloop_new()) {
        if (!mainloop_) {
            return;
        }
        context_.reset(pa_context_new(pa_mainloop_get_api(mainloop_.get()), kClientName));
        if (!context_) {
            return;
        }
        // PA_CONTEXT_NOAUTOSPAWN keeps libpulse from starting a server merely because one was
        // looked for.
        if (pa_context_connect(context_.get(), server ? server->c_str() : nullptr,
                               PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            return;
        }
        // The wait also ends when the context fails or terminates, so the state is read once more
        // to tell readiness from failure.
        connected_ = RunUntil([this] {
                         const pa_context_state_t state = pa_context_get_state(context_.get());
                         return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
                     }) &&
                     pa_context_get_state(context_.get()) == PA_CONTEXT_READY;
    }

    // Whether the connection still stands, after handling what arrived meanwhile (a server
    // that went away has closed the socket by now).
    [[nodiscard]] bool StillConnected() {
        // Tested before the loop is touched, since mainloop_ or context_ may be null when
        // connecting failed.
        if (!connected_) {
            return false;
        }
        // A non-blocking pass returns the number of handled events, 0 when none are left and a
        // negative number on error; the last two both end the draining.
        while (pa_mainloop_iterate(mainloop_.get(), 0, nullptr) > 0) {
        }
        connected_ = pa_context_get_state(context_.get()) == PA_CONTEXT_READY;
        return connected_;
    }

    [[nodiscard]] pa_context* Context() const { return context_.get(); }

    // Runs the operation until it is done; false on timeout or a lost connection (then the
    // session is no longer connected).
    [[nodiscard]] bool Complete(pa_operation* raw) {
        // libpulse returns no operation when it cannot start the request; the connection itself is
        // not judged here.
        if (raw == nullptr) {
            return false;
        }
        OperationPtr op(raw);
        const bool done =
            RunUntil([&op] { return pa_operation_get_state(op.get()) != PA_OPERATION_RUNNING; });
        if (!done) {
            connected_ = false;
        }
        // A lost connection cancels its operations, and a cancelled one is no longer running
        // either, so only PA_OPERATION_DONE counts as an answer.
        return done && pa_operation_get_state(op.get()) == PA_OPERATION_DONE;
    }

private:
    // Drives the loop until done() holds. One deadline covers the whole wait, so unrelated events
    // cannot stretch it.
    template <typename Done>
    [[nodiscard]] bool RunUntil(Done done) {
        const auto deadline = std::chrono::steady_clock::now() + limit_;
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The time left is cut to whole milliseconds, so less than one millisecond already
            // counts as expired.
            if (left.count() <= 0 || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_.get()))) {
                return false;
            }
            // Sleeps no longer than what remains: with a limit of 1000 ms and 300 ms used, 700 *
            // 1000 = 700000 microseconds are passed.
            if (pa_mainloop_prepare(mainloop_.get(),
                                    static_cast<int>(left.count() * kMicrosecondsPerMillisecond)) <
                    0 ||
                pa_mainloop_poll(mainloop_.get()) < 0 ||
                pa_mainloop_dispatch(mainloop_.get()) < 0) {
                return false;
            }
        }
        return true;
    }

    std::chrono::milliseconds limit_;
    // Declared before context_ so that it is destroyed after it: the context works through this
    // loop's API until it is disconnected.
    MainloopPtr mainloop_;
    ContextPtr context_;
    bool connected_ = false;
};

namespace {

struct SourceQuery {
    bool found = false;
    bool muted = false;
    bool monitor = false;  // the echo of a sink, not a microphone
};

// libpulse calls this for a matching source with eol 0, then once more with a nonzero eol and no
// info. For an unknown name only the latter happens and found stays false.
void OnSourceInfo(pa_context* /*context*/, const pa_source_info* info, int eol, void* userdata) {
    if (eol == 0 && info != nullptr) {
        auto* query = static_cast<SourceQuery*>(userdata);
        query->found = true;
        query->muted = info->mute != 0;
        query->monitor = info->monitor_of_sink != PA_INVALID_INDEX;
    }
}

// The info is valid only during the callback, so the name is copied. Without a default source the
// string stays empty, which InitEndpointVolume treats as failure.
void OnServerInfo(pa_context* /*context*/, const pa_server_info* info, void* userdata) {
    if (info != nullptr && info->default_source_name != nullptr) {
        *static_cast<std::string*>(userdata) = info->default_source_name;
    }
}

void OnSuccess(pa_context* /*context*/, int success, void* userdata) {
    *static_cast<bool*>(userdata) = success != 0;
}

}  // namespace

PulseBackend::PulseBackend(std::optional<std::string> server,
                           std::chrono::milliseconds answer_limit)
    : server_(std::move(server)), answer_limit_(answer_limit) {}

// Defined here because destroying session_ needs the complete PulseSession, which the header only
// declares.
PulseBackend::~PulseBackend() = default;

PulseSession* PulseBackend::Session() {
    if (session_ && session_->StillConnected()) {
        return session_.get();
    }
    // The new session is built before the assignment destroys the old one.
    session_ = std::make_unique<PulseSession>(server_, answer_limit_);
    if (!session_->StillConnected()) {
        session_.reset();
    }
    return session_.get();
}

// Connects if need be and leaves the session open, so the request that follows can reuse it.
bool PulseBackend::IsAvailable() {
    return Session() != nullptr;
}

bool PulseBackend::HasEndpoint() const {
    return !source_name_.empty();
}

bool PulseBackend::InitEndpointVolume() {
    PulseSession* session = Session();
    if (session == nullptr) {
        return false;
    }
    std::string name;
    if (!session->Complete(pa_context_get_server_info(session->Context(), OnServerInfo, &name)) ||
        name.empty()) {
        return false;
    }
    SourceQuery query;
    if (!session->Complete(pa_context_get_source_info_by_name(session->Context(), name.c_str(),
                                                              OnSourceInfo, &query)) ||
        !query.found) {
        return false;
    }
    // Without a microphone the server names a sink's monitor as its default source; muting
    // that would silence what others hear of the speakers. Nothing is held: the next request
    // looks again.
    if (query.monitor) return false;
    // Stored only after both answers came and the source proved not to be a monitor.
    source_name_ = std::move(name);
    return true;
}

// Asks the server each time instead of remembering the state, so a mute changed by another program
// is seen.
MuteRead PulseBackend::GetMute() {
    PulseSession* session = Session();
    if (session == nullptr || !HasEndpoint()) {
        return {MuteStatus::kNoDevice, false};
    }
    SourceQuery query;
    if (!session->Complete(pa_context_get_source_info_by_name(
            session->Context(), source_name_.c_str(), OnSourceInfo, &query)) ||
        !query.found) {
        // Covers a timeout as well as a held source that no longer exists under its name.
        return {MuteStatus::kValueFailed, false};
    }
    return {MuteStatus::kOk, query.muted};
}

MuteStatus PulseBackend::SetMute(bool muted) {
    PulseSession* session = Session();
    if (session == nullptr || !HasEndpoint()) {
        return MuteStatus::kNoDevice;
    }
    // Complete() only tells that the server answered; this flag tells whether it accepted the
    // change.
    bool success = false;
    if (!session->Complete(pa_context_set_source_mute_by_name(
            session->Context(), source_name_.c_str(), muted ? 1 : 0, OnSuccess, &success)) ||
        !success) {
        return MuteStatus::kValueFailed;
    }
    return MuteStatus::kOk;
}

}  // namespace zor
