#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QPlainTextEdit>
#include <QWidget>

#include <optional>

#include "platform/twips.h"

// A window's design written as a table, one row per control, and read
// against the live widgets. Rows are written from the design, never from the
// program's own constants. Lengths are twips; the design's lengths are whole
// pixels, so a control one pixel off fails.
//
// Control and checkControls() read the common rows (frames, pictures, labels,
// buttons) in one loop; a window whose table has rows of its own (menus, tab
// stops, a tool bar) reads them with the same pieces: Mismatches to collect
// every difference of a run, captionOf(), checkFont() and tabStops().
namespace Design {

enum class Kind { Frame, PictureBox, Picture, Label, Button };
enum class Back { Transparent, Opaque };

struct Control {
    QString name {};
    Kind kind = Kind::Label;
    // The control it lies in; empty for the window's client area.
    QString container {};
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // Sizes itself to its caption: only the corner it keeps is checked (the
    // top-left one, the top-right one when right-aligned), and its size is
    // the one its text asks for. The designed size was measured with the
    // designed face, which a look-alike may replace.
    bool sizedToText = false;
    // As designed: an ampersand marks an access key, a doubled one shows one.
    QString caption {};
    QString face = QStringLiteral("MS Sans Serif");
    qreal points = 8.25;
    bool bold = false;
    bool italic = false;
    // Invalid: the system's text colour.
    QColor foreground {};
    Back back = Back::Opaque;
    // Invalid: the system's button-face colour.
    QColor background {};
    bool border = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool wraps = false;
    bool visible = true;
    QString toolTip {};
};

// The face the program is to use for a designed one: the face itself where
// it is installed, else its free look-alike.
inline QString expectedFace(const QString& designed)
{
    if (QFontDatabase::hasFamily(designed))
        return designed;
    if (designed == QLatin1String("MS Sans Serif") || designed == QLatin1String("Arial"))
        return QStringLiteral("Liberation Sans");
    return designed;
}

// What a label without a buddy shows for a caption: no access key, and a
// doubled ampersand as one.
inline QString shownByLabel(const QString& caption)
{
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&')
            shown += caption[i];
        else if (i + 1 < caption.size() && caption[i + 1] == u'&')
            shown += caption[++i];
    }
    return shown;
}

// Collects the differences between the design and the live window, each
// naming the control, the property, the designed and the actual value.
class Mismatches
{
public:
    template <class T>
    void check(const QString& control, const char* property, const T& expected, const T& actual)
    {
        if (expected != actual)
            differs(control, property, show(expected), show(actual));
    }

    // A length of the design against the live one, both in twips. They are
    // compared in whole pixels: a change of a few twips that moves the
    // control by a pixel shows.
    void length(const QString& control, const char* property, int expectedTwips, int actualTwips)
    {
        if (Twips::toPixels(expectedTwips) != Twips::toPixels(actualTwips))
            differs(control, property, twipsText(expectedTwips), twipsText(actualTwips));
    }
    // A length of a control that sizes itself to its caption, in pixels.
    void sizedToText(const QString& control, const char* property, int hint, int actual)
    {
        if (hint != actual)
            differs(control, property, QStringLiteral("%1 px, the size of its text").arg(hint),
                QStringLiteral("%1 px").arg(actual));
    }
    // A difference that the caller has found and put in words.
    void differs(const QString& control, const char* property, const QString& expected,
        const QString& actual)
    {
        m_lines << QStringLiteral("%1: %2: expected %3, actual %4")
                       .arg(control, QLatin1String(property), expected, actual);
    }

    bool isEmpty() const { return m_lines.isEmpty(); }
    QByteArray report() const { return m_lines.join(u'\n').toUtf8(); }

private:
    static QString twipsText(int twips)
    {
        return QStringLiteral("%1 twips (%2 px)").arg(twips).arg(Twips::toPixels(twips));
    }
    static QString show(const QString& value) { return u'"' + value + u'"'; }
    static QString show(int value) { return QString::number(value); }
    static QString show(qreal value) { return QString::number(value); }
    static QString show(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }
    static QString show(const QColor& value)
    {
        return QStringLiteral("rgb(%1, %2, %3)")
            .arg(value.red())
            .arg(value.green())
            .arg(value.blue());
    }
    static QString show(const QPoint& value)
    {
        return QStringLiteral("(%1, %2) px").arg(value.x()).arg(value.y());
    }
    static QString show(const QSize& value)
    {
        return QStringLiteral("%1 x %2 px").arg(value.width()).arg(value.height());
    }

    QStringList m_lines;
};

// What a control shows as its caption: a window's title, a button's or a
// label's text, a group's title, an edit's text; none for a picture or a
// control without a caption.
inline std::optional<QString> captionOf(const QWidget* widget)
{
    if (widget->isWindow())
        return widget->windowTitle();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->pixmap().isNull() ? std::optional<QString>(label->text()) : std::nullopt;
    if (auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return edit->toPlainText();
    if (auto* box = qobject_cast<const QComboBox*>(widget))
        return box->currentText();
    return std::nullopt;
}

// A control's font against the design's: `face` is the face the program is to
// use (see expectedFace()), set on the control and really drawn with, not
// replaced by a fallback.
inline void checkFont(Mismatches& out, const QString& control, const QWidget* widget,
    const QString& face, qreal points, bool bold, bool italic)
{
    const QFont font = widget->font();
    out.check(control, "font face", face, font.family());
    out.check(control, "font face in use", face, QFontInfo(font).family());
    out.check(control, "font size", points, font.pointSizeF());
    out.check(control, "bold", bold, font.bold());
    out.check(control, "italic", italic, font.italic());
}

// The widgets that Tab visits, in order, starting from the window.
inline QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window))
            stops << w;
    }
    return stops;
}

