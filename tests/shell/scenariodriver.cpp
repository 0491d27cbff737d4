// Test-only program for the test that the program keeps nothing between runs.
// It starts as the program starts (the splash window, then the hand-over to
// the main window), uses every command of the program through its real
// buttons and menu items, and ends through File > Exit answered Yes. Every
// step that fails prints one line to stderr; the run ends with status 0 only
// when every step succeeded.
//
// From the environment: CUPS_SERVER, the private scheduler that File > Print
// prints to, and RUVUD_SCENARIO_CUPS_SPOOL, that scheduler's spool folder
// where the job must arrive. Two shorter runs: RUVUD_SCENARIO_UNTIL_TERM opens
// the browser's pages and then waits for SIGTERM (with RUVUD_SCENARIO_STALL,
// its interface thread stuck); RUVUD_SCENARIO_EXIT_DURING
// ("loading" or "box") opens the browser on a page that is still loading or
// that holds a box of its own up, and then chooses File > Exit.
// RUVUD_SCENARIO_PAGE ("https" or "camera") opens the browser on that one
// page, then chooses File > Exit (or, with RUVUD_SCENARIO_UNTIL_TERM, waits).
// RUVUD_SCENARIO_BROWSER_REFUSED follows a link where the browser cannot
// start, then chooses File > Exit.
// RUVUD_SCENARIO_PRINT_STALL prints to a scheduler that never answers the
// page's submission, then chooses File > Exit.
// RUVUD_SCENARIO_FOREIGN_FILE names a file that another program makes while
// the browser is open, before its first https page.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <utility>

#include "games/gamecatalogue.h"
#include "loopbackserver.h"
#include "luck/zelvodriver.h"
#include "rules/rulestable.h"
#include "shell/frmHelp.h"
#include "shell/frmabout.h"
#include "shell/frmmain.h"
#include "shell/gamelayout.h"
#include "platform/pageprinter.h"
#include "platform/ruvud.h"
#include "platform/ruvudapplication.h"
#include "app/startup.h"
#include "support/games.h"
#include "support/seams.h"
#include "support/menuitem.h"
#include "web/browserloader.h"
#include "web/linktable.h"

namespace {

constexpr int Wait = 5000;
constexpr int PageWait = 20000;

int g_failedSteps = 0;

// Reports a failed check of `step`; returns whether the check held.
bool check(const char* step, bool holds, const QString& what)
{
    if (!holds) {
        std::fprintf(stderr, "FAILED %s: %s\n", step, qPrintable(what));
        ++g_failedSteps;
    }
    return holds;
}

template <class Condition> bool waitFor(Condition condition, int ms = Wait)
{
    return QTest::qWaitFor(condition, ms);
}

class Scenario
{
public:
    Scenario(frmmain& window, MessageBoxRecorder& boxes)
        : m_window(window)
        , m_boxes(boxes)
    {
    }

    void run()
    {
        if (const QString during = qEnvironmentVariable("RUVUD_SCENARIO_EXIT_DURING");
            !during.isEmpty()) {
            exitDuring(during);
            return;
        }
        if (qEnvironmentVariableIsSet("RUVUD_SCENARIO_BROWSER_REFUSED")) {
            browserRefused();
            exitProgram();
            return;
        }
        if (qEnvironmentVariableIsSet("RUVUD_SCENARIO_PRINT_STALL")) {
            printStalled();
            exitProgram();
            return;
        }
        if (qEnvironmentVariableIsSet("RUVUD_SCENARIO_UNTIL_TERM")) {
            // Only the browser's pages, then the window stays open until the
            // test ends the run with SIGTERM.
            if (const QString page = qEnvironmentVariable("RUVUD_SCENARIO_PAGE"); !page.isEmpty())
                onePage(page, KeepOpen::Yes);
            else
                browser(KeepOpen::Yes);
            std::fprintf(stdout, "%s\n", g_failedSteps == 0 ? "waiting" : "failed");
            std::fflush(stdout);
            // The interface thread stuck for good, as in a page's huge box.
            while (qEnvironmentVariableIsSet("RUVUD_SCENARIO_STALL"))
                std::this_thread::sleep_for(std::chrono::seconds(1));
            return;
        }
        if (const QString page = qEnvironmentVariable("RUVUD_SCENARIO_PAGE"); !page.isEmpty()) {
            onePage(page, KeepOpen::No);
            exitProgram();
            return;
        }
        luckText();
        for (const GameInfo& game : drawingGames())
            generateAndClear(game.id);
        for (const GameInfo& game : drawingGames())
            rules(game.id);
        help();
        about();
        print();
        browser();
        exitProgram();
    }

