#include "hook/hook_types.h"

#include <array>

namespace zor {
namespace {

constexpr std::array<TMouseButtonString, 7> kMouseButtonStrings = {{
    {TMouseButtons::LCLICK, "Mouse Click"},
    {TMouseButtons::RCLICK, "Mouse Right Click"},
    {TMouseButtons::MCLICK, "Mouse Middle Click"},
    {TMouseButtons::XCLICK4, "Backward(Mouse) "},  // the trailing blank is part of the caption
    {TMouseButtons::XCLICK5, "Forward(Mouse)"},
    {TMouseButtons::WHEELUP, "Wheel up(Mouse)"},
    {TMouseButtons::WHEELDOWN, "Wheel Down(Mouse)"},
}};

}  // namespace

std::string GetMouseButtonDescription(TMouseButtons button) {
    for (const TMouseButtonString& row : kMouseButtonStrings) {
        if (row.Button == button) return row.Text;
    }
    return {};
}

}  // namespace zor
