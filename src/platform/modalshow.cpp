/*
 * Runs a dialog modally, on Wayland with an event loop of its own. Two dynamic properties on the
 * dialog link the functions: one marks a wait in progress, without which mapAgain() does nothing,
 * the other tells HideWatcher to ignore a hide.
 */
#include "modalshow.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QVariant>

namespace {

constexpr const char* WaitProperty = "ruvudModalWait";
constexpr const char* RemappingProperty = "ruvudRemapping";

// Ends the wait when the window is hidden, other than to be mapped anew.
class HideWatcher : public QObject
{
public:
    HideWatcher(QDialog& dialog, QEventLoop& loop)
        : m_loop(loop)
    {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !watched->property(RemappingProperty).toBool())
            m_loop.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

namespace ModalShow {

int exec(QDialog& dialog)
{
    // QDialog::exec() ends its own loop at any hide, so a remap would end it; the prefix also
    // matches "wayland-egl".
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return dialog.exec();
    QPointer<QDialog> guard(&dialog);
    // A bare hide sets no result, so it reads as 0, Rejected, not an earlier showing's answer.
    dialog.setResult(0);
    dialog.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(dialog, loop);
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    dialog.setProperty(WaitProperty, true);
    dialog.show();
    loop.exec(QEventLoop::DialogExec);
    // The dialog may be deleted during the loop; the reference then dangles.
    if (!guard)
        return QDialog::Rejected;
    dialog.setProperty(WaitProperty, QVariant());
    dialog.hide();
    return dialog.result();
}

void mapAgain(QDialog& dialog)
{
    if (!dialog.property(WaitProperty).toBool() || !dialog.isVisible())
        return;
    // Set before hide(), which delivers the Hide event before it returns.
    dialog.setProperty(RemappingProperty, true);
    dialog.hide();
    dialog.show();
    dialog.setProperty(RemappingProperty, QVariant());
}

bool remapping(const QDialog& dialog)
{
    return dialog.property(RemappingProperty).toBool();
}

} // namespace ModalShow
