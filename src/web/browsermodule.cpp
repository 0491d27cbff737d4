// The entry points of the browser module, opened by BrowserLoader at run time.
#include "browsermodule.h"

#include "frmBrowser.h"
#include "shell/windowaccessibility.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>

namespace {

// A screen reader sees the browser as a window, named by its caption, as it
// sees the shell's secondary windows; registered as the module loads.
void showBrowserAsWindow()
{
    WindowAccessibility::addWindowClass(
        frmBrowser::staticMetaObject.className(), QAccessible::Window);
}

} // namespace

Q_CONSTRUCTOR_FUNCTION(showBrowserAsWindow)

extern "C" Q_DECL_EXPORT const char* ruvud_browser_problem()
{
    // The engine renders in a helper process; without it, it would end the program.
    static const QByteArray fromEnvironment = qgetenv("QTWEBENGINEPROCESS_PATH");
    const QStringList places {
        QString::fromLocal8Bit(fromEnvironment),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("QtWebEngineProcess")),
        QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
            .filePath(QStringLiteral("QtWebEngineProcess")),
    };
    for (const QString& place : places) {
        if (!place.isEmpty() && QFileInfo(place).isExecutable())
            return nullptr;
    }
    return "The web engine's helper program QtWebEngineProcess was not found.";
}

extern "C" Q_DECL_EXPORT QWidget* ruvud_browser_create()
{
    auto* window = new frmBrowser;
    window->Form_Load();
    return window;
}

extern "C" Q_DECL_EXPORT void ruvud_browser_go_to_start(QWidget* window)
{
    if (auto* browser = qobject_cast<frmBrowser*>(window))
        browser->goToStartAddress();
}
