#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include "platform/messagebox.h"

// Answers the program's message boxes for a test and records each one.
// Unanswered boxes get OK, or No for a question. Restores the real boxes
// when it goes out of scope.
class MessageBoxRecorder
{
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void queue(MessageBox::Answer answer) { m_answers.append(answer); }

    const QList<MessageBox::Request>& boxes() const { return m_boxes; }
    int count() const { return static_cast<int>(m_boxes.size()); }
    const MessageBox::Request& last() const { return m_boxes.last(); }
    void clear() { m_boxes.clear(); }

private:
    QList<MessageBox::Request> m_boxes;
    QList<MessageBox::Answer> m_answers;
};

// Counts beeps in place of sounding them.
class BeepRecorder
{
public:
    BeepRecorder();
    ~BeepRecorder();
    BeepRecorder(const BeepRecorder&) = delete;
    BeepRecorder& operator=(const BeepRecorder&) = delete;

    int count() const { return m_count; }

private:
    int m_count = 0;
};

// Takes the addresses the program hands to the desktop, in place of opening
// them, and records each one. Each is opened unless the test says otherwise.
class UrlOpenerRecorder
{
public:
    explicit UrlOpenerRecorder(bool opens = true);
    ~UrlOpenerRecorder();
    UrlOpenerRecorder(const UrlOpenerRecorder&) = delete;
    UrlOpenerRecorder& operator=(const UrlOpenerRecorder&) = delete;

    const QList<QUrl>& urls() const { return m_urls; }

private:
    QList<QUrl> m_urls;
};
