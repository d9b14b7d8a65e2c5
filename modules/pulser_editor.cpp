/*
 * Runs the pulser dialog on two copies of the component's block: original_ stays as it was opened,
 * and current_ is rebuilt from it after every row check. Opening, typing, reverting and loading a
 * template all end in checkRow, which compares the field with original_, sets the row's markers
 * and calls rebuild. refusedField reports the first field or row that is not acceptable, and apply
 * copies the front part of current_ back into the component.
 */
#include "modules/pulser_editor.h"

#include "core/i18n/translate.h"
#include "core/text/format.h"
#include "evaluation/pulser_configuration.h"
#include "modules/number_texts.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

constexpr int kAppliedBytes = 126;
constexpr double kWordMax = 65535;

// These values index kKeys, kControls and the markers, and kPulserFields lists its entries in the
// same order, so a new row must take the same place in all of them.
enum TPulserRow { rowName, rowInterval, rowTimeOn, rowActive, rowInactive, rowCount };

const QString kSection = QStringLiteral("Pulser");
const QString kRawSection = QStringLiteral("~Pulser");
const QString kMissingText = QStringLiteral("-error-");
const std::array<QString, rowCount> kKeys = {QStringLiteral("Name"), QStringLiteral("Interval"),
                                             QStringLiteral("TimeOn"), QStringLiteral("ActiveText"),
                                             QStringLiteral("InactiveText")};

const std::array<QString, rowCount> kControls = {
    QStringLiteral("edtPulserName"), QStringLiteral("edtInterval"), QStringLiteral("edtTimeOn"),
    QStringLiteral("edtActiveText"), QStringLiteral("edtInactiveText")};

bool isNumberRow(int row)
{
    return row == rowInterval || row == rowTimeOn;
}

// The stored value of a row as its field shows it.
QString valueText(const T_PULSER_Configuration& pulser, int row)
{
    switch (row) {
    case rowName:
        return pulser.PulserName();
    case rowInterval:
        return QString::number(pulser.Interval());
    case rowTimeOn:
        return QString::number(pulser.T_ON());
    case rowActive:
        return pulser.ActiveText();
    default:
        return pulser.InactiveText();
    }
}

// Text rows ignore number, and number rows ignore text. The conversion to 16 bits is defined only
// for 0..65535, so rebuild() skips rows marked wrong before it calls this.
void setValue(T_PULSER_Configuration& pulser, int row, const QString& text, double number)
{
    switch (row) {
    case rowName:
        pulser.setPulserName(text);
        break;
    case rowInterval:
        pulser.setInterval(std::uint16_t(number));
        break;
    case rowTimeOn:
        pulser.setT_ON(std::uint16_t(number));
        break;
    case rowActive:
        pulser.setActiveText(text);
        break;
    default:
        pulser.setInactiveText(text);
        break;
    }
}

} // namespace

const TEditorField kPulserFields[5] = {
    {"edtPulserName", "Pulser Name", 1, TFieldType::Text, 0, 16},
    {"edtInterval", "Interval (ms)", 17, TFieldType::Integer, 0, kWordMax},
    {"edtTimeOn", "Time On (ms)", 21, TFieldType::Integer, 0, kWordMax},
    {"edtActiveText", "Active Text", 25, TFieldType::Text, 0, 16},
    {"edtInactiveText", "Inactive Text", 41, TFieldType::Text, 0, 16},
};

TPulserEditor::TPulserEditor() : TComponentEditor(ctPulser, kPulserFields), markers_(rowCount) {}

std::optional<QString> TPulserEditor::opened()
{
    original_ = component().ComponentConfiguration;
    current_ = original_;
    // The slot's declared size is capped at the buffer, because each wrapper made later takes the
    // first size_ bytes of a copy.
    size_ = std::min<std::size_t>(component().ComponentConfigurationBlockSize, original_.size());
    markers_ = TEditMarkers(rowCount);
    // A block too small for the pulser's fields shows up here as out_of_range and becomes the
    // returned message. checkRow() builds the same wrapper without catching this, so the row
    // checks wait until these reads have succeeded.
    try {
        const T_PULSER_Configuration stored(PRComponentConfiguration(original_).first(size_),
                                            language(), byteOrder());
        for (int row = 0; row < rowCount; ++row) {
            if (isNumberRow(row))
                fields_.OpenNumber(kControls[std::size_t(row)],
                                   row == rowInterval ? stored.Interval() : stored.T_ON());
            else
                fields_.Open(kControls[std::size_t(row)], valueText(stored, row));
        }
        setCaption(Format(QStringLiteral("[%s] %s - %s [%d]"),
                          {component().ComponentName, stored.PulserName(),
                           configuration().TOVR_ModuleInfo.ModuleName,
                           configuration().TOVR_ModuleID.DeviceNumber}));
    } catch (const std::out_of_range&) {
        return translate(QStringLiteral("*"), "The component's block is too small for its fields.");
    }
    // The checks compare fields with original_, so they come after both are filled. They also give
    // the fresh markers their first state.
    for (int row = 0; row < rowCount; ++row)
        checkRow(row);
    return std::nullopt;
}

void TPulserEditor::FieldChanged(const QString& control)
{
    // A control name that is not one of the five rows is ignored.
    const auto row = std::find(kControls.begin(), kControls.end(), control);
    if (row != kControls.end())
        checkRow(int(row - kControls.begin()));
}

