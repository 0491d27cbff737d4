#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QTest>

#include <algorithm>

#include "luck/frmZelvo.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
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
    void luckTextBoxSaysWhatItIsFor();
    void luckExplanationReadsInScreenOrder();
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

void TestAccessibility::luckTextBoxSaysWhatItIsFor()
{
    frmZelvo& window = frmZelvo::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface* box = named(visibleTree(&window), QStringLiteral("Zelvo text"));
    QVERIFY2(box != nullptr, "the luck-text box has no name a reader can say");
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->object(), namedChild<QObject>(window, QStringLiteral("Text1")));
    QVERIFY(!box->text(QAccessible::Description).isEmpty());
    frmZelvo::destroyInstance();
}

void TestAccessibility::luckExplanationReadsInScreenOrder()
{
    frmZelvo& window = frmZelvo::instance();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QObject* frame = namedChild<QObject>(window, QStringLiteral("Frame1"));

    // The texts of the explanation panel as a reader walks them, and the
    // same texts from top to bottom on the screen.
    QList<QAccessibleInterface*> read;
    for (QAccessibleInterface* node : visibleTree(&window)) {
        if (node->role() == QAccessible::StaticText && node->object()->parent() == frame)
            read << node;
    }
    QList<QAccessibleInterface*> onScreen = read;
    std::stable_sort(onScreen.begin(), onScreen.end(),
        [](auto* a, auto* b) { return a->rect().top() < b->rect().top(); });
    const auto names = [](const QList<QAccessibleInterface*>& nodes) {
        QStringList out;
        for (QAccessibleInterface* node : nodes)
            out << node->object()->objectName();
        return out;
    };
    QCOMPARE(names(read), names(onScreen));
    QCOMPARE(names(read), (QStringList { QStringLiteral("Label1"), QStringLiteral("Label2") }));
    QVERIFY(read.first()->text(QAccessible::Name).startsWith(QStringLiteral("Our world")));
    frmZelvo::destroyInstance();
}

RUVUD_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
