// Renders the program's windows to PNG files under the offscreen platform:
//   screenshots <folder>
#include <QAbstractButton>
#include <QDir>
#include <QTest>

#include "shell/frmSplash.h"
#include "shell/frmmain.h"
#include "shell/ruvud.h"
#include "shell/ruvudapplication.h"

namespace {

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    QDir().mkpath(folder.path());

    frmSplash splash;
    splash.show();
    save(splash, folder, QStringLiteral("splash"));

    frmmain window;
    window.show();
    save(window, folder, QStringLiteral("menu"));

    const char* const games[] = {"", "ruvud649", "pick3", "ontario49", "super7", "lottario"};
    for (int g = 1; g <= 5; ++g) {
        window.imgpic_Click(static_cast<std::int16_t>(g - 1));
        Ruvud::gZelvoAdded = g % 2 == 1;
        window.findChild<QAbstractButton*>(QStringLiteral("cmdgenerate_%1").arg(g))->click();
        save(window, folder, QString::fromLatin1(games[g]));
        window.cmdback_Click(static_cast<std::int16_t>(g));
    }
    return 0;
}
