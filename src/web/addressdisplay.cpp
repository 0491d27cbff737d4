/*
 * Turns a URL into text for the user, decoding a punycode host label only when its letters stay
 * within one script the user reads. The functions build on each other: address() puts the scheme
 * and the rest of the URL around site(), which adds brackets and port to host(). escaped() stands
 * apart and works on any text.
 */
#include "addressdisplay.h"

#include <QList>
#include <QStringList>

namespace {

// The scripts the user reads: Latin, and those of the locale's language as
// that language writes its own name.
QList<QChar::Script> readScripts(const QLocale& locale)
{
    QList<QChar::Script> scripts { QChar::Script_Latin };
    for (const char32_t c : locale.nativeLanguageName().toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (script > QChar::Script_Inherited && !scripts.contains(script))
            scripts << script;
    }
    return scripts;
}

// A label is shown in its own letters when they all come from one script
// that the user reads.
bool readable(const QString& label, const QList<QChar::Script>& scripts)
{
    QChar::Script seen = QChar::Script_Unknown;
    for (const char32_t c : label.toUcs4()) {
        const QChar::Script script = QChar::script(c);
        if (script == QChar::Script_Common || script == QChar::Script_Inherited)
            continue;
        // Digits and hyphens are skipped above, so "abc-1" counts as Latin alone, while a Latin
        // "a" followed by a Cyrillic letter fails here.
        if (seen != QChar::Script_Unknown && script != seen)
            return false;
        seen = script;
    }
    return seen == QChar::Script_Unknown || scripts.contains(seen);
}

} // namespace

namespace AddressDisplay {

QString host(const QUrl& url, const QLocale& locale)
{
    const QString ascii = url.host(QUrl::EncodeUnicode);
    if (ascii.isEmpty())
        return ascii;
    const QList<QChar::Script> scripts = readScripts(locale);
    QStringList labels = ascii.split(u'.');
    for (QString& label : labels) {
        if (!label.startsWith(QLatin1String("xn--"), Qt::CaseInsensitive))
            continue;
        // The whitelist of top-level domains is ignored so that readable() alone decides; a label
        // that fails to decode keeps its "xn--" form.
        const QString own = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
        if (!own.isEmpty() && readable(own, scripts))
            label = own;
    }
    return labels.join(u'.');
}

QString site(const QUrl& url, const QLocale& locale)
{
    QString shown = host(url, locale);
    if (shown.contains(u':'))
        shown = u'[' + shown + u']'; // an IPv6 address
    if (url.port() != -1)
        shown += u':' + QString::number(url.port());
    return shown;
}

QString address(const QUrl& url, const QLocale& locale)
{
    // Without a host, as in "mailto:" addresses, there is no authority to rebuild.
    if (url.host().isEmpty())
        return url.toString(QUrl::RemoveUserInfo);
    QString shown;
    if (!url.scheme().isEmpty())
        shown = url.scheme() + u':';
    shown += QLatin1String("//") + site(url, locale);
    // Removing the authority drops user info, host and port together; site() has already supplied
    // the last two.
    return shown + url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

QString escaped(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            shown += QLatin1String("\\u")
                + QStringLiteral("%1").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper();
            break;
        default:
            shown += QString::fromUcs4(&c, 1);
        }
    }
    return shown;
}

} // namespace AddressDisplay
