#pragma once

#include <cstdint>
#include <string>

#include "profile/profile_records.h"
#include "profile/shared_types.h"

namespace zor {

// Factory values written into existing records: fields not named keep their bytes, so a
// restored profile keeps its macro list and sensor lift.

// Game profile of slot 0..4 (profiles 1..5); `now` is the OLE date stamped into the header.
void FillGameProfileDefaults(TMouseProfileInfo& info, int slot, double now);
// The test profile clears the whole record first.
void FillTestProfileDefaults(TMouseProfileInfo& info, double now);
void FillAllSettingsDefaults(TALLGAMESINFO& info);
// `profileFolder` is the Documents profile folder with its trailing '/'.
void FillProfileSettingGroupDefaults(TProfileSettingGroup& group,
                                     const TOptionsFromConfigFile& options,
                                     const std::string& profileFolder);
// Name of slot n's (1..5) macro folder below `profileFolder`; the doubled '/' is kept.
[[nodiscard]] std::string SlotMacroFolder(const std::string& profileFolder,
                                          const TOptionsFromConfigFile& options, int n);

void RestoreCpiDefaults(TMouseProfileInfo& info);
void RestoreLightAndReportDefaults(TMouseProfileInfo& info);

// Factory values that stand in for indices read from stored records when they are out of range.
[[nodiscard]] std::int32_t FactoryCurrentCPIIndex(int slot);
[[nodiscard]] std::int32_t FactoryProfileIndexOfGroup(int group);
// The profile's current CPI level, or slot's factory level when the stored one is out of range.
[[nodiscard]] std::int32_t CurrentCPIIndexOrFactory(const TMouseProfileInfo& info, int slot);

}  // namespace zor
