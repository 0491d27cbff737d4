/*
 * Opens the about window from the main window's menu and checks its look, the ways to close it,
 * and what a click on its contact label does. The window is modal, so the checks can't simply
 * follow the command that opens it: each test hands them as a function to `withAboutWindow`, which
 * runs them from a timer while the window is up and returns once it has closed. Message boxes and
 * opened addresses are recorded and compared after that.
 */
#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include "app/startup.h"
#include "platform/caption.h"
#include "shell/frmabout.h"
#include "platform/buildsettings.h"
#include "platform/twips.h"
#include "shell/frmmain.h"
#include "support/designtable.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/seams.h"
#include "support/testmain.h"

using Design::Back;
using Design::Kind;

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order received; repeated addresses are kept, so one click has to give a list of
    // exactly one.
    QList<QUrl> urls;

public slots:
    // Found by its name through the meta-object, so it has to stay a slot called `open` that takes
    // one `QUrl`, matching the string given to `setUrlHandler`.
    void open(const QUrl& url) { urls.append(url); }
};

class TestFrmAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void looksAsDesigned();
    void closes_data();
    void closes();
    void contactLabelOpensWebmail();
    void contactLabelTellsWhenNoBrowserStarts();
    void clickOnContactLeavesTheFocusOnOk();

private:
    // Chooses About > About... and runs `drive` on the modal window it opens;
    // returns when the window has been closed.
    void withAboutWindow(const std::function<void(frmabout*)>& drive);

    std::unique_ptr<frmmain> m_main;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

void TestFrmAbout::init()
{
    // Made before the main window and dropped after it in `cleanup`, so the recorder is there for
    // the window's whole life. Its count starts at zero for each test function and each data row.
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_main = makeShownMainWindow();
    QVERIFY(m_main);
}

void TestFrmAbout::cleanup()
{
    m_main.reset();
    m_boxes.reset();
}

