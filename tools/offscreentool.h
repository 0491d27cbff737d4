#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QWidget>

#include "platform/ruvudapplication.h"

// What the screenshot tools share: they draw under the offscreen platform and
// write PNG files to the folder named on their command line.
namespace OffscreenTool {

// Before the application object is made.
inline void prepare()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    RuvudApplication::prepare();
}

// The folder named on the command line, made where it is missing.
inline QDir outputFolder(int argc, char** argv)
{
    const QDir folder(
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots"));
    QDir().mkpath(folder.path());
    return folder;
}

// Writes what the widget shows to <name>.png in the folder and names the file.
inline void save(QWidget& widget, const QDir& folder, const QString& name)
{
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    if (!widget.grab().save(file))
        qFatal("could not write %s", qPrintable(file));
    qInfo("%s", qPrintable(file));
}

} // namespace OffscreenTool
