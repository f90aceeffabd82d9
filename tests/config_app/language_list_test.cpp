// The opened language list as drawn with the program's look: each item's text against the
// background it is drawn on, measured from the picture.
#include <QAbstractItemView>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

#include "tests/config_app/config_window_fixture.h"
#include "ui/tui_language.h"

namespace zor::test {
namespace {

double Luminance(QRgb colour) {
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
           0.0722 * linear(qBlue(colour));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What shows of `picture` over a desktop of `under`: a list that is not opaque shows what lies
// beneath it.
QImage Over(const QImage& picture, Qt::GlobalColor under) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(under);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    return flat;
}

struct ItemInk {
    QRgb background = 0;
    QRgb text = 0;
    int textPixels = 0;
};

// The background is the item's most common colour; the text is the most common colour of the
// rest (the glyphs' fully covered pixels outnumber each shade of their soft edges).
ItemInk MeasureItem(const QImage& picture, const QRect& item) {
    std::map<QRgb, int> counts;
    for (int y = item.top(); y <= item.bottom(); ++y) {
        for (int x = item.left(); x <= item.right(); ++x) ++counts[picture.pixel(x, y)];
    }
    ItemInk ink;
    ink.background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (colour == ink.background) continue;
        ink.textPixels += count;
        if (count > most) {
            most = count;
            ink.text = colour;
        }
    }
    return ink;
}

TEST_F(ConfigWindowTest, TheOpenedLanguageListIsReadableInEachLanguage) {
    const QDir out(QStringLiteral(ZOR_TEST_OUTPUT_DIR));
    ASSERT_TRUE(ApplyStyleSheet(fs::path(ZOR_BIN_DIR)));
    window->show();
    window->SelectTab(3);
    auto* box = Find<QComboBox>("PopBoxLanguage");
    QAbstractItemView* view = box->view();
    for (const char* language : {"0409", "0804", "0407"}) {
        SCOPED_TRACE(language);
        const int current =
            box->findText(TuiLanguage::GetLanguageLongNameByShortID(QString::fromLatin1(language)));
        ASSERT_GE(current, 0);
        window->PopBoxLanguageChange(current);
        box->showPopup();
        ASSERT_TRUE(WaitForWindow([&] { return view->isVisible(); }));
        // As opened the current item is selected; then the pointer rests on each other item.
        for (int hovered = -1; hovered < box->count(); ++hovered) {
            if (hovered == current) continue;
            if (hovered >= 0) {
                QTest::mouseMove(view->viewport(),
                                 view->visualRect(box->model()->index(hovered, 0)).center());
            }
            const QImage picture = view->grab().toImage();
            const QString name =
                QStringLiteral("language_list_%1%2.png")
                    .arg(QLatin1String(language),
                         hovered < 0 ? QString() : QStringLiteral("_pointer%1").arg(hovered));
            EXPECT_TRUE(picture.save(out.filePath(name)));
            const QPoint origin = view->viewport()->mapTo(view, QPoint(0, 0));
            const QRect inside(origin, view->viewport()->size());  // within the list's frame
            for (const Qt::GlobalColor under : {Qt::white, Qt::black}) {
                const QImage shown = Over(picture, under);
                std::map<bool, std::set<QRgb>> backgrounds;  // by whether the item stands out
                for (int row = 0; row < box->count(); ++row) {
                    const char* state = row == hovered                   ? "hovered"
                                        : row == current && hovered < 0 ? "selected"
                                                                         : "normal";
                    SCOPED_TRACE(::testing::Message()
                                 << "item " << row << " " << state << " (pointer on " << hovered
                                 << ", over " << (under == Qt::white ? "white" : "black") << ")");
                    const QRect item = view->visualRect(box->model()->index(row, 0))
                                           .translated(origin)
                                           .intersected(inside)
                                           .adjusted(2, 1, -2, -1);
                    ASSERT_FALSE(item.isEmpty());
                    const ItemInk ink = MeasureItem(shown, item);
                    backgrounds[std::string_view(state) != "normal"].insert(ink.background);
                    EXPECT_GT(ink.textPixels, 20);  // the name was drawn
                    const double contrast = Contrast(ink.text, ink.background);
                    EXPECT_GE(contrast, 4.5) << std::hex << "text " << ink.text << " on "
                                             << ink.background << std::dec << ": " << contrast;
                }
                // The item under the pointer, or the current one, is told from the others.
                ASSERT_EQ(backgrounds[true].size(), 1U);
                EXPECT_FALSE(backgrounds[false].contains(*backgrounds[true].begin()));
            }
        }
        box->hidePopup();
        ASSERT_TRUE(WaitForWindow([&] { return !view->isVisible(); }));
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
}  // namespace zor::test
