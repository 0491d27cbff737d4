// The link commands of the running program against a loopback server: the
// first link command of the run (which opens the browser module and the web
// engine), from the click to the loaded page, printed as "first <ms>"; then,
// Repeats times over, the browser window closed and a link command given with
// the module already open, printed as "again <ms>", the median.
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

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Repeats = 7;

// Runs a link command and waits for its page's title on the browser window.
double timeLink(void (*command)(), const QString& title)
{
    QElapsedTimer clock;
    clock.start();
    command();
    QWidget* browser = BrowserLoader::window();
    if (browser == nullptr)
        return -1;
    QEventLoop loop;
    QObject::connect(browser, &QWidget::windowTitleChanged, &loop, [&](const QString& caption) {
        if (caption == title)
            loop.exit(0);
    });
    QTimer::singleShot(60000, &loop, [&] { loop.exit(1); });
    if (browser->windowTitle() != title && loop.exec() != 0)
        return -1;
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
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

    // The links alternate between two pages, each with the title the server gives it.
    const struct {
        void (*command)();
        QString title;
    } links[] = {
        { Web::imglotto649_Click, QStringLiteral("Page /ruvud649.html") },
        { Web::imgpick3_Click, QStringLiteral("Page /ontpick3.html") },
    };

    const double first = timeLink(links[0].command, links[0].title);
    if (first < 0)
        return 3;
    std::printf("first %.2f\n", first);
    std::fflush(stdout);

    std::vector<double> againMs;
    for (int i = 0; i < Repeats; ++i) {
        BrowserLoader::window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        const auto& link = links[(i + 1) % 2];
        const double again = timeLink(link.command, link.title);
        if (again < 0)
            return 3;
        againMs.push_back(again);
    }
    std::sort(againMs.begin(), againMs.end());
    std::printf("again %.2f\n", againMs[againMs.size() / 2]);
    std::fflush(stdout);
    delete BrowserLoader::window();
    return 0;
}
