/*
 * Builds picture names and folders for the skin and starts preloads from them. Requests are split
 * into a first batch and a later one, so the opening frame need not wait for pictures it does not
 * show. Language folders fall back to the English one, and the language preload relies on that to
 * tell when it has nothing to add.
 */
#include "config_app/skin_pictures.h"

#include <system_error>

#include "ui/pictures.h"

namespace zor::skin {

QString StatePicture(const ButtonSkin& skin, int state) {
    // For kTabSkin and state 2 this gives "tabbutton-2.png"; states count from 1.
    return QStringLiteral("%1-%2.png").arg(QLatin1String(skin.prefix)).arg(state);
}

QString FolderName(const std::filesystem::path& folder) {
    return QString::fromStdString(folder.string());
}

std::filesystem::path EnglishImageFolder(const std::filesystem::path& programFolder) {
    return programFolder / "images" / kEnglishId;
}

std::filesystem::path LanguageImageFolder(const std::filesystem::path& programFolder,
                                          const QString& id) {
    const std::filesystem::path folder = programFolder / "images" / id.toStdString();
    std::error_code error;
    // An empty id must be ruled out first, because the path would then be the images folder
    // itself, which may well exist. The error_code overload makes an unreadable path count as no
    // folder instead of throwing.
    return !id.isEmpty() && std::filesystem::is_directory(folder, error)
               ? folder
               : EnglishImageFolder(programFolder);
}

std::filesystem::path IconFile(const std::filesystem::path& programFolder) {
    return PictureFile(programFolder, "icons/logo.ico");
}

std::unique_ptr<PicturePreload> PreloadSkin(const std::filesystem::path& programFolder) {
    const QString english = FolderName(EnglishImageFolder(programFolder));
    const QString background = QLatin1String(kBackgroundGroup);
    std::vector<PicturePreload::Request> first;
    // Six skins of three states make 18 requests, and the two pictures below bring the first batch
    // to 20.
    for (const ButtonSkin& skin :
         {kTabSkin, kProfileSkin, kAssignSkin, kToolSkin, kMinimiseSkin, kCloseSkin}) {
        for (int state = 1; state <= kButtonStates; ++state) {
            first.push_back({english, QLatin1String(skin.group), StatePicture(skin, state)});
        }
    }
    for (const char* picture : {kMainBackground, kFrontPicture}) {
        first.push_back({english, background, QLatin1String(picture)});
    }
    // Not in the first frame: the side view and the LIGHT page.
    std::vector<PicturePreload::Request> later;
    for (const char* picture : {kSidePicture, kColourPicture}) {
        later.push_back({english, background, QLatin1String(picture)});
    }
    return std::make_unique<PicturePreload>(std::move(first), std::move(later),
                                            FolderName(IconFile(programFolder)));
}

std::unique_ptr<PicturePreload> PreloadLanguageBackground(
    const std::filesystem::path& programFolder, const QString& id) {
    const std::filesystem::path folder = LanguageImageFolder(programFolder, id);
    // Equal paths mean either English or a language without its own folder; both return null, so
    // callers must test the pointer.
    if (folder == EnglishImageFolder(programFolder)) return nullptr;
    return std::make_unique<PicturePreload>(std::vector<PicturePreload::Request>{
        {FolderName(folder), QLatin1String(kBackgroundGroup), QLatin1String(kMainBackground)}});
}

}  // namespace zor::skin
