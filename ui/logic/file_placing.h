#pragma once
// Placing data sets on the instrument pages: every data set goes to the page of its instrument
// (equal short id), or to a new page after the others. A data set that failed to load, has no
// tracks or no short id is never placed: it would give a page without a caption that adopts the
// next data set of any instrument.

#include "core/model/records.h"

#include <QString>
#include <vector>

// The data set can be shown on a page.
bool IsPlaceable(const TTOVR_FileContent& content);

// A page takes a placeable data set of its own instrument; a page without a short id yet takes
// the first one it is handed.
bool PageTakesDataSet(const QString& pageShortID, const TTOVR_FileContent& content);

// The pages as the placing sees them; the main window's page control implements it.
class TPlacingTarget
{
public:
    virtual ~TPlacingTarget() = default;
    virtual int pageCount() const = 0;
    // The page at `index` takes the data set as a new active card; false when it does not (or is
    // no instrument page).
    virtual bool offerDataSet(int index, const TTOVR_FileContent& content) = 0;
    // A new page after the others, holding the data set; it is not made the active page.
    virtual void addPage(const TTOVR_FileContent& content) = 0;
};

// Places every data set of the list in order and returns the failure text: a line break, "-->"
// and the file name for each data set that could not be placed, followed by ": " and the reason
// when it failed to load with one.
QString PlaceDataSets(const std::vector<TTOVR_FileContent>& list, TPlacingTarget& target);

// "Could not load the following Files:" (translated) and the failure text.
QString LoadFailureMessage(const QString& failureText);
