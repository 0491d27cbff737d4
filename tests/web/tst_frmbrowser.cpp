#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <unistd.h>

#include "loopbackserver.h"
#include "platform/failure.h"
#include "platform/programexit.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "support/seams.h"
#include "support/testmain.h"
#include "web/frmBrowser.h"
#include "web/webbrowser.h"

namespace {
constexpr int Wait = 20000;
}

class TestFrmBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls();
    void emptyStartAddress();
    void opensAtStartAddressWithBusyCaption();
    void pageWithoutTitleShowsItsAddress();
    void enterNavigates();
    void choosingListEntryNavigates();
    void backOnFirstPage();
    void stopWhileLoading();
    void linkInsidePage();
    void backAndForward();
    void homeAndSearch();
    void resizeFollowsWindow_data();
    void resizeFollowsWindow();
    void tinyAndMinimizedWindow();
    void badInput_data();
    void badInput();
    void unreachableAddressShowsEnginePage();
    void failureRules();
    void offTheRecord();

private:
    frmBrowser* open(const QString& startUrl);
    void waitIdle(frmBrowser* window);
    void clickButton(frmBrowser* window, const QString& key);
    void clickLink(frmBrowser* window, const QString& id);
    static QString pageTitle(frmBrowser* window) { return window->brwWebBrowser->view()->title(); }
    static QStringList listOf(QComboBox* box);

    LoopbackServer* m_server = nullptr;
    QPointer<frmBrowser> m_window;
    MessageBoxRecorder* m_boxes = nullptr;
};

void TestFrmBrowser::initTestCase()
{
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    m_server = new LoopbackServer(this);
    QVERIFY(m_server->isListening());
}

void TestFrmBrowser::init()
{
    Ruvud::gStartURL.clear();
    m_boxes = new MessageBoxRecorder;
}

void TestFrmBrowser::cleanup()
{
    delete m_window.data();
    // Nothing in the window may have raised a message (e.g. a failure report).
    QCOMPARE(m_boxes->count(), 0);
    delete m_boxes;
    m_boxes = nullptr;
    Ruvud::gStartURL.clear();
}

frmBrowser* TestFrmBrowser::open(const QString& startUrl)
{
    Ruvud::gStartURL = startUrl;
    m_window = new frmBrowser;
    m_window->Form_Load();
    return m_window;
}

void TestFrmBrowser::waitIdle(frmBrowser* window)
{
    QTRY_VERIFY_WITH_TIMEOUT(!window->timTimer->isActive(), Wait);
    QVERIFY(!window->brwWebBrowser->busy());
}

