#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class frmmain;

// Opens the program's windows by the names the desktop lanes give the rows of
// their tables: "main", "splash", "help", "browser", "browser unavailable",
// "Custom", "Rules 649", "about", "luck text", "Exit" and "Print".
class WindowOpener
{
public:
    explicit WindowOpener(frmmain& main)
        : m_main(main)
    {
    }

    // Opens what a row names; returns the window to read when it is not
    // modal. A command that opens a modal window runs at once, while the
    // caller's watcher is there to drive it, and null is returned.
    QWidget* open(const QString& what);

    // Closes what the rows opened, so that the next row starts from the game
    // menu with no other window of the program open.
    void closeAll();

private:
    frmmain& m_main;
    QPointer<QWidget> m_splash;
    // Takes the web links instead of a web browser, and cannot open them.
    QObject m_noBrowser;
};
