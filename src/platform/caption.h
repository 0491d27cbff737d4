#pragma once

#include <QFont>
#include <QString>

class QLabel;

// Captions mark an access key with an ampersand and show a doubled one as a
// single ampersand. Buttons and menus read that convention as it is; a label
// without a buddy would show the ampersands, so it gets the plain text.
namespace Caption {

// The text a reader sees: "&Back" -> "Back", "A && B" -> "A & B".
QString plainText(const QString& caption);

// Sets a label's caption: with a buddy the access key works, without one the
// plain text is shown.
void setLabel(QLabel* label, const QString& caption);

} // namespace Caption

// The design fonts, each with a free look-alike for machines without it.
namespace DesignFont {

// The family the design names, or its look-alike when it is not installed.
QString resolvedFamily(const QString& family);

QFont make(const QString& family, qreal points, bool bold = false);

// The window default: MS Sans Serif 8.25 points, regular.
QFont standard();

} // namespace DesignFont
