#include "messagebox.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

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
    const QMessageBox::StandardButtons boxButtons = buttons != Buttons::Ok
        ? QMessageBox::Yes | QMessageBox::No
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(boxIcon, title, displayText(text), boxButtons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    box.setTextFormat(Qt::PlainText);
    // The default button has the focus as the box opens, so that a screen
    // reader starts there and Return and space press it.
    const QMessageBox::StandardButton byDefault = buttons == Buttons::YesNo ? QMessageBox::Yes
        : buttons == Buttons::YesNoDefaultNo                                ? QMessageBox::No
                                                                            : QMessageBox::Ok;
    auto* first = qobject_cast<QPushButton*>(box.button(byDefault));
    box.setDefaultButton(first);
    first->setFocus(Qt::OtherFocusReason);
    // The icon says what kind of box this is; a reader reads its name.
    if (auto* iconLabel = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
        iconLabel->setAccessibleName(icon == Icon::Question ? QStringLiteral("Question")
                : icon == Icon::Critical                    ? QStringLiteral("Error")
                                                            : QStringLiteral("Information"));
    const int chosen = ModalShow::exec(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
