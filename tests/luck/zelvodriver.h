#pragma once

// Drives the luck-text window in tests: opens it through a command, as the
// user does, and closes it the ways a user can.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "luck/frmZelvo.h"
#include "luck/luckcommands.h"
#include "support/findchild.h"

namespace ZelvoDriver {

inline QPlainTextEdit* text1(frmZelvo& window)
{
    return namedChild<QPlainTextEdit>(window, QStringLiteral("Text1"));
}

inline QLabel* lblinstruct(frmZelvo& window)
{
    return namedChild<QLabel>(window, QStringLiteral("lblinstruct"));
}

inline QTimer* timer1(frmZelvo& window)
{
    return namedChild<QTimer>(window, QStringLiteral("Timer1"));
}

// Types `text` into the box key by key; a line break is the Return key.
inline void type(QPlainTextEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::keyClicks(edit, QString(c));
    }
}

// The ways a user closes the window.
enum class CloseBy { Ok, CloseBox, Escape };

inline void closeWindow(frmZelvo& window, CloseBy how)
{
    switch (how) {
    case CloseBy::Ok:
        QTest::mouseClick(namedChild<QPushButton>(window, QStringLiteral("CMDOK")), Qt::LeftButton);
        break;
    case CloseBy::CloseBox:
        // The request the platform sends when the title bar's close box is used.
        window.windowHandle()->close();
        break;
    case CloseBy::Escape:
        QTest::keyClick(text1(window), Qt::Key_Escape);
        break;
    }
}

// A window shown again is activated by the platform. The offscreen platform
// does so only the first time, and keeps the hidden window as its focus
// window, so that asking it to activate the window again does nothing: the
// test moves the focus to a small window of its own first, as the platform
// would on the hide, and then asks for the window.
inline void activate(QWidget* window)
{
    if (!QTest::qWaitForWindowExposed(window) || window->isActiveWindow())
        return;
    if (QGuiApplication::focusWindow() != window->windowHandle()) {
        window->activateWindow();
        return;
    }
    QWindow elsewhere;
    elsewhere.resize(1, 1);
    elsewhere.show();
    elsewhere.requestActivate();
    if (QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == &elsewhere; }, 1000)) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
    }
}

// Opens the window through the File command, runs `drive` once it is up and
// active, and returns when the window has been closed again (a command that
// runs after its activation, as the menu's does, is waited for). True when
// `drive` closed the window itself; otherwise the window is hidden here so
// that the test goes on.
inline bool openAndDrive(const std::function<void(frmZelvo&)>& drive,
    const std::function<void()>& open = &Luck::mnuFileZelvo_Click)
{
    bool driven = false;
    bool closedByDrive = false;
    // Polled: the window's modal loop runs the timer too.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, qApp, [&] {
        frmZelvo* window = frmZelvo::existing();
        if (window == nullptr || !window->isVisible() || !window->isModal())
            return;
        poll.stop();
        activate(window);
        if (QTest::qWaitForWindowActive(window)
            && QTest::qWaitFor([&] { return text1(*window)->hasFocus(); })) {
            drive(*window);
        }
        closedByDrive = !window->isVisible();
        window->hide();
        driven = true;
    });
    poll.start();
    open();
    if (!QTest::qWaitFor([&] { return driven; }))
        return false; // the command opened no window
    return closedByDrive;
}

// Opens the window, pastes `text` from the clipboard into it and closes it
// `how`: true when all of that happened.
inline bool pasteAndClose(const QString& text, CloseBy how)
{
    return openAndDrive([&](frmZelvo& window) {
        QApplication::clipboard()->setText(text);
        text1(window)->paste();
        closeWindow(window, how);
    });
}

inline void clickInstruct(frmZelvo& window)
{
    QTest::mouseClick(lblinstruct(window), Qt::LeftButton);
}

// A click on the label, and the slide it starts run to its end: true when
// the slide ended.
inline bool clickAndSlide(frmZelvo& window)
{
    clickInstruct(window);
    return QTest::qWaitFor([&] { return !timer1(window)->isActive(); });
}

} // namespace ZelvoDriver
