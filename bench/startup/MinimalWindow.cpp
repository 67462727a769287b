// Baseline: the least a Qt Widgets program does to show one empty window.
// With "--text" the window shows one line of text, so the baseline also pays
// for reading the system's fonts and drawing glyphs, as every real window does.
#include "ReadyWhenExposed.h"

#include <QApplication>
#include <QLabel>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(796, 542);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("Clipboard"), &window))->move(10, 10);
    window.show();
    reportReadyWhenExposed(window);
    return app.exec();
}