    bool exitAsked() const { return m_exitAsked; }

private:
    enum class KeepOpen { No, Yes };

    template <class T> T* child(const char* step, const QString& name)
    {
        T* found = m_window.findChild<T*>(name);
        check(step, found != nullptr, QStringLiteral("no control ") + name);
        return found;
    }

    void click(const char* step, const QString& name)
    {
        if (auto* widget = child<QWidget>(step, name)) {
            if (check(step, widget->isVisible(), name + QStringLiteral(" is not visible")))
                QTest::mouseClick(widget, Qt::LeftButton);
        }
    }

    void trigger(const char* step, const QString& name)
    {
        if (auto* action = child<QAction>(step, name))
            triggerNow(action, &m_window);
    }

    // The game's panel, opened from the game menu with its picture.
    bool openGame(const char* step, GameId game)
    {
        if (m_window.fraMenu(game)->isVisible())
            return true;
        const int shown = m_window.visiblePanel();
        if (shown != 0)
            click(step, QStringLiteral("cmdback_%1").arg(shown));
        click(step, QStringLiteral("imgpic_%1").arg(game - 1));
        return check(step, m_window.fraMenu(game)->isVisible(),
            QStringLiteral("panel %1 did not open from the game menu").arg(game));
    }

    // The browser on the results page of the loopback server, opened by the
    // Ruvud 649 logo; null (with the step failed) when no browser opened.
    QPointer<QWidget> openResultsPage(const char* step)
    {
        Web::Testing::setSiteHost(Web::Site::Results, m_server.host());
        if (!openGame(step, 1))
            return nullptr;
        click(step, QStringLiteral("imglotto649"));
        QPointer<QWidget> window = BrowserLoader::window();
        check(step, window != nullptr, QStringLiteral("the logo opened no browser"));
        return window;
    }

    void backToMenu(const char* step, GameId game)
    {
        click(step, QStringLiteral("cmdback_%1").arg(game));
        check(step, m_window.fraMenu(0)->isVisible(), QStringLiteral("Back did not show the menu"));
    }

    // Opens the luck-text window from File and runs `drive` in it; true when
    // `drive` closed it.
    bool inLuckWindow(const std::function<void(frmZelvo&)>& drive)
    {
        return ZelvoDriver::openAndDrive(drive, [this] { trigger("luck text", "mnuFileZelvo"); });
    }

    void luckText()
    {
        const char* step = "luck text";
        const QString first = QStringLiteral("Anna, Boris, 12 May");
        const QString second = QStringLiteral("Clara and the sea, 7 July");
        bool typed = false;
        const bool closedByOk = inLuckWindow([&](frmZelvo& window) {
            ZelvoDriver::type(ZelvoDriver::text1(window), first);
            typed = ZelvoDriver::text1(window)->toPlainText() == first;
            ZelvoDriver::closeWindow(window, ZelvoDriver::CloseBy::Ok);
        });
        check(step, typed, QStringLiteral("the text was not typed into the window"));
        check(step, closedByOk, QStringLiteral("OK did not close the window"));
        check(step, Ruvud::gZelvoAdded, QStringLiteral("OK with a text did not record it"));

        QString shownAgain;
        const bool closedByBox = inLuckWindow([&](frmZelvo& window) {
            shownAgain = ZelvoDriver::text1(window)->toPlainText();
            QPlainTextEdit* edit = ZelvoDriver::text1(window);
            edit->selectAll();
            ZelvoDriver::type(edit, second);
            ZelvoDriver::closeWindow(window, ZelvoDriver::CloseBy::CloseBox);
        });
        check(step, shownAgain == first,
            QStringLiteral("reopened with \"%1\", not the text typed before").arg(shownAgain));
        check(step, closedByBox, QStringLiteral("the close box did not close the window"));
        frmZelvo* window = frmZelvo::existing();
        check(step,
            window != nullptr && ZelvoDriver::text1(*window)->toPlainText() == second
                && Ruvud::gZelvoAdded,
            QStringLiteral("the changed text was not kept"));
        check(step, m_boxes.count() == 0, QStringLiteral("a message box came up"));
        m_boxes.clear();
    }

