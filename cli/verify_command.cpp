/*
 * Compares the mouse's memory with the stored settings and prints the outcome as text or JSON.
 * RunVerify finds the mouse, encodes the stored profiles and macros into the byte images the
 * device should hold, and has the Compare functions read the same areas back. These append to one
 * shared list of differences and return a transfer error code, where the first nonzero code stops
 * all further reads. The list alone then decides both the output and the exit code.
 */
#include "cli/verify_command.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "cli/device_session.h"
#include "cli/exit_codes.h"
#include "cli/json_writer.h"
#include "config_core/apply_pipeline.h"
#include "device/device_protocol.h"
#include "device/profile_image.h"
#include "device/win_error.h"
#include "macro/default_macro_set.h"
#include "macro/macro_steps.h"
#include "profile/wide_text.h"
#include "ui/access_denied_text.h"

namespace zor {

namespace {

// Each block comes back in one read.
static_assert(kButtonBlockSize <= kMaxReadLength && kLedBlockSize <= kMaxReadLength &&
              kPerformanceBlockSize <= kMaxReadLength && kMacroImageSize <= kMaxReadLength);

// Division by the code turns it back into Hz.
constexpr int kRateCodeHz = 1000;  // a rate code is 1000 / Hz
constexpr const char* kNoMouseToVerifyText =
    "PLEASE CONNECT YOUR MOUSE DEVICE BEFORE VERIFYING ITS SETTINGS!";

// One mismatch, kept in two forms: `line` is the finished sentence for text output, and the other
// fields feed the JSON object.
struct Difference {
    std::string what;
    std::optional<int> profile;  // index 0..4
    std::string line;
    // pollingRate (Hz; null for a code that names no rate) and activeProfile (index).
    bool hasSides = false;
    // With hasSides set, an empty side is still written as null; without it both keys are left
    // out.
    std::optional<int> mouse;
    std::optional<int> stored;
    std::optional<int> macro;  // index in the current macro set
    std::string macroName;
};

// Leaves the sides and the macro unset, so their JSON keys are omitted unless the caller adds
// them.
Difference Named(std::string what, std::optional<int> profile, std::string line) {
    Difference d;
    d.what = std::move(what);
    d.profile = profile;
    d.line = std::move(line);
    return d;
}

// Takes and returns the record by value so that it can wrap a Named call in one expression.
Difference WithSides(Difference d, std::optional<int> mouse, std::optional<int> stored) {
    d.hasSides = true;
    d.mouse = mouse;
    d.stored = stored;
    return d;
}

std::string ProfileName(int p) {
    return "PROFILE" + std::to_string(p + 1);
}

// Code 0 would divide by zero, so it yields no rate. Division drops the remainder: code 8 gives
// 125 Hz, code 3 gives 333.
std::optional<int> RateHz(std::uint8_t code) {
    if (code == 0) return std::nullopt;
    return kRateCodeHz / code;
}

std::string RateText(std::optional<int> hz) {
    return hz ? std::to_string(*hz) + " Hz" : "no rate";
}

// The byte read from the mouse may be outside the profile range, and it is then shown as a raw
// number: 4 gives PROFILE5, 5 gives "value 5".
std::string ActiveText(int index) {
    return index < kProfileCount ? ProfileName(index) : "value " + std::to_string(index);
}

// Each returns the failed read's code, 0 when every read succeeded.
[[nodiscard]] std::uint32_t CompareProfile(IFeatureReports& hid, int p,
                                           const ProfileDeviceImage& stored,
                                           std::vector<Difference>& out) {
    // All four reads come before the first comparison, so a failed read adds no entry for this
    // profile.
    ProfileDeviceImage mouse;
    if (const auto r =
            ReadDeviceMemory(hid, mouse.buttons, ProfileBlockAddress(p, kOffsetButtonBlock)))
        return r;
    if (const auto r = ReadPerformanceBlock(hid, mouse.performance,
                                            ProfileBlockAddress(p, kOffsetPerformanceBlock)))
        return r;
    if (const auto r = ReadDeviceMemory(hid, mouse.led, ProfileBlockAddress(p, kOffsetLedBlock)))
        return r;
    // The rate bytes have a base address of their own, one byte per profile, and are not addressed
    // through the profile's block.
    if (const auto r = ReadDeviceByte(hid, mouse.reportRate, kAddrReportRateBase + p)) return r;

    const std::string name = ProfileName(p);
    // Blocks are compared whole: one differing byte or many give a single entry, which does not
    // say where they differ.
    if (mouse.buttons != stored.buttons)
        out.push_back(Named("buttons", p, name + " buttons differ"));
    if (mouse.performance != stored.performance)
        out.push_back(Named("performance", p, name + " DPI/performance block differs"));
    if (mouse.led != stored.led)
        out.push_back(Named("light", p, name + " light (colour, brightness, breathing) differs"));
    // The raw codes are compared, not the Hz values, because different codes can round to the same
    // rate: 201 and 250 both give 4 Hz.
    if (mouse.reportRate != stored.reportRate) {
        const std::optional<int> mouseHz = RateHz(mouse.reportRate);
        const std::optional<int> storedHz = RateHz(stored.reportRate);
        out.push_back(WithSides(Named("pollingRate", p,
                                      name + " polling rate: mouse " + RateText(mouseHz) +
                                          ", stored " + RateText(storedHz)),
                                mouseHz, storedHz));
    }
    return 0;
}

[[nodiscard]] std::uint32_t CompareActiveProfile(IFeatureReports& hid, int stored,
                                                 std::vector<Difference>& out) {
    std::uint8_t mouse = 0;
    if (const auto r = ReadDeviceByte(hid, mouse, kAddrActiveProfile)) return r;
    if (mouse != stored) {
        // The entry belongs to no single profile, so its JSON "profile" is null; the two indexes
        // go into the sides.
        out.push_back(WithSides(
            Named("activeProfile", std::nullopt,
                  "active profile: mouse " + ActiveText(mouse) + ", stored " + ActiveText(stored)),
            int{mouse}, stored));
    }
    return 0;
}

[[nodiscard]] std::uint32_t CompareMacros(IFeatureReports& hid, const TMACROKEYINFOLIST& list,
                                          const DeviceMacroTable& table,
                                          std::vector<Difference>& out) {
    for (int i = 0; i < kMacroSlots; ++i) {
        // The encoded length must not exceed kMacroImageSize, since it sizes the views of both
        // buffers below.
        const auto length = static_cast<std::size_t>(table.lengths[i]);
        if (length == 0) continue;  // no button uses it: the mouse may hold anything there
        std::array<std::uint8_t, kMacroImageSize> held{};
        const std::span mouse = std::span(held).first(length);
        if (const auto r = ReadDeviceMemory(hid, mouse, kAddrMacroBase + kMacroSlotStride * i))
            return r;
        // Only the encoded bytes are read and compared, so whatever the mouse holds in the rest of
        // the slot makes no difference.
        if (!std::ranges::equal(mouse, std::span(table.images[i]).first(length))) {
            const std::string name = Utf16ToUtf8(MacroName(list.MacroInfos[i]));
            Difference d = Named("macro", std::nullopt,
                                 "macro " + std::to_string(i + 1) + " \"" + name + "\" differs");
            // The index stays zero-based here while the text counts from 1: index 0 is shown as
            // "macro 1".
            d.macro = i;
            d.macroName = name;
            out.push_back(std::move(d));
        }
    }
    return 0;
}

std::string FormatText(const std::vector<Difference>& differences) {
    // An empty list still prints a sentence, so success is visible in text mode.
    if (differences.empty()) return "The mouse holds the stored settings\n";
    std::string text;
    for (const Difference& d : differences) text += d.line + '\n';
    return text;
}

// Called right after a Key, which needs a value to follow it; an empty optional is therefore
// written as null and not skipped.
void OptionalValue(JsonWriter& w, const std::optional<int>& value) {
    if (value) {
        w.Value(*value);
    } else {
        w.Null();
    }
}

std::string FormatJson(const std::vector<Difference>& differences) {
    JsonWriter w;
    w.BeginObject();
    w.Key("equal").Value(differences.empty());
    w.Key("differences").BeginArray();
    for (const Difference& d : differences) {
        w.BeginObject();
        w.Key("what").Value(d.what);
        w.Key("profile");
        OptionalValue(w, d.profile);
        w.Key("text").Value(d.line);
        if (d.hasSides) {
            w.Key("mouse");
            OptionalValue(w, d.mouse);
            w.Key("stored");
            OptionalValue(w, d.stored);
        }
        // Both keys depend on `macro`, so a macro without a name still gets an empty "name".
        if (d.macro) w.Key("macro").Value(*d.macro).Key("name").Value(d.macroName);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return w.Text() + '\n';
}

}  // namespace

int RunVerify(const std::vector<std::string>& args, const HidBackendMaker& makeBackend) {
    bool json = false;
    for (const std::string& arg : args) {
        if (arg != "--json") {
            std::cerr << "zorctl verify: unknown option '" << arg << "'\n";
            return kExitUsage;
        }
        // Repeating --json is harmless, as it only sets the flag again.
        json = true;
    }
    // The mouse and the store are only read.
    DeviceSession d(makeBackend, StoreUse::ReadOnly);
    TDM& dm = *d.session.dm;
    auto probe = std::make_unique<THIDDataParam>();
    probe->UsageAndPage = VENDOR_USAGE_AND_PAGE;
    if (!d.hid.IsDeviceExist(*probe)) {
        // Asked only when no mouse was found: a device that exists but may not be opened gets its
        // own message and exit code. Only the first such device is named.
        if (const auto denied = d.hid.AccessDeniedDevices(); !denied.empty()) {
            std::cerr << kNoMouseTitle << ": " << AccessDeniedText(denied.front()) << '\n';
            return kExitAccessDenied;
        }
        std::cerr << kNoMouseTitle << ": " << kNoMouseToVerifyText << '\n';
        return kExitUsage;
    }

    // The macro images exactly as an apply builds them: only those some button uses.
    TuiMacroSetClass macroSets;
    OpenDefaultMacroSet(macroSets, dm);
    auto list = std::make_unique<TMACROKEYINFOLIST>();
    macroSets.CurrentMacroClass().GetMacroKeyInfoList(*list);
    auto table = std::make_unique<DeviceMacroTable>();
    // Gathered across all profiles, not just the active one, because the macro table on the mouse
    // is shared by them.
    const std::vector<std::int32_t> used = dm.GetAllProfilesMacroIndexList();
    EncodeMacroTable(*list, *table,
                     [&used](int i) { return std::ranges::find(used, i) != used.end(); });

    std::vector<Difference> differences;
    std::uint32_t error = 0;
    // One record serves all profiles; it is refilled before each encode.
    auto record = std::make_unique<TMouseProfileInfo>();
    for (int p = 0; p < kProfileCount && error == 0; ++p) {
        (void)dm.ReadProfileInfo(*record, p);
        error = CompareProfile(d.hid, p, EncodeProfileImage(*record), differences);
    }
    // Each stage runs only if the earlier ones were read without error, and this order is also the
    // order of the printed differences.
    if (error == 0) error = CompareActiveProfile(d.hid, dm.FProfileIndex, differences);
    if (error == 0) error = CompareMacros(d.hid, *list, *table, differences);
    // Differences found before the failure are not printed, since a partial list could be taken
    // for the full result.
    if (error != 0) {
        std::cerr << "zorctl: the mouse's memory could not be read: " << TransferErrorText(error)
                  << '\n';
        return kExitNotWritten;  // the mouse was not reached, as for apply
    }
    // Results go to standard output and errors to standard error, so a script can parse the JSON
    // without filtering.
    std::cout << (json ? FormatJson(differences) : FormatText(differences));
    return differences.empty() ? kExitOk : kExitDiffers;
}

}  // namespace zor
