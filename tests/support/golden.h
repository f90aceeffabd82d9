#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zor::test {

// A byte image as text: its size, then one line per run of up to 16 non-zero bytes with the
// run's offset. Record images are mostly zero, so this stays small and diffs well.
[[nodiscard]] std::string NonZeroHexDump(std::span<const std::uint8_t> data);

// Compares `data` with tests/data/<name> (a NonZeroHexDump). With ZOR_UPDATE_GOLDEN=1 in the
// environment the file is rewritten instead; review the diff before committing it.
void ExpectMatchesGolden(std::span<const std::uint8_t> data, const std::string& name);

}  // namespace zor::test