void TestFrmBrowser::clickButton(frmBrowser* window, const QString& key)
{
    QAction* action = window->button(key);
    QVERIFY(action);
    auto* button = qobject_cast<QToolButton*>(window->tbToolBar->widgetForAction(action));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a link of the page with the mouse, as a user does.
void TestFrmBrowser::clickLink(frmBrowser* window, const QString& id)
{
    QWebEngineView* view = window->brwWebBrowser->view();
    QVariant where;
    view->page()->runJavaScript(
        QStringLiteral("(function(){ var r = document.getElementById('%1').getBoundingClientRect();"
                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
            .arg(id),
        [&](const QVariant& result) { where = result; });
    QTRY_VERIFY_WITH_TIMEOUT(where.isValid(), Wait);
    const QVariantList xy = where.toList();
    QCOMPARE(xy.size(), 2);
    const QPoint point(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
    QWidget* input = view->focusProxy() ? view->focusProxy() : view;
    QTest::mouseClick(input, Qt::LeftButton, {}, point);
}

QStringList TestFrmBrowser::listOf(QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void TestFrmBrowser::controls()
{
    frmBrowser* window = open(QString());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->isWindow());
    QVERIFY(window->parentWidget() == nullptr);
    QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    QCOMPARE(window->geometry(), Twips::rect(3060, 3345, 6540, 5130));

    const QStringList keys { "Back", "Forward", "Stop", "Refresh", "Home", "Search" };
    const QList<QAction*> actions = window->tbToolBar->actions();
    QCOMPARE(actions.size(), keys.size());
    QCOMPARE(window->tbToolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QCOMPARE(window->tbToolBar->iconSize(), QSize(24, 24));
    for (int i = 0; i < keys.size(); ++i) {
        QCOMPARE(actions[i]->toolTip(), keys[i]);
        QVERIFY(!actions[i]->icon().isNull());
        QVERIFY(!actions[i]->icon().pixmap(24, 24).isNull());
    }
    QCOMPARE(Twips::height(window->tbToolBar), 540);
    QCOMPARE(Twips::top(window->picAddress), 540);
    QCOMPARE(Twips::height(window->picAddress), 675);

    QCOMPARE(window->lblAddress->text(), QStringLiteral("&Address:"));
    QCOMPARE(window->lblAddress->buddy(), window->cboAddress);
    QVERIFY(window->cboAddress->isEditable());
    QCOMPARE(window->cboAddress->insertPolicy(), QComboBox::NoInsert);
    // Moved at load below the label; its height stays the designed one.
    QCOMPARE(window->cboAddress->pos(), Twips::rect(50, 330, 0, 0).topLeft());
    QCOMPARE(Twips::height(window->cboAddress), 315);
    QCOMPARE(window->timTimer->interval(), 5);

    // Alt+A moves the focus to the address box.
    window->activateWindow();
    QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), window->cboAddress);
}

void TestFrmBrowser::emptyStartAddress()
{
    frmBrowser* window = open(QString());
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString());
    QCOMPARE(window->cboAddress->currentText(), QString());
    QCOMPARE(window->cboAddress->count(), 0);
    QVERIFY(!window->timTimer->isActive());
    QVERIFY(window->brwWebBrowser->locationURL().isEmpty());
    QTest::qWait(100); // nothing is under way that could change it
    QCOMPARE(window->windowTitle(), QString());
    QVERIFY(window->brwWebBrowser->locationURL().isEmpty());
}

void TestFrmBrowser::opensAtStartAddressWithBusyCaption()
{
    const QString address = m_server->url("/slow");
    Ruvud::gStartURL = address;
    m_window = new frmBrowser;
    QStringList captions;
    connect(m_window, &QWidget::windowTitleChanged, this, [&](const QString& t) { captions << t; });
    m_window->Form_Load();
    frmBrowser* window = m_window;

    // Visible with an empty caption first, the request already under way.
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QString());
    QVERIFY(window->timTimer->isActive());
    QCOMPARE(window->cboAddress->currentText(), address);
    QCOMPARE(listOf(window->cboAddress), QStringList { address });

    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Working..."), Wait);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Slow page"), Wait);
    waitIdle(window);
    QCOMPARE(captions.first(), QStringLiteral("Working..."));
    QCOMPARE(captions.last(), QStringLiteral("Slow page"));
    // In between, at most the engine's name for the page before its title came.
    for (const QString& caption : captions)
        QVERIFY2(caption == "Working..." || caption == "Slow page" || address.contains(caption),
            qPrintable(caption));

    // The visited address is listed once.
    QCOMPARE(window->cboAddress->currentText(), address);
    QCOMPARE(listOf(window->cboAddress), QStringList { address });
}

void TestFrmBrowser::pageWithoutTitleShowsItsAddress()
{
    m_server->addPage("/untitled", QString(), "<p>No title here.</p>");
    frmBrowser* window = open(m_server->url("/untitled"));
    waitIdle(window);
    QTRY_VERIFY_WITH_TIMEOUT(!window->windowTitle().isEmpty(), Wait);
    QVERIFY2(m_server->url("/untitled").contains(window->windowTitle()),
        qPrintable(window->windowTitle()));
}

void TestFrmBrowser::enterNavigates()
{
    const QString first = m_server->url("/a");
    frmBrowser* window = open(first);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    const QString typed = m_server->host() + "/typed"; // no scheme: completed to http://
    const QString reached = "http://" + typed;
    window->cboAddress->setFocus();
    window->cboAddress->clearEditText();
    QTest::keyClicks(window->cboAddress, typed);
    // The box alone does not take the typed text into the list.
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QVERIFY(window->timTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page /typed"), Wait);
    waitIdle(window);
    QVERIFY(m_server->requests().contains("/typed"));
    // Once the navigation completes, the address it reached heads the list.
    QCOMPARE(window->cboAddress->currentText(), reached);
    QCOMPARE(listOf(window->cboAddress), (QStringList { reached, first }));

    // Enter again on an address already listed moves it to the front, once.
    window->cboAddress->setEditText(first);
    QTest::keyClick(window->cboAddress, Qt::Key_Enter);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    QTRY_COMPARE_WITH_TIMEOUT(listOf(window->cboAddress), (QStringList { first, reached }), Wait);
}

void TestFrmBrowser::choosingListEntryNavigates()
{
    const QString start = m_server->url("/a");
    frmBrowser* window = open(start);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    const int requestsBefore = m_server->requests().count("/a");

    // The user opens the list and picks its only entry.
    window->cboAddress->showPopup();
    QAbstractItemView* list = window->cboAddress->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex entry = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(entry).center());
    QVERIFY(window->timTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().count("/a") > requestsBefore, Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
    QCOMPARE(listOf(window->cboAddress), QStringList { start });
}

void TestFrmBrowser::backOnFirstPage()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    window->setWindowTitle(QStringLiteral("something else"));

    clickButton(window, "Back");
    // The next tick finds the component idle: caption back to the page, timer off.
    QTRY_VERIFY_WITH_TIMEOUT(!window->timTimer->isActive(), Wait);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
    QCOMPARE(window->brwWebBrowser->locationURL(), m_server->url("/a"));
}

