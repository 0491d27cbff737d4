// Start-up cost of the program against a bare Qt Widgets program, and the cost
// of a link command against a bare web view loading the same page. Each case
// runs as a fresh child process several times; the medians are printed side
// by side. The browser is never opened in the start-up cases.
//
//   bench_startup [runs]     (default 11 start-up runs, 5 page runs)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct Sample {
    double ms = 0;
    double peakMiB = 0;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Runs `program` once; the child prints "<word> <number>" when done.
std::optional<Sample> runOnce(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessEnvironment(childEnvironment());
    child.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    child.start(program, arguments);
    if (!child.waitForStarted(10000))
        return std::nullopt;
    QByteArray output;
    while (!output.contains('\n') && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
    const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    child.waitForFinished(30000);
    const QList<QByteArray> words = output.trimmed().split(' ');
    if (words.size() != 2)
        return std::nullopt;
    Sample sample;
    if (words[0] == "shown") {
        sample.ms = wall;
        sample.peakMiB = words[1].toDouble() / 1024.0;
    } else {
        sample.ms = words[1].toDouble();
    }
    return sample;
}

struct Figures {
    double ms = 0;
    double peakMiB = 0;
    int failures = 0;
};

Figures measure(const QString& program, const QStringList& arguments, int runs)
{
    std::vector<double> times;
    std::vector<double> peaks;
    Figures figures;
    runOnce(program, arguments); // warms the file cache
    for (int i = 0; i < runs; ++i) {
        if (const auto sample = runOnce(program, arguments)) {
            times.push_back(sample->ms);
            peaks.push_back(sample->peakMiB);
        } else {
            ++figures.failures;
        }
    }
    figures.ms = median(times);
    figures.peakMiB = median(peaks);
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 11;
    const int pageRuns = std::max(1, runs / 2);
    const QDir here(QCoreApplication::applicationDirPath());
    const auto path = [&](const char* name) { return here.filePath(QLatin1String(name)); };

    const Figures bare = measure(path("bench_bare_window"), {}, runs);
    const Figures program = measure(path("bench_program_start"), {}, runs);
    const Figures mainWindow
        = measure(path("bench_program_start"), { QStringLiteral("main") }, runs);

    std::printf("Start-up, medians of %d child runs (browser never opened)\n", runs);
    std::printf("  %-34s %10s %8s %12s %8s\n", "", "first win", "ratio", "peak memory", "ratio");
    const auto row = [&](const char* name, const Figures& f) {
        std::printf("  %-34s %7.1f ms %7.2fx %8.1f MiB %7.2fx%s\n", name, f.ms, f.ms / bare.ms,
            f.peakMiB, f.peakMiB / bare.peakMiB, f.failures ? "  (some runs failed)" : "");
    };
    row("bare Qt Widgets window", bare);
    row("program (splash, as main.cpp)", program);
    row("program's main window alone", mainWindow);
    std::printf("  goal: both ratios of the program at most 1.50\n\n");

    const Figures bareView = measure(path("bench_bare_webview"), {}, pageRuns);
    const Figures link = measure(path("bench_program_link"), {}, pageRuns);
    std::printf("Loopback page, medians of %d child runs\n", pageRuns);
    std::printf("  %-34s %7.1f ms%s\n", "bare QWebEngineView, request->load", bareView.ms,
        bareView.failures ? "  (some runs failed)" : "");
    std::printf("  %-34s %7.1f ms %7.2fx%s\n", "link command -> page loaded", link.ms,
        link.ms / bareView.ms, link.failures ? "  (some runs failed)" : "");
    const Figures open = measure(path("bench_program_link"), { QStringLiteral("open") }, pageRuns);
    std::printf("  %-34s %7.1f ms%s\n", "  of which opening the module", open.ms,
        open.failures ? "  (some runs failed)" : "");
    std::printf("  %-34s %7.1f ms %7.2fx\n", "link command less the module open", link.ms - open.ms,
        (link.ms - open.ms) / bareView.ms);
    std::printf(
        "  goal: at most 1.20x (the bare view opens the web engine before its clock starts)\n");
    return bare.failures + program.failures + link.failures + bareView.failures + open.failures == 0
        ? 0
        : 1;
}
