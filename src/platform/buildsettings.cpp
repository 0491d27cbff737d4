/*
 * Hands on Product's values; strict parsing turns a malformed web-mail address into an invalid
 * QUrl.
 */
#include "buildsettings.h"

#include "platform/product.h"

namespace BuildSettings {

QString contactEmail()
{
    return Product::contactEmail();
}

QUrl webmailUrl()
{
    return QUrl(Product::webmailAddress(), QUrl::StrictMode);
}

} // namespace BuildSettings
