#pragma once

#include <cstdint>
#include <string>

namespace zor {

// One recorded keyboard step as the recorder collects it.
struct TMACROKEYHOOK {
    enum : std::uint16_t { kDelay = 0, kKey = 1 };

    std::uint16_t nKeyType = kDelay;
    std::uint16_t nKeyState = 0;          // 1 pressed, 0 released; 0 for delays
    std::uint16_t nKeyValue = 0;          // virtual key, or the delay in milliseconds
    std::uint16_t nKeyValueExtended = 0;  // 0 or 1
    double Time = 0;                      // never filled by the recorder
    std::string MacroKeyString;           // never filled by the recorder
    std::string MacroKeyStateString;      // never filled by the recorder
};

}  // namespace zor
