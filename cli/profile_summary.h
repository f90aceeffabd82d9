#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "profile/profile_records.h"
#include "profile/tdm.h"

namespace zor {

// What `zorctl show` reports, gathered once and printed as text or JSON.
struct ButtonSummary {
    int button = 0;  // 1-based, as the window labels them
    std::string function;
    std::string detail;
    std::int32_t menuItemId = 0;
    std::int32_t functionType = 0;
};

struct DpiLevelSummary {
    int x = 0;
    int y = 0;
    bool enabled = false;
    bool current = false;
    bool linked = false;  // LINK XY
};

struct ProfileSummary {
    int slot = 0;
    bool current = false;
    std::vector<DpiLevelSummary> dpiLevels;
    int pollingRateHz = 0;
    int pointerSpeed = 0;
    int acceleration = 0;
    int wheelLines = 0;
    int doubleClickMs = 0;
    TLEDCONFIG led{};
    std::vector<ButtonSummary> buttons;
};

struct ShowSummary {
    int currentProfile = 0;
    std::string settingsKey;
    std::string profileFolder;
    std::vector<ProfileSummary> profiles;
};

// Caption of a button's function as the window shows it, with a detail of its data.
[[nodiscard]] ButtonSummary DescribeButton(const TBUTTONFUNCINFO& entry, int button);
[[nodiscard]] ShowSummary SummarizeProfiles(const TDM& dm);
[[nodiscard]] std::string FormatShowText(const ShowSummary& summary);
[[nodiscard]] std::string FormatShowJson(const ShowSummary& summary);

}  // namespace zor
