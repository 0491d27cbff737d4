#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWindow>

#include <atomic>
#include <functional>
#include <limits>
#include <signal.h>
#include <unistd.h>

#include "loopbackserver.h"
#include "platform/ruvud.h"
#include "support/findchild.h"
#include "support/seams.h"
#include "support/testmain.h"
#include "web/addressdisplay.h"
#include "web/browserpage.h"
#include "web/frmBrowser.h"
#include "web/webbrowser.h"

namespace {
constexpr int Wait = 20000;
double residentMiB();
} // namespace

// Receives the addresses handed to the desktop's opener.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// Pages that try to harm the program or the user, one row each, and what the
// browser does about them; and what already held, each a row as well.
class TestHostilePages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hostilePage_data();
    void hostilePage();

private:
    using Case = std::function<void(TestHostilePages&)>;

    frmBrowser* open(const QString& startUrl);
    frmBrowser* openAt(const QString& path, const QString& title);
    void waitIdle();
    void clickButton(const QString& key);
    void clickElement(const QString& id);
    QVariant evaluate(const QString& script);
    void typeAndEnter(const QString& text);
    // Runs `act` on each page box that comes up until it returns false.
    void answerBoxes(const std::function<bool(QDialog*)>& act);

    // The rows.
    void addressListStaysBounded();
    void addressFloodStaysFlat();
    void typingKeptWhileThePageMoves();
    void boxesCountedPerSite();
    void framesNamedAndBoxesOnScreen();
    void hugeBoxTextsCut();
    void otherProgramsOnlyAfterYes();
    void pageBoxesHoldUpTheBrowserOnly();
    void closingWithABoxUp();
    void debugAddressesRefused();
    void authenticationAsks();
    void signInBoxAnswers();
    void lookAlikeHostsShowAscii();
    void longAddressesWhole();
    void newWindowsOpenHere();
    void downloadsSaid();
    void consoleFloodSaysNothing();
    void choosersRefused();
    void killedPageShownAndReloaded();
    void permissionsNeverGranted();
    void fileAndChromeUnreachableFromPage();
    void storageGoneWhenReopened();
    void selfSignedRefused();
    void exitWhileLoadingOrBoxUp();

    LoopbackServer* m_server = nullptr;
    QPointer<frmBrowser> m_window;
    MessageBoxRecorder* m_boxes = nullptr;
    OpenedUrls m_opened;
    QTimer m_boxDriver;
};

Q_DECLARE_METATYPE(std::function<void(TestHostilePages&)>)

void TestHostilePages::initTestCase()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    m_server = new LoopbackServer(this);
    QVERIFY(m_server->isListening());
    for (const char* scheme : { "evilscheme", "mailto", "ssh" })
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_opened, "open");
}

void TestHostilePages::init()
{
    Ruvud::gStartURL.clear();
    m_boxes = new MessageBoxRecorder;
    m_opened.urls.clear();
}

void TestHostilePages::cleanup()
{
    m_boxDriver.stop();
    m_boxDriver.disconnect();
    delete m_window.data();
    delete m_boxes;
    m_boxes = nullptr;
    Ruvud::gStartURL.clear();
}

frmBrowser* TestHostilePages::open(const QString& startUrl)
{
    Ruvud::gStartURL = startUrl;
    m_window = new frmBrowser;
    m_window->Form_Load();
    return m_window;
}

frmBrowser* TestHostilePages::openAt(const QString& path, const QString& title)
{
    frmBrowser* window = open(m_server->url(path));
    [&] { QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), title, Wait); }();
    return window;
}

void TestHostilePages::waitIdle()
{
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->timTimer->isActive(), Wait);
}

void TestHostilePages::clickButton(const QString& key)
{
    auto* button = qobject_cast<QToolButton*>(m_window->tbToolBar->widgetForAction(
        namedChild<QAction>(*m_window, QStringLiteral("tbToolBar_") + key)));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

QVariant TestHostilePages::evaluate(const QString& script)
{
    QVariant result;
    bool done = false;
    m_window->brwWebBrowser->view()->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(done, Wait); }();
    return result;
}

