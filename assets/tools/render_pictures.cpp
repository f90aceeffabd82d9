// Renders zor's SVG pictures into the PNG files and icons the windows load.
// Usage: zor_render_pictures <svg folder> <language picture folder>
//        zor_render_pictures --icon-theme <logo svg> <theme folder> <icon name>
#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace zor {
namespace {

// Button sources are drawn in their normal state; the other states swap these three colours.
constexpr const char* kFaceColour = "#1e242c";
constexpr const char* kEdgeColour = "#3a4450";
constexpr const char* kMarkColour = "#8b97a5";

// Hot and Down select a Swap; Normal uses the source as it is drawn.
enum class State { Normal, Hot, Down };

// The colours that take the place of kFaceColour, kEdgeColour and kMarkColour. They are put into
// the SVG text as they stand, so they have to be valid SVG colours.
struct Swap {
    const char* face;
    const char* edge;
    const char* mark;
};

constexpr Swap kHotSwap{"#28303a", "#00d4ff", "#e6edf3"};
constexpr Swap kDownSwap{"#0a3d4a", "#00d4ff", "#00d4ff"};

// One PNG to make. A source may stand in several entries, with another state or another size, but
// each entry needs a target of its own or the later one overwrites the earlier.
struct Picture {
    const char* source;
    const char* target;  // relative to the language picture folder
    int width;
    int height;
    State state;
};

// Run goes through these in order. Width and height are the pixels of the finished PNG and need
// not keep the drawing's proportions: slider_track.svg becomes both 300x16 and 160x12.
constexpr std::array kPictures{
    Picture{"background_main.svg", "background/cfgMainback.png", 1000, 640, State::Normal},
    Picture{"background_dialog.svg", "background/dlg-back.png", 478, 292, State::Normal},
    Picture{"background_dialog_large.svg", "background/dlg-back-large.png", 640, 500,
            State::Normal},
    Picture{"background_about.svg", "background/about-back.png", 504, 400, State::Normal},
    Picture{"mouse_front.svg", "background/mouse-layout-front.png", 420, 420, State::Normal},
    Picture{"mouse_side.svg", "background/mouse-layout-Side.png", 420, 420, State::Normal},
    Picture{"mouse_color.svg", "background/mouse-layout-Color.png", 420, 420, State::Normal},
    Picture{"button_tab.svg", "buttons/tabbutton-1.png", 160, 40, State::Normal},
    Picture{"button_tab.svg", "buttons/tabbutton-2.png", 160, 40, State::Hot},
    Picture{"button_tab.svg", "buttons/tabbutton-3.png", 160, 40, State::Down},
    Picture{"button_profile.svg", "buttons/ProfileButton-1.png", 120, 36, State::Normal},
    Picture{"button_profile.svg", "buttons/ProfileButton-2.png", 120, 36, State::Hot},
    Picture{"button_profile.svg", "buttons/ProfileButton-3.png", 120, 36, State::Down},
    Picture{"button_assign.svg", "buttons/ButtonAssign-1.png", 180, 28, State::Normal},
    Picture{"button_assign.svg", "buttons/ButtonAssign-2.png", 180, 28, State::Hot},
    Picture{"button_assign.svg", "buttons/ButtonAssign-3.png", 180, 28, State::Down},
    Picture{"button_ok.svg", "buttons/ok-1.png", 110, 34, State::Normal},
    Picture{"button_ok.svg", "buttons/ok-2.png", 110, 34, State::Hot},
    Picture{"button_ok.svg", "buttons/ok-3.png", 110, 34, State::Down},
    Picture{"button_ok.svg", "buttons/Button-2.png", 110, 34, State::Hot},
    Picture{"button_ok.svg", "buttons/Button-3.png", 110, 34, State::Down},
    Picture{"button_tool.svg", "buttons/ButtonTool-1.png", 110, 30, State::Normal},
    Picture{"button_tool.svg", "buttons/ButtonTool-2.png", 110, 30, State::Hot},
    Picture{"button_tool.svg", "buttons/ButtonTool-3.png", 110, 30, State::Down},
    Picture{"icon_start.svg", "buttons/iconstart-2.png", 24, 24, State::Hot},
    Picture{"icon_stop.svg", "buttons/iconstop-2.png", 24, 24, State::Hot},
    Picture{"box_min.svg", "buttons/min-1.png", 28, 28, State::Normal},
    Picture{"box_min.svg", "buttons/min-2.png", 28, 28, State::Hot},
    Picture{"box_min.svg", "buttons/min-3.png", 28, 28, State::Down},
    Picture{"box_close.svg", "buttons/Close-1.png", 28, 28, State::Normal},
    Picture{"box_close.svg", "buttons/Close-2.png", 28, 28, State::Hot},
    Picture{"box_close.svg", "buttons/Close-3.png", 28, 28, State::Down},
    Picture{"slider_track.svg", "controls/Indicator-bar-back.png", 300, 16, State::Normal},
    Picture{"slider_track.svg", "controls/Indicator-bar-back-sm.png", 160, 12, State::Normal},
    Picture{"dpi_indicator.svg", "controls/dpi-indicator-x.png", 20, 24, State::Normal},
    Picture{"dpi_indicator_y.svg", "controls/dpi-indicator-y.png", 20, 24, State::Normal},
    Picture{"checkbox_checked.svg", "controls/checkbox-2.png", 18, 18, State::Normal},
    Picture{"flag_delay.svg", "controls/macro-action-item-flag-delay.png", 16, 16, State::Normal},
    Picture{"flag_key_down.svg", "controls/macro-action-item-flag-down.png", 16, 16, State::Normal},
    Picture{"flag_key_up.svg", "controls/macro-action-item-flag-up.png", 16, 16, State::Normal},
    Picture{"flag_mouse_down.svg", "controls/macro-action-item-mouse-flag-down.png", 16, 16,
            State::Normal},
    Picture{"flag_mouse_up.svg", "controls/macro-action-item-mouse-flag-up.png", 16, 16,
            State::Normal},
    Picture{"scroll_top.svg", "controls/scroll-bar-top-button.png", 16, 16, State::Normal},
    Picture{"scroll_bottom.svg", "controls/scroll-bar-bottom-button.png", 16, 16, State::Normal},
};

constexpr const char* kLogoSource = "logo.svg";
constexpr const char* kIconFile = "icons/logo.ico";
constexpr const char* kAppIconFile = "icons/zor.png";
// Receives the logo's bytes unchanged, beside the PNG rendered from it.
constexpr const char* kAppIconSvgFile = "icons/zor.svg";
constexpr int kAppIconSize = 256;
// The order here is the order of the entries in the ICO file. A side above 256 cannot be told in
// its size fields.
constexpr std::array kIconSizes{16, 24, 32, 48, 256};
// The sizes the desktop's hicolor theme gets beside its scalable picture.
constexpr std::array kThemeSizes{16, 24, 32, 48, 64, 128, 256};

// ICO container: 6-byte directory, 16-byte entries, then the PNG data of each entry.
constexpr std::uint16_t kIcoTypeIcon = 1;
// These two sizes have to agree with what IcoOf writes: three 16-bit fields make 6 bytes, and four
// bytes, two 16-bit and two 32-bit fields make 16. A field added there without a change here would
// shift every offset.
constexpr std::uint32_t kIcoDirSize = 6;
constexpr std::uint32_t kIcoEntrySize = 16;
constexpr std::uint16_t kIcoPlanes = 1;
constexpr std::uint16_t kIcoBitsPerPixel = 32;
constexpr int kIcoFullSize = 256;  // stored as 0 in the one-byte size fields

// Recolours by replacing text in the SVG before it is rendered. The match is exact to the byte, so
// a colour spelt in capitals or in another notation keeps its normal look in all states.
QByteArray SourceFor(const QByteArray& svg, State state) {
    if (state == State::Normal) return svg;
    const Swap& swap = state == State::Hot ? kHotSwap : kDownSwap;
    QByteArray out = svg;
    // Each replacement also sees the result of the one before. That works because no new colour
    // equals a source colour still to be searched; a face swapped to "#3a4450" would be changed
    // again by the edge line.
    out.replace(kFaceColour, swap.face);
    out.replace(kEdgeColour, swap.edge);
    out.replace(kMarkColour, swap.mark);
    return out;
}

// Draws the SVG over the full width and height on a transparent ground. Returns false for data
// that is no valid SVG, and leaves `out` untouched then.
bool Render(const QByteArray& svg, int width, int height, QImage& out) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return false;
    out = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Without this, the places the drawing leaves bare would
    // show leftovers from memory.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing is stretched to the rectangle, so a source with other proportions comes out
    // distorted instead of with borders.
    renderer.render(&painter, QRectF(0, 0, width, height));
    return true;
}

