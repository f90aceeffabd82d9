/*
 * Turns a word into a kind of spoiling and applies that kind to an answer in place. An unknown
 * word gives nullopt, and a report too short for its kind is left as it is.
 */
#include "sim/spoilt_answers.h"

#include <algorithm>
#include <span>

#include "platform/byte_order.h"

namespace zor::sim {

namespace {

// Report bytes 2..3 echo the address of the read answered.
constexpr std::size_t kEchoedAddress = 2;
constexpr std::size_t kEchoedAddressEnd = kEchoedAddress + 2;

}  // namespace

std::optional<Spoil> ParseSpoil(std::string_view word) {
    if (word == "short") return Spoil::kShort;
    if (word == "empty") return Spoil::kEmpty;
    if (word == "id") return Spoil::kOtherId;
    if (word == "echo") return Spoil::kEcho;
    return std::nullopt;
}

void SpoilAnswer(Spoil how, std::vector<std::uint8_t>& report) {
    switch (how) {
        case Spoil::kShort:
            // The min keeps an empty report empty, where a plain resize to 1 would add a zero
            // byte.
            report.resize(std::min<std::size_t>(report.size(), 1));
            break;
        case Spoil::kEmpty:
            report.clear();
            break;
        case Spoil::kOtherId:
            if (!report.empty()) report[0] = 0;
            break;
        case Spoil::kEcho:
            if (report.size() >= kEchoedAddressEnd) {
                const auto address = std::span(report).subspan(kEchoedAddress);
                // The cast wraps the sum to 16 bits: 0x00FF becomes 0x0100, 0xFFFF becomes 0.
                StoreLE(address, static_cast<std::uint16_t>(LoadLE<std::uint16_t>(address) + 1));
            }
            break;
    }
}

}  // namespace zor::sim
