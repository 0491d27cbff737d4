/*
 * Answers HTTP or HTTPS requests on a loopback port from a table of pages kept in memory. The
 * constructor gets a certificate where one is needed, starts listening and fills the table with
 * /a, /b and /slow. An accepted connection passes incomingConnection, which wraps it in TLS for
 * https, and reaches serve through the newConnection handler. serve gathers the request header,
 * looks the path up in m_pages, sends one answer and closes. The table is read as each request is
 * answered, so pages added later count too.
 */
#include "loopbackserver.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTcpSocket>
#include <QTimer>

LoopbackServer::LoopbackServer(QObject* parent)
    : LoopbackServer(Scheme::Http, parent)
{
}

LoopbackServer::LoopbackServer(Scheme scheme, QObject* parent)
    : QTcpServer(parent)
    , m_scheme(scheme)
{
    // http never runs the openssl tool. When makeCertificate fails, listen is skipped and
    // isListening() stays false. Port 0 lets the system pick a free port, which serverPort() then
    // reports.
    if (scheme == Scheme::Http || makeCertificate())
        listen(QHostAddress::LocalHost, 0);
    addPage(QStringLiteral("/a"), QStringLiteral("Page A"),
        QStringLiteral("<p>First page. <a id=\"toB\" href=\"/b\">To page B</a></p>"));
    addPage(QStringLiteral("/b"), QStringLiteral("Page B"),
        QStringLiteral("<p>Second page. <a id=\"toA\" href=\"/a\">To page A</a></p>"));
    addPage(QStringLiteral("/slow"), QStringLiteral("Slow page"),
        QStringLiteral("<p>This page took its time.</p>"), SlowMs);
    // The loop drains the queue until nextPendingConnection returns null, so no waiting connection
    // depends on a signal of its own.
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection())
            serve(socket);
    });
}

QString LoopbackServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

QString LoopbackServer::url(const QString& path) const
{
    return (m_scheme == Scheme::Https ? QStringLiteral("https://") : QStringLiteral("http://"))
        + host() + path;
}

// Runs the openssl tool in a temporary folder and loads the two files it writes. The folder is
// removed when dir goes out of scope, so both must be read before the return.
bool LoopbackServer::makeCertificate()
{
    if (!QSslSocket::supportsSsl()) {
        m_problem = QStringLiteral("no TLS backend in Qt Network");
        return false;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) {
        m_problem = QStringLiteral("no temporary folder for the certificate");
        return false;
    }
    QProcess openssl;
    openssl.setWorkingDirectory(dir.path());
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    // -nodes leaves the key without a passphrase, so QSslKey can read it with none given. The
    // subjectAltName is there because browsers match the address against it rather than against
    // the common name.
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
            QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
            QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")) });
    // waitForFinished also returns false when the program could not start, so a missing tool ends
    // here too, with the reason in errorString().
    if (!openssl.waitForFinished(20000) || openssl.exitStatus() != QProcess::NormalExit
        || openssl.exitCode() != 0) {
        m_problem = QStringLiteral("openssl made no certificate: %1 %2")
                        .arg(openssl.errorString(), QString::fromLocal8Bit(openssl.readAll()));
        return false;
    }
    QFile certificate(dir.filePath(QStringLiteral("cert.pem")));
    QFile key(dir.filePath(QStringLiteral("key.pem")));
    if (certificate.open(QIODevice::ReadOnly))
        m_certificate = QSslCertificate(&certificate, QSsl::Pem);
    if (key.open(QIODevice::ReadOnly))
        m_key = QSslKey(&key, QSsl::Rsa, QSsl::Pem);
    if (m_certificate.isNull() || m_key.isNull()) {
        m_problem = QStringLiteral("the certificate made by openssl could not be read");
        return false;
    }
    return true;
}

