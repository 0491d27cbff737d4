#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A private CUPS scheduler for the printing tests: its own configuration,
// spool and socket in a temporary folder, one queue that is its default and
// keeps every job's document. The machine's own printers are left alone.
// Stopped when the object goes; the scheduler also ends with the test process.
class CupsScheduler
{
public:
    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Starts the scheduler and sets up the queue; on failure tells why.
    bool start(QString* why);
    void stop();

    // The socket to put in CUPS_SERVER.
    QString socketPath() const;

    // Sends this process's printing to the scheduler, its queue the only
    // default: before Qt's print support first asks libcups anything.
    void useInThisProcess() const;
    // The same for a program the test starts with this environment.
    void useIn(QProcessEnvironment& environment) const;
    QString queueName() const { return QStringLiteral("ruvudtest"); }

    // A second socket in front of the scheduler that passes every question
    // on but takes a job's submission and never answers it: the printing
    // system stalls just when the page is handed over. Served by a thread of
    // its own, so it answers while the test waits without an event loop.
    bool startStallingSocket(QString* why);
    QString stallingSocketPath() const;

    // The folder where the scheduler keeps each job's document.
    QString spoolPath() const;

    // The documents of the jobs that reached the queue, oldest first.
    QStringList jobDocuments() const;

private:
    bool runTool(const QString& program, const QStringList& arguments, QString* why) const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    struct Stalling;
    std::unique_ptr<Stalling> m_stalling;
};

// Ends the test function when the scheduler could not be started, with the
// reason (`problem`, empty when it runs): a failure in CI, where the machine
// is set up with CUPS, a skip elsewhere.
#define RUVUD_SKIP_WITHOUT_CUPS(problem)                                                           \
    do {                                                                                           \
        if (!(problem).isEmpty()) {                                                                \
            if (qEnvironmentVariable("CI") == QLatin1String("true"))                               \
                QFAIL(qPrintable(QStringLiteral("CUPS scheduler needed in CI: ") + (problem)));    \
            QSKIP(qPrintable(QStringLiteral("no private CUPS scheduler: ") + (problem)));          \
        }                                                                                          \
    } while (false)

// Starts `scheduler` or ends the test function as above.
#define RUVUD_START_CUPS_OR_SKIP(scheduler)                                                        \
    do {                                                                                           \
        QString cupsProblem;                                                                       \
        if (!(scheduler).start(&cupsProblem))                                                      \
            RUVUD_SKIP_WITHOUT_CUPS(cupsProblem);                                                  \
    } while (false)
