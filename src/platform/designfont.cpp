#include "designfont.h"

#include <QFontDatabase>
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
    static const QStringList installed = QFontDatabase::families();
    if (installed.contains(family, Qt::CaseInsensitive))
        return family;
    // Qt keeps its substitutes in lower case: the look-alike is named as it
    // is installed.
    const QString lookAlike = QFont::substitute(family);
    const auto found
        = std::find_if(installed.begin(), installed.end(), [&lookAlike](const QString& name) {
              return name.compare(lookAlike, Qt::CaseInsensitive) == 0;
          });
    return found != installed.end() ? *found : lookAlike;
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
