#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QAction>
#include <QTest>

#include "shell/frmHelp.h"
#include "shell/settings.h"
#include "shell/twips.h"
#include "shell/frmmain.h"
#include "support/testmain.h"

class TestFrmHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void window();
    void texts_data();
    void texts();
    void helpTwiceGivesOneWindow();
    void closingDestroysIt();

private:
    frmHelp* chooseHelp();

    std::unique_ptr<frmmain> m_main;
};

void TestFrmHelp::init()
{
    m_main = std::make_unique<frmmain>();
    m_main->move(100, 80);
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
}

void TestFrmHelp::cleanup()
{
    m_main.reset(); // takes an open help window with it
    QCOMPARE(frmHelp::current(), nullptr);
}

frmHelp* TestFrmHelp::chooseHelp()
{
    m_main->findChild<QAction*>("mnuAboutHelp")->trigger();
    return m_main->findChild<frmHelp*>();
}

void TestFrmHelp::window()
{
    frmHelp* help = chooseHelp();
    QVERIFY(help != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(help));
    QCOMPARE(help->windowTitle(), "Help");
    QVERIFY(help->isWindow());
    QCOMPARE(help->parentWidget(), m_main.get());
    QVERIFY(!help->windowIcon().isNull());
    const Qt::WindowFlags flags = help->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::Tool));
    QCOMPARE(help->minimumSize(), Twips::size(11910, 8625));
    QCOMPARE(help->maximumSize(), Twips::size(11910, 8625));
    QCOMPARE(help->frameGeometry().center(), m_main->frameGeometry().center());

    // Not modal: the main window stays usable.
    QVERIFY(!help->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Only text: no button, no scroll bar.
    QVERIFY(help->findChildren<QAbstractButton*>().isEmpty());
    QVERIFY(help->findChildren<QScrollBar*>().isEmpty());
    QCOMPARE(help->findChildren<QLabel*>().size(), 10);
}

void TestFrmHelp::texts_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1")
        << 360 << 10935 << 1335 << false
        << "Welcome to the Dalvents Ruvud Zelvo Generator. This program will not only generate "
           "lottery numbers at random, it will use past statistics of lottery results, and of "
           "course Zelvo.";
    QTest::newRow("Label2")
        << 1200 << 10935 << 2295 << false
        << "What is Zelvo you ask? Our world is composed of numbers. We do not understand "
           "probability, and chance fully yet but we are getting closer daily. However a link "
           "lurks between words, people, objects and the generation of numbers. In a recent case "
           "in the USA a citizen used the Bible to generate lotto numbers which surprisingly won "
           "him $30 MILLION. This program offers a unique feature which allows you to add text "
           "of names, numbers, words, etc... and this programt will use the text to specially "
           "generate your lotto numbers. So go through the bible and find words, add your kids "
           "names, and birthdays, add anything you think will give you good luck and it just "
           "might improve your odds of winning.";
    QTest::newRow("Label3") << 3600 << 4815 << 375 << false
                            << "This program includes the following features:";
    QTest::newRow("Label4") << 4200 << 4815 << 375 << false
                            << "-- Zelvo Generator (Explained above)";
    QTest::newRow("Label5")
        << 4680 << 11055 << 735 << false
        << "-- If no Zelvo is added, program automatically generates numbers using old lotto "
           "results and makes an educated guess rather than purley random.";
    QTest::newRow("Label6")
        << 5400 << 10935 << 1335 << false
        << "-- Internet Link: Check the results on-line, check if your numbers have ever won on a "
           "lottery system, get your zodiac numbers (numbers special to your zodiac sign eg: "
           "cancer, leo, scorpio, etc...) for any lottery system, perform an advanced analysis "
           "on past lottery results (eg: most frequent number, pattern etc...),  the Canadian "
           "Lottery Information link contains special information about all lottery systems in "
           "Canada.";
    QTest::newRow("Label7") << 6840 << 3615 << 375 << true << "What to expect in version 2.0";
    QTest::newRow("Label8") << 7320 << 6735 << 375 << false
                            << "-- Generate lottery numbers to any custom lottery you want.";
    QTest::newRow("Label9")
        << 7680 << 7575 << 375 << false
        << "-- Save/Open a detailed record of your lottery numbers and the results.";
    QTest::newRow("Label10") << 8040 << 11175 << 375 << false
                             << "-- Please send your comments, questions, ideas, concerns to:   "
            + Settings::contactEmail();
}

void TestFrmHelp::texts()
{
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, bold);
    QFETCH(QString, text);

    frmHelp* help = chooseHelp();
    QVERIFY(help != nullptr);
    auto* label = help->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(label != nullptr);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->geometry(), Twips::rect(480, top, width, height));
    // 12 points, or a little less where the stand-in face would cut the
    // text off: all of it shows inside the label.
    QVERIFY2(label->font().pointSizeF() <= 12.0 && label->font().pointSizeF() >= 11.0,
        qPrintable(QString::number(label->font().pointSizeF())));
    QVERIFY2(label->heightForWidth(label->width()) <= label->height(), "text cut off");
    QCOMPARE(label->font().bold(), bold);
    QVERIFY(label->wordWrap());
    QVERIFY(label->autoFillBackground());
    QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
    QVERIFY(label->isVisible());
}

void TestFrmHelp::helpTwiceGivesOneWindow()
{
    frmHelp* first = chooseHelp();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->move(first->pos() + QPoint(30, 20)); // the user moved it
    first->setWindowState(Qt::WindowMinimized);

    frmHelp* second = chooseHelp();
    QCOMPARE(second, first);
    QCOMPARE(m_main->findChildren<frmHelp*>().size(), 1);
    QVERIFY(second->isVisible());
    QVERIFY(!second->isMinimized());
    QCOMPARE(frmHelp::current(), first);
}

void TestFrmHelp::closingDestroysIt()
{
    QPointer<frmHelp> first = chooseHelp();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    first->findChild<QLabel*>("Label1")->setText(QStringLiteral("changed"));
    QVERIFY(first->close());
    QTRY_VERIFY(first.isNull());
    QCOMPARE(frmHelp::current(), nullptr);

    frmHelp* second = chooseHelp();
    QVERIFY(second != nullptr);
    QVERIFY(second->isVisible());
    QVERIFY(second->findChild<QLabel*>("Label1")->text().startsWith("Welcome"));
    QCOMPARE(m_main->findChildren<frmHelp*>().size(), 1);
}

RUVUD_TEST_MAIN(TestFrmHelp)
#include "tst_frmHelp.moc"
