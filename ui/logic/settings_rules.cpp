/*
 * Tracks three settings, one bit each, in two masks: valid_ for values that may be stored and
 * unchanged_ for values still equal to what begin was given. Each edit handler compares against
 * those initial values, updates its own bit and, for the folder and the default choice, the icons.
 * The OK state and both hints are computed from the masks on request. begin must come first,
 * followed by workDirectoryEdited, because begin touches neither the folder icons nor marks the
 * folder valid.
 */
#include "ui/logic/settings_rules.h"

#include "core/i18n/translate.h"

int DefaultChoiceIndex(int stored)
{
    return stored == kDefaultChoiceWorkspace ? 1 : 0;
}

int DefaultChoiceValue(int index)
{
    switch (index) {
    case 0:
        return kDefaultChoiceLastUsed;
    case 1:
        return kDefaultChoiceWorkspace;
    default:
        return kDefaultChoiceNone;
    }
}

TSettingsMessages TranslatedSettingsMessages()
{
    const QString c = QStringLiteral("TmKestraSettingsForm");
    // The texts are matched to the members of TSettingsMessages by position, so a reordering there
    // must be repeated here.
    return TSettingsMessages{
        translate(c, QStringLiteral("Value was changed; press OK to confirm change.")),
        translate(c, QStringLiteral("Value is unchanged.")),
        translate(c, QStringLiteral("The Value looks valid.")),
        translate(c, QStringLiteral("Folder does not exists.")),
        translate(c, QStringLiteral("Nothing has changed")),
        translate(c, QStringLiteral("There are errors.")),
        translate(c, QStringLiteral("Save changes to the main config in memory")),
        translate(c, QStringLiteral("Discard changes")),
    };
}

TIconState TSettingsFormRules::changedIcon(bool changed) const
{
    return TIconState{changed, changed ? msg_.Changed : msg_.Unchanged};
}

void TSettingsFormRules::begin(const QString& workDirectory, int selectedDirectory,
                               const QString& culture)
{
    iniWorkDirectory_ = workDirectory;
    iniSelected_ = selectedDirectory;
    iniCulture_ = culture;
    unchanged_ = kAll;
    // The folder bit stays clear (1 | 4 = 5, not 7), which keeps OK disabled until
    // workDirectoryEdited reports an existing folder.
    valid_ = DefaultChoice | Language;
    defaultChoiceChanged = changedIcon(false);
    defaultChoiceError = TIconState{false, msg_.Valid};
}

void TSettingsFormRules::workDirectoryEdited(const QString& text, bool folderExists)
{
    const bool changed = text != iniWorkDirectory_;
    workDirectoryChanged = changedIcon(changed);
    set(unchanged_, WorkDirectory, !changed);
    workDirectoryError = TIconState{!folderExists, folderExists ? msg_.Valid : msg_.InvalidFolder};
    set(valid_, WorkDirectory, folderExists);
}

void TSettingsFormRules::defaultChoicePicked(int value)
{
    const bool changed = value != iniSelected_;
    defaultChoiceChanged = changedIcon(changed);
    set(unchanged_, DefaultChoice, !changed);
    set(valid_, DefaultChoice, true);
}

void TSettingsFormRules::languagePicked(const QString& culture)
{
    // No selection stores nothing, so it changes nothing.
    set(unchanged_, Language, culture.isEmpty() || culture == iniCulture_);
}

bool TSettingsFormRules::okEnabled() const
{
    // Editing the folder to another existing one gives valid_ 7 and unchanged_ 5, so OK is
    // enabled; typing the old text back gives unchanged_ 7 and disables it again.
    return valid_ == kAll && unchanged_ != kAll;
}

QString TSettingsFormRules::okHint() const
{
    if (okEnabled())
        return msg_.Ok;
    // An invalid value outranks the lack of changes.
    return valid_ != kAll ? msg_.Error : msg_.NoChange;
}

QString TSettingsFormRules::cancelHint() const
{
    return okEnabled() ? msg_.Cancel : QString();
}
