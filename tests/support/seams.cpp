#include "seams.h"

#include "platform/beep.h"

MessageBoxRecorder::MessageBoxRecorder()
{
    MessageBox::setHandler([this](const MessageBox::Request& request) {
        m_boxes.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return request.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::No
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
