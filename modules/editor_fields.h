#pragma once
// The kit the module configuration editors are built from. An editor describes its controls once,
// in a table of TEditorField rows (control name, caption, block offset, type, range, unit, number
// format); its logic class keeps the controls' state in a TEditorFields over that table, and its
// window lets TFieldForm (modules/windows/field_form.h) lay the rows out and bind each control
// to its state by name. How an editor uses it:
//
//     const TEditorField kPulserFields[] = {
//         {"edtInterval", "Interval (ms)", 2, TFieldType::Integer, 0, 65535, "ms"}, ...};
//     // opening (logic class):   fields_.OpenNumber("edtInterval", decoded.Interval);
//     // each keystroke (window): fields_.Edit(name, text, caret)  (through TFieldForm)
//     // OK (logic class):        record.Interval = fields_.Integer("edtInterval", decoded);
//     //                          then the encoder of evaluation/ writes the block.
//
// Numbers are shown through core/text's float texts in the regional format and read the way the
// edit validators read them (modules/edit_validation.h): "1,5" and "1.5" are both 1.5, whatever
// the region, and an empty field is 0. A number the user did not edit gives back the value it
// was opened with, bit for bit, so opening and OK never round a stored value.
//
// Captions and units are English source texts; the window translates them with the context "*".

#include "core/text/float_text.h"
#include "modules/edit_validation.h"
#include "modules/output_list.h"
#include "modules/refused_field.h"

#include <QString>
#include <QStringList>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

enum class TFieldType {
    Text,    // QLineEdit; Max is the most characters the block holds
    Real,    // QLineEdit through the real validator; Min..Max the range OK accepts
    Integer, // QLineEdit through the integer validator; Min..Max the range OK accepts
    Spin,    // QSpinBox over Min..Max
    Check,   // QCheckBox; the caption is the box's own text
    Choice,  // QComboBox of items the logic class gives
    Output,  // QComboBox of an output list (TOutputChoice)
    Radio,   // a row of radio buttons, items the logic class gives
    Label,   // a text the logic class sets (a formula, a source), read-only
};

struct TEditorField
{
    const char* Control; // object name of the control; the key of its state
    const char* Caption; // label text; "" joins the control to the row above
    int Offset;          // position in the block layout the table describes; -1: not stored
    TFieldType Type;
    double Min = 0;
    double Max = 0;
    const char* Unit = ""; // shown after the control
    TFloatFormat Format = ffGeneral;
    int Precision = 15;
    int Digits = 0;
};

class TEditorFields
{
public:
    explicit TEditorFields(std::span<const TEditorField> table);

    std::span<const TEditorField> Table() const { return table_; }
    // The row of a control; throws std::out_of_range for a name the table does not hold.
    const TEditorField& Field(const QString& control) const;

    // Opening: the text shown becomes the field's opening text and its last valid text.
    void Open(const QString& control, const QString& text);
    // A number in the field's format (Real) or in decimal (Integer, Spin), in the regional
    // format; later reads give `value` back as long as the text stays as shown.
    void OpenNumber(const QString& control, double value);
    // The blocks store most numbers in single precision.
    template <std::same_as<float> Single> void OpenNumber(const QString& control, Single value)
    {
        OpenNumber(control, static_cast<double>(value));
    }
    void OpenCheck(const QString& control, bool checked);
    void OpenChoice(const QString& control, const QStringList& items, int selected);
    void OpenOutput(const QString& control, TOutputChoice choice);

    QString Text(const QString& control) const;
    // A keystroke: text fields take the text as typed; number fields go through the validator,
    // which may put the last valid text back. Returns what the field shows afterwards.
    TEditValidation Edit(const QString& control, const QString& text, int caret);
    // The program rewrites a field (a handler, a template): no validation, the text counts as
    // typed when it differs from the opening text.
    void SetText(const QString& control, const QString& text);
    // Rewrites a number field from a value in its format; reads give `value` back.
    void SetNumber(const QString& control, double value);
    // The same with a text of the program's own that stands for `value` ("2^15").
    void SetNumber(const QString& control, double value, const QString& text);

    bool Checked(const QString& control) const;
    void SetChecked(const QString& control, bool checked);
    const QStringList& Items(const QString& control) const;
    int Selected(const QString& control) const;
    void Select(const QString& control, int item);
    const TOutputChoice& Output(const QString& control) const;
    TOutputChoice& Output(const QString& control);

    bool Visible(const QString& control) const;
    void SetVisible(const QString& control, bool visible);
    bool ReadOnly(const QString& control) const;
    void SetReadOnly(const QString& control, bool readOnly);

    // The text differs from the text the field was opened with.
    bool Edited(const QString& control) const;
    // Every control shows what it shows in `other` (texts, ticks, items chosen).
    bool SameContents(const TEditorFields& other) const;
    // The number a field holds now: its stored value while unchanged, else the text read as the
    // validator reads it (0 when empty; nothing for a text the validator would refuse).
    std::optional<double> Number(const QString& control) const;

    // OK: the number checked against the field's range; a refusal names the field.
    std::optional<TRefusedField> Check(const QString& control) const;
    // The first field of the table that Check refuses (visible fields only).
    std::optional<TRefusedField> CheckAll() const;
    // Values for the record. An unedited field gives back `decoded` unchanged.
    float Single(const QString& control, float decoded) const;
    std::int32_t Integer(const QString& control, std::int32_t decoded) const;

    // The text of a number in a field's format and the regional format.
    static QString NumberText(const TEditorField& field, double value);

private:
    struct State
    {
        QString Text;
        QString Opened;
        QString LastValid;
        std::optional<double> Stored; // the value behind the text while it is as stored
        std::optional<double> OpenedValue;
        bool Checked = false;
        QStringList Items;
        int Selected = -1;
        TOutputChoice Output;
        bool Visible = true;
        bool ReadOnly = false;
    };

    std::size_t position(const QString& control) const;
    // A new text: the value behind it is known again once the text is back as opened.
    static void retype(State& s, const QString& text);
    State& state(const QString& control) { return states_[position(control)]; }
    const State& state(const QString& control) const { return states_[position(control)]; }

    std::span<const TEditorField> table_;
    std::vector<State> states_;
};
