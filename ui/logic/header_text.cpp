/*
 * Builds the texts that identify a data set and describe the active card. The short id and the
 * caption take the device number through the same signed conversion, so they agree on it. The
 * header line picks a pattern by the data set's source and fills it from one common argument list.
 */
#include "ui/logic/header_text.h"

#include "core/i18n/translate.h"
#include "core/text/datetime_text.h"
#include "core/text/format.h"

namespace {

// The serial number was widened with its sign; it is shown as the signed value.
std::int32_t SignedDeviceNumber(const TTOVR_ModuleID& moduleID)
{
    // A device number with the bits 0xFFFFFFFF is shown as -1.
    return static_cast<std::int32_t>(moduleID.DeviceNumber);
}

} // namespace

QString DataSetShortID(const TTOVR_ModuleID& moduleID)
{
    // Device type 3 with number 1201 gives "5-3-1201". Pages compare this text for equality, so a
    // changed format must apply to every data set alike.
    return Format(QStringLiteral("%d-%d-%d"),
                  {5, moduleID.DeviceType, SignedDeviceNumber(moduleID)});
}

QString InstrumentPageCaption(const TTOVR_FileContent& content)
{
    if (!content.ModuleConfiguration)
        return QString();
    const TTOVR_Configuration& configuration = *content.ModuleConfiguration;
    return Format(QStringLiteral("%0:s, %1:d"), {configuration.TOVR_ModuleInfo.ModuleName,
                                                 SignedDeviceNumber(configuration.TOVR_ModuleID)});
}

TPageHeaderTexts TranslatedPageHeaderTexts()
{
    const QString context = QStringLiteral("*");
    const TPageHeaderTexts source;
    return {translate(context, source.File), translate(context, source.DevicePoint),
            translate(context, source.DeviceRange)};
}

QString PageHeaderText(const TTOVR_FileContent* active, int position, int cardCount,
                       const TPageHeaderTexts& texts, const TFormatSettings& settings)
{
    if (!active)
        return QString();
    QString first;
    QString last;
    if (const PTrack root = active->RootTrack()) {
        first = DateTimeToStr(root->FirstTimeStamp, settings);
        last = DateTimeToStr(root->LastTimeStamp, settings);
    }
    QString pattern;
    switch (active->Source) {
    case fstDisk:
        pattern = texts.File;
        break;
    case fstDevice:
        // The formatted texts are compared, not the times, so two instants that look the same on
        // screen are shown as one point.
        pattern = first == last ? texts.DevicePoint : texts.DeviceRange;
        break;
    case fstNone:
        pattern = QStringLiteral("?: %0:s");
        break;
    }
    // The placeholders pick arguments by number, so each pattern uses just those it needs.
    // Position 2 of 5 cards starts with "(2/5) ".
    return Format(QStringLiteral("(%4:d/%3:d) ") + pattern,
                  {active->filename, first, last, cardCount, position});
}
