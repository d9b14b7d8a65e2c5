/*
 * Moves one regulator component between its stored bytes and the form's fields. opened() decodes
 * the slot into record_ and fills the fields, the Field... handlers keep dependent fields in step
 * while the user types, and apply() gathers the fields into record_ and encodes it. opened() has
 * to run first, because it decides through vreg08_ which layout is in use, and apply() must encode
 * in that same layout. The picked input source is held outside the fields in inputSource_ until
 * apply() stores it.
 */
#include "modules/regulator_editor.h"

#include "core/i18n/translate.h"
#include "core/model/device_generation.h"

#include <cstdlib>
#include <limits>

namespace {

// Real fields end up in float members, so the limit is the largest float, widened to double to
// compare without rounding.
constexpr double kSingleMax = static_cast<double>(std::numeric_limits<float>::max());
// Highest code of each choice; the name lists below hold one entry more, so a list and its limit
// must change together.
constexpr std::uint8_t kLastMode = 2;
constexpr std::uint8_t kLastTransferFunction = 3;
constexpr std::uint8_t kLastRegulatorType = 1;
// Serves both as the field's upper limit and as the divisor that brings larger input back into
// range.
constexpr int kToleranceModulus = 10;

// Numbers show seven significant digits and at least three exponent digits.
constexpr TEditorField number(const char* control, const char* caption, int offset,
                              const char* unit = "")
{
    // The lower limit is the negated maximum, since numeric_limits<float>::min() is the smallest
    // positive normal number, not the most negative one.
    return {control,   caption, offset, TFieldType::Real, -kSingleMax, kSingleMax, unit,
            ffGeneral, 7,       3};
}

// These names repeat the first column of kRegulatorFields. The fields are addressed by them, so
// renaming a control means changing both places.
const QString kMode = QStringLiteral("OperationModeComboBox");
const QString kName = QStringLiteral("RegulatorNameEdit");
const QString kInputValue = QStringLiteral("InputValueEdit");
const QString kInputUnit = QStringLiteral("InputUnitEdit");
const QString kSource = QStringLiteral("RegInputSourceEdit");
const QString kInputBox = QStringLiteral("InputComboBox");
const QString kInputFormula = QStringLiteral("InputCharacteristicLabel");
// Index i stands for coefficient Ki and pairs with Cal0 to Cal3 in opened() and apply().
const QString kInputK[4] = {QStringLiteral("InputK0Edit"), QStringLiteral("InputK1Edit"),
                            QStringLiteral("InputK2Edit"), QStringLiteral("InputK3Edit")};
const QString kOutputValue = QStringLiteral("OutputValueEdit");
const QString kOutputUnit = QStringLiteral("OutputUnitEdit");
const QString kOutputBox = QStringLiteral("OutputComboBox");
const QString kOutputFormula = QStringLiteral("OutputCharacteristicLabel");
const QString kOutputK[4] = {QStringLiteral("OutputK0Edit"), QStringLiteral("OutputK1Edit"),
                             QStringLiteral("OutputK2Edit"), QStringLiteral("OutputK3Edit")};
const QString kRegulatorBox = QStringLiteral("RegulatorComboBox");
const QString kKP = QStringLiteral("RegulatorKPEdit");
const QString kTI = QStringLiteral("RegulatorTIEdit");
const QString kTD = QStringLiteral("RegulatorTDEdit");
const QString kStartUp = QStringLiteral("ResetSetpointEdit");
const QString kTolerance = QStringLiteral("ToleranceEdit");
const QString kLogData = QStringLiteral("LogDataCheckBox");
const QString kNote = QStringLiteral("NoteLabel");

QString shared(const char* source)
{
    return translate(QStringLiteral("*"), source);
}

// The position in the list is the stored OperationMode, so the order must not change.
QStringList modeNames()
{
    return {shared("PID-Regulator"), shared("Analogous Output"), shared("Analogous Input")};
}

// Same order as the formulas below; both are indexed by the stored TransferFunction.
QStringList characteristicNames()
{
    return {shared("Linear"), shared("Quadratic"), shared("Exponential"), shared("Logarithmic")};
}

// Any index outside 0 to 3 gives the text for "invalid" instead of reading past the array.
QString formula(int transferFunction)
{
    static const QString formulas[] = {
        QStringLiteral("y = K1*x + K0"), QStringLiteral("y = K2*x\u00B2 + K1*x + K0"),
        QStringLiteral("y = K1 * EXP(K2*x) + K0"), QStringLiteral("y = K1 * LN(K2*x) + K0")};
    return transferFunction >= 0 && transferFunction <= kLastTransferFunction
               ? formulas[transferFunction]
               : shared("invalid");
}

// Replaces a code above the last known one. Mode byte 7 with last 2 and otherwise 2 becomes 2;
// transfer function byte 7 with last 3 and otherwise 0 becomes 0, Linear. Only the upper end is
// tested, which is enough for the unsigned bytes of a record.
int within(int value, int last, int otherwise)
{
    return value <= last ? value : otherwise;
}

bool isNumberField(const TEditorField& field)
{
    return field.Type == TFieldType::Real || field.Type == TFieldType::Integer;
}

} // namespace

