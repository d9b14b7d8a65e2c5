/*
 * Turns the answers of the first-run set-up into calls on TAppConfig. Two lookups give the German
 * text for a location or a storage kind. FinishConfigWizard prepares the settings where the chosen
 * type calls for it, then hands a location and kind to the location manager and returns its
 * result. ConfirmCancelConfigWizard is the way out without a choice. No state is kept here; what
 * changes is the TAppConfig passed in.
 */
#include "core/settings/config_wizard.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"

// cloNone, like a value outside the enum, leaves the switch and gives an empty string. Without a
// default branch, a compiler that checks enum switches can point out a new location that has no
// text.
QString ConfigLocationChoiceText(TConfigLocation ALocation)
{
    switch (ALocation) {
    case cloSession:
        return QStringLiteral("Nirgends, die Einstellungen sollen nur für die Sitzung gelten");
    case cloAppDir:
        return QStringLiteral(
            "Portabel im Verzeichnis dieses Programms, dort hat das Programm Schreibrechte");
    case cloAppExe:
        return QStringLiteral("Portabel in der Exe selbst (an die Exe anhängen)");
    case cloLocalAppData:
        return QStringLiteral(
            "Lokal im Anwendungsdatenverzeichnis für diesen Benutzer und PC speichern");
    case cloRoamingAppData:
        return QStringLiteral("So speichern, dass sie bei einer Netzwerkanmeldung auf allen PC "
                              "für diesen Benutzer gelten - EMPFOHLEN");
    case cloAllUserAppData:
        return QStringLiteral("Für alle Benutzer des PCs, das geht normalerweise unter 2000 nur "
                              "als Administrator, ab XP ohne");
    case cloRegistryCurUser:
        return QStringLiteral("In der Registry für den aktuellen Benutzer speichern.");
    case cloRegistryAllUsers:
        return QStringLiteral("In der Registry für alle Benutzer des PCs speichern, das geht "
                              "normalerweise nur als Administrator");
    case cloNone:
        break;
    }
    return QString();
}

QString ConfigLocationTypeChoiceText(TConfigLocationType AType)
{
    switch (AType) {
    case cltXmlFile:
        return QStringLiteral(
            "XML-Dateien (Textdateien, standardisiert, manuell bearbeitbar) - EMPFOHLEN");
    case cltIniFile:
        return QStringLiteral("INI-Dateien (Textdateien, Format ist seit 1995 veraltet und "
                              "stammt aus der 16-Bit Zeit)");
    case cltFileStream:
        return QStringLiteral("Proprietäres Format (Schnell zu lesen und zu schreiben, nicht "
                              "manuell bearbeitbar)");
    case cltDefault:
        break;
    }
    return QString();
}

// The two extended arguments count for cftExtended alone: cftAuto called with cloRoamingAppData
// and cltXmlFile still stores to cloLocalAppData as cltIniFile.
bool FinishConfigWizard(TAppConfig& AConfig, TConfigType AType, TConfigLocation AExtendedLocation,
                        TConfigLocationType AExtendedType)
{
    TConfigLocationManager& locations = AConfig.ConfigLocManager();
    switch (AType) {
    case cftAuto:
        AConfig.SetBaseDirectorySource(QStringLiteral("APPDATA"));
        AConfig.LoadStandardSettings();
        // Storing comes last, so an exception from the two steps above leaves the location as it
        // was.
        return locations.SetConfigLocation(cloLocalAppData, cltIniFile);
    case cftPortable:
        AConfig.SetBaseDirectorySource(TAppConfig::kProgramParent);
        AConfig.LoadStandardSettings();
        return locations.SetConfigLocation(cloAppDir, cltIniFile);
    case cftExtended:
        return locations.SetConfigLocation(AExtendedLocation, AExtendedType);
    // Nothing is left to do for this type: AConfig stays untouched and the result is false.
    case cftFinished:
        break;
    }
    return false;
}

bool ConfirmCancelConfigWizard(TAppConfig& AConfig)
{
    MessageRequest request;
    request.caption = translate(kConfigWizardContext, kConfigWizardCancelCaption);
    request.text = translate(kConfigWizardContext, kConfigWizardCancelText);
    request.icon = MessageIcon::Warning;
    request.buttons = MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
    request.defaultButton = MessageButton::Yes;
    // No, Cancel and any other answer keep the wizard open with AConfig unchanged; only Yes
    // reaches CancelConfigWizard.
    if (dialogService().showMessage(request) != MessageButton::Yes)
        return false;
    CancelConfigWizard(AConfig);
    return true;
}
