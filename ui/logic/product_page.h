#pragma once
// The product page that the welcome picture opens: a translatable address with the program's
// name and version appended as query parameters.

#include <QString>

// The product page address of the current language.
QString ProductPageAddress();

// The address followed by Format("&appName=%s&appVersion=%s", name, version), the name and
// version percent-encoded as query values (a blank or "&" in them must not cut the query).
QString ProductPageUrl(const QString& address, const QString& programName, const QString& version);
