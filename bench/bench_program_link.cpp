// The link commands of the running program against a loopback server: the
// first link command of the run (which opens the browser module and the web
// engine), from the click to the loaded page, printed as "first <ms>"; then,
// with that browser window closed, a second link command with the module
// already open, printed as "again <ms>".
#include "loopbackserver.h"

#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/ruvudapplication.h"
#include "platform/windowowner.h"
#include "web/browserloader.h"
#include "web/linkcommands.h"
#include "web/linktable.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Runs a link command and waits for its page's title on the browser window.
bool timeLink(void (*command)(), const QString& title, const char* word)
{
    QElapsedTimer clock;
    clock.start();
    command();
    QWidget* browser = BrowserLoader::window();
    if (browser == nullptr)
        return false;
    QEventLoop loop;
    QObject::connect(browser, &QWidget::windowTitleChanged, &loop, [&](const QString& caption) {
        if (caption == title)
            loop.exit(0);
    });
    QTimer::singleShot(60000, &loop, [&] { loop.exit(1); });
    if (browser->windowTitle() != title && loop.exec() != 0)
        return false;
    std::printf("%s %lld\n", word, static_cast<long long>(clock.elapsed()));
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    WindowOwner windows;
    LoopbackServer server;
    Web::Testing::setSiteHost(Web::Site::Results, server.host());
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    frmmain window;
    Startup::attachFeatures(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    if (!timeLink(Web::imglotto649_Click, QStringLiteral("Page /ruvud649.html"), "first"))
        return 3;
    BrowserLoader::window()->close();
    QCoreApplication::processEvents();
    if (!timeLink(Web::imgpick3_Click, QStringLiteral("Page /ontpick3.html"), "again"))
        return 3;
    delete BrowserLoader::window();
    return 0;
}
