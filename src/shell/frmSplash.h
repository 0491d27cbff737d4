#pragma once

#include <QTimer>
#include <QWidget>

// The start-up window: the product's name, platform, version and company for
// three seconds, then it asks for the hand-over to the main window and goes.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    static constexpr int HandOverMs = 3000;

    // Loading the window runs its load step.
    explicit frmSplash(QWidget* parent = nullptr);

    void Form_Load();
    void Form_Activate();
    void Timer1_Timer();

    bool handedOver() const { return m_handedOver; }

signals:
    // Three seconds are over: the main window is due. The splash closes and
    // deletes itself right after.
    void handOverDue();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTimer m_timer1 { this };
    bool m_handedOver = false;
};