    void generateAndClear(GameId id)
    {
        const char* step = "generate and clear";
        const GameInfo* game = findGame(id);
        if (!openGame(step, id))
            return;
        const GameLayout& layout = layoutOf(id);
        const QString labels = QString::fromLatin1(
            layout.numberLabels.data(), static_cast<qsizetype>(layout.numberLabels.size()));
        auto numbers = [&] {
            QStringList texts;
            for (int k = 0; k < game->count; ++k) {
                if (auto* label = child<QLabel>(step, QStringLiteral("%1_%2").arg(labels).arg(k)))
                    texts << label->text();
            }
            return texts;
        };
        auto* status
            = child<QLabel>(step, QStringLiteral("lblZelvoStatus_%1").arg(layout.statusIndex));

        click(step, QStringLiteral("cmdgenerate_%1").arg(id));
        const QStringList drawn = numbers();
        bool allNumbers = drawn.size() == game->count;
        for (const QString& text : drawn) {
            bool isNumber = false;
            const int value = text.toInt(&isNumber);
            allNumbers = allNumbers && isNumber && value >= game->lowest && value <= game->highest;
        }
        check(
            step, allNumbers, QStringLiteral("game %1 drew \"%2\"").arg(id).arg(drawn.join(u' ')));
        check(step, status != nullptr && status->isVisible(),
            QStringLiteral("game %1: no word of the luck text after Generate").arg(id));

        click(step, QStringLiteral("cmdclear_%1").arg(id));
        check(step, numbers() == QStringList(game->count, QStringLiteral("*")),
            QStringLiteral("game %1 shows \"%2\" after Clear").arg(id).arg(numbers().join(u' ')));
        check(step, status != nullptr && !status->isVisible(),
            QStringLiteral("game %1: the status stays after Clear").arg(id));
        backToMenu(step, id);
    }

    void rules(GameId id)
    {
        const char* step = "rules";
        if (!openGame(step, id))
            return;
        m_boxes.clear();
        click(step, QStringLiteral("cmdrules_%1").arg(id));
        const QList<Rules::RulesBox>* expected = Rules::rulesFor(id);
        bool same
            = expected != nullptr && !expected->isEmpty() && m_boxes.count() == expected->size();
        for (int i = 0; same && i < m_boxes.count(); ++i) {
            same = m_boxes.boxes().at(i).title == expected->at(i).title
                && m_boxes.boxes().at(i).text == Rules::messageText(expected->at(i))
                && m_boxes.boxes().at(i).buttons == MessageBox::Buttons::Ok;
        }
        check(step, same,
            QStringLiteral("game %1 showed %2 boxes, not its rules").arg(id).arg(m_boxes.count()));
        m_boxes.clear();
        backToMenu(step, id);
    }

    void help()
    {
        const char* step = "help";
        trigger(step, "mnuAboutHelp");
        QPointer<frmHelp> window = frmHelp::current();
        if (!check(step, window != nullptr && window->isVisible(),
                QStringLiteral("About > Help showed no help window")))
            return;
        check(step, QTest::qWaitForWindowExposed(window), QStringLiteral("help window not shown"));
        window->close();
        check(step, waitFor([&] { return window.isNull() && frmHelp::current() == nullptr; }),
            QStringLiteral("the help window did not go when closed"));
    }

