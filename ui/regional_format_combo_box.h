#pragma once
// A drop-down list of locales whose chosen entry gives the format settings of dates, times and
// numbers.

#include "core/text/format_settings.h"
#include "ui/logic/locale_list.h"

#include <QComboBox>
#include <QHash>
#include <functional>

class TRegionalFormatComboBox : public QComboBox
{
    Q_OBJECT

public:
    using TOnFormatSettingsChange = std::function<void(
        QObject* sender, const TFormatSettings& previous, const TFormatSettings& next)>;

    explicit TRegionalFormatComboBox(QWidget* parent = nullptr);

    // One item per entry, the first selected; runs the change handler.
    void PopulateLocales(const std::vector<TLocaleInfo>& locales);
    const TFormatSettings& FormatSettings() const { return _FormatSettings; }
    bool Filled() const { return _filled; }

    TOnFormatSettingsChange _F_OnChange;

private:
    void Change();

    TFormatSettings _FormatSettings;
    TFormatSettings _PreviousFormatSettings;
    QHash<int, QString> _snames;
    bool _filled = false;
};
