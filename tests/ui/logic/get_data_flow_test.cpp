/*
 * Runs RunGetData with the instrument, the placing and the card closing replaced by callbacks of
 * the fixture. The control path is identification, module information, read-out and then placing,
 * and a failing step ends it. Result codes and exceptions are scripted through members, and
 * counters, a list of closed files and the scripted dialogs show how far the run came. The tests
 * also follow lastFile, which decides whether a file may be offered for saving after an exception.
 */
#include "core/model/result_codes.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/logic/data_files.h"
#include "ui/logic/get_data_flow.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kUnexpected = QStringLiteral("Could not load Data due an unexpected error.");

// The instrument and the windows as Get Data meets them, each step scripted.
class GetData : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        earlier_ = dir_.filePath("TOVR_TempData-1.mkb");
        current_ = dir_.filePath("TOVR_TempData-2.mkb");
        // Only the earlier file exists at the start; the current one appears when readOut gets far
        // enough to write it.
        ASSERT_TRUE(WriteBytes(earlier_, "earlier read-out"));
    }

    // The callbacks read the members through this when they are called, so a test sets the flags
    // before RunGetData and the steps must not outlive the fixture.
    TGetDataSteps steps()
    {
        TGetDataSteps s;
        s.readModuleID = [this](TTOVR_ModuleID& id) {
            id.DeviceType = 4;
            return idResult_;
        };
        s.readModuleInfo = [this](TTOVR_ModuleInfo&) { return infoResult_; };
        s.readOut = [this](QString& lastFile) {
            // Counted before a possible throw, so it tells how often the read-out was tried, not
            // how often it succeeded.
            ++readOuts_;
            // Throws while lastFile is still what RunGetData passed in, as if no file had been
            // started.
            if (throwBeforeFile_)
                throw std::runtime_error("socket gone");
            lastFile = current_;
            EXPECT_TRUE(WriteBytes(current_, "current read-out"));
            // By now lastFile names a file that exists, so the failure leaves something behind to
            // offer. It is another exception type than above, and both have to end in the same
            // result.
            if (throwAfterFile_)
                throw std::out_of_range("bad block");
            TTOVR_FileContent content = NewFileContent();
            content.Error = readOutError_;
            content.filename = current_;
            content.Source = fstDevice;
            return content;
        };
        s.place = [this](const std::vector<TTOVR_FileContent>& list) {
            placed_ += int(list.size());
            if (throwInPlace_)
                throw std::runtime_error("page failed");
        };
        s.askTarget = [](const TTOVR_FileContent&) { return QString(); };
        s.closeCardShowing = [this](const QString& file) { closed_ << file; };
        return s;
    }

    QTemporaryDir dir_;
    QString earlier_;
    QString current_;
    ScriptedDialogService script_;
    std::uint8_t idResult_ = 0;
    std::uint8_t infoResult_ = 0;
    std::uint8_t readOutError_ = 0;
    bool throwBeforeFile_ = false;
    bool throwAfterFile_ = false;
    bool throwInPlace_ = false;
    int readOuts_ = 0;
    int placed_ = 0;
    QStringList closed_;
};

} // namespace

TEST_F(GetData, PlacesAReadOutOrSaysWhyNot)
{
    struct Case
    {
        const char* what;
        std::uint8_t id;
        std::uint8_t info;
        std::uint8_t readOut;
        std::uint8_t result;
        int readOuts;
        int placed;
        QStringList messages;
    };
    // A failure in either of the first two steps means no read-out at all, while a cancelled
    // period is reported by the read-out itself and shows no box.
    const Case cases[] = {
        {"read and placed", 0, 0, 0, 0, 1, 1, {}},
        {"identification fails",
         kResultNoResponse,
         0,
         0,
         kResultNoResponse,
         0,
         0,
         {"(3) An error occured!\n" + ResultMessageText(kResultNoResponse)}},
        {"module information fails",
         0,
         kResultFrameError,
         0,
         kResultFrameError,
         0,
         0,
         {"(4) An error occured!\n" + ResultMessageText(kResultFrameError)}},
        {"period cancelled", 0, 0, kResultCancelled, kResultCancelled, 1, 0, {}},
        {"no data", 0, 0, 10, 10, 1, 0, {"No valid data available"}},
        {"instrument no longer reserved",
         0,
         0,
         kResultTcpConnectionFailed,
         kResultTcpConnectionFailed,
         1,
         0,
         {"(32) An error occured!\n" + ResultMessageText(kResultTcpConnectionFailed)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so messages and counters are reset by hand. closed_ is not,
        // because it has to stay empty throughout.
        script_.clear();
        readOuts_ = placed_ = 0;
        idResult_ = c.id;
        infoResult_ = c.info;
        readOutError_ = c.readOut;
        QString lastFile = earlier_;
        EXPECT_EQ(RunGetData(lastFile, steps()), c.result);
        EXPECT_EQ(readOuts_, c.readOuts);
        EXPECT_EQ(placed_, c.placed);
        EXPECT_EQ(script_.messageTexts(), c.messages);
        EXPECT_TRUE(closed_.isEmpty());
    }
}

TEST_F(GetData, AFailureBeforeTheReadOutNeverTouchesAnEarlierReadOut)
{
    throwBeforeFile_ = true;
    QString lastFile = earlier_;
    script_.queueAnswer(MessageButton::Yes); // would keep the earlier file if it were offered
    EXPECT_EQ(RunGetData(lastFile, steps()), 255);
    EXPECT_EQ(script_.messageTexts(), QStringList({kUnexpected}));
    EXPECT_TRUE(closed_.isEmpty());
    // The earlier name is expected to be gone, so a failure before the new file cannot offer the
    // earlier one by mistake.
    EXPECT_TRUE(lastFile.isEmpty());
}

TEST_F(GetData, AFailureDuringTheReadOutOffersItsFileAndClosesItsCard)
{
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "while placing" : "while reading");
        script_.clear();
        closed_.clear();
        // Both flags are set in each pass because the fixture is shared; otherwise the second pass
        // would still throw while reading.
        throwAfterFile_ = !inPlace;
        throwInPlace_ = inPlace;
        QString lastFile = earlier_;
        // With No, the card showing the file still has to be closed, and it is the current file
        // that is named, not the earlier one lastFile started with.
        script_.queueAnswer(MessageButton::No);
        EXPECT_EQ(RunGetData(lastFile, steps()), 255);
        EXPECT_EQ(script_.messageTexts(), QStringList({kUnexpected + "\nSave file anyways?\n"}));
        EXPECT_EQ(closed_, QStringList({current_}));
    }
}
