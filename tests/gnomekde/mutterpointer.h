#pragma once

#include <QPoint>
#include <QString>

// mutter's pointer, driven from outside through its remote-desktop interface
// on the session bus, as a remote-desktop client drives it. Without a screen
// cast only relative motion is offered: the pointer is first pushed into the
// top left corner, and its place is counted from there.
class MutterPointer
{
public:
    MutterPointer();
    ~MutterPointer();
    MutterPointer(const MutterPointer&) = delete;
    MutterPointer& operator=(const MutterPointer&) = delete;

    // Whether the session started; else what went wrong.
    bool started() const { return m_problem.isEmpty(); }
    QString problem() const { return m_problem; }

    bool moveTo(const QPoint& at);
    bool click();

private:
    bool call(const QString& method, const QVariantList& arguments);

    QString m_session;
    QString m_problem;
    QPoint m_at;
};
