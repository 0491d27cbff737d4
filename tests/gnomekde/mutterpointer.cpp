/*
 * Moves and clicks mutter's pointer through blocking D-Bus calls on a remote-desktop session. The
 * constructor creates and starts the session, then pushes the pointer into the corner so that m_at
 * matches its real place. From there moveTo() sends differences, so motion from another source
 * would put the count out. A failed call leaves its message in m_problem, which later successes do
 * not clear.
 */
#include "mutterpointer.h"

#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariant>

namespace {

const QString Service = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString SessionInterface = QStringLiteral("org.gnome.Mutter.RemoteDesktop.Session");
constexpr int ButtonLeft = 0x110; // BTN_LEFT of the kernel's input codes

} // namespace

MutterPointer::MutterPointer()
{
    QDBusInterface remoteDesktop(
        Service, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), Service);
    const QDBusReply<QDBusObjectPath> session = remoteDesktop.call(QStringLiteral("CreateSession"));
    if (!session.isValid()) {
        m_problem = QStringLiteral("no remote-desktop session: ") + session.error().message();
        return;
    }
    m_session = session.value().path();
    if (!call(QStringLiteral("Start"), {}))
        return;
    // Into the top left corner, where the motion stops.
    if (call(QStringLiteral("NotifyPointerMotionRelative"), { -20000.0, -20000.0 }))
        m_at = QPoint(0, 0);
}

MutterPointer::~MutterPointer()
{
    // The path is set once the session exists, so Stop is sent even when Start failed.
    if (!m_session.isEmpty())
        QDBusInterface(Service, m_session, SessionInterface).call(QStringLiteral("Stop"));
}

bool MutterPointer::call(const QString& method, const QVariantList& arguments)
{
    QDBusInterface session(Service, m_session, SessionInterface);
    const QDBusMessage reply = session.callWithArgumentList(QDBus::Block, method, arguments);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        m_problem = method + QStringLiteral(": ") + reply.errorMessage();
        return false;
    }
    return true;
}

bool MutterPointer::moveTo(const QPoint& at)
{
    // From (20, 20) to (60, 20) this sends (40, 0); m_at changes only after the call succeeded.
    const QPoint by = at - m_at;
    if (!call(QStringLiteral("NotifyPointerMotionRelative"),
            { static_cast<double>(by.x()), static_cast<double>(by.y()) }))
        return false;
    m_at = at;
    return true;
}

bool MutterPointer::click()
{
    // The release is sent only if the press was accepted.
    return call(QStringLiteral("NotifyPointerButton"), { ButtonLeft, true })
        && call(QStringLiteral("NotifyPointerButton"), { ButtonLeft, false });
}
