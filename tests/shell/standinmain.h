/*
 * Gives tests a main window that counts the attempts to close it and stays open after each one.
 * The constructor builds the named menu items, then the client area, and connects the items
 * through MenuCommands, so a test can trigger an item, look at clientArea() and read closeRequests
 * while the window lives on.
 */
#pragma once

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "shell/menucommands.h"

// A main window with the real one's menu items, a dark-green client area and
// one green panel with a number label, which refuses to close.
class StandInMain : public QMainWindow
{
public:
    StandInMain()
    {
        setObjectName(QStringLiteral("frmmain"));
        auto* file = menuBar()->addMenu(QStringLiteral("&File"));
        file->setObjectName(QStringLiteral("mnuFile"));
        auto* about = menuBar()->addMenu(QStringLiteral("&About"));
        about->setObjectName(QStringLiteral("mnuAbout"));
        for (const char* name : { "mnuPrint", "mnuFileExit" })
            file->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        for (const char* name : { "mnuAboutHelp", "mnuAboutAbout" })
            about->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));

        auto* area = new QWidget;
        area->setFixedSize(546, 300);
        area->setAutoFillBackground(true);
        QPalette green = area->palette();
        green.setColor(QPalette::Window, QColor(0, 128, 0));
        area->setPalette(green);
        auto* panel = new QFrame(area);
        panel->setObjectName(QStringLiteral("fraMenu_1"));
        // Inside the 546 by 300 area this leaves 24 and 25 pixels at the sides, 22 above and 21
        // below, so the darker green shows all round the panel.
        panel->setGeometry(24, 22, 497, 257);
        panel->setAutoFillBackground(true);
        green.setColor(QPalette::Window, QColor(0, 192, 0));
        panel->setPalette(green);
        auto* number = new QLabel(QStringLiteral("*"), panel);
        number->setObjectName(QStringLiteral("lbl649_0"));
        number->setGeometry(40, 60, 60, 40);
        number->setAlignment(Qt::AlignCenter);
        number->setAutoFillBackground(true);
        number->setBackgroundRole(QPalette::Button);
        setCentralWidget(area);

        // Comes last, when the items and the central widget exist; the lambda looks the widget up
        // at each call.
        MenuCommands::connectItems(*this, [this] { return centralWidget(); });
    }

    QWidget* clientArea() const { return centralWidget(); }

    int closeRequests = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeRequests;
        event->ignore();
    }
};
