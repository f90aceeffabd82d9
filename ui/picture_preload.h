#pragma once

#include <QString>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "ui/image_database.h"

namespace zor {

// Decodes pictures on a worker thread, so they are ready when the window that shows them has
// been built; hand them to TImageDataBase::Prime. A request is found as the image database finds
// it: the folder, an optional subfolder (any case) and the file name.
//
// Pictures are read as PNG (and the icon's PNG frames) without Qt's image plugins, so the worker
// may start before the application object exists.
class PicturePreload {
public:
    struct Request {
        QString folder;
        QString subPath;
        QString name;
    };

    // `first` and the icon file's frames (an icon has one per size) are decoded first, then
    // `later`.
    explicit PicturePreload(std::vector<Request> first, std::vector<Request> later = {},
                            QString iconFile = {});
    ~PicturePreload();
    PicturePreload(const PicturePreload&) = delete;
    PicturePreload& operator=(const PicturePreload&) = delete;

    // Each waits for its own part only. The pictures that could be decoded, each with the file
    // it came from, in the format widgets draw without converting; empty on a second call.
    [[nodiscard]] std::vector<TuiImageData> Take();
    [[nodiscard]] std::vector<TuiImageData> TakeLater();
    // The icon's frames; empty when it gave none, or on a second call.
    [[nodiscard]] std::vector<QImage> TakeIconFrames();

private:
    void Run(const std::vector<Request>& first, const std::vector<Request>& later,
             const QString& iconFile);

    std::mutex mutex_;
    std::condition_variable changed_;
    bool firstDone_ = false;
    bool laterDone_ = false;
    std::vector<TuiImageData> first_;
    std::vector<TuiImageData> later_;
    std::vector<QImage> iconFrames_;
    std::thread worker_;  // last: it starts once everything above exists
};

}  // namespace zor
