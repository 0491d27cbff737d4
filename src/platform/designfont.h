#pragma once

#include <QFont>
#include <QString>

// The design fonts, each with a free look-alike for machines without it.
namespace DesignFont {

// The family the design names, or its look-alike when it is not installed.
QString resolvedFamily(const QString& family);

QFont make(const QString& family, qreal points, bool bold = false);

// The window default: MS Sans Serif 8.25 points, regular.
QFont standard();

} // namespace DesignFont
