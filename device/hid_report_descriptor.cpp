#include "device/hid_report_descriptor.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace zor {
namespace {

// Bounds for outside input; real devices stay far below them.
constexpr std::size_t kMaxDescriptorSize = 4096;
constexpr int kMaxCollectionDepth = 32;
constexpr std::size_t kMaxCollections = 256;
constexpr std::size_t kMaxGlobalStackDepth = 32;
constexpr std::uint32_t kMaxReportSize = 256;
constexpr std::uint32_t kMaxReportCount = 65535;
constexpr std::uint32_t kMaxArrayFieldBits = 32;
// A length plus its report-ID byte must fit the 16-bit lengths.
constexpr std::uint64_t kMaxReportBits = 65534ULL * 8;

constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr std::uint8_t kItemSizeMask = 0x03;
constexpr std::uint8_t kItemTagAndTypeMask = 0xFC;

// Short-item prefixes with the size bits cleared.
constexpr std::uint8_t kMainInput = 0x80;
constexpr std::uint8_t kMainOutput = 0x90;
constexpr std::uint8_t kMainCollection = 0xA0;
constexpr std::uint8_t kMainFeature = 0xB0;
constexpr std::uint8_t kMainEndCollection = 0xC0;
constexpr std::uint8_t kGlobalUsagePage = 0x04;
constexpr std::uint8_t kGlobalLogicalMinimum = 0x14;
constexpr std::uint8_t kGlobalReportSize = 0x74;
constexpr std::uint8_t kGlobalReportId = 0x84;
constexpr std::uint8_t kGlobalReportCount = 0x94;
constexpr std::uint8_t kGlobalPush = 0xA4;
constexpr std::uint8_t kGlobalPop = 0xB4;
constexpr std::uint8_t kLocalUsage = 0x08;
constexpr std::uint8_t kLocalUsageMinimum = 0x18;
constexpr std::uint8_t kLocalUsageMaximum = 0x28;
constexpr std::uint8_t kItemTypeMask = 0x0C;
constexpr std::uint8_t kItemTypeMain = 0x00;

constexpr std::uint32_t kCollectionApplication = 0x01;
constexpr std::uint32_t kMainDataConstant = 0x01;
constexpr std::uint32_t kMainDataVariable = 0x02;

enum ReportKind : std::size_t { kInput = 0, kOutput = 1, kFeature = 2, kReportKinds = 3 };

struct Globals {
    std::uint16_t usagePage = 0;
    std::int32_t logicalMinimum = 0;
    std::uint32_t reportSize = 0;
    std::uint32_t reportCount = 0;
    std::uint8_t reportId = 0;
};

// A usage as written: up to 16 bits take the usage page in effect at the main item, 32 bits
// carry their own page in the high word.
struct LocalUsage {
    std::uint32_t value = 0;
    bool extended = false;

    [[nodiscard]] std::uint32_t Resolve(std::uint16_t page) const {
        return extended ? value : (std::uint32_t{page} << 16) | (value & 0xFFFFU);
    }
};

struct Locals {
    std::vector<LocalUsage> usages;
    std::optional<LocalUsage> minimum;
    std::optional<LocalUsage> maximum;
};

struct Item {
    std::uint8_t prefix = 0;  // tag and type, size bits cleared
    std::uint32_t data = 0;
    std::size_t size = 0;

    [[nodiscard]] std::int32_t Signed() const {
        switch (size) {
            case 1:
                return static_cast<std::int8_t>(data & 0xFFU);
            case 2:
                return static_cast<std::int16_t>(data & 0xFFFFU);
            case 4:
                return static_cast<std::int32_t>(data);
            default:
                return 0;
        }
    }
};

[[nodiscard]] std::uint16_t High(std::uint32_t usage) {
    return static_cast<std::uint16_t>(usage >> 16);
}
[[nodiscard]] std::uint16_t Low(std::uint32_t usage) {
    return static_cast<std::uint16_t>(usage);
}

// The top-level collection being read, with the bits of each report so far.
class TopBuilder {
public:
    explicit TopBuilder(std::uint32_t usage) {
        collection_.usagePage = High(usage);
        collection_.usage = Low(usage);
    }

    // Adds a main item's field to its report; false when the report grows past the bound.
    [[nodiscard]] bool AddField(ReportKind kind, const Globals& g, std::uint32_t dataFlags,
                                const Locals& locals) {
        auto& bits = bits_[kind][g.reportId];
        const std::uint64_t offset = bits;
        bits += std::uint64_t{g.reportSize} * g.reportCount;
        if (bits > kMaxReportBits) return false;
        present_[kind] = true;
        if (g.reportId != 0) collection_.usesReportIds = true;
        std::vector<std::uint8_t>& ids = collection_.inputReportIds;
        if (kind == kInput && std::find(ids.begin(), ids.end(), g.reportId) == ids.end()) {
            ids.push_back(g.reportId);
        }
        if (kind == kInput && (dataFlags & kMainDataConstant) == 0) {
            AddButtons(g, (dataFlags & kMainDataVariable) != 0, locals,
                       static_cast<std::uint32_t>(offset));
        }
        return true;
    }

