#pragma once
// Numeric edit fields kept valid while the user types. Each keystroke's text is checked against
// a pattern that also admits the partial entries met on the way (a lone sign, "1e", "1e-"); a
// text that does not match, or whose number does not fit the field, is replaced by the field's
// last valid text. Both "." and "," are decimal separators, whatever the regional settings say.
//
// The check is a pure function over the text, the caret and the last valid text; the QLineEdit
// adapter (modules/windows/edit_validators.h) applies its outcome to a field.

#include <QString>

enum class TNumberKind { Integer, Real };

struct TEditValidation
{
    QString Text;          // what the field shows afterwards
    int Caret = 0;         // where its caret stands afterwards
    bool Restored = false; // the text was refused and the last valid text put back
    QString LastValid;     // the last valid text afterwards
    // The number the field now holds; 0 for an empty text. An integer field's value is a whole
    // number within 32 bits. A lone "-" gives -0.
    double Value = 0;
};

// `caret` is the caret position after the keystroke. A refused keystroke puts the caret one
// character left of it (never before the start, never past the restored text).
TEditValidation ValidateNumberText(TNumberKind kind, const QString& text, int caret,
                                   const QString& lastValid);

// The number of a complete text, or false for a text the field would refuse.
bool NumberOfText(TNumberKind kind, const QString& text, double& value);
