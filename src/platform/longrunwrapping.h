#pragma once

#include <QObject>
#include <QTextCursor>
#include <QTextOption>

class QPlainTextEdit;

// Keeps a text box responsive with very long words. A run of LongRun
// characters without a white space cannot be wrapped at words: laying it out
// that way takes time that grows with the square of its length. While the
// text holds such a run the box wraps anywhere; once none is left it wraps
// as it did when this was attached again.
//
// While such a box has the focus, its text cursor does not blink: each
// blink redraws the paragraph with the run, at a cost that grows with its
// length (a selected line of 5 MB kept a third of a core busy, one of 50 MB
// all of it, so the window never caught up). The toolkit has no blink
// setting per box, so the program's flash time is 0 (a steady cursor) for
// that time and what it was afterwards.
class LongRunWrapping : public QObject
{
public:
    static constexpr int LongRun = 10000;

    // Watches `box` from now on; belongs to it.
    explicit LongRunWrapping(QPlainTextEdit* box);
    ~LongRunWrapping() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void contentsChanged(int position, int added);
    // Holds the cursor steady exactly while the box has the focus and a
    // long run.
    void updateCursor();

    QPlainTextEdit* m_box;
    QTextOption::WrapMode m_ownMode;
    QTextCursor m_longRun; // in the paragraph of the last long run found
    bool m_hasLongRun = false;
    int m_flashTime = -1; // the program's flash time while it is held at 0, else -1
};
