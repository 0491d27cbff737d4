#include "longrunwrapping.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

namespace {

// True when the paragraph holds a run of LongRun characters without a white
// space. A paragraph break is white space, so a shorter paragraph needs no look.
bool holdsLongRun(const QTextBlock& block)
{
    if (block.length() <= LongRunWrapping::LongRun)
        return false;
    int run = 0;
    for (const QChar c : block.text()) {
        if (c.isSpace())
            run = 0;
        else if (++run >= LongRunWrapping::LongRun)
            return true;
    }
    return false;
}

} // namespace

LongRunWrapping::LongRunWrapping(QPlainTextEdit* box)
    : QObject(box)
    , m_box(box)
    , m_ownMode(box->wordWrapMode())
    , m_longRun(box->document())
{
    connect(box->document(), &QTextDocument::contentsChange, this,
        [this](int position, int, int added) { contentsChanged(position, added); });
    box->installEventFilter(this);
}

LongRunWrapping::~LongRunWrapping()
{
    if (m_flashTime >= 0)
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
}

bool LongRunWrapping::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        QTimer::singleShot(0, this, [this] { updateCursor(); });
    return false;
}

void LongRunWrapping::updateCursor()
{
    const bool steady = m_box->hasFocus() && m_hasLongRun;
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady && m_flashTime < 0) {
        m_flashTime = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!steady && m_flashTime >= 0) {
        hints->setCursorFlashTime(m_flashTime);
        m_flashTime = -1;
    }
}

// A change can make a long run only in the paragraphs it touches; the one
// found last is looked at first before the whole text is searched again.
void LongRunWrapping::contentsChanged(int position, int added)
{
    const QTextDocument* document = m_box->document();
    const QTextBlock last = document->findBlock(position + added);
    for (QTextBlock block = document->findBlock(position); block.isValid(); block = block.next()) {
        if (holdsLongRun(block)) {
            m_longRun.setPosition(block.position());
            if (m_box->wordWrapMode() != QTextOption::WrapAnywhere)
                m_box->setWordWrapMode(QTextOption::WrapAnywhere);
            m_hasLongRun = true;
            updateCursor();
            return;
        }
        if (block == last)
            break;
    }
    if (m_box->wordWrapMode() != QTextOption::WrapAnywhere)
        return;
    if (holdsLongRun(document->findBlock(m_longRun.position())))
        return;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        if (holdsLongRun(block)) {
            m_longRun.setPosition(block.position());
            return;
        }
    }
    m_box->setWordWrapMode(m_ownMode);
    m_hasLongRun = false;
    updateCursor();
}
