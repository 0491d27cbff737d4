/*
 * Opens the luck-text window through the controls of a real main window and checks what Generate
 * then shows. init() gives each test a new main window; openAndDrive() clicks a button or triggers
 * the menu action and runs a callback inside the modal window. The outcome is read back from
 * Ruvud::gZelvoAdded and from a status label, looked at after Generate is clicked again.
 */
#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QTest>

#include "app/startup.h"
#include "luck/frmZelvo.h"
#include "shell/frmmain.h"
#include "platform/ruvud.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/findchild.h"
#include "support/testmain.h"
#include "zelvodriver.h"

using namespace ZelvoDriver;

// The luck-text window as the user reaches it: from the main window's
// buttons and menu, with Generate showing what it recorded.
class TestLuckInMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void generateShowsTheTextWasAdded_data();
    void generateShowsTheTextWasAdded();
    void everyButtonAndTheMenuOpenTheWindow();

private:
    std::unique_ptr<frmmain> m_window;
    template <class T> T* child(const QString& name) { return namedChild<T>(*m_window, name); }
    void showPanel(int index) { showOnlyPanel(*m_window, index); }
};

void TestLuckInMainWindow::init()
{
    frmZelvo::destroyInstance();
    m_window = makeShownMainWindow();
    QVERIFY(m_window);
    // The flag is checked here, not set, so text left over from an earlier test fails at once and
    // not in some later step.
    QCOMPARE(Ruvud::gZelvoAdded, false);
}

void TestLuckInMainWindow::cleanup()
{
    frmZelvo::destroyInstance();
    m_window.reset();
}

void TestLuckInMainWindow::generateShowsTheTextWasAdded_data()
{
    QTest::addColumn<int>("panel");
    QTest::addColumn<int>("status");
    // Games 1 to 5 have a status label with the number of their panel; the Custom panel is 6 but
    // its label is number 0.
    for (int game = 1; game <= 5; ++game)
        QTest::addRow("game %d", game) << game << game;
    QTest::newRow("Custom") << 6 << 0;
}

void TestLuckInMainWindow::generateShowsTheTextWasAdded()
{
    QFETCH(int, panel);
    QFETCH(int, status);
    // The add button of the Custom panel is numbered 0 although its Generate button is 6: panel 6
    // works with cmdAddZelvo_0, cmdgenerate_6 and lblZelvoStatus_0, panel 3 with names that all
    // end in 3.
    const int button = panel == 6 ? 0 : panel;
    showPanel(panel);
    auto* addZelvo = child<QAbstractButton>(QStringLiteral("cmdAddZelvo_%1").arg(button));
    auto* generate = child<QAbstractButton>(QStringLiteral("cmdgenerate_%1").arg(panel));
    auto* statusLabel = child<QLabel>(QStringLiteral("lblZelvoStatus_%1").arg(status));

    QTest::mouseClick(generate, Qt::LeftButton);
    QVERIFY(!statusLabel->isVisible());

    QVERIFY(openAndDrive(
        [](frmZelvo& window) {
            type(text1(window), QStringLiteral("Anna, Boris, 12 May"));
            closeWindow(window, CloseBy::Ok);
        },
        [addZelvo] { QTest::mouseClick(addZelvo, Qt::LeftButton); }));
    QVERIFY(Ruvud::gZelvoAdded);
    QTest::mouseClick(generate, Qt::LeftButton);
    QVERIFY(statusLabel->isVisible());
    QCOMPARE(statusLabel->text(), QStringLiteral("These numbers are filled with Zelvo."));

    // Removing the text from the File menu: the next Generate says nothing.
    QVERIFY(openAndDrive(
        [](frmZelvo& window) {
            QTest::keyClick(text1(window), Qt::Key_Backspace); // the text is selected
            closeWindow(window, CloseBy::CloseBox);
        },
        [this] { child<QAction>(QStringLiteral("mnuFileZelvo"))->trigger(); }));
    QVERIFY(!Ruvud::gZelvoAdded);
    QTest::mouseClick(generate, Qt::LeftButton);
    QVERIFY(!statusLabel->isVisible());
}

void TestLuckInMainWindow::everyButtonAndTheMenuOpenTheWindow()
{
    QList<std::pair<int, std::function<void()>>> openings;
    for (int index = 0; index <= 5; ++index) {
        auto* button = child<QAbstractButton>(QStringLiteral("cmdAddZelvo_%1").arg(index));
        openings.append(
            { index == 0 ? 6 : index, [button] { QTest::mouseClick(button, Qt::LeftButton); } });
    }
    openings.append({ 0, [this] { child<QAction>(QStringLiteral("mnuFileZelvo"))->trigger(); } });

    frmZelvo* first = nullptr;
    for (const auto& opening : openings) {
        // A plain name, not a structured binding: the lambda below captures it.
        const int panel = opening.first;
        showPanel(panel);
        bool blocked = false;
        QVERIFY(openAndDrive(
            [&](frmZelvo& window) {
                if (first == nullptr)
                    first = &window;
                // A failed comparison leaves just this lambda. The window is then still up, so
                // openAndDrive() hides it and returns false, and the QVERIFY outside stops the
                // test.
                QCOMPARE(&window, first); // one window for the run
                // The main window takes no input while the window is up.
                blocked = QApplication::activeModalWidget() == &window && window.isModal()
                    && !m_window->isActiveWindow();
                // The text is selected when the window opens, so without this move the digit would
                // replace those typed before.
                text1(window)->moveCursor(QTextCursor::End);
                type(text1(window), QString::number(panel));
                closeWindow(window, CloseBy::Escape);
            },
            opening.second));
        QVERIFY2(blocked, qPrintable(QStringLiteral("opened from panel %1").arg(panel)));
        QVERIFY(!frmZelvo::existing()->isVisible());
    }
    // Buttons 0 to 5 type 6, 1, 2, 3, 4, 5 and the menu types 0; the digits add up in one text
    // because Escape keeps what was typed and hides the window without destroying it.
    QCOMPARE(text1(*frmZelvo::existing())->toPlainText(), QStringLiteral("6123450"));
    QVERIFY(Ruvud::gZelvoAdded);
}

RUVUD_TEST_MAIN(TestLuckInMainWindow)
#include "tst_luckinmainwindow.moc"