    [[nodiscard]] HidTopCollection Finish() {
        collection_.inputReportLength = Length(kInput);
        collection_.outputReportLength = Length(kOutput);
        collection_.featureReportLength = Length(kFeature);
        return std::move(collection_);
    }

private:
    [[nodiscard]] std::uint16_t Length(ReportKind kind) const {
        if (!present_[kind]) return 0;
        const std::uint64_t longest = *std::max_element(bits_[kind].begin(), bits_[kind].end());
        // The ID byte counts even without report IDs: Windows reports the lengths that way.
        return static_cast<std::uint16_t>((longest + 7) / 8 + 1);
    }

    void AddButtons(const Globals& g, bool variable, const Locals& locals, std::uint32_t offset) {
        if (variable ? g.reportSize != 1
                     : (g.reportSize == 0 || g.reportSize > kMaxArrayFieldBits)) {
            return;
        }
        HidButtonField field;
        field.reportId = g.reportId;
        field.bitSize = static_cast<std::uint16_t>(g.reportSize);
        field.isArray = !variable;
        field.logicalMin = g.logicalMinimum;
        field.count = static_cast<std::uint16_t>(g.reportCount);
        field.bitOffset = offset;
        if (locals.minimum && locals.maximum) {
            const std::uint32_t first = locals.minimum->Resolve(g.usagePage);
            const std::uint32_t last = locals.maximum->Resolve(g.usagePage);
            if (High(first) != High(last) || Low(last) < Low(first)) return;
            field.usagePage = High(first);
            field.usageMin = Low(first);
            field.usageMax = Low(last);
            if (variable) {
                // Bits past the range carry no usage.
                const std::uint32_t span = std::uint32_t{field.usageMax} - field.usageMin + 1;
                field.count = static_cast<std::uint16_t>(std::min(g.reportCount, span));
                field.usageMax = static_cast<std::uint16_t>(field.usageMin + field.count - 1);
            }
            if (field.count > 0) collection_.inputButtons.push_back(field);
            return;
        }
        // A usage list: split it into runs of consecutive usages, one field each. For bits the
        // run is a span of bits; for arrays it is a span of index values over the same bits.
        const std::size_t listed = variable
                                       ? std::min<std::size_t>(locals.usages.size(), g.reportCount)
                                       : locals.usages.size();
        std::size_t start = 0;
        while (start < listed) {
            const std::uint32_t first = locals.usages[start].Resolve(g.usagePage);
            std::size_t end = start + 1;
            while (end < listed &&
                   locals.usages[end].Resolve(g.usagePage) == first + (end - start) &&
                   Low(first) + (end - start) <= 0xFFFF) {
                ++end;
            }
            HidButtonField run = field;
            run.usagePage = High(first);
            run.usageMin = Low(first);
            run.usageMax = static_cast<std::uint16_t>(Low(first) + (end - start - 1));
            if (variable) {
                run.bitOffset = offset + static_cast<std::uint32_t>(start);
                run.count = static_cast<std::uint16_t>(end - start);
            } else {
                run.logicalMin =
                    static_cast<std::int32_t>(g.logicalMinimum + static_cast<std::int64_t>(start));
            }
            collection_.inputButtons.push_back(run);
            start = end;
        }
    }

    HidTopCollection collection_;
    std::array<std::array<std::uint64_t, 256>, kReportKinds> bits_{};
    std::array<bool, kReportKinds> present_{};
};

// Reads the short or long item at `pos`; nullopt when it runs past the end.
[[nodiscard]] std::optional<Item> ReadItem(std::span<const std::uint8_t> d, std::size_t& pos) {
    const std::uint8_t prefix = d[pos];
    if (prefix == kLongItemPrefix) {
        if (d.size() - pos < 3) return std::nullopt;
        const std::size_t dataSize = d[pos + 1];
        if (d.size() - pos - 3 < dataSize) return std::nullopt;
        pos += 3 + dataSize;
        return Item{kLongItemPrefix, 0, 0};
    }
    static constexpr std::array<std::size_t, 4> kSizes{0, 1, 2, 4};
    Item item{static_cast<std::uint8_t>(prefix & kItemTagAndTypeMask), 0,
              kSizes[prefix & kItemSizeMask]};
    if (d.size() - pos - 1 < item.size) return std::nullopt;
    for (std::size_t i = 0; i < item.size; ++i) {
        item.data |= std::uint32_t{d[pos + 1 + i]} << (8 * i);
    }
    pos += 1 + item.size;
    return item;
}

[[nodiscard]] std::optional<ReportKind> MainKind(std::uint8_t prefix) {
    switch (prefix) {
        case kMainInput:
            return kInput;
        case kMainOutput:
            return kOutput;
        case kMainFeature:
            return kFeature;
        default:
            return std::nullopt;
    }
}

// Reads `bits` (at most 32) little-endian bits at `bitPos`; nullopt past the end of `data`.
[[nodiscard]] std::optional<std::uint32_t> ReadBits(std::span<const std::uint8_t> data,
                                                    std::uint64_t bitPos, unsigned bits) {
    if (bitPos + bits > std::uint64_t{data.size()} * 8) return std::nullopt;
    std::uint32_t value = 0;
    for (unsigned i = 0; i < bits; ++i) {
        const std::uint64_t at = bitPos + i;
        value |= std::uint32_t{(data[at / 8] >> (at % 8)) & 1U} << i;
    }
    return value;
}

}  // namespace

