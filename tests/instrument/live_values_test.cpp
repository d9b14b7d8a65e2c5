// The live values: the texts, Modbus addresses and pending state of one value, the component
// list's addresses and name line, the recent-values tree built from a scan, its grid and the
// grid's CSV text.

#include "core/text/datetime.h"
#include "instrument/component_values.h"
#include "instrument/value_grid.h"
#include "instrument/value_list.h"
#include "instrument/value_tree.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/instrument/live_values_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace live_values_test;

namespace {

// "text[value index]" of every node, children indented below their parent.
QStringList Outline(const TValueTree& nodes, const QString& indent = QString())
{
    // Depth first: a node's line comes before those of its children, and each level adds two
    // blanks to the indent, so a leaf under component and sensor starts with four. An empty node
    // list gives an empty outline, which ends the recursion.
    QStringList lines;
    for (const TValueNode& node : nodes) {
        lines << QStringLiteral("%1%2[%3]").arg(indent, node.Text).arg(node.Value);
        lines << Outline(node.Children, indent + QStringLiteral("  "));
    }
    return lines;
}

// A fixed instant in place of the clock, so that the grid test can expect "05.03.2024" and
// "14:07:09" for the current value.
TDateTime Now()
{
    return EncodeDateTime({2024, 3, 5, 14, 7, 9, 0});
}

} // namespace

TEST(LiveValue, TextsComeFromTheirFieldsUpToTheFirstZero)
{
    // The component text is 18 bytes long and starts at byte 1, so it runs into the sensor's field
    // at byte 18, where the sensor name then overwrites the "4". Byte 17 still holds the "3" and
    // no zero ends the name: only the limit of 16 bytes cuts it after "12".
    const TValue value(
        3, 1, 2,
        Answer(2, "Radon monitor 1234", "Chamber", " 123.4 Bq/m3 ", "01.02.2024", "12:00:00"), 0);
    EXPECT_EQ(value.Count(), 2);
    EXPECT_EQ(value.ComponentName(), "Radon monitor 12"); // 16 bytes at most
    EXPECT_EQ(value.SensorName(), "Chamber");
    // The blanks around the value are kept here; it is the grid that shows " 101 " as "101".
    EXPECT_EQ(value.ValueStr(), " 123.4 Bq/m3 ");
    EXPECT_EQ(value.ComponentID(), 3u);
    EXPECT_EQ(value.SensorID(), 1);
    EXPECT_EQ(value.ValueID(), 2);
}

TEST(LiveValue, DateAndTimeAreToldApartInEitherOrder)
{
    struct Case
    {
        std::uint8_t valueID;
        QString first;  // at byte 52
        QString second; // at byte 69
        QString date;
        QString time;
        bool pending;
    };
    // The text that reads as a time becomes the time whichever field it stands in, and the other
    // one becomes the date, even when it is "--" or empty. For kinds 1 to 3 a missing date or time
    // makes the value pending, so "--" with "12:00:00" is pending although its time is known.
    const Case cases[] = {
        {2, "01.02.2024", "12:00:00", "01.02.2024", "12:00:00", false},
        // The order of the core's decoder and the simulator.
        {2, "12:00:00", "01.02.2024", "01.02.2024", "12:00:00", false},
        {1, "1/2/24", "9:5:0", "1/2/24", "9:5:0", false},
        {3, " 01.02.2024 ", " 12:00:00 ", " 01.02.2024 ", " 12:00:00 ", false},
        {2, "--", "12:00:00", "--", "12:00:00", true},
        {2, "12:00:00", "--", "--", "12:00:00", true},
        {2, "01.02.2024", "", "01.02.2024", "", true},
        // Neither reads as a time: the first is the date.
        {1, "", "", "", "", true},
        // The current value is never pending.
        {0, "--", "", "--", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first.toStdString() + " | " + c.second.toStdString());
        const TValue value(0, 0, c.valueID, Answer(1, "C", "S", "1", c.first, c.second), 0);
        EXPECT_EQ(value.DateStr(), c.date);
        EXPECT_EQ(value.TimeStr(), c.time);
        EXPECT_EQ(value.Pending(), c.pending);
    }
}

TEST(LiveValue, ModbusAddressOfComponentSensorAndKind)
{
    struct Case
    {
        std::uint32_t component;
        std::uint8_t sensor;
        std::uint8_t valueID;
        QString text; // empty: invalid
    };
    // The component is the high byte; the low byte holds the sensor in its upper four bits and the
    // kind below. Component 5, sensor 2, kind 1 gives 0x05 and 2 * 16 + 1 = 0x21. The last three
    // rows each put one part just outside its range: component 128, sensor 32, kind 8.
    const Case cases[] = {
        {5, 2, 1, "0x0521"},
        {3, 0, 0, "0x0300"},
        {127, 15, 7, "0x7FF7"},
        // The sensor's bit 4 falls out of the low byte.
        {5, 16, 1, "0x0501"},
        {128, 0, 0, ""},
        {0, 32, 0, ""},
        {0, 0, 8, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.component << "/" << int(c.sensor) << "/" << int(c.valueID));
        // The answer is all zeros because the address depends on the three ids alone.
        const TValue value(c.component, c.sensor, c.valueID, TMsgData{}, 0);
        EXPECT_EQ(value.ModBusAddress().Valid, !c.text.isEmpty());
        EXPECT_EQ(value.ModBusStr(), c.text);
    }
}

