// Renders the luck-text window, collapsed and expanded, to PNG files under
// the offscreen platform:  zelvoscreenshots <folder>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "luck/frmZelvo.h"
#include "shell/ruvudapplication.h"
#include "zelvodriver.h"

namespace {

// Grabs the widget as it stands into `name`.png in `folder`. A failed write ends the program
// through qFatal, so a missing picture can't go unnoticed.
void save(QWidget& widget, const QDir& folder, const QString& name)
{
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(file))
        qFatal("could not write %s", qPrintable(file));
    qInfo("%s", qPrintable(file));
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const QDir folder(
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    // The result isn't checked here; a folder that can't be made shows up when the first save
    // fails.
    QDir().mkpath(folder.path());

    frmZelvo& window = frmZelvo::instance();
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
        qFatal("the window did not come up");
    ZelvoDriver::text1(window)->setPlainText(
        QStringLiteral("Anna, Boris and little Chen\nBorn 12 May, 3 March, 29 February\n"
                       "CLOVER LUCKY PEACE\nThe house on Maple Street, number 49"));
    // setPlainText leaves the cursor at the start of the text.
    ZelvoDriver::text1(window)->moveCursor(QTextCursor::End);
    save(window, folder, QStringLiteral("zelvo-collapsed"));

    ZelvoDriver::clickInstruct(window);
    // The condition is tested at once, so the click must already have started the timer by the
    // time it returns. The wait runs the event loop, which lets the timer tick.
    if (!QTest::qWaitFor([&] { return !ZelvoDriver::timer1(window)->isActive(); }, 10000))
        qFatal("the panel did not open");
    save(window, folder, QStringLiteral("zelvo-expanded"));

    // The window has to go while `app` still exists, since widgets can't outlive the application
    // object.
    frmZelvo::destroyInstance();
    return 0;
}
