#pragma once
// The older error texts of the instrument side, apart from the result-code messages: one code,
// one text, shown in a message box of a fixed kind and buttons. The instrument list shows code 2
// through it when a reservation fails.

#include "core/platform/dialog_service.h"

#include <QString>
#include <functional>

class QObject;

// The instrument list's error event: shows or handles the message and sets the answer.
using TErrorEvent = std::function<void(QObject* Source, const QString& Error_Message,
                                       unsigned Options, MessageButton& Awnser)>;

// Shows the code's text (translated with the context "*") modally; `text` is the whole text of
// code 0 and is appended to the text of code 64. A code without a text shows an empty error box.
// Returns the button the user chose.
MessageButton ShowErrorDialog(int code, const QString& text);
