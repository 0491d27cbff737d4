#pragma once

#include <QList>
#include <QWidget>

class QKeyEvent;
class QLabel;

// The help window: a page of static help text. Not modal; at most one
// exists. Closing it destroys it; the next Help makes a new one.
class frmHelp : public QWidget
{
    Q_OBJECT

public:
    explicit frmHelp(QWidget* owner);

    // Shows the help window beside `owner`, making it first if none is open,
    // otherwise bringing the open one forward. Returns the window.
    static frmHelp* showFor(QWidget* owner);

    // The open help window, or null.
    static frmHelp* current();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createLabels();
    void fitScreen(const QWidget* owner);
    static void fitText(QLabel* label, bool bold);

    QList<QLabel*> m_labels; // the page's text, top to bottom
};
