#include "messagebox.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>

#include "modalshow.h"
#include "windowplacement.h"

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

// A message box that stays on its screen: a text taller than the screen has
// room for scrolls inside the box, so that its buttons are always on screen.
// A box that fits is laid out as Qt lays out every message box.
class ScreenBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text, and places it
        QScreen* screen = WindowPlacement::screenFor(parentWidget());
        WindowPlacement::moveToScreen(this, screen);
        const QSize room = WindowPlacement::room(this, screen);
        if (height() > room.height() || width() > room.width())
            scrollText(room);
        WindowPlacement::keepOnScreen(this, screen);
    }

    // A message box sizes itself to its text again on every layout request,
    // as if the text still stood in its grid: once the text scrolls, that
    // would shrink the box to a sliver of it. The box keeps the size made
    // for its scrolled text.
    bool event(QEvent* event) override
    {
        if (m_scroller != nullptr && event->type() == QEvent::LayoutRequest)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

private:
    void scrollText(const QSize& room)
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        auto* text = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (grid == nullptr || text == nullptr || m_scroller != nullptr)
            return;
        const int index = grid->indexOf(text);
        if (index < 0)
            return;
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const QSize textSize = text->size();
        grid->removeWidget(text);
        m_scroller = new QScrollArea(this);
        m_scroller->setObjectName(QStringLiteral("scrText"));
        m_scroller->setFrameShape(QFrame::NoFrame);
        m_scroller->setWidgetResizable(true);
        m_scroller->setWidget(text);
        grid->addWidget(m_scroller, row, column, rows, columns);
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const int others = height() - textSize.height();
        m_scroller->setMinimumWidth(
            std::min(textSize.width() + bar, room.width() - (width() - textSize.width())));
        setFixedSize(QSize(width() + bar, height()).boundedTo(room));
        m_scroller->setFixedHeight(
            std::max(40, std::min(textSize.height(), room.height() - others)));
    }

    QScrollArea* m_scroller = nullptr;
};

MessageBox::Answer showBox(QWidget* parent, const MessageBox::Request& request)
{
    using Answer = MessageBox::Answer;
    using Buttons = MessageBox::Buttons;
    using Icon = MessageBox::Icon;
    const auto& [text, title, icon, buttons] = request;

    const QMessageBox::Icon boxIcon = icon == Icon::Question ? QMessageBox::Question
        : icon == Icon::Critical                             ? QMessageBox::Critical
                                                             : QMessageBox::Information;
    const QMessageBox::StandardButtons boxButtons = buttons != Buttons::Ok
        ? QMessageBox::Yes | QMessageBox::No
        : QMessageBox::StandardButtons(QMessageBox::Ok);
    ScreenBox box(boxIcon, title, MessageBox::displayText(text), boxButtons, parent);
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
    // The icon says what kind of box this is; a reader reads its name. It is
    // the one picture a reader finds in the box.
    nameIcon(box,
        icon == Icon::Question       ? QStringLiteral("Question")
            : icon == Icon::Critical ? QStringLiteral("Error")
                                     : QStringLiteral("Information"));
    const int chosen = ModalShow::exec(box);
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

} // namespace

Seam<MessageBox::Answer(QWidget*, const MessageBox::Request&)> MessageBox::box { showBox };
