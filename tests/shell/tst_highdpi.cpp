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
#include "support/mainwindow.h"
#include "support/testmain.h"

class TestHighDpi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void layoutKeepsItsPlaces();
    void artworkIsDrawnForTheScreen();
    void captionsFit();

private:
    ShownMainWindow m_window;
};

void TestHighDpi::init()
{
    QVERIFY(m_window.open());
}

void TestHighDpi::cleanup()
{
    m_window.close();
}

void TestHighDpi::layoutKeepsItsPlaces()
{
    frmmain& window = *m_window;
    QCOMPARE(window.devicePixelRatioF(), 2.0);
    QCOMPARE(Twips::width(window.clientArea()), 8190);
    QCOMPARE(Twips::height(window.clientArea()), 4500);
    QCOMPARE(window.fraMenu(2)->pos(), QPoint(Twips::toPixels(368), Twips::toPixels(323)));
    QCOMPARE(namedChild<QWidget>(window, "cmdgenerate_3")->geometry(),
        Twips::rect(4800, 3360, 1215, 375));
}

void TestHighDpi::artworkIsDrawnForTheScreen()
{
    frmmain& window = *m_window;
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
    frmmain& window = *m_window;
    // A label on a hidden panel is sized to its caption when the panel is
    // first shown: each panel is shown in turn (0, the game menu, first) and
    // only the labels then on screen are measured.
    for (int panel = 0; panel <= 5; ++panel) {
        window.cmdback_Click(1);
        if (panel > 0)
            window.imgpic_Click(static_cast<std::int16_t>(panel - 1));
        QVERIFY(window.fraMenu(panel)->isVisible());
        for (QLabel* label : window.findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty() || label->wordWrap())
                continue;
            const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            QVERIFY2(label->contentsRect().width() >= needed.width(),
                qPrintable(QStringLiteral("panel %1: %2").arg(panel).arg(label->objectName())));
        }
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        const QString caption = button->text().remove(u'&');
        QVERIFY2(button->fontMetrics().horizontalAdvance(caption) < button->width(),
            qPrintable(button->objectName()));
    }
}

RUVUD_TEST_MAIN(TestHighDpi)
#include "tst_highdpi.moc"
