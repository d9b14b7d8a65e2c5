#pragma once
// The texts an instrument page shows about its data sets: the short id that gathers the data sets
// of one instrument on one page, the page caption, and the header line with the active card's
// position and origin.

#include "core/model/records.h"
#include "core/text/format_settings.h"

#include <QString>

// Format("%d-%d-%d", 5, device type, device number); the number as the block's signed value.
QString DataSetShortID(const TTOVR_ModuleID& moduleID);

// Format("%0:s, %1:d", module name, device number).
QString InstrumentPageCaption(const TTOVR_FileContent& content);

// The header patterns, translated once when a page is made.
struct TPageHeaderTexts
{
    QString File = QStringLiteral("File: %0:s");
    QString DevicePoint = QStringLiteral("Device: %1:s");
    QString DeviceRange = QStringLiteral("Device: %1:s - %2:s");
};
TPageHeaderTexts TranslatedPageHeaderTexts();

// "(position/count) " and the origin: the file name of a saved or opened data set, the time (or
// the period) of a read-out not yet saved; the times as short date and long time, the time left
// out at midnight. `active` is nullptr, and the text empty, when the page holds no card;
// `position` counts from 1.
QString PageHeaderText(const TTOVR_FileContent* active, int position, int cardCount,
                       const TPageHeaderTexts& texts, const TFormatSettings& settings);
