#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "platform/beep.h"
#include "platform/messagebox.h"
#include "platform/urlopener.h"

// Answers the program's message boxes for a test and records each one.
// Unanswered boxes get OK, or No for a question. The real boxes come back
// when it goes out of scope.
class MessageBoxRecorder
{
public:
    void queue(MessageBox::Answer answer) { m_answers.append(answer); }

    const QList<MessageBox::Request>& boxes() const { return m_boxes; }
    int count() const { return static_cast<int>(m_boxes.size()); }
    const MessageBox::Request& last() const { return m_boxes.last(); }
    void clear() { m_boxes.clear(); }

private:
    MessageBox::Answer answer(const MessageBox::Request& request)
    {
        m_boxes.append(request);
        if (!m_answers.isEmpty())
            return m_answers.takeFirst();
        return request.buttons != MessageBox::Buttons::Ok ? MessageBox::Answer::No
                                                          : MessageBox::Answer::Ok;
    }

    QList<MessageBox::Request> m_boxes;
    QList<MessageBox::Answer> m_answers;
    decltype(MessageBox::box)::Override m_override { MessageBox::box,
        [this](QWidget*, const MessageBox::Request& request) { return answer(request); } };
};

// Counts beeps in place of sounding them.
class BeepRecorder
{
public:
    int count() const { return m_count; }

private:
    int m_count = 0;
    decltype(Beep::sound)::Override m_override { Beep::sound, [this] { ++m_count; } };
};

// Takes the addresses the program hands to the desktop, in place of opening
// them, and records each one. Each is opened unless the test says otherwise.
class UrlOpenerRecorder
{
public:
    explicit UrlOpenerRecorder(bool opens = true)
        : m_opens(opens)
    {
    }

    const QList<QUrl>& urls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
    bool m_opens;
    decltype(UrlOpener::open)::Override m_override { UrlOpener::open, [this](const QUrl& url) {
                                                        m_urls.append(url);
                                                        return m_opens;
                                                    } };
};
