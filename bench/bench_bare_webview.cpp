// The bare reference for the web figures: a program linked with the web
// engine that opens an off-the-record view on a loopback page at once. It
// prints "loaded" when the first page has loaded (the driver reads the time
// since the process started). Then, with the engine running, it closes the
// view it has and opens a new one the same way, Repeats times over, and
// prints "again <ms>", the median milliseconds from a request to its loaded
// page.
#include "loopbackserver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Repeats = 7;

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
    std::vector<double> againMs;
    std::unique_ptr<View> current;
    std::function<void()> openNext;

    const auto open = [&](const char* path, std::function<void()> loaded) {
        current = std::make_unique<View>();
        QObject::connect(current->view.page(), &QWebEnginePage::loadFinished, &app,
            [loaded](bool) { QTimer::singleShot(0, loaded); });
        current->view.resize(436, 342);
        current->view.show();
        current->view.load(QUrl(server.url(QLatin1String(path))));
    };
    // Each new view replaces the last one, as a link replaces a closed
    // browser window.
    openNext = [&] {
        current.reset();
        clock.start();
        open(againMs.size() % 2 == 0 ? "/ontpick3.html" : "/ruvud649.html", [&] {
            againMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            if (againMs.size() < Repeats) {
                openNext();
                return;
            }
            std::sort(againMs.begin(), againMs.end());
            std::printf("again %.2f\n", againMs[againMs.size() / 2]);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    };
    open("/ruvud649.html", [&] {
        std::printf("loaded 0\n");
        std::fflush(stdout);
        openNext();
    });
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(4); });
    const int status = QApplication::exec();
    current.reset();
    return status;
}
