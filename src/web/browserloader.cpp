#include "browserloader.h"

#include "browsermodule.h"
#include "platform/messagebox.h"
#include "platform/sharedglcontext.h"
#include "platform/windowowner.h"
#include "platform/windowplacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QAccessible>
#include <QLibrary>
#include <QWidget>

#include <unistd.h>

namespace {

QString g_modulePath;
RuvudBrowserCreate g_create = nullptr;
RuvudBrowserGoToStart g_goToStart = nullptr;

// The name the window is kept by.
const QString WindowName = QStringLiteral("frmBrowser");

// Opens the module once; on failure returns false with the reason.
bool openModule(QString& problem)
{
    if (g_create != nullptr)
        return true;

    // The web engine's sandbox refuses to start as root; a normal user keeps it.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The engine shows a page's content to screen readers only when asked
    // to, and that costs every page: asked while the desktop's accessibility
    // is on (a reader, or another assistive program, is listening).
    // The engine of Qt 6.11 leaves the renderer's side of it off even then,
    // so the page's tree stays empty; Chromium's own switch turns it on (the
    // switch is harmless on the engines that do not need it).
    if (QAccessible::isActive()) {
        if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
            qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
        const QByteArray renderer = QByteArrayLiteral("--force-renderer-accessibility");
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.split(' ').contains(renderer)) {
            flags += (flags.isEmpty() ? QByteArray() : QByteArrayLiteral(" ")) + renderer;
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
    }

    // The web engine draws with contexts that share one OpenGL context; it
    // must exist before the engine is loaded.
    SharedGlContext::create();
    // QLibrary adds the platform's prefix and suffix to each place; the first
    // that loads is the module. The module stays loaded to the end of the
    // run: the web engine cannot be unloaded once it has started.
    QLibrary library;
    library.setLoadHints(QLibrary::PreventUnloadHint);
    QStringList failures;
    for (const QString& candidate : BrowserLoader::moduleCandidates()) {
        library.setFileName(candidate);
        if (library.load())
            break;
        failures << library.errorString();
    }
    if (!library.isLoaded()) {
        problem = failures.join(QStringLiteral("\r"));
        return false;
    }
    auto check
        = reinterpret_cast<RuvudBrowserProblem>(library.resolve(BrowserModule::ProblemSymbol));
    auto create
        = reinterpret_cast<RuvudBrowserCreate>(library.resolve(BrowserModule::CreateSymbol));
    auto goToStart
        = reinterpret_cast<RuvudBrowserGoToStart>(library.resolve(BrowserModule::GoToStartSymbol));
    if (check == nullptr || create == nullptr || goToStart == nullptr) {
        problem = QStringLiteral("The browser module %1 is not complete.").arg(library.fileName());
        return false;
    }
    if (const char* reason = check()) {
        problem = QString::fromUtf8(reason);
        return false;
    }
    g_create = create;
    g_goToStart = goToStart;
    return true;
}

// The window closes itself for good (it is deleted a moment after it is
// closed): once hidden it no longer counts as loaded, even before it is gone.
QWidget* liveWindow()
{
    QWidget* window = WindowOwner::window(WindowName);
    return window != nullptr && window->isVisible() ? window : nullptr;
}

} // namespace

namespace BrowserLoader {

QWidget* window()
{
    return liveWindow();
}

QStringList moduleCandidates()
{
    if (!g_modulePath.isEmpty())
        return { g_modulePath };
    // Next to the program in the build folder; installed, in the private
    // library folder beside the program's own folder, wherever the tree was
    // installed.
    const QDir programDir(QCoreApplication::applicationDirPath());
    const QLatin1String name(BrowserModule::FileBaseName);
    return {
        programDir.filePath(name),
        QDir::cleanPath(programDir.filePath(
            QStringLiteral("../%1/%2").arg(QLatin1String(RUVUD_BROWSER_PRIVATE_LIBDIR), name))),
    };
}

QString unavailableText(const QString& detail)
{
    QString text = QStringLiteral(
        "The built-in web browser could not be started, so the page cannot be shown.");
    if (!detail.isEmpty())
        text += QStringLiteral("\r\r") + detail;
    return text;
}

bool moduleLoaded()
{
    return g_create != nullptr;
}

QWidget* load()
{
    if (QWidget* loaded = liveWindow())
        return loaded;

    QString problem;
    if (!openModule(problem)) {
        MessageBox::show(nullptr, unavailableText(problem), QStringLiteral("Web Browser"),
            MessageBox::Icon::Critical, MessageBox::Buttons::Ok);
        return nullptr;
    }
    // The run's window owner deletes the window before the application
    // object goes, so the web engine shuts down in order.
    QWidget* window = g_create();
    WindowOwner::adopt(WindowName, window);
    return window;
}

QWidget* open()
{
    if (QWidget* loaded = liveWindow()) {
        g_goToStart(loaded);
        return loaded;
    }
    return load();
}

void showModeless(QWidget* window)
{
    if (window != nullptr)
        WindowPlacement::bringForward(window);
}

namespace Testing {

void setModulePath(const QString& path)
{
    g_modulePath = path;
}

} // namespace Testing

} // namespace BrowserLoader