// Position -1 marks controls without a place in the record, such as headings and formulas. Each
// 16-character text takes 17 bytes (18 to 35) and each 8-character one takes 9 (35 to 44), while
// the coefficients follow each other every 4 bytes (71, 75, 79, 83). A wrong offset would
// therefore overlap a neighbour.
const TEditorField kRegulatorFields[30] = {
    {"OperationModeComboBox", "Operation Mode", 0, TFieldType::Choice},
    {"RegulatorNameEdit", "Name", 1, TFieldType::Text, 0, 16},
    {"SensorInputHeading", "Sensor input", -1, TFieldType::Label},
    {"InputValueEdit", "Value", 18, TFieldType::Text, 0, 16},
    {"InputUnitEdit", "Unit", 35, TFieldType::Text, 0, 8},
    // At 18 in the later layout, which carries no input characteristic.
    {"RegInputSourceEdit", "Source", 18, TFieldType::Text},
    {"InputComboBox", "Characteristic", 70, TFieldType::Choice},
    {"InputCharacteristicLabel", "", -1, TFieldType::Label},
    number("InputK0Edit", "K0", 71),
    number("InputK1Edit", "K1", 75),
    number("InputK2Edit", "K2", 79),
    number("InputK3Edit", "K3", 83),
    {"OutputHeading", "Analogous Output", -1, TFieldType::Label},
    {"OutputValueEdit", "Value", 44, TFieldType::Text, 0, 16},
    {"OutputUnitEdit", "Unit", 61, TFieldType::Text, 0, 8},
    {"OutputComboBox", "Characteristic", 87, TFieldType::Choice},
    {"OutputCharacteristicLabel", "", -1, TFieldType::Label},
    number("OutputK0Edit", "K0", 88),
    number("OutputK1Edit", "K1", 92),
    number("OutputK2Edit", "K2", 96),
    number("OutputK3Edit", "K3", 100),
    {"RegulatorHeading", "Regulator", -1, TFieldType::Label},
    {"RegulatorComboBox", "Type", 104, TFieldType::Choice},
    number("RegulatorKPEdit", "KP", 105, "Volt/Volt"),
    number("RegulatorTIEdit", "TI", 109, "sec."),
    number("RegulatorTDEdit", "TD", 113, "sec."),
    number("ResetSetpointEdit", "Start Up", 117, "Volt"),
    {"ToleranceEdit", "Tolerance", 122, TFieldType::Integer, 0, kToleranceModulus, "‰"},
    {"LogDataCheckBox", "Log sensor data", 121, TFieldType::Check},
    {"NoteLabel", "", -1, TFieldType::Label},
};

TVregEditor::TVregEditor() : TComponentEditor(kRegulatorComponentType, kRegulatorFields) {}

TVregEditor::~TVregEditor() = default;

// Decoding goes through this so that an old regulator is read from its revision-0 copy. The
// reference is good only until the next opened(), which discards that copy.
const TComponentInformation& TVregEditor::layoutComponent() const
{
    return vreg08_ ? *vreg08_ : component();
}

// For an old regulator whose slot says revision 3 this gives 0, as the copy's revision counts;
// without a copy it gives the slot's own 3.
std::uint32_t TVregEditor::LayoutRevision() const
{
    return layoutComponent().ComponentRevision;
}