bool ReadFile(const QString& path, QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    data = file.readAll();
    return true;
}

bool WriteFile(const QString& path, const QByteArray& data) {
    // mkpath makes all missing folders and also succeeds when they exist, so the targets'
    // subfolders need no preparation.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    // The file is replaced in place. A write that takes fewer bytes than given counts as a
    // failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Looks at the pixels because Render makes every image with an alpha channel, even one whose
// drawing covers it fully.
bool Opaque(const QImage& image) {
    if (!image.hasAlphaChannel()) return true;
    // Gives every pixel the 32-bit layout of QRgb, which the cast of the scan line below relies
    // on.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // One pixel that is not fully opaque settles it, so pictures with clear corners are
            // done early.
            if (qAlpha(line[x]) != 255) return false;
        }
    }
    return true;
}

// An opaque picture is stored without an alpha channel: a quarter less to inflate at every
// start, and it needs no conversion before it is drawn.
QByteArray PngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    (Opaque(image) ? image.convertToFormat(QImage::Format_RGB32) : image).save(&buffer, "PNG");
    return png;
}

void PutU8(QByteArray& out, std::uint8_t v) {
    out.append(static_cast<char>(v));
}

// Low byte first, as the ICO format wants it whatever the machine's own order: 0x0120 becomes 20
// 01.
void PutU16(QByteArray& out, std::uint16_t v) {
    PutU8(out, static_cast<std::uint8_t>(v & 0xFFu));
    PutU8(out, static_cast<std::uint8_t>(v >> 8));
}

