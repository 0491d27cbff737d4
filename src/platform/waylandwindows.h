#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QResizeEvent;
class QWindow;

// What the program does for its windows on a Wayland desktop, where the
// compositor, not the program, places, stacks and decorates them.
class WaylandWindows : public QObject
{
    Q_OBJECT

public:
    // Before the application object exists: asks the compositor what it
    // offers and chooses the toolkit's settings from it. Where the compositor
    // draws the title bars, the toolkit is told not to draw its own: the
    // toolkit's check whether it could draw them starts OpenGL, which a run
    // that opens no page never needs. Where the compositor has no seat (no
    // keyboard or pointer at all), the toolkit's Wayland text input is left
    // out: it fails on a text box there. Settings the user made are kept.
    // Does nothing when the program will not run on Wayland.
    static void prepare();

    // Once the application object exists on Wayland: fixed-size windows come
    // back to their size whatever state the compositor or a title-bar button
    // asks for, and when a window that a modal box blocks is activated, the
    // compositor is asked to activate the box. Does nothing off Wayland.
    static void install();

    // Before the application object goes, after the program's own windows:
    // Qt 6.4's Wayland client can deadlock in its display's teardown (its
    // event thread left waiting on a read that the interface thread prepared
    // and never finished), which left the program running after File > Exit
    // with its main window on screen. There the rest of the teardown gets two
    // seconds, after which the process ends with this status. Does nothing
    // off Wayland or on a later Qt.
    static void boundTeardown(int status);

    // A window shown by ModalShow::exec() that has grown downward to
    // `grownOuterPixels` (title bar included) from the outer height it was
    // placed at, `placedOuterPixels`: where a window placed there, as
    // compositors place a new window (centred on the screen), would now run
    // past the bottom of the screen, it is mapped anew, and the compositor
    // places it whole on the screen at its new height. A client cannot read
    // or set its place on Wayland. Returns whether it was mapped anew; does
    // nothing off Wayland.
    static bool placeAgainIfPastScreen(
        QDialog& window, int grownOuterPixels, int placedOuterPixels);

    // What prepare() read from the compositor, for the tests.
    struct Offer {
        bool connected = false;
        bool serverSideDecorations = false;
        bool seat = false;
        // GNOME's or KDE's compositor, which keep a window's children above it.
        bool keepsChildrenAbove = false;
    };
    static Offer offer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WaylandWindows(QObject* parent);
    void watchStates(QWindow* window);
    static void stateApplied(QWindow* window);
    static bool sizeGiven(QWindow* window, const QResizeEvent* event);
    void raiseModal();

    bool m_raisePending = false;
};
