/*
 * Sends key presses to the main window and compares what follows with a list of expected effects,
 * both written as strings. init() opens the window and watch() sets up the recording into
 * m_events: "click", "menu", "window" or "box", then an object name or the box's text. For each
 * data row the test calls pressOnce() twice; that resets the window through prepare(), sends the
 * key and waits for the expected strings. Menus, windows and boxes are noticed by a timer, which
 * ticks only while an event loop runs, so pressOnce() waits instead of checking at once.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "luck/frmZelvo.h"
#include "platform/controlarray.h"
#include "app/startup.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

// The access keys of the main window: each press does what its underlined
// letter promises, once, and the next press of the same key does it again.

namespace {

struct Press {
    int panel; // the panel visible before the press
    QString menu; // a menu opened first with its own access key, or empty
    Qt::Key key;
    // The strings must match those built in watch() exactly, such as "menu mnuFile".
    QStringList effects; // what the press must do, each once
    // Has an effect only when panel is above 0, since prepare() leaves the button alone on panel
    // 0.
    bool disableAddZelvo = false;
};

} // namespace

// The macro specializes a Qt template, so it stands at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Press)

class TestAccessKeys : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachKeyDoesWhatItsLetterSays_data();
    void eachKeyDoesWhatItsLetterSays();

private:
    // Watches what a press does: buttons clicked, menus opened, modal
    // windows shown (and closed again at once), message boxes asked.
    void watch();
    bool prepare(const Press& press);
    void closeEverything();
    bool pressOnce(const Press& press, QString& failure);

    ShownMainWindow m_window;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    // Each object is the context of one click connection: destroying it cuts the connection and
    // leaves the button as it is.
    std::vector<std::unique_ptr<QObject>> m_watchers;
    QStringList m_events;
    // The recorder's boxes below this index are already in m_events or were passed over on
    // purpose; those from it on are new.
    int m_boxesSeen = 0;
    QTimer m_poll;
};

void TestAccessKeys::init()
{
    // The luck-text window is a shared instance, so it is dropped before and after each row to
    // keep one row's window out of the next.
    frmZelvo::destroyInstance();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    QVERIFY(m_window.open());
    watch();
}

void TestAccessKeys::cleanup()
{
    // The timer stops first because its handler reads m_boxes, which is released last.
    m_poll.stop();
    m_watchers.clear();
    closeEverything();
    m_window.close();
    frmZelvo::destroyInstance();
    m_boxes.reset();
}

void TestAccessKeys::watch()
{
    m_events.clear();
    // Buttons are looked up once, here; one created later in the main window would click
    // unrecorded.
    for (QAbstractButton* button : m_window->findChildren<QAbstractButton*>()) {
        auto context = std::make_unique<QObject>();
        connect(button, &QAbstractButton::clicked, context.get(),
            [this, button] { m_events << QStringLiteral("click ") + button->objectName(); });
        m_watchers.push_back(std::move(context));
    }
    // Polled, because a modal window holds the loop that shows it: the
    // timer still runs inside it.
    m_poll.setInterval(10);
    // m_poll outlives the row, as one test object serves them all. Without this, the handlers of
    // earlier rows would stay connected and note the same menu or window again.
    QObject::disconnect(&m_poll, nullptr, nullptr, nullptr);
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            const QString event = QStringLiteral("menu ") + popup->objectName();
            // A menu stays open over many ticks, so it is noted again only if something else came
            // in between.
            if (m_events.isEmpty() || m_events.last() != event)
                m_events << event;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The name is read before the close. Closing the window ends the loop that holds it,
            // which lets the press return, and keeps the next tick from noting it twice.
            m_events << QStringLiteral("window ") + modal->objectName();
            modal->close();
        }
        const int boxes = static_cast<int>(m_boxes->boxes().size());
        // With 1 box seen and 3 recorded, entries 1 and 2 are added and the next tick starts at 3.
        for (int i = m_boxesSeen; i < boxes; ++i)
            m_events << QStringLiteral("box ") + m_boxes->boxes().at(i).text;
        m_boxesSeen = boxes;
    });
    m_boxesSeen = 0;
    m_poll.start();
}

// The popup is asked for anew each round, since Escape uncovers the menu below. The limit of 5
// keeps a menu that ignores Escape from looping forever.
void TestAccessKeys::closeEverything()
{
    // As the user closes menus: Escape, one level at a time.
    for (int i = 0; i < 5 && QApplication::activePopupWidget() != nullptr; ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
}

bool TestAccessKeys::prepare(const Press& press)
{
    closeEverything();
    showOnlyPanel(*m_window, press.panel);
    // Panel 6 uses element 0 of the cmdAddZelvo array; panels 1 to 5 use the element of their own
    // number.
    const int zelvo = press.panel == 6 ? 0 : press.panel;
    if (press.panel > 0) {
        namedChild<QAbstractButton>(*m_window, ControlArray::name("cmdAddZelvo", zelvo))
            ->setEnabled(!press.disableAddZelvo);
    }
    // A closed menu or modal window can leave the main window inactive under
    // the offscreen platform; a desktop gives the activation back.
    if (!m_window->windowHandle()->isActive())
        m_window->activateWindow();
    // Emptied after the set-up, so that nothing noted while menus closed and panels changed counts
    // as an effect of the press.
    m_events.clear();
    m_boxesSeen = m_boxes->count();
    return QTest::qWaitForWindowActive(m_window.get());
}

// Reports through failure and the result rather than with QVERIFY, which can't return from a bool
// function; the caller adds which press it was.
bool TestAccessKeys::pressOnce(const Press& press, QString& failure)
{
    if (!prepare(press)) {
        failure = QStringLiteral("the main window is not active");
        return false;
    }
    if (!press.menu.isEmpty()) {
        // Alt+A opens About only where no enabled Add/Remove Zelvo button takes the key, so rows
        // that start from mnuAbout need panel 0.
        const Qt::Key menuKey = press.menu == QLatin1String("mnuFile") ? Qt::Key_F : Qt::Key_A;
        QTest::keyClick(m_window->windowHandle(), menuKey, Qt::AltModifier);
        const QString opened = QStringLiteral("menu ") + press.menu;
        if (!QTest::qWaitFor([&] { return m_events.contains(opened); })) {
            failure
                = QStringLiteral("%1 did not open; seen: %2").arg(press.menu, m_events.join(", "));
            return false;
        }
        // Opening the menu was preparation; left in the record, it would count below as something
        // the press also did.
        m_events.clear();
        m_boxesSeen = m_boxes->count();
        // Inside an open menu the letter works without Alt. The key has to close the menu or open
        // another over it, or the next tick would note the same menu again.
        QTest::keyClick(QApplication::activePopupWidget(), press.key);
    } else {
        QTest::keyClick(m_window->windowHandle(), press.key, Qt::AltModifier);
    }
    const auto allSeen = [&] {
        return std::all_of(press.effects.begin(), press.effects.end(),
            [&](const QString& effect) { return m_events.contains(effect); });
    };
    if (!QTest::qWaitFor(allSeen)) {
        failure = QStringLiteral("expected %1; seen: %2")
                      .arg(press.effects.join(", "), m_events.join(", "));
        return false;
    }
    // Each once, and nothing else but the message boxes the command asks.
    for (const QString& event : std::as_const(m_events)) {
        // Boxes need not be listed in effects, but the count below holds for them too: the same
        // text asked twice fails the row.
        if (!press.effects.contains(event) && !event.startsWith(QLatin1String("box "))) {
            failure = QStringLiteral("the press also did: %1").arg(event);
            return false;
        }
        if (m_events.count(event) != 1) {
            failure = QStringLiteral("%1 happened %2 times").arg(event).arg(m_events.count(event));
            return false;
        }
    }
    return true;
}

void TestAccessKeys::eachKeyDoesWhatItsLetterSays_data()
{
    QTest::addColumn<Press>("press");
    const auto row = [](const QString& title, int panel, const QString& menu, Qt::Key key,
                         const QStringList& effects, bool disableAddZelvo = false) {
        QTest::newRow(qPrintable(title)) << Press { panel, menu, key, effects, disableAddZelvo };
    };
    row("menu: Alt+F opens File", 0, {}, Qt::Key_F, { "menu mnuFile" });
    row("menu: Alt+A opens About", 0, {}, Qt::Key_A, { "menu mnuAbout" });
    row("File > I opens Internet", 0, "mnuFile", Qt::Key_I, { "menu mnuFileInternet" });
    row("File > A opens the luck-text window", 0, "mnuFile", Qt::Key_A, { "window frmZelvo" });
    row("File > P asks to print", 0, "mnuFile", Qt::Key_P,
        { "box Are you sure you want to print?" });
    row("File > X asks to exit", 0, "mnuFile", Qt::Key_X, { "box Are you sure you want to exit?" });
    row("About > A opens the about window", 0, "mnuAbout", Qt::Key_A, { "window frmabout" });

    for (int g = 1; g <= 6; ++g) {
        const QString panel = QStringLiteral("panel %1: ").arg(g);
        const auto click = [g](const char* array) {
            // For panel 6 this gives element 0 for cmdAddZelvo but element 6 for cmdback, the same
            // exception as in prepare().
            const int index
                = g == 6 && QLatin1String(array) == QLatin1String("cmdAddZelvo") ? 0 : g;
            return QStringLiteral("click ") + ControlArray::name(array, index);
        };
        row(panel + "Alt+B", g, {}, Qt::Key_B, { click("cmdback") });
        if (g <= 5)
            row(panel + "Alt+R", g, {}, Qt::Key_R, { click("cmdrules") });
        row(panel + "Alt+G", g, {}, Qt::Key_G, { click("cmdgenerate") });
        row(panel + "Alt+C", g, {}, Qt::Key_C, { click("cmdclear") });
        // Both the click and the window it opens are listed, since an unlisted window would fail
        // the row.
        row(panel + "Alt+A presses Add/Remove Zelvo", g, {}, Qt::Key_A,
            { click("cmdAddZelvo"), "window frmZelvo" });
        row(panel + "Alt+F opens File", g, {}, Qt::Key_F, { "menu mnuFile" });
        row(panel + "File > A opens the luck-text window", g, "mnuFile", Qt::Key_A,
            { "window frmZelvo" });
    }
    // Where the button cannot be pressed, Alt+A is the About menu's again.
    row("panel 2, Add/Remove Zelvo disabled: Alt+A opens About", 2, {}, Qt::Key_A,
        { "menu mnuAbout" }, true);
}

void TestAccessKeys::eachKeyDoesWhatItsLetterSays()
{
    QFETCH(Press, press);
    // init() runs once per row, so both presses meet the same main window, and the second finds
    // whatever state the first left beyond what prepare() resets.
    for (const char* which : { "first", "second" }) {
        QString failure;
        const bool ok = pressOnce(press, failure);
        QVERIFY2(ok, qPrintable(QStringLiteral("%1 press: %2").arg(QLatin1String(which), failure)));
    }
}

RUVUD_TEST_MAIN(TestAccessKeys)
#include "tst_accesskeys.moc"
