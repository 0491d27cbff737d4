#include "messagebox.h"

#include <QMessageBox>

#include "modalshow.h"

namespace {
MessageBox::Handler g_handler;
}

QString MessageBox::displayText(const QString& text)
{
    QString shown = text;
    shown.replace(u'\r', u'\n');
    return shown;
}

void MessageBox::setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

MessageBox::Answer MessageBox::show(
    QWidget* parent, const QString& text, const QString& title, Icon icon, Buttons buttons)
{
    if (g_handler)
        return g_handler(Request { text, title, icon, buttons });

    const QMessageBox::Icon boxIcon = icon == Icon::Question ? QMessageBox::Question
        : icon == Icon::Critical                             ? QMessageBox::Critical
                                                             : QMessageBox::Information;
    const QMessageBox::StandardButtons boxButtons = buttons == Buttons::YesNo
        ? QMessageBox::Yes | QMessageBox::No
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(boxIcon, title, displayText(text), boxButtons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    if (buttons == Buttons::YesNo)
        box.setDefaultButton(QMessageBox::Yes);
    const int chosen = ModalShow::exec(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
