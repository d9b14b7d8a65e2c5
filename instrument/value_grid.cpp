/*
 * Builds text rows from ticked values and writes such rows as CSV. ValueGridRows walks the ticked
 * leaves in order, looks each value up by index and compares it with the previous one to decide
 * which names to repeat. The header is a separate row, so an export contains it only if the caller
 * puts it in front.
 */
#include "instrument/value_grid.h"

#include "core/i18n/translate.h"
#include "core/text/datetime_text.h"

#include <QSaveFile>

namespace {

const QString kContext = QStringLiteral("TRecentValues");

// These are indices into TValueGridRow and must stay in step with kValueGridColumns, the header
// texts and the three hidden id columns at the front.
enum Column {
    colComponentID,
    colSensorID,
    colValueID,
    colComponent,
    colSensor,
    colKind,
    colResult,
    colDate,
    colTime,
    colModbus
};

// Takes the cell by value because replace changes it in place: a"b becomes "a""b".
QString Quoted(QString cell)
{
    return QLatin1Char('"') + cell.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

} // namespace

TValueGridRow ValueGridHeader()
{
    TValueGridRow header;
    const char* const texts[kValueGridColumns] = {"Id",    "Id",     "Id",   "Component", "Sensor",
                                                  "Value", "Result", "Date", "Time",      "Modbus"};
    for (int column = 0; column < kValueGridColumns; ++column)
        header[std::size_t(column)] = translate(kContext, texts[column]);
    return header;
}

std::vector<TValueGridRow> ValueGridRows(const std::vector<TValue>& values,
                                         const std::vector<TTickedValue>& ticked, TDateTime now,
                                         const TFormatSettings& settings)
{
    // The user's own date order: a fixed month-first pattern with the regional separator read
    // as another day ("3.05.2024" for 5 March) next to the instrument's dates.
    const QString today = DateToStr(now, settings);
    const QString time = TimeToStr(now, settings);
    std::vector<TValueGridRow> rows;
    const TValue* previous = nullptr;
    for (const TTickedValue& leaf : ticked) {
        // at() throws std::out_of_range when a ticked index does not belong to `values`.
        const TValue& value = values.at(leaf.Value);
        TValueGridRow row;
        row[colComponentID] = QString::number(value.ComponentID());
        row[colSensorID] = QString::number(value.SensorID());
        row[colValueID] = QString::number(value.ValueID());
        // Component and sensor appear where they change, so that the rows read as groups.
        if (!previous || previous->ComponentID() != value.ComponentID()) {
            row[colComponent] = value.ComponentName();
            // A new component shows its sensor even when the sensor id equals the one in the row
            // above, or the group would start without one.
            row[colSensor] = value.SensorName();
        } else if (previous->SensorID() != value.SensorID() ||
                   previous->SensorName() != value.SensorName()) {
            row[colSensor] = value.SensorName();
        }
        row[colKind] = leaf.Kind;
        // An unchecked value still gets its ids, names, kind and Modbus address, but result, date
        // and time stay blank.
        if (value.Checked()) {
            const bool pending = value.Pending();
            if (!pending)
                row[colResult] = value.ValueStr().trimmed();
            // A current value takes the caller's `now`, formatted once above, so these rows all
            // carry the same stamp whatever the answer's own date texts say.
            if (value.ValueID() == 0) {
                row[colDate] = today;
                row[colTime] = time;
            } else if (pending) {
                row[colDate] = translate(kContext, "Pending");
            } else {
                row[colDate] = value.DateStr().trimmed();
                row[colTime] = value.TimeStr().trimmed();
            }
        }
        row[colModbus] = value.ModBusStr();
        rows.push_back(row);
        // Points into `values`, which is not changed here, so the pointer stays valid for the next
        // round.
        previous = &value;
    }
    return rows;
}

QByteArray ValueGridCsv(const std::vector<TValueGridRow>& rows)
{
    // The byte-order mark lets spreadsheet programs recognise the text as UTF-8.
    QByteArray text("\xEF\xBB\xBF");
    for (const TValueGridRow& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells << Quoted(cell);
        text += cells.join(QStringLiteral(", ")).toUtf8();
        text += '\n';
    }
    return text;
}

bool SaveValueGridCsv(const QString& fileName, const std::vector<TValueGridRow>& rows,
                      QString& error)
{
    QSaveFile file(fileName);
    const QByteArray text = ValueGridCsv(rows);
    // The order matters: commit is reached only after a complete write. On an earlier failure the
    // QSaveFile is destroyed uncommitted, which drops the temporary file and leaves an existing
    // target as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
