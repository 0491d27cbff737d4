/*
 * Drives the main window by mouse, keys and direct calls, and checks which panel shows, where the
 * focus is and which game picture is framed. Panel 0 is the menu; picture i opens panel i + 1 for
 * i from 0 to 4, while picture 5 only brings up a message. `init` opens a fresh window for each
 * test function and data row, and `cleanup` closes it. Tests that send keys to the window as a
 * whole activate it first, since the focus decides where those keys go.
 */
#include <QAbstractButton>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/clickablelabel.h"
#include "platform/ruvud.h"
#include "platform/twips.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/findchild.h"
#include "support/testmain.h"

class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void halfOfRoundsThenTruncates_data();
    void halfOfRoundsThenTruncates();
    void loadStepCentresPanelsAndTitle();
    void windowProperties();

    void picturesOpenTheirGames_data();
    void picturesOpenTheirGames();
    void escapeAndBackReturnToMenu();
    void escapeLeavesTheMenusFirst();
    void numbersSurviveBack();
    void pictureFrameFollowsTheMouse();
    void customIsAnnounced_data();
    void customIsAnnounced();
    void closeIsRefusedSilently();
    void focusFollowsMouseOverButtons();
    void tabOrderOfPanels();
    void accessKeysPressButtons();
    void keyboardReachesEveryGame();
    void restingPointerTakesNoFocus();

private:
    // Used like a pointer to the window through `->` and `get()`; `child` looks up a control by
    // its object name. Valid between `init` and `cleanup`.
    ShownMainWindow m_window;
};

void TestFrmMain::init()
{
    QVERIFY(m_window.open());
}

void TestFrmMain::cleanup()
{
    m_window.close();
}

void TestFrmMain::halfOfRoundsThenTruncates_data()
{
    // Each expected offset is half of `outer` less half of `inner`, both rounded to a whole number
    // first and halved without the remainder. For 4500 and 3855 that is 2250 - 1927 = 323, where
    // half of the difference, 322.5, cut off would give 322. For 8193.5 it is 8194 / 2 - 3727 =
    // 370; rounded down to 8193 it would be 369.
    QTest::addColumn<float>("outer");
    QTest::addColumn<float>("inner");
    QTest::addColumn<int>("offset");
    QTest::newRow("designed width") << 8190.0f << 7455.0f << 368;
    QTest::newRow("one twip wider") << 8191.0f << 7455.0f << 368;
    QTest::newRow("designed height") << 4500.0f << 3855.0f << 323;
    QTest::newRow("designed title") << 7455.0f << 5235.0f << 1110;
    QTest::newRow("half rounds to even, down") << 8190.5f << 7455.0f << 368;
    QTest::newRow("half rounds to even, up") << 8193.5f << 7455.0f << 370;
}

void TestFrmMain::halfOfRoundsThenTruncates()
{
    QFETCH(float, outer);
    QFETCH(float, inner);
    QTEST(frmmain::centredOffset(outer, inner), "offset");
}

void TestFrmMain::loadStepCentresPanelsAndTitle()
{
    // The inner area of the window, without frame or menu bar, has the outer sizes that the data
    // rows above use, so the 368 and 323 below are those rows' results.
    QCOMPARE(Twips::width(m_window->clientArea()), 8190);
    QCOMPARE(Twips::height(m_window->clientArea()), 4500);
    for (int i = 0; i < frmmain::PanelCount; ++i) {
        QFrame* panel = m_window->fraMenu(i);
        QCOMPARE(Twips::width(panel), 7455);
        QCOMPARE(Twips::height(panel), 3855);
        // 368 and 323 twips land on the nearest pixels.
        QCOMPARE(panel->pos(), QPoint(Twips::toPixels(368), Twips::toPixels(323)));
    }
    auto* title = m_window.child<QLabel>(QStringLiteral("lbltitle"));
    // Computed from the title's present width, as its text may be wider or narrower in another
    // font; the 1110 of the data row holds for a width of 5235 only.
    QCOMPARE(title->x(), Twips::toPixels(frmmain::centredOffset(7455, Twips::width(title))));
    QCOMPARE(title->text(), QStringLiteral("Choose a lotto system from below!"));

    // Set to true first, so that the false below must come from `Form_Load` and can't be left from
    // the start.
    Ruvud::gZelvoAdded = true;
    m_window->Form_Load();
    QCOMPARE(Ruvud::gZelvoAdded, false);
    QCOMPARE(m_window->visiblePanel(), 0);
}