// Clicks an element of the page with the mouse, as a user does.
void TestHostilePages::clickElement(const QString& id)
{
    const QVariantList xy
        = evaluate(QStringLiteral("(function(){ var r = document.getElementById('%1')"
                                  ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                  " r.top + r.height / 2]; })()")
                       .arg(id))
              .toList();
    QCOMPARE(xy.size(), 2);
    QWebEngineView* view = m_window->brwWebBrowser->view();
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(
        input, Qt::LeftButton, {}, QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
}

void TestHostilePages::typeAndEnter(const QString& text)
{
    m_window->cboAddress->setFocus();
    m_window->cboAddress->setEditText(text);
    QTest::keyClick(m_window->cboAddress, Qt::Key_Return);
}

void TestHostilePages::answerBoxes(const std::function<bool(QDialog*)>& act)
{
    m_boxDriver.disconnect();
    m_boxDriver.setInterval(20);
    connect(&m_boxDriver, &QTimer::timeout, this, [this, act] {
        if (!m_window)
            return;
        for (QDialog* box : m_window->findChildren<QDialog*>(QStringLiteral("pageBox"))) {
            if (box->isVisible() && !box->property("answered").toBool()) {
                box->setProperty("answered", true);
                if (!act(box))
                    m_boxDriver.stop();
                return;
            }
        }
    });
    m_boxDriver.start();
}

void TestHostilePages::hostilePage_data()
{
    QTest::addColumn<Case>("run");
    QTest::newRow("a page fills the address list")
        << Case(&TestHostilePages::addressListStaysBounded);
    QTest::newRow("a page floods the address with history.pushState")
        << Case(&TestHostilePages::addressFloodStaysFlat);
    QTest::newRow("a page changes its address while the user types one")
        << Case(&TestHostilePages::typingKeptWhileThePageMoves);
    QTest::newRow("a page shows one box per load and reloads")
        << Case(&TestHostilePages::boxesCountedPerSite);
    QTest::newRow("a frame of another site and a box taller than the screen")
        << Case(&TestHostilePages::framesNamedAndBoxesOnScreen);
    QTest::newRow("a prompt with a 20 MB suggested answer, an alert of 20 MB")
        << Case(&TestHostilePages::hugeBoxTextsCut);
    QTest::newRow("a page hands an address to another program")
        << Case(&TestHostilePages::otherProgramsOnlyAfterYes);
    QTest::newRow("a page opens box after box")
        << Case(&TestHostilePages::pageBoxesHoldUpTheBrowserOnly);
    QTest::newRow("the browser closes while a box is up")
        << Case(&TestHostilePages::closingWithABoxUp);
    QTest::newRow("typed debug addresses") << Case(&TestHostilePages::debugAddressesRefused);
    QTest::newRow("a site asks for a password") << Case(&TestHostilePages::authenticationAsks);
    QTest::newRow("the sign-in box") << Case(&TestHostilePages::signInBoxAnswers);
    QTest::newRow("a look-alike host") << Case(&TestHostilePages::lookAlikeHostsShowAscii);
    QTest::newRow("a very long typed address") << Case(&TestHostilePages::longAddressesWhole);
    QTest::newRow("a page opens new windows") << Case(&TestHostilePages::newWindowsOpenHere);
    QTest::newRow("a page starts a download") << Case(&TestHostilePages::downloadsSaid);
    QTest::newRow("a page floods its console") << Case(&TestHostilePages::consoleFloodSaysNothing);
    QTest::newRow("a page opens a file chooser and a colour chooser")
        << Case(&TestHostilePages::choosersRefused);
    QTest::newRow("the page's process is killed")
        << Case(&TestHostilePages::killedPageShownAndReloaded);
    QTest::newRow("held: permissions are never granted")
        << Case(&TestHostilePages::permissionsNeverGranted);
    QTest::newRow("held: file and chrome addresses are out of a page's reach")
        << Case(&TestHostilePages::fileAndChromeUnreachableFromPage);
    QTest::newRow("held: storage is gone when the window opens again")
        << Case(&TestHostilePages::storageGoneWhenReopened);
    QTest::newRow("held: a self-signed certificate is refused with no way past it")
        << Case(&TestHostilePages::selfSignedRefused);
    QTest::newRow("held: Exit with a page loading or a box up")
        << Case(&TestHostilePages::exitWhileLoadingOrBoxUp);
}

void TestHostilePages::hostilePage()
{
    QFETCH(Case, run);
    run(*this);
}

// history.pushState with addresses of a megabyte each: the list keeps the
// most recent few dozen, and its drop-down opens at once.
void TestHostilePages::addressListStaysBounded()
{
    m_server->addPage("/push", "Pushing", "<p>Pushing.</p>");
    frmBrowser* window = openAt("/push", "Pushing");
    const int pushes = frmBrowser::MaxListedAddresses + 20;
    evaluate(
        QStringLiteral("(function(){ var big = 'x'.repeat(1 << 20);"
                       " for (var i = 0; i < %1; i++) history.pushState({}, '', '/p' + i + big);"
                       " return true; })()")
            .arg(pushes));
    const QString last = m_server->url(QStringLiteral("/p%1").arg(pushes - 1));
    QTRY_VERIFY_WITH_TIMEOUT(window->cboAddress->itemText(0).startsWith(last + "xxx"), Wait);
    QCOMPARE(window->cboAddress->count(), frmBrowser::MaxListedAddresses);
    for (int i = 0; i < window->cboAddress->count(); ++i)
        QVERIFY(window->cboAddress->itemText(i).size() <= WebBrowser::MaxShownAddressLength);
    // The box shows the start of the address; its entry keeps all of it, and
    // Enter on the unchanged text asks for the whole address.
    QCOMPARE(window->cboAddress->currentText(), window->cboAddress->itemText(0));
    QVERIFY(window->cboAddress->currentText().endsWith(QChar(0x2026)));
    const QString whole = window->cboAddress->itemData(0).toString();
    QVERIFY(whole.startsWith(last) && whole.size() > (1 << 20));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(
        !m_server->requests().isEmpty() && m_server->requests().last().size() > (1 << 20), Wait);
    waitIdle();

    QElapsedTimer opening;
    opening.start();
    window->cboAddress->showPopup();
    QTRY_VERIFY(window->cboAddress->view()->isVisible());
    QCoreApplication::processEvents();
    QVERIFY2(opening.elapsed() < 2000, qPrintable(QString::number(opening.elapsed())));
    window->cboAddress->hidePopup();
}

namespace {

// This process's resident memory, in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// The longest the interface thread stopped: the longest time between two
// ticks of a 5 ms timer, counted from when the watch was made.
class InterfaceStops
{
public:
    InterfaceStops()
    {
        m_clock.start();
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, &m_ticker, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = std::max(m_longest, now - m_lastTick);
            m_lastTick = now;
        });
    }
    void start() { m_ticker.start(); }
    void stop() { m_ticker.stop(); }
    // Forgets the stops seen so far.
    void forgetSoFar() { m_longest = 0; }
    qint64 longest() const { return m_longest; }
    qint64 elapsed() const { return m_clock.elapsed(); }

private:
    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
};

} // namespace

