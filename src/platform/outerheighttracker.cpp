#include "outerheighttracker.h"

#include "twips.h"

#include <QEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

OuterHeightTracker::OuterHeightTracker(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    window->installEventFilter(this);
}

// The frame around the window: as the window manager drew it, once it has
// framed the window; until then, or where the platform draws none, the
// designed 330 twips above and 45 below.
int OuterHeightTracker::framePixels() const
{
    return m_framePixels > 0 ? m_framePixels : Twips::toPixels(330 + 45);
}

// While heights asked for are still on their way through the window manager,
// the window reports sizes it had before them; the height it is getting is
// then the last one asked for.
int OuterHeightTracker::outerHeight() const
{
    const int client
        = m_clientHeightsAsked.isEmpty() ? m_window->height() : m_clientHeightsAsked.last();
    return Twips::readBack(Twips::outerHeightPixels(client, framePixels()), m_outerHeightSet);
}

void OuterHeightTracker::setOuterHeight(int twips)
{
    m_outerHeightSet = twips;
    const int client = Twips::clientHeightForOuter(twips, framePixels());
    const int before
        = m_clientHeightsAsked.isEmpty() ? m_window->height() : m_clientHeightsAsked.last();
    m_settingHeight = true;
    m_window->setFixedHeight(client);
    if (m_window->height() != client)
        m_window->resize(m_window->width(), client);
    m_settingHeight = false;
    if (client != before && m_window->isVisible())
        m_clientHeightsAsked.append(client);
}

// A size the window has been given, by the window manager or by anyone else:
// the heights asked for up to it have arrived. A size not asked for here
// ends the wait for all of them.
void OuterHeightTracker::heightApplied(int clientHeight)
{
    const qsizetype at = m_clientHeightsAsked.indexOf(clientHeight);
    if (at < 0)
        m_clientHeightsAsked.clear();
    else
        m_clientHeightsAsked.remove(0, at + 1);
}

// The window manager frames the window when it first appears; by the time it
// makes it active the frame is usually known. The frame is read once it is
// known, and the outer height set before is made good in it. A window
// manager may make the window active before the toolkit has read the frame
// (KWin on X11, at a window's first opening, now and then): a frame of no
// height, or a negative one from a geometry still on its way, is no frame,
// and it is read again as the window manager places the window, and a
// moment later, for up to a second.
void OuterHeightTracker::frameKnown()
{
    const int frame = Twips::frameHeightPixels(m_window);
    if (frame <= 0) {
        if (m_frameRetries < 20 && m_window->isVisible()) {
            ++m_frameRetries;
            QTimer::singleShot(50, this, [this] {
                if (m_framePixels <= 0)
                    frameKnown();
            });
        }
        return;
    }
    const bool changed = frame != framePixels();
    m_framePixels = frame;
    if (changed)
        setOuterHeight(m_outerHeightSet);
}

bool OuterHeightTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize && !m_settingHeight)
            heightApplied(static_cast<QResizeEvent*>(event)->size().height());
        if (m_framePixels <= 0 && m_window->isVisible()
            && (event->type() == QEvent::WindowActivate
                || (m_window->isActiveWindow()
                    && (event->type() == QEvent::Move || event->type() == QEvent::Resize))))
            frameKnown();
    }
    return false;
}
