#pragma once
// The analogue input editor's logic (component types 1, 2, 4 and 10): input range, names and
// unit, the conversion from the input signal to the value (two calibration points, or a transfer
// function with its coefficients), two alarm levels with their outputs and the two alert flags.
//
// The display follows the record: in two-point mode the range fields show A1 x + A0 at the range
// limits, and editing one of the four two-point fields recomputes A0 and A1 from what they show.
// Values nobody edited keep their decoded bits, coefficients included. The exponential transfer
// function is shown as the results evaluate it: A1 * EXP[A2 * IN] + A0.

#include "evaluation/sensor_configuration.h"
#include "modules/component_editor.h"

#include <QString>
#include <QStringList>

// The texts of one input range.
struct TRangeSettings
{
    QString LowerLimitText;
    QString UpperLimitText;
    QString InputTypeText;
    QString InputRangeText;
    QString InputUnitText;
};

// The range of an input configuration for a component type (1, 2, 4 or 10).
TRangeSettings RangeSettings(std::uint32_t componentType, std::uint8_t inputConfiguration);
// The ranges the input signal box lists for a component type.
QStringList InputRangeTexts(std::uint32_t componentType);
// A range limit as a number: the regional format, or "2^15"; 0 for anything else.
double RangeLimitValue(const QString& text);

// The controls, by the positions of the block layout.
extern const TEditorField kAnalogueInputFields[32];

class TAnalogueInputEditor : public TComponentEditor
{
public:
    TAnalogueInputEditor();

    const TSensorConfiguration& Record() const { return record_; }
    bool TwoPointMode() const;

    void FieldChanged(const QString& control) override;
    void FieldLeft(const QString& control) override;
    void FieldEntered(const QString& control) override;

protected:
    bool accepts(std::uint32_t componentType) const override;
    std::optional<QString> opened() override;
    void apply() override;

private:
    void refresh();
    void calculateTwoPointCalibration();

    TSensorConfiguration record_;
};