void TestFrmMain::windowProperties()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Dalvent's Ruvud Zelvo Generator"));
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    // Equal smallest and largest sizes mean the user can't resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->clientArea()->palette().color(QPalette::Window), QColor(0, 128, 0));
    QCOMPARE(m_window->fraMenu(3)->palette().color(QPalette::Window), QColor(0, 192, 0));
    for (int i = 1; i < frmmain::PanelCount; ++i)
        QVERIFY(m_window->fraMenu(i)->isHidden());
    // `isHidden` tells whether the label itself was hidden. Five of these panels are hidden as
    // well, and `isVisible` would be false for their labels whatever their own state.
    for (int i = 0; i <= 5; ++i)
        QVERIFY(m_window.child<QLabel>(QStringLiteral("lblZelvoStatus_%1").arg(i))->isHidden());

    // The menu tree: captions with their access keys, no separators.
    QStringList captions;
    // Walks depth first: a submenu's captions come right after the item that opens it. So the five
    // entries of Internet stand between it and Add/Remove Zelvo in the expected list.
    for (QAction* top : m_window->menuBar()->actions()) {
        captions << top->text();
        for (QAction* item : top->menu()->actions()) {
            QVERIFY(!item->isSeparator());
            QVERIFY(item->shortcut().isEmpty());
            captions << item->text();
            if (item->menu() != nullptr) {
                for (QAction* sub : item->menu()->actions())
                    captions << sub->text();
            }
        }
    }
    // The ampersands are part of the text and mark the access keys, so a changed key fails here
    // even when the visible words are the same.
    QCOMPARE(captions,
        QStringList({ "&File", "&Internet", "Ruvud Result's Site.",
            "Check if your lotto numbers have ever won!",
            "Perform Advanced Analysis On Past Results!", "Zodiac Lottery Picker!",
            "Canadian Lottery Information!", "&Add/Remove Zelvo", "&Print", "E&xit", "&About",
            "Help", "&About..." }));
}

void TestFrmMain::picturesOpenTheirGames_data()
{
    QTest::addColumn<int>("picture");
    for (int i = 0; i <= 4; ++i)
        QTest::addRow("imgpic(%d)", i) << i;
}

void TestFrmMain::picturesOpenTheirGames()
{
    QFETCH(int, picture);
    QTest::mouseClick(
        m_window.child<ClickableLabel>(QStringLiteral("imgpic_%1").arg(picture)), Qt::LeftButton);
    // Picture 2, for example, opens panel 3, and the Back button on it is `cmdback_3`.
    QCOMPARE(m_window->visiblePanel(), picture + 1);
    int visible = 0;
    for (int i = 0; i < frmmain::PanelCount; ++i)
        visible += m_window->fraMenu(i)->isHidden() ? 0 : 1;
    // The number of the visible panel doesn't tell whether an earlier one was left showing beneath
    // it, so the panels are counted.
    QCOMPARE(visible, 1);

    QTest::mouseClick(
        m_window.child<QAbstractButton>(QStringLiteral("cmdback_%1").arg(picture + 1)),
        Qt::LeftButton);
    QCOMPARE(m_window->visiblePanel(), 0);
}

