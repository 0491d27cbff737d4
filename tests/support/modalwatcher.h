#pragma once

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

// While an action runs, answers every modal window that comes up: reads what
// the desktop shows of it (`read`, which may wait), then takes the next of the
// given steps on it ("Yes" or "No" for a question, "click:NAME" for a control
// of the window, anything else or none left: close it). A modal window that
// comes back after a window of its own has closed is closed.
template <typename Seen> class ModalWatcher : public QObject
{
public:
    using Reader = std::function<Seen(QWidget* modal)>;

    ModalWatcher(QStringList steps, Reader read)
        : m_steps(std::move(steps))
        , m_read(std::move(read))
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, [this] { tick(); });
        m_poll.start();
    }

    QList<Seen> seen;

private:
    void tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (m_pending || modal == nullptr || !modal->isVisible() || modal->windowHandle() == nullptr
            || !modal->windowHandle()->isExposed())
            return;
        // Reading may wait in an event loop of its own, where this timer
        // fires again: those ticks wait for this one.
        m_pending = true;
        QString step = QStringLiteral("close");
        if (!m_known.contains(modal)) {
            m_known.append(modal);
            QPointer<QWidget> reading(modal);
            seen.append(m_read(modal));
            if (!m_steps.isEmpty())
                step = m_steps.takeFirst();
            if (!reading) {
                m_pending = false;
                return;
            }
        }
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [this, target, step] {
            m_pending = false;
            if (target)
                act(target, step);
        });
    }

    static void act(QWidget* modal, const QString& step)
    {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (step == QStringLiteral("Yes") || step == QStringLiteral("No")) {
                box->button(step == QStringLiteral("Yes") ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
                return;
            }
        }
        if (step.startsWith(QStringLiteral("click:"))) {
            if (auto* control = modal->findChild<QWidget*>(step.mid(6))) {
                QTest::mouseClick(control, Qt::LeftButton);
                return;
            }
        }
        modal->close();
    }

    QStringList m_steps;
    Reader m_read;
    QTimer m_poll;
    QList<QPointer<QWidget>> m_known;
    bool m_pending = false;
};
