// The floor for zorcfg's start-up: one plain Qt widget of the main window's size. On its first
// paint it prints the steady clock's time (nanoseconds), which other processes can compare.
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 640;

class BareWindow final : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter(this).fillRect(event->rect(), Qt::darkGray);
        if (painted_) return;
        painted_ = true;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::printf("first paint %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stdout);
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BareWindow window;
    window.setFixedSize(kWidth, kHeight);
    window.show();
    return QApplication::exec();
}