// The low half goes first, and each half is little-endian in turn: 0x00012345 becomes 45 23 01 00.
void PutU32(QByteArray& out, std::uint32_t v) {
    PutU16(out, static_cast<std::uint16_t>(v & 0xFFFFu));
    PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

// Packs finished PNGs into one icon file. sizes[i] is the side of pngs[i], so both spans need the
// same order and `sizes` must not be the shorter one.
QByteArray IcoOf(std::span<const QByteArray> pngs, std::span<const int> sizes) {
    QByteArray ico;
    PutU16(ico, 0);
    PutU16(ico, kIcoTypeIcon);
    PutU16(ico, static_cast<std::uint16_t>(pngs.size()));
    // Offsets count from the start of the file, so the first picture follows the directory and all
    // entries. With five pictures that is 6 + 16 * 5 = 86; if the first PNG has 500 bytes, the
    // second starts at 586.
    auto offset = static_cast<std::uint32_t>(kIcoDirSize + kIcoEntrySize * pngs.size());
    for (std::size_t i = 0; i < pngs.size(); ++i) {
        // A byte ends at 255, and the format reads 0 as 256. A side of 48 is stored as 48.
        const auto side = static_cast<std::uint8_t>(sizes[i] >= kIcoFullSize ? 0 : sizes[i]);
        PutU8(ico, side);
        PutU8(ico, side);
        PutU8(ico, 0);  // no palette
        PutU8(ico, 0);
        PutU16(ico, kIcoPlanes);
        PutU16(ico, kIcoBitsPerPixel);
        PutU32(ico, static_cast<std::uint32_t>(pngs[i].size()));
        PutU32(ico, offset);
        offset += static_cast<std::uint32_t>(pngs[i].size());
    }
    // Appended in the order of the entries and without gaps, as the offsets computed above assume.
    for (const QByteArray& png : pngs) ico.append(png);
    return ico;
}

// Returns the exit code, so a caller can report and leave in one statement.
int Fail(const QString& what) {
    std::fprintf(stderr, "zor_render_pictures: %s\n", qPrintable(what));
    return 1;
}

// Makes the pictures first, then the icons from the logo. The first failure ends the run, and
// files written up to then stay in place.
int Run(const QString& svgDir, const QString& outDir) {
    const QDir src(svgDir);
    const QDir out(outDir);
    for (const Picture& picture : kPictures) {
        QByteArray svg;
        // Read afresh for each entry, also when the source is the same as before, so each state
        // starts from the normal colours.
        if (!ReadFile(src.filePath(picture.source), svg))
            return Fail(QString("cannot read ") + picture.source);
        QImage image;
        if (!Render(SourceFor(svg, picture.state), picture.width, picture.height, image))
            return Fail(QString("bad picture ") + picture.source);
        if (!WriteFile(out.filePath(picture.target), PngOf(image)))
            return Fail(QString("cannot write ") + picture.target);
    }

    QByteArray logo;
    if (!ReadFile(src.filePath(kLogoSource), logo)) return Fail("cannot read the logo");
    std::vector<QByteArray> pngs;
    // Each size is rendered from the SVG itself rather than scaled down from a larger picture, and
    // is pushed in the order of kIconSizes, which IcoOf needs to pair them.
    for (const int size : kIconSizes) {
        QImage image;
        if (!Render(logo, size, size, image)) return Fail("bad logo");
        pngs.push_back(PngOf(image));
    }
    if (!WriteFile(out.filePath(kIconFile), IcoOf(pngs, kIconSizes)))
        return Fail("cannot write the icon");
    QImage appIcon;
    // The three steps run in this order and stop at the first that fails, all under the one
    // message below. The SVG is stored as it was read.
    if (!Render(logo, kAppIconSize, kAppIconSize, appIcon) ||
        !WriteFile(out.filePath(kAppIconFile), PngOf(appIcon)) ||
        !WriteFile(out.filePath(kAppIconSvgFile), logo))
        return Fail("cannot write the application icon");
    return 0;
}

// The application icon in an icon theme's layout: <size>x<size>/apps/<name>.png and
// scalable/apps/<name>.svg.
int RunIconTheme(const QString& logoPath, const QString& themeDir, const QString& name) {
    QByteArray logo;
    if (!ReadFile(logoPath, logo)) return Fail("cannot read the logo");
    const QDir out(themeDir);
    // Renders from the one logo at each size and creates the size's folder through WriteFile. As
    // in Run, a failure leaves the sizes already written.
    for (const int size : kThemeSizes) {
        QImage image;
        if (!Render(logo, size, size, image)) return Fail("bad logo");
        // Both places marked %1 take the size and %2 takes the name: 48 and "zor" give
        // "48x48/apps/zor.png".
        const QString target = QString("%1x%1/apps/%2.png").arg(size).arg(name);
        if (!WriteFile(out.filePath(target), PngOf(image))) return Fail("cannot write " + target);
    }
    if (!WriteFile(out.filePath("scalable/apps/" + name + ".svg"), logo))
        return Fail("cannot write the scalable icon");
    return 0;
}

}  // namespace
}  // namespace zor

int main(int argc, char** argv) {
    // Five arguments are the program, the option and its three values. The QByteArray makes ==
    // compare the text; two plain char pointers would be compared by address.
    if (argc == 5 && QByteArray(argv[1]) == "--icon-theme") {
        return zor::RunIconTheme(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                 QString::fromLocal8Bit(argv[4]));
    }
    // Also reached when the option comes with the wrong number of values, unless that leaves three
    // arguments in all. The exit code 2 sets wrong usage apart from the 1 of a failed run.
    if (argc != 3) {
        std::fprintf(stderr,
                     "usage: zor_render_pictures <svg folder> <picture folder>\n"
                     "       zor_render_pictures --icon-theme <logo svg> <theme folder> <name>\n");
        return 2;
    }
    return zor::Run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
}