TEST(ComponentValuePanelTexts, AddressesOfTheFourKindsUpToTheFirstInvalid)
{
    // These addresses are laid out differently from those of TValue: the low byte is twice the
    // component, 5 * 2 = 0x0A, and the high byte is the sensor plus 0x20 for each kind. Kind 1 of
    // sensor 2 gives 0x22 0A, which is 34 * 256 + 10 = 8714. With component 128 the doubled number
    // no longer fits the low byte, so the first kind already ends the list.
    EXPECT_EQ(
        ComponentValueAddressTexts(5, 2),
        QStringList({"0x 02 0A = 522", "0x 22 0A = 8714", "0x 42 0A = 16906", "0x 62 0A = 25098"}));
    EXPECT_EQ(ComponentValueAddressTexts(kNoTOVRIndex, 2), QStringList());
    EXPECT_EQ(ComponentValueAddressTexts(5, kNoTOVRIndex), QStringList());
    EXPECT_EQ(ComponentValueAddressTexts(128, 0), QStringList());
}

TEST(ComponentValuePanelTexts, NameLineOnlyForAValueText)
{
    struct Case
    {
        QString sensor;
        QString label;
    };
    const Case cases[] = {{"Chamber", "#1: Radon - Chamber"}, {"Invalid result", ""}, {"", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor.toStdString());
        TMsgResponse answer;
        answer.Data = Answer(1, "Radon", c.sensor, "12");
        answer.Lenght = kMsgDataSize;
        EXPECT_EQ(ComponentValueLabel(1, answer), c.label);
    }
    // A short answer decodes to nothing.
    TMsgResponse shortAnswer;
    // The texts are all in the data, so it is the length of 20 alone that makes the label empty.
    shortAnswer.Data = Answer(1, "Radon", "Chamber", "12");
    shortAnswer.Lenght = 20;
    EXPECT_EQ(ComponentValueLabel(1, shortAnswer), "");
}

TEST(ValueTree, ComponentsSensorsAndKindsInScanOrder)
{
    // Each AddSensor call appends four values, so the sensors start at the indexes 0, 4 and 8. The
    // outline depends on this: a leaf carries the index of its own value, a sensor or component
    // node that of the first value below it.
    std::vector<TValue> values;
    AddSensor(values, 0, 0, Answer(2, "Radon", "Chamber", "1"), Answer(2, "Radon", "Chamber", "2"));
    AddSensor(values, 0, 1, Answer(2, "Radon", "Outdoor", "3"), Answer(2, "Radon", "Outdoor", "4"));
    AddSensor(values, 32, 0, Answer(1, "Extra", "Probe", "5"), Answer(1, "Extra", "Probe", "6"));

    EXPECT_EQ(
        Outline(BuildValueTree(values)),
        QStringList({"Radon[0]", "  Chamber[0]", "    current[0]", "    average[1]",
                     "    minium[2]", "    maximum[3]", "  Outdoor[4]", "    current[4]",
                     "    average[5]", "    minium[6]", "    maximum[7]", "Extra[8]", "  Probe[8]",
                     "    current[8]", "    average[9]", "    minium[10]", "    maximum[11]"}));
}