void TestFrmMain::escapeAndBackReturnToMenu()
{
    // Escape on the menu changes nothing.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QCOMPARE(m_window->visiblePanel(), 0);

    // Escape reaches the window first, whichever button has the focus.
    m_window->imgpic_Click(3);
    auto* generate = m_window.child<QAbstractButton>(QStringLiteral("cmdgenerate_4"));
    // Sends Escape to a button that holds the focus, the case in which the key could be used up
    // before the window sees it.
    generate->setFocus();
    QTest::keyClick(generate, Qt::Key_Escape);
    QCOMPARE(m_window->visiblePanel(), 0);

    // Any Back button, whatever its index, shows the menu.
    m_window->imgpic_Click(1);
    // Called with index 5 while panel 2 is showing, to prove that the index plays no part.
    m_window->cmdback_Click(5);
    QCOMPARE(m_window->visiblePanel(), 0);
}

void TestFrmMain::escapeLeavesTheMenusFirst()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->imgpic_Click(0);
    // Alt+F, then Escape twice: the first closes File, the second leaves the
    // menu bar; only the third is the window's and goes back.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    // The popup is gone but the menu bar still holds the focus, which is why one more Escape is
    // needed before the window gets its own.
    QCOMPARE(QApplication::focusWidget(), m_window->menuBar());
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    QCOMPARE(m_window->visiblePanel(), 1);
    // Leaving the menu bar hands the focus back to the control that had it before; that may take a
    // turn of the event loop, hence the wait.
    QTRY_COMPARE(QApplication::focusWidget(), m_window.child<QWidget>(QStringLiteral("cmdback_1")));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_Escape);
    QCOMPARE(m_window->visiblePanel(), 0);
}

void TestFrmMain::numbersSurviveBack()
{
    // Set before the panel opens, so that the status label checked at the end has a reason to
    // show.
    Ruvud::gZelvoAdded = true;
    m_window->imgpic_Click(0);
    m_window.child<QAbstractButton>(QStringLiteral("cmdgenerate_1"))->click();
    QStringList before;
    for (int k = 0; k < 6; ++k)
        before << m_window.child<QLabel>(QStringLiteral("lbl649_%1").arg(k))->text();
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    m_window->imgpic_Click(0);
    QStringList after;
    for (int k = 0; k < 6; ++k)
        after << m_window.child<QLabel>(QStringLiteral("lbl649_%1").arg(k))->text();
    QCOMPARE(after, before);
    // An undrawn label shows "*". Without this check, six stars before and six after would compare
    // equal and prove nothing about a draw.
    QVERIFY(!before.contains(QStringLiteral("*")));
    QVERIFY(!m_window.child<QLabel>(QStringLiteral("lblZelvoStatus_1"))->isHidden());
}

void TestFrmMain::pictureFrameFollowsTheMouse()
{
    // Gives the indices of all framed pictures, not just the first, so a frame left behind on the
    // previous picture shows up as a second entry.
    auto framed = [this] {
        QList<int> indices;
        for (int i = 0; i <= 5; ++i) {
            if (m_window.child<ClickableLabel>(QStringLiteral("imgpic_%1").arg(i))->frameShape()
                != QFrame::NoFrame)
                indices << i;
        }
        return indices;
    };
    QCOMPARE(framed(), QList<int>());
    QTest::mouseMove(m_window.child<ClickableLabel>(QStringLiteral("imgpic_2")));
    QTRY_COMPARE(framed(), QList<int>({ 2 }));
    QTest::mouseMove(m_window.child<ClickableLabel>(QStringLiteral("imgpic_5")));
    QTRY_COMPARE(framed(), QList<int>({ 5 }));
    // Leaving the pictures keeps the last frame, also across a game panel.
    QTest::mouseMove(m_window->fraMenu(0), QPoint(2, 2));
    // Opens and leaves a game by direct calls, which keeps the pointer out of the pictures and the
    // mouse from moving the frame.
    m_window->imgpic_Click(0);
    m_window->cmdback_Click(1);
    QCOMPARE(framed(), QList<int>({ 5 }));
}

