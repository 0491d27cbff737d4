#pragma once

#include <QString>

class QLabel;

// What a number label shows: "*" (no number) or a number's plain decimal
// digits. The label sizes itself to its caption, and a screen reader reads
// the number, or "No number" for the placeholder.
namespace NumberLabel {

inline const QString Placeholder = QStringLiteral("*");

void show(QLabel* label, const QString& caption);

} // namespace NumberLabel
