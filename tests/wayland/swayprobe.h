#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// What sway shows of the windows on its screen, read through its own
// interfaces as a panel or a script of the user's would: the window tree over
// its IPC socket (swaymsg), screenshots (grim), and a seat's cursor.
class SwayProbe
{
public:
    struct View {
        qint64 id = 0;
        QString title;
        QString appId;
        qint64 pid = 0;
        bool focused = false;
        QRect rect; // the window's content on screen, title bar not included
        QRect geometry; // the size the program drew first
        QRect content; // the program's part of the window, inside the borders
        int stacking = -1; // place among the floating windows, higher is on top
    };

    // Whether sway answers (the lane sets SWAYSOCK).
    static bool available();

    // Every window on the screen.
    static QList<View> views();
    // The window that has the keyboard, or an empty view.
    static View focused();
    // The window with this title, or an empty view.
    static View find(const QString& title);

    // Runs a sway command; whether sway took it.
    static bool command(const QString& command);
    // A click of the seat's pointer at a point of the screen.
    static bool click(const QPoint& at);
    // A screenshot of a part of the screen.
    static QImage grab(const QRect& area);
    // Types keys through the compositor's virtual keyboard (wtype arguments).
    static bool type(const QStringList& arguments);
};