void TestFrmMain::customIsAnnounced_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("Custom icon") << QStringLiteral("imgpic_5");
    QTest::newRow("Custom label") << QStringLiteral("Label1");
}

void TestFrmMain::customIsAnnounced()
{
    QFETCH(QString, control);
    // Both recorders have to exist before the click, as they count only what happens while they
    // live.
    MessageBoxRecorder boxes;
    BeepRecorder beeps;
    QTest::mouseClick(m_window.child<ClickableLabel>(control), Qt::LeftButton);
    QCOMPARE(beeps.count(), 1);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("This is comming in the next version."));
    QCOMPARE(boxes.last().title, QStringLiteral("Info."));
    QCOMPARE(boxes.last().icon, MessageBox::Icon::Information);
    QCOMPARE(boxes.last().buttons, MessageBox::Buttons::Ok);
    QCOMPARE(m_window->visiblePanel(), 0);
}

void TestFrmMain::closeIsRefusedSilently()
{
    MessageBoxRecorder boxes;
    m_window->imgpic_Click(2);
    // `close` returns false when the window turns the close event down. The panel is checked too,
    // since a refusal must not send the user back to the menu.
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    QCOMPARE(m_window->visiblePanel(), 3);
    QCOMPARE(boxes.count(), 0);
}

void TestFrmMain::focusFollowsMouseOverButtons()
{
    m_window->imgpic_Click(1);
    for (const char* name : { "cmdclear_2", "cmdrules_2", "cmdback_2", "cmdAddZelvo_2" }) {
        auto* button = m_window.child<QAbstractButton>(QString::fromLatin1(name));
        // Moves to the middle of the button without pressing; the focus is polled for because the
        // move reaches the widget through the event loop.
        QTest::mouseMove(button);
        QTRY_COMPARE(m_window->focusWidget(), button);
    }
}

void TestFrmMain::tabOrderOfPanels()
{
    // The names of the controls that take the focus one after another from
    // the first of `expected`, as many as it names.
    auto order = [this](int panel, const QStringList& expected) {
        // Starts from the menu each time, so a panel shown by the round before is not left open.
        m_window->cmdback_Click(1);
        if (panel <= 5)
            m_window->imgpic_Click(static_cast<std::int16_t>(panel - 1));
        else {
            // No picture opens panel 6, so the two panels are swapped by hand.
            m_window->fraMenu(0)->hide();
            m_window->fraMenu(6)->show();
        }
        QWidget* current = m_window.child<QWidget>(expected.first());
        QStringList found { current->objectName() };
        while (found.size() < expected.size()) {
            current = current->nextInFocusChain();
            // The focus chain is a ring through all widgets of the window, hidden panels included,
            // so those that can't take the focus are skipped. The search ends as long as one
            // visible control accepts it, which the first of `expected` has to be.
            while (!current->isVisible() || current->focusPolicy() == Qt::NoFocus)
                current = current->nextInFocusChain();
            found << current->objectName();
        }
        return found;
    };
    for (const QStringList& expected : {
             QStringList {
                 "cmdback_1", "cmdclear_1", "cmdgenerate_1", "cmdAddZelvo_1", "cmdrules_1" },
             QStringList {
                 "cmdback_4", "cmdclear_4", "cmdgenerate_4", "cmdAddZelvo_4", "cmdrules_4" },
             QStringList { "cmdback_6", "cmdAddZelvo_0", "cmdgenerate_6", "cmdclear_6" },
         }) {
        // Takes the panel from the last digit of the first name: `cmdback_4` gives 4. The first
        // entry therefore has to be the panel's Back button; the others need not follow, as
        // `cmdAddZelvo_0` on panel 6 shows.
        const int panel = expected.first().back().digitValue();
        QCOMPARE(order(panel, expected), expected);
    }
}