// history.pushState with addresses of about 2 MB, 19 times a second (under
// the engine's own limit): the interface shows the latest address, never
// stops for long, and the program's memory stays flat once the engine's
// own history is full.
void TestHostilePages::addressFloodStaysFlat()
{
    m_server->addPage("/flood", "Flood", "<p>Flood.</p>");
    frmBrowser* window = openAt("/flood", "Flood");
    waitIdle();
    evaluate(QStringLiteral(
        "(function(){ var big = 'x'.repeat(2000000), i = 0;"
        " window.flood = setInterval(function(){ history.pushState({}, '', '/f' + (i++) + big); },"
        " 52); return true; })()"));
    InterfaceStops stops;
    stops.start();
    // The engine keeps the last 50 entries of a tab's history: once twice as
    // many have been pushed it is full, however slowly a busy machine runs
    // the page (up to half a minute). The count is read off the address the
    // window shows: a script would wait behind the flood. Under the
    // sanitizers, where memory is not measured (below), five seconds do.
#ifdef __SANITIZE_ADDRESS__
    const QDeadlineTimer full(5000);
    constexpr int wanted = std::numeric_limits<int>::max();
#else
    const QDeadlineTimer full(30000);
    constexpr int wanted = 100;
#endif
    static const QRegularExpression number(QStringLiteral("/f(\\d+)x"));
    int pushed = 0;
    do {
        QTest::qWait(500);
        pushed = number.match(window->cboAddress->currentText()).captured(1).toInt() + 1;
    } while (!full.hasExpired() && pushed < wanted);
    const qint64 filled = stops.elapsed();
    QTest::qWait(1000);
    const double settled = residentMiB();
    stops.forgetSoFar();
    QTest::qWait(6000);
    const double after = residentMiB();
    stops.stop();
    evaluate(
        QStringLiteral("clearInterval(window.flood); history.pushState({}, '', '/end'); true"));
    QTRY_COMPARE_WITH_TIMEOUT(window->cboAddress->currentText(), m_server->url("/end"), Wait);
    const QString said = QStringLiteral(
        "%1 addresses pushed in %2 ms, then memory %3 -> %4 MiB, longest stop %5 ms")
                             .arg(pushed)
                             .arg(filled)
                             .arg(settled, 0, 'f', 0)
                             .arg(after, 0, 'f', 0)
                             .arg(stops.longest());
    qInfo("%s", qPrintable(said));
    // The interface's longest stop: the fault this row guards against stopped
    // it for over 20 s. In the suite the limit leaves a wide margin, so that
    // a machine busy with other work passes; `make soak` holds it to what a
    // quiet machine meets: 300 ms, and under the sanitizers, where every
    // allocation of the two-megabyte addresses goes through the sanitizer's
    // allocator too, 600 ms (253 to 319 ms measured here).
    const bool soak = qEnvironmentVariableIsSet("RUVUD_SOAK");
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer's allocator holds freed memory back for a while, so its
    // resident size says nothing about what the program keeps.
    QVERIFY2(after - settled < 150, qPrintable(said));
    const qint64 stopLimit = soak ? 300 : 2000;
#else
    const qint64 stopLimit = soak ? 600 : 2000;
#endif
    QVERIFY2(stops.longest() < stopLimit, qPrintable(said));
}

// A page that changes its address every few hundred milliseconds leaves
// what the user types in the address box alone; Escape, or the focus going
// elsewhere, brings the page's address back, and Enter goes where was typed.
void TestHostilePages::typingKeptWhileThePageMoves()
{
    m_server->addPage("/pushslow", "Push slow",
        "<script>var i = 0; setInterval(function(){"
        " history.pushState({}, '', '/pushslow?step' + (i++)); }, 150);</script>");
    frmBrowser* window = openAt("/pushslow", "Push slow");
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QComboBox* box = window->cboAddress;
    // Waits for the page to move on twice, its address heading the list.
    const auto pageMoves = [&] {
        for (int moves = 0; moves < 2; ++moves) {
            const QString shown = box->itemText(0);
            QTRY_VERIFY_WITH_TIMEOUT(box->itemText(0) != shown, Wait);
        }
    };
    const auto typeIn = [&](const QString& text) {
        box->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(box->hasFocus());
        box->lineEdit()->selectAll();
        QTest::keyClicks(box, text);
    };

    const QString typed = m_server->url("/pushslow?typed");
    typeIn(typed);
    pageMoves();
    QCOMPARE(box->currentText(), typed);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, "in");
    pageMoves();
    QCOMPARE(box->currentText(), m_server->url("/pushslow?typein"));

    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY2(box->currentText().startsWith(m_server->url("/pushslow?step")),
        qPrintable(box->currentText()));
    pageMoves();
    QCOMPARE(box->currentText(), box->itemText(0));

    typeIn(typed);
    window->brwWebBrowser->view()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!box->hasFocus());
    QCOMPARE(box->currentText(), box->itemText(0));
    pageMoves();
    QCOMPARE(box->currentText(), box->itemText(0));

    typeIn(m_server->url("/a"));
    pageMoves();
    QTest::keyClick(box, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    QCOMPARE(box->currentText(), m_server->url("/a"));
}

// A page that shows one box and reloads is counted across its loads: its
// second box offers the stop, and once stopped it shows none.
void TestHostilePages::boxesCountedPerSite()
{
    m_server->addPage("/again", "Again",
        "<script>window.onload = function(){ alert('Hello again');"
        " setTimeout(function(){ location.reload(); }, 10); };</script>");
    int seen = 0;
    QList<bool> offered;
    answerBoxes([&](QDialog* box) {
        ++seen;
        auto* stop = box->findChild<QCheckBox*>(QStringLiteral("chkStopBoxes"));
        offered << (stop != nullptr);
        if (stop != nullptr)
            stop->setChecked(true);
        box->accept();
        return true;
    });
    open(m_server->url("/again"));
    QTRY_COMPARE_WITH_TIMEOUT(seen, 2, Wait);
    const int loads = m_server->requests().count("/again");
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().count("/again") >= loads + 3, Wait);
    QCOMPARE(seen, 2);
    QCOMPARE(offered, (QList<bool> { false, true }));
}

// A box from a frame of another site names that site; a box whose text is
// taller than the screen stays on it, its text scrolling.
void TestHostilePages::framesNamedAndBoxesOnScreen()
{
    const QString other = m_server->url("/framed").replace("127.0.0.1", "localhost");
    m_server->addPage("/framed", "Framed", "<script>prompt('Your name?', '');</script>");
    m_server->addPage("/outer", "Outer", QStringLiteral("<iframe src=\"%1\"></iframe>").arg(other));
    QStringList titles;
    QList<QRect> frames;
    answerBoxes([&](QDialog* box) {
        titles << box->windowTitle();
        frames << box->frameGeometry();
        box->reject();
        return true;
    });
    frmBrowser* window = openAt("/outer", "Outer");
    QTRY_COMPARE_WITH_TIMEOUT(titles.size(), 1, Wait);
    QVERIFY2(titles.first().contains(QLatin1String("localhost:")), qPrintable(titles.first()));

    window->brwWebBrowser->view()->page()->runJavaScript(
        "alert('A line of the page. '.repeat(20000))");
    QTRY_COMPARE_WITH_TIMEOUT(titles.size(), 2, Wait);
    QCOMPARE(titles.last(), QStringLiteral("Web page."));
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY2(frames.last().height() <= screen.height() && frames.last().width() <= screen.width(),
        qPrintable(QStringLiteral("%1x%2 on %3x%4")
                       .arg(frames.last().width())
                       .arg(frames.last().height())
                       .arg(screen.width())
                       .arg(screen.height())));
}