    void about()
    {
        const char* step = "about";
        bool closed = false;
        QTimer::singleShot(0, qApp, [&] {
            auto* window = qobject_cast<frmabout*>(QApplication::activeModalWidget());
            if (!check(step, window != nullptr, QStringLiteral("no modal about window")))
                return;
            check(step, QTest::qWaitForWindowExposed(window), QStringLiteral("not shown"));
            if (auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("cmdok"))) {
                QTest::mouseClick(ok, Qt::LeftButton);
                closed = !window->isVisible();
            }
        });
        trigger(step, "mnuAboutAbout");
        check(step, closed, QStringLiteral("OK did not close the about window"));
    }

    void print()
    {
        const char* step = "print";
        const QDir spool(qEnvironmentVariable("RUVUD_SCENARIO_CUPS_SPOOL"));
        if (!check(step, qEnvironmentVariableIsSet("CUPS_SERVER") && spool.exists(),
                QStringLiteral("no private printer scheduler given")))
            return;
        auto jobs
            = [&] { return spool.entryList({ QStringLiteral("d*-001") }, QDir::Files).size(); };
        const auto before = jobs();
        m_boxes.clear();
        m_boxes.queue(MessageBox::Answer::Yes);
        trigger(step, "mnuPrint");
        check(step,
            m_boxes.count() == 1
                && m_boxes.last().text == QStringLiteral("Are you sure you want to print?"),
            QStringLiteral("Print said more than its question: ")
                + (m_boxes.count() > 0 ? m_boxes.last().text : QString()));
        check(step, waitFor([&] { return jobs() == before + 1; }, 15000),
            QStringLiteral("%1 new jobs reached the printer, not 1").arg(jobs() - before));
        m_boxes.clear();
    }

    // The browser on one page that asks for more than a page shows: "https"
    // (whose certificate is refused) or "camera" (the camera and the
    // microphone, refused or left unanswered); then it is closed.
    void onePage(const QString& page, KeepOpen keepOpen)
    {
        const char* step = "one page";
        QPointer<QWidget> window = openResultsPage(step);
        if (window == nullptr)
            return;
        auto* address = window->findChild<QComboBox*>(QStringLiteral("cboAddress"));
        if (!check(step, address != nullptr, QStringLiteral("no address box")))
            return;
        const bool secure = page == QLatin1String("https");
        if (secure && !check(step, m_secure.isListening(), m_secure.problem()))
            return;
        m_server.addPage(QStringLiteral("/camera"), QStringLiteral("Camera"),
            QStringLiteral("<script>function answered(how) { location.href = '/answered-' + how; }"
                           "try { navigator.mediaDevices.getUserMedia({ audio: true, video: true })"
                           ".then(function() { answered('granted'); },"
                           " function() { answered('refused'); }); }"
                           " catch (e) { answered('nothing'); }</script>"));
        address->setFocus();
        address->setEditText(secure ? m_secure.url(QStringLiteral("/secure"))
                                    : m_server.url(QStringLiteral("/camera")));
        QTest::keyClick(address, Qt::Key_Return);
        const bool ended = waitFor(
            [&] {
                if (!window)
                    return false;
                const QString title = window->windowTitle();
                return secure ? m_secure.connections() > 0 && !title.isEmpty()
                        && title != QLatin1String("Working...")
                        && title != QLatin1String("Page /ruvud649.html")
                              : title.startsWith(QLatin1String("Page /answered-"));
            },
            PageWait);
        check(step, ended && !window->windowTitle().endsWith(QLatin1String("granted")),
            QStringLiteral("the page did not end as it should: ")
                + (window ? window->windowTitle() : QStringLiteral("(closed)")));
        if (keepOpen == KeepOpen::Yes)
            return;
        window->close();
        check(step, waitFor([&] { return window.isNull() && BrowserLoader::window() == nullptr; }),
            QStringLiteral("the browser did not go when closed"));
        backToMenu(step, 1);
    }