std::optional<std::vector<HidTopCollection>> ParseReportDescriptor(
    std::span<const std::uint8_t> descriptor) {
    if (descriptor.size() > kMaxDescriptorSize) return std::nullopt;
    std::vector<HidTopCollection> result;
    Globals globals;
    std::vector<Globals> globalStack;
    Locals locals;
    std::optional<TopBuilder> top;
    int depth = 0;
    std::size_t collections = 0;

    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::optional<Item> item = ReadItem(descriptor, pos);
        if (!item) return std::nullopt;
        switch (item->prefix) {
            case kMainInput:
            case kMainOutput:
            case kMainFeature:
                if (globals.reportSize > kMaxReportSize || globals.reportCount > kMaxReportCount) {
                    return std::nullopt;
                }
                // Fields outside an application collection belong to no collection.
                if (top && !top->AddField(*MainKind(item->prefix), globals, item->data, locals)) {
                    return std::nullopt;
                }
                break;
            case kMainCollection:
                if (++collections > kMaxCollections || ++depth > kMaxCollectionDepth) {
                    return std::nullopt;
                }
                if (depth == 1 && (item->data & 0xFFU) == kCollectionApplication) {
                    std::uint32_t usage = std::uint32_t{globals.usagePage} << 16;
                    if (!locals.usages.empty()) {
                        usage = locals.usages.front().Resolve(globals.usagePage);
                    } else if (locals.minimum) {
                        usage = locals.minimum->Resolve(globals.usagePage);
                    }
                    top.emplace(usage);
                }
                break;
            case kMainEndCollection:
                if (depth == 0) return std::nullopt;
                if (--depth == 0 && top) {
                    result.push_back(top->Finish());
                    top.reset();
                }
                break;
            case kGlobalUsagePage:
                globals.usagePage = static_cast<std::uint16_t>(item->data);
                break;
            case kGlobalLogicalMinimum:
                globals.logicalMinimum = item->Signed();
                break;
            case kGlobalReportSize:
                globals.reportSize = item->data;
                break;
            case kGlobalReportCount:
                globals.reportCount = item->data;
                break;
            case kGlobalReportId:
                // ID 0 is reserved for "no report IDs".
                if (item->data == 0 || item->data > 0xFF) return std::nullopt;
                globals.reportId = static_cast<std::uint8_t>(item->data);
                break;
            case kGlobalPush:
                if (globalStack.size() >= kMaxGlobalStackDepth) return std::nullopt;
                globalStack.push_back(globals);
                break;
            case kGlobalPop:
                if (globalStack.empty()) return std::nullopt;
                globals = globalStack.back();
                globalStack.pop_back();
                break;
            case kLocalUsage:
                locals.usages.push_back({item->data, item->size == 4});
                break;
            case kLocalUsageMinimum:
                locals.minimum = LocalUsage{item->data, item->size == 4};
                break;
            case kLocalUsageMaximum:
                locals.maximum = LocalUsage{item->data, item->size == 4};
                break;
            default:
                break;
        }
        // Local items last until the next main item.
        if (item->prefix != kLongItemPrefix && (item->prefix & kItemTypeMask) == kItemTypeMain) {
            locals = Locals{};
        }
    }
    if (depth != 0) return std::nullopt;
    return result;
}

std::vector<HidUsageAndPage> ButtonUsagesOn(const HidTopCollection& collection,
                                            std::span<const std::uint8_t> report) {
    std::vector<HidUsageAndPage> on;
    if (report.empty()) return on;
    const std::span<const std::uint8_t> data = report.subspan(1);
    for (const HidButtonField& field : collection.inputButtons) {
        if (collection.usesReportIds && field.reportId != report[0]) continue;
        for (std::uint32_t i = 0; i < field.count; ++i) {
            const auto value =
                ReadBits(data, field.bitOffset + std::uint64_t{i} * field.bitSize, field.bitSize);
            if (!value) break;
            if (!field.isArray) {
                if ((*value & 1U) != 0) {
                    on.push_back({static_cast<std::uint16_t>(field.usageMin + i), field.usagePage});
                }
                continue;
            }
            if (*value == 0) continue;  // no key in this slot
            std::int64_t index = *value;
            if (field.logicalMin < 0 && field.bitSize < 32 &&
                (*value >> (field.bitSize - 1)) != 0) {
                index -= std::int64_t{1} << field.bitSize;  // a negative logical range is signed
            } else if (field.logicalMin < 0 && field.bitSize == 32) {
                index = static_cast<std::int32_t>(*value);
            }
            index -= field.logicalMin;
            if (index < 0 || index > std::int64_t{field.usageMax} - field.usageMin) continue;
            on.push_back({static_cast<std::uint16_t>(field.usageMin + index), field.usagePage});
        }
    }
    return on;
}

}  // namespace zor