void TestFrmMain::accessKeysPressButtons()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->imgpic_Click(4);
    // G, C and B have to come in this order: the draw replaces the star, so its return proves that
    // Clear acted, and Back leaves the panel the other two need.
    QTest::keyClick(m_window->windowHandle(), Qt::Key_G, Qt::AltModifier);
    // A button pressed by its access key clicks a moment later.
    QTRY_VERIFY(
        m_window.child<QLabel>(QStringLiteral("lbllottario_0"))->text() != QStringLiteral("*"));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(
        m_window.child<QLabel>(QStringLiteral("lbllottario_0"))->text(), QStringLiteral("*"));
    QTest::keyClick(m_window->windowHandle(), Qt::Key_B, Qt::AltModifier);
    QTRY_COMPARE(m_window->visiblePanel(), 0);
}

void TestFrmMain::keyboardReachesEveryGame()
{
    MessageBoxRecorder boxes;
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto framed = [this] {
        QStringList names;
        for (int i = 0; i < 6; ++i) {
            auto* picture = m_window.child<ClickableLabel>(QStringLiteral("imgpic_%1").arg(i));
            if (picture->frameShape() != QFrame::NoFrame)
                names << picture->objectName();
        }
        return names.join(u',');
    };
    // A new window starts with the focus on the first picture; the walk below depends on it, as
    // its first Tab is expected to reach the second.
    QCOMPARE(QApplication::focusWidget(), m_window.child<QWidget>(QStringLiteral("imgpic_0")));
    QCOMPARE(framed(), QString()); // as designed: no frame before a key or the mouse

    // One walk, keys only: after each key, where the focus is, which panel
    // shows, which picture is framed (unchecked when empty), how many boxes.
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* focus;
        int panel;
        const char* framed;
    };
    // Each row starts from where the one before it ended, so a row put in or taken out changes
    // what the following ones have to expect.
    const Step steps[] = {
        { Qt::Key_Tab, {}, "imgpic_1", 0, "imgpic_1" },
        { Qt::Key_Right, {}, "imgpic_2", 0, "imgpic_2" },
        { Qt::Key_Down, {}, "imgpic_3", 0, "imgpic_3" },
        { Qt::Key_Left, {}, "imgpic_2", 0, "imgpic_2" },
        { Qt::Key_Backtab, Qt::ShiftModifier, "imgpic_1", 0, "imgpic_1" },
        { Qt::Key_Return, {}, "cmdback_2", 2, "" }, { Qt::Key_Tab, {}, "cmdclear_2", 2, "" },
        { Qt::Key_Tab, {}, "cmdgenerate_2", 2, "" },
        { Qt::Key_Return, {}, "cmdgenerate_2", 2, "" }, // draws
        { Qt::Key_Escape, {}, "imgpic_1", 0, "imgpic_1" },
        // Space on the menu acts on the picture, not on the hidden Generate.
        { Qt::Key_Space, {}, "cmdback_2", 2, "" },
        { Qt::Key_Space, {}, "imgpic_1", 0, "imgpic_1" }, // Back
        { Qt::Key_Left, {}, "imgpic_0", 0, "imgpic_0" },
        { Qt::Key_Left, {}, "imgpic_5", 0, "imgpic_5" }, // round to the last
        { Qt::Key_Return, {}, "imgpic_5", 0, "imgpic_5" }, // Custom: a box, no panel
        { Qt::Key_Right, {}, "imgpic_0", 0, "imgpic_0" }, { Qt::Key_Enter, {}, "cmdback_1", 1, "" },
        { Qt::Key_Tab, {}, "cmdclear_1", 1, "" }, { Qt::Key_Tab, {}, "cmdgenerate_1", 1, "" },
        { Qt::Key_Tab, {}, "cmdAddZelvo_1", 1, "" }, { Qt::Key_Tab, {}, "cmdrules_1", 1, "" },
        { Qt::Key_Tab, {}, "imglotto649", 1, "" }, { Qt::Key_Tab, {}, "cmdback_1", 1, "" },
        { Qt::Key_Return, {}, "imgpic_0", 0, "imgpic_0" }, // Back
    };
    QString pick3Numbers;
    for (const Step& step : steps) {
        // Names the key and the expected control in a failure, as many rows share the same check.
        const QString where = QStringLiteral("after %1 towards %2")
                                  .arg(QKeySequence(step.key).toString(), step.focus);
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        // A button pressed by Return clicks a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->visiblePanel(), step.panel, 1000);
        // Read after the wait for the panel, because a change of panel may move the focus.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus != nullptr && focus->objectName() == QLatin1String(step.focus),
            qPrintable(where + QStringLiteral(": ")
                + (focus != nullptr ? focus->objectName() : QStringLiteral("none"))));
        QVERIFY2(focus->isVisible(), qPrintable(where));
        // Tests the first character: an empty string begins with its terminating zero, so rows
        // inside a game skip the frame.
        if (*step.framed != 0)
            QCOMPARE(framed(), QLatin1String(step.framed));
        // `cmdgenerate_2` is the focus of two rows, the Tab that reaches it and the Return that
        // presses it; the key picks out the second, after which there are numbers to keep.
        if (step.focus == QLatin1String("cmdgenerate_2") && step.key == Qt::Key_Return) {
            QTRY_VERIFY(m_window.child<QLabel>(QStringLiteral("lblpick3_0"))->text()
                != QStringLiteral("*"));
            for (int k = 0; k < 3; ++k)
                pick3Numbers
                    += m_window.child<QLabel>(QStringLiteral("lblpick3_%1").arg(k))->text();
        }
    }
    // Nothing on a hidden panel acted: Pick 3 kept its draw, no other game
    // drew, and only Custom's box was shown.
    QString after;
    for (int k = 0; k < 3; ++k)
        after += m_window.child<QLabel>(QStringLiteral("lblpick3_%1").arg(k))->text();
    // Pick 3 is visited again after its draw, and Space is pressed with its panel hidden, so equal
    // numbers show that neither drew anew or cleared.
    QCOMPARE(after, pick3Numbers);
    QCOMPARE(m_window.child<QLabel>(QStringLiteral("lbl649_0"))->text(), QStringLiteral("*"));
    QCOMPARE(boxes.count(), 1);
}

