/*
 * Defines the fixed memory layout of a mouse profile and of the records that tell where profiles
 * are kept. The small structs nest into TBUTTONFUNCINFO and TMOUSECONFIGINFO, and these with the
 * macro records into TMouseProfileInfo. Padding is written out as named members, so the compiler
 * has no gaps to fill by its own rules. The assertions at the end pin sizes and offsets, so a
 * changed field or array length stops the build instead of silently shifting stored data.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "profile/macro_records.h"

namespace zor {

// Stored profile records. Their byte images are the registry values and .pfd files shared by
// both programs, so every offset, width and padding byte is part of the format.

inline constexpr std::int32_t kProfileFileVersion = 259;
// These counts size arrays inside the stored records. Raising one moves the fields behind the
// array and makes existing images unreadable in the new layout.
inline constexpr int kProfileCount = 5;
inline constexpr int kProfileGroupCount = 2;
inline constexpr int kButtonEntryCount = 19;  // entries in a profile and sent to the mouse
inline constexpr int kShownButtonCount = 18;  // buttons with a control in the window
inline constexpr int kCpiStateCount = 11;
// The factory code fills and range-checks this many levels, though the record has room for
// kCpiStateCount.
inline constexpr int kUsedCpiLevels = 5;
inline constexpr int kButtonTextChars = 31;
inline constexpr int kProfilePathChars = 1024;
inline constexpr int kProfileFileNameChars = 21;

union TProfileUIDData {
    std::uint8_t RawData[8];
    double DoubleData;  // OLE Automation date; DataTime is the same value
};

// The four padding bytes bring the UID to 4 + 8 + 44 + 4 + 4 = 64, a multiple of 8, so it sits
// there whether the platform aligns a double to 4 or 8 bytes.
struct TProfileHeader {
    std::int32_t FFileVersion;
    std::uint8_t FFileType[8];
    std::uint8_t FFileName[44];
    std::uint32_t FProfileSize;
    std::uint8_t padding[4];
    TProfileUIDData FProfileUID;
};

// A plain byte block with no alignment needs, so it adds exactly 800 bytes wherever it is placed.
struct TFUNCTIONLIST {
    std::uint8_t FunctionInfo[800];
};

// Two 16-bit values and 31 characters of 2 bytes: 4 + 62 = 66.
struct TSINGLEKEYINFO {
    std::uint16_t nKeyValue1;
    std::uint16_t nKey1Extended;
    char16_t SingleKeyText[kButtonTextChars];
};

struct TCOMBOKEYINFO {
    std::uint16_t nKeyValue1;
    std::uint16_t nKey1Extended;
    std::uint16_t nKeyValue2;
    std::uint16_t nKey2Extended;
    std::uint16_t nModifier;
    char16_t ComboKeyText[kButtonTextChars];
};

struct TFIREKEYINFO {
    std::uint16_t nLoopCount;
    std::uint16_t DelyValue;
};

// The function of one mouse button: 4060 bytes of data, then which function it is.
struct TBUTTONFUNCINFO {
    std::uint16_t reserved0;
    TSINGLEKEYINFO SingleKeyInfo;
    TCOMBOKEYINFO ComboKeyInfo;
    std::uint16_t MediaKeyLow;
    std::uint16_t MediaKeyHigh;
    std::uint16_t MediaKeyReserved;
    std::uint8_t reserved1[62];
    char16_t MacroSetName[kButtonTextChars];
    char16_t MacroName[kButtonTextChars];
    // Embeds a full macro record, steps and name included, so the entry does not refer to the
    // profile's macro list by pointer. It starts at 332, a multiple of 4 as its 32-bit fields
    // require.
    TMACROKEYINFO MacroKeyInfo;
    TFIREKEYINFO FireKeyInfo;
    std::uint8_t reserved2[2828];
    // One bit per button, low byte first, as in MicMuteMaskTable without its report ID.
    std::uint8_t MicMuteMask[3];
    std::uint8_t padding1;
    // From here on the entry describes which function it holds, and clearing the first
    // kButtonFuncDataSize bytes leaves these fields alone.
    std::uint16_t ButtonIndex;
    // Row number in FunctionTable as the factory fill stores it. Check it with FunctionRowAt
    // before use, since a stored value can lie outside the table.
    std::uint16_t FunctionIndex;
    std::uint8_t FunctionCategory;
    std::uint8_t padding2[3];
    std::int32_t FunctionType;
    std::int32_t MenuItemId;
    std::uint8_t reserved3[4];
};

// Bytes of an entry that carry the function's data (cleared by the factory handlers).
inline constexpr std::size_t kButtonFuncDataSize = 4060;

// Ten bytes with 2-byte alignment. The factory code writes 1 or 0 to Enabled, and a disabled level
// also has both resolutions at 0.
struct TCPISTATE {
    std::uint16_t CPIX;
    std::uint16_t CPIY;
    std::uint16_t Enabled;
    std::uint8_t unused[4];
};

struct TLEDCONFIG {
    std::uint8_t R;
    std::uint8_t G;
    std::uint8_t B;
    std::uint8_t BRIGHT_LEVEL;
    std::uint8_t BREATH_SPEED;
    std::uint8_t BREATH_SECOND;
};

struct TSENSORLIFT {
    std::uint8_t SensorLift;
};

// Declared as bytes, not char16_t, so it imposes no alignment. The two paths in the configuration
// take 2052 bytes together, which leaves the 32-bit field after them on a multiple of 4.
struct TPROFILE_MACRO_PATH {
    std::uint8_t FilePath[1026];
};

// The bulk of a profile. It begins with 19 + 2 + 2 = 23 button entries of 4080 bytes, so the
// scalar settings start at 93840. A new setting cannot be inserted between existing ones without
// moving those behind it.
struct TMOUSECONFIGINFO {
    TBUTTONFUNCINFO ButtonFuncInfo[kButtonEntryCount];
    TBUTTONFUNCINFO VWheelButtonFuncInfo[2];
    TBUTTONFUNCINFO HWheelButtonFuncInfo[2];
    std::uint16_t VWheelType;
    std::uint16_t HWheelType;
    std::uint16_t VWheelSpeed;
    std::uint16_t HWheelSpeed;
    std::uint16_t DoubleClickSpeed;
    std::uint16_t PointerSpeed;
    std::uint16_t PointerAcceleration;
    std::uint16_t UseSystemPointerSpeedSetting;
    std::uint16_t ReportRate;
    // ReportRate ends at 93858; these two bytes bring the 32-bit index to 93860.
    std::uint8_t padding1[2];
    // Counts from 0 into CPIState. Stored values can be out of range, so read it through
    // CurrentCPIIndexOrFactory before indexing.
    std::int32_t CurrentCPIIndex;
    std::uint16_t CurrentCPIX;
    std::uint16_t CurrentCPIY;
    std::uint16_t MinCPI;
    std::uint16_t MaxCPI;
    // Runs parallel to CPIState, one value per level. The profile fills set it to 1 for the five
    // used levels, while RestoreCpiDefaults sets the first four to 0.
    std::uint16_t UseDiffentXY[kCpiStateCount];
    std::uint16_t UseCPIOnScreenFlyShow;
    TCPISTATE CPIState[kCpiStateCount];
    // A count in the factory fills, where it is 5, while CurrentCPIIndex is a position from 0 to
    // 4.
    std::uint16_t CPILevel;
    std::uint16_t AutoSwitchProfileWhenAppRun;
    std::uint8_t ApplicationList[10260];
    TLEDCONFIG LEDConfig;
    TSENSORLIFT Sensorlift;
    std::uint8_t padding2[3];
    std::int32_t ButtonCount;
    TPROFILE_MACRO_PATH ProfilePath;
    TPROFILE_MACRO_PATH MacroPath;
    std::int32_t FireKeySpeed;
    std::int32_t FireKeyCount;
};

// In memory HelpFile refers to the help-file list; inside a stored image it means nothing.
struct TOtherConfig {
    std::int32_t ShowNumLock;
    std::int32_t ShowCapsLock;
    std::int32_t ShowScrollLock;
    std::int32_t ShowLockStatePop;
    // Held as 32 bits, not as a pointer, so the record has the same size in 32-bit and 64-bit
    // programs.
    std::uint32_t HelpFile;
    std::int32_t Nologo;
};

// One complete profile image of 140072 bytes, about 137 KB, so take care when placing copies on
// the stack. The parts follow each other without gaps: the header ends at 72, the function list at
// 872, where the configuration begins.
struct TMouseProfileInfo {
    TProfileHeader ProfileHeader;
    TFUNCTIONLIST FunctionList;
    TMOUSECONFIGINFO ConfigInfo;
    TFUNCTIONLIST HWheelFunctionList;
    TFUNCTIONLIST VWheelFunctionList;
    TMACROKEYINFOLIST MacroKeyInfoList;
    TMACROINFOLIST_TO_DEVICE MacroInfoToDevice;
    TOtherConfig OtherConfig;
    // Rounds 140068 up to 140072, a multiple of 8, so the size does not depend on how the platform
    // aligns the double in the header.
    std::uint8_t padding[4];
};

// Where one profile slot is kept.
struct TProfileSettingItem {
    std::uint16_t reserved;
    char16_t FilePath[kProfilePathChars];
    char16_t RegFolder[kProfilePathChars];
    char16_t FileName[kProfileFileNameChars];
    char16_t MacroPath[kProfilePathChars];
    std::uint8_t UseFile;
    std::uint8_t padding;
};

// Tells where the five profiles are kept and which profile belongs to each of the two groups. Both
// numbers count from 0; the factory state gives group 0 profile 0 and group 1 profile 1.
struct TProfileSettingGroup {
    std::int32_t CurrentProfileGroup;
    std::int32_t ProfileIndexOfProfileGroup[kProfileGroupCount];
    TProfileSettingItem ProfileSettingList[kProfileCount];
    // The items end at 12 + 5 * 6190 = 30962, and two more bytes reach the multiple of 4 that the
    // 32-bit fields demand.
    std::uint8_t padding[2];
};

// Has no member wider than 16 bits, so its size of 30954 need not be a multiple of 4.
struct TALLGAMESINFO {
    TProfileSettingItem Allgameset[kProfileCount];
    std::uint16_t CurrentGame;
    std::uint8_t CurrentLanguage;
    std::uint8_t padding;
};

// Stored records are copied as raw bytes; anything that breaks that must not compile.
template <typename T>
inline constexpr bool kIsByteRecord =
    std::is_trivially_copyable_v<T>&& std::is_standard_layout_v<T>;

// Checks the outermost records. Nested structs are covered too, because a record is trivially
// copyable only if its members are. A std::string or a virtual function anywhere inside would stop
// the build here.
static_assert(kIsByteRecord<TMouseProfileInfo> && kIsByteRecord<TALLGAMESINFO> &&
              kIsByteRecord<TProfileSettingGroup> && kIsByteRecord<TMACROKEYINFO>);

static_assert(sizeof(TProfileUIDData) == 8);
static_assert(sizeof(TProfileHeader) == 72);
static_assert(offsetof(TProfileHeader, FFileType) == 4);
static_assert(offsetof(TProfileHeader, FFileName) == 12);
static_assert(offsetof(TProfileHeader, FProfileSize) == 56);
static_assert(offsetof(TProfileHeader, FProfileUID) == 64);

static_assert(sizeof(TFUNCTIONLIST) == 800);
static_assert(sizeof(TSINGLEKEYINFO) == 66);
static_assert(offsetof(TSINGLEKEYINFO, nKey1Extended) == 2);
static_assert(offsetof(TSINGLEKEYINFO, SingleKeyText) == 4);
static_assert(sizeof(TCOMBOKEYINFO) == 72);
static_assert(offsetof(TCOMBOKEYINFO, nKeyValue2) == 4);
static_assert(offsetof(TCOMBOKEYINFO, nKey2Extended) == 6);
static_assert(offsetof(TCOMBOKEYINFO, nModifier) == 8);
static_assert(offsetof(TCOMBOKEYINFO, ComboKeyText) == 10);
static_assert(sizeof(TFIREKEYINFO) == 4);
static_assert(offsetof(TFIREKEYINFO, DelyValue) == 2);

static_assert(sizeof(TBUTTONFUNCINFO) == 4080);
static_assert(offsetof(TBUTTONFUNCINFO, SingleKeyInfo) == 2);
static_assert(offsetof(TBUTTONFUNCINFO, ComboKeyInfo) == 68);
static_assert(offsetof(TBUTTONFUNCINFO, MediaKeyLow) == 140);
static_assert(offsetof(TBUTTONFUNCINFO, MediaKeyHigh) == 142);
static_assert(offsetof(TBUTTONFUNCINFO, MediaKeyReserved) == 144);
static_assert(offsetof(TBUTTONFUNCINFO, reserved1) == 146);
static_assert(offsetof(TBUTTONFUNCINFO, MacroSetName) == 208);
static_assert(offsetof(TBUTTONFUNCINFO, MacroName) == 270);
static_assert(offsetof(TBUTTONFUNCINFO, MacroKeyInfo) == 332);
// Sums of the entry's macro offset and the field's own: 332 + 776 = 1108, and below 332 + 780 =
// 1112.
static_assert(offsetof(TBUTTONFUNCINFO, MacroKeyInfo) + offsetof(TMACROKEYINFO, nMacroIndex) ==
              1108);
static_assert(offsetof(TBUTTONFUNCINFO, MacroKeyInfo) + offsetof(TMACROKEYINFO, szMacroName) ==
              1112);
static_assert(offsetof(TBUTTONFUNCINFO, FireKeyInfo) == 1224);
static_assert(offsetof(TBUTTONFUNCINFO, reserved2) == 1228);
static_assert(offsetof(TBUTTONFUNCINFO, MicMuteMask) == 4056);
// Ties the constant to the layout: the memset over kButtonFuncDataSize bytes must end exactly
// where ButtonIndex begins, or it would clear descriptors or leave old data.
static_assert(offsetof(TBUTTONFUNCINFO, ButtonIndex) == kButtonFuncDataSize);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionIndex) == 4062);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionCategory) == 4064);
static_assert(offsetof(TBUTTONFUNCINFO, FunctionType) == 4068);
static_assert(offsetof(TBUTTONFUNCINFO, MenuItemId) == 4072);

static_assert(sizeof(TCPISTATE) == 10);
static_assert(offsetof(TCPISTATE, CPIY) == 2);
static_assert(offsetof(TCPISTATE, Enabled) == 4);
static_assert(sizeof(TLEDCONFIG) == 6);
static_assert(offsetof(TLEDCONFIG, BRIGHT_LEVEL) == 3);
static_assert(offsetof(TLEDCONFIG, BREATH_SPEED) == 4);
static_assert(offsetof(TLEDCONFIG, BREATH_SECOND) == 5);
static_assert(sizeof(TSENSORLIFT) == 1);
static_assert(sizeof(TPROFILE_MACRO_PATH) == 1026);

// A failing offset below usually points at the member just before it, as the later ones shift
// along with it.
static_assert(sizeof(TMOUSECONFIGINFO) == 106344);
static_assert(offsetof(TMOUSECONFIGINFO, VWheelButtonFuncInfo) == 77520);
static_assert(offsetof(TMOUSECONFIGINFO, HWheelButtonFuncInfo) == 85680);
static_assert(offsetof(TMOUSECONFIGINFO, VWheelType) == 93840);
static_assert(offsetof(TMOUSECONFIGINFO, HWheelType) == 93842);
static_assert(offsetof(TMOUSECONFIGINFO, VWheelSpeed) == 93844);
static_assert(offsetof(TMOUSECONFIGINFO, HWheelSpeed) == 93846);
static_assert(offsetof(TMOUSECONFIGINFO, DoubleClickSpeed) == 93848);
static_assert(offsetof(TMOUSECONFIGINFO, PointerSpeed) == 93850);
static_assert(offsetof(TMOUSECONFIGINFO, PointerAcceleration) == 93852);
static_assert(offsetof(TMOUSECONFIGINFO, UseSystemPointerSpeedSetting) == 93854);
static_assert(offsetof(TMOUSECONFIGINFO, ReportRate) == 93856);
static_assert(offsetof(TMOUSECONFIGINFO, CurrentCPIIndex) == 93860);
static_assert(offsetof(TMOUSECONFIGINFO, CurrentCPIX) == 93864);
static_assert(offsetof(TMOUSECONFIGINFO, CurrentCPIY) == 93866);
static_assert(offsetof(TMOUSECONFIGINFO, MinCPI) == 93868);
static_assert(offsetof(TMOUSECONFIGINFO, MaxCPI) == 93870);
static_assert(offsetof(TMOUSECONFIGINFO, UseDiffentXY) == 93872);
static_assert(offsetof(TMOUSECONFIGINFO, UseCPIOnScreenFlyShow) == 93894);
// Eleven states of 10 bytes follow, so CPILevel lies at 93896 + 110 = 94006.
static_assert(offsetof(TMOUSECONFIGINFO, CPIState) == 93896);
static_assert(offsetof(TMOUSECONFIGINFO, CPILevel) == 94006);
static_assert(offsetof(TMOUSECONFIGINFO, AutoSwitchProfileWhenAppRun) == 94008);
static_assert(offsetof(TMOUSECONFIGINFO, ApplicationList) == 94010);
static_assert(offsetof(TMOUSECONFIGINFO, LEDConfig) == 104270);
static_assert(offsetof(TMOUSECONFIGINFO, Sensorlift) == 104276);
static_assert(offsetof(TMOUSECONFIGINFO, ButtonCount) == 104280);
static_assert(offsetof(TMOUSECONFIGINFO, ProfilePath) == 104284);
static_assert(offsetof(TMOUSECONFIGINFO, MacroPath) == 105310);
static_assert(offsetof(TMOUSECONFIGINFO, FireKeySpeed) == 106336);
static_assert(offsetof(TMOUSECONFIGINFO, FireKeyCount) == 106340);

static_assert(sizeof(TOtherConfig) == 24);
static_assert(offsetof(TOtherConfig, HelpFile) == 16);
static_assert(offsetof(TOtherConfig, Nologo) == 20);

// Offsets of the top-level parts. The macro list starts at 108816 and takes 26764 bytes, which
// puts the device copy at 135580.
static_assert(sizeof(TMouseProfileInfo) == 140072);
static_assert(offsetof(TMouseProfileInfo, FunctionList) == 72);
static_assert(offsetof(TMouseProfileInfo, ConfigInfo) == 872);
static_assert(offsetof(TMouseProfileInfo, HWheelFunctionList) == 107216);
static_assert(offsetof(TMouseProfileInfo, VWheelFunctionList) == 108016);
static_assert(offsetof(TMouseProfileInfo, MacroKeyInfoList) == 108816);
static_assert(offsetof(TMouseProfileInfo, MacroInfoToDevice) == 135580);
static_assert(offsetof(TMouseProfileInfo, OtherConfig) == 140044);
// Absolute offsets other parts of the system address directly.
static_assert(offsetof(TMouseProfileInfo, ConfigInfo) + offsetof(TMOUSECONFIGINFO, LEDConfig) ==
              105142);
// 872 + 93896 for the first CPI state; the LED and button count sums work the same way.
static_assert(offsetof(TMouseProfileInfo, ConfigInfo) + offsetof(TMOUSECONFIGINFO, CPIState) ==
              94768);
static_assert(offsetof(TMouseProfileInfo, ConfigInfo) + offsetof(TMOUSECONFIGINFO, ButtonCount) ==
              105152);
// The count follows 30 macros of 892 bytes: 108816 + 26760 = 135576.
static_assert(offsetof(TMouseProfileInfo, MacroKeyInfoList) +
                  offsetof(TMACROKEYINFOLIST, nMacroInfoCount) ==
              135576);

// The three long texts take 2048 bytes each and the file name 42. The size is even, so items in an
// array stay aligned for char16_t.
static_assert(sizeof(TProfileSettingItem) == 6190);
static_assert(offsetof(TProfileSettingItem, FilePath) == 2);
static_assert(offsetof(TProfileSettingItem, RegFolder) == 2050);
static_assert(offsetof(TProfileSettingItem, FileName) == 4098);
static_assert(offsetof(TProfileSettingItem, MacroPath) == 4140);
static_assert(offsetof(TProfileSettingItem, UseFile) == 6188);

static_assert(sizeof(TProfileSettingGroup) == 30964);
static_assert(offsetof(TProfileSettingGroup, ProfileIndexOfProfileGroup) == 4);
static_assert(offsetof(TProfileSettingGroup, ProfileSettingList) == 12);

// Five items of 6190 bytes put CurrentGame at 30950.
static_assert(sizeof(TALLGAMESINFO) == 30954);
static_assert(offsetof(TALLGAMESINFO, CurrentGame) == 30950);
static_assert(offsetof(TALLGAMESINFO, CurrentLanguage) == 30952);

// The i-th entry of ButtonFuncInfo lies at 872 + 4080 * i in the profile image.
static_assert(offsetof(TMouseProfileInfo, ConfigInfo) + offsetof(TMOUSECONFIGINFO, ButtonFuncInfo) +
                  sizeof(TBUTTONFUNCINFO) * 18 ==
              872 + 4080 * 18);

}  // namespace zor
