// Start-up and web figures of the program against bare Qt programs, on the
// platform the environment names (QT_QPA_PLATFORM; offscreen when unset).
// Each case runs as a fresh child process; the cases of one round run one
// after the other, ours and the references in turn, and the figures are the
// medians over the rounds. Besides its own lines it prints the table lines
// that `make bench` gathers.
//
//   bench_startup [rounds]     (default 25 start-up rounds, 15 web rounds)
//
// Start-up: the time from starting the process to its first window on screen
// and the peak memory (VmHWM) then, of the program started as main.cpp starts
// it (the splash) and of its main window alone, against a bare Qt Widgets
// program that shows one label. The browser is never opened in these runs.
//
// Web: the first link command of a run, from the click to the loaded page of
// a loopback server, against the whole cost of the web engine in a bare
// program: (a bare QWebEngineView program, from its start to the loaded page)
// less (the bare Widgets program, from its start to its window). Then a link
// command with the browser module already open, against a second bare view
// loading a page in the bare program, the engine running.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "monotonic.h"

namespace {

// What one child run printed: each word with its number, and the time since
// the start of the process at which the line arrived.
struct Run {
    QHash<QByteArray, double> value;
    QHash<QByteArray, double> arrivedMs;
    double startedAt = 0; // the monotonic clock as the child was started
    bool ok = false;
};

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The program keeps no compiled shaders between runs; the bare
    // references get the same, so that none of them starts from a cache.
    environment.insert(QStringLiteral("MESA_SHADER_CACHE_DISABLE"), QStringLiteral("true"));
    environment.insert(QStringLiteral("QT_DISABLE_SHADER_DISK_CACHE"), QStringLiteral("1"));
    return environment;
}

Run runOnce(const QString& program, const QStringList& arguments)
{
    Run run;
    QProcess child;
    child.setProcessEnvironment(childEnvironment());
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    run.startedAt = monotonicMs();
    child.start(program, arguments);
    if (!child.waitForStarted(10000))
        return run;
    QByteArray pending;
    while (child.state() != QProcess::NotRunning) {
        if (!child.waitForReadyRead(60000))
            break;
        const double now = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        pending += child.readAllStandardOutput();
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).trimmed().split(' ');
            pending.remove(0, end + 1);
            if (words.size() == 2) {
                run.value.insert(words[0], words[1].toDouble());
                run.arrivedMs.insert(words[0], now);
            }
        }
    }
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished(5000);
    }
    run.ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return run;
}

// The values of one figure over the rounds.
struct Series {
    std::vector<double> values;
    int failures = 0;

    double quantile(double q) const
    {
        if (values.empty())
            return 0;
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const double at = q * static_cast<double>(sorted.size() - 1);
        const auto below = static_cast<std::size_t>(at);
        const std::size_t above = std::min(below + 1, sorted.size() - 1);
        return sorted[below] + (sorted[above] - sorted[below]) * (at - static_cast<double>(below));
    }
    double median() const { return quantile(0.5); }
};

void add(Series& series, const Run& run, const QHash<QByteArray, double>& from, const char* word,
    double scale = 1.0)
{
    if (run.ok && from.contains(word))
        series.values.push_back(from.value(word) * scale);
    else
        ++series.failures;
}

// The platform, or the desktop session the lane names (GNOME and KDE).
QString lane()
{
    const QString session = qEnvironmentVariable("RUVUD_BENCH_SESSION");
    return session.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM", QStringLiteral("offscreen"))
                             : session;
}

// The GNOME and KDE lanes time the start alone, to a goal of 1.1 times.
bool startOnly()
{
    return qEnvironmentVariableIsSet("RUVUD_BENCH_SESSION");
}

// The child's own moment of the word, from its start.
void addMoment(Series& series, const Run& run, const char* word)
{
    if (run.ok && run.value.contains(word))
        series.values.push_back(run.value.value(word) - run.startedAt);
    else
        ++series.failures;
}

// From the child's moment of `from` to the arrival of its line `to`.
void addBetween(Series& series, const Run& run, const char* from, const char* to)
{
    if (run.ok && run.value.contains(from) && run.arrivedMs.contains(to))
        series.values.push_back(run.arrivedMs.value(to) - (run.value.value(from) - run.startedAt));
    else
        ++series.failures;
}

void printSpread(const char* name, const Series& series, const char* unit)
{
    std::printf("  %-44s median %8.1f %s  (quartiles %.1f to %.1f, %zu runs%s)\n", name,
        series.median(), unit, series.quantile(0.25), series.quantile(0.75), series.values.size(),
        series.failures != 0 ? ", some runs failed" : "");
}

