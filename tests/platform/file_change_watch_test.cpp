// The rules file's folder watched: what counts as a change of the file, and a folder that comes
// later.
#include "platform/file_change_watch.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/temp_env.h"

namespace zor {
namespace {

namespace fs = std::filesystem;

// Waits until the watch's descriptor is readable, as the monitor's event loop does, then
// takes what waits. The limit only ends a test that went wrong.
[[nodiscard]] std::optional<bool> NextTake(FileChangeWatch& watch) {
    pollfd readable{watch.Fd(), POLLIN, 0};
    if (::poll(&readable, 1, 20000) <= 0) return std::nullopt;
    return watch.TakeEvents();
}

TEST(FileChangeWatch, TellsEveryWayTheFileChangesAndNothingElse) {
    const test::TempDir dir;
    const fs::path file = dir.Path() / "zor" / "applications.conf";
    std::string why;
    const std::unique_ptr<FileChangeWatch> watch = FileChangeWatch::Open(file, why);
    ASSERT_NE(watch, nullptr) << why;

    const auto write = [](const fs::path& path, const char* text) { std::ofstream(path) << text; };
    struct Step {
        const char* what;
        std::function<void()> act;
        bool counts;
    };
    const Step steps[] = {
        {"its folder is made", [&] { fs::create_directories(file.parent_path()); }, true},
        {"another file beside it", [&] { write(file.parent_path() / "other", "x"); }, false},
        {"written in place", [&] { write(file, "following on\n"); }, true},
        {"replaced by rename",
         [&] {
             write(file.parent_path() / "new", "following off\n");
             fs::rename(file.parent_path() / "new", file);
         },
         true},
        {"a folder beside it", [&] { fs::create_directory(file.parent_path() / "registry"); },
         false},
        {"removed", [&] { fs::remove(file); }, true},
        {"its folder goes", [&] { fs::remove_all(file.parent_path()); }, true},
        {"and comes back with the file",
         [&] {
             fs::create_directories(file.parent_path());
             write(file, "following on\n");
         },
         true},
        {"written again", [&] { write(file, "following off\n"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(NextTake(*watch), std::optional<bool>(step.counts));
        // What the step left waiting is taken before the next one.
        while (watch->TakeEvents()) {
        }
    }
}

}  // namespace
}  // namespace zor
