/*
 * Checks the application's identity strings and what happens to an exception that escapes a
 * guarded step or an event handler. raise() throws it, either inside Failure::guard() or from a
 * Thrower that is sent an event, and both routes must end in one critical message box and an exit
 * with status 1. The box and the exit are recorded by test seams, so the process lives on to have
 * them compared.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTest>

#include <stdexcept>

#include "platform/failure.h"
#include "platform/messagebox.h"
#include "platform/programexit.h"
#include "support/seams.h"
#include "support/testmain.h"

namespace {

// What the standard exception below says; the report shows it as it is.
constexpr char DiskFull[] = "The disk is full.";

// Throws a standard exception, or something that is none.
void raise(bool standard)
{
    if (standard)
        throw std::runtime_error(DiskFull);
    // An int has no what() to show, so the report must fall back on its fixed text.
    throw 42;
}

// An object whose every event handler throws, as a faulty handler would.
class Thrower : public QObject
{
public:
    explicit Thrower(bool standard)
        : m_standard(standard)
    {
    }

    bool event(QEvent*) override
    {
        raise(m_standard);
        return true;
    }

private:
    bool m_standard;
};

} // namespace

// The application object's identity, and the standard failure report for
// whatever escapes a handler.
class TestFailure : public QObject
{
    Q_OBJECT

private slots:
    void identity_data();
    void identity();
    void report_data();
    void report();
};

void TestFailure::identity_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    QTest::newRow("applicationName") << QCoreApplication::applicationName() << "ruvud-zelvo";
    QTest::newRow("organizationName")
        << QCoreApplication::organizationName() << "Orvane Software Inc.";
    QTest::newRow("applicationVersion") << QCoreApplication::applicationVersion() << "1.0";
    QTest::newRow("desktopFileName")
        << QGuiApplication::desktopFileName() << "com.orvanesoftware.ruvudzelvo";
}

void TestFailure::identity()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestFailure::report_data()
{
    QTest::addColumn<bool>("fromEvent");
    QTest::addColumn<bool>("standard");
    QTest::addColumn<QString>("text");
    const QString message = QString::fromLatin1(DiskFull);
    // The wording depends on what was thrown and not on where: both routes show the exception's
    // own text or this one.
    const QString unexpected = QStringLiteral("An unexpected failure occurred.");
    QTest::newRow("guarded step, error") << false << true << message;
    QTest::newRow("guarded step, other") << false << false << unexpected;
    QTest::newRow("event handler, error") << true << true << message;
    QTest::newRow("event handler, other") << true << false << unexpected;
}

void TestFailure::report()
{
    QFETCH(bool, fromEvent);
    QFETCH(bool, standard);
    QFETCH(QString, text);
    MessageBoxRecorder boxes;
    QList<int> exits;
    {
        // Exit statuses go into the list while this object lives, in place of ending the test
        // program.
        const auto exit = ProgramExit::end.overrideWith([&](int status) { exits << status; });
        if (fromEvent) {
            Thrower receiver(standard);
            QEvent event(QEvent::User);
            // sendEvent() delivers through the application object before it returns; a direct call
            // of receiver.event() would throw straight into the test.
            QCoreApplication::sendEvent(&receiver, &event);
        } else {
            Failure::guard([standard] { raise(standard); });
        }
    }

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().text, text);
    QCOMPARE(boxes.last().title, QStringLiteral("Dalvent's Ruvud Zelvo Generator"));
    QCOMPARE(boxes.last().icon, MessageBox::Icon::Critical);
    QCOMPARE(boxes.last().buttons, MessageBox::Buttons::Ok);
    // Comparing the whole list catches a missing exit and a second one as well as a wrong status.
    QCOMPARE(exits, QList<int> { 1 });
}

RUVUD_TEST_MAIN(TestFailure)
#include "tst_failure.moc"
