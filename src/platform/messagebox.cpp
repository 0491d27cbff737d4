/*
 * Turns a request into a modal QMessageBox and the button pressed into an answer. Calls come in
 * through the replaceable handler defined last, which starts out as the real box. The box waits in
 * ModalShow, so its wait also survives being mapped anew on Wayland.
 */
#include "messagebox.h"

#include <QAccessible>
#include <QMessageBox>
#include <QPushButton>

#include "modalshow.h"

QString MessageBox::displayText(const QString& text)
{
    QString shown = text;
    // Replaced one for one: the text keeps its length, and two carriage returns in a row leave an
    // empty line.
    shown.replace(u'\r', u'\n');
    return shown;
}

namespace {

// Finds the icon by its accessible role among the box's children, so it does not depend on the
// object names Qt gives them. Without an accessible interface the icon stays unnamed.
void nameIcon(QMessageBox& box, const QString& name)
{
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&box);
    if (shown == nullptr)
        return;
    for (int i = 0; i < shown->childCount(); ++i) {
        QAccessibleInterface* child = shown->child(i);
        if (child != nullptr && child->role() == QAccessible::Graphic && child->object() != nullptr
            && child->object()->isWidgetType())
            static_cast<QWidget*>(child->object())->setAccessibleName(name);
    }
}

MessageBox::Answer showBox(QWidget* parent, const MessageBox::Request& request)
{
    using Answer = MessageBox::Answer;
    using Buttons = MessageBox::Buttons;
    using Icon = MessageBox::Icon;
    // Bound by position: the names must follow the order of the members in Request.
    const auto& [text, title, icon, buttons] = request;

    const QMessageBox::Icon boxIcon = icon == Icon::Question ? QMessageBox::Question
        : icon == Icon::Critical                             ? QMessageBox::Critical
                                                             : QMessageBox::Information;
    // Both kinds of question get Yes and No; they differ only in the default button chosen below.
    const QMessageBox::StandardButtons boxButtons = buttons != Buttons::Ok
        ? QMessageBox::Yes | QMessageBox::No
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    QMessageBox box(boxIcon, title, MessageBox::displayText(text), boxButtons, parent);
    box.setObjectName(QStringLiteral("messageBox"));
    // Keeps Qt from taking a text with angle brackets for rich text, which would also fold its
    // line breaks.
    box.setTextFormat(Qt::PlainText);
    // The default button has the focus as the box opens, so that a screen
    // reader starts there and Return and space press it.
    const QMessageBox::StandardButton byDefault = buttons == Buttons::YesNo ? QMessageBox::Yes
        : buttons == Buttons::YesNoDefaultNo                                ? QMessageBox::No
                                                                            : QMessageBox::Ok;
    // The default must be one of boxButtons: button() returns null for any other, and setFocus()
    // below relies on it.
    auto* first = qobject_cast<QPushButton*>(box.button(byDefault));
    box.setDefaultButton(first);
    first->setFocus(Qt::OtherFocusReason);
    // The icon says what kind of box this is; a reader reads its name. It is
    // the one picture a reader finds in the box.
    nameIcon(box,
        icon == Icon::Question       ? QStringLiteral("Question")
            : icon == Icon::Critical ? QStringLiteral("Error")
                                     : QStringLiteral("Information"));
    const int chosen = ModalShow::exec(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    // Closing the box without pressing Yes counts as No.
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

} // namespace

Seam<MessageBox::Answer(QWidget*, const MessageBox::Request&)> MessageBox::box { showBox };
