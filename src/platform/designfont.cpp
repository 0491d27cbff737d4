#include "designfont.h"

#include <QFontDatabase>
#include <QHash>

namespace DesignFont {

QString resolvedFamily(const QString& family)
{
    static const QHash<QString, QString> lookAlikes {
        { QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("Arial"), QStringLiteral("Liberation Sans") },
        { QStringLiteral("Imprint MT Shadow"), QStringLiteral("Rampart One") },
        { QStringLiteral("Jokerman"), QStringLiteral("Kaushan Script") },
        { QStringLiteral("Bradley Hand ITC"), QStringLiteral("Comic Neue") },
    };
    static QHash<QString, QString> resolved;
    if (auto it = resolved.constFind(family); it != resolved.constEnd())
        return *it;
    // The installed families are listed once; QFontDatabase::hasFamily()
    // would also ask fontconfig for aliases of each face that is missing.
    static const QStringList installed = QFontDatabase::families();
    QString chosen = family;
    if (!installed.contains(family, Qt::CaseInsensitive))
        chosen = lookAlikes.value(family, family);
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
