#pragma once
// The error window of the settings store: a German message that loading (or saving) the
// settings failed, with the reason behind "Details", shown through the dialog service. Its two
// buttons just close it; the caller goes on the same way after either.

#include "core/platform/dialog_service.h"

#include <QString>

inline const QString kConfigErrorCaption = QStringLiteral("Fehler beim Laden der Einstellungen");
inline const QString kConfigErrorText =
    QStringLiteral("Beim Laden der Einstellungen ist ein Fehler aufgetreten!\r\n\r\n"
                   "Sollen die Einstellungen repariert werden?");

MessageButton ShowConfigErrorWin(const QString& AMessage);
