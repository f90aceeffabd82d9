/*
 * Turns a byte image into text and compares that text with a stored file, or rewrites the file
 * when the environment asks for it.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zor::test {

std::string NonZeroHexDump(std::span<const std::uint8_t> data) {
    std::string out = "size " + std::to_string(data.size()) + "\n";
    std::size_t i = 0;
    while (i < data.size()) {
        if (data[i] == 0) {
            ++i;
            continue;
        }
        char line[32];
        std::snprintf(line, sizeof line, "%06zu:", i);
        out += line;
        for (std::size_t n = 0; n < 16 && i < data.size() && data[i] != 0; ++n, ++i) {
            std::snprintf(line, sizeof line, " %02x", data[i]);
            out += line;
        }
        out += '\n';
    }
    return out;
}

void ExpectMatchesGolden(std::span<const std::uint8_t> data, const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(ZOR_TEST_DATA_DIR) / name;
    const std::string actual = NonZeroHexDump(data);
    if (const char* update = std::getenv("ZOR_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << actual;
        // An update run compares nothing.
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // ASSERT_TRUE returns from this function, so a missing file is not also reported as a
    // difference.
    ASSERT_TRUE(in) << "missing golden file " << path << " (run with ZOR_UPDATE_GOLDEN=1)";
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(expected.str(), actual) << "image differs from " << path;
}

}  // namespace zor::test
