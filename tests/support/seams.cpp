/*
 * Each recorder installs a handler that writes to its own members, and its destructor installs an
 * empty one so that no later call reaches a destroyed recorder.
 */
#include "seams.h"

#include "platform/beep.h"
#include "platform/urlopener.h"

MessageBoxRecorder::MessageBoxRecorder()
{
    MessageBox::setHandler([this](const MessageBox::Request& request) {
        m_boxes.append(request);
        // Queued answers go out first, oldest first, whatever buttons the box has.
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return request.buttons != MessageBox::Buttons::Ok ? MessageBox::Answer::No
                                                          : MessageBox::Answer::Ok;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    MessageBox::setHandler({});
}

BeepRecorder::BeepRecorder()
{
    Beep::setHandler([this] { ++m_count; });
}

BeepRecorder::~BeepRecorder()
{
    Beep::setHandler({});
}

UrlOpenerRecorder::UrlOpenerRecorder(bool opens)
{
    UrlOpener::setHandler([this, opens](const QUrl& url) {
        m_urls.append(url);
        return opens;
    });
}

UrlOpenerRecorder::~UrlOpenerRecorder()
{
    UrlOpener::setHandler({});
}
