/*
 * Edits a status input's texts, its three alarm limits with their outputs, and its two alarm
 * flags. opened() decodes the component into record_ and fills the fields, check() marks what
 * differs from record_ after each change, and apply() writes the fields into record_ and encodes
 * it. Templates bypass the record: saving reads the fields and loading sets them, so a loaded
 * template reaches the component only through apply(). The parallel arrays share one index order,
 * which ties fields, file keys and marker rows together.
 */
#include "modules/status_input_editor.h"

#include "core/i18n/translate.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace {

constexpr int kTextLength = 16;
// The largest 32-bit count is exact as a double, so the limit does not round past what the record
// can hold.
constexpr double kCountMax = std::numeric_limits<std::int32_t>::max();
// The two bits have opposite senses: this one set means the automatic reset is off, the next one
// set means confirmation is on.
constexpr std::uint8_t kAutoResetOff = 1;
constexpr std::uint8_t kConfirmationOn = 2;
// Positions in the list of enabledDisabled(), not flag values; its order must match.
constexpr int kEnabled = 0;
constexpr int kDisabled = 1;

// Index 0 to 3 is also the index in kTextKeys, in the decoded texts of opened() and check(), and
// the marker row.
const QString kTexts[4] = {QStringLiteral("edtName"), QStringLiteral("edtTextActive"),
                           QStringLiteral("edtTextInactive"), QStringLiteral("edtTextTransition")};
// Order is active, inactive, transitions, shared with kOutputs, kCountKeys and kIndexKeys; one
// loop index runs through them all.
const QString kCounts[3] = {QStringLiteral("edtSpinAlarmActiveCount"),
                            QStringLiteral("edtSpinAlarmInactiveCount"),
                            QStringLiteral("edtSpinAlarmTransitionsCount")};
const QString kOutputs[3] = {QStringLiteral("cbbAlarmActiveOutputIndex"),
                             QStringLiteral("cbbAlarmInactiveOutputIndex"),
                             QStringLiteral("cbbAlarmTransitionsOutputIndex")};
const QString kReset = QStringLiteral("grpRadioAlarmReset");
const QString kConfirmation = QStringLiteral("grpRadioAlarmConfirmation");

// Section and keys of the template file. Renaming one makes templates saved under the old name
// report it as missing.
const QString kSection = QStringLiteral("DIN");
const QString kTextKeys[4] = {QStringLiteral("Name"), QStringLiteral("TextActive"),
                              QStringLiteral("TextInactive"), QStringLiteral("TextTransition")};
const QString kCountKeys[3] = {QStringLiteral("AlarmActiveTime"),
                               QStringLiteral("AlarmInactiveTime"),
                               QStringLiteral("AlarmTransitionTime")};
const QString kIndexKeys[3] = {QStringLiteral("AlarmActiveIndex"),
                               QStringLiteral("AlarmInactiveIndex"),
                               QStringLiteral("AlarmTransitionIndex")};
const QString kResetKey = QStringLiteral("AlarmAutoReset");
const QString kConfirmationKey = QStringLiteral("AlarmConfirmation");
// Shown in a text field whose key the template lacks, so the gap is visible to the user.
const QString kMissingText = QStringLiteral("-error-");

QStringList enabledDisabled()
{
    return {translate(QStringLiteral("*"), "Enabled"), translate(QStringLiteral("*"), "Disabled")};
}

} // namespace

// Both radio groups name position 83, because their settings are two bits of one byte. The active
// count starts at 0, the other two at -1, which also decides what a missing template value becomes
// in LoadTemplate().
const TEditorField kStatusInputFields[12] = {
    {"edtName", "Name", 0, TFieldType::Text, 0, kTextLength},
    {"edtTextActive", "Text IF Active", 17, TFieldType::Text, 0, kTextLength},
    {"edtTextInactive", "Text IF Inactive", 34, TFieldType::Text, 0, kTextLength},
    {"edtTextTransition", "Transition Text", 51, TFieldType::Text, 0, kTextLength},
    {"edtSpinAlarmActiveCount", "Alarm after X Seconds Active", 68, TFieldType::Spin, 0, kCountMax},
    {"cbbAlarmActiveOutputIndex", "", 80, TFieldType::Output},
    {"edtSpinAlarmInactiveCount", "Alarm after X Seconds Inactive", 72, TFieldType::Spin, -1,
     kCountMax},
    {"cbbAlarmInactiveOutputIndex", "", 81, TFieldType::Output},
    {"edtSpinAlarmTransitionsCount", "Alarm after X Transitions", 76, TFieldType::Spin, -1,
     kCountMax},
    {"cbbAlarmTransitionsOutputIndex", "", 82, TFieldType::Output},
    {"grpRadioAlarmReset", " Auto Alarm Reset", 83, TFieldType::Radio},
    {"grpRadioAlarmConfirmation", "Alarm Confirmation", 83, TFieldType::Radio},
};

