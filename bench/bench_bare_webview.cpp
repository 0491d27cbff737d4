// The bare reference for a page load: a program linked with the web engine
// makes an off-the-record view and loads the same loopback page; prints the
// milliseconds from the request to the loaded page.
#include "loopbackserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    LoopbackServer server;
    QLabel first(QStringLiteral("first window"));
    first.show();
    if (!QTest::qWaitForWindowExposed(&first))
        return 2;

    QElapsedTimer clock;
    clock.start();
    auto* profile = new QWebEngineProfile;
    auto* view = new QWebEngineView;
    auto* page = new QWebEnginePage(profile, view);
    view->setPage(page);
    view->resize(436, 342);
    view->show();
    QObject::connect(page, &QWebEnginePage::loadFinished, &app, [&](bool) {
        std::printf("loaded %lld\n", static_cast<long long>(clock.elapsed()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    view->load(QUrl(server.url(QStringLiteral("/ruvud649.html"))));
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    const int status = QApplication::exec();
    delete view;
    delete profile;
    return status;
}
