#pragma once

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include "platform/twips.h"

// A window's design written as a table, one row per control, and read
// against the live widgets by one loop. Rows are written from the design,
// never from the program's own constants. Lengths are twips; the design's
// lengths are whole pixels, so a control one pixel off fails.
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
            m_lines << QStringLiteral("%1: %2: expected %3, actual %4")
                           .arg(control, QLatin1String(property), show(expected), show(actual));
    }

    bool isEmpty() const { return m_lines.isEmpty(); }
    QByteArray report() const { return m_lines.join(u'\n').toUtf8(); }

private:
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
        const QFont font = widget->font();
        const QString face = expectedFace(row.face);
        out.check(n, "font face", face, font.family());
        out.check(n, "font face in use", face, QFontInfo(font).family());
        out.check(n, "font size", row.points, font.pointSizeF());
        out.check(n, "bold", row.bold, font.bold());
        out.check(n, "italic", row.italic, font.italic());
        const QColor foreground
            = row.foreground.isValid() ? row.foreground : system.color(QPalette::WindowText);
        out.check(n, "text colour", foreground, widget->palette().color(widget->foregroundRole()));
    }
}

} // namespace Design
