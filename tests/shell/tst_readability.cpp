// Every window stays readable and usable on a desktop that is not the one the
// windows were drawn on: with a dark palette every text keeps its contrast,
// and at a large scale every window fits the screen's free area or scrolls.
// The suite runs twice: at scale 1 on the offscreen platform's screen, and at
// scale 2 on a 1920 x 1080 screen.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "app/startup.h"
#include "luck/frmZelvo.h"
#include "platform/ruvud.h"
#include "shell/frmHelp.h"
#include "shell/frmSplash.h"
#include "shell/frmabout.h"
#include "shell/frmmain.h"
#include "support/findchild.h"
#include "support/mainwindow.h"
#include "support/testmain.h"

namespace {

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them.
double luminance(const QColor& colour)
{
    auto channel
        = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(32, 32, 32));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(24, 24, 24));
    dark.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(48, 48, 48));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(80, 140, 255));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, QColor(48, 48, 48));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    return dark;
}

// The windows, each as the program shows it, made afresh for each palette.
struct Shown {
    std::unique_ptr<frmmain> main;
    std::unique_ptr<QWidget> window;
    QWidget* shown = nullptr;
};

using Maker = std::function<void(Shown&)>;

std::map<QString, Maker> makers()
{
    return {
        { QStringLiteral("main window, game menu"), [](Shown& s) { s.shown = s.main.get(); } },
        { QStringLiteral("main window, a draw with Zelvo"),
            [](Shown& s) {
                s.main->imgpic_Click(0);
                Ruvud::gZelvoAdded = true;
                namedChild<QAbstractButton>(*s.main, QStringLiteral("cmdgenerate_1"))->click();
                s.shown = s.main.get();
            } },
        { QStringLiteral("splash"),
            [](Shown& s) {
                s.window = std::make_unique<frmSplash>();
                s.shown = s.window.get();
            } },
        { QStringLiteral("about"),
            [](Shown& s) {
                s.window = std::make_unique<frmabout>(s.main.get());
                s.window->setWindowModality(Qt::NonModal);
                s.shown = s.window.get();
            } },
        { QStringLiteral("help"),
            [](Shown& s) {
                s.window = std::make_unique<frmHelp>(s.main.get());
                s.shown = s.window.get();
            } },
        { QStringLiteral("luck text"), [](Shown& s) { s.shown = &frmZelvo::instance(); } },
    };
}

bool show(const QString& row, Shown& s)
{
    s.main = makeShownMainWindow();
    if (!s.main)
        return false;
    makers().at(row)(s);
    s.shown->show();
    return QTest::qWaitForWindowExposed(s.shown);
}

void close(Shown& s)
{
    if (frmZelvo* luck = frmZelvo::existing())
        luck->hide();
    s.window.reset();
    s.main.reset();
    Ruvud::gZelvoAdded = false;
}

// Each text on the window and the contrast it stands out with: its colour
// against the colour most of its place shows.
std::map<QString, double> contrasts(QWidget* window)
{
    const QImage image = window->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    std::map<QString, double> found;
    const auto measure = [&](QWidget* widget, const QColor& text) {
        const QRect place(widget->mapTo(window, QPoint(0, 0)), widget->size());
        std::map<QRgb, int> counts;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                ++counts[image.pixel(QPoint(int(x * ratio), int(y * ratio)))];
        QRgb most = 0;
        int best = -1;
        for (const auto& [colour, count] : counts) {
            if (count > best) {
                best = count;
                most = colour;
            }
        }
        found[widget->objectName()] = contrast(text, QColor(most));
    };
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty() && label->pixmap().isNull())
            measure(label, label->palette().color(QPalette::Active, label->foregroundRole()));
    }
    return found;
}

} // namespace

class TestReadability : public QObject
{
    Q_OBJECT

private slots:
    void darkPaletteKeepsContrast_data();
    void darkPaletteKeepsContrast();
    void windowsFitTheScreen_data();
    void windowsFitTheScreen();
    void focusMarkIsClear_data();
    void focusMarkIsClear();
};

