#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QTest>

#include "platform/caption.h"
#include "platform/programexit.h"
#include "platform/failure.h"
#include "platform/messagebox.h"
#include "platform/seam.h"
#include "support/seams.h"
#include "support/testmain.h"

// Plays the handler that fails: a User event makes it throw, and other events take the normal way
// through QObject.
class Thrower : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Subscript out of range");
        return QObject::event(event);
    }
};

class TestShellSeams : public QObject
{
    Q_OBJECT

private slots:
    void overridesGiveWayInTurn();
    void plainCaptions_data();
    void plainCaptions();
    void labelsShowOneAmpersand();
    void realMessageBoxAnswers_data();
    void realMessageBoxAnswers();
    void failureEscapingAHandlerIsReported();
};

// A handler put in place over another gives way to that one when it goes,
// and the real call comes back after the last.
void TestShellSeams::overridesGiveWayInTurn()
{
    // A seam of the test's own, whose real call hands the value back unchanged.
    Seam<int(int)> seam([](int value) { return value; });
    {
        const auto outer = seam.overrideWith([](int value) { return value + 1; });
        {
            const auto inner = seam.overrideWith([](int value) { return value + 2; });
            // 12 and not 13: the inner handler takes the place of the outer one and does not add
            // to it.
            QCOMPARE(seam(10), 12);
        }
        QCOMPARE(seam(10), 11);
    }
    QCOMPARE(seam(10), 10);
}

// A single & marks the letter after it and disappears, while && stands for one visible &. In
// "a&&&b" the first two give &, and the third marks b. In "A&" no letter follows, yet the mark
// still goes.
void TestShellSeams::plainCaptions_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    // A caption as designed, and the text it reads as without access keys.
    const struct {
        const char* row;
        const char* caption;
        const char* plain;
    } captions[] = {
        { "access key", "&Back", "Back" },
        { "inner key", "E&xit", "Exit" },
        { "doubled", "Windows9'X 'NT && '2000", "Windows9'X 'NT & '2000" },
        { "none", "Help", "Help" },
        { "trailing", "A&", "A" },
        { "triple", "a&&&b", "a&b" },
    };
    for (const auto& c : captions)
        QTest::newRow(c.row) << QString::fromUtf8(c.caption) << QString::fromUtf8(c.plain);
}

void TestShellSeams::plainCaptions()
{
    QFETCH(QString, caption);
    // QTEST compares with the "plain" column of the current row.
    QTEST(Caption::plainText(caption), "plain");
}

void TestShellSeams::labelsShowOneAmpersand()
{
    QLabel plain;
    Caption::setLabel(&plain, QStringLiteral("Windows9'X 'NT && '2000"));
    QCOMPARE(plain.text(), QStringLiteral("Windows9'X 'NT & '2000"));

    // A QLabel treats & as an access key only when it has a buddy. So the marks are taken out for
    // the plain label above and must stay in for this one.
    QWidget buddy;
    QLabel withBuddy;
    withBuddy.setBuddy(&buddy);
    Caption::setLabel(&withBuddy, QStringLiteral("&Address:"));
    QCOMPARE(withBuddy.text(), QStringLiteral("&Address:"));
}

void TestShellSeams::realMessageBoxAnswers_data()
{
    // The enum values travel as plain ints, and the test turns them back.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(MessageBox::Buttons::YesNo) << int(QMessageBox::Yes)
                         << int(MessageBox::Answer::Yes);
    QTest::newRow("no") << int(MessageBox::Buttons::YesNo) << int(QMessageBox::No)
                        << int(MessageBox::Answer::No);
    QTest::newRow("ok") << int(MessageBox::Buttons::Ok) << int(QMessageBox::Ok)
                        << int(MessageBox::Answer::Ok);
    // 0: Enter alone, which takes the default button.
    QTest::newRow("enter on a question")
        << int(MessageBox::Buttons::YesNo) << 0 << int(MessageBox::Answer::Yes);
    QTest::newRow("enter on a question that defaults to no")
        << int(MessageBox::Buttons::YesNoDefaultNo) << 0 << int(MessageBox::Answer::No);
    QTest::newRow("yes on a question that defaults to no")
        << int(MessageBox::Buttons::YesNoDefaultNo) << int(QMessageBox::Yes)
        << int(MessageBox::Answer::Yes);
}

// The seam's real path: a real QMessageBox, clicked like a user would.
void TestShellSeams::realMessageBoxAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, click);
    QString shownText;
    QString shownTitle;
    bool focused = false;
    QString iconName;
    // Set before the box is shown, because MessageBox::show() does not return until the box is
    // answered; this runs inside the box's own loop.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        // Copied out while the box is up and compared after show() has returned.
        shownText = box->text();
        shownTitle = box->windowTitle();
        // It opens with the focus on its default button, and its icon is named.
        const QMessageBox::StandardButton byDefault = buttons == int(MessageBox::Buttons::YesNo)
            ? QMessageBox::Yes
            : buttons == int(MessageBox::Buttons::YesNoDefaultNo) ? QMessageBox::No
                                                                  : QMessageBox::Ok;
        focused = box->focusWidget() == box->button(byDefault);
        // This is the object name Qt gives the icon's label. If it is not found, iconName stays
        // empty and the last comparison fails.
        if (auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
            iconName = icon->accessibleName();
        // Return is sent to the box and not to a button, so the default button has to take it.
        if (click == 0)
            QTest::keyClick(box, Qt::Key_Return);
        else
            QTest::mouseClick(box->button(QMessageBox::StandardButton(click)), Qt::LeftButton);
    });
    const MessageBox::Answer answer = MessageBox::show(nullptr,
        QStringLiteral("First line\r\rThird line"), QStringLiteral("* QUESTION *"),
        MessageBox::Icon::Question, MessageBox::Buttons(buttons));
    QTEST(int(answer), "answer");
    // Each \r of the text given must arrive as a line break, so the empty line in the middle is
    // kept.
    QCOMPARE(shownText, QStringLiteral("First line\n\nThird line"));
    QCOMPARE(shownTitle, QStringLiteral("* QUESTION *"));
    QVERIFY(focused);
    QCOMPARE(iconName, QStringLiteral("Question"));
}

void TestShellSeams::failureEscapingAHandlerIsReported()
{
    // The recorder and the exit handler must be in place before the event is sent, or a real box
    // would wait for an answer and the exit would be real.
    MessageBoxRecorder boxes;
    // Starts at -1 so that a handler that is never called does not pass for an exit with 0.
    int status = -1;
    const auto exit = ProgramExit::end.overrideWith([&status](int code) { status = code; });
    Thrower thrower;
    QEvent event(QEvent::User);
    // sendEvent() delivers before it returns, so the report is complete by the next line. The
    // exception must be caught on the way; if it came out here, the test itself would fail.
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, QStringLiteral("Subscript out of range"));
    QCOMPARE(boxes.last().icon, MessageBox::Icon::Critical);
    QCOMPARE(status, Failure::ExitStatus);
}

RUVUD_TEST_MAIN(TestShellSeams)
#include "tst_shellseams.moc"
