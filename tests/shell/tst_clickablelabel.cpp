#include <QAccessible>
#include <QFrame>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "luck/frmZelvo.h"
#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/clickablelabel.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

// The clickable pictures and labels: one click per double-click, a press
// action for a screen reader, and a click by Return, Enter or space for the
// keyboard.

class TestClickableLabel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void doubleClickIsOneClick();
    void doubleClickSlidesTheExplanationOnce();
    void readerPressesEachPicture_data();
    void readerPressesEachPicture();
    void readerPressesTheExplanationLabel();

private:
    void expectKeysClick(ClickableLabel* picture, QSignalSpy& clicks);

    ShownMainWindow m_window;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
    std::unique_ptr<BeepRecorder> m_beeps;
};

namespace {

// The press action as a screen reader finds it.
bool press(QWidget* widget)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
    if (node == nullptr || node->actionInterface() == nullptr
        || !node->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()))
        return false;
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// A double-click as the window system delivers it: press, release, press
// (with a double-click event), release.
void doubleClick(QWidget* widget)
{
    const QPoint at = widget->mapTo(widget->window(), widget->rect().center());
    QTest::mouseDClick(widget->window()->windowHandle(), Qt::LeftButton, {}, at);
}

frmZelvo& shownLuckWindow()
{
    frmZelvo& window = frmZelvo::instance();
    window.show();
    return window;
}

} // namespace

void TestClickableLabel::init()
{
    frmZelvo::destroyInstance();
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_beeps = std::make_unique<BeepRecorder>();
    QVERIFY(m_window.open());
}

void TestClickableLabel::cleanup()
{
    m_window.close();
    frmZelvo::destroyInstance();
    m_beeps.reset();
    m_boxes.reset();
}

void TestClickableLabel::doubleClickIsOneClick()
{
    // The word "Custom": one click is one beep and one announcement.
    auto* custom = namedChild<ClickableLabel>(*m_window, QStringLiteral("Label1"));
    QSignalSpy clicks(custom, &ClickableLabel::clicked);
    doubleClick(custom);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(m_boxes->count(), 1);

    // A double-click after a double-click is one more click.
    doubleClick(custom);
    QCOMPARE(clicks.count(), 2);
}

void TestClickableLabel::doubleClickSlidesTheExplanationOnce()
{
    frmZelvo& window = shownLuckWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* label = namedChild<ClickableLabel>(window, QStringLiteral("lblinstruct"));
    doubleClick(label);
    // One click: the explanation slides open, not open and shut again.
    QTRY_VERIFY(window.outerHeight() >= frmZelvo::ExpandedHeight);
    doubleClick(label);
    QTRY_VERIFY(window.outerHeight() <= frmZelvo::CollapsedHeight);
    window.hide();
}

void TestClickableLabel::readerPressesEachPicture_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("panelAfter"); // -1: the click's own effect is not watched
    for (int i = 0; i <= 4; ++i)
        QTest::addRow("imgpic_%d", i) << QStringLiteral("imgpic_%1").arg(i) << i + 1;
    QTest::newRow("imgpic_5") << QStringLiteral("imgpic_5") << 0;
    QTest::newRow("Label1") << QStringLiteral("Label1") << 0;
    for (const char* logo :
        { "imglotto649", "imgpick3", "imgontario49", "imgsuper7", "imglottario" })
        QTest::newRow(logo) << QString::fromLatin1(logo) << -1;
}

void TestClickableLabel::readerPressesEachPicture()
{
    QFETCH(QString, control);
    QFETCH(int, panelAfter);
    auto* picture = namedChild<ClickableLabel>(*m_window, control);
    if (panelAfter < 0) {
        // A logo opens its results page; the click alone is watched here.
        QObject::disconnect(picture, &ClickableLabel::clicked, nullptr, nullptr);
        for (int i = 0; i < frmmain::PanelCount; ++i)
            m_window->fraMenu(i)->setVisible(picture->parentWidget() == m_window->fraMenu(i));
    }
    QSignalSpy clicks(picture, &ClickableLabel::clicked);

    QVERIFY2(press(picture), "no press action");
    // The action returns before the click runs: a message box it opens
    // does not hold the reader.
    QCOMPARE(clicks.count(), 0);
    QTRY_COMPARE(clicks.count(), 1);
    if (panelAfter >= 0)
        QCOMPARE(m_window->visiblePanel(), panelAfter);
    const bool custom = control == QLatin1String("imgpic_5") || control == QLatin1String("Label1");
    QCOMPARE(m_boxes->count(), custom ? 1 : 0);

    // Each is a keyboard stop too, but the word "Custom", which only repeats
    // the Custom picture beside it. Return, Enter and space click it once per
    // press, as they press a button; a held key repeats nothing.
    const bool keyboard = control != QLatin1String("Label1");
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(picture);
    QCOMPARE(node->state().focusable, keyboard);
    QCOMPARE(picture->focusPolicy(), keyboard ? Qt::TabFocus : Qt::NoFocus);
    if (keyboard)
        expectKeysClick(picture, clicks);
}

void TestClickableLabel::expectKeysClick(ClickableLabel* picture, QSignalSpy& clicks)
{
    clicks.clear();
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space })
        QTest::keyClick(picture, key);
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(picture, &held);
    QTest::keyClick(picture, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clicks.count(), 3);
}

void TestClickableLabel::readerPressesTheExplanationLabel()
{
    frmZelvo& window = shownLuckWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* label = namedChild<ClickableLabel>(window, QStringLiteral("lblinstruct"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
    QCOMPARE(node->text(QAccessible::Name),
        QStringLiteral("Click Here To Learn More About Zelvo . . ."));
    QVERIFY(press(label));
    QTRY_VERIFY(window.outerHeight() >= frmZelvo::ExpandedHeight);
    QVERIFY(node->state().focusable);
    QSignalSpy clicks(label, &ClickableLabel::clicked);
    expectKeysClick(label, clicks);
    window.hide();
}

RUVUD_TEST_MAIN(TestClickableLabel)
#include "tst_clickablelabel.moc"