void printTable(const char* figure, double ours, double reference, const char* unit, double goal)
{
    std::printf("TABLE\t%s (%s)\t%.1f %s\t%.1f %s\t%.2f\t", figure, qPrintable(lane()), ours, unit,
        reference, unit, reference > 0 ? ours / reference : 0.0);
    // A figure without a goal explains the one above it.
    if (goal > 0)
        std::printf("\xe2\x89\xa4 %.2f\n", goal);
    else
        std::printf("(part of the above)\n");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 25;
    const int webRounds = startOnly() ? 0 : std::max(1, (rounds * 3 + 4) / 5);
    const QDir here(QCoreApplication::applicationDirPath());
    const auto path = [&](const char* name) { return here.filePath(QLatin1String(name)); };
    const QString bareWindow = path("bench_bare_window");
    const QString programStart = path("bench_program_start");
    const QString bareView = path("bench_bare_webview");
    const QString programLink = path("bench_program_link");
    // The start-up goal is tighter offscreen, where no display server takes part.
    const bool offscreen = lane() == QLatin1String("offscreen");

    // The file cache warmed once for every child.
    for (const QString& program : { bareWindow, programStart, bareView, programLink })
        runOnce(program, {});

    Series bareMs, bareMiB, splashMs, splashMiB, mainMs, mainMiB;
    // Each start in two parts: to the first window's map request (the
    // process's own work), and from there to the window on screen (the
    // display server's and the window manager's).
    Series bareAsked, splashAsked, mainAsked, bareMapped, splashMapped, mainMapped;
    for (int round = 0; round < rounds; ++round) {
        const Run bare = runOnce(bareWindow, {});
        add(bareMs, bare, bare.arrivedMs, "shown");
        add(bareMiB, bare, bare.value, "shown", 1.0 / 1024.0);
        addMoment(bareAsked, bare, "asked");
        addBetween(bareMapped, bare, "asked", "shown");
        const Run splash = runOnce(programStart, {});
        add(splashMs, splash, splash.arrivedMs, "shown");
        add(splashMiB, splash, splash.value, "shown", 1.0 / 1024.0);
        addMoment(splashAsked, splash, "asked");
        addBetween(splashMapped, splash, "asked", "shown");
        const Run main = runOnce(programStart, { QStringLiteral("main") });
        add(mainMs, main, main.arrivedMs, "shown");
        add(mainMiB, main, main.value, "shown", 1.0 / 1024.0);
        addMoment(mainAsked, main, "asked");
        addBetween(mainMapped, main, "asked", "shown");
    }

    Series webBareMs, viewMs, viewAgainMs, linkMs, linkAgainMs;
    for (int round = 0; round < webRounds; ++round) {
        const Run bare = runOnce(bareWindow, {});
        add(webBareMs, bare, bare.arrivedMs, "shown");
        const Run view = runOnce(bareView, {});
        add(viewMs, view, view.arrivedMs, "loaded");
        add(viewAgainMs, view, view.value, "again");
        const Run link = runOnce(programLink, {});
        add(linkMs, link, link.value, "first");
        add(linkAgainMs, link, link.value, "again");
    }

    std::printf(
        "Start-up on %s, %d rounds (the browser is never opened)\n", qPrintable(lane()), rounds);
    // Each figure for the bare program, the splash and the main window alone.
    struct Figure {
        const char* what;
        const Series* bare;
        const Series* splash;
        const Series* main;
        const char* unit;
        const char* mainWhat;
    };
    const Figure figures[] = {
        { "start to window", &bareMs, &splashMs, &mainMs, "ms", " alone, start to window" },
        { "start to map request", &bareAsked, &splashAsked, &mainAsked, "ms",
            ", start to map request" },
        { "map request to window", &bareMapped, &splashMapped, &mainMapped, "ms",
            ", map request to window" },
        { "peak memory", &bareMiB, &splashMiB, &mainMiB, "MiB", " alone, peak memory" },
    };
    for (const Figure& figure : figures) {
        const QByteArray bareName = QByteArray("bare Widgets program, ") + figure.what;
        const QByteArray splashName = QByteArray("program (splash), ") + figure.what;
        const QByteArray mainName = QByteArray("program's main window") + figure.mainWhat;
        printSpread(bareName.constData(), *figure.bare, figure.unit);
        printSpread(splashName.constData(), *figure.splash, figure.unit);
        printSpread(mainName.constData(), *figure.main, figure.unit);
    }
    if (!startOnly()) {
        std::printf("Web on %s, %d rounds\n", qPrintable(lane()), webRounds);
        printSpread("bare Widgets program, start to window", webBareMs, "ms");
        printSpread("bare web view program, start to page loaded", viewMs, "ms");
        printSpread("bare second view, request to page loaded", viewAgainMs, "ms");
        printSpread("program, first link command to page loaded", linkMs, "ms");
        printSpread("program, link with the module open", linkAgainMs, "ms");
    }

    const double startGoal = startOnly() ? 1.10 : offscreen ? 1.20 : 1.30;
    printTable(
        "Start to first window (splash)", splashMs.median(), bareMs.median(), "ms", startGoal);
    printTable("Peak memory at the first window (splash)", splashMiB.median(), bareMiB.median(),
        "MiB", startGoal);
    printTable("Main window alone, start to shown", mainMs.median(), bareMs.median(), "ms",
        startOnly() ? 1.10 : 1.30);
    if (startOnly()) {
        // Where the two starts part: the process's own work, and the window
        // system's after the map request.
        printTable(
            "Splash: start to map request", splashAsked.median(), bareAsked.median(), "ms", 0);
        printTable(
            "Splash: map request to window", splashMapped.median(), bareMapped.median(), "ms", 0);
        printTable(
            "Main window: start to map request", mainAsked.median(), bareAsked.median(), "ms", 0);
        printTable("Main window: map request to window", mainMapped.median(), bareMapped.median(),
            "ms", 0);
    }
    if (!startOnly()) {
        printTable("First link command to page loaded", linkMs.median(),
            viewMs.median() - webBareMs.median(), "ms", 1.20);
        printTable("Link with the browser module open to page loaded", linkAgainMs.median(),
            viewAgainMs.median(), "ms", 1.10);
    }

    int failures = 0;
    for (const Series* series : { &bareMs, &splashMs, &mainMs, &webBareMs, &viewMs, &linkMs })
        failures += series->failures;
    if (failures != 0)
        std::printf("(%d child runs failed and are left out)\n", failures);
    return 0;
}
