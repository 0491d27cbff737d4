#pragma once

#include <QHash>
#include <QSslCertificate>
#include <QSslKey>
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

    enum class Scheme { Http, Https };

    // Listens on a free port of 127.0.0.1. With https it serves under a
    // self-signed certificate made for it with the openssl tool; when that
    // fails it does not listen and problem() says why.
    explicit LoopbackServer(QObject* parent = nullptr);
    explicit LoopbackServer(Scheme scheme, QObject* parent = nullptr);

    QString problem() const { return m_problem; }

    // "127.0.0.1:port", a host setting that points here.
    QString host() const;
    // "http://127.0.0.1:port" + path (or "https://...").
    QString url(const QString& path) const;

    void addPage(
        const QString& path, const QString& title, const QString& content, int delayMs = 0);

    // A page sent as it is, with more header lines (e.g. a download).
    void addRaw(const QString& path, const QByteArray& headers, const QByteArray& body);
    // A page behind basic authentication with this name and password.
    void protect(const QString& path, const QByteArray& user, const QByteArray& password);

    // How many connections came in.
    int connections() const { return m_connections; }
    // The paths asked for, in order.
    const QStringList& requests() const { return m_requests; }

    // How long the slow page keeps its answer back.
    static constexpr int SlowMs = 2500;

    // A loopback port that nobody serves.
    static quint16 closedPort();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(class QTcpSocket* socket);
    bool makeCertificate();

    Scheme m_scheme = Scheme::Http;
    int m_connections = 0;
    QString m_problem;
    QSslCertificate m_certificate;
    QSslKey m_key;

    QHash<QString, Page> m_pages;
    QStringList m_requests;
};
