#include "kwinprobe.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <QUuid>

namespace {

QString logPath()
{
    const QString compositor = qEnvironmentVariable("RUVUD_COMPOSITOR_LOG");
    return compositor.isEmpty() ? qEnvironmentVariable("RUVUD_WINDOW_MANAGER_LOG") : compositor;
}

// KWin 6 keeps geometry in fractions of a pixel (a window placed or sized
// at a fractional scale); JSON's toInt() reads a fraction as 0.
QRect rect(const QJsonObject& object)
{
    const auto at
        = [&](const char* name) { return qRound(object.value(QLatin1String(name)).toDouble()); };
    return { at("x"), at("y"), at("width"), at("height") };
}

// What every script starts with: the windows KWin manages and the active
// one, asked of the scripting interface the running KWin offers (KWin 6
// calls windows what KWin 5 called clients, and has no clientList()).
const QString Prelude = QStringLiteral(R"(
var WINDOWS = workspace.windowList ? workspace.windowList() : workspace.clientList();
var ACTIVE = workspace.windowList ? workspace.activeWindow : workspace.activeClient;
)");

// A script's lines start with a mark of their own, so that lines of earlier
// scripts and KWin's own messages are left out.
const QString ListScript = QStringLiteral(R"(
var list = [];
for (var i = 0; i < WINDOWS.length; ++i) {
    var c = WINDOWS[i];
    list.push({ title: c.caption, appId: c.desktopFileName || c.resourceClass.toString(),
        pid: c.pid, active: c === ACTIVE,
        frame: { x: c.frameGeometry.x, y: c.frameGeometry.y,
                 width: c.frameGeometry.width, height: c.frameGeometry.height },
        client: { x: c.bufferGeometry.x, y: c.bufferGeometry.y,
                  width: c.bufferGeometry.width, height: c.bufferGeometry.height } });
}
var area = workspace.clientArea(KWin.MaximizeArea, workspace.activeScreen, workspace.currentDesktop);
print(MARK + JSON.stringify({ views: list,
    screen: { x: area.x, y: area.y, width: area.width, height: area.height } }));
)");

// A busy machine runs a script late; it prints its line in well under a
// second otherwise.
constexpr int ScriptWait = 60'000;

QJsonObject listed()
{
    const QStringList lines = KWinProbe::run(ListScript);
    if (lines.isEmpty())
        return {};
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(lines.last().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("KWin's window list does not read: %s", qPrintable(error.errorString()));
    return document.object();
}

} // namespace

bool KWinProbe::available()
{
    QDBusInterface kwin(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"));
    return kwin.isValid() && QFile::exists(logPath());
}

QStringList KWinProbe::run(const QString& script)
{
    const QString mark
        = QStringLiteral("ruvud-%1 ").arg(QUuid::createUuid().toString(QUuid::Id128));
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/ruvud-kwin-XXXXXX.js"));
    if (!file.open())
        return {};
    file.write(QStringLiteral("var MARK = \"%1\";\n").arg(mark).toUtf8() + Prelude.toUtf8()
        + script.toUtf8());
    file.close();
    // The compositor may run as another user: it reads the script.
    file.setPermissions(file.permissions() | QFileDevice::ReadOther);

    QDBusInterface scripting(QStringLiteral("org.kde.KWin"), QStringLiteral("/Scripting"),
        QStringLiteral("org.kde.kwin.Scripting"));
    const QString plugin = mark.trimmed();
    const QDBusReply<int> id
        = scripting.call(QStringLiteral("loadScript"), file.fileName(), plugin);
    if (!id.isValid() || id.value() < 0) {
        qWarning("KWin did not load a script: %s", qPrintable(id.error().message()));
        return {};
    }
    // Runs the scripts loaded and not yet running: this one.
    scripting.call(QStringLiteral("start"));

    QStringList lines;
    QFile log(logPath());
    (void)QTest::qWaitFor(
        [&] {
            if (!log.open(QIODevice::ReadOnly))
                return false;
            QList<QByteArray> all = log.readAll().split('\n');
            log.close();
            // The last piece is a line KWin may still be writing.
            all.removeLast();
            lines.clear();
            for (const QByteArray& line : all) {
                const QString text = QString::fromUtf8(line);
                const qsizetype at = text.indexOf(mark);
                if (at >= 0)
                    lines << text.mid(at + mark.size());
            }
            return !lines.isEmpty();
        },
        ScriptWait);
    scripting.call(QStringLiteral("unloadScript"), plugin);
    if (lines.isEmpty())
        qWarning("KWin's script printed nothing in %d s", ScriptWait / 1000);
    return lines;
}

QList<KWinProbe::View> KWinProbe::views()
{
    QList<View> views;
    const QJsonArray list = listed().value(QLatin1String("views")).toArray();
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        views.append({ object.value(QLatin1String("title")).toString(),
            object.value(QLatin1String("appId")).toString(),
            object.value(QLatin1String("pid")).toInteger(),
            object.value(QLatin1String("active")).toBool(),
            rect(object.value(QLatin1String("frame")).toObject()),
            rect(object.value(QLatin1String("client")).toObject()) });
    }
    return views;
}

QRect KWinProbe::screen()
{
    return rect(listed().value(QLatin1String("screen")).toObject());
}

KWinProbe::View KWinProbe::ours(const QString& title)
{
    for (const View& view : views()) {
        if (view.pid == QCoreApplication::applicationPid() && view.title == title)
            return view;
    }
    return {};
}

bool KWinProbe::forceSize(const QString& title, const QSize& frame)
{
    const QString script = QStringLiteral(R"(
var done = false;
for (var i = 0; i < WINDOWS.length; ++i) {
    var c = WINDOWS[i];
    if (c.pid == %1 && c.caption == %2) {
        c.frameGeometry = { x: c.frameGeometry.x, y: c.frameGeometry.y, width: %3, height: %4 };
        done = true;
    }
}
print(MARK + done);
)")
                               .arg(QCoreApplication::applicationPid())
                               .arg(QString::fromUtf8(QJsonDocument(QJsonArray { title })
                                                          .toJson(QJsonDocument::Compact)
                                                          .sliced(1)
                                                          .chopped(1)))
                               .arg(frame.width())
                               .arg(frame.height());
    const QStringList lines = run(script);
    return !lines.isEmpty() && lines.last() == QLatin1String("true");
}
