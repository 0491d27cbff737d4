// The windows at a scale factor of 2 (the test runs with QT_SCALE_FACTOR=2):
// the same layout in device-independent pixels, artwork drawn for the
// doubled pixel ratio, and no caption cut off.
#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include "app/startup.h"
#include "shell/frmmain.h"
#include "platform/clickablelabel.h"
#include "platform/twips.h"
#include "support/findchild.h"
#include "support/testmain.h"

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void layoutKeepsItsPlaces();
    void artworkIsDrawnForTheScreen();
    void captionsFit();
};

void TestHighDpi::layoutKeepsItsPlaces()
{
    frmmain window;
    Startup::attachFeatures(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.devicePixelRatioF(), 2.0);
    QCOMPARE(Twips::width(window.clientArea()), 8190);
    QCOMPARE(Twips::height(window.clientArea()), 4500);
    QCOMPARE(window.fraMenu(2)->pos(), QPoint(Twips::toPixels(368), Twips::toPixels(323)));
    QCOMPARE(namedChild<QWidget>(window, "cmdgenerate_3")->geometry(),
        Twips::rect(4800, 3360, 1215, 375));
}

void TestHighDpi::artworkIsDrawnForTheScreen()
{
    frmmain window;
    Startup::attachFeatures(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : { "imgpic_0", "imgpic_5", "imglotto649", "imgsuper7", "imgcustom_6" }) {
        const QPixmap pixmap
            = namedChild<ClickableLabel>(window, QString::fromLatin1(name))->pixmap();
        QVERIFY2(pixmap.devicePixelRatio() == 2.0, name);
        QCOMPARE(pixmap.size(), pixmap.deviceIndependentSize().toSize() * 2);
    }
    QCOMPARE(namedChild<ClickableLabel>(window, "imgpic_0")->pixmap().deviceIndependentSize(),
        QSizeF(96, 76));
}

void TestHighDpi::captionsFit()
{
    frmmain window;
    Startup::attachFeatures(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
        QVERIFY2(label->contentsRect().width() >= needed.width(), qPrintable(label->objectName()));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove(u'&');
        QVERIFY2(button->fontMetrics().horizontalAdvance(caption) < button->width(),
            qPrintable(button->objectName()));
    }
}

RUVUD_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
