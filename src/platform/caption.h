#pragma once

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
