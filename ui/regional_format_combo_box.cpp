/*
 * Turns the chosen row into format settings by looking up its locale name in _snames, and passes
 * the previous and new settings to the handler.
 */
#include "ui/regional_format_combo_box.h"

#include "core/text/locale_format_settings.h"

#include <QSignalBlocker>

TRegionalFormatComboBox::TRegionalFormatComboBox(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this] { Change(); });
}

void TRegionalFormatComboBox::PopulateLocales(const std::vector<TLocaleInfo>& locales)
{
    {
        // Outside listeners get no index changes from a half-filled list; Change runs once
        // afterwards.
        const QSignalBlocker block(this);
        clear();
        _snames.clear();
        for (const TLocaleInfo& locale : locales) {
            addItem(locale.DisplayName, locale.LCID);
            _snames.insert(count() - 1, locale.SName);
        }
        if (count() > 0)
            setCurrentIndex(0);
    }
    Change();
    _filled = true;
}

void TRegionalFormatComboBox::Change()
{
    const int index = currentIndex();
    // An empty list has no current row, so the settings stay and no handler runs.
    if (index < 0)
        return;
    _PreviousFormatSettings = _FormatSettings;
    _FormatSettings = FormatSettingsFromLocale(QLocale(_snames.value(index)));
    if (_F_OnChange)
        _F_OnChange(this, _PreviousFormatSettings, _FormatSettings);
}