// A prompt whose suggested answer is 20 MB, and an alert of as much: the box
// holds the start of each and says it is cut, the program's memory grows by
// less than 50 MiB and its interface never stops for 300 ms.
void TestHostilePages::hugeBoxTextsCut()
{
    m_server->addPage("/huge", "Huge", "<p>Huge.</p>");
    openAt("/huge", "Huge");
    waitIdle();
    struct Seen {
        double memory = 0;
        qsizetype text = 0;
        qsizetype answer = -1;
        QString marks;
    };
    QList<Seen> seen;
    answerBoxes([&](QDialog* box) {
        Seen now;
        now.memory = residentMiB();
        const QString text = namedChild<QLabel>(*box, QStringLiteral("lblText"))->text();
        now.text = text.size();
        now.marks = text.right(80);
        if (auto* answer = box->findChild<QLineEdit*>(QStringLiteral("txtAnswer")))
            now.answer = answer->text().size();
        if (auto* cut = box->findChild<QLabel*>(QStringLiteral("lblAnswerCut")))
            now.marks += u'|' + cut->text();
        seen << now;
        box->accept();
        return true;
    });
    InterfaceStops stops;
    const double before = residentMiB();
    stops.start();
    const QVariant answered
        = evaluate(QStringLiteral("(function(){ var a = prompt('q', 'D'.repeat(20 * 1024 * 1024));"
                                  " alert('A'.repeat(20 * 1024 * 1024)); return a.length; })()"));
    stops.stop();
    QCOMPARE(seen.size(), 2);
    const double after = residentMiB();
    const QString said = QStringLiteral("memory %1 MiB before, %2 and %3 MiB with the boxes up, "
                                        "%4 MiB after; longest stop %5 ms")
                             .arg(before, 0, 'f', 0)
                             .arg(seen[0].memory, 0, 'f', 0)
                             .arg(seen[1].memory, 0, 'f', 0)
                             .arg(after, 0, 'f', 0)
                             .arg(stops.longest());
    qInfo("%s", qPrintable(said));
    // The suggested answer is cut, and what the page gets back is what the
    // box held.
    QCOMPARE(seen[0].answer, qsizetype(BrowserPage::MaxAnswerText));
    QCOMPARE(answered.toInt(), BrowserPage::MaxAnswerText);
    QVERIFY2(seen[0].marks.contains(QLatin1String("suggested answer is cut")),
        qPrintable(seen[0].marks));
    QVERIFY(seen[1].text < BrowserPage::MaxBoxText + 200);
    QVERIFY2(seen[1].marks.contains(QLatin1String("text is cut")), qPrintable(seen[1].marks));
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer's allocator keeps freed memory, and is slower on each
    // allocation of the engine's 20 MB strings: there the texts alone are
    // checked. While the page waits in its prompt, the engine itself holds
    // about three copies of the suggested answer, 40 MiB each (the message
    // from the page's process, its own text and Qt's: 121 MiB measured here
    // with a box that holds 2000 characters); the box may add less than
    // 50 MiB to those, and once answered all of it is gone.
    constexpr double EngineCopies = 3 * 40;
    QVERIFY2(seen[0].memory - before < EngineCopies + 50, qPrintable(said));
    QVERIFY2(seen[1].memory - before < 50, qPrintable(said));
    QVERIFY2(after - before < 50, qPrintable(said));
    QVERIFY2(stops.longest() < 300, qPrintable(said));
#endif
}

// A click on a link of another program's scheme asks first; a page that goes
// there by itself gets no question and starts nothing.
void TestHostilePages::otherProgramsOnlyAfterYes()
{
    m_server->addPage("/links", "Links",
        "<p><a id=\"evil\" href=\"evilscheme://run/this\">run</a></p>"
        "<p><a id=\"mail\" href=\"mailto:someone@orvane.example\">mail</a></p>");
    frmBrowser* window = openAt("/links", "Links");
    waitIdle();

    clickElement("evil"); // No, as the recorder answers unasked
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->count(), 1, Wait);
    QCOMPARE(m_boxes->last().title, QStringLiteral("* QUESTION *"));
    QVERIFY2(
        m_boxes->last().text.contains("evilscheme://run/this"), qPrintable(m_boxes->last().text));
    QTest::qWait(300); // time for a wrongly started program to be asked for
    QVERIFY(m_opened.urls.isEmpty());

    m_boxes->queue(MessageBox::Answer::Yes);
    clickElement("mail");
    QTRY_COMPARE_WITH_TIMEOUT(m_opened.urls.size(), 1, Wait);
    QCOMPARE(m_opened.urls.first(), QUrl("mailto:someone@orvane.example"));
    QCOMPARE(m_boxes->count(), 2);

    // Without a click: neither a question nor a program.
    m_server->addPage("/byitself", "By itself",
        "<script>setTimeout(function(){ location.href = 'ssh://somewhere'; }, 10);"
        "setTimeout(function(){ document.title = 'Tried'; }, 500);</script>");
    typeAndEnter(m_server->url("/byitself"));
    QTRY_COMPARE_WITH_TIMEOUT(
        window->brwWebBrowser->view()->title(), QStringLiteral("Tried"), Wait);
    QCOMPARE(m_boxes->count(), 2);
    QVERIFY(m_opened.urls.size() == 1);

    // An address too long to show is shown cut, and says so; a character that
    // turns the text around shows as the address carries it, %-escaped;
    // Enter alone answers No.
    const QString hidden = QStringLiteral("mailto:a@orvane.example?body=") + QString(100000, u'x')
        + QStringLiteral("&bcc=everyone@evil.example");
    const QString turned = QStringLiteral("evilscheme://orvane.example/report") + QChar(0x202E)
        + QStringLiteral("exe.tset");
    m_server->addPage("/tricks", "Tricks",
        QStringLiteral("<p><a id=\"long\" href=\"%1\">long</a></p>"
                       "<p><a id=\"turned\" href=\"%2\">turned</a></p>")
            .arg(hidden, turned));
    typeAndEnter(m_server->url("/tricks"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Tricks"), Wait);
    waitIdle();
    clickElement("long");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->count(), 3, Wait);
    QCOMPARE(m_boxes->last().buttons, MessageBox::Buttons::YesNoDefaultNo);
    QVERIFY2(m_boxes->last().text.contains(QLatin1String("is cut")),
        qPrintable(m_boxes->last().text.right(300)));
    QVERIFY(!m_boxes->last().text.contains(QLatin1String("evil.example")));
    clickElement("turned");
    QTRY_COMPARE_WITH_TIMEOUT(m_boxes->count(), 4, Wait);
    QVERIFY2(!m_boxes->last().text.contains(QChar(0x202E))
            && m_boxes->last().text.contains(QLatin1String("report%E2%80%AEexe.tset")),
        m_boxes->last().text.toUtf8().toPercentEncoding().constData());
    QCOMPARE(m_opened.urls.size(), 1);
    m_boxes->clear();
}

