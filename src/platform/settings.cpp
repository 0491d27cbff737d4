/*
 * Reads contact details from Product; a malformed webmail address becomes an invalid QUrl.
 */
#include "settings.h"

#include "platform/product.h"

namespace Settings {

QString contactEmail()
{
    return Product::contactEmail();
}

QUrl webmailUrl()
{
    return QUrl(Product::webmailAddress(), QUrl::StrictMode);
}

} // namespace Settings
