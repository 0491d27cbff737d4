// Every window and box of the program on small, highly scaled and two
// screens (each run of this test names its screens and scale): it opens on
// the primary screen, the one the splash opens on, with its frame inside that
// screen's available area, and a box's buttons on screen. On a screen that
// holds the designed layout, the windows keep their designed sizes and the
// browser its designed place.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "luck/frmZelvo.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/modalwatcher.h"
#include "support/testmain.h"
#include "support/windowopener.h"
#include "web/browserloader.h"

namespace {

// Where a window stands, as read when it is up.
struct Seen {
    QString name;
    QRect frame;
    QScreen* screen = nullptr;
    QList<QRect> buttons; // the global places of its buttons
    QStringList unreachable; // controls a scrolling client area cannot show
    bool scrollsText = false; // a box whose text is taller than the screen
};

QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// A control in a client area that scrolls is on screen where the area that
// shows it is, so long as the scrolled page holds it whole.
Seen read(QWidget* window)
{
    Seen seen;
    seen.name = window->objectName();
    seen.frame = window->frameGeometry();
    seen.screen = window->screen();
    seen.scrollsText = window->findChild<QScrollArea*>(QStringLiteral("scrText")) != nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(window))
            continue;
        QScrollArea* scroller = nullptr;
        for (QWidget* up = button->parentWidget(); up != window; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up); area != nullptr && area->widget())
                scroller = area;
        }
        if (scroller == nullptr) {
            seen.buttons << globalRect(button);
            continue;
        }
        const QWidget* page = scroller->widget();
        if (!page->rect().contains(QRect(button->mapTo(page, QPoint(0, 0)), button->size())))
            seen.unreachable << button->objectName();
        seen.buttons << globalRect(scroller->viewport());
    }
    return seen;
}

// The luck-text window, opened out by a click on its label when `expanded`.
Seen readLuckText(QWidget* window, bool expanded)
{
    if (expanded) {
        auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
        QTest::mouseClick(
            window->findChild<QLabel*>(QStringLiteral("lblinstruct")), Qt::LeftButton);
        if (timer == nullptr || !QTest::qWaitFor([&] { return !timer->isActive(); }, 10000))
            return { QStringLiteral("luck text: the slide did not stop"), {}, nullptr, {}, {} };
        QCoreApplication::processEvents();
    }
    Seen seen = read(window);
    seen.name += expanded ? QStringLiteral(" expanded") : QStringLiteral(" collapsed");
    return seen;
}

// What is wrong with where it stands, or empty.
QString misplaced(const Seen& seen)
{
    QScreen* expected = QGuiApplication::primaryScreen();
    const QRect area = expected->availableGeometry();
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1x%2 at %3,%4")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y());
    };
    if (seen.screen != expected)
        return QStringLiteral("%1 is on screen %2, not %3")
            .arg(seen.name, seen.screen ? seen.screen->name() : QStringLiteral("none"),
                expected->name());
    if (!seen.unreachable.isEmpty())
        return QStringLiteral("%1: %2 cannot be scrolled to")
            .arg(seen.name, seen.unreachable.join(QStringLiteral(", ")));
    if (!area.contains(seen.frame))
        return QStringLiteral("%1: %2 is not inside %3")
            .arg(seen.name, text(seen.frame), text(area));
    // A box whose text scrolls takes the height there is, or the user reads
    // a sliver of the text at a time.
    if (seen.scrollsText && seen.frame.height() < area.height() * 3 / 4)
        return QStringLiteral("%1: its text scrolls in %2 of %3")
            .arg(seen.name, text(seen.frame), text(area));
    for (const QRect& button : seen.buttons) {
        if (!area.contains(button))
            return QStringLiteral("%1: a button at %2 is off %3")
                .arg(seen.name, text(button), text(area));
    }
    return QString();
}

// The designed layout fits a screen of at least this size at scale 1.
bool holdsTheDesign()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return area.width() >= 1024 && area.height() >= 740;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowOnScreen_data();
    void windowOnScreen();
    void designedWhereTheScreenHoldsIt();

private:
    std::unique_ptr<frmmain> m_main;
};

void TestScreenFit::initTestCase()
{
    qInfo("primary screen %s, %dx%d available at scale %s",
        qPrintable(QGuiApplication::primaryScreen()->name()),
        QGuiApplication::primaryScreen()->availableGeometry().width(),
        QGuiApplication::primaryScreen()->availableGeometry().height(),
        qgetenv("QT_SCALE_FACTOR").constData());
    BrowserLoader::Testing::setModulePath(QStringLiteral(RUVUD_BROWSER_MODULE));
    m_main = makeShownMainWindow();
    QVERIFY(m_main);
}

void TestScreenFit::windowOnScreen_data()
{
    QTest::addColumn<QString>("what");
    for (const char* what : { "main", "splash", "help", "browser", "about", "Rules Pick 3",
             "luck text", "luck text expanded" })
        QTest::newRow(what) << QString::fromLatin1(what);
}

void TestScreenFit::windowOnScreen()
{
    QFETCH(QString, what);
    WindowOpener opener(*m_main);
    QList<Seen> seen;
    const bool luck = what.startsWith(QLatin1String("luck text"));
    if (what == QLatin1String("about") || what.startsWith(QLatin1String("Rules")) || luck) {
        const bool expanded = what.endsWith(QLatin1String("expanded"));
        ModalWatcher<Seen> watcher({}, [luck, expanded](QWidget* modal) {
            return luck ? readLuckText(modal, expanded) : read(modal);
        });
        if (luck)
            opener.open(QStringLiteral("luck text"));
        else if (what == QLatin1String("about"))
            opener.open(what);
        else
            namedChild<QAbstractButton>(*m_main, QStringLiteral("cmdrules_2"))->click();
        seen = watcher.seen;
        QVERIFY(!seen.isEmpty());
    } else {
        QWidget* window = opener.open(what);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        seen << read(window);
    }
    opener.closeAll();
    QStringList problems;
    for (const Seen& one : seen) {
        if (const QString problem = misplaced(one); !problem.isEmpty())
            problems << problem;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
}

void TestScreenFit::designedWhereTheScreenHoldsIt()
{
    if (!holdsTheDesign() || qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QSKIP("this screen does not hold the designed layout");
    QCOMPARE(m_main->centralWidget(), m_main->clientArea());
    WindowOpener opener(*m_main);
    QWidget* browser = opener.open(QStringLiteral("browser"));
    QVERIFY(browser);
    QVERIFY(QTest::qWaitForWindowExposed(browser));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(browser->geometry().topLeft() - screen.topLeft(),
        Twips::rect(3060, 3345, 6540, 5130).topLeft());
    QCOMPARE(browser->size(), Twips::size(6540, 5130));
    opener.closeAll();
}

RUVUD_TEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
