#pragma once

#include "platform/seam.h"

#include <QDialogButtonBox>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStyle>
#include <QWebEnginePage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDialog;

// The page of the browser component. It decides what a page may do beyond
// showing itself: it asks before another program opens an address, answers
// the page's own boxes with boxes that hold up the page and nothing else,
// asks for a name and password when a site wants them, and keeps new windows
// of a page in this one.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // `anchor` is a widget inside the window whose page this is.
    BrowserPage(QWebEngineProfile* profile, QWidget* anchor);
    ~BrowserPage() override;

    // The engine's own addresses that crash, hang, kill or exhaust it.
    static bool isEngineDebugAddress(const QUrl& url);
    // Schemes the page itself shows; any other goes to another program.
    static bool isPageScheme(const QString& scheme);

    // The most of a page's text a box of the page holds, and the most of the
    // answer a prompt suggests: the rest is cut, and the box says so.
    static constexpr int MaxBoxText = 10000;
    static constexpr int MaxAnswerText = 2000;

    // A box of the page is up: the page waits for its answer.
    bool boxOpen() const { return !m_box.isNull(); }
    // Closes the box that is up as if the user cancelled it.
    void cancelBox();

signals:
    // Something the user should be told in the browser window.
    void notice(const QString& text);
    // The box that was up has gone and its answer went back to the page.
    void boxDone();
    // A new window of the page wants this address: it opens here.
    void newWindowWanted(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
        const QString& defaultValue, QString* result) override;
    // A page's console messages are the page's own business: none reaches
    // the program's error output, which a desktop may keep in a file.
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override
    {
    }
    // A page gets no file of the user's: the chooser is refused unasked, so
    // no dialog comes up, nothing is uploaded and no folder is remembered.
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
        const QStringList& acceptedMimeTypes) override;

private:
    // Runs a box of the page and waits for it; false when it was cancelled,
    // or when the page may open no more boxes.
    bool runBox(QDialog* box);
    bool pageBoxAllowed(const QUrl& securityOrigin) const;
    // Counts a box of the site and returns how many it has had.
    int countBox(const QUrl& securityOrigin);
    void noteStop(const QUrl& securityOrigin, QCheckBox* stop);
    QString boxTitle(const QUrl& securityOrigin) const;
    bool runPageBox(const QUrl& securityOrigin, QStyle::StandardPixmap icon, const QString& msg,
        QDialogButtonBox::StandardButtons buttons, const QString* defaultValue, QString* result);
    void askToOpenOutside(const QUrl& url);
    void authenticate(const QUrl& url, class QAuthenticator* authenticator);

    QWidget* window() const { return m_anchor->window(); }

    QWidget* m_anchor;
    QPointer<QDialog> m_box;
    QHash<QString, int> m_boxesShown;
    // Sites the user stopped from opening more boxes.
    QSet<QString> m_stoppedSites;
    bool m_asking = false;
    int m_pendingWindows = 0; // windows asked for that have not said where yet
};

// The name and password a site asks for. Tests answer through the seam.
namespace Credentials {

struct Answer {
    bool given = false; // false: the user cancelled
    QString user;
    QString password;
    bool stop = false; // the site may ask no more
};

// Asks the user in a small box that names the site; with `offerStop` the box
// offers to stop the site from asking again. `run` runs the box and returns
// whether it was accepted.
extern Seam<Answer(
    QWidget* parent, const QString& site, bool offerStop, const std::function<bool(QDialog*)>& run)>
    ask;

} // namespace Credentials