void TestFrmBrowser::stopWhileLoading()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    window->cboAddress->setEditText(m_server->url("/slow"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Working..."), Wait);
    QVERIFY(window->brwWebBrowser->busy());

    clickButton(window, "Stop");
    QVERIFY(!window->timTimer->isActive());
    QCOMPARE(window->windowTitle(), window->brwWebBrowser->locationName());
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
    QTRY_VERIFY_WITH_TIMEOUT(!window->brwWebBrowser->busy(), Wait);
    // The slow page never arrives; the window stays on page A and keeps working.
    QTest::qWait(LoopbackServer::SlowMs + 200);
    QCOMPARE(window->brwWebBrowser->locationURL(), m_server->url("/a"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));
}

void TestFrmBrowser::linkInsidePage()
{
    const QString start = m_server->url("/a");
    frmBrowser* window = open(start);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    clickLink(window, "toB");
    // The caption follows through the component's notifications, without the timer.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    QVERIFY(!window->timTimer->isActive());
    QCOMPARE(window->cboAddress->currentText(), m_server->url("/b"));
    QCOMPARE(listOf(window->cboAddress), (QStringList { m_server->url("/b"), start }));
}

void TestFrmBrowser::backAndForward()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    clickLink(window, "toB");
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    waitIdle(window);

    clickButton(window, "Back");
    QVERIFY(window->timTimer->isActive());
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(window), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page A"));

    clickButton(window, "Forward");
    QTRY_COMPARE_WITH_TIMEOUT(pageTitle(window), QStringLiteral("Page B"), Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page B"));
    // Each address once, the most recent first.
    QCOMPARE(
        listOf(window->cboAddress), (QStringList { m_server->url("/b"), m_server->url("/a") }));

    clickButton(window, "Forward"); // nothing ahead: nothing changes
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page B"));

    const int before = m_server->requests().count("/b");
    clickButton(window, "Refresh");
    QTRY_VERIFY_WITH_TIMEOUT(m_server->requests().count("/b") > before, Wait);
    waitIdle(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Page B"));
}

void TestFrmBrowser::homeAndSearch()
{
    const QUrl home = QUrl::fromUserInput(QStringLiteral(RUVUD_BROWSER_HOME_PAGE));
    if (home.scheme() != QLatin1String("about") && home.host() != QLatin1String("127.0.0.1"))
        QSKIP("The home page of this build is not a local page.");
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    clickButton(window, "Home");
    QTRY_COMPARE_WITH_TIMEOUT(window->brwWebBrowser->view()->url(), home, Wait);
    waitIdle(window);
    window->brwWebBrowser->navigate(m_server->url("/b"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    clickButton(window, "Search");
    QVERIFY(window->timTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(window->brwWebBrowser->locationURL() != m_server->url("/b"), Wait);
    waitIdle(window);
}

void TestFrmBrowser::resizeFollowsWindow_data()
{
    QTest::addColumn<int>("wider");
    QTest::addColumn<int>("higher");
    QTest::newRow("1000 twips wider") << 1000 << 0;
    QTest::newRow("1000 twips higher") << 0 << 1000;
    QTest::newRow("both") << 1000 << 1000;
    QTest::newRow("narrower and lower") << -2000 << -1500;
}

void TestFrmBrowser::resizeFollowsWindow()
{
    QFETCH(int, wider);
    QFETCH(int, higher);
    frmBrowser* window = open(QString());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QSize combo = window->cboAddress->size();
    const QSize page = window->brwWebBrowser->size();
    // The designed layout: both end 50 twips before the right edge, the page
    // area 100 twips above the bottom.
    QVERIFY(qAbs(Twips::width(window->cboAddress) - (6540 - 100)) < Twips::PerPixel);
    QVERIFY(qAbs(Twips::width(window->brwWebBrowser) - (6540 - 100)) < Twips::PerPixel);
    QVERIFY(qAbs(Twips::height(window->brwWebBrowser) - (5130 - 1215 - 100)) < Twips::PerPixel);

    const int dx = Twips::toPixels(wider);
    const int dy = Twips::toPixels(higher);
    window->resize(window->width() + dx, window->height() + dy);
    QTRY_COMPARE(window->size(), Twips::size(6540, 5130) + QSize(dx, dy));
    QCOMPARE(window->cboAddress->width(), combo.width() + dx);
    QCOMPARE(window->cboAddress->height(), combo.height());
    QCOMPARE(window->brwWebBrowser->width(), page.width() + dx);
    QCOMPARE(window->brwWebBrowser->height(), page.height() + dy);
    QCOMPARE(window->brwWebBrowser->pos(), Twips::rect(50, 1215, 0, 0).topLeft());
    QCOMPARE(window->cboAddress->pos(), Twips::rect(50, 330, 0, 0).topLeft());
    QCOMPARE(window->tbToolBar->width(), window->width());
    QCOMPARE(window->picAddress->width(), window->width());
}

void TestFrmBrowser::tinyAndMinimizedWindow()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);

    // Narrower than 100 twips and lower than the address panel: clamped at zero.
    window->resize(3, 20);
    QTRY_COMPARE(window->size(), QSize(3, 20));
    QCOMPARE(window->cboAddress->width(), 0);
    QCOMPARE(window->brwWebBrowser->width(), 0);
    QCOMPARE(window->brwWebBrowser->height(), 0);

    window->showMinimized();
    QCoreApplication::processEvents();
    window->showNormal();
    window->resize(Twips::size(6540, 5130));
    QTRY_COMPARE(window->brwWebBrowser->height(), Twips::toPixels(5130 - 1215 - 100));

    // Usable again.
    window->cboAddress->setEditText(m_server->url("/b"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
}

void TestFrmBrowser::badInput_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("   ");
    QTest::newRow("very long") << (m_server->url("/") + QString(8000, u'x'));
    QTest::newRow("unknown scheme") << QStringLiteral("nosuchscheme://somewhere/page");
    QTest::newRow("javascript") << QStringLiteral("javascript:void(0)");
}

void TestFrmBrowser::badInput()
{
    QFETCH(QString, typed);
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);

    window->cboAddress->setEditText(typed);
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    // Whatever the engine makes of it, the request ends and the window goes on.
    waitIdle(window);
    QVERIFY(!window->windowTitle().isEmpty());
    QVERIFY(window->windowTitle() != QLatin1String("Working..."));

    window->cboAddress->setEditText(m_server->url("/b"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page B"), Wait);
    waitIdle(window);
}

void TestFrmBrowser::unreachableAddressShowsEnginePage()
{
    const QString address
        = QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackServer::closedPort());
    frmBrowser* window = open(address);
    QSignalSpy finished(window->brwWebBrowser->view(), &QWebEngineView::loadFinished);
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), Wait);
    QCOMPARE(finished.first().first().toBool(), false);
    waitIdle(window);
    // The engine's own error page is shown at the address; the caption is its name.
    QCOMPARE(window->brwWebBrowser->locationURL(), address);
    QCOMPARE(window->windowTitle(), window->brwWebBrowser->locationName());
    QVERIFY(!window->windowTitle().isEmpty());
    QString text;
    window->brwWebBrowser->view()->page()->toPlainText([&](const QString& t) { text = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), Wait);

    window->cboAddress->setEditText(m_server->url("/a"));
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
}

// A failing navigation from the Enter key is dropped; the same failure from a
// choice in the list goes to the standard failure report.
void TestFrmBrowser::failureRules()
{
    frmBrowser* window = open(m_server->url("/a"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("Page A"), Wait);
    waitIdle(window);
    QList<int> exits;
    ProgramExit::setHandler([&](int status) { exits << status; });

    window->cboAddress->setEditText(QString());
    QTest::keyClick(window->cboAddress, Qt::Key_Return);
    waitIdle(window);
    QCOMPARE(m_boxes->count(), 0);
    QVERIFY(exits.isEmpty());

    // An entry the window itself never lists, to make the choice fail.
    window->cboAddress->addItem(QString());
    window->cboAddress->setCurrentIndex(window->cboAddress->count() - 1);
    emit window->cboAddress->activated(window->cboAddress->count() - 1);
    ProgramExit::setHandler({});
    QCOMPARE(exits, QList<int> { Failure::ExitStatus });
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().text, QStringLiteral("The address is not valid."));
    m_boxes->clear();
}

void TestFrmBrowser::offTheRecord()
{
    frmBrowser* window = open(QString());
    QWebEngineProfile* profile = window->brwWebBrowser->view()->page()->profile();
    QVERIFY(profile->isOffTheRecord());
}

RUVUD_TEST_MAIN(TestFrmBrowser)
#include "tst_frmbrowser.moc"
