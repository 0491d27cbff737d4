#pragma once

#include <limits>
#include <optional>

#include <QDialog>

class ClickableLabel;
class OuterHeightTracker;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScreen;
class QScrollArea;
class QTimer;

// The luck-text window: the user types or pastes a free text (the Zelvo).
// Closing it records in Ruvud::gZelvoAdded whether any text is present; the
// window then only hides, so the text stays for the rest of the run.
// There is one instance for the run, kept by the run's window owner.
class frmZelvo : public QDialog
{
    Q_OBJECT

public:
    // Outer heights, title bar and borders included, in twips.
    static constexpr int CollapsedHeight = 3540; // text box and buttons
    static constexpr int ExpandedHeight = 7335; // the explanation panel too
    static constexpr int HeightStep = 100; // per timer tick

    // The window of the run, created on first use.
    static frmZelvo& instance();
    // The window if it was created, else nullptr.
    static frmZelvo* existing();
    // Destroys the window (its owner does so when it goes).
    static void destroyInstance();

    ~frmZelvo() override;

    // The outer height in twips, read back from the window, and setting it.
    int outerHeight() const;
    void setOuterHeight(int twips);

    // Event handlers.
    void Form_Activate();
    void Text1_GotFocus();
    void CMDOK_Click();
    void Form_Unload();
    void Command1_Click();
    void lblinstruct_Click();
    void Timer1_Timer();

    // The text of the sample words box and its title.
    static QString sampleWordsText();
    static QString sampleWordsTitle();

public slots:
    // Escape asks for the window to be closed, as the close box does.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmZelvo();

    void createControls();
    void createExplanation();
    void setOuterHeightAndExplanation(int twips);
    // The outer heights in twips the slide runs between on the window's
    // screen: the designed ones where the screen holds them; on a shorter
    // screen the tallest whole number of steps above the collapsed height
    // that fits it (and no more than the screen's height collapsed).
    int collapsedHeight() const;
    int tallestHeight() const;
    void fitScreen(const QScreen* screen);
    void scrollClientArea(int roomWidth);
    void fitPage();
    void placeOnScreen(QScreen* screen, const QWidget* owner, bool firstShowing);

    QPlainTextEdit* Text1 = nullptr;
    QPushButton* CMDOK = nullptr;
    QPushButton* Command1 = nullptr;
    ClickableLabel* lblinstruct = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QTimer* Timer1 = nullptr;

    OuterHeightTracker* m_height = nullptr;
    // Where the explanation panel slides on the timer's ticks: shut at
    // first, turned round by each click on the label. The window keeps it
    // while hidden, so it opens collapsed but still turned the way it was.
    enum class Slide { Shut, Open };
    Slide m_slide = Slide::Shut;
    // Where the window's client area was when it was last hidden; none
    // before the first time.
    std::optional<QPoint> m_lastPosition;
    bool m_placedExpanded = false; // placed anew at its expanded height since it was shown
    // The tallest outer height the window's screen has room for, in twips.
    int m_roomHeight = std::numeric_limits<int>::max();
    // On a screen too small for the design the controls lie on a page that
    // scrolls inside the window, laid out as designed.
    QScrollArea* m_scroller = nullptr;
};
