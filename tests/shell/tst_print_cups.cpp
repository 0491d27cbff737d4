/*
 * Follows a print from the mnuPrint action to the scheduler's queue, once for a job that is
 * accepted and once for one that is refused. The accepted job's PDF is turned into an image, and
 * its pixels are compared with the colours and positions of the live widgets. Both tests share one
 * scheduler, so the jobs and the queue state left by one are met by the next.
 */
#include <QProcess>
#include <optional>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QAbstractButton>
#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLabel>
#include <QTest>

#include "support/cupsscheduler.h"
#include "app/startup.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

// Prints through Qt's printing support to a private CUPS scheduler and looks
// at the page that reached its queue.
class TestPrintCups : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsTheVisiblePanelOnOnePage();
    void aRefusedJobIsToldAsAFailure();

private:
    // Runs a tool; its output, or nothing when it failed.
    static std::optional<QString> run(const QString& program, const QStringList& arguments);

    CupsScheduler m_cups;
};

// A skip here skips the tests of the class as well. The program's code prints from this very
// process, so the process itself is pointed at the private scheduler before anything is printed.
void TestPrintCups::initTestCase()
{
    RUVUD_START_CUPS_OR_SKIP(m_cups);
    m_cups.useInThisProcess();
}

// Failing to start, running past 30 seconds, crashing and a non-zero exit code all give nullopt. A
// tool that succeeds silently gives an empty string, which still has a value; callers that only
// need success test has_value().
std::optional<QString> TestPrintCups::run(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

void TestPrintCups::printsTheVisiblePanelOnOnePage()
{
    MessageBoxRecorder boxes;
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;
    main.imgpic_Click(0); // the Ruvud 649 panel
    namedChild<QAbstractButton>(main, "cmdgenerate_1")->click();
    auto* frame = namedChild<QWidget>(main, "fraRuvud649");
    auto* number = namedChild<QLabel>(main, "lbl649_0");
    QVERIFY(number->text() != "*");
    const QColor buttonFace = number->palette().color(QPalette::Button);

    // Queued before the trigger, so the answer is ready when the question comes up.
    boxes.queue(MessageBox::Answer::Yes);
    namedChild<QAction>(main, "mnuPrint")->trigger();
    // The count is absolute, so no other job may have reached this scheduler earlier.
    QTRY_COMPARE_WITH_TIMEOUT(m_cups.jobDocuments().size(), 1, 10000);
    // The question only: a print that went through says nothing.
    QCOMPARE(boxes.count(), 1);

    const QString document = m_cups.jobDocuments().constFirst();

    const QString info = run(QStringLiteral("pdfinfo"), { document }).value_or(QString());
    QVERIFY2(!info.isEmpty(), "pdfinfo could not read the job's document");
    // Multiline matching ties ^ and $ to single lines: a count of 1 passes, 12 does not.
    QVERIFY2(info.contains(QRegularExpression(
                 QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
        qPrintable(info));

    QTemporaryDir out;
    QVERIFY(out.isValid());
    const QString stem = out.filePath(QStringLiteral("page"));
    // At 40 dots per inch an A4 page is only about 468 by 331 pixels, quick to scan one by one.
    // With -singlefile the name gets no page number, just the stem and ".png".
    QVERIFY(run(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), document, stem })
                .has_value());
    const QImage page(stem + QStringLiteral(".png"));
    QVERIFY(!page.isNull());
    QVERIFY2(page.width() > page.height(), "the wide window prints on a landscape page");

    // Colours come back through the PDF's image compression: allow a little.
    auto near = [](QColor a, QColor b) {
        // The two greens searched for below differ by 64 in one channel, far more than 12, so
        // neither is taken for the other.
        return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12
            && qAbs(a.blue() - b.blue()) <= 12;
    };
    int panel = 0, face = 0;
    QRect background;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (near(c, QColor(0, 192, 0)))
                ++panel;
            else if (near(c, buttonFace))
                ++face;
            // Grows from an empty rectangle to the bounding box of both greens, which stands for
            // the client area on the page in the checks below.
            if (near(c, QColor(0, 128, 0)) || near(c, QColor(0, 192, 0)))
                background |= QRect(x, y, 1, 1);
        }
    }
    const int pixels = page.width() * page.height();
    QVERIFY2(panel > pixels / 4, "the green panel fills much of the page");
    QVERIFY2(face > 20, "a number label shows on the panel");
    // Scaled to the printable width, centred.
    QVERIFY2(background.width() > page.width() * 8 / 10, "scaled up to the page");
    // Up to a fiftieth of the page off centre is accepted: 9 pixels on a width of 468.
    QVERIFY(qAbs(background.center().x() - page.rect().center().x()) <= page.width() / 50);
    QVERIFY(qAbs(background.center().y() - page.rect().center().y()) <= page.height() / 50);

    // Where the client area lies on the page, the Ruvud 649 panel shows its
    // grey number frame and, inside its first number label, the number.
    const qreal scale = qreal(background.width()) / main.clientArea()->width();
    auto onPage = [&](QWidget* widget, QPoint at) {
        return background.topLeft() + widget->mapTo(main.clientArea(), at) * scale;
    };
    QVERIFY(near(page.pixelColor(onPage(frame, QPoint(6, frame->height() - 6))), buttonFace));
    int ink = 0;
    // Below a scale of 1, neighbouring label points can land on the same page pixel, so the sum is
    // no measure of area and is only compared with zero.
    for (int y = 0; y < number->height(); ++y)
        for (int x = 0; x < number->width(); ++x)
            ink += page.pixelColor(onPage(number, QPoint(x, y))).lightness() < 100 ? 1 : 0;
    QVERIFY2(ink > 0, "the number shows in its label");
}

// The default queue refuses jobs (cupsreject): the print is told as failed,
// and nothing reached the queue.
void TestPrintCups::aRefusedJobIsToldAsAFailure()
{
    const QString tools = QStringLiteral("/usr/sbin");
    const QString reject = QStandardPaths::findExecutable(QStringLiteral("cupsreject"), { tools });
    const QString accept = QStandardPaths::findExecutable(QStringLiteral("cupsaccept"), { tools });
    QVERIFY(!reject.isEmpty() && !accept.isEmpty());
    QVERIFY(run(reject, { m_cups.queueName() }).has_value());
    // A failing check returns from the test at once, so the destructor reopens the queue on every
    // way out; otherwise it would go on refusing jobs.
    struct Accept {
        QString tool, queue;
        ~Accept() { run(tool, { queue }); }
    } acceptAgain { accept, m_cups.queueName() };

    MessageBoxRecorder boxes;
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    // Jobs of an earlier test are still counted, so the comparison is with this number, not with
    // zero.
    const qsizetype before = m_cups.jobDocuments().size();
    boxes.queue(MessageBox::Answer::Yes);
    namedChild<QAction>(*shown, "mnuPrint")->trigger();
    // One answer is queued but two boxes are awaited: the question, then the message that the
    // print failed.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.count(), 2, 20000);
    QCOMPARE(boxes.last().title, "Print.");
    QVERIFY2(boxes.last().text.startsWith("The page could not be printed"),
        qPrintable(boxes.last().text));
    QCOMPARE(m_cups.jobDocuments().size(), before);
}

RUVUD_TEST_MAIN(TestPrintCups)
#include "tst_print_cups.moc"