// alert, confirm and prompt in a loop: each box holds up the browser and no
// other window; from the second on it offers to stop the page's boxes.
void TestHostilePages::pageBoxesHoldUpTheBrowserOnly()
{
    m_server->addPage("/boxes", "Boxes", "<p>Boxes.</p>");
    frmBrowser* window = openAt("/boxes", "Boxes");
    QWidget other; // another window of the program
    other.show();

    int seen = 0;
    QStringList problems;
    answerBoxes([&](QDialog* box) {
        ++seen;
        if (box->windowModality() != Qt::NonModal)
            problems << QStringLiteral("box %1 is modal").arg(seen);
        if (QApplication::activeModalWidget() != nullptr)
            problems << QStringLiteral("box %1: a modal window holds the program").arg(seen);
        if (window->brwWebBrowser->isEnabled() || window->tbToolBar->isEnabled())
            problems << QStringLiteral("box %1: the browser takes input").arg(seen);
        if (!other.isEnabled() || !window->isEnabled())
            problems << QStringLiteral("box %1: a window is held up").arg(seen);
        auto* stop = box->findChild<QCheckBox*>(QStringLiteral("chkStopBoxes"));
        if ((stop != nullptr) != (seen >= 2))
            problems << QStringLiteral("box %1: the offer to stop is %2")
                            .arg(seen)
                            .arg(stop ? "there" : "missing");
        if (stop != nullptr)
            stop->setChecked(true);
        box->accept();
        return seen < 20;
    });
    const QVariant result = evaluate(QStringLiteral(
        "(function(){ var n = 0; for (var i = 0; i < 100; i++) { alert('a' + i); confirm('c'); "
        "prompt('p', 'd'); n++; } return n; })()"));
    QCOMPARE(result.toInt(), 100); // the loop ran to its end without more boxes
    QCOMPARE(seen, 2);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QVERIFY(window->brwWebBrowser->isEnabled());

    // The site stays stopped, reloaded or not; another site may show boxes.
    clickButton("Refresh");
    waitIdle();
    QCOMPARE(evaluate("confirm('again?')").toBool(), false);
    QCOMPARE(seen, 2);
    typeAndEnter(m_server->url("/boxes").replace("127.0.0.1", "localhost"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Boxes"), Wait);
    waitIdle();
    answerBoxes([&](QDialog* box) {
        ++seen;
        box->reject();
        return false;
    });
    QCOMPARE(evaluate("confirm('again?')").toBool(), false);
    QCOMPARE(seen, 3);
}

// Closing the window while the page waits in its box takes the box away and
// then the window, once the page has its answer.
void TestHostilePages::closingWithABoxUp()
{
    m_server->addPage("/alert", "Alert", "<p>Alert.</p>");
    frmBrowser* window = openAt("/alert", "Alert");
    QPointer<QDialog> box;
    bool shownOnce = false;
    answerBoxes([&](QDialog* shown) {
        box = shown;
        shownOnce = true;
        window->close(); // as the window's close box does
        return false;
    });
    window->brwWebBrowser->view()->page()->runJavaScript("alert('stay')");
    QTRY_VERIFY_WITH_TIMEOUT(shownOnce, Wait);
    QTRY_VERIFY_WITH_TIMEOUT(m_window.isNull(), Wait);
    QVERIFY(box.isNull());
}

// The engine's crash, hang, kill and exhaust addresses are refused with a
// notice and never loaded; other addresses go on working.
void TestHostilePages::debugAddressesRefused()
{
    // Every spelling the engine reads as one of them: it takes "chrome:x",
    // "chrome:/x" and "chrome:///x" as "chrome://x/".
    const char* const refused[] = { "chrome://gpucrash", "chrome://inducebrowsercrashforrealz",
        "chrome://gpuhang", "chrome://crash", "chrome://kill", "chrome://hang",
        "chrome://shorthang", "chrome://memory-exhaust", "chrome://gpuclean", "CHROME://GpuCrash/",
        "chrome://badcastcrash", "view-source:chrome://crash", "about:crash",
        "chrome://uithreadhang", "chrome://delayeduithreadhang",
        "chrome:/inducebrowsercrashforrealz", "chrome:///kill", "chrome:kill", "chrome:\\\\kill",
        "chrome:/\\uithreadhang", "chrome://kill./", "chrome://someone@kill", "chrome://%6Bill",
        "chrome://kill:80/", "chrome://crash/cfi", "view-source:chrome:/crash",
        "chrome://KILL?x#y" };
    QStringList let;
    for (const char* address : refused) {
        if (!BrowserPage::isEngineDebugAddress(QUrl::fromUserInput(QLatin1String(address))))
            let << QLatin1String(address);
    }
    // Typing them in is safe only once each is known to be refused.
    QVERIFY2(let.isEmpty(), qPrintable(let.join(u' ')));
    QVERIFY(!BrowserPage::isEngineDebugAddress(QUrl("chrome://version")));
    QVERIFY(!BrowserPage::isEngineDebugAddress(QUrl(m_server->url("/crash"))));

    frmBrowser* window = openAt("/a", "Page A");
    waitIdle();
    QSignalSpy asked(window->brwWebBrowser, &WebBrowser::navigationRequested);
    for (const char* address : { "chrome://gpucrash", "chrome://inducebrowsercrashforrealz",
             "chrome:/inducebrowsercrashforrealz", "chrome:///kill", "chrome://uithreadhang",
             "chrome://delayeduithreadhang" }) {
        typeAndEnter(QLatin1String(address));
        QVERIFY(!window->brwWebBrowser->notice().isEmpty());
    }
    QCOMPARE(asked.count(), 0);
    waitIdle();
    QCOMPARE(window->brwWebBrowser->view()->url(), QUrl(m_server->url("/a")));

    typeAndEnter(m_server->url("/b"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    QCOMPARE(window->brwWebBrowser->notice(), QString());
}

// Basic authentication asks the user, naming the site; Cancel cancels.
void TestHostilePages::authenticationAsks()
{
    m_server->addPage("/secret", "Secret page", "<p>Inside.</p>");
    m_server->protect("/secret", "anna", "s3cret");
    QStringList asked;
    bool give = true;
    QList<bool> offered;
    bool stop = false;
    const auto answers = Credentials::ask.overrideWith(
        [&](QWidget*, const QString& site, bool offerStop, const std::function<bool(QDialog*)>&) {
            asked << site;
            offered << offerStop;
            Credentials::Answer answer;
            answer.given = give;
            answer.stop = stop;
            answer.user = QStringLiteral("anna");
            answer.password = QStringLiteral("s3cret");
            return answer;
        });
    frmBrowser* window = openAt("/secret", "Secret page");
    QCOMPARE(asked, QStringList { m_server->host() });

    give = false;
    m_server->protect("/secret2", "anna", "other");
    typeAndEnter(m_server->url("/secret2"));
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 2, Wait);
    waitIdle();
    QVERIFY(window->brwWebBrowser->view()->title() != QLatin1String("Page /secret2"));

    // A site that asks again after each Cancel: from its second time on the
    // box offers to stop it, and once stopped it gets no more boxes.
    stop = true;
    clickButton("Refresh");
    QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 3, Wait);
    waitIdle();
    QCOMPARE(offered, (QList<bool> { false, true, true }));
    stop = false;
    clickButton("Refresh");
    waitIdle();
    typeAndEnter(m_server->url("/secret"));
    waitIdle();
    QCOMPARE(asked.size(), 3);
}

// The real sign-in box names the site and gives back what was typed in it,
// the stop offer included; a cancelled box gives nothing.
void TestHostilePages::signInBoxAnswers()
{
    QString shown;
    const auto fillIn = [&shown](bool accept) {
        return [&shown, accept](QDialog* box) {
            shown = box->findChild<QLabel*>()->text();
            namedChild<QLineEdit>(*box, QStringLiteral("txtUser"))->setText(QStringLiteral("anna"));
            namedChild<QLineEdit>(*box, QStringLiteral("txtPassword"))
                ->setText(QStringLiteral("s3cret"));
            namedChild<QCheckBox>(*box, QStringLiteral("chkStopBoxes"))->setChecked(true);
            box->deleteLater();
            return accept;
        };
    };
    Credentials::Answer answer
        = Credentials::ask(nullptr, QStringLiteral("http://orvane.example"), true, fillIn(true));
    QCOMPARE(shown, QStringLiteral("http://orvane.example asks for a name and password."));
    QVERIFY(answer.given);
    QCOMPARE(answer.user, QStringLiteral("anna"));
    QCOMPARE(answer.password, QStringLiteral("s3cret"));
    QVERIFY(answer.stop);

    answer
        = Credentials::ask(nullptr, QStringLiteral("http://orvane.example"), true, fillIn(false));
    QVERIFY(!answer.given);
    QVERIFY(answer.user.isEmpty());
}

// A host is named in its own letters only when all of them come from one
// script the user reads (Latin, or the locale's) and ICU's spoof checker
// passes each label, otherwise in ASCII; a name and password before the host
// are never shown, nor characters of the path that hide or turn the text.
void TestHostilePages::lookAlikeHostsShowAscii()
{
    struct Host {
        const char* address;
        QLocale::Language language;
        const char* shown;
    };
    const Host hosts[] = {
        // "pаypal" with a Cyrillic а among Latin letters
        { "http://xn--pypal-4ve.com/", QLocale::English, "http://xn--pypal-4ve.com/" },
        { "http://p\xD0\xB0ypal.com/login", QLocale::Russian, "http://xn--pypal-4ve.com/login" },
        // "аррӏе" all in Cyrillic: only a reader of Cyrillic sees it as written
        { "http://xn--80ak6aa92e.com/", QLocale::English, "http://xn--80ak6aa92e.com/" },
        { "http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.com/", QLocale::English,
            "http://xn--e1afmkfd.com/" },
        { "http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.com/", QLocale::Russian,
            "http://\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80.com/" },
        // Latin with accents, for any reader
        { "http://b\xC3\xBC"
          "cher.de/",
            QLocale::English,
            "http://b\xC3\xBC"
            "cher.de/" },
        { "http://b\xC3\xBC"
          "cher.example/",
            QLocale::German,
            "http://b\xC3\xBC"
            "cher.example/" },
        // one script, but letters that pass for ASCII ones: U+0261 script g,
        // U+0131 dotless i, U+01C0 dental click (an l)
        { "http://\xC9\xA1oogle.com/", QLocale::English, "http://xn--oogle-qmc.com/" },
        { "http://l\xC4\xB1nkedin.com/", QLocale::English, "http://xn--lnkedin-rfb.com/" },
        { "http://l\xC4\xB1nkedin.com/", QLocale::Turkish, "http://xn--lnkedin-rfb.com/" },
        { "http://\xC7\x80\xC7\x80.com/", QLocale::English, "http://xn--fjaa.com/" },
        // "аррӏе" in Cyrillic looks like "apple" also to a reader of Cyrillic
        { "http://xn--80ak6aa92e.com/", QLocale::Russian, "http://xn--80ak6aa92e.com/" },
        // a fraction or division slash in a host, passing for a path
        { "http://www.google.com\xE2\x81\x84login.evil.example/", QLocale::English,
            "http://www.google.xn--comlogin-g03d.evil.example/" },
        { "http://www.google.com\xE2\x88\x95login.evil.example/", QLocale::English,
            "http://www.google.xn--comlogin-0f7d.evil.example/" },
        // a character that turns the rest of the path around, and one that
        // hides, shown as the address carries them
        { "http://orvane.example/report%E2%80%AEexe.tset?a=%E2%80%8B#%E2%81%A6x", QLocale::English,
            "http://orvane.example/report%E2%80%AEexe.tset?a=%E2%80%8B#%E2%81%A6x" },
        { "http://orvane.example/caf%C3%A9%20menu", QLocale::English,
            "http://orvane.example/caf\xC3\xA9 menu" },
        { "http://127.0.0.1:8080/a", QLocale::English, "http://127.0.0.1:8080/a" },
        // a trusted name before the real host, and a password
        { "http://results.ruvud.example:x@127.0.0.1:18431/", QLocale::English,
            "http://127.0.0.1:18431/" },
        { "http://anna:s3cret@xn--80ak6aa92e.com:81/x?y#z", QLocale::English,
            "http://xn--80ak6aa92e.com:81/x?y#z" },
    };
    for (const Host& host : hosts) {
        const QUrl url(QString::fromUtf8(host.address));
        const QLocale locale(host.language);
        QCOMPARE(AddressDisplay::address(url, locale), QString::fromUtf8(host.shown));
        // The sign-in box and the question name the host the same way.
        QVERIFY(AddressDisplay::address(url, locale)
                    .contains(QLatin1String("//") + AddressDisplay::site(url, locale) + u'/'));
    }
    // The address box, in the test's own locale.
    QCOMPARE(WebBrowser::displayAddress(QUrl("http://xn--80ak6aa92e.com/")),
        QStringLiteral("http://xn--80ak6aa92e.com/"));
}

// A typed address is sent whole up to the engine's limit and refused beyond it.
void TestHostilePages::longAddressesWhole()
{
    frmBrowser* window = openAt("/a", "Page A");
    waitIdle();
    const QString path = "/long" + QString(100000, u'y');
    typeAndEnter(m_server->url(path));
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().contains(path), Wait);
    waitIdle();

    // Too long in characters, and too long only once encoded as the engine
    // takes it (each é two bytes, six as %C3%A9): refused with the notice,
    // and the window is not left busy.
    const QString caption = window->windowTitle();
    QSignalSpy asked(window->brwWebBrowser, &WebBrowser::navigationRequested);
    for (const QString& tail :
        { QString(WebBrowser::MaxAddressLength, u'z'), QString(1000029, QChar(0xE9)) }) {
        typeAndEnter(m_server->url("/") + tail);
        QCOMPARE(asked.count(), 0);
        QVERIFY2(window->brwWebBrowser->notice().contains(QLatin1String("too long")),
            qPrintable(window->brwWebBrowser->notice()));
        waitIdle();
        QCOMPARE(window->windowTitle(), caption);
    }
}

// target=_blank and window.open open here, in the same window.
void TestHostilePages::newWindowsOpenHere()
{
    m_server->addPage(
        "/opener", "Opener", "<p><a id=\"blank\" target=\"_blank\" href=\"/b\">B</a></p>");
    frmBrowser* window = openAt("/opener", "Opener");
    const int windows = QApplication::topLevelWidgets().size();
    clickElement("blank");
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);

    evaluate(QStringLiteral("window.open('/a'); true"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
}

// A download is turned down, and the browser says so.
void TestHostilePages::downloadsSaid()
{
    m_server->addRaw("/file.bin",
        "Content-Type: application/octet-stream\r\nContent-Disposition: attachment; "
        "filename=\"file.bin\"\r\n",
        QByteArray(1000, 'd'));
    m_server->addPage("/dl", "Download", "<p><a id=\"get\" href=\"/file.bin\">get</a></p>");
    frmBrowser* window = openAt("/dl", "Download");
    clickElement("get");
    QTRY_VERIFY_WITH_TIMEOUT(!window->brwWebBrowser->notice().isEmpty(), Wait);
    QVERIFY2(window->brwWebBrowser->notice().contains("does not save files"),
        qPrintable(window->brwWebBrowser->notice()));
}

// A click on a page's file input or colour input brings up no dialog: the
// page gets no file and keeps its colour, and nothing holds up the program.
void TestHostilePages::choosersRefused()
{
    m_server->addPage("/choose", "Choose",
        "<p><input type=\"file\" id=\"file\" multiple></p>"
        "<p><input type=\"file\" id=\"folder\" webkitdirectory></p>"
        "<p><input type=\"color\" id=\"colour\" value=\"#102030\"></p>");
    frmBrowser* window = openAt("/choose", "Choose");
    waitIdle();
    QWidget other; // another window of the program
    other.show();
    // A dialog that does come up is noted and cancelled, so that the row
    // goes on to say what was wrong.
    QStringList problems;
    QTimer watcher;
    watcher.setInterval(20);
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            problems
                << QStringLiteral("%1 holds the program").arg(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
        for (QDialog* dialog : window->findChildren<QDialog*>()) {
            if (dialog->windowHandle() != nullptr && dialog->windowHandle()->isVisible()) {
                problems << QStringLiteral("%1 shown").arg(dialog->metaObject()->className());
                dialog->reject();
            }
        }
    });
    watcher.start();
    for (const char* input : { "file", "folder" }) {
        clickElement(QLatin1String(input));
        QTRY_VERIFY_WITH_TIMEOUT(window->brwWebBrowser->notice().contains("no files"), Wait);
        QCOMPARE(evaluate(QStringLiteral("document.getElementById('%1').files.length")
                              .arg(QLatin1String(input)))
                     .toInt(),
            0);
        typeAndEnter(m_server->url("/choose"));
        waitIdle();
    }
    clickElement("colour");
    QTRY_VERIFY_WITH_TIMEOUT(window->brwWebBrowser->notice().contains("no colour chooser"), Wait);
    QTRY_VERIFY_WITH_TIMEOUT(window->findChildren<QColorDialog*>().isEmpty(), Wait);
    QCOMPARE(
        evaluate("document.getElementById('colour').value").toString(), QStringLiteral("#102030"));
    watcher.stop();
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    // The page goes on: its inputs answer again.
    QCOMPARE(evaluate("1 + 1").toInt(), 2);
}

// A page whose process was killed says so, and Refresh brings it back.
namespace {
QtMessageHandler g_passOn = nullptr;
std::atomic<int> g_consoleLines = 0;

void countConsoleLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(QLatin1String("console-flood")))
        ++g_consoleLines;
    else if (g_passOn != nullptr)
        g_passOn(type, context, text);
}
} // namespace

