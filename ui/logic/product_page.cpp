/*
 * Builds the product page link by taking a translated base address and appending the encoded
 * program name and version.
 */
#include "ui/logic/product_page.h"

#include "core/i18n/translate.h"
#include "core/text/format.h"

#include <QUrl>

namespace {

// Percent-encoding leaves only ASCII, so the Latin-1 conversion loses nothing: "A&B 1" becomes
// "A%26B%201".
QString QueryValue(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QString ProductPageAddress()
{
    // Translators give each language its own page; the query parameters follow it.
    return translate(QStringLiteral("TV4Main"),
                     QStringLiteral("https://www.quelt.example/mkestra4/?source=program"));
}

// The appended text starts with "&", so the address must already contain a "?" with a first
// parameter, in every translation too.
QString ProductPageUrl(const QString& address, const QString& programName, const QString& version)
{
    return address + Format(QStringLiteral("&appName=%s&appVersion=%s"),
                            {QueryValue(programName), QueryValue(version)});
}
