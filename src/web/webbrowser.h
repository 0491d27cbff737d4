#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

// The browser component of the browser window: the web engine behind the few
// operations the window uses. Its profile is off-the-record, so nothing of a
// run reaches the disk.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Navigates to an address as a user typed it; an address without a scheme
    // is completed the way browsers do ("example.org" -> "http://example.org").
    // Throws std::invalid_argument when the text makes no address (e.g. empty).
    void navigate(const QString& text);
    void goBack();
    void goForward();
    void goHome();
    void goSearch();
    void stop();
    void refresh();

    // True from a request until its load has ended.
    bool busy() const;
    // The current page's title, or its address while it has none.
    QString locationName() const;
    QString locationURL() const;

    QWebEngineView* view() const { return m_view; }

    // Where Home and Search go: build settings, unless a test replaced them.
    static QUrl homePage();
    static QUrl searchPage();

    struct Testing {
        // Replaces the pages of Home and Search; an empty text restores the built-in one.
        static void setHomePage(const QString& address);
        static void setSearchPage(const QString& address);
    };

signals:
    // The component was asked to go to an address (typed, chosen or a toolbar button).
    void navigationRequested(const QUrl& url);
    // A load has ended: finished, failed or stopped.
    void downloadComplete();
    // The component moved to a new address (a navigation was committed).
    void navigateComplete(const QString& url);

private:
    void load(const QUrl& url);
    void requested();

    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
    bool m_loading = false;
    // A request that has not started loading yet; the engine starts a load a
    // few milliseconds after it is asked, and a request it turns down never
    // starts one, so a pending request counts as busy for a short while only.
    bool m_pending = false;
    QElapsedTimer m_pendingSince;
};