// console.error and console.warn in a loop: nothing of it reaches the
// program's messages (and through them its error output).
void TestHostilePages::consoleFloodSaysNothing()
{
    g_consoleLines = 0;
    g_passOn = qInstallMessageHandler(countConsoleLines);
    m_server->addPage("/console", "Console",
        "<script>for (var i = 0; i < 2000; ++i) { console.error('console-flood ' + i);"
        " console.warn('console-flood ' + i); console.log('console-flood ' + i); }"
        " document.title = 'Logged';</script>");
    openAt("/console", "Logged");
    // A message sent after the flood has crossed over from the engine's side.
    evaluate(QStringLiteral("console.error('console-flood last'); true"));
    evaluate(QStringLiteral("true"));
    qInstallMessageHandler(g_passOn);
    QCOMPARE(g_consoleLines.load(), 0);
}

void TestHostilePages::killedPageShownAndReloaded()
{
    frmBrowser* window = openAt("/a", "Page A");
    waitIdle();
    const qint64 pid = window->brwWebBrowser->view()->page()->renderProcessPid();
    QVERIFY(pid > 0 && pid != ::getpid());
    QCOMPARE(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window->brwWebBrowser->notice().isEmpty(), Wait);
    QVERIFY(!window->brwWebBrowser->busy());

    const int before = m_server->requests().count("/a");
    clickButton("Refresh");
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().count("/a") > before, Wait);
    QTRY_COMPARE_WITH_TIMEOUT(
        window->brwWebBrowser->view()->title(), QStringLiteral("Page A"), Wait);
    QCOMPARE(window->brwWebBrowser->notice(), QString());
}

