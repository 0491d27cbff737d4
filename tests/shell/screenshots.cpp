// Test-only tool: writes pictures of the about and help windows, as the
// offscreen platform draws them, into the folder given on the command line.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "shell/frmHelp.h"
#include "shell/frmabout.h"
#include "shell/ruvudapplication.h"

int main(int argc, char** argv)
{
    RuvudApplication::prepare();
    RuvudApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));

    QWidget owner;
    owner.resize(546, 320);
    owner.show();

    frmabout about(&owner);
    about.show();
    frmHelp* help = frmHelp::showFor(&owner);
    app.processEvents();

    const bool saved = about.grab().save(out.filePath(QStringLiteral("about.png")))
        && help->grab().save(out.filePath(QStringLiteral("help.png")));
    if (!saved)
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
    return saved ? 0 : 1;
}
