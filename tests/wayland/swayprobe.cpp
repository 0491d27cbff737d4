/*
 * Runs swaymsg, grim and wtype as child processes and turns their output into views, images or a
 * success flag. Queries start from a new snapshot of the window tree on each call, so a caller
 * waiting for a change has to ask again. Nothing is cached between calls, and each call blocks
 * until its tools end or time out.
 */
#include "swayprobe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <functional>

namespace {

// Waits up to 10 seconds and kills the program after that. `ok` is true only for a normal exit
// with status 0; the output is returned either way, so it can be empty or cut short.
QByteArray run(const QString& program, const QStringList& arguments, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(10000);
    if (!finished)
        process.kill();
    if (ok != nullptr)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// A missing or non-numeric member reads as 0, so an absent rectangle becomes an empty one at the
// origin.
QRect rectOf(const QJsonValue& value)
{
    const QJsonObject r = value.toObject();
    return { r.value(QLatin1String("x")).toInt(), r.value(QLatin1String("y")).toInt(),
        r.value(QLatin1String("width")).toInt(), r.value(QLatin1String("height")).toInt() };
}

} // namespace

bool SwayProbe::available()
{
    // Checked first, so that no process is started where there is no socket to ask.
    if (qEnvironmentVariableIsEmpty("SWAYSOCK"))
        return false;
    bool ok = false;
    run(QStringLiteral("swaymsg"), { QStringLiteral("-t"), QStringLiteral("get_version") }, &ok);
    return ok;
}

QList<SwayProbe::View> SwayProbe::views()
{
    const QJsonDocument tree = QJsonDocument::fromJson(run(QStringLiteral("swaymsg"),
        { QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree") }));
    QList<View> found;
    // One counter serves the whole tree: of two floating windows, the lower gets 0 and the upper
    // 1, while tiled ones keep -1.
    int floating = 0;
    // A window is a node with a shell; the floating ones of a workspace are
    // listed from the bottom of the stack to its top.
    std::function<void(const QJsonObject&, bool)> visit
        = [&](const QJsonObject& node, bool isFloating) {
              if (node.contains(QLatin1String("shell"))) {
                  View view;
                  view.id = node.value(QLatin1String("id")).toInteger();
                  view.title = node.value(QLatin1String("name")).toString();
                  view.appId = node.value(QLatin1String("app_id")).toString();
                  view.pid = node.value(QLatin1String("pid")).toInteger();
                  view.focused = node.value(QLatin1String("focused")).toBool();
                  view.rect = rectOf(node.value(QLatin1String("rect")));
                  view.geometry = rectOf(node.value(QLatin1String("geometry")));
                  view.content = rectOf(node.value(QLatin1String("window_rect")));
                  if (isFloating)
                      view.stacking = floating++;
                  found << view;
              }
              for (const QJsonValue& child : node.value(QLatin1String("nodes")).toArray())
                  visit(child.toObject(), false);
              for (const QJsonValue& child : node.value(QLatin1String("floating_nodes")).toArray())
                  visit(child.toObject(), true);
          };
    // If swaymsg gave no valid JSON, this visits an empty object and the list stays empty.
    visit(tree.object(), false);
    return found;
}

SwayProbe::View SwayProbe::focused()
{
    for (const View& view : views()) {
        if (view.focused)
            return view;
    }
    return {};
}

SwayProbe::View SwayProbe::find(const QString& title)
{
    // Takes the first match in tree order, whichever process owns the window; duplicate titles are
    // not told apart.
    for (const View& view : views()) {
        if (view.title == title)
            return view;
    }
    return {};
}

bool SwayProbe::command(const QString& command)
{
    bool ok = false;
    const QJsonDocument answer = QJsonDocument::fromJson(
        run(QStringLiteral("swaymsg"), { QStringLiteral("-r"), command }, &ok));
    // The exit status has to be checked as well: an empty answer would pass the loop below without
    // a single failure.
    if (!ok)
        return false;
    for (const QJsonValue& result : answer.array()) {
        if (!result.toObject().value(QLatin1String("success")).toBool())
            return false;
    }
    return true;
}

bool SwayProbe::click(const QPoint& at)
{
    // The pointer moves before the button goes down, and a step that fails stops the ones after
    // it.
    return command(QStringLiteral("seat seat0 cursor set %1 %2").arg(at.x()).arg(at.y()))
        && command(QStringLiteral("seat seat0 cursor press button1"))
        && command(QStringLiteral("seat seat0 cursor release button1"));
}

QImage SwayProbe::grab(const QRect& area)
{
    // An area at (10, 20) of 300 by 200 becomes "10,20 300x200".
    const QString geometry = QStringLiteral("%1,%2 %3x%4")
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height());
    // The final "-" sends the PNG to standard output; if grim fails and writes nothing, the image
    // is null.
    return QImage::fromData(run(QStringLiteral("grim"),
                                { QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-g"),
                                    geometry, QStringLiteral("-") }),
        "PNG");
}

bool SwayProbe::type(const QStringList& arguments)
{
    // A new virtual keyboard drops its first key: a Shift goes first.
    bool ok = false;
    // The pauses of 100 ms around the Shift keep it apart from the caller's keys, which follow in
    // the same wtype run and so on the same virtual keyboard.
    run(QStringLiteral("wtype"),
        QStringList { QStringLiteral("-s"), QStringLiteral("100"), QStringLiteral("-k"),
            QStringLiteral("Shift_L"), QStringLiteral("-s"), QStringLiteral("100") }
            + arguments,
        &ok);
    return ok;
}