inline QString horizontal(Qt::Alignment alignment)
{
    switch (alignment & Qt::AlignHorizontal_Mask) {
    case Qt::AlignLeft:
        return QStringLiteral("left");
    case Qt::AlignRight:
        return QStringLiteral("right");
    case Qt::AlignHCenter:
        return QStringLiteral("centre");
    default:
        return QStringLiteral("other");
    }
}

inline QString vertical(Qt::Alignment alignment)
{
    return (alignment & Qt::AlignVertical_Mask) == Qt::AlignTop ? QStringLiteral("top")
                                                                : QStringLiteral("other");
}

// The rows of the window itself that every design gives: its caption, the
// size of its client area (`client`, else the window), and that the user
// cannot change that size.
inline void checkWindow(Mismatches& out, const QString& name, const QWidget* window,
    const QString& caption, int clientWidth, int clientHeight, const QWidget* client = nullptr)
{
    if (client == nullptr)
        client = window;
    out.check(name, "caption", caption, window->windowTitle());
    out.length(name, "client Width", clientWidth, Twips::width(client));
    out.length(name, "client Height", clientHeight, Twips::height(client));
    out.check(name, "fixed size", true, window->minimumSize() == window->maximumSize());
}

// Reads every row against the widgets below `window` and adds what differs.
inline void checkControls(const QWidget& window, const QList<Control>& rows, Mismatches& out)
{
    const QPalette system = QApplication::palette();
    for (const Control& row : rows) {
        auto* widget = window.findChild<QWidget*>(row.name);
        if (widget == nullptr) {
            out.check(row.name, "exists", true, false);
            continue;
        }
        const QString& n = row.name;
        const QString container = row.container.isEmpty() ? window.objectName() : row.container;
        out.check(n, "container", container, widget->parentWidget()->objectName());

        // Position and size in twips.
        const bool keepsRight = row.sizedToText && (row.alignment & Qt::AlignRight);
        if (keepsRight)
            out.check(n, "Left + Width", row.left + row.width,
                Twips::left(widget) + Twips::width(widget));
        else
            out.check(n, "Left", row.left, Twips::left(widget));
        out.check(n, "Top", row.top, Twips::top(widget));
        if (row.sizedToText) {
            out.check(n, "size (sized to its text)", widget->sizeHint(), widget->size());
        } else {
            out.check(n, "Width", row.width, Twips::width(widget));
            out.check(n, "Height", row.height, Twips::height(widget));
        }

        out.check(n, "visible", row.visible, widget->isVisibleTo(&window));
        out.check(n, "tooltip", row.toolTip, widget->toolTip());

        // Border and background of frames, picture boxes and labels.
        if (auto* frame = qobject_cast<QFrame*>(widget))
            out.check(n, "border", row.border,
                frame->frameShape() != QFrame::NoFrame && frame->frameWidth() > 0);
        // A frame shows its container's background; the design gives
        // labels and picture boxes one of their own.
        if (row.kind == Kind::Label || row.kind == Kind::PictureBox) {
            out.check(n, "opaque", row.back == Back::Opaque, widget->autoFillBackground());
            if (row.back == Back::Opaque) {
                const QColor background
                    = row.background.isValid() ? row.background : system.color(QPalette::Button);
                out.check(
                    n, "background", background, widget->palette().color(widget->backgroundRole()));
            }
        }

        if (row.kind == Kind::Picture) {
            // The picture is stretched to fill the control.
            auto* picture = qobject_cast<QLabel*>(widget);
            const bool filled = picture != nullptr && !picture->pixmap().isNull()
                && picture->pixmap().deviceIndependentSize().toSize() == widget->size();
            out.check(n, "picture fills the control", true, filled);
            continue;
        }
        if (row.kind == Kind::Frame || row.kind == Kind::PictureBox)
            continue;

        // Labels and buttons: caption and font.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            out.check(n, "caption", label->buddy() ? row.caption : shownByLabel(row.caption),
                label->text());
            out.check(n, "alignment", horizontal(row.alignment), horizontal(label->alignment()));
            out.check(n, "vertical alignment", QStringLiteral("top"), vertical(label->alignment()));
            out.check(n, "wraps", row.wraps, label->wordWrap());
        } else {
            out.check(n, "caption", row.caption, widget->property("text").toString());
        }
        checkFont(out, n, widget, expectedFace(row.face), row.points, row.bold, row.italic);
        const QColor foreground
            = row.foreground.isValid() ? row.foreground : system.color(QPalette::WindowText);
        out.check(n, "text colour", foreground, widget->palette().color(widget->foregroundRole()));
    }
}

} // namespace Design
