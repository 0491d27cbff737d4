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

namespace {

// The first of `places` that holds `file` (a program when `program`), or empty.
QString firstHolding(const QStringList& places, const QString& file, bool program)
{
    for (const QString& place : places) {
        const QFileInfo found(QDir(place).filePath(file));
        if (!place.isEmpty() && found.isFile() && (!program || found.isExecutable()))
            return found.filePath();
    }
    return QString();
}

} // namespace

extern "C" Q_DECL_EXPORT const char* ruvud_browser_problem()
{
    // Where the engine itself looks: a place named in its variable is the
    // only one it tries, and without the file there it ends the program.
    static QByteArray problem;
    const QString helper = QStringLiteral("QtWebEngineProcess");
    const QString processFromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    // The engine renders in a helper process.
    const bool helperFound = processFromEnvironment.isEmpty()
        ? !firstHolding({ QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath),
                            QCoreApplication::applicationDirPath() },
            helper, true)
               .isEmpty()
        : QFileInfo(processFromEnvironment).isFile()
            && QFileInfo(processFromEnvironment).isExecutable();
    if (!helperFound) {
        problem = (processFromEnvironment.isEmpty()
                ? QStringLiteral(
                    "The web engine's helper program QtWebEngineProcess was not found.")
                : QStringLiteral("The web engine's helper program was not found at %1 "
                                 "(QTWEBENGINEPROCESS_PATH).")
                      .arg(processFromEnvironment))
                      .toUtf8();
        return problem.constData();
    }
    // Its resources: the pages, pictures and texts it shows.
    const QString resources = QStringLiteral("qtwebengine_resources.pak");
    const QString resourcesFromEnvironment = qEnvironmentVariable("QTWEBENGINE_RESOURCES_PATH");
    const QString dataPath = QLibraryInfo::path(QLibraryInfo::DataPath);
    const QStringList resourcePlaces = resourcesFromEnvironment.isEmpty()
        ? QStringList { dataPath + QStringLiteral("/resources"), dataPath,
              QCoreApplication::applicationDirPath() }
        : QStringList { resourcesFromEnvironment };
    if (firstHolding(resourcePlaces, resources, false).isEmpty()) {
        problem = (resourcesFromEnvironment.isEmpty()
                ? QStringLiteral("The web engine's resources (%1) were not found.").arg(resources)
                : QStringLiteral("The web engine's resources (%1) were not found in %2 "
                                 "(QTWEBENGINE_RESOURCES_PATH).")
                      .arg(resources, resourcesFromEnvironment))
                      .toUtf8();
        return problem.constData();
    }
    return nullptr;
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
