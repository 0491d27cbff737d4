/*
 * Maps a row's name to the action that brings its window up, mostly by driving the main window's
 * own menu items and controls. Windows that stay open beside the main one are returned to the
 * caller, while the other rows return null after their command has run. closeAll() then undoes
 * what a row left behind, including the link handler and the site hosts.
 */
#include "support/windowopener.h"

#include <QAction>
#include <QAbstractButton>
#include <QDesktopServices>
#include <QLabel>
#include <QTest>

#include "luck/frmZelvo.h"
#include "shell/frmHelp.h"
#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/menuitem.h"
#include "web/browserloader.h"
#include "web/linktable.h"

QWidget* WindowOpener::open(const QString& what)
{
    const auto trigger = [this](const char* name) {
        triggerNow(namedChild<QAction>(m_main, QLatin1String(name)), &m_main);
    };
    if (what == QStringLiteral("main"))
        return &m_main;
    if (what == QStringLiteral("splash")) {
        auto* splash = new frmSplash;
        // Held through a QPointer, so closeAll() may delete it even if the splash has already
        // gone: the pointer is null by then.
        m_splash = splash;
        splash->show();
        return splash;
    }
    if (what == QStringLiteral("help")) {
        trigger("mnuAboutHelp");
        return frmHelp::current();
    }
    if (what == QStringLiteral("browser")) {
        QWidget* browser = BrowserLoader::load();
        BrowserLoader::showModeless(browser);
        return browser;
    }
    if (what == QStringLiteral("browser unavailable")) {
        BrowserLoader::Testing::setModulePath(QStringLiteral("/nonexistent/libruvud_browser.so"));
        BrowserLoader::load();
    } else if (what == QStringLiteral("Custom")) {
        QTest::mouseClick(namedChild<QLabel>(m_main, QStringLiteral("Label1")), Qt::LeftButton);
    } else if (what == QStringLiteral("Rules 649")) {
        namedChild<QAbstractButton>(m_main, QStringLiteral("cmdrules_1"))->click();
    } else if (what == QStringLiteral("about")) {
        // No web browser can be started: the contact label says so.
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_noBrowser, "noSuchHandler");
        // The handler must be in place before the box opens. m_noBrowser has no slot of the given
        // name, so opening an http link fails.
        trigger("mnuAboutAbout");
    } else if (what == QStringLiteral("luck text")) {
        trigger("mnuFileZelvo");
    } else if (what == QStringLiteral("Exit")) {
        trigger("mnuFileExit");
    } else if (what == QStringLiteral("Print")) {
        trigger("mnuPrint");
    } else {
        qFatal("no such row: %s", qPrintable(what));
    }
    return nullptr;
}

void WindowOpener::closeAll()
{
    delete m_splash.data();
    delete frmHelp::current();
    if (QWidget* browser = BrowserLoader::window())
        browser->close();
    // Hidden rather than deleted, so the instance outlives the row.
    if (frmZelvo* zelvo = frmZelvo::existing())
        zelvo->hide();
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    Web::Testing::resetSiteHosts();
    m_main.cmdback_Click(0);
}
