#pragma once

#include <QIcon>
#include <QList>
#include <QWidget>

#include "webbrowser.h"

class QAction;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;

// The program's small web browser: a toolbar, an address box and the page
// area. It opens at Ruvud::gStartURL, read once when it loads; while a page
// loads its caption reads "Working...". Modeless, without an owner; it deletes
// itself when closed.
class frmBrowser : public QWidget
{
    Q_OBJECT

public:
    // What each toolbar button does; tbToolBar_ButtonClick dispatches on it.
    enum class ToolButton { Back, Forward, Stop, Refresh, Home, Search };

    explicit frmBrowser(QWidget* parent = nullptr);
    ~frmBrowser() override;

    // The handlers. Only a navigation to the address box's text can fail (the
    // text makes no address): from Form_Load and the Enter key the failure is
    // dropped, from a choice in the list it goes to the standard report.
    void Form_Load();
    void Form_Resize();
    void brwWebBrowser_DownloadComplete();
    void cboAddress_Click();
    void cboAddress_KeyPress(qint16& KeyAscii);
    void timTimer_Timer();
    void tbToolBar_ButtonClick(QAction* Button);
    // Runs when the component has moved to a new address: the caption shows
    // the new page and the list holds each visited address once, newest first.
    void UpdateAddressList(const QString& URL);

    // A link command while the window is loaded: the window goes to
    // Ruvud::gStartURL as a new one would, the address at the top of the list.
    // A box of the page that is up is cancelled first.
    void goToStartAddress();

    QToolBar* tbToolBar = nullptr;
    QWidget* picAddress = nullptr;
    QLabel* lblAddress = nullptr;
    QComboBox* cboAddress = nullptr;
    WebBrowser* brwWebBrowser = nullptr;
    QTimer* timTimer = nullptr;
    QList<QIcon> imlIcons;
    // The caption a screen reader was last told of.
    QString m_captionTold;

    // The toolbar button with this key, or null.
    QAction* button(const QString& key) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // cboAddress_Click's steps; the caller decides what a failure means.
    WebBrowser::Navigation navigateToAddress();
    void placeOnScreen();
    void createToolBar();
    void createAddressKeys();
    void focusAddress();
    void createAddressBar();
    void createPageArea();
    void dock();
    // Puts `address` at the top of the list, once, and into the box, unless
    // the user is editing the box's text and it is to be kept.
    enum class Typing { Kept, Replaced };
    void listFirst(const QString& address, Typing typing = Typing::Kept);
    // The address the box's text stands for.
    QString addressInBox() const;

    bool mSkipAddressClick = false;
    // Closing was asked while a box of the page was up: the window closes
    // once the box has gone and the page has its answer.
    bool m_closeAfterBox = false;

public:
    // The address list keeps this many of the most recent addresses.
    static constexpr int MaxListedAddresses = 30;
};
