#include "ui/picture_preload.h"

#include <map>
#include <memory>
#include <utility>

#include "ui/icon_file.h"
#include "ui/png_picture.h"

namespace zor {

namespace {

std::vector<TuiImageData> Decode(const std::vector<PicturePreload::Request>& requests) {
    std::vector<TuiImageData> decoded;
    try {
        // One database per folder: its cache holds each picture once with its resolved path.
        std::map<QString, std::unique_ptr<TImageDataBase>> folders;
        for (const PicturePreload::Request& request : requests) {
            auto& folder = folders[request.folder];
            if (!folder) {
                folder = std::make_unique<TImageDataBase>(
                    request.folder, static_cast<TImageDataBase::PictureReader>(&ReadPngPicture));
            }
            QImage ignored;
            folder->AssignIMAGE(ignored, request.name, request.subPath);
        }
        for (const auto& [name, folder] : folders) {
            for (TuiImageData& entry : folder->TakeIMGDB()) decoded.push_back(std::move(entry));
        }
    } catch (...) {
        // What is missing is read again on the UI thread when it is needed.
    }
    return decoded;
}

}  // namespace

PicturePreload::PicturePreload(std::vector<Request> first, std::vector<Request> later,
                               QString iconFile)
    : worker_([this, first = std::move(first), later = std::move(later),
               iconFile = std::move(iconFile)] { Run(first, later, iconFile); }) {}

PicturePreload::~PicturePreload() {
    if (worker_.joinable()) worker_.join();
}

void PicturePreload::Run(const std::vector<Request>& first, const std::vector<Request>& later,
                         const QString& iconFile) {
    std::vector<TuiImageData> decoded = Decode(first);
    std::vector<QImage> frames;
    try {
        if (!iconFile.isEmpty()) frames = ReadIconPngFrames(iconFile);
    } catch (...) {
        frames.clear();  // the window reads the icon itself
    }
    std::unique_lock lock(mutex_);
    first_ = std::move(decoded);
    iconFrames_ = std::move(frames);
    firstDone_ = true;
    changed_.notify_all();
    lock.unlock();

    decoded = Decode(later);
    lock.lock();
    later_ = std::move(decoded);
    laterDone_ = true;
    changed_.notify_all();
}

std::vector<TuiImageData> PicturePreload::Take() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return firstDone_; });
    return std::exchange(first_, {});
}

std::vector<TuiImageData> PicturePreload::TakeLater() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return laterDone_; });
    return std::exchange(later_, {});
}

std::vector<QImage> PicturePreload::TakeIconFrames() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return firstDone_; });
    return std::exchange(iconFrames_, {});
}

}  // namespace zor
