#pragma once

#include <QHash>
#include <QStringList>
#include <QTcpServer>

// A small web server on 127.0.0.1 for the browser tests: it serves a few
// pages with known titles, one of them slowly, and any other path as a page
// titled after the path. It lives as long as the test holds it.
class LoopbackServer : public QTcpServer
{
    Q_OBJECT

public:
    struct Page {
        QByteArray body;
        int delayMs = 0;
        QByteArray headers = {}; // more header lines, each ending in "\r\n"
        QByteArray user = {}; // with a user: basic authentication asked for
        QByteArray password = {};
    };

    // Listens on a free port of 127.0.0.1.
    explicit LoopbackServer(QObject* parent = nullptr);

    // "127.0.0.1:port", a host setting that points here.
    QString host() const;
    // "http://127.0.0.1:port" + path.
    QString url(const QString& path) const;

    void addPage(
        const QString& path, const QString& title, const QString& content, int delayMs = 0);

    // A page sent as it is, with more header lines (e.g. a download).
    void addRaw(const QString& path, const QByteArray& headers, const QByteArray& body);
    // A page behind basic authentication with this name and password.
    void protect(const QString& path, const QByteArray& user, const QByteArray& password);

    // The paths asked for, in order.
    const QStringList& requests() const { return m_requests; }

    // How long the slow page keeps its answer back.
    static constexpr int SlowMs = 2500;

    // A loopback port that nobody serves.
    static quint16 closedPort();

private:
    void serve(class QTcpSocket* socket);

    QHash<QString, Page> m_pages;
    QStringList m_requests;
};