void LoopbackServer::incomingConnection(qintptr descriptor)
{
    // Counted before the handshake, so connections() includes those that fail in it.
    ++m_connections;
    if (m_scheme == Scheme::Http) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // The handshake presents both, so they must be set before encryption starts.
    socket->setLocalCertificate(m_certificate);
    socket->setPrivateKey(m_key);
    // A browser that refuses the certificate drops the connection.
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
    socket->startServerEncryption();
    addPendingConnection(socket);
}

void LoopbackServer::addPage(
    const QString& path, const QString& title, const QString& content, int delayMs)
{
    // The two-argument arg() fills both places in one pass, so a %1 inside the content is left
    // alone.
    const QString html
        = QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">%1</head>"
                         "<body style=\"font-family: sans-serif\">%2</body></html>")
              .arg(title.isEmpty() ? QString() : QStringLiteral("<title>%1</title>").arg(title),
                  content);
    // Replaces an earlier page of the same path along with its user and password, so protect() has
    // to come after this call.
    m_pages.insert(path, Page { html.toUtf8(), delayMs });
}

void LoopbackServer::addRaw(const QString& path, const QByteArray& headers, const QByteArray& body)
{
    m_pages.insert(path, Page { body, 0, headers });
}

void LoopbackServer::protect(
    const QString& path, const QByteArray& user, const QByteArray& password)
{
    Page& page = m_pages[path];
    page.user = user;
    page.password = password;
}

quint16 LoopbackServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Handles one request per connection. Its state lives in two properties of the socket, the bytes
// so far and an "answered" latch, and goes away with the socket.
void LoopbackServer::serve(QTcpSocket* socket)
{
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (socket->property("answered").toBool())
            return;
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        // A request may arrive in pieces; the blank line ends its header.
        if (!request.contains("\r\n\r\n"))
            return;
        socket->setProperty("answered", true);
        // In "GET /a HTTP/1.1" the second word is the path.
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        const QString path = words.size() >= 2 ? QString::fromUtf8(words[1]) : QStringLiteral("/");
        // Browsers ask for this icon on their own, which would make the log unpredictable.
        if (path != QLatin1String("/favicon.ico"))
            m_requests.append(path);
        Page page;
        if (auto it = m_pages.constFind(path); it != m_pages.constEnd()) {
            page = *it;
        } else if (path == QLatin1String("/favicon.ico")) {
            // An empty body turns into a 404 below.
            page.body.clear();
        } else {
            page.body = QStringLiteral("<!DOCTYPE html><html><head><title>Page %1</title></head>"
                                       "<body><p>%1</p></body></html>")
                            .arg(path.toHtmlEscaped())
                            .toUtf8();
        }
        QByteArray status
            = !page.body.isEmpty() ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        QByteArray headers = page.headers;
        if (!page.user.isEmpty()) {
            const QByteArray expected
                = "Authorization: Basic " + (page.user + ':' + page.password).toBase64();
            if (!request.contains(expected + "\r\n")) {
                status = "HTTP/1.1 401 Unauthorized\r\n";
                // Replaces the page's own headers, so the refusal text gets the HTML type below
                // and not, say, that of a download.
                headers = "WWW-Authenticate: Basic realm=\"loopback\"\r\n";
                page.body = "<!DOCTYPE html><html><head><title>Refused</title></head>"
                            "<body>No entry.</body></html>";
            }
        }
        if (!headers.contains("Content-Type:"))
            headers += "Content-Type: text/html; charset=utf-8\r\n";
        const QByteArray answer = status + headers + "Content-Length: "
            + QByteArray::number(page.body.size()) + "\r\nConnection: close\r\n\r\n" + page.body;
        QPointer<QTcpSocket> guarded(socket);
        // With the socket as context, the timer is dropped if the socket goes first.
        // disconnectFromHost still sends what was written before it closes.
        QTimer::singleShot(page.delayMs, socket, [guarded, answer] {
            if (!guarded)
                return;
            guarded->write(answer);
            guarded->disconnectFromHost();
        });
    });
}
