#pragma once

#include <QProxyStyle>

// The desktop's own style (or the one the user names with -style), except that
// the keyboard focus is marked with a line 2 pixels wide on buttons and
// wherever the style draws a focus frame, and that a standard icon asked for
// without a style option is read only when it is first drawn or measured. The menu bar asks for its
// overflow button's icon when it is made; reading that picture would load every image format plugin
// at start for a button a window that wide never shows.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT

public:
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
        const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
        const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
        QPainter* painter, const QWidget* widget = nullptr) const override;
};
