// A link command of the running program, from the click to the loaded page of
// a loopback server; prints the milliseconds. With the argument "open", only
// the time to open the browser module (and so the web engine's libraries).
#include "loopbackserver.h"

#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/ruvudapplication.h"
#include "web/browserloader.h"
#include "web/linkcommands.h"
#include "web/linktable.h"

#include <QElapsedTimer>
#include <QLibrary>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    LoopbackServer server;
    Web::Testing::setSiteHost(Web::Site::Results, server.host());
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    frmmain window;
    Startup::attachFeatures(window);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;

    QElapsedTimer clock;
    clock.start();
    if (argc > 1 && std::strcmp(argv[1], "open") == 0) {
        QLibrary module(QStringLiteral(RUVUD_BROWSER_MODULE));
        const bool opened = module.load();
        std::printf("loaded %lld\n", static_cast<long long>(clock.elapsed()));
        return opened ? 0 : 3;
    }
    Web::imglotto649_Click();
    QWidget* browser = BrowserLoader::window();
    if (browser == nullptr)
        return 3;
    const QString title = QStringLiteral("Page /ruvud649.html");
    QObject::connect(browser, &QWidget::windowTitleChanged, &app, [&](const QString& caption) {
        if (caption == title) {
            std::printf("loaded %lld\n", static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    const int status = QApplication::exec();
    delete BrowserLoader::window();
    return status;
}
