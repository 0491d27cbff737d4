#pragma once

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A private CUPS scheduler for the printing tests: its own configuration,
// spool and socket in a temporary folder, one queue that is its default and
// keeps every job's document. The machine's own printers are left alone.
// Stopped when the object goes; the scheduler also ends with the test process.
class CupsScheduler
{
public:
    CupsScheduler() = default;
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Starts the scheduler and sets up the queue; on failure tells why.
    bool start(QString* why);
    void stop();

    // The socket to put in CUPS_SERVER.
    QString socketPath() const;
    QString queueName() const { return QStringLiteral("ruvudtest"); }

    // The folder where the scheduler keeps each job's document.
    QString spoolPath() const;

    // The documents of the jobs that reached the queue, oldest first.
    QStringList jobDocuments() const;

private:
    bool runTool(const QString& program, const QStringList& arguments, QString* why) const;

    QTemporaryDir m_dir;
    QProcess m_cupsd;
};
