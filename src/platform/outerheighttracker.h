#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Sets and reads back the outer height of a top-level window in twips,
// title bar and borders included, against a window manager that draws the
// frame only once the window is up and applies sizes some time after they
// were asked for. Belongs to the window it tracks.
class OuterHeightTracker : public QObject
{
public:
    explicit OuterHeightTracker(QWidget* window);

    int outerHeight() const;
    void setOuterHeight(int twips);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int framePixels() const;
    void heightApplied(int clientHeight);
    void frameKnown();

    QWidget* m_window;
    int m_outerHeightSet = 0; // the twips last given to setOuterHeight
    int m_framePixels = 0; // the window manager's frame, once it has framed the window
    QList<int> m_clientHeightsAsked; // client heights on their way to the window
    bool m_settingHeight = false; // within setOuterHeight
    int m_frameRetries = 0; // reads of a frame not yet known
};