std::optional<QString> TVregEditor::opened()
{
    // Must come first: a copy left from the slot opened before would make layoutComponent() return
    // the wrong component.
    vreg08_.reset();
    // A slot that already says revision 0 needs no copy, even on an old device.
    if (DeviceGeneration(configuration().TOVR_ModuleID.DeviceType).Vreg08Regulators &&
        component().ComponentRevision != 0) {
        // The whole slot is copied so that lowering the revision does not touch the
        // configuration's own slot.
        vreg08_ = std::make_unique<TComponentInformation>(component());
        vreg08_->ComponentRevision = 0;
    }
    // Starts from defaults, so nothing of the component opened before can linger in the record.
    record_ = {};
    DecodeVREGConfiguration(layoutComponent(), record_, language(), byteOrder());
    // Working copy of the source; record_ keeps the decoded index so that changedBeyondFields()
    // can compare the two.
    inputSource_ = record_.RegInputSourceIndex;

    // With revision 0 the user types value and unit and sees the characteristic. Otherwise value
    // and unit only display the picked result, and the source name takes the place of the
    // characteristic.
    const bool ownInput = LayoutRevision() == 0;
    fields_.SetReadOnly(kInputValue, !ownInput);
    fields_.SetReadOnly(kInputUnit, !ownInput);
    // Read-only in both layouts, since the source changes through PickSource() and not by typing.
    fields_.SetReadOnly(kSource, true);
    for (const QString& control :
         {kInputBox, kInputFormula, kLogData, kInputK[0], kInputK[1], kInputK[2], kInputK[3]})
        fields_.SetVisible(control, ownInput);
    fields_.SetVisible(kSource, !ownInput);

    fields_.Open(kName, record_.RegulatorName);
    // An unknown mode is shown as the last one, Analogous Input, whereas unknown characteristics
    // and regulator types below fall back to the first entry.
    fields_.OpenChoice(kMode, modeNames(), within(record_.OperationMode, kLastMode, kLastMode));
    if (ownInput) {
        fields_.Open(kInputValue, record_.InputValue);
        fields_.Open(kInputUnit, record_.InputUnit);
        const TSensorCharacteristic& input = record_.InputCharacteristic;
        const int function = within(input.TransferFunction, kLastTransferFunction, 0);
        fields_.OpenChoice(kInputBox, characteristicNames(), function);
        fields_.Open(kInputFormula, formula(function));
        const float k[] = {input.Cal0, input.Cal1, input.Cal2, input.Cal3};
        for (int i = 0; i < 4; ++i)
            fields_.OpenNumber(kInputK[i], k[i]);
    } else {
        // Value and unit are looked up from the source component here rather than taken from the
        // record.
        showSource(inputSource_);
    }
    fields_.Open(kOutputValue, record_.OutputValue);
    fields_.Open(kOutputUnit, record_.OutputUnit);
    const TSensorCharacteristic& output = record_.OutputCharacteristic;
    const int function = within(output.TransferFunction, kLastTransferFunction, 0);
    fields_.OpenChoice(kOutputBox, characteristicNames(), function);
    fields_.Open(kOutputFormula, formula(function));
    const float k[] = {output.Cal0, output.Cal1, output.Cal2, output.Cal3};
    for (int i = 0; i < 4; ++i)
        fields_.OpenNumber(kOutputK[i], k[i]);
    const TRegulatorCharacteristic& regulator = record_.RegulatorCharacteristic;
    fields_.OpenChoice(kRegulatorBox, {shared("Pseudo-I-Regulator"), shared("PID-Regulator")},
                       within(regulator.RegulatorType, kLastRegulatorType, 0));
    fields_.OpenNumber(kKP, regulator.KP);
    fields_.OpenNumber(kTI, regulator.TI);
    fields_.OpenNumber(kTD, regulator.TD);
    fields_.OpenNumber(kStartUp, record_.StartUpVoltage);
    fields_.OpenNumber(kTolerance, record_.Tolerance);
    // Any non-zero byte counts as checked; apply() writes it back as 1, so a stored 5 becomes 1.
    fields_.OpenCheck(kLogData, record_.LogData != 0);
    fields_.Open(kNote, shared("x = Sensor/Output Voltage in Volts"));
    return std::nullopt;
}

// Has three outcomes: a usable source fills the three texts, a listed but unsuitable component
// leaves them as they are, and an index naming no component clears value and unit. With a
// ComponentCount of 5, both -1 and 7 take the last way.
void TVregEditor::showSource(int source)
{
    QString name;
    if (IsSelectableComponent(source, configuration(), kRegulatorSourceMask, name)) {
        // The record stores only a component, so the texts always come from its first result.
        const TComponentResultText result = GetComponentResultText(configuration(), source, 0);
        fields_.SetText(kInputValue, result.Name);
        fields_.SetText(kInputUnit, result.Unit);
        fields_.SetText(kSource, name);
        return;
    }
    // A listed component that cannot serve as a source changes nothing.
    if (source >= 0 && source < kComponentSlots &&
        std::uint32_t(source) < configuration().TOVR_ModuleID.ComponentCount)
        return;
    fields_.SetText(kInputValue, QString());
    fields_.SetText(kInputUnit, QString());
    fields_.SetText(kSource, QStringLiteral("inalid"));
}

// Only the component of the pick is used; its result and item are not looked at. The record stays
// unchanged until apply().
void TVregEditor::PickSource(const std::optional<TResultSource>& pick)
{
    if (!pick)
        return;
    inputSource_ = pick->Component;
    showSource(inputSource_);
}

