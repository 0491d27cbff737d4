// A paste of 1 MB and of 20 MB of prose into the luck box, against a bare
// QPlainTextEdit of the same size, font and wrap mode in the same run. Each
// round pastes into both, in alternating order; the medians are printed.
//
//   bench_paste [rounds for 1 MB] [rounds for 20 MB]     (default 21 and 11)
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "luck/frmZelvo.h"
#include "platform/windowowner.h"

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What users paste: lines of prose of different lengths, a few blank ones,
// other scripts and emoji, no word longer than a few dozen characters.
QString prose(qsizetype characters)
{
    const QStringList lines {
        QStringLiteral(
            "Chapter %1: the lucky numbers of the family, 7 and 49; Glück, удача, 幸运 🍀"),
        QStringLiteral("Our family names are Anna, Boris, Chen and Dagny, born in May, June and "
                       "October; we add the house number, the street and the name of the dog."),
        QString(),
        QStringLiteral("In the beginning was the word, and the word was with the numbers, and the "
                       "numbers were many, and each of them was drawn on a Wednesday or a Saturday "
                       "evening by a machine that nobody has ever seen up close."),
        QStringLiteral("Ελπίδα καλή τύχη — счастье — سعادة — שלום — 7 7 7"),
    };
    QString text;
    text.reserve(characters + 256);
    for (int i = 0; text.size() < characters; ++i) {
        const QString& line = lines.at(i % lines.size());
        text += (i % lines.size() == 0 ? line.arg(i) : line) + u'\n';
    }
    text.truncate(characters);
    return text;
}

// One paste and the events it leaves behind, in milliseconds.
double timePaste(QPlainTextEdit* edit)
{
    edit->clear();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    edit->paste();
    QCoreApplication::processEvents();
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    if (edit->document()->characterCount() < 2)
        std::fprintf(stderr, "nothing was pasted into %s\n", qPrintable(edit->objectName()));
    return ms;
}

struct Figure {
    double ours;
    double bare;
    double oursMin, oursMax, bareMin, bareMax;
};

Figure measure(QPlainTextEdit* ours, QPlainTextEdit* bare, const QString& text, int rounds)
{
    QApplication::clipboard()->setText(text);
    std::vector<double> oursMs;
    std::vector<double> bareMs;
    for (int round = 0; round < rounds; ++round) {
        if (round % 2 == 0) {
            oursMs.push_back(timePaste(ours));
            bareMs.push_back(timePaste(bare));
        } else {
            bareMs.push_back(timePaste(bare));
            oursMs.push_back(timePaste(ours));
        }
    }
    ours->clear();
    bare->clear();
    const auto [oursMin, oursMax] = std::minmax_element(oursMs.begin(), oursMs.end());
    const auto [bareMin, bareMax] = std::minmax_element(bareMs.begin(), bareMs.end());
    return { median(oursMs), median(bareMs), *oursMin, *oursMax, *bareMin, *bareMax };
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WindowOwner windows;
    const int smallRounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const int largeRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;

    frmZelvo& window = frmZelvo::instance();
    window.show();
    auto* ours = window.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    if (ours == nullptr) {
        std::fprintf(stderr, "the luck box was not found\n");
        return 1;
    }

    // The bare box: the same size, font, scroll bars and wrap mode.
    QWidget host;
    host.resize(window.size());
    auto* bare = new QPlainTextEdit(&host);
    bare->setObjectName(QStringLiteral("bare"));
    bare->setGeometry(ours->geometry());
    bare->setFont(ours->font());
    bare->setVerticalScrollBarPolicy(ours->verticalScrollBarPolicy());
    bare->setHorizontalScrollBarPolicy(ours->horizontalScrollBarPolicy());
    bare->setLineWrapMode(ours->lineWrapMode());
    bare->setWordWrapMode(ours->wordWrapMode());
    host.show();
    QCoreApplication::processEvents();

    const QString platform = QGuiApplication::platformName();
    const struct {
        const char* label;
        qsizetype characters;
        int rounds;
    } cases[] = {
        { "1 MB", 1 << 20, smallRounds },
        { "20 MB", 20 << 20, largeRounds },
    };
    for (const auto& c : cases) {
        const QString text = prose(c.characters);
        const Figure f = measure(ours, bare, text, c.rounds);
        if (ours->wordWrapMode() != bare->wordWrapMode())
            std::fprintf(stderr, "the luck box changed its wrap mode on prose\n");
        const double ratio = f.bare > 0 ? f.ours / f.bare : 0;
        std::printf("TABLE\tPaste %s into the luck box (%s)\t%.0f ms\t%.0f ms\t%.2f\t≤ 1.20\n",
            c.label, qPrintable(platform), f.ours, f.bare, ratio);
        std::printf(
            "Paste %s (%s), %d rounds: luck box %.0f to %.0f ms, bare box %.0f to %.0f ms\n",
            c.label, qPrintable(platform), c.rounds, f.oursMin, f.oursMax, f.bareMin, f.bareMax);
        std::fflush(stdout);
    }
    frmZelvo::destroyInstance();
    return 0;
}
