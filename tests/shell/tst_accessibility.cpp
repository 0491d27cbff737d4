#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>

#include "shell/frmmain.h"
#include "support/testmain.h"

namespace {

// Every interface below `root`, depth first, as a screen reader walks it.
void walk(QAccessibleInterface* root, QList<QAccessibleInterface*>& out)
{
    for (int i = 0; i < root->childCount(); ++i) {
        QAccessibleInterface* child = root->child(i);
        if (child == nullptr || child->state().invisible)
            continue;
        out << child;
        walk(child, out);
    }
}

QList<QAccessibleInterface*> visibleTree(QWidget* window)
{
    QList<QAccessibleInterface*> all;
    walk(QAccessible::queryAccessibleInterface(window), all);
    return all;
}

QAccessibleInterface* named(const QList<QAccessibleInterface*>& tree, const QString& name)
{
    for (QAccessibleInterface* node : tree) {
        if (node->text(QAccessible::Name) == name)
            return node;
    }
    return nullptr;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void numbersCanBeReadAfterGenerate();
    void picturesAndButtonsHaveNames();
};

void TestAccessibility::numbersCanBeReadAfterGenerate()
{
    frmmain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A screen reader user opens Ruvud 649 and presses Generate by name.
    QAccessibleInterface* picture = named(visibleTree(&window), QStringLiteral("Ruvud 649"));
    QVERIFY(picture != nullptr);
    QCOMPARE(picture->role(), QAccessible::Graphic);
    window.imgpic_Click(0);
    QAccessibleInterface* generate = named(visibleTree(&window), QStringLiteral("Generate"));
    QVERIFY(generate != nullptr);
    QVERIFY(generate->actionInterface() != nullptr);
    generate->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    const auto readNumbers = [&window] {
        QStringList read;
        for (QAccessibleInterface* node : visibleTree(&window)) {
            if (node->text(QAccessible::Description).startsWith(QStringLiteral("Ruvud 649 number ")))
                read << node->text(QAccessible::Name);
        }
        return read;
    };
    // The press action clicks the button a moment later.
    QTRY_VERIFY(!readNumbers().contains(QStringLiteral("No number")));
    const QStringList read = readNumbers();
    QCOMPARE(read.size(), 6);
    for (int k = 0; k < 6; ++k) {
        bool ok = false;
        const int number = read[k].toInt(&ok);
        QVERIFY2(ok && number >= 1 && number <= 49, qPrintable(read[k]));
        QCOMPARE(read[k], window.findChild<QLabel*>(QStringLiteral("lbl649_%1").arg(k))->text());
    }

    window.findChild<QAbstractButton*>(QStringLiteral("cmdclear_1"))->click();
    QVERIFY(named(visibleTree(&window), QStringLiteral("No number")) != nullptr);
}

void TestAccessibility::picturesAndButtonsHaveNames()
{
    frmmain window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QAccessibleInterface*> menu = visibleTree(&window);
    for (const char* game : {"Ruvud 649", "Pick 3", "Ontario 49", "Super 7", "Lottario", "Custom"})
        QVERIFY2(named(menu, QString::fromLatin1(game)) != nullptr, game);
    QCOMPARE(named(menu, QStringLiteral("Pick 3"))->text(QAccessible::Description),
             QStringLiteral("Select this to generate numbers for Pick 3"));

    window.imgpic_Click(3);
    const QList<QAccessibleInterface*> panel = visibleTree(&window);
    for (const char* name : {"Back", "Rules", "Add/Remove Zelvo", "Generate", "Clear", "Super 7 results"})
        QVERIFY2(named(panel, QString::fromLatin1(name)) != nullptr, name);
}

RUVUD_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
