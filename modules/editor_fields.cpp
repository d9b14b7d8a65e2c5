/*
 * Holds the state of an editor's controls, one State per table entry, looked up by control name.
 * The Open functions fill a control, the edit and set functions change it, and Number(), Check(),
 * Single() and Integer() read numbers back. A number is kept as its text, which may be rounded,
 * and in Stored as the exact value behind that text. Retyping drops Stored, and from then on the
 * text alone decides.
 */
#include "modules/editor_fields.h"

#include "core/i18n/translate.h"
#include "core/text/format_settings.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

bool isNumber(TFieldType type)
{
    return type == TFieldType::Real || type == TFieldType::Integer || type == TFieldType::Spin;
}

// All but Real count as Integer, so Number() on a text control would parse its text as a whole
// number.
TNumberKind kindOf(TFieldType type)
{
    return type == TFieldType::Real ? TNumberKind::Real : TNumberKind::Integer;
}

// An empty caption falls back to the control's name. Caption must not be null, as its first
// character is read.
QString fieldName(const TEditorField& field)
{
    const char* name = *field.Caption ? field.Caption : field.Control;
    return translate(QStringLiteral("*"), name);
}

} // namespace

TEditorFields::TEditorFields(std::span<const TEditorField> table)
    : table_(table), states_(table.size())
{
}

// The match is exact, and a name missing from the table throws instead of giving a default.
std::size_t TEditorFields::position(const QString& control) const
{
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (control == QLatin1String(table_[i].Control))
            return i;
    }
    throw std::out_of_range("no editor field " + control.toStdString());
}

const TEditorField& TEditorFields::Field(const QString& control) const
{
    return table_[position(control)];
}

// Types other than Real round to the nearest whole number, halves away from zero: 2.5 gives "3"
// and -2.5 gives "-3".
QString TEditorFields::NumberText(const TEditorField& field, double value)
{
    if (field.Type != TFieldType::Real)
        return QString::number(std::llround(value));
    return FloatToStrF(value, field.Format, field.Precision, field.Digits,
                       RegionalFormatSettings());
}

void TEditorFields::Open(const QString& control, const QString& text)
{
    State& s = state(control);
    s.Text = s.Opened = s.LastValid = text;
    s.Stored.reset();
    s.OpenedValue.reset();
}

// Keeps Stored in step with the text. If 1.23456 was opened as "1.23", typing "1.234" drops
// Stored, and going back to "1.23" restores the exact 1.23456 from OpenedValue.
void TEditorFields::retype(State& s, const QString& text)
{
    // Without this return, setting the same text again would drop a number that SetNumber() stored
    // under a text other than the opened one.
    if (text == s.Text)
        return;
    s.Text = text;
    if (text == s.Opened)
        s.Stored = s.OpenedValue;
    else
        s.Stored.reset();
}

void TEditorFields::OpenNumber(const QString& control, double value)
{
    Open(control, NumberText(Field(control), value));
    // Must follow Open(), which clears both values.
    state(control).Stored = state(control).OpenedValue = value;
}

void TEditorFields::OpenCheck(const QString& control, bool checked)
{
    state(control).Checked = checked;
}

void TEditorFields::OpenChoice(const QString& control, const QStringList& items, int selected)
{
    State& s = state(control);
    s.Items = items;
    // An index outside the list becomes -1, no selection.
    s.Selected = selected >= 0 && selected < items.size() ? selected : -1;
}

void TEditorFields::OpenOutput(const QString& control, TOutputChoice choice)
{
    State& s = state(control);
    s.Output = std::move(choice);
    s.Items = s.Output.List().Texts();
    s.Selected = s.Output.Selected();
}

QString TEditorFields::Text(const QString& control) const
{
    return state(control).Text;
}

// Only the form of a number is checked here, not its range: in a field from 10 to 20, the "1"
// typed on the way to "15" must pass. The range waits for Check().
TEditValidation TEditorFields::Edit(const QString& control, const QString& text, int caret)
{
    const TEditorField& field = Field(control);
    State& s = state(control);
    TEditValidation outcome;
    if (isNumber(field.Type)) {
        outcome = ValidateNumberText(kindOf(field.Type), text, caret, s.LastValid);
    } else {
        outcome.Text = outcome.LastValid = text;
        outcome.Caret = caret;
    }
    s.LastValid = outcome.LastValid;
    // Takes the outcome's text, not the typed one, so a refused keystroke that restores the
    // present text leaves Stored intact.
    retype(s, outcome.Text);
    return outcome;
}

// The text is not validated, but a later refused keystroke restores it, so a number field must be
// given a text it would accept.
void TEditorFields::SetText(const QString& control, const QString& text)
{
    State& s = state(control);
    retype(s, text);
    s.LastValid = text;
}

void TEditorFields::SetNumber(const QString& control, double value)
{
    SetNumber(control, value, NumberText(Field(control), value));
}