void TestReadability::darkPaletteKeepsContrast_data()
{
    QTest::addColumn<QString>("window");
    for (const auto& [name, maker] : makers())
        QTest::newRow(qPrintable(name)) << name;
}

void TestReadability::darkPaletteKeepsContrast()
{
    QFETCH(QString, window);
    const QPalette original = QApplication::palette();

    Shown light;
    QVERIFY(show(window, light));
    const std::map<QString, double> designed = contrasts(light.shown);
    close(light);

    QApplication::setPalette(darkPalette());
    Shown dark;
    const bool shown = show(window, dark);
    const std::map<QString, double> seen = shown ? contrasts(dark.shown) : designed;
    close(dark);
    QApplication::setPalette(original);
    QVERIFY(shown);

    // Every text reads at least as well as the guidelines ask (4.5:1), or as
    // well as with the desktop's usual palette where the design chose less.
    QStringList poor;
    for (const auto& [name, ratio] : seen) {
        const auto before = designed.find(name);
        const double wanted = std::min(4.5, before != designed.end() ? before->second : 4.5);
        if (ratio + 0.01 < wanted)
            poor << QStringLiteral("%1 %2:1 (wanted %3:1)")
                        .arg(name)
                        .arg(ratio, 0, 'f', 2)
                        .arg(wanted, 0, 'f', 2);
    }
    QVERIFY2(!seen.empty(), "no text measured");
    QVERIFY2(poor.isEmpty(), qPrintable(poor.join(QStringLiteral("; "))));
}

void TestReadability::windowsFitTheScreen_data()
{
    darkPaletteKeepsContrast_data();
}

void TestReadability::windowsFitTheScreen()
{
    QFETCH(QString, window);
    Shown s;
    QVERIFY(show(window, s));
    const QRect room = s.shown->screen()->availableGeometry();
    const QRect frame = s.shown->frameGeometry();
    const bool fits = frame.width() <= room.width() && frame.height() <= room.height();
    // A window that does not fit shows all of its content in a scrolled area.
    bool scrolls = false;
    for (QScrollArea* area : s.shown->findChildren<QScrollArea*>()) {
        if (area->widget() != nullptr && area->isVisible()
            && area->geometry().contains(s.shown->rect())
            && area->widget()->findChildren<QLabel*>().size()
                == s.shown->findChildren<QLabel*>().size())
            scrolls = true;
    }
    const QString seen = QStringLiteral("%1x%2 on %3x%4")
                             .arg(frame.width())
                             .arg(frame.height())
                             .arg(room.width())
                             .arg(room.height());
    close(s);
    QVERIFY2(fits || scrolls, qPrintable(seen));
}

void TestReadability::focusMarkIsClear_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("push button") << QStringLiteral("cmdgenerate_1");
    QTest::newRow("tool button") << QStringLiteral("cmdback_1");
    QTest::newRow("logo") << QStringLiteral("imglotto649");
}

void TestReadability::focusMarkIsClear()
{
    QFETCH(QString, control);
    const auto shown = makeShownMainWindow();
    QVERIFY(shown);
    frmmain& main = *shown;
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    main.imgpic_Click(0);
    auto* widget = namedChild<QWidget>(main, control);
    widget->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(widget->hasFocus());

    // Across the middle of the control, from its left edge: the highlight
    // colour in at least two pixels side by side.
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QColor mark = widget->palette().color(QPalette::Active, QPalette::Highlight);
    const int y = int(widget->height() / 2 * ratio);
    int run = 0;
    int longest = 0;
    for (int x = 0; x < int(8 * ratio); ++x) {
        run = QColor(image.pixel(x, y)) == mark ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    QVERIFY2(longest >= int(2 * ratio), qPrintable(QString::number(longest)));
}

RUVUD_TEST_MAIN(TestReadability)
#include "tst_readability.moc"
