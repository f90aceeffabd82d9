#include "ui/picture_preload.h"

#include <map>
#include <memory>
#include <utility>

namespace zor {

namespace {

std::vector<QImage> IconFrames(const QString& file) {
    std::vector<QImage> frames;
    if (file.isEmpty()) return frames;
    try {
        frames = ReadPictureFrames(file);
    } catch (...) {
        frames.clear();
    }
    return frames;
}

[[nodiscard]] bool FullyOpaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

// Into the format a pixmap keeps: a picture with an alpha channel that is opaque everywhere
// would otherwise be copied and converted on the UI thread when it becomes a pixmap.
void ToDrawingFormat(QImage& image) {
    if (!image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_RGB32);
        return;
    }
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    if (FullyOpaque(image)) (void)image.reinterpretAsFormat(QImage::Format_RGB32);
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
            // Taken out of the cache, each picture is converted where it lies.
            for (TuiImageData& entry : folder->TakeIMGDB()) {
                ToDrawingFormat(entry.Image);
                decoded.push_back(std::move(entry));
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
          decoded_ = Decode(requests);
          iconFrames_ = IconFrames(iconFile);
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