// A failed check inside `drive` returns from `drive` only; the lines after it here still run,
// close the window and let the caller continue. The same holds for a failed check in this
// function: the caller goes on with its next line, so clean-up written after the call is reached.
void TestFrmAbout::withAboutWindow(const std::function<void(frmabout*)>& drive)
{
    bool driven = false;
    bool closed = false;
    // Polled: the command runs after the menu's activation, and the about
    // window's modal loop runs the timer too.
    QTimer poll;
    poll.setInterval(5);
    // The lambda uses this function's locals by reference. That holds because `poll` is a local
    // too: when the function returns, the timer is destroyed and can't call it again.
    connect(&poll, &QTimer::timeout, m_main.get(), [&] {
        // The cast gives null both when nothing is modal and when some other modal window is up,
        // and the timer then just tries again.
        auto* about = qobject_cast<frmabout*>(QApplication::activeModalWidget());
        if (about == nullptr)
            return;
        // Stopped before anything else, because the wait and `drive` may run the event loop: a
        // further tick would find the same window and start `drive` a second time inside the
        // first.
        poll.stop();
        driven = true;
        if (QTest::qWaitForWindowExposed(about))
            drive(about);
        if (about->isVisible()) // a check failed half-way: let the test go on
            about->close();
        closed = true;
    });
    poll.start();
    namedChild<QAction>(*m_main, QStringLiteral("mnuAboutAbout"))->trigger();
    // Waits instead of checking at once, since `trigger` may return before the window has opened.
    QTRY_VERIFY2(driven, "About... opened no modal about window");
    // `closed` alone is set while the modal loop is still unwinding, so the wait also asks that no
    // modal window is left.
    QTRY_VERIFY2(
        closed && QApplication::activeModalWidget() == nullptr, "the about window did not close");
    // Each about window lives only while it is shown.
    QVERIFY(m_main->findChildren<frmabout*>().isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestFrmAbout::looksAsDesigned()
{
    // Positions count from the container. Label1 shows it: its left of 240 would lie outside
    // Picture1, which starts at 360, if it were measured from the window. Label5 has an empty
    // caption but is a control all the same and keeps its row.
    const QList<Design::Control> design = {
        { .name = "Label4",
            .left = 120,
            .top = 120,
            .width = 795,
            .height = 195,
            .sizedToText = true,
            .caption = "Version 1.0",
            .back = Back::Transparent },
        { .name = "Label5",
            .left = 360,
            .top = 600,
            .width = 5295,
            .height = 855,
            .caption = "",
            .back = Back::Transparent,
            .wraps = true },
        { .name = "lblemail",
            .left = 3120,
            .top = 2040,
            .width = 2910,
            .height = 195,
            .sizedToText = true,
            .caption = BuildSettings::contactEmail(),
            .foreground = QColor(0, 0, 192),
            .back = Back::Transparent },
        { .name = "Picture1",
            .kind = Kind::PictureBox,
            .left = 360,
            .top = 2280,
            .width = 2295,
            .height = 975,
            .border = true },
        { .name = "Label1",
            .container = "Picture1",
            .left = 240,
            .top = 120,
            .width = 1665,
            .height = 195,
            .sizedToText = true,
            .caption = "Orvane Software Inc." },
        { .name = "cmdok",
            .kind = Kind::Button,
            .left = 4920,
            .top = 2880,
            .width = 1215,
            .height = 495,
            .caption = "&OK",
            .points = 9.75,
            .bold = true },
    };

    withAboutWindow([&](frmabout* about) {
        Design::Mismatches out;
        const QString w = QStringLiteral("frmabout");
        Design::checkWindow(
            out, w, about, QStringLiteral("About Dalvent's Ruvud Zelvo Generator"), 6300, 3555);
        const Qt::WindowFlags flags = about->windowFlags();
        out.check(w, "dialog", true, about->windowType() == Qt::Dialog);
        out.check(w, "title bar", true, flags.testFlag(Qt::WindowTitleHint));
        out.check(w, "close box", true, flags.testFlag(Qt::WindowCloseButtonHint));
        out.check(w, "minimize button", false, flags.testFlag(Qt::WindowMinimizeButtonHint));
        out.check(w, "maximize button", false, flags.testFlag(Qt::WindowMaximizeButtonHint));
        out.check(w, "help button", false, flags.testFlag(Qt::WindowContextHelpButtonHint));
        out.check(w, "owned by the main window", true, about->parentWidget() == m_main.get());
        out.check(w, "centre", m_main->frameGeometry().center(), about->frameGeometry().center());
        // With no focus at all the name is empty, which is reported as a mismatch where a null
        // pointer would end the run.
        out.check(w, "focus at start", QStringLiteral("cmdok"),
            about->focusWidget() ? about->focusWidget()->objectName() : QString());
        out.check(w, "Enter presses cmdok", true,
            namedChild<QPushButton>(*about, QStringLiteral("cmdok"))->isDefault());

        // The background picture at its own size from the top-left corner:
        // every pixel outside the controls that hide it (an empty label
        // hides nothing) is the picture's.
        QImage picture(about->size(), QImage::Format_RGB32);
        // Filled with the window's colour first, so that places the drawing leaves clear or half
        // clear compare equal to the window's own ground.
        picture.fill(about->palette().color(QPalette::Window));
        QPainter painter(&picture);
        QSvgRenderer(QStringLiteral(":/artwork/about_background.svg"))
            .render(&painter, QRectF(0, 0, 640, 480));
        painter.end();
        // The grabbed image and `picture` are read at the same x and y, so both have to have one
        // pixel for each unit of the window.
        const QImage shot = about->grab().toImage();
        QRegion hidden;
        // Label1 needs no entry, as it lies inside Picture1, whose rectangle is already taken out.
        for (const char* name : { "Label4", "lblemail", "Picture1", "cmdok" })
            hidden += namedChild<QWidget>(*about, QString::fromLatin1(name))->geometry();
        // Gradients may round a shade apart from one drawing to the next.
        const auto alike = [](QRgb a, QRgb b) {
            // Channel by channel: 100 against 102 passes, 100 against 103 does not, however close
            // the other two are.
            return qAbs(qRed(a) - qRed(b)) <= 2 && qAbs(qGreen(a) - qGreen(b)) <= 2
                && qAbs(qBlue(a) - qBlue(b)) <= 2;
        };
        // (-1, -1) stands for no difference. A hit makes x zero or more, which ends the outer loop
        // after the `break` has left the inner one, so the point reported is the topmost, then
        // leftmost.
        QPoint firstDifferent(-1, -1);
        for (int y = 0; y < shot.height() && firstDifferent.x() < 0; ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (!hidden.contains(QPoint(x, y))
                    && !alike(shot.pixel(x, y), picture.pixel(x, y))) {
                    firstDifferent = QPoint(x, y);
                    break;
                }
            }
        }
        out.check(
            w, "first pixel that is not the background picture's", QPoint(-1, -1), firstDifferent);

        Design::checkControls(*about, design, out);
        QVERIFY2(out.isEmpty(), out.report().constData());

        // Shown modally on the main window.
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
    });
}

void TestFrmAbout::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Enter on OK") << "enter";
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
}

