#include "settings.h"

namespace Settings {

QString contactEmail()
{
    return QStringLiteral(RUVUD_CONTACT_EMAIL);
}

QUrl webmailUrl()
{
    return QUrl(QStringLiteral(RUVUD_WEBMAIL_URL), QUrl::StrictMode);
}

} // namespace Settings
