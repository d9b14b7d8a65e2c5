/*
 * Keeps the process-wide translations in step with the loaded catalogue and the current culture:
 * loading a file and switching culture both end in install().
 */
#include "core/i18n/dm_localizer.h"

#include "core/platform/debug_output.h"

#include <memory>

TDMLocalizer::TDMLocalizer()
{
    installLocalizer(nullptr);
}

TDMLocalizer::~TDMLocalizer()
{
    installLocalizer(nullptr);
}

QString TDMLocalizer::SetCatalogueFile(const QString& fileName)
{
    catalogueFile_ = fileName;
    const QString error = ReadCatalogueFile(fileName, catalogue_);
    // Runs after a failed read too, so the installed texts follow what catalogue_ now holds.
    install();
    return error;
}

// The result points into catalogue_, so the next SetCatalogueFile() invalidates it.
const TCultureInfo* TDMLocalizer::FindCulture(const QString& name) const
{
    for (const TCultureInfo& culture : catalogue_.Cultures)
        if (culture.Name == name)
            return &culture;
    return nullptr;
}

bool TDMLocalizer::SetCurrentCulture(const QString& name)
{
    if (!FindCulture(name))
        return false;
    if (name == currentCulture_)
        return true;
    currentCulture_ = name;
    install();
    return true;
}

void TDMLocalizer::install()
{
    const auto translations = catalogue_.Translations.constFind(currentCulture_);
    if (translations == catalogue_.Translations.cend() || translations->isEmpty())
        installLocalizer(nullptr);
    else
        installLocalizer(std::make_shared<const Localizer>(*translations));
    // Without Qt's translation its dialogs stay English; the program's own texts still follow.
    const QString qtError = qtTranslations_.apply(currentCulture_);
    if (!qtError.isEmpty())
        DebugOutput(DebugArea::Settings, qtError);
    // Must come last: windows re-translate during this call and need the new translations in
    // place.
    AnnounceLanguageChange();
}
