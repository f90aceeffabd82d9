/*
 * Checks the simulated mouse's two HID report descriptors by parsing them in two separate ways.
 * Read walks the raw items and collects the top-level collections and the bits of each report, and
 * Lengths turns those bits into byte lengths to compare with the expected tables. The last test
 * gives the vendor descriptor to ParseReportDescriptor instead, so the two readings do not depend
 * on each other.
 */
#include "sim/sim_descriptors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "device/device_commands.h"
#include "device/hid_report_descriptor.h"

namespace zor::sim {
namespace {

// A small independent reading of the descriptor bytes: the top-level collections and the
// length in bytes of every report (ID included when there is one), per main item kind.
struct Layout {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> collections;  // usage page, usage
    std::map<std::uint32_t, std::uint32_t> inputBits, outputBits, featureBits;
    bool wellFormed = true;

    // A nonzero ID takes a byte of its own on the wire: 120 bits under ID 2 make 1 + 15 = 16
    // bytes, while 32 bits under ID 0 make 4.
    static std::uint32_t Bytes(std::uint32_t id, std::uint32_t bits) {
        return (id != 0 ? 1 : 0) + bits / 8;
    }
};

Layout Read(std::span<const std::uint8_t> d) {
    Layout layout;
    std::uint32_t usagePage = 0, usage = 0, reportSize = 0, reportCount = 0, reportId = 0;
    int depth = 0;
    for (std::size_t at = 0; at < d.size();) {
        const std::uint8_t prefix = d[at];
        // Size code 3 stands for four data bytes; 0 to 2 stand for themselves.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        // The end is checked before the data bytes are read, so a cut item ends the walk instead
        // of reading past the span. Long items, prefix 0xFE, are not supported and count as
        // malformed.
        if (prefix == 0xFE || at + 1 + size > d.size()) {
            layout.wellFormed = false;
            return layout;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) value |= std::uint32_t{d[at + 1 + i]} << (8 * i);
        at += 1 + size;
        // Dropping the two size bits lets one case match an item whatever its data length: 0x05
        // and 0x06 both become 0x04.
        const std::uint8_t tag = prefix & 0xFC;
        const std::uint32_t bits = reportSize * reportCount;
        switch (tag) {
            case 0x04:
                usagePage = value;
                break;
            case 0x08:
                usage = value;
                break;
            case 0x74:
                reportSize = value;
                break;
            case 0x84:
                reportId = value;
                break;
            case 0x94:
                reportCount = value;
                break;
            case 0x80:
                // Several main items can share one report ID, so their bits add up.
                layout.inputBits[reportId] += bits;
                break;
            case 0x90:
                layout.outputBits[reportId] += bits;
                break;
            case 0xB0:
                layout.featureBits[reportId] += bits;
                break;
            case 0xA0:
                // The depth goes up for nested and non-application collections too, because the
                // left side of && runs every time; only outermost ones of type 1 are recorded.
                if (depth++ == 0 && value == 1) layout.collections.emplace_back(usagePage, usage);
                break;
            case 0xC0:
                // wellFormed stays false from here on, even if a later collection brings the depth
                // back to 0.
                if (--depth < 0) layout.wellFormed = false;
                break;
            default:
                break;
        }
    }
    if (depth != 0) layout.wellFormed = false;
    return layout;
}

std::map<std::uint32_t, std::uint32_t> Lengths(const std::map<std::uint32_t, std::uint32_t>& bits) {
    std::map<std::uint32_t, std::uint32_t> out;
    for (const auto& [id, n] : bits) {
        EXPECT_EQ(n % 8, 0u) << "report " << id << " is not whole bytes";
        out[id] = Layout::Bytes(id, n);
    }
    return out;
}

using Map = std::map<std::uint32_t, std::uint32_t>;

TEST(SimDescriptors, MouseInterfaceIsAPlainMouse) {
    const Layout layout = Read(MouseReportDescriptor());
    ASSERT_TRUE(layout.wellFormed);
    EXPECT_EQ(layout.collections, (decltype(layout.collections){{0x01, 0x02}}));
    EXPECT_EQ(Lengths(layout.inputBits), (Map{{0, 4}}));
    EXPECT_TRUE(layout.featureBits.empty());
}

TEST(SimDescriptors, VendorInterfaceHasKeyboardThenVendorCollection) {
    const Layout layout = Read(VendorReportDescriptor());
    ASSERT_TRUE(layout.wellFormed);
    EXPECT_EQ(layout.collections, (decltype(layout.collections){{0x01, 0x06}, {0xFFA0, 0x01}}));

    Map features;
    for (const FeatureReportSize& f : kFeatureReports) features[f.id] = f.length;
    EXPECT_EQ(Lengths(layout.featureBits),
              (Map{{2, 16}, {3, 64}, {4, 1024}, {5, 2048}, {6, 4096}}));
    // The literal sizes above and kFeatureReports must both match the descriptor, so changing just
    // one of the three fails here.
    EXPECT_EQ(Lengths(layout.featureBits), features);
    EXPECT_EQ(Lengths(layout.inputBits),
              (Map{{kKeyboardReportId, kKeyboardInputLength}, {7, 8}, {8, 8}}));
    EXPECT_EQ(Lengths(layout.outputBits), (Map{{kKeyboardReportId, kKeyboardOutputLength}}));
}

// What the transport's own parser makes of interface 1: it must find the vendor collection
// behind the keyboard, with the longest feature and input reports.
TEST(SimDescriptors, TransportParserFindsTheVendorCollection) {
    const auto collections = ParseReportDescriptor(VendorReportDescriptor());
    ASSERT_TRUE(collections);
    ASSERT_EQ(collections->size(), 2u);
    const HidTopCollection& vendor = (*collections)[1];
    EXPECT_EQ(vendor.usagePage, 0xFFA0);
    EXPECT_EQ(vendor.usage, 1);
    EXPECT_EQ(vendor.featureReportLength, 4096);
    EXPECT_EQ(vendor.inputReportLength, 8);
    EXPECT_TRUE(vendor.usesReportIds);
}

}  // namespace
}  // namespace zor::sim
