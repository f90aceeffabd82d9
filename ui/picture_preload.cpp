#include "ui/picture_preload.h"

#include <QImageReader>
#include <map>
#include <memory>
#include <utility>

namespace zor {

namespace {

std::vector<QImage> IconFrames(const QString& file) {
    std::vector<QImage> frames;
    if (file.isEmpty()) return frames;
    try {
        QImageReader reader(file);
        do {
            QImage frame = reader.read();
            if (frame.isNull()) break;
            frames.push_back(std::move(frame));
        } while (reader.jumpToNextImage());
    } catch (...) {
        frames.clear();
    }
    return frames;
}

std::vector<TuiImageData> Decode(const std::vector<PicturePreload::Request>& requests) {
    std::vector<TuiImageData> decoded;
    try {
        // One database per folder: its cache holds each picture once with its resolved path.
        std::map<QString, std::unique_ptr<TImageDataBase>> folders;
        for (const PicturePreload::Request& request : requests) {
            auto& folder = folders[request.folder];
            if (!folder) folder = std::make_unique<TImageDataBase>(request.folder);
            QImage ignored;
            folder->AssignIMAGE(ignored, request.name, request.subPath);
        }
        for (const auto& [name, folder] : folders) {
            for (const TuiImageData& entry : folder->IMGDB()) {
                QImage image = entry.Image.convertToFormat(entry.Image.hasAlphaChannel()
                                                               ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
                decoded.push_back({entry.ImageName, entry.ImagePath, std::move(image)});
            }
        }
    } catch (...) {
        // What is missing is read again on the UI thread when it is needed.
    }
    return decoded;
}

}  // namespace

PicturePreload::PicturePreload(std::vector<Request> requests, QString iconFile)
    : worker_([this, requests = std::move(requests), iconFile = std::move(iconFile)] {
          iconFrames_ = IconFrames(iconFile);
          decoded_ = Decode(requests);
      }) {}

PicturePreload::~PicturePreload() {
    if (worker_.joinable()) worker_.join();
}

std::vector<TuiImageData> PicturePreload::Take() {
    if (worker_.joinable()) worker_.join();
    return std::exchange(decoded_, {});
}

std::vector<QImage> PicturePreload::TakeIconFrames() {
    if (worker_.joinable()) worker_.join();
    return std::exchange(iconFrames_, {});
}

}  // namespace zor
