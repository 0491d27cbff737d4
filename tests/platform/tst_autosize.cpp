#include <QLabel>
#include <QTest>
#include <QTimer>

#include "platform/autosize.h"
#include "support/testmain.h"

// A widget fitted while hidden is sized to its contents when it is next shown,
// whatever children it already has, and once however often it was asked.
class TestAutoSize : public QObject
{
    Q_OBJECT

private slots:
    void hiddenWidgetIsFittedOnShow_data();
    void hiddenWidgetIsFittedOnShow();
    void shownWidgetIsFittedAtOnce();
};

void TestAutoSize::hiddenWidgetIsFittedOnShow_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<int>("fits");
    QTest::newRow("no child") << QString() << 1;
    QTest::newRow("an object child") << QStringLiteral("object") << 1;
    QTest::newRow("a widget child") << QStringLiteral("widget") << 1;
    QTest::newRow("asked three times") << QStringLiteral("object") << 3;
}

void TestAutoSize::hiddenWidgetIsFittedOnShow()
{
    QFETCH(QString, child);
    QFETCH(int, fits);
    QWidget window;
    window.resize(600, 200);
    auto* label = new QLabel(QStringLiteral("x"), &window);
    label->setGeometry(10, 20, 5, 5);
    if (child == QLatin1String("object"))
        new QTimer(label);
    else if (child == QLatin1String("widget"))
        new QWidget(label);
    label->hide();
    for (int i = 0; i < fits; ++i)
        AutoSize::fit(label);
    // The text the label shows when it is shown, not when it was fitted.
    label->setText(QStringLiteral("A line a good deal wider than five pixels"));
    QCOMPARE(label->size(), QSize(5, 5));

    window.show();
    label->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(label->pos(), QPoint(10, 20));
    // The fit went with the show; a later change of text is not followed.
    label->setText(QStringLiteral("y"));
    label->hide();
    label->show();
    QVERIFY(label->width() > label->sizeHint().width());
}

void TestAutoSize::shownWidgetIsFittedAtOnce()
{
    QLabel label(QStringLiteral("Shown"));
    label.resize(3, 3);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    label.setText(QStringLiteral("Shown and then made longer"));
    AutoSize::fit(&label);
    QCOMPARE(label.size(), label.sizeHint());
}

RUVUD_TEST_MAIN(TestAutoSize)
#include "tst_autosize.moc"
