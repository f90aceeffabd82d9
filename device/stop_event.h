#pragma once

namespace zor {

// A manual-reset event that readers can wait on together with their device in one poll():
// Fd() becomes readable while the event is set.
class StopEvent {
public:
    StopEvent();
    ~StopEvent();
    StopEvent(const StopEvent&) = delete;
    StopEvent& operator=(const StopEvent&) = delete;

    void Set();
    void Reset();
    [[nodiscard]] bool IsSet() const;
    [[nodiscard]] int Fd() const { return fd_; }

private:
    int fd_;
};

}  // namespace zor
