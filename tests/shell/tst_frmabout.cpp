#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QAction>
#include <QTest>
#include <QTimer>

#include "shell/caption.h"
#include "shell/frmabout.h"
#include "shell/settings.h"
#include "shell/twips.h"
#include "shell/frmmain.h"
#include "support/seams.h"
#include "support/testmain.h"

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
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

private:
    // Chooses About > About... and runs `drive` on the modal window it opens;
    // returns when the window has been closed.
    void withAboutWindow(const std::function<void(frmabout*)>& drive);

    std::unique_ptr<frmmain> m_main;
    std::unique_ptr<MessageBoxRecorder> m_boxes;
};

void TestFrmAbout::init()
{
    m_boxes = std::make_unique<MessageBoxRecorder>();
    m_main = std::make_unique<frmmain>();
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestFrmAbout::cleanup()
{
    m_main.reset();
    m_boxes.reset();
}

void TestFrmAbout::withAboutWindow(const std::function<void(frmabout*)>& drive)
{
    bool driven = false;
    bool closed = false;
    // Polled: the command runs after the menu's activation, and the about
    // window's modal loop runs the timer too.
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, m_main.get(), [&] {
        auto* about = qobject_cast<frmabout*>(QApplication::activeModalWidget());
        if (about == nullptr)
            return;
        poll.stop();
        driven = true;
        if (QTest::qWaitForWindowExposed(about))
            drive(about);
        if (about->isVisible()) // a check failed half-way: let the test go on
            about->close();
        closed = true;
    });
    poll.start();
    m_main->findChild<QAction*>("mnuAboutAbout")->trigger();
    QTRY_VERIFY2(driven, "About... opened no modal about window");
    QTRY_VERIFY2(
        closed && QApplication::activeModalWidget() == nullptr, "the about window did not close");
    // Each about window lives only while it is shown.
    QVERIFY(m_main->findChildren<frmabout*>().isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

void TestFrmAbout::looksAsDesigned()
{
    withAboutWindow([this](frmabout* about) {
        QCOMPARE(about->windowTitle(), "About Dalvent's Ruvud Zelvo Generator");
        QVERIFY(about->isModal());
        QCOMPARE(about->windowModality(), Qt::ApplicationModal);
        QCOMPARE(about->parentWidget(), m_main.get());
        const Qt::WindowFlags flags = about->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
        QCOMPARE(about->minimumSize(), Twips::size(6300, 3555));
        QCOMPARE(about->maximumSize(), Twips::size(6300, 3555));
        QCOMPARE(about->frameGeometry().center(), m_main->frameGeometry().center());

        auto* version = about->findChild<QLabel*>("Label4");
        QCOMPARE(version->text(), "Version 1.0");
        QCOMPARE(version->pos(), Twips::rect(120, 120, 0, 0).topLeft());
        QVERIFY(!version->autoFillBackground());
        auto* notice = about->findChild<QLabel*>("Label5");
        QCOMPARE(notice->text(), QString());
        QCOMPARE(notice->geometry(), Twips::rect(360, 600, 5295, 855));
        QVERIFY(notice->wordWrap());
        auto* email = about->findChild<QLabel*>("lblemail");
        QCOMPARE(email->text(), Settings::contactEmail());
        QCOMPARE(email->pos(), Twips::rect(3120, 2040, 0, 0).topLeft());
        QCOMPARE(email->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        QCOMPARE(email->cursor().shape(), Qt::PointingHandCursor);
        auto* picture = about->findChild<QFrame*>("Picture1");
        QCOMPARE(picture->geometry(), Twips::rect(360, 2280, 2295, 975));
        auto* maker = picture->findChild<QLabel*>("Label1");
        QCOMPARE(maker->text(), "Orvane Software Inc.");
        QCOMPARE(maker->pos(), Twips::rect(240, 120, 0, 0).topLeft());
        QVERIFY(maker->autoFillBackground());
        auto* ok = about->findChild<QPushButton*>("cmdok");
        QCOMPARE(ok->text(), "&OK");
        QCOMPARE(ok->geometry(), Twips::rect(4920, 2880, 1215, 495));
        QCOMPARE(ok->font().pointSizeF(), 9.75);
        QVERIFY(ok->font().bold());
        QCOMPARE(about->focusWidget(), ok);

        // The background picture shows through the transparent labels; the
        // picture box keeps the button face.
        const QImage shot = about->grab().toImage();
        QCOMPARE_NE(shot.pixelColor(version->geometry().bottomRight() + QPoint(2, 2)),
            about->palette().color(QPalette::Window));
        QCOMPARE(shot.pixelColor(picture->geometry().center() + QPoint(0, 20)),
            about->palette().color(QPalette::Button));

        // No Cancel button: Escape leaves the window open.
        QTest::keyClick(about, Qt::Key_Escape);
        QVERIFY(about->isVisible());
        about->close();
    });
}

void TestFrmAbout::closes_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK clicked") << "click";
    QTest::newRow("Enter on OK") << "enter";
    QTest::newRow("close box") << "close";
}

void TestFrmAbout::closes()
{
    QFETCH(QString, how);
    withAboutWindow([&](frmabout* about) {
        auto* ok = about->findChild<QPushButton*>("cmdok");
        if (how == "click")
            QTest::mouseClick(ok, Qt::LeftButton);
        else if (how == "enter")
            QTest::keyClick(about->focusWidget(), Qt::Key_Return);
        else
            about->close();
        QVERIFY(!about->isVisible());
    });
    QCOMPARE(m_boxes->count(), 0);
}

void TestFrmAbout::contactLabelOpensWebmail()
{
    UrlCatcher catcher;
    const QUrl webmail = Settings::webmailUrl();
    QVERIFY(webmail.isValid());
    QVERIFY(webmail.path().isEmpty() || webmail.path() == "/");
    QDesktopServices::setUrlHandler(webmail.scheme(), &catcher, "open");

    withAboutWindow([&](frmabout* about) {
        auto* email = about->findChild<QLabel*>("lblemail");
        QTest::mouseClick(email, Qt::LeftButton, {}, email->rect().center());
        QCOMPARE(catcher.urls, QList<QUrl> { webmail });
        QVERIFY(about->isVisible());
        QCOMPARE(QApplication::activeModalWidget(), about);
        QTest::mouseClick(about->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    QDesktopServices::unsetUrlHandler(webmail.scheme());
    QCOMPARE(m_boxes->count(), 0);
}

void TestFrmAbout::contactLabelTellsWhenNoBrowserStarts()
{
    // The offscreen platform has no way to open an address outside the
    // program: the desktop's opener fails as it does on a system without a
    // browser.
    QVERIFY(QGuiApplication::platformName() == "offscreen");
    withAboutWindow([&](frmabout* about) {
        auto* email = about->findChild<QLabel*>("lblemail");
        QTest::mouseClick(email, Qt::LeftButton, {}, email->rect().center());
        QVERIFY(about->isVisible());
        QTest::mouseClick(about->findChild<QPushButton*>("cmdok"), Qt::LeftButton);
    });
    QCOMPARE(m_boxes->count(), 1);
    QCOMPARE(m_boxes->last().title, "Contact.");
    QCOMPARE(m_boxes->last().icon, MessageBox::Icon::Information);
    QVERIFY(m_boxes->last().text.contains(Settings::webmailUrl().toString()));
}

RUVUD_TEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
