#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

// The labels of the designed windows: a name, a caption, a font and a place
// in twips, as the design gives them.
namespace DesignLabel {

enum class Size {
    AsDesigned,
    // Sized to its text; a right-aligned label keeps its right edge.
    FitsText,
};

// Sets up a new label.
void setUp(QLabel* label, const QString& name, const QString& caption, const QFont& font, int left,
    int top, int width, int height, Size size = Size::AsDesigned,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// A new label of type `Label` (a QLabel or one made from it) on `parent`.
template <typename Label = QLabel>
Label* make(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
    int left, int top, int width, int height, Size size = Size::AsDesigned,
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new Label(parent);
    setUp(label, name, caption, font, left, top, width, height, size, alignment);
    return label;
}

} // namespace DesignLabel
