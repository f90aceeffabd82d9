// The floor for a Qt command-line program: a Qt Core application that prints one line and ends.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    const QCoreApplication app(argc, argv);
    std::printf("%s\n", qPrintable(QCoreApplication::applicationName()));
    return 0;
}
