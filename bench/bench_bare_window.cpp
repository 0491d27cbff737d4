// The bare reference: a Qt Widgets program that shows one window.
#include "startupprobe.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    StartupProbe::FirstExpose probe;
    app.installEventFilter(&probe);
    QLabel window(QStringLiteral("Dalvent's Ruvud Zelvo Generator"));
    window.show();
    return QApplication::exec();
}
