// How much smaller the window is drawn on a small screen, where it opens, and its kept place.
#include "config_app/screen_fit.h"

#include <gtest/gtest.h>

#include <fstream>

#include "config_app/window_place_file.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

// The factor is the smaller of the width and height ratios, held between kSmallestFit and 1. For
// 1024x600 the ratios are 1.024 and 0.9375, so the height decides; for 900x700 the width does,
// with 0.9. An empty rectangle leaves the window at full size.
TEST(ScreenFit, TheWindowIsDrawnSmallerOnlyWhereTheScreenIsSmaller) {
    struct Case {
        QRect available;
        double fit;
    };
    const QSize window(1000, 640);
    for (const Case& c : {
             Case{{0, 0, 1920, 1080}, 1.0},
             Case{{0, 0, 1000, 640}, 1.0},
             Case{{0, 0, 1024, 600}, 600.0 / 640},
             Case{{0, 0, 1093, 590}, 590.0 / 640},  // 1366x768 at 1.25 less a panel
             Case{{0, 0, 900, 700}, 0.9},
             Case{{0, 0, 320, 200}, kSmallestFit},  // past readable: a part shows instead
             Case{{}, 1.0},
         }) {
        EXPECT_DOUBLE_EQ(FitFactor(window, c.available), c.fit) << c.available.width();
    }
}

// Centred on the left screen means (1920-1000)/2 = 460 and (1050-640)/2 = 205. A kept place counts
// only if the whole window fits there: from (1000, 500) it would reach down to 1140, below both
// screens. A place kept at scale 2 is converted to the current scale, so (200, 100) becomes (400,
// 200).
TEST(ScreenFit, OpensWhereItWasLeftWhileThatStillFitsElseCentred) {
    const QSize size(1000, 640);
    const QRect left(0, 0, 1920, 1050);
    const QRect right(1920, 0, 1280, 1024);
    const std::vector<QRect> both{left, right};
    struct Case {
        const char* what;
        std::optional<WindowPlace> stored;
        double scale;
        std::vector<QRect> screens;
        QPoint opens;
    };
    for (const Case& c : {
             Case{"nothing kept", std::nullopt, 1.0, both, {460, 205}},
             Case{"kept on the other screen", WindowPlace{{2000, 100}, 1.0}, 1.0, both,
                  {2000, 100}},
             Case{"the other screen is gone", WindowPlace{{2000, 100}, 1.0}, 1.0, {left},
                  {460, 205}},
             Case{"partly off the screen", WindowPlace{{1000, 500}, 1.0}, 1.0, both, {460, 205}},
             Case{"kept at another scale", WindowPlace{{200, 100}, 2.0}, 1.0, both, {400, 200}},
         }) {
        EXPECT_EQ(OpeningPlace(size, left, c.screens, c.stored, c.scale), c.opens) << c.what;
    }
    // Larger than the screen: its title stays on it.
    EXPECT_EQ(OpeningPlace(size, QRect(0, 30, 800, 500), {}, std::nullopt, 1.0), QPoint(0, 30));
}

TEST(WindowPlaceFile, KeepsThePlaceAndRefusesAnythingElse) {
    const test::TempDir dir;
    const auto file = dir.Path() / "state" / "zor" / "zorcfg-window";
    EXPECT_FALSE(ReadWindowPlace(file));
    // The folders above the file do not exist yet, so the write has to make them. A negative
    // coordinate is a valid place.
    ASSERT_TRUE(WriteWindowPlace(file, {{-20, 340}, 1.25}));
    const std::optional<WindowPlace> read = ReadWindowPlace(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->topLeft, QPoint(-20, 340));
    EXPECT_DOUBLE_EQ(read->scale, 1.25);
    // A file counts only as two coordinates and a non-zero scale with nothing after them.
    for (const char* text : {"", "1 2", "1 2 0", "1 2 1 junk", "a b c"}) {
        // The unnamed stream is destroyed at the end of the statement, which flushes the text
        // before it is read back.
        std::ofstream(file) << text;
        EXPECT_FALSE(ReadWindowPlace(file)) << text;
    }
    EXPECT_FALSE(WriteWindowPlace({}, {{1, 2}, 1.0}));
    {
        const test::ScopedEnv state("XDG_STATE_HOME", (dir.Path() / "xdg").string());
        EXPECT_EQ(WindowPlacePath(), dir.Path() / "xdg" / "zor" / "zorcfg-window");
    }
}

}  // namespace
}  // namespace zor
