#pragma once
// A field OK refused: its control's object name and the message for the user.

#include <QString>

struct TRefusedField
{
    QString Control;
    QString Message;
};