void TestFrmAbout::closes()
{
    QFETCH(QString, how);
    withAboutWindow([&](frmabout* about) {
        auto* ok = namedChild<QPushButton>(*about, QStringLiteral("cmdok"));
        // The two key rows send to the widget with the focus, so they also rest on OK having it
        // when the window opens. The last branch serves the "close" row.
        if (how == "click")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (how == "enter")
            QTest::keyClick(about->focusWidget(), Qt::Key_Return);
        else if (how == "escape")
            QTest::keyClick(about->focusWidget(), Qt::Key_Escape);
        else
            about->close();
        // Checked without waiting: each way has to have hidden the window by the time the click,
        // key or call returns. If not, `withAboutWindow` closes it after the failure.
        QVERIFY(!about->isVisible());
    });
    QCOMPARE(m_boxes->count(), 0);
}

void TestFrmAbout::contactLabelOpensWebmail()
{
    UrlCatcher catcher;
    const QUrl webmail = BuildSettings::webmailUrl();
    QVERIFY(webmail.isValid());
    QVERIFY(webmail.path().isEmpty() || webmail.path() == "/");
    // The handler is set for the scheme in the whole process and points at a local object, so it
    // has to be unset before `catcher` goes out of scope. Checks that fail inside the window don't
    // skip that, as they return from the lambda only.
    QDesktopServices::setUrlHandler(webmail.scheme(), &catcher, "open");

    withAboutWindow([&](frmabout* about) {
        auto* email = namedChild<QLabel>(*about, QStringLiteral("lblemail"));
        QTest::mouseClick(email, Qt::LeftButton, {}, email->rect().center());
        QCOMPARE(catcher.urls, QList<QUrl> { webmail });
        // Opening the address must not close the window or end its modality; OK then closes it as
        // usual.
        QVERIFY(about->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), about);
        QTest::mouseClick(namedChild<QPushButton>(*about, QStringLiteral("cmdok")), Qt::LeftButton);
    });
    QDesktopServices::unsetUrlHandler(webmail.scheme());
    QCOMPARE(m_boxes->count(), 0);
}

void TestFrmAbout::contactLabelTellsWhenNoBrowserStarts()
{
    // The desktop's opener fails, as it does on a system without a browser.
    const UrlOpenerRecorder opener(false);
    withAboutWindow([&](frmabout* about) {
        auto* email = namedChild<QLabel>(*about, QStringLiteral("lblemail"));
        QTest::mouseClick(email, Qt::LeftButton, {}, email->rect().center());
        QVERIFY(about->isVisible());
        QTest::mouseClick(namedChild<QPushButton>(*about, QStringLiteral("cmdok")), Qt::LeftButton);
    });
    // The failed address was asked for once, with no second try, and the single box names it so
    // that the user can still read it.
    QCOMPARE(opener.urls(), QList<QUrl> { BuildSettings::webmailUrl() });
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, "Contact.");
    QCOMPARE(m_boxes->last().icon, MessageBox::Icon::Information);
    QVERIFY(m_boxes->last().text.contains(BuildSettings::webmailUrl().toString()));
}

void TestFrmAbout::clickOnContactLeavesTheFocusOnOk()
{
    const UrlOpenerRecorder opener;
    withAboutWindow([&](frmabout* about) {
        auto* ok = namedChild<QPushButton>(*about, QStringLiteral("cmdok"));
        // The starting point: without it, the same check after the click could pass or fail for
        // reasons that have nothing to do with the click.
        QCOMPARE(about->focusWidget(), ok);
        auto* email = namedChild<QLabel>(*about, QStringLiteral("lblemail"));
        QTest::mouseClick(email, Qt::LeftButton, {}, email->rect().center());
        QCOMPARE(about->focusWidget(), ok);
        // Enter then closes the window, and opens the address no second time.
        QTest::keyClick(about->focusWidget(), Qt::Key_Return);
        QVERIFY(!about->isVisible());
    });
    // One entry for the mouse click and none for Enter, which would have added a second had the
    // label taken the focus.
    QCOMPARE(opener.urls(), QList<QUrl> { BuildSettings::webmailUrl() });
}

RUVUD_TEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
