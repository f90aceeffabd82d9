// A small window with one of each widget kind the accessibility tests operate from outside. Every
// operation leaves a visible trace in a label found by its accessible description.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace {

// Paints itself; only its accessible name tells a screen reader what it is.
class ColourSwatch : public QAbstractButton {
public:
    ColourSwatch(const QString& accessibleName, QWidget* parent) : QAbstractButton(parent) {
        // The class has no size hint of its own, so the fixed size is what the layout works with.
        setFixedSize(32, 32);
        setAccessibleName(accessibleName);
    }

protected:
    // The darker red is the only visible sign of the pressed state.
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), isDown() ? Qt::darkRed : Qt::red);
    }
};

// A label whose text reports one widget's state; tests find it by `description`.
QLabel* AddReport(QGridLayout* grid, int row, const QString& description, const QString& text) {
    // The parent is taken from the grid, so the grid must already be installed on a widget. `text`
    // is only the starting text and is not read from the control, so it must match the control's
    // starting value.
    auto* label = new QLabel(text, grid->parentWidget());
    label->setAccessibleDescription(description);
    grid->addWidget(label, row, 1);
    return label;
}

// Start values are set before the signals are connected, so filling the window does not run the
// handlers and the reports keep the texts they were created with. The layouts and widgets belong
// to the window, which deletes them.
void AddControls(QWidget* window, QGridLayout* grid) {
    int row = 0;
    auto* apply = new QPushButton("Apply", window);
    grid->addWidget(apply, row, 0);
    QLabel* applyReport = AddReport(grid, row++, "apply count", "Applied 0 times");
    auto* progress = new QProgressBar(window);
    progress->setAccessibleName("Apply progress");
    progress->setValue(0);
    grid->addWidget(progress, row, 2);
    // The count lives inside the lambda, which has to be mutable to change it between clicks. The
    // first click gives "Applied 1 times" and 25 on the bar, the fourth gives 100.
    QObject::connect(apply, &QPushButton::clicked, applyReport,
                     [applyReport, progress, count = 0]() mutable {
                         applyReport->setText(QString("Applied %1 times").arg(++count));
                         // From the fifth click on the product exceeds 100, the bar's default
                         // maximum, and is held there.
                         progress->setValue(std::min(100, 25 * count));
                     });

    auto* swatch = new ColourSwatch("Colour swatch", window);
    grid->addWidget(swatch, row, 0);
    // Deliberately without a name: the one control the unnamed-control check must report.
    grid->addWidget(new ColourSwatch({}, window), row, 2);
    QLabel* swatchReport = AddReport(grid, row++, "swatch report", "Swatch idle");
    // The chosen swatch stays down.
    QObject::connect(swatch, &QAbstractButton::clicked, swatchReport, [swatch, swatchReport] {
        // The clicked signal comes after the button has been released, so the state set here is
        // not undone by the end of the same click.
        swatch->setDown(true);
        swatchReport->setText("Swatch clicked");
    });

    auto* breathing = new QPushButton("Breathing", window);
    breathing->setCheckable(true);
    grid->addWidget(breathing, row, 0);
    QLabel* breathingReport = AddReport(grid, row++, "breathing report", "Breathing off");
    // Listens to toggled rather than clicked, so the report follows the state itself, also when
    // something other than a click changes it.
    QObject::connect(breathing, &QPushButton::toggled, breathingReport, [breathingReport](bool on) {
        breathingReport->setText(on ? "Breathing on" : "Breathing off");
    });

    auto* low = new QRadioButton("Low", window);
    auto* high = new QRadioButton("High", window);
    // Radio buttons with the same parent exclude each other by default, so choosing High clears
    // Low without any code here. They have no report: the checked state is the trace.
    low->setChecked(true);
    grid->addWidget(low, row, 0);
    grid->addWidget(high, row++, 1);

    auto* invert = new QCheckBox("Invert", window);
    grid->addWidget(invert, row, 0);
    QLabel* invertReport = AddReport(grid, row++, "invert report", "Invert off");
    QObject::connect(invert, &QCheckBox::toggled, invertReport, [invertReport](bool on) {
        invertReport->setText(on ? "Invert on" : "Invert off");
    });

    auto* brightness = new QSlider(Qt::Horizontal, window);
    // A slider shows no text that could identify it, so the name has to be given explicitly. The
    // spin box, the line edit and the list below are named for the same reason.
    brightness->setAccessibleName("Brightness");
    brightness->setRange(0, 10);
    brightness->setValue(5);
    grid->addWidget(brightness, row, 0);
    QLabel* brightnessReport = AddReport(grid, row++, "brightness report", "Brightness 5");
    QObject::connect(
        brightness, &QSlider::valueChanged, brightnessReport,
        [brightnessReport](int v) { brightnessReport->setText(QString("Brightness %1").arg(v)); });

    auto* dpi = new QSpinBox(window);
    dpi->setAccessibleName("DPI");
    // Must come before setValue: a spin box starts with the range 0 to 99, which would cut 800
    // down to 99.
    dpi->setRange(100, 16000);
    // One step up or down moves the value by 100, so from 800 the report goes to "DPI 900" or "DPI
    // 700".
    dpi->setSingleStep(100);
    dpi->setValue(800);
    grid->addWidget(dpi, row, 0);
    QLabel* dpiReport = AddReport(grid, row++, "dpi report", "DPI 800");
    QObject::connect(dpi, &QSpinBox::valueChanged, dpiReport,
                     [dpiReport](int v) { dpiReport->setText(QString("DPI %1").arg(v)); });

    auto* name = new QLineEdit(window);
    name->setAccessibleName("Profile name");
    grid->addWidget(name, row, 0);
    // The trailing space is intended: clearing the field later produces the same text, "Name "
    // followed by nothing.
    QLabel* nameReport = AddReport(grid, row++, "name report", "Name ");
    QObject::connect(name, &QLineEdit::textChanged, nameReport,
                     [nameReport](const QString& text) { nameReport->setText("Name " + text); });

    auto* profiles = new QListWidget(window);
    profiles->setAccessibleName("Profiles");
    profiles->addItems({"PROFILE1", "PROFILE2", "PROFILE3"});
    // In the list's default single selection mode this also selects the row, which is what the
    // starting report says.
    profiles->setCurrentRow(0);
    grid->addWidget(profiles, row, 0);
    QLabel* profileReport = AddReport(grid, row++, "profile report", "Selected PROFILE1");
    // What an assistive technology changes is the selection, not the current row.
    QObject::connect(
        profiles, &QListWidget::itemSelectionChanged, profileReport, [profiles, profileReport] {
            const QList<QListWidgetItem*> items = profiles->selectedItems();
            // The selection can be empty, and the first item may only be read when it is not.
            profileReport->setText("Selected " + (items.isEmpty() ? "none" : items[0]->text()));
        });

    auto* polling = new QComboBox(window);
    polling->setAccessibleDescription("polling rate");
    polling->addItems({"125 Hz", "500 Hz", "1000 Hz"});
    auto* pollingLabel = new QLabel("Polling rate", window);
    // Ties the visible label to the box, which gets a description but no accessible name of its
    // own.
    pollingLabel->setBuddy(polling);
    grid->addWidget(pollingLabel, row, 2);
    grid->addWidget(polling, row, 0);
    QLabel* pollingReport = AddReport(grid, row++, "polling report", "Rate 125 Hz");
    QObject::connect(polling, &QComboBox::currentTextChanged, pollingReport,
                     [pollingReport](const QString& t) { pollingReport->setText("Rate " + t); });

    auto* tabs = new QTabBar(window);
    tabs->setAccessibleName("Pages");
    auto* pages = new QStackedWidget(window);
    // Each round adds one tab and one page, so both have the same index. The handler below relies
    // on this when it passes the tab's index on to the stack.
    for (const char* page : {"Buttons", "Performance", "Lighting"}) {
        tabs->addTab(page);
        pages->addWidget(new QLabel(QString("%1 page").arg(page), pages));
    }
    grid->addWidget(tabs, row, 0);
    grid->addWidget(pages, row, 2);
    QLabel* tabReport = AddReport(grid, row++, "tab report", "Page 0");
    QObject::connect(tabs, &QTabBar::currentChanged, tabReport, [tabReport, pages](int i) {
        pages->setCurrentIndex(i);
        // Counts from zero, so choosing "Lighting" reports "Page 2".
        tabReport->setText(QString("Page %1").arg(i));
    });

    auto* open = new QPushButton("Open dialog", window);
    grid->addWidget(open, row, 0);
    QLabel* dialogReport = AddReport(grid, row++, "dialog report", "Dialog not shown");
    // exec() runs its own event loop and returns only when the dialog has closed, so until then
    // the report keeps its previous text. The dialog lives on the stack and takes its child
    // widgets with it when the handler ends.
    QObject::connect(open, &QPushButton::clicked, window, [window, dialogReport] {
        // Without a frame there is no title bar to close it by, but the window title set below can
        // still be used to find it.
        QDialog dialog(window, Qt::Dialog | Qt::FramelessWindowHint);
        dialog.setModal(true);
        dialog.setWindowTitle("Confirm");
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel("Write the profile?", &dialog));
        auto* buttons = new QDialogButtonBox(&dialog);
        buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        buttons->addButton("CANCEL", QDialogButtonBox::RejectRole);
        layout->addWidget(buttons);
        // The button box only announces which role was pressed; without these two connections
        // neither button would close the dialog.
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // Leaving the dialog with Escape also counts as rejected.
        const bool accepted = dialog.exec() == QDialog::Accepted;
        dialogReport->setText(accepted ? "Dialog accepted" : "Dialog rejected");
    });
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the first widget is created. As the windows below are declared after it,
    // they are also destroyed before it.
    QApplication app(argc, argv);

    QWidget window;
    window.setWindowTitle("Demo settings");
    auto* grid = new QGridLayout(&window);
    // The grid has been installed on the window by now, as AddReport needs for the parent of its
    // labels.
    AddControls(&window, grid);
    window.show();
    window.activateWindow();

    // Having no parent makes this a second top-level window of the same program, independent of
    // the main one.
    QWidget overlay(nullptr, Qt::Window | Qt::FramelessWindowHint);
    overlay.setWindowTitle("Overlay");
    auto* layout = new QVBoxLayout(&overlay);
    auto* hide = new QPushButton("Hide overlay", &overlay);
    layout->addWidget(hide);
    // Hiding leaves the object alive, which suits a window that lives on the stack of main.
    QObject::connect(hide, &QPushButton::clicked, &overlay, &QWidget::hide);
    overlay.show();

    // By default Qt ends this loop once the last open window has been closed.
    return QApplication::exec();
}