TEST(ValueTree, AnAverageThatNamesTheSensorOtherwiseRenamesOrDeletes)
{
    struct Case
    {
        const char* name;
        int currentCount; // the sensor count in the current value's answer
        QStringList outline;
    };
    // In both cases the sensor node takes the name from the average answer, "Chamber B". The leaf
    // of the current value depends on the count in its own answer: sensor 0 is within a count of 2
    // and its leaf becomes "Chamber A", while a count of 0 leaves no sensor and the leaf is
    // removed.
    const Case cases[] = {
        // The sensor lies within the current answer's count: its leaf takes that answer's name.
        {"renamed",
         2,
         {"Radon[0]", "  Chamber B[0]", "    Chamber A[0]", "    average[1]", "    minium[2]",
          "    maximum[3]"}},
        // Beyond it, the current value's leaf goes.
        {"deleted",
         0,
         {"Radon[0]", "  Chamber B[0]", "    average[1]", "    minium[2]", "    maximum[3]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TValue> values;
        // The current answer has an empty component name, so "Radon" in the outline can only come
        // from the average answer.
        AddSensor(values, 0, 0, Answer(c.currentCount, "", "Chamber A", "1"),
                  Answer(2, "Radon", "Chamber B", "2"));
        // The average of sensor 0 with a count names the component too.
        EXPECT_EQ(Outline(BuildValueTree(values)), c.outline);
    }
}

TEST(ValueGrid, RowsGroupComponentAndSensorAndShowWhatWasReadAgain)
{
    std::vector<TValue> values;
    AddSensor(values, 0, 0, Answer(2, "Radon", "Chamber", " 101 "),
              Answer(2, "Radon", "Chamber", "102", "01.02.2024", "12:00:00"));
    AddSensor(values, 0, 1, Answer(2, "Radon", "Outdoor", "201"),
              Answer(2, "Radon", "Outdoor", "202", "--", "--"));
    AddSensor(values, 32, 0, Answer(1, "Extra", "Probe", "301"),
              Answer(1, "Extra", "Probe", "302", "12:30:00", "03.04.2024"));
    // Checked stands for read again, and the set differs from the ticked one on purpose. Index 2
    // is ticked but not checked and gets a row without a result; index 4 is checked but not ticked
    // and gets no row at all.
    for (std::size_t index : {0, 1, 4, 5, 9, 10})
        values[index].setChecked(true);
    const std::vector<TTickedValue> ticked = {{0, "current"}, {1, "average"}, {2, "minium"},
                                              {5, "average"}, {9, "average"}, {10, "minium"}};

    // A German regional format: the current value's date reads day first, like the instrument's.
    TFormatSettings german;
    // The separator replaces the slashes of the short date format, so 5 March 2024 becomes
    // "05.03.2024". The other kinds show the date and time texts of their answer instead.
    german.DateSeparator = QLatin1Char('.');
    german.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    german.LongTimeFormat = QStringLiteral("hh:nn:ss");
    const std::vector<TValueGridRow> rows = ValueGridRows(values, ticked, Now(), german);

    // Names appear only where their group starts: the row of sensor 1 leaves "Radon" out but shows
    // "Outdoor". Index 5 was read again, yet its answer has "--" for both stamps, so "Pending"
    // takes the date column and the result stays empty. Indexes 9 and 10 come from an answer with
    // the time first and still show the date in its own column.
    const std::vector<TValueGridRow> expected = {
        {"0", "0", "0", "Radon", "Chamber", "current", "101", "05.03.2024", "14:07:09", "0x0000"},
        {"0", "0", "1", "", "", "average", "102", "01.02.2024", "12:00:00", "0x0001"},
        // Not read again: no value, date or time.
        {"0", "0", "2", "", "", "minium", "", "", "", "0x0002"},
        {"0", "1", "1", "", "Outdoor", "average", "", "Pending", "", "0x0011"},
        {"32", "0", "1", "Extra", "Probe", "average", "302", "03.04.2024", "12:30:00", "0x2001"},
        {"32", "0", "2", "", "", "minium", "302", "03.04.2024", "12:30:00", "0x2002"},
    };
    // The loop below indexes both lists with the same row, so a different size has to stop the
    // test here.
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(row);
        for (std::size_t column = 0; column < expected[row].size(); ++column)
            EXPECT_EQ(rows[row][column], expected[row][column]) << "column " << column;
    }
    EXPECT_TRUE(ValueGridRows(values, {}, Now(), german).empty());
}

TEST(ValueGrid, CsvQuotesEveryCellAndDoublesInnerQuotes)
{
    const std::vector<TValueGridRow> rows = {
        {"Id", "Id", "Id", "Component", "Sensor", "Value", "Result", "Date", "Time", "Modbus"},
        {"0", "0", "0", "Radon \"A\"", "Kammer ä", "current", "1, 2", "", "", "0x0000"},
    };
    // The text starts with the UTF-8 byte order mark, and "ä" becomes the two bytes C3 A4. An
    // inner quote is doubled, so the cell Radon "A" ends in three quotes: two for the inner one
    // and one that closes the cell. The comma in "1, 2" stays as it is because the quotes hold the
    // cell together.
    EXPECT_EQ(ValueGridCsv(rows),
              QByteArray("\xEF\xBB\xBF"
                         "\"Id\", \"Id\", \"Id\", \"Component\", \"Sensor\", \"Value\", "
                         "\"Result\", \"Date\", \"Time\", \"Modbus\"\n"
                         "\"0\", \"0\", \"0\", \"Radon \"\"A\"\"\", \"Kammer \xC3\xA4\", "
                         "\"current\", \"1, 2\", \"\", \"\", \"0x0000\"\n"));
}

TEST(ValueGrid, SavingReplacesTheFileOnlyWhenWritten)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::vector<TValueGridRow> rows = {ValueGridHeader()};
    const QString target = folder.filePath(QStringLiteral("values.csv"));
    QString error;
    ASSERT_TRUE(SaveValueGridCsv(target, rows, error)) << error.toStdString();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), ValueGridCsv(rows));

    // The folder "missing" does not exist and saving must not create it, so the write has to fail
    // with an error text.
    const QString unreachable = folder.filePath(QStringLiteral("missing/values.csv"));
    EXPECT_FALSE(SaveValueGridCsv(unreachable, rows, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(unreachable));
    // The folder holds nothing but the first file: neither the successful save nor the failed one
    // may leave a partial or temporary file behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({"values.csv"}));
}
