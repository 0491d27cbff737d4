#include "addressdisplay.h"

#include <QList>
#include <QStringList>

#include <unicode/uset.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <memory>

namespace {

// ICU's spoof checker (Unicode's security mechanisms for identifiers), set
// up once as browsers use it: the label must keep to the scripts of one
// writing system ("highly restrictive": one script, or Latin with the
// scripts Chinese, Japanese or Korean are written in), to the characters
// recommended for identifiers, with no invisible characters and no digits
// of different systems.
class SpoofChecker
{
public:
    SpoofChecker()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_checker.reset(uspoof_open(&status));
        uspoof_setRestrictionLevel(m_checker.get(), USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(m_checker.get(),
            USPOOF_RESTRICTION_LEVEL | USPOOF_CHAR_LIMIT | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS
                | USPOOF_HIDDEN_OVERLAY,
            &status);
        uspoof_setAllowedChars(m_checker.get(), uspoof_getRecommendedSet(&status), &status);
        m_valid = U_SUCCESS(status);
    }

    // The label passes the checks above, and its confusable skeleton (what it
    // looks like, letter by letter) is not all ASCII: a label that looks
    // like one written in ASCII letters ("\u0261oogle", "l\u0131nkedin") is
    // a look-alike of that name.
    bool passes(const QString& label) const
    {
        if (!m_valid)
            return false;
        const auto* text = reinterpret_cast<const UChar*>(label.utf16());
        const auto length = static_cast<int32_t>(label.size());
        UErrorCode status = U_ZERO_ERROR;
        if (uspoof_check2(m_checker.get(), text, length, nullptr, &status) != 0
            || U_FAILURE(status))
            return false;
        QString skeleton(label.size() * 4 + 16, Qt::Uninitialized);
        int32_t made = 0;
        for (int tries = 0; tries < 2; ++tries) {
            status = U_ZERO_ERROR;
            made = uspoof_getSkeleton(m_checker.get(), 0, text, length,
                reinterpret_cast<UChar*>(skeleton.data()), static_cast<int32_t>(skeleton.size()),
                &status);
            if (status != U_BUFFER_OVERFLOW_ERROR)
                break;
            skeleton.resize(made);
        }
        if (U_FAILURE(status))
            return false;
        skeleton.truncate(made);
        return std::any_of(
            skeleton.cbegin(), skeleton.cend(), [](QChar c) { return c.unicode() >= 0x80; });
    }

private:
    struct Close {
        void operator()(USpoofChecker* checker) const { uspoof_close(checker); }
    };
    std::unique_ptr<USpoofChecker, Close> m_checker;
    bool m_valid = false;
};

const SpoofChecker& spoofChecker()
{
    static const SpoofChecker checker;
    return checker;
}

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

// Characters that hide or reorder the text around them, or pass for a space:
// controls, format characters (the bidirectional ones among them), line and
// paragraph separators and every space but the plain one.
bool hides(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return c != U' ';
    default:
        return false;
    }
}

// The part of an address after its host, each such character %-escaped as
// the address carries it, so that the text still stands for the same address.
QString hiddenEncoded(const QString& rest)
{
    // Long addresses are common here (pages push them): one pass that copies
    // nothing while there is nothing to escape.
    QString shown;
    qsizetype copied = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        char32_t c = rest.at(i).unicode();
        qsizetype width = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < rest.size() && rest.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(rest.at(i), rest.at(i + 1));
            width = 2;
        }
        if (hides(c)) {
            shown += QStringView(rest).mid(copied, i - copied);
            shown += QString::fromLatin1(rest.mid(i, width).toUtf8().toPercentEncoding());
            copied = i + width;
        }
        i += width - 1;
    }
    if (copied == 0)
        return rest;
    shown += QStringView(rest).mid(copied);
    return shown;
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
        const QString own = QUrl::fromAce(label.toLatin1(), QUrl::IgnoreIDNWhitelist);
        if (!own.isEmpty() && readable(own, scripts) && spoofChecker().passes(own))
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
    if (url.host().isEmpty())
        return hiddenEncoded(url.toString(QUrl::RemoveUserInfo));
    QString shown;
    if (!url.scheme().isEmpty())
        shown = url.scheme() + u':';
    shown += QLatin1String("//") + site(url, locale);
    return shown + hiddenEncoded(url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority));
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
