/*
 * Fills a message request with the fixed German texts, puts the caller's reason into its details,
 * relabels Yes and Cancel, and returns the button reported by the dialog service.
 */
#include "core/settings/config_error_window.h"

MessageButton ShowConfigErrorWin(const QString& AMessage)
{
    MessageRequest request;
    request.caption = kConfigErrorCaption;
    request.text = kConfigErrorText;
    request.details = AMessage;
    request.icon = MessageIcon::Error;
    request.buttons = MessageButton::Yes | MessageButton::Cancel;
    request.defaultButton = MessageButton::Yes;
    request.buttonTexts = {{MessageButton::Yes, QStringLiteral("Reparieren")},
                           {MessageButton::Cancel, QStringLiteral("Abbrechen")}};
    return dialogService().showMessage(request);
}
