/*
 * Keeps a window's place between runs as one line of text. The empty path WindowPlacePath gives
 * without a home passes through the reader and the writer, which touch no file for it. File faults
 * come back as nullopt or false, not as exceptions.
 */
#include "config_app/window_place_file.h"

#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>

#include "platform/atomic_file.h"

namespace zor {

namespace fs = std::filesystem;

fs::path WindowPlacePath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative value counts as unset, since the file it names would change with the working
    // directory.
    if (state != nullptr && fs::path(state).is_absolute()) {
        return fs::path(state) / "zor" / "zorcfg-window";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return {};
    return fs::path(home) / ".local" / "state" / "zor" / "zorcfg-window";
}

std::optional<WindowPlace> ReadWindowPlace(const fs::path& file) {
    if (file.empty()) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = ReadWholeFile(file);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    WindowPlace place;
    int x = 0;
    int y = 0;
    std::string rest;
    // The second read has to fail: "10 20 1.5" is taken, "10 20 1.5 x" and "10 20 0" are not.
    if (!(in >> x >> y >> place.scale) || (in >> rest) || !(place.scale > 0)) return std::nullopt;
    place.topLeft = QPoint(x, y);
    return place;
}

bool WriteWindowPlace(const fs::path& file, const WindowPlace& place) {
    std::ostringstream out;
    if (file.empty()) return false;
    out << place.topLeft.x() << ' ' << place.topLeft.y() << ' ' << place.scale << '\n';
    const std::string text = out.str();
    try {
        std::error_code ignored;
        fs::create_directories(file.parent_path());
        // A mode that cannot be set does not stop the write; a folder that cannot be made throws
        // above.
        fs::permissions(file.parent_path(), fs::perms::owner_all, ignored);
        WriteFileAtomically(file,
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                            0600);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zor