// Keeps the formula line in step with its characteristic box and forces the tolerance into range
// at each change.
void TVregEditor::FieldChanged(const QString& control)
{
    if (control == kInputBox)
        fields_.SetText(kInputFormula, formula(fields_.Selected(kInputBox)));
    else if (control == kOutputBox)
        fields_.SetText(kOutputFormula, formula(fields_.Selected(kOutputBox)));
    else if (control == kTolerance) {
        // Per mille, 0 to 10: the magnitude's low byte, above 10 its remainder.
        int tolerance = std::abs(int(fields_.Number(kTolerance).value_or(0))) & 0xFF;
        // Input of -7 gives 7, 10 stays 10, 25 gives 5, and 300 gives 44 after the mask and then
        // 4. No number counts as 0. The result lies within 0 to 10, so running this again on it
        // changes nothing.
        if (tolerance > kToleranceModulus)
            tolerance %= kToleranceModulus;
        fields_.SetNumber(kTolerance, tolerance);
    }
}

// Compares the text, not the value, so "0.0" or "10" stays in place.
void TVregEditor::FieldEntered(const QString& control)
{
    // A field that shows a plain 0 is emptied for typing; leaving it shows 0 again.
    if (isNumberField(fields_.Field(control)) && fields_.Text(control) == QLatin1String("0"))
        fields_.SetText(control, QString());
}

// Counterpart of FieldEntered(): a number field left without a number gets 0, and any other number
// is written back in the field's own format.
void TVregEditor::FieldLeft(const QString& control)
{
    if (isNumberField(fields_.Field(control)))
        fields_.SetNumber(control, fields_.Number(control).value_or(0));
}

// The source index is not held in an editable field, so a new pick has to be detected here. After
// apply() both indices are equal and this gives false again.
bool TVregEditor::changedBeyondFields() const
{
    return inputSource_ != record_.RegInputSourceIndex;
}

// Works on the record that opened() decoded, because the numeric getters take its present values
// as their second argument; resetting record_ beforehand would lose them.
void TVregEditor::apply()
{
    record_.RegulatorName = fields_.Text(kName);
    // In the later layout these two fields hold the name and unit of the picked result, not typed
    // text.
    record_.InputValue = fields_.Text(kInputValue);
    record_.InputUnit = fields_.Text(kInputUnit);
    record_.OutputValue = fields_.Text(kOutputValue);
    record_.OutputUnit = fields_.Text(kOutputUnit);
    record_.RegInputSourceIndex = inputSource_;
    record_.OperationMode = std::uint8_t(within(fields_.Selected(kMode), kLastMode, kLastMode));

    TSensorCharacteristic& input = record_.InputCharacteristic;
    input.TransferFunction =
        std::uint8_t(within(fields_.Selected(kInputBox), kLastTransferFunction, 0));
    // Pointers into record_, so the loop below can assign the separately named Cal members by
    // index.
    float* inputK[] = {&input.Cal0, &input.Cal1, &input.Cal2, &input.Cal3};
    TSensorCharacteristic& output = record_.OutputCharacteristic;
    output.TransferFunction =
        std::uint8_t(within(fields_.Selected(kOutputBox), kLastTransferFunction, 0));
    float* outputK[] = {&output.Cal0, &output.Cal1, &output.Cal2, &output.Cal3};
    for (int i = 0; i < 4; ++i) {
        *inputK[i] = fields_.Single(kInputK[i], *inputK[i]);
        *outputK[i] = fields_.Single(kOutputK[i], *outputK[i]);
    }
    TRegulatorCharacteristic& regulator = record_.RegulatorCharacteristic;
    regulator.RegulatorType =
        std::uint8_t(within(fields_.Selected(kRegulatorBox), kLastRegulatorType, 0));
    regulator.KP = fields_.Single(kKP, regulator.KP);
    regulator.TI = fields_.Single(kTI, regulator.TI);
    regulator.TD = fields_.Single(kTD, regulator.TD);
    record_.StartUpVoltage = fields_.Single(kStartUp, record_.StartUpVoltage);
    record_.Tolerance = std::uint8_t(fields_.Integer(kTolerance, record_.Tolerance));
    record_.LogData = fields_.Checked(kLogData) ? 1 : 0;

    // An old regulator is encoded into its revision-0 copy, and only the configuration bytes go
    // back to the slot. The slot thus keeps the revision number it names, while its bytes stay in
    // the layout they were read in. Encoding straight into component() would present the slot's
    // own revision to the encoder instead.
    if (vreg08_) {
        EncodeVREGConfiguration(record_, *vreg08_, language(), byteOrder());
        component().ComponentConfiguration = vreg08_->ComponentConfiguration;
    } else {
        EncodeVREGConfiguration(record_, component(), language(), byteOrder());
    }
}