    // The browser cannot be started here: a link says so in its box, and the
    // program goes on.
    void browserRefused()
    {
        const char* step = "browser refused";
        m_boxes.clear();
        Web::Testing::setSiteHost(Web::Site::Results, m_server.host());
        if (!openGame(step, 1))
            return;
        click(step, QStringLiteral("imglotto649"));
        check(step, BrowserLoader::window() == nullptr, QStringLiteral("a browser opened"));
        const bool told = m_boxes.count() == 1
            && m_boxes.last().title == QLatin1String("Web Browser")
            && m_boxes.last().text.startsWith(QLatin1String(
                "The built-in web browser could not be started, so the page cannot be shown."));
        check(step, told,
            QStringLiteral("%1 boxes, the last \"%2\"")
                .arg(m_boxes.count())
                .arg(m_boxes.count() > 0 ? m_boxes.last().text : QString()));
        if (told)
            std::fprintf(stdout, "told: %s\n",
                qPrintable(QString(m_boxes.last().text).replace(u'\r', u' ')));
        m_boxes.clear();
        // The program goes on: a draw on the panel the link was on.
        click(step, QStringLiteral("cmdgenerate_1"));
        backToMenu(step, 1);
    }

    // The printing system takes the page's submission and never answers: the
    // print is told as failed after the time limit (made short here).
    void printStalled()
    {
        const char* step = "print stall";
        const decltype(PagePrinter::timeLimitMs)::Override shortLimit(
            PagePrinter::timeLimitMs, [] { return 2000; });
        m_boxes.clear();
        m_boxes.queue(MessageBox::Answer::Yes);
        trigger(step, "mnuPrint");
        check(step, waitFor([&] { return m_boxes.count() == 2; }, 15000),
            QStringLiteral("%1 boxes, not the question and the failure").arg(m_boxes.count()));
        check(step, m_boxes.count() == 2 && m_boxes.last().title == QStringLiteral("Print."),
            QStringLiteral("the failure was not told"));
        m_boxes.clear();
    }

    void browser(KeepOpen keepOpen = KeepOpen::No)
    {
        const char* step = "browser";
        LoopbackServer& server = m_server;
        if (!check(step, server.isListening(), QStringLiteral("no loopback server")))
            return;
        QPointer<QWidget> window = openResultsPage(step);
        if (window == nullptr)
            return;
        auto captionIs = [&](const QString& title) {
            const bool shown
                = waitFor([&] { return window && window->windowTitle() == title; }, PageWait);
            return check(step, shown,
                QStringLiteral("caption \"%1\", not \"%2\"")
                    .arg(window ? window->windowTitle() : QStringLiteral("(closed)"), title));
        };
        const QString first = QStringLiteral("Page /ruvud649.html");
        if (!captionIs(first))
            return;

        // A second page, typed into the address box, for Back and Forward.
        auto* address = window->findChild<QComboBox*>(QStringLiteral("cboAddress"));
        if (!check(step, address != nullptr, QStringLiteral("no address box")))
            return;
        address->setFocus();
        address->setEditText(server.url(QStringLiteral("/b")));
        QTest::keyClick(address, Qt::Key_Return);
        if (!captionIs(QStringLiteral("Page B")))
            return;
        auto toolButton = [&](const char* key) {
            auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
            auto* action = window->findChild<QAction*>(QStringLiteral("tbToolBar_") + key);
            QWidget* button = bar && action ? bar->widgetForAction(action) : nullptr;
            if (check(step, button != nullptr, QStringLiteral("no toolbar button ") + key))
                QTest::mouseClick(button, Qt::LeftButton);
        };
        toolButton("Back");
        captionIs(first);
        toolButton("Forward");
        captionIs(QStringLiteral("Page B"));
        check(step, server.requests().contains(QStringLiteral("/ruvud649.html")),
            QStringLiteral("the results page was not asked for"));

        // A page's file chooser and colour chooser, each clicked as a user
        // does: the browser refuses both and says so; no dialog remembers a
        // folder or a colour.
        server.addPage(QStringLiteral("/choose"), QStringLiteral("Choose"),
            QStringLiteral("<input type=\"file\" style=\"position:fixed;left:0;top:0;"
                           "width:120px;height:40px\">"
                           "<input type=\"color\" style=\"position:fixed;left:0;top:60px;"
                           "width:120px;height:40px\">"));
        address->setEditText(server.url(QStringLiteral("/choose")));
        QTest::keyClick(address, Qt::Key_Return);
        if (!captionIs(QStringLiteral("Choose")))
            return;
        auto* view = window->findChild<QWidget*>(QStringLiteral("webView"));
        for (const auto& [y, said] :
            { std::pair { 20, "no files" }, { 80, "no colour chooser" } }) {
            QWidget* input = view && view->focusProxy() ? view->focusProxy() : view;
            if (!check(step, input != nullptr, QStringLiteral("no page view")))
                return;
            QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(60, y));
            const QString wanted = QLatin1String(said);
            const bool refused = waitFor(
                [&] {
                    auto* notice = window ? window->findChild<QLabel*>(QStringLiteral("lblNotice"))
                                          : nullptr;
                    return notice && notice->isVisible() && notice->text().contains(wanted);
                },
                PageWait);
            check(step, refused, QStringLiteral("the browser did not refuse: ") + wanted);
        }

