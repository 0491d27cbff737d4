#pragma once

#include <QWidget>

class BrowserPage;
class QLabel;
class QVBoxLayout;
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

    // The longest address the engine takes, measured as it receives it:
    // encoded, a non-ASCII character taking several bytes.
    static constexpr int MaxAddressLength = 2 * 1024 * 1024;
    // The longest address shown whole in the address box and the caption;
    // a longer one shows its start, so that no page can make the interface
    // lay out megabytes of text on each change of address.
    static constexpr int MaxShownAddressLength = 8192;
    // `address` as the address box shows it: cut after MaxShownAddressLength
    // characters, marked by an ellipsis.
    static QString shownAddress(const QString& address);

    // What became of a request to navigate: it went ahead, or it was refused
    // with a notice in the window, or it failed because the text makes no
    // address (e.g. empty).
    class Navigation
    {
    public:
        enum class Outcome { Requested, Refused, Failed };

        static Navigation requested() { return Navigation(Outcome::Requested); }
        static Navigation refused() { return Navigation(Outcome::Refused); }
        static Navigation failed(const QString& why) { return Navigation(Outcome::Failed, why); }

        bool failed() const { return m_outcome == Outcome::Failed; }
        // Why it failed, in words for the user; empty unless it failed.
        QString failure() const { return m_failure; }

    private:
        explicit Navigation(Outcome outcome, const QString& failure = QString())
            : m_outcome(outcome)
            , m_failure(failure)
        {
        }
        Outcome m_outcome;
        QString m_failure;
    };

    // Navigates to an address as a user typed it; an address without a scheme
    // is completed the way browsers do ("example.org" -> "http://example.org").
    // An address longer than the engine takes, or one of the engine's debug
    // addresses, is refused with a notice.
    [[nodiscard]] Navigation navigate(const QString& text);
    void goBack();
    void goForward();
    void goHome();
    void goSearch();
    void stop();
    void refresh();

    // True from a request until its load has ended: while the engine loads a
    // page, and while a request has not started loading yet.
    bool busy() const;
    // The current page's title, or its address while it has none.
    QString locationName() const;
    // The current address as it is shown: hosts named as AddressDisplay
    // names them, without a name and password.
    QString locationURL() const;
    static QString displayAddress(const QUrl& url);

    // What the browser tells the user about the page, or empty.
    QString notice() const;

    BrowserPage* page() const { return m_page; }

    QWebEngineView* view() const { return m_view; }

    // Where Home and Search go: build settings, unless a test replaced them.
    static QUrl homePage();
    static QUrl searchPage();

    struct Testing {
        // Replaces the pages of Home and Search; an empty text restores the built-in one.
        static void setHomePage(const QString& address);
        static void setSearchPage(const QString& address);
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The component was asked to go to an address (typed, chosen or a toolbar button).
    void navigationRequested(const QUrl& url);
    // A load has ended: finished, failed or stopped.
    void downloadComplete();
    // The component moved to a new address (a navigation was committed).
    // Changes that come faster than the interface is drawn are reported
    // once, with the latest address.
    void navigateComplete(const QString& url);
    // A box of the page has gone.
    void boxDone();

private:
    void load(const QUrl& url);
    // A request went to the engine and has not started loading yet.
    void requested();
    enum class Step { Back, Forward };
    void stepInHistory(Step step);
    void showNotice(const QString& text);
    // The engine's colour chooser, which a page opens: turned down before it
    // shows (it would hold up the whole window), as if the user cancelled it.
    void refuseColourChooser(class QColorDialog* chooser);

    QWebEngineProfile* m_profile = nullptr;
    QString m_profileFolder; // the engine's folders for the profile, removed with it
    QWebEngineView* m_view = nullptr;
    BrowserPage* m_page = nullptr;
    QLabel* m_notice = nullptr;
    QVBoxLayout* m_layout = nullptr;
    // A request that the engine drops without a word (one it cannot take)
    // does not keep the component busy: it counts as ended after this long.
    static constexpr int RequestStartMs = 3000;
    class QTimer* m_requestGuard = nullptr;
    // Reports the latest change of address, at most once a frame.
    class QTimer* m_addressChange = nullptr;
    bool m_addressChanged = false;

    // The page's process ended on its own: Refresh loads the page anew.
    bool m_pageGone = false;
    // Between the engine's loadStarted and loadFinished.
    bool m_loading = false;
    // A request that has not started loading yet. The engine starts a load a
    // few milliseconds after it is asked, also for a request that it then
    // turns down; a step within one page (another place of it, or an entry a
    // page made with history.pushState) loads nothing and ends with the new
    // address. Requests that change nothing (a script) never count.
    bool m_pending = false;
};