void TPulserEditor::checkRow(int row)
{
    const QString& control = kControls[std::size_t(row)];
    const T_PULSER_Configuration stored(PRComponentConfiguration(original_).first(size_),
                                        language(), byteOrder());
    const QString text = fields_.Text(control);
    if (isNumberRow(row)) {
        double number = 0;
        // Without a readable number there is nothing to compare with the stored value, so the row
        // gets its own state instead of being treated as 0.
        if (!ReadIntegerText(text, number)) {
            markers_.SetUnreadable(row);
        } else {
            // ReadIntegerText accepts whole numbers within 32 bits, so 70000 and -1 both get this
            // far. They are compared as they stand, without narrowing, and the failed range
            // supplies the error hint.
            const bool inRange = number >= 0 && number <= kWordMax;
            const double storedNumber = row == rowInterval ? stored.Interval() : stored.T_ON();
            markers_.SetRow(row, number != storedNumber, inRange ? QString() : MarkerInvalidText());
        }
    } else {
        // The wrapper refuses what the block cannot hold; try it on a scratch copy.
        TComponentConfiguration scratch = original_;
        T_PULSER_Configuration trial(PRComponentConfiguration(scratch).first(size_), language(),
                                     byteOrder());
        bool valid = true;
        try {
            // The text alone matters here, since only text rows take this branch; the 0 is a
            // filler. An exception from the setter marks the row as wrong and goes no further.
            setValue(trial, row, text, 0);
        } catch (const std::exception&) {
            valid = false;
        }
        markers_.SetRow(row, text != valueText(stored, row),
                        valid ? QString() : MarkerInvalidText());
    }
    rebuild();
}

// Starting again from original_ each time means that a row typed back to its stored value, or one
// that has become wrong, leaves no trace of an earlier edit in current_.
void TPulserEditor::rebuild()
{
    current_ = original_;
    T_PULSER_Configuration copy(PRComponentConfiguration(current_).first(size_), language(),
                                byteOrder());
    for (int row = 0; row < rowCount; ++row) {
        const TRowMarkers& markers = markers_.Row(row);
        // A wrong row keeps its stored bytes: with 500 stored and 70000 typed, the copy still
        // holds 500.
        if (!markers.Changed || markers.Wrong)
            continue;
        const QString& control = kControls[std::size_t(row)];
        setValue(copy, row, fields_.Text(control), fields_.Number(control).value_or(0));
    }
}

void TPulserEditor::Revert(int row)
{
    if (row < 0 || row >= rowCount)
        return;
    const T_PULSER_Configuration stored(PRComponentConfiguration(original_).first(size_),
                                        language(), byteOrder());
    // Restoring the text is not enough: checkRow() must follow so that the marker and current_
    // match the restored value.
    fields_.SetText(kControls[std::size_t(row)], valueText(stored, row));
    checkRow(row);
}

bool TPulserEditor::SaveTemplate(const QString& fileName, QString& message) const
{
    // Values are taken from the edited copy, not from the fields, so a row marked wrong is saved
    // with its stored value.
    TComponentConfiguration copy = current_;
    const T_PULSER_Configuration pulser(PRComponentConfiguration(copy).first(size_), language(),
                                        byteOrder());
    return SaveTemplateFile(
        fileName, Configuration().TOVR_ModuleID,
        [&](CustomIniFile& ini) {
            for (int row = 0; row < rowCount; ++row) {
                if (isNumberRow(row))
                    ini.WriteInteger(kSection, kKeys[std::size_t(row)],
                                     valueText(pulser, row).toInt());
                else
                    ini.WriteString(kSection, kKeys[std::size_t(row)], valueText(pulser, row));
            }
            ini.WriteString(kRawSection, QStringLiteral("RAW"), pulser.Hex());
        },
        message);
}

TTemplateLoad TPulserEditor::LoadTemplate(const QString& fileName, QString& message)
{
    // When the file cannot be read, this returns before any field is set, so the user's entries
    // stay.
    const std::optional<MemIniFile> ini = ReadTemplateFile(fileName, message);
    if (!ini)
        return TTemplateLoad::Failed;
    QStringList missing;
    for (int row = 0; row < rowCount; ++row) {
        const QString& key = kKeys[std::size_t(row)];
        QString text;
        if (!ini->ValueExists(kSection, key)) {
            missing << key;
            // The substitute -1 lies outside 0..65535, so the range check in checkRow() catches
            // it. The substitute text goes through the same check as a typed one.
            text = isNumberRow(row) ? QStringLiteral("-1") : kMissingText;
        } else {
            text = isNumberRow(row) ? QString::number(ini->ReadInteger(kSection, key, -1))
                                    : ini->ReadString(kSection, key, kMissingText);
        }
        fields_.SetText(kControls[std::size_t(row)], text);
        checkRow(row);
    }
    // All five rows have been set by now, even those whose keys were missing. Incomplete therefore
    // reports a load that has already changed the fields, unlike Failed.
    if (missing.isEmpty())
        return TTemplateLoad::Loaded;
    message = IncompleteTemplateText(fileName, missing);
    return TTemplateLoad::Incomplete;
}

std::optional<TRefusedField> TPulserEditor::refusedField() const
{
    // The fields' own checks come first; the markers then add rows that failed in checkRow().
    // Within the markers the topmost wrong row is reported, with its hint.
    if (std::optional<TRefusedField> refused = fields_.CheckAll())
        return refused;
    for (int row = 0; row < rowCount; ++row) {
        const TRowMarkers& markers = markers_.Row(row);
        if (markers.Wrong)
            return TRefusedField{kControls[std::size_t(row)], markers.ErrorHint};
    }
    return std::nullopt;
}

void TPulserEditor::apply()
{
    TComponentConfiguration& block = component().ComponentConfiguration;
    // Bytes from index 126 onward keep what the component holds. Rows that were not changed write
    // back the bytes read at opening.
    std::copy_n(current_.begin(), kAppliedBytes, block.begin());
}
