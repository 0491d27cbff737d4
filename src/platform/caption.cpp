/*
 * Prepares captions with mnemonic marks for labels, which treat an ampersand as a mark only when
 * they have a buddy.
 */
#include "caption.h"

#include <QLabel>

namespace Caption {

QString plainText(const QString& caption)
{
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A pair gives one ampersand and a single one is dropped: "&Cut && Paste" becomes "Cut &
        // Paste".
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
}

void setLabel(QLabel* label, const QString& caption)
{
    label->setTextFormat(Qt::PlainText);
    // The buddy must be set before this call, as it is looked up only now.
    label->setText(label->buddy() != nullptr ? caption : plainText(caption));
}

} // namespace Caption
