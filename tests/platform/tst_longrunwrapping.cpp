/*
 * Attaches LongRunWrapping to text boxes and checks what a long run changes: the wrap mode and the
 * application's cursor flash time. The texts are built from the LongRun constant, so the cases
 * follow the bound when it changes. The wrapping tests compare right after the text changes, with
 * no event loop in between, while the cursor test needs a shown, active window and waits for the
 * focus to settle.
 */
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>

#include "platform/longrunwrapping.h"
#include "support/testmain.h"

// A text box with a run of LongRun characters without white space wraps
// anywhere; without one it keeps the wrapping it had of its own.
class TestLongRunWrapping : public QObject
{
    Q_OBJECT

private slots:
    void runsOfWhichLength_data();
    void runsOfWhichLength();
    void theBoxGetsItsOwnWrappingBack();
    void theCursorHoldsStillWhileFocusedOnALongRun();
};

void TestLongRunWrapping::runsOfWhichLength_data()
{
    constexpr int Long = LongRunWrapping::LongRun;
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    QTest::newRow("one short of the bound") << QString(Long - 1, u'x') << false;
    QTest::newRow("at the bound") << QString(Long, u'x') << true;
    // With a bound of 100 this is 101 characters in two runs of 50, so measuring the paragraph
    // instead of the run would fail here.
    QTest::newRow("halved by a tab")
        << QString(Long / 2, u'x') + u'\t' + QString(Long / 2, u'x') << false;
    QTest::newRow("in a later paragraph")
        << QStringLiteral("short words\n") + QString(Long, u'y') << true;
    QTest::newRow("long paragraph of words")
        << QStringLiteral("seven lucky words ").repeated(Long / 4) << false;
}

void TestLongRunWrapping::runsOfWhichLength()
{
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QPlainTextEdit box;
    // Differs from the default mode of QPlainTextEdit and is set before attaching, so the
    // comparison can tell the box's own mode from the default.
    box.setWordWrapMode(QTextOption::WordWrap);
    new LongRunWrapping(&box);
    box.insertPlainText(text);
    QCOMPARE(box.wordWrapMode(), anywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
}

void TestLongRunWrapping::theBoxGetsItsOwnWrappingBack()
{
    QPlainTextEdit box;
    box.setWordWrapMode(QTextOption::WordWrap);
    new LongRunWrapping(&box);
    box.setPlainText(QString(LongRunWrapping::LongRun + 5, u'z'));
    QCOMPARE(box.wordWrapMode(), QTextOption::WrapAnywhere);
    box.clear();
    QCOMPARE(box.wordWrapMode(), QTextOption::WordWrap);
}

// Each blink of the cursor redraws the paragraph of the run: while the box
// has the focus and a long run, the cursor does not blink.
void TestLongRunWrapping::theCursorHoldsStillWhileFocusedOnALongRun()
{
    QStyleHints* hints = QGuiApplication::styleHints();
    const int flashTime = hints->cursorFlashTime();
    // With a flash time of 0 the comparisons below could not tell a still cursor from a restored
    // one.
    QVERIFY(flashTime > 0);
    QWidget window;
    auto* box = new QPlainTextEdit(&window);
    auto* other = new QPlainTextEdit(&window);
    new LongRunWrapping(box);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    box->setFocus();
    QTRY_VERIFY(box->hasFocus());
    box->setPlainText(QString(LongRunWrapping::LongRun, u'w'));
    QTRY_COMPARE(hints->cursorFlashTime(), 0);
    other->setFocus();
    QTRY_COMPARE(hints->cursorFlashTime(), flashTime);
    box->setFocus();
    QTRY_COMPARE(hints->cursorFlashTime(), 0);
    box->clear();
    QTRY_COMPARE(hints->cursorFlashTime(), flashTime);
    box->setPlainText(QString(LongRunWrapping::LongRun, u'w'));
    QTRY_COMPARE(hints->cursorFlashTime(), 0);
    // Goes while focused on a long run; the style hints outlive it, so the old time must be back
    // once delete returns.
    delete box;
    QCOMPARE(hints->cursorFlashTime(), flashTime);
}

RUVUD_TEST_MAIN(TestLongRunWrapping)
#include "tst_longrunwrapping.moc"