        // A page that uses every kind of storage a page has; each step has a
        // while to end, and the page goes on to the next page in any case.
        server.addPage(QStringLiteral("/storage"), QString(),
            QStringLiteral(
                "<script>"
                "function step(f) { return function() {"
                "  var late = new Promise(function(done) { setTimeout(done, 2000); });"
                "  try { return Promise.race([Promise.resolve(f()).catch(function() {}), late]); }"
                "  catch (e) { return 0; } }; }"
                "Promise.resolve()"
                ".then(step(function() { return new Promise(function(done) {"
                "  var r = indexedDB.open('db', 1);"
                "  r.onupgradeneeded = function() { r.result.createObjectStore('s'); };"
                "  r.onsuccess = r.onerror = done; }); }))"
                ".then(step(function() { return caches.open('c').then(function(c) {"
                "  return c.put('/x', new Response('x')); }); }))"
                ".then(step(function() { return navigator.storage.estimate(); }))"
                ".then(step(function() { return navigator.serviceWorker.register('/sw.js'); }))"
                ".then(step(function() { localStorage.setItem('k', 'v'); }))"
                ".then(function() { location.href = '/stored'; });"
                "</script>"));
        server.addRaw(QStringLiteral("/sw.js"), "Content-Type: text/javascript\r\n",
            "self.addEventListener('fetch', function() {});");
        address->setEditText(server.url(QStringLiteral("/storage")));
        QTest::keyClick(address, Qt::Key_Return);
        captionIs(QStringLiteral("Page /stored"));

        // Another program may make the certificate database meanwhile.
        if (const QString foreign = qEnvironmentVariable("RUVUD_SCENARIO_FOREIGN_FILE");
            !foreign.isEmpty()) {
            QFile file(foreign);
            check(step, QDir().mkpath(QFileInfo(foreign).path()) && file.open(QIODevice::WriteOnly),
                QStringLiteral("could not make ") + foreign);
        }

        // An https page whose certificate is refused.
        LoopbackServer& secure = m_secure;
        if (check(step, secure.isListening(),
                QStringLiteral("no https server: ") + secure.problem())) {
            address->setEditText(secure.url(QStringLiteral("/secure")));
            QTest::keyClick(address, Qt::Key_Return);
            // The caption goes from the page before to the engine's error page.
            const bool ended = waitFor(
                [&] {
                    return window && secure.connections() > 0 && !window->windowTitle().isEmpty()
                        && window->windowTitle() != QLatin1String("Working...")
                        && window->windowTitle() != QLatin1String("Page /stored");
                },
                PageWait);
            check(step, ended, QStringLiteral("the https page did not end loading"));
            check(step, !secure.requests().contains(QStringLiteral("/secure")),
                QStringLiteral("the page of a refused certificate was asked for"));
        }