// Opened stays as it was, so Edited() reports a new text as an edit. Setting Stored exempts the
// value from the range test in Check().
void TEditorFields::SetNumber(const QString& control, double value, const QString& text)
{
    State& s = state(control);
    s.Text = s.LastValid = text;
    s.Stored = value;
}

bool TEditorFields::Checked(const QString& control) const
{
    return state(control).Checked;
}

void TEditorFields::SetChecked(const QString& control, bool checked)
{
    state(control).Checked = checked;
}

const QStringList& TEditorFields::Items(const QString& control) const
{
    return state(control).Items;
}

int TEditorFields::Selected(const QString& control) const
{
    return state(control).Selected;
}

void TEditorFields::Select(const QString& control, int item)
{
    State& s = state(control);
    // An output field passes the corrected index on to its choice, so that both selections agree.
    s.Selected = item >= 0 && item < s.Items.size() ? item : -1;
    if (Field(control).Type == TFieldType::Output)
        s.Output.Select(s.Selected);
}

const TOutputChoice& TEditorFields::Output(const QString& control) const
{
    return state(control).Output;
}

// A selection made directly on the returned choice does not update Selected; SameContents()
// compares both, so it still counts as a change.
TOutputChoice& TEditorFields::Output(const QString& control)
{
    return state(control).Output;
}

bool TEditorFields::Visible(const QString& control) const
{
    return state(control).Visible;
}

void TEditorFields::SetVisible(const QString& control, bool visible)
{
    state(control).Visible = visible;
}

bool TEditorFields::ReadOnly(const QString& control) const
{
    return state(control).ReadOnly;
}

void TEditorFields::SetReadOnly(const QString& control, bool readOnly)
{
    state(control).ReadOnly = readOnly;
}

// Visibility, the read-only state and Stored do not count, so a SetNumber() that leaves the text
// as it was is no change.
bool TEditorFields::SameContents(const TEditorFields& other) const
{
    return std::equal(states_.begin(), states_.end(), other.states_.begin(), other.states_.end(),
                      [](const State& a, const State& b) {
                          return a.Text == b.Text && a.Checked == b.Checked &&
                                 a.Selected == b.Selected &&
                                 a.Output.Selected() == b.Output.Selected();
                      });
}

bool TEditorFields::Edited(const QString& control) const
{
    const State& s = state(control);
    return s.Text != s.Opened;
}

// The stored value goes before the text, which may have lost digits. A parsed empty text gives 0;
// a text that NumberOfText() refuses gives no value.
std::optional<double> TEditorFields::Number(const QString& control) const
{
    const State& s = state(control);
    if (s.Stored)
        return s.Stored;
    double value = 0;
    if (!NumberOfText(kindOf(Field(control).Type), s.Text, value))
        return std::nullopt;
    return value;
}

std::optional<TRefusedField> TEditorFields::Check(const QString& control) const
{
    const TEditorField& field = Field(control);
    // A value still in Stored passes even outside the range, so a number the user did not retype
    // does not block OK.
    if (!isNumber(field.Type) || state(control).Stored)
        return std::nullopt;
    const std::optional<double> value = Number(control);
    // Both bounds are included. An emptied field counts as 0 and is refused if Min lies above 0.
    if (value && *value >= field.Min && *value <= field.Max)
        return std::nullopt;
    return TRefusedField{
        QString::fromLatin1(field.Control),
        translate(QStringLiteral("*"), "%1: enter a number from %2 to %3.")
            .arg(fieldName(field), NumberText(field, field.Min), NumberText(field, field.Max))};
}

// Stops at the first refusal in table order. Hidden controls are skipped, as the user could not
// correct them.
std::optional<TRefusedField> TEditorFields::CheckAll() const
{
    for (const TEditorField& field : table_) {
        const QString control = QString::fromLatin1(field.Control);
        if (!Visible(control))
            continue;
        if (std::optional<TRefusedField> refused = Check(control))
            return refused;
    }
    return std::nullopt;
}

float TEditorFields::Single(const QString& control, float decoded) const
{
    const State& s = state(control);
    // An untouched field returns the record's own value, so rounding for display cannot alter it.
    if (s.Stored && s.Text == s.Opened)
        return decoded;
    const std::optional<double> value = Number(control);
    // A number too large for a float, such as 1e39, keeps the decoded value, since its conversion
    // would be undefined.
    return value && std::abs(*value) <= double(std::numeric_limits<float>::max()) ? float(*value)
                                                                                  : decoded;
}

std::int32_t TEditorFields::Integer(const QString& control, std::int32_t decoded) const
{
    const State& s = state(control);
    if (s.Stored && s.Text == s.Opened)
        return decoded;
    const std::optional<double> value = Number(control);
    // For whole-number fields a parsed text fits the cast, as NumberOfText() refuses anything
    // beyond 32 bits; on a Real field the cast would cut off the fraction.
    return value ? std::int32_t(*value) : decoded;
}
