#pragma once
// What a component's result calculation gives: its result values with their raw bytes, the name
// and unit of a result, and the messages owed to the user. Producers and readers that need no
// dispatcher include this alone.

#include "core/model/records.h"

#include <QString>
#include <QStringList>
#include <vector>

struct TComponentResultValue
{
    TResult Result;
    TBasicData BasicData; // raw bytes; only spectrometer results carry any
};
using TComponentResultList = std::vector<TComponentResultValue>;

// Messages the result calculation owes the user, each shown at most once per data-file read:
// one bad calibration must not raise a message box for every stored value.
class TCalculationNotices
{
public:
    // Shows the translated message through the dialog service unless this one was shown already.
    void showOnce(const QString& sourceText);

private:
    QStringList shown_;
};

struct TResultName
{
    QString Value;
    QString Unit;
    int Count = 0; // the component's number of results
};
