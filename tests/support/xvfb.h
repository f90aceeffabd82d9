#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace zor::test {

// The first executable named `program` on PATH; empty when there is none.
[[nodiscard]] std::filesystem::path FindOnPath(const std::string& program);

// A private X server, ended with the object. It also ends when the test program dies: it quits
// when its last client leaves, and this object holds one connection open.
class Xvfb {
public:
    // Null with an empty `error`: Xvfb is not installed. `screen` is Xvfb's -screen argument.
    static std::unique_ptr<Xvfb> Start(std::string& error, const std::string& screen = {});
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // The display name, ":N".
    [[nodiscard]] const std::string& Name() const { return name_; }

private:
    explicit Xvfb(std::string name) : name_(std::move(name)) {}
    bool Spawn(const std::filesystem::path& program, const std::string& screen);
    bool WaitReady(const std::string& socket, const std::string& lock);

    std::string name_;
    int pid_ = 0;
    void* keeper_ = nullptr;  // the Display* that keeps the server alive
};

}  // namespace zor::test
