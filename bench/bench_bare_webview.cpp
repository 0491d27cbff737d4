// The bare reference for the web figures: a program linked with the web
// engine that opens an off-the-record view on a loopback page at once. It
// prints "loaded" when the first page has loaded (the driver reads the time
// since the process started), then makes a second view the same way, with the
// engine already running, and prints "again <ms>", the milliseconds from its
// request to its loaded page.
#include "loopbackserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// An off-the-record view of its own, as the program's browser window has.
struct View {
    QWebEngineProfile profile;
    QWebEngineView view;
    View() { view.setPage(new QWebEnginePage(&profile, &view)); }
    ~View() { delete view.page(); }
};

} // namespace

int main(int argc, char** argv)
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    LoopbackServer server;

    QElapsedTimer clock;
    std::unique_ptr<View> second;
    auto first = std::make_unique<View>();
    const auto open = [&](View& view, const char* path, std::function<void()> loaded) {
        QObject::connect(
            view.view.page(), &QWebEnginePage::loadFinished, &app, [loaded](bool) { loaded(); });
        view.view.resize(436, 342);
        view.view.show();
        view.view.load(QUrl(server.url(QLatin1String(path))));
    };
    open(*first, "/ruvud649.html", [&] {
        if (second)
            return;
        std::printf("loaded 0\n");
        std::fflush(stdout);
        first->view.hide();
        clock.start();
        second = std::make_unique<View>();
        open(*second, "/ontpick3.html", [&] {
            std::printf("again %lld\n", static_cast<long long>(clock.elapsed()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    const int status = QApplication::exec();
    second.reset();
    first.reset();
    return status;
}
