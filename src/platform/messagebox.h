#pragma once

#include "platform/seam.h"

#include <QString>

class QWidget;

// Every message box of the program goes through here. Texts keep their
// designed form, lines joined by a carriage return; the box shows line breaks.
class MessageBox
{
public:
    enum class Icon { Information, Question, Critical };
    // YesNoDefaultNo: a question that Enter alone must not answer Yes.
    enum class Buttons { Ok, YesNo, YesNoDefaultNo };
    enum class Answer { Ok, Yes, No };

    struct Request {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
    };

    // Shows a modal box and waits for the user's answer.
    static Answer show(
        QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons)
    {
        return box(parent, Request { text, title, icon, buttons });
    }

    static Answer information(QWidget* parent, const QString& text, const QString& title)
    {
        return show(parent, text, title, Icon::Information, Buttons::Ok);
    }
    static bool askYesNo(QWidget* parent, const QString& text)
    {
        return show(parent, text, QStringLiteral("* QUESTION *"), Icon::Question, Buttons::YesNo)
            == Answer::Yes;
    }

    // "a\rb" -> "a\nb": what the box displays for a designed text.
    static QString displayText(const QString& text);

    // The box itself, over `parent`: a real QMessageBox unless a test answers
    // in its place.
    static Seam<Answer(QWidget* parent, const Request& request)> box;
};