        if (keepOpen == KeepOpen::Yes) {
            // The https page again, so that the engine is busy when the run ends.
            address->setEditText(secure.url(QStringLiteral("/secure")));
            QTest::keyClick(address, Qt::Key_Return);
            return;
        }
        window->close();
        check(step, waitFor([&] { return window.isNull() && BrowserLoader::window() == nullptr; }),
            QStringLiteral("the browser did not go when closed"));
        check(step, m_boxes.count() == 0, QStringLiteral("a message box came up"));
        backToMenu(step, 1);
    }

    // The browser opens from the logo on a page that is still loading, or on
    // one that holds a box of its own up; then File > Exit.
    void exitDuring(const QString& during)
    {
        const char* step = "exit during";
        const bool box = during == QLatin1String("box");
        if (box) {
            m_server.addPage(QStringLiteral("/ruvud649.html"), QStringLiteral("Box"),
                QStringLiteral("<script>alert('A box of the page.');</script>"));
        } else {
            m_server.addPage(QStringLiteral("/ruvud649.html"), QStringLiteral("Never"),
                QStringLiteral("<p>Too late.</p>"), 60000);
        }
        QPointer<QWidget> window = openResultsPage(step);
        if (window == nullptr)
            return;
        // A box of the page runs an event loop of its own until it is answered:
        // the state is watched from a timer, which runs inside it too.
        auto* watch = new QTimer(qApp);
        watch->setInterval(20);
        QElapsedTimer waited;
        waited.start();
        QObject::connect(watch, &QTimer::timeout, qApp, [this, watch, window, box, waited, step] {
            bool ready = false;
            if (window && !box) {
                ready = window->windowTitle() == QLatin1String("Working...");
            } else if (window) {
                const auto boxes = window->findChildren<QDialog*>(QStringLiteral("pageBox"));
                ready = std::any_of(
                    boxes.begin(), boxes.end(), [](QDialog* shown) { return shown->isVisible(); });
            }
            if (ready) {
                watch->deleteLater();
                watch->stop();
                exitProgram();
            } else if (waited.elapsed() > PageWait) {
                watch->stop();
                check(step, false,
                    box ? QStringLiteral("the page's box did not come up")
                        : QStringLiteral("the page was not loading"));
                QCoreApplication::exit(4);
            }
        });
        watch->start();
    }

    void exitProgram()
    {
        const char* step = "exit";
        m_boxes.clear();
        m_boxes.queue(MessageBox::Answer::Yes);
        trigger(step, "mnuFileExit");
        m_exitAsked = check(step,
            m_boxes.count() == 1
                && m_boxes.last().text == QStringLiteral("Are you sure you want to exit?"),
            QStringLiteral("File > Exit did not ask"));
        // Exit ends the event loop at once; should it not, the run ends here.
        QTimer::singleShot(Wait, qApp, [step] {
            check(step, false, QStringLiteral("the program did not end after Exit"));
            QCoreApplication::exit(3);
        });
    }

    frmmain& m_window;
    MessageBoxRecorder& m_boxes;
    // The browser's sites, as long as the run: a run that ends by SIGTERM
    // ends with a page of theirs open.
    LoopbackServer m_server;
    LoopbackServer m_secure { LoopbackServer::Scheme::Https };
    bool m_exitAsked = false;
};

} // namespace

int main(int argc, char** argv)
{
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    MessageBoxRecorder boxes;
    // The browser module is opened by the program's own loader, from the build.
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));

    // The program as it starts; the scenario starts once the splash has
    // handed over to the main window.
    Startup::Program program;
    std::unique_ptr<Scenario> scenario;
    QTimer handOver;
    handOver.setInterval(20);
    QObject::connect(&handOver, &QTimer::timeout, &app, [&] {
        frmmain* window = program.mainWindow();
        if (window == nullptr || !window->isVisible())
            return;
        handOver.stop();
        if (!check("start", QTest::qWaitForWindowExposed(window), "main window not shown"))
            return;
        scenario = std::make_unique<Scenario>(*window, boxes);
        scenario->run();
    });
    handOver.start();
    QTimer::singleShot(15000, &app, [&] {
        if (scenario == nullptr) {
            check("start", false, QStringLiteral("the main window did not come up"));
            QCoreApplication::exit(2);
        }
    });

    const int status = program.run();
    check("exit", status == 0, QStringLiteral("the run ended with status %1").arg(status));
    check("exit", scenario != nullptr && scenario->exitAsked(),
        QStringLiteral("the run did not end through File > Exit"));
    if (g_failedSteps == 0)
        std::fprintf(stdout, "scenario complete\n");
    return g_failedSteps == 0 ? 0 : 1;
}
