#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_env.h"

namespace zor::test {

// A sysfs tree of USB devices and their interfaces (attributes as the kernel writes them).
class FakeUsbSysfs {
public:
    void Device(const std::string& name, const char* vid, const char* pid, const char* rev,
                const char* interfaces) {
        Write(name, "idVendor", vid);
        Write(name, "idProduct", pid);
        Write(name, "bcdDevice", rev);
        Write(name, "bNumInterfaces", interfaces);
    }
    void Interface(const std::string& name, const char* number, const char* cls) {
        Write(name, "bInterfaceNumber", number);
        Write(name, "bInterfaceClass", cls);
    }
    [[nodiscard]] const std::filesystem::path& Root() const { return dir_.Path(); }
    // Every file under the root with its text, to show that nothing was changed.
    [[nodiscard]] std::string Snapshot() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            all += entry.path().string() + "=" +
                   std::string(std::istreambuf_iterator<char>(in), {}) + ";";
        }
        return all;
    }

private:
    void Write(const std::string& entry, const char* file, const char* text) {
        const auto folder = dir_.Path() / "bus" / "usb" / "devices" / entry;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / file) << text << '\n';
    }
    TempDir dir_;
};

}  // namespace zor::test
