#pragma once
// The first-run wizard's decisions, apart from its window: what finishing does for each set-up,
// and the question when the wizard is closed before that. The program installs the window
// (core/settings/windows) as the hook that TAppConfig calls when it finds no store; tests
// install their own answer.

#include "core/settings/app_config.h"
#include "core/settings/config_location.h"

#include <QString>

enum TConfigType { cftAuto = 0, cftPortable = 1, cftExtended = 2, cftFinished = 3 };

// The translation context of the wizard's texts, which are German; the catalogue gives them in
// the other languages.
inline const QString kConfigWizardContext = QStringLiteral("TfrmConfigWizard");

inline const QString kConfigWizardCancelCaption = QStringLiteral("Einrichtung abbrechen?");
inline const QString kConfigWizardCancelText = QStringLiteral(
    "Soll die Einrichtung wirklich abgebrochen werden?\r\n\r\nIn dem Fall werden "
    "Standardeinstellungen geladen, die nur für diese Sitzung gelten. Diese werden nirgends "
    "gespeichert und beim nächsten Start erscheint dieser Dialog erneut!");

// The wizard's text of a location or kind it offers (or keeps in its table).
QString ConfigLocationChoiceText(TConfigLocation ALocation);
QString ConfigLocationTypeChoiceText(TConfigLocationType AType);

// Normal set-up: base folder from APPDATA, standard settings, stored in the local application
// data. Portable: base folder the parent of the program's folder, stored in the program's
// folder. Extended: only the move to the chosen location and kind. Raises EDirectoryError when
// a standard folder cannot be created (nothing is stored then). Returns whether the settings
// were stored.
bool FinishConfigWizard(TAppConfig& AConfig, TConfigType AType,
                        TConfigLocation AExtendedLocation = cloRoamingAppData,
                        TConfigLocationType AExtendedType = cltIniFile);

// Asks whether to give up the set-up; on Yes the settings stay in memory for this session with
// standard values, and true means the wizard may close.
bool ConfirmCancelConfigWizard(TAppConfig& AConfig);