// The position of a control is its marker row and must agree with the rows set in check(): texts 0
// to 3, counts 4 to 6, reset 7, confirmation 8. The output boxes are absent because each shares
// the row of its count.
const std::vector<QString>& TDinEditor::MarkerControls()
{
    static const std::vector<QString> controls = {kTexts[0],  kTexts[1],  kTexts[2],
                                                  kTexts[3],  kCounts[0], kCounts[1],
                                                  kCounts[2], kReset,     kConfirmation};
    return controls;
}

TDinEditor::TDinEditor() : TComponentEditor(kStatusInputComponentType, kStatusInputFields) {}

std::optional<QString> TDinEditor::opened()
{
    // Clears the values of the component opened before, so none survives the decoding.
    record_ = {};
    DecodeStatusInputConfiguration(component(), record_, language(), byteOrder());
    const QString texts[4] = {record_.InputName, record_.ActiveText, record_.InactiveText,
                              record_.TransitionText};
    for (int i = 0; i < 4; ++i)
        fields_.Open(kTexts[i], texts[i]);
    const std::int32_t counts[3] = {record_.ActiveAlarm, record_.InactiveAlarm,
                                    record_.TransitionAlarm};
    const std::int8_t indexes[3] = {record_.ActiveAlarmIndex, record_.InactiveAlarmIndex,
                                    record_.TransitionAlarmIndex};
    // One list, built from the current configuration, serves all three output boxes.
    const TOutputList outputs(configuration(), true);
    for (int i = 0; i < 3; ++i) {
        fields_.OpenNumber(kCounts[i], counts[i]);
        fields_.OpenOutput(kOutputs[i], TOutputChoice(outputs, indexes[i], true));
    }
    // Flags 0 show reset enabled and confirmation disabled; flags 3 show the reverse.
    fields_.OpenChoice(kReset, enabledDisabled(),
                       record_.AlertFlags & kAutoResetOff ? kDisabled : kEnabled);
    fields_.OpenChoice(kConfirmation, enabledDisabled(),
                       record_.AlertFlags & kConfirmationOn ? kEnabled : kDisabled);
    // Comes after all fields are filled, since check() reads every one of them; the new markers
    // drop the rows of the previous component.
    markers_ = TEditMarkers(kMarkerRows);
    check();
    return std::nullopt;
}

// Whichever control changed, all rows are worked out again, so the name is not needed.
void TDinEditor::FieldChanged(const QString&)
{
    check();
}

// Compares with record_ and not with the previous input, so typing the old value back removes the
// mark.
void TDinEditor::check()
{
    const QString decodedTexts[4] = {record_.InputName, record_.ActiveText, record_.InactiveText,
                                     record_.TransitionText};
    for (int i = 0; i < 4; ++i) {
        const QString text = fields_.Text(kTexts[i]);
        // A text of 17 characters also gets a message naming the limit 16 and its length 17; an
        // empty message means the length fits.
        markers_.SetRow(i, text != decodedTexts[i],
                        text.size() > kTextLength ? MarkerTooLongText(kTextLength, int(text.size()))
                                                  : QString());
    }
    const std::int32_t counts[3] = {record_.ActiveAlarm, record_.InactiveAlarm,
                                    record_.TransitionAlarm};
    for (int i = 0; i < 3; ++i) {
        // The row is marked if either the count or its output choice has changed.
        const bool changed = fields_.Integer(kCounts[i], counts[i]) != counts[i] ||
                             fields_.Output(kOutputs[i]).Changed();
        markers_.SetRow(4 + i, changed);
    }
    // Turns the flags into list positions by the same rule as opened(); the two must agree, or an
    // untouched component would show as changed.
    const int reset = record_.AlertFlags & kAutoResetOff ? kDisabled : kEnabled;
    const int confirmation = record_.AlertFlags & kConfirmationOn ? kEnabled : kDisabled;
    markers_.SetRow(7, fields_.Selected(kReset) != reset);
    markers_.SetRow(8, fields_.Selected(kConfirmation) != confirmation);
}