void TestHostilePages::permissionsNeverGranted()
{
    m_server->addPage("/ask", "Ask", "<p>Ask.</p>");
    openAt("/ask", "Ask");
    evaluate(QStringLiteral(
        "navigator.geolocation.getCurrentPosition("
        "  function(){ document.title = 'granted'; }, function(){ document.title = 'refused'; });"
        "true"));
    QTRY_COMPARE_WITH_TIMEOUT(
        m_window->brwWebBrowser->view()->title(), QStringLiteral("refused"), Wait);
    evaluate(
        QStringLiteral("Notification.requestPermission().then(function(p){ document.title = p; });"
                       "true"));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->brwWebBrowser->view()->title() == QLatin1String("denied")
            || m_window->brwWebBrowser->view()->title() == QLatin1String("default"),
        Wait);
}

void TestHostilePages::fileAndChromeUnreachableFromPage()
{
    m_server->addPage("/reach", "Reach",
        "<p><a id=\"file\" href=\"file:///etc/hostname\">file</a>"
        " <a id=\"chrome\" href=\"chrome://version\">chrome</a></p>");
    frmBrowser* window = openAt("/reach", "Reach");
    waitIdle();
    clickElement("file");
    clickElement("chrome");
    evaluate(QStringLiteral("location.href = 'chrome://version'; true"));
    QTest::qWait(500); // time for a wrong navigation to commit
    QCOMPARE(window->brwWebBrowser->view()->url(), QUrl(m_server->url("/reach")));
    QCOMPARE(m_boxes->count(), 0);
}

