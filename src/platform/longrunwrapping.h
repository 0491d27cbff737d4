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
class LongRunWrapping : public QObject
{
public:
    static constexpr int LongRun = 10000;

    // Watches `box` from now on; belongs to it.
    explicit LongRunWrapping(QPlainTextEdit* box);

private:
    void contentsChanged(int position, int added);

    QPlainTextEdit* m_box;
    QTextOption::WrapMode m_ownMode;
    QTextCursor m_longRun; // in the paragraph of the last long run found
};