void TDinEditor::apply()
{
    record_.InputName = fields_.Text(kTexts[0]);
    record_.ActiveText = fields_.Text(kTexts[1]);
    record_.InactiveText = fields_.Text(kTexts[2]);
    record_.TransitionText = fields_.Text(kTexts[3]);
    // The record's present count goes along as the second argument, so record_ must still hold the
    // decoded values here.
    record_.ActiveAlarm = fields_.Integer(kCounts[0], record_.ActiveAlarm);
    record_.InactiveAlarm = fields_.Integer(kCounts[1], record_.InactiveAlarm);
    record_.TransitionAlarm = fields_.Integer(kCounts[2], record_.TransitionAlarm);
    record_.ActiveAlarmIndex = std::int8_t(fields_.Output(kOutputs[0]).Index());
    record_.InactiveAlarmIndex = std::int8_t(fields_.Output(kOutputs[1]).Index());
    record_.TransitionAlarmIndex = std::int8_t(fields_.Output(kOutputs[2]).Index());
    // The byte is built from the two groups alone: reset disabled gives 1, confirmation enabled
    // gives 2, both together 3, neither 0.
    record_.AlertFlags =
        std::uint8_t((fields_.Selected(kReset) == kDisabled ? kAutoResetOff : 0) |
                     (fields_.Selected(kConfirmation) == kEnabled ? kConfirmationOn : 0));
    // From here on record_ holds the applied values, so a later check() measures changes against
    // them.
    EncodeStatusInputConfiguration(record_, component(), language(), byteOrder());
}

// Saves what the fields show now, including edits not yet applied; neither record_ nor the
// component changes.
bool TDinEditor::SaveTemplate(const QString& fileName, QString& message) const
{
    return SaveTemplateFile(
        fileName, configuration().TOVR_ModuleID,
        [&](CustomIniFile& ini) {
            for (int i = 0; i < 4; ++i)
                ini.WriteString(kSection, kTextKeys[i], fields_.Text(kTexts[i]));
            const std::int32_t counts[3] = {record_.ActiveAlarm, record_.InactiveAlarm,
                                            record_.TransitionAlarm};
            for (int i = 0; i < 3; ++i)
                ini.WriteInteger(kSection, kCountKeys[i], fields_.Integer(kCounts[i], counts[i]));
            for (int i = 0; i < 3; ++i)
                ini.WriteInteger(kSection, kIndexKeys[i], fields_.Output(kOutputs[i]).Index());
            // Stored as "enabled" in both cases, unlike the flag bits: AlarmAutoReset is true when
            // its bit is clear.
            ini.WriteBool(kSection, kResetKey, fields_.Selected(kReset) == kEnabled);
            ini.WriteBool(kSection, kConfirmationKey, fields_.Selected(kConfirmation) == kEnabled);
        },
        message);
}

// Sets the fields only. A missing key does not stop the loading: its field gets a default and the
// key is listed in the message.
TTemplateLoad TDinEditor::LoadTemplate(const QString& fileName, QString& message)
{
    // An unreadable file ends here, before any field has been touched.
    const std::optional<MemIniFile> ini = ReadTemplateFile(fileName, message);
    if (!ini)
        return TTemplateLoad::Failed;
    QStringList missing;
    // Tests for a key and notes it when absent, so each use below both picks the default and
    // builds the list of missing keys.
    auto present = [&](const QString& key) {
        if (ini->ValueExists(kSection, key))
            return true;
        missing << key;
        return false;
    };
    for (int i = 0; i < 4; ++i)
        fields_.SetText(kTexts[i], present(kTextKeys[i])
                                       ? ini->ReadString(kSection, kTextKeys[i], {})
                                       : kMissingText);
    for (int i = 0; i < 3; ++i) {
        const TEditorField& field = fields_.Field(kCounts[i]);
        const int count =
            present(kCountKeys[i]) ? ini->ReadInteger(kSection, kCountKeys[i], -1) : -1;
        // Limits the count to the field's range: a missing or stored -1 becomes 0 for the active
        // count and stays -1 for the other two. The comparison runs in double because the limits
        // are doubles; the cast back gives plain digits without a fraction or exponent.
        fields_.SetText(kCounts[i],
                        QString::number(qint64(std::clamp(double(count), field.Min, field.Max))));
        const int index =
            present(kIndexKeys[i]) ? ini->ReadInteger(kSection, kIndexKeys[i], -1) : -1;
        // The file holds the output's index, the box needs a position in its list, hence the
        // translation through ItemOf().
        fields_.Select(kOutputs[i], fields_.Output(kOutputs[i]).List().ItemOf(index));
    }
    // The defaults, reset enabled and confirmation disabled, are the settings that flags 0 stand
    // for.
    const bool reset = present(kResetKey) ? ini->ReadBool(kSection, kResetKey, true) : true;
    const bool confirmation =
        present(kConfirmationKey) ? ini->ReadBool(kSection, kConfirmationKey, false) : false;
    fields_.Select(kReset, reset ? kEnabled : kDisabled);
    fields_.Select(kConfirmation, confirmation ? kEnabled : kDisabled);
    // Runs once all fields are set, so the markers show every difference between the template and
    // the record.
    check();
    if (missing.isEmpty())
        return TTemplateLoad::Loaded;
    message = IncompleteTemplateText(fileName, missing);
    return TTemplateLoad::Incomplete;
}
