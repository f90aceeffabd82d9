/*
 * Fills a zeroed button entry for each row and compares the caption and the detail text that
 * DescribeButton derives from it. Fields a row doesn't set stay zero, so each row shows which ones
 * matter.
 */
#include "cli/profile_summary.h"

#include <gtest/gtest.h>

#include <functional>

#include "profile/function_table.h"
#include "profile/wide_text.h"

namespace zor {
namespace {

TEST(DescribeButton, CaptionAndDetailFollowTheEntry) {
    struct Case {
        const char* what;
        std::function<void(TBUTTONFUNCINFO&)> fill;
        std::string function;
        std::string detail;
    };
    const Case cases[] = {
        {"plain",
         [](auto& e) {
             e.MenuItemId = 14;
             e.FunctionType = kFnDpiUp;
         },
         "DPI +", ""},
        {"id 0 uses the row",
         [](auto& e) {
             // MenuItemId stays 0 here, so the caption has to come from row 28.
             e.FunctionIndex = 28;
             e.FunctionType = kFnMicMute;
         },
         "MUTE(MICROPHONE)", ""},
        {"sub-menu item",
         [](auto& e) {
             // The menu item decides the caption, "PASTE"; the detail is built from the keys:
             // modifier 2 shows as Ctrl and 0x56 is the code of V.
             e.MenuItemId = 803;
             e.FunctionType = kFnKeyCombo;
             e.ComboKeyInfo.nModifier = 2;
             e.ComboKeyInfo.nKeyValue1 = 0x56;
         },
         "PASTE", "Ctrl+V"},
        {"combo with text",
         [](auto& e) {
             // No key values are set, so the detail can only come from the stored text.
             e.MenuItemId = 7;
             e.FunctionType = kFnKeyCombo;
             WriteWideTextUtf8(e.ComboKeyInfo.ComboKeyText, "Ctrl+Z");
         },
         "COMBO KEY", "Ctrl+Z"},
        {"macro",
         [](auto& e) {
             e.MenuItemId = 1103;
             e.FunctionType = kFnMacro;
             // The index counts from 0, the caption from 1: index 1 gives "MACRO #2".
             e.MacroKeyInfo.nMacroIndex = 1;
             WriteWideTextUtf8(e.MacroName, "Reload");
             WriteWideTextUtf8(e.MacroSetName, "DefaultMacroSet");
         },
         "MACRO #2", "<Reload> from set <DefaultMacroSet>"},
        {"fire key",
         [](auto& e) {
             e.MenuItemId = 12;
             e.FunctionType = kFnFireKey;
             e.FireKeyInfo = {3, 40};
         },
         "FIRE KEY...", "3 times, 40 ms apart"},
        {"media",
         [](auto& e) {
             e.MenuItemId = 1005;
             e.FunctionType = kFnConsumerKey;
             // The usage is padded to four hex digits: 0xE9 gives 0x00E9.
             e.MediaKeyLow = 0xE9;
         },
         "VOLUME UP", "consumer usage 0x00E9"},
        {"unknown id",
         [](auto& e) {
             // Neither the id nor the row is known, so the caption quotes the id.
             e.MenuItemId = 4242;
             e.FunctionIndex = 999;
         },
         "UNKNOWN (menu item 4242)", ""},
    };
    for (const Case& c : cases) {
        TBUTTONFUNCINFO entry{};
        c.fill(entry);
        // Button indexes count from 0 and are shown from 1: 4 gives button 5.
        const ButtonSummary s = DescribeButton(entry, 4);
        EXPECT_EQ(s.button, 5);
        EXPECT_EQ(s.function, c.function) << c.what;
        EXPECT_EQ(s.detail, c.detail) << c.what;
    }
}

}  // namespace
}  // namespace zor
