/*
 * Covers reading an instrument out into a temporary file: the name of that file, the data set
 * LoadDataFromCard returns, and the message for each result code. The instrument is replaced by
 * Steps, whose callbacks follow a ReadOutScript and write a real data file, so loading that file
 * is exercised as well. Each row of the main test changes one part of a script that otherwise
 * succeeds.
 */
#include "core/model/result_codes.h"
#include "core/text/datetime.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/ui/logic/data_files.h"
#include "ui/logic/data_readout.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReadOutFile, NameCountsWholeMillisecondsSince1899)
{
    struct Case
    {
        DateTimeParts time;
        const char* expected;
    };
    // 2 January 2024 is day 45293 counted from 30 December 1899, and 45293 * 86400000 gives
    // 3913315200000. At 10:30:00.123 another 37800123 is added. The last millisecond of the day
    // before gives exactly one less, so an error of a single millisecond shows up.
    const Case cases[] = {
        {{2024, 1, 2, 0, 0, 0, 0}, "TOVR_TempData-3913315200000.mkb"},
        {{2024, 1, 2, 10, 30, 0, 123}, "TOVR_TempData-3913353000123.mkb"},
        {{2024, 1, 1, 23, 59, 59, 999}, "TOVR_TempData-3913315199999.mkb"},
        {{1899, 12, 30, 0, 0, 0, 1}, "TOVR_TempData-1.mkb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TempReadOutFileName(EncodeDateTime(c.time)), c.expected);
    }
}

namespace {

// The defaults describe a read-out that succeeds. readInto stays empty when readAll is not
// reached.
struct ReadOutScript
{
    bool connected = true;
    bool periodChosen = true;
    std::uint8_t result = 1;
    bool writeFile = true;
    QString readInto; // the name the read-out was given
};

// The callbacks hold a reference to the script, so it has to outlive the returned steps.
TReadOutSteps Steps(ReadOutScript& script)
{
    TReadOutSteps steps;
    steps.isConnected = [&script] { return script.connected; };
    steps.askPeriod = [&script](std::uint8_t& mode, TRealTime&, TRealTime&) {
        mode = 0;
        return script.periodChosen;
    };
    steps.readAll = [&script](const QString& file, int, const TRealTime&, const TRealTime&,
                              std::uint8_t& err) {
        script.readInto = file;
        // err stays 0 in all cases, so the failures in the table come from the return value or
        // from the absent file.
        err = 0;
        if (script.writeFile) {
            EXPECT_TRUE(WriteDataFile(file, 55));
        }
        return script.result;
    };
    return steps;
}

} // namespace

TEST(ReadOut, GivesADataSetOnlyForAReservedInstrumentsData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TDateTime now = EncodeDateTime({2024, 1, 2, 0, 0, 0, 0});
    const QString file = dir.filePath("TOVR_TempData-3913315200000.mkb");

    struct Case
    {
        const char* what;
        ReadOutScript script;
        int error;
        QString lastFile;
    };
    ReadOutScript notConnected;
    notConnected.connected = false;
    ReadOutScript cancelled;
    cancelled.periodChosen = false;
    ReadOutScript noData;
    // A return value of 0 is what becomes error 10, while 1 with no file written ends as error 1.
    noData.result = 0;
    noData.writeFile = false;
    ReadOutScript unreadable;
    unreadable.writeFile = false;
    // The lastFile column fixes the order of the steps: without a connection the earlier name is
    // kept, but a cancelled period already finds the new name set.
    const Case cases[] = {
        {"read", ReadOutScript(), 0, file},
        {"no longer reserved", notConnected, kResultTcpConnectionFailed, "earlier"},
        {"period cancelled", cancelled, kResultCancelled, file},
        {"no data", noData, 10, file},
        {"file not readable", unreadable, 1, file},
    };
    const QString folder = QDir::currentPath();
    // Each case is copied because readAll writes readInto into its script, and the table is const.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        QString lastFile = QStringLiteral("earlier");
        const TTOVR_FileContent content =
            LoadDataFromCard(dir.path(), now, Steps(c.script), lastFile);
        EXPECT_EQ(content.Error, c.error);
        EXPECT_EQ(lastFile, c.lastFile);
        if (c.error == 0) {
            EXPECT_EQ(c.script.readInto, file);
            EXPECT_EQ(content.filename, file);
            EXPECT_EQ(content.Source, fstDevice);
            EXPECT_EQ(content.ShortID, "5-4-55");
        } else {
            EXPECT_EQ(content.RootTrack(), nullptr);
        }
        // Reading out must not change the working directory of the process.
        EXPECT_EQ(QDir::currentPath(), folder);
        // All cases use the same time and so the same file name. Without the removal, the
        // unreadable case would find the file the first case wrote and load it.
        QFile::remove(file);
    }
}

TEST(ReadOut, ResultMessages)
{
    struct Case
    {
        std::uint8_t error;
        const char* message;
    };
    const Case cases[] = {
        {0, ""},
        {kResultCancelled, ""},
        {10, "No valid data available"},
        // The command layer's message says what to check; it now shares Get Data's one box.
        {kResultNoResponse,
         "(3) An error occured!\nNo response! Is the Instrument connected, picked "
         "the Right COM port? Is the Cable OK?"},
        {kResultTcpConnectionFailed, "(32) An error occured!\nTCP/IP connection could not be "
                                     "established or cancelled by user"},
        {255, "(255) An error occured!"},
    };
    for (const auto& c : cases) {
        // The cast makes the trace show a number; a std::uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.error));
        EXPECT_EQ(GetDataResultMessage(c.error), c.message);
    }
}
