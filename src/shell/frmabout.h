#pragma once

#include <QDialog>
#include <QSvgRenderer>

class QFrame;
class QLabel;
class QPushButton;
class ClickableLabel;

// The about window: version, notice, maker and a contact label that opens
// the web-mail site in the user's browser. Shown modally; each opening
// makes a new one, which lives only while it is shown.
class frmabout : public QDialog
{
    Q_OBJECT

public:
    explicit frmabout(QWidget* owner);

    // Opens a new about window on `owner` and waits until it is closed.
    static void showModal(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createLabels();
    void createPicture();
    void createButton();

    void cmdok_Click();
    void lblemail_Click();

    QSvgRenderer m_background { QStringLiteral(":/artwork/about_background.svg") };
    ClickableLabel* m_lblemail = nullptr;
    QPushButton* m_cmdok = nullptr;
};
