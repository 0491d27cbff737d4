#include "designfont.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace DesignFont {

QString resolvedFamily(const QString& family)
{
    // Qt's own table of substitutes holds the look-alikes, so that a font
    // asked for by its designed name anywhere finds one as well.
    static const bool substitutesKnown = [] {
        const std::pair<const char*, const char*> lookAlikes[] = {
            { "MS Sans Serif", "Liberation Sans" },
            { "Arial", "Liberation Sans" },
            { "Imprint MT Shadow", "Rampart One" },
            { "Jokerman", "Kaushan Script" },
            { "Bradley Hand ITC", "Comic Neue" },
        };
        for (const auto& [designed, lookAlike] : lookAlikes)
            QFont::insertSubstitutions(
                QString::fromLatin1(designed), { QString::fromLatin1(lookAlike) });
        return true;
    }();
    Q_UNUSED(substitutesKnown);
    // The installed families are listed once; QFontDatabase::hasFamily()
    // would also ask fontconfig for aliases of each face that is missing.
    // Each family asked for is resolved once: every designed control asks.
    static const QStringList installed = QFontDatabase::families();
    static QHash<QString, QString> resolved;
    if (auto it = resolved.constFind(family); it != resolved.constEnd())
        return *it;
    QString chosen = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        // Qt keeps its substitutes in lower case: the look-alike is named as
        // it is installed.
        chosen = QFont::substitute(family);
        const auto found
            = std::find_if(installed.begin(), installed.end(), [&chosen](const QString& name) {
                  return name.compare(chosen, Qt::CaseInsensitive) == 0;
              });
        if (found != installed.end())
            chosen = *found;
    }
    resolved.insert(family, chosen);
    return chosen;
}

QFont make(const QString& family, qreal points, bool bold)
{
    QFont font(resolvedFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont standard()
{
    return make(QStringLiteral("MS Sans Serif"), 8.25);
}

} // namespace DesignFont
