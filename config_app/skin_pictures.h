#pragma once

#include <QString>
#include <filesystem>
#include <memory>
#include <vector>

#include "ui/picture_preload.h"

namespace zor::skin {

inline constexpr const char* kEnglishId = "0409";
inline constexpr const char* kBackgroundGroup = "background";
inline constexpr const char* kMainBackground = "cfgMainback.png";
inline constexpr const char* kFrontPicture = "mouse-layout-front.png";
inline constexpr const char* kSidePicture = "mouse-layout-Side.png";
inline constexpr const char* kColourPicture = "mouse-layout-Color.png";
inline constexpr int kButtonStates = 3;

// Three-state button pictures "<prefix>-1.png" .. "-3.png" and their folder.
struct ButtonSkin {
    const char* prefix;
    const char* group;
};
inline constexpr ButtonSkin kTabSkin{"tabbutton", "buttons"};
inline constexpr ButtonSkin kProfileSkin{"ProfileButton", "Buttons"};
inline constexpr ButtonSkin kAssignSkin{"ButtonAssign", "Buttons"};
inline constexpr ButtonSkin kToolSkin{"ok", "buttons"};
inline constexpr ButtonSkin kMinimiseSkin{"min", "buttons"};
inline constexpr ButtonSkin kCloseSkin{"Close", "buttons"};

[[nodiscard]] QString StatePicture(const ButtonSkin& skin, int state);
[[nodiscard]] QString FolderName(const std::filesystem::path& folder);
[[nodiscard]] std::filesystem::path EnglishImageFolder(const std::filesystem::path& programFolder);
// The language's picture folder, or the English one when the language has none.
[[nodiscard]] std::filesystem::path LanguageImageFolder(const std::filesystem::path& programFolder,
                                                        const QString& id);
[[nodiscard]] std::filesystem::path IconFile(const std::filesystem::path& programFolder);

// The window's pictures of the English folder (buttons, mouse views, background) and its icon,
// decoded on a worker from the moment the program has its application object.
[[nodiscard]] std::unique_ptr<PicturePreload> PreloadSkin(
    const std::filesystem::path& programFolder);
// The background of a language with a folder of its own; null for English.
[[nodiscard]] std::unique_ptr<PicturePreload> PreloadLanguageBackground(
    const std::filesystem::path& programFolder, const QString& id);

}  // namespace zor::skin
