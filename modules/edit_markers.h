#pragma once
// The changed and error markers of the editors that check every row while the user types (status
// input, pulser): one pair per row, each on or off with its hint, and the rule of the OK button:
// enabled only while some row changed and no row is wrong.
//
// The window shows a marker faint (opacity 25 of 255) when it is off and opaque when it is on,
// with its hint as tool tip and status text.

#include <QString>
#include <vector>

// The messages of the markers and buttons, translated with the context "*".
QString MarkerChangedText();   // "Value was changed; press OK to confirm change."
QString MarkerUnchangedText(); // "Value is unchanged."
QString MarkerValidText();     // "The Value looks valid."
QString MarkerInvalidText();   // "Invalid content."
// "Text is too long, Max Lenght is: 16, Current Lenght is: 17"
QString MarkerTooLongText(int maxLength, int length);

struct TRowMarkers
{
    bool Changed = false;
    QString ChangedHint;
    bool Wrong = false;
    QString ErrorHint;
};

class TEditMarkers
{
public:
    explicit TEditMarkers(int rows);

    int Rows() const { return int(rows_.size()); }
    const TRowMarkers& Row(int row) const { return rows_.at(std::size_t(row)); }

    // A row checked: `error` empty for a valid value, else the hint of its error marker.
    void SetRow(int row, bool changed, const QString& error = QString());
    // A number that does not convert: both markers on, the row keeps its changed state.
    void SetUnreadable(int row);

    bool AnyChanged() const;
    bool AllValid() const;
    bool OkEnabled() const { return AnyChanged() && AllValid(); }
    // "Save changes to the main config in memory", "There are errors." or "Nothing has changed".
    QString OkHint() const;
    QString CancelHint() const; // "Discard changes"

private:
    std::vector<TRowMarkers> rows_;
    std::vector<bool> unchanged_;
};
