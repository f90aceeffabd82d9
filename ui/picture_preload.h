#pragma once

#include <QString>
#include <thread>
#include <vector>

#include "ui/image_database.h"

namespace zor {

// Decodes pictures on a worker thread, so they are ready when the window that shows them has
// been built; hand them to TImageDataBase::Prime. A request is found as the image database finds
// it: the folder, an optional subfolder (any case) and the file name.
class PicturePreload {
public:
    struct Request {
        QString folder;
        QString subPath;
        QString name;
    };

    // `iconFile`, when given, is read last: every picture it holds (an icon has several sizes).
    explicit PicturePreload(std::vector<Request> requests, QString iconFile = {});
    ~PicturePreload();
    PicturePreload(const PicturePreload&) = delete;
    PicturePreload& operator=(const PicturePreload&) = delete;

    // Waits for the worker. The pictures it could decode, each with the file it came from, in
    // the format widgets draw without converting; empty on a second call.
    [[nodiscard]] std::vector<TuiImageData> Take();
    // Waits for the worker. The icon file's pictures; empty when it gave none, or on a second call.
    [[nodiscard]] std::vector<QImage> TakeIconFrames();

private:
    std::vector<QImage> iconFrames_;
    std::vector<TuiImageData> decoded_;
    std::thread worker_;
};

}  // namespace zor
