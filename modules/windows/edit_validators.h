#pragma once
// The validators applied to QLineEdit fields: called from a field's textEdited handler, they put
// a refused keystroke's field back to its last valid text and return the number the field holds.
//
// An editor owns one TEditRecent per opening and seeds it with its fields once it has filled
// them (fills run under QSignalBlocker and never reach a validator): a field's first keystroke
// is then checked against the text it was opened with.

#include "modules/edit_validation.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <initializer_list>

class QLineEdit;
class QObject;
class QWidget;

// The last valid text of each field, keyed by the field itself (object names may be empty).
class TEditRecent
{
public:
    void Seed(std::initializer_list<const QLineEdit*> edits);
    // A field that was never seeded is entered with its current text.
    QString LastValid(const QLineEdit& edit) const;
    void SetLastValid(const QLineEdit& edit, const QString& text);

private:
    QHash<const QObject*, QString> texts_;
};

double ValidateRealEdit(QLineEdit& edit, TEditRecent& recent);
std::int32_t ValidateIntegerEdit(QLineEdit& edit, TEditRecent& recent);

// Left plus width.
int GetControlRight(const QWidget& control);
// A control anchored to the left edge keeps its left and takes the width x - left; any other
// keeps its width and moves so that its right edge is x.
void SetControlRight(QWidget& control, int x, bool anchoredLeft);
