#pragma once

#include <QLocale>
#include <QString>
#include <QUrl>

// How the browser names hosts and addresses to the user, the same way
// everywhere: the address box, the sign-in box, the page boxes and the
// question before another program opens an address.
namespace AddressDisplay {

// The host, label by label: in its own letters when all of them come from
// one script the user reads (Latin, or the script of the locale's language)
// and ICU's spoof checker passes the label (characters fit for names, one
// writing system, no look-alike of a name in ASCII letters), otherwise in its
// ASCII form ("xn--..."). A look-alike so shows as what it is.
QString host(const QUrl& url, const QLocale& locale = QLocale());

// The host and, when the address names one, its port ("example.org:8080").
QString site(const QUrl& url, const QLocale& locale = QLocale());

// The whole address with its host named as above and without its user-info
// part (a name and password before the host, which can pass for a host);
// characters of the rest that hide or turn the text around (controls,
// bidirectional and other format characters, spaces but the plain one) %-escaped,
// so that the text still stands for the same address.
QString address(const QUrl& url, const QLocale& locale = QLocale());

// The text with every control, format and bidirectional character shown as
// its code ("\u202E"), so that none of them can change how the rest reads.
QString escaped(const QString& text);

} // namespace AddressDisplay