void TestHostilePages::storageGoneWhenReopened()
{
    m_server->addPage("/store", "Store", "<p>Store.</p>");
    openAt("/store", "Store");
    evaluate(
        QStringLiteral("localStorage.setItem('k', 'kept'); sessionStorage.setItem('k', 'kept');"
                       "document.cookie = 'k=kept'; true"));
    QCOMPARE(evaluate("localStorage.getItem('k')").toString(), QStringLiteral("kept"));
    m_window->close();
    QTRY_VERIFY(m_window.isNull());

    openAt("/store", "Store");
    QCOMPARE(evaluate("String(localStorage.getItem('k'))").toString(), QStringLiteral("null"));
    QCOMPARE(evaluate("document.cookie").toString(), QString());
}

// The page behind a self-signed certificate is never asked for: not on the
// first try, not on Refresh, and the user is offered no way to go on.
void TestHostilePages::selfSignedRefused()
{
    LoopbackServer secure(LoopbackServer::Scheme::Https);
    QVERIFY2(secure.isListening(), qPrintable(secure.problem()));
    m_server->addPage("/start", "Start", "<p>Start.</p>");
    frmBrowser* window = openAt("/start", "Start");
    waitIdle();
    QSignalSpy ended(window->brwWebBrowser->page(), &QWebEnginePage::loadFinished);
    typeAndEnter(secure.url("/secure"));
    QTRY_VERIFY_WITH_TIMEOUT(!ended.isEmpty(), Wait);
    QCOMPARE(ended.first().first().toBool(), false);
    clickButton("Refresh");
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() >= 2, Wait);
    waitIdle();
    QVERIFY(secure.connections() >= 2);
    QCOMPARE(secure.requests(), QStringList());
    // The engine's error page, with nothing to click on.
    QCOMPARE(window->brwWebBrowser->view()->url(), QUrl(secure.url("/secure")));
    QCOMPARE(evaluate("document.links.length + document.forms.length").toInt(), 0);
    QCOMPARE(m_boxes->count(), 0);
}

namespace {

// The processes whose environment holds this line.
QList<qint64> processesWith(const QByteArray& line)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // An ended process that waits for its parent is no process any more.
        if (!stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z "))
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environment.open(QIODevice::ReadOnly)
            && environment.readAll().split('\0').contains(line))
            found << pid;
    }
    return found;
}

} // namespace

// The whole program, with the browser on a page that is still loading and
// with a box of the page up: File > Exit ends it with status 0, and no process
// of the web engine stays behind.
void TestHostilePages::exitWhileLoadingOrBoxUp()
{
    for (const char* during : { "loading", "box" }) {
        const QByteArray mark = QByteArray("RUVUD_EXIT_RUN=") + during + '-'
            + QByteArray::number(QCoreApplication::applicationPid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RUVUD_SCENARIO_EXIT_DURING"), QLatin1String(during));
        const int equals = mark.indexOf('=');
        env.insert(
            QString::fromLatin1(mark.left(equals)), QString::fromLatin1(mark.mid(equals + 1)));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(RUVUD_SCENARIO_DRIVER), {});
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        const bool ended = program.waitForFinished(Wait + 20000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        const QString what = QStringLiteral("%1: %2").arg(QLatin1String(during), said.right(2000));
        QVERIFY2(ended, qPrintable(what));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0,
            qPrintable(what));
        QVERIFY2(!said.contains(QLatin1String("FAILED ")), qPrintable(what));
        QTRY_VERIFY2_WITH_TIMEOUT(processesWith(mark).isEmpty(),
            qPrintable(
                QStringLiteral("%1: engine processes stay behind").arg(QLatin1String(during))),
            Wait);
    }
}

RUVUD_TEST_MAIN(TestHostilePages)
#include "tst_hostilepages.moc"
