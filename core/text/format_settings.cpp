/*
 * Keeps one shared set of regional settings that the setter replaces as a whole, beside a neutral
 * set that stays constant.
 */
#include "core/text/format_settings.h"

namespace {

TFormatSettings& regionalSettings()
{
    static TFormatSettings settings;
    return settings;
}

} // namespace

const TFormatSettings& DefaultFormatSettings()
{
    static const TFormatSettings settings;
    return settings;
}

const TFormatSettings& RegionalFormatSettings()
{
    return regionalSettings();
}

void SetRegionalFormatSettings(const TFormatSettings& settings)
{
    regionalSettings() = settings;
}
