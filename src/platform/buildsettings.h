#pragma once

#include <QString>
#include <QUrl>

// Settings fixed when the program is built (CMake cache variables of the
// same names); nothing is read at run time.
namespace BuildSettings {

// The maker's contact e-mail address (RUVUD_CONTACT_EMAIL), shown on the
// about and help windows.
QString contactEmail();

// The start page of the web-mail service that the about window's contact
// label opens (RUVUD_WEBMAIL_URL): a scheme and a host name, no path.
QUrl webmailUrl();

} // namespace BuildSettings
