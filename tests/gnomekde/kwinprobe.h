#pragma once

#include <QList>
#include <QRect>
#include <QString>

// What KWin shows of the windows on its screen, read and driven through its
// own interfaces as a script of the user's would: a KWin script loaded over
// the session bus, whose output KWin writes into its log.
class KWinProbe
{
public:
    struct View {
        QString title;
        QString appId; // the desktop file name (Wayland) or the resource class (X11)
        qint64 pid = 0;
        bool active = false;
        QRect frame; // title bar and borders included
        QRect client; // the program's part of the window
    };

    // Whether KWin answers on the session bus and its log can be read.
    static bool available();

    // Every window KWin manages, and the screen's area for windows.
    static QList<View> views();
    static QRect screen();
    // This process's window with the title, or an empty view.
    static View ours(const QString& title);

    // Resizes this process's window with the title, as a window rule that
    // forces a size or a tiling script does (frame size in pixels).
    static bool forceSize(const QString& title, const QSize& frame);

    // Runs a script; what it printed with print(), line by line.
    static QStringList run(const QString& script);
};
