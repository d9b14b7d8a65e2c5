/*
 * Keeps a changed and an error marker for each row and derives the state and hint of the OK button
 * from them. SetRow() and SetUnreadable() record the result of a row's check; AnyChanged() and
 * AllValid() scan those results. The change is held both in the marker and in unchanged_, and only
 * unchanged_ counts for AnyChanged().
 */
#include "modules/edit_markers.h"

#include "core/i18n/translate.h"

#include <algorithm>

namespace {

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

} // namespace

QString MarkerChangedText()
{
    return shared("Value was changed; press OK to confirm change.");
}

QString MarkerUnchangedText()
{
    return shared("Value is unchanged.");
}

QString MarkerValidText()
{
    return shared("The Value looks valid.");
}

QString MarkerInvalidText()
{
    return shared("Invalid content.");
}

// A translation must keep both placeholders spelled as here, since replace() looks for exactly
// these texts.
QString MarkerTooLongText(int maxLength, int length)
{
    // The current length goes in first, as the message was always filled.
    return shared("Text is too long, Max Lenght is: <maxlenght>, Current Lenght is: <lenght>")
        .replace(QStringLiteral("<lenght>"), QString::number(length))
        .replace(QStringLiteral("<maxlenght>"), QString::number(maxLength));
}

// Each row starts unchanged and valid, so OK stays disabled until SetRow() reports a change.
TEditMarkers::TEditMarkers(int rows) : rows_(std::size_t(rows)), unchanged_(std::size_t(rows), true)
{
    for (TRowMarkers& row : rows_) {
        row.ChangedHint = MarkerUnchangedText();
        row.ErrorHint = MarkerValidText();
    }
}

void TEditMarkers::SetRow(int row, bool changed, const QString& error)
{
    // at() throws std::out_of_range for a bad row, negative ones included, before anything is
    // written. This also covers the unchecked index into unchanged_ below, which has the same
    // size.
    TRowMarkers& markers = rows_.at(std::size_t(row));
    markers.Changed = changed;
    markers.ChangedHint = changed ? MarkerChangedText() : MarkerUnchangedText();
    markers.Wrong = !error.isEmpty();
    markers.ErrorHint = error.isEmpty() ? MarkerValidText() : error;
    unchanged_[std::size_t(row)] = !changed;
}

// Leaves unchanged_ alone, so the marker can be on while AnyChanged() does not count the row. OK
// is disabled either way, because Wrong makes AllValid() false until SetRow() clears it.
void TEditMarkers::SetUnreadable(int row)
{
    TRowMarkers& markers = rows_.at(std::size_t(row));
    markers.Changed = true;
    markers.ChangedHint = MarkerInvalidText();
    markers.Wrong = true;
    markers.ErrorHint = MarkerInvalidText();
}

bool TEditMarkers::AnyChanged() const
{
    return std::find(unchanged_.begin(), unchanged_.end(), false) != unchanged_.end();
}

bool TEditMarkers::AllValid() const
{
    return std::none_of(rows_.begin(), rows_.end(), [](const TRowMarkers& r) { return r.Wrong; });
}

QString TEditMarkers::OkHint() const
{
    if (OkEnabled())
        return shared("Save changes to the main config in memory");
    // Errors come first: a wrong row gives the error hint even when no row has changed.
    return AllValid() ? shared("Nothing has changed") : shared("There are errors.");
}

QString TEditMarkers::CancelHint() const
{
    return shared("Discard changes");
}
