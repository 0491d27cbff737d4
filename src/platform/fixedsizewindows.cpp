#include "fixedsizewindows.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QVariant>
#include <QWindow>

namespace {

// A window manager that insists (a rule that forces the size again on every
// answer) is answered a few times a second at most: the window then takes its
// size, and the program does not spin against it.
constexpr int AnswersPerSecond = 4;
constexpr int CatchUpMs = 100;
constexpr const char* AnswersProperty = "ruvudFixedSizeAnswers";
constexpr const char* SinceProperty = "ruvudFixedSizeSince";

bool fixedSize(const QWindow* window)
{
    return window->minimumSize() == window->maximumSize();
}

bool mayAnswer(QWindow* window)
{
    const qint64 now = QDeadlineTimer::current().deadline();
    const qint64 since = window->property(SinceProperty).toLongLong();
    int answers = window->property(AnswersProperty).toInt();
    if (since == 0 || now - since >= 1000) {
        window->setProperty(SinceProperty, now);
        answers = 0;
    }
    if (answers >= AnswersPerSecond)
        return false;
    window->setProperty(AnswersProperty, answers + 1);
    return true;
}

} // namespace

FixedSizeWindows::FixedSizeWindows(QObject* parent)
    : QObject(parent)
{
}

void FixedSizeWindows::install()
{
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    qGuiApp->installEventFilter(new FixedSizeWindows(qGuiApp));
}

// A size the window manager gave a fixed window that it still has a moment
// later: the window asks for its own size back. Sizes the program asked for
// itself arrive late under a window manager, one after the other, while the
// window changes its own size (a slide): those are caught up with by then.
bool FixedSizeWindows::eventFilter(QObject* watched, QEvent* event)
{
    // The event's type first: the web engine's own objects come through here
    // too, of classes built without type information.
    if (event->type() != QEvent::Resize || !event->spontaneous() || !watched->isWindowType())
        return QObject::eventFilter(watched, event);
    auto* window = static_cast<QWindow*>(watched);
    if (!fixedSize(window) || static_cast<QResizeEvent*>(event)->size() == window->minimumSize())
        return QObject::eventFilter(watched, event);
    // A window that changes its own fixed size meanwhile (the luck window's
    // slide) is left alone: the size it has then is one of its own steps on
    // its way, and an answer would cut across the steps still to come.
    QPointer<QWindow> guarded(window);
    const QSize asked = window->minimumSize();
    QTimer::singleShot(CatchUpMs, window, [guarded, asked] {
        if (guarded && fixedSize(guarded) && guarded->minimumSize() == asked
            && guarded->size() != guarded->minimumSize()
            && (guarded->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0
            && mayAnswer(guarded))
            guarded->resize(guarded->minimumSize());
    });
    return QObject::eventFilter(watched, event);
}