void TestFrmMain::restingPointerTakesNoFocus()
{
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->imgpic_Click(1);
    auto* clear = m_window.child<QAbstractButton>(QStringLiteral("cmdclear_2"));
    auto* back = m_window.child<QAbstractButton>(QStringLiteral("cmdback_2"));
    QTest::mouseMove(clear);
    // The focus has to be on Clear and the pointer over it before the panel goes away, or the
    // return below would test nothing.
    QTRY_COMPARE(QApplication::focusWidget(), clear);

    // Back to the menu and into the game again by keys, the pointer resting
    // over Clear: the panel appears under it (an Enter, and a move to where
    // the pointer already is), and the focus stays on Back.
    QTest::keyClick(clear, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(m_window->visiblePanel(), 2);
    // Built by hand with the same point in the coordinates of the button, the window and the
    // screen, to stand for the Enter a widget gets when it appears under a pointer at rest.
    QEnterEvent enter(clear->rect().center(), clear->mapTo(m_window.get(), clear->rect().center()),
        clear->mapToGlobal(clear->rect().center()));
    QCoreApplication::sendEvent(clear, &enter);
    QTest::mouseMove(clear);
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // change of focus time to show.
    QTest::qWait(50);
    QCOMPARE(QApplication::focusWidget(), back);

    // A real move over it gives it the focus.
    QTest::mouseMove(clear, clear->rect().center() + QPoint(4, 0));
    QTRY_COMPARE(QApplication::focusWidget(), clear);
}

RUVUD_TEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
