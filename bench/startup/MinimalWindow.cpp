// Baseline: the least a Qt Widgets program does to show one empty window.
#include "ReadyWhenExposed.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(796, 542);
    window.show();
    reportReadyWhenExposed(window);
    return app.exec();
}
