#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "platform/programstyle.h"
#include "shell/numberlabel.h"
#include "support/findchild.h"
#include "support/testmain.h"

// Work the start leaves until it is needed comes out as it would have at once:
// the size of a label made hidden, the menu bar's overflow icon.

class TestDeferredWork : public QObject
{
    Q_OBJECT

private slots:
    void numberLabelSizedWhenShown();
    void overflowIconIsTheBaseStyles();
};

void TestDeferredWork::numberLabelSizedWhenShown()
{
    QWidget panel;
    panel.resize(300, 100);
    auto* label = new QLabel(&panel);
    label->setFont(QFont(label->font().family(), 20));
    label->setGeometry(10, 10, 4, 4);

    // Hidden: the caption is set, the size waits for the show.
    NumberLabel::show(label, NumberLabel::Placeholder);
    QCOMPARE(label->size(), QSize(4, 4));
    panel.show();
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(label->pos(), QPoint(10, 10));

    // Visible: sized at once.
    NumberLabel::show(label, QStringLiteral("49"));
    QCOMPARE(label->size(), label->sizeHint());

    // Hidden again twice, with no event between: each caption is sized on
    // the show that follows it.
    for (const QString& caption : { QStringLiteral("1234"), QStringLiteral("7") }) {
        panel.hide();
        NumberLabel::show(label, caption);
        panel.show();
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->size(), label->sizeHint());
    }
}

void TestDeferredWork::overflowIconIsTheBaseStyles()
{
    auto* style = qobject_cast<ProgramStyle*>(QApplication::style());
    QVERIFY2(style != nullptr, "the program's style is not the application's");
    QMenuBar bar;
    auto* overflow = namedChild<QToolButton>(bar, QStringLiteral("qt_menubar_ext_button"));
    const QIcon expected = style->baseStyle()->standardIcon(
        QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, &bar);
    const QIcon shown = overflow->icon();

    QVERIFY(!shown.isNull());
    QCOMPARE(shown.availableSizes(), expected.availableSizes());
    for (const qreal scale : { 1.0, 2.0 }) {
        const QPixmap got = shown.pixmap(QSize(16, 16), scale);
        const QPixmap want = expected.pixmap(QSize(16, 16), scale);
        QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
        QCOMPARE(got.toImage(), want.toImage());
    }
    QCOMPARE(shown.actualSize(QSize(32, 32)), expected.actualSize(QSize(32, 32)));
}

RUVUD_TEST_MAIN(TestDeferredWork)
#include "tst_deferredwork.moc"
