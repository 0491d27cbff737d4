#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

#include "platform/programstyle.h"
#include "support/findchild.h"
#include "support/testmain.h"

// Work the start leaves until it is needed comes out as it would have at once:
// the menu bar's overflow icon.

class TestDeferredWork : public QObject
{
    Q_OBJECT

private slots:
    void overflowIconIsTheBaseStyles();
};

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
