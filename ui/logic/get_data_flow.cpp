/*
 * Decides how one read-out ends: placed on a page, explained in a message box, or, after an
 * exception, offered for keeping. The two identification reads are a gate before the read-out, and
 * what they return is kept for the content used when an exception arrives before the read-out has
 * delivered its own.
 */
#include "ui/logic/get_data_flow.h"

#include "core/model/exceptions.h"
#include "core/model/result_codes.h"
#include "core/platform/debug_output.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "ui/logic/data_readout.h"

namespace {

constexpr std::uint8_t kUnexpectedFailure = 255;

void ShowResult(std::uint8_t error)
{
    const QString message = GetDataResultMessage(error);
    if (!message.isEmpty())
        showMessageText(message, MessageIcon::Error);
}

} // namespace

std::uint8_t RunGetData(QString& lastFile, const TGetDataSteps& steps)
{
    lastFile.clear();
    std::vector<TTOVR_FileContent> list;
    TTOVR_FileContent read = NewFileContent();
    // Refers into the configuration held by `read`, so the two steps below fill that content
    // directly.
    TTOVR_Configuration& configuration = *read.ModuleConfiguration;
    try {
        std::uint8_t error = steps.readModuleID(configuration.TOVR_ModuleID);
        if (error == kResultOk)
            error = steps.readModuleInfo(configuration.TOVR_ModuleInfo);
        if (error != kResultOk) {
            ShowResult(error);
            return error;
        }
        list.push_back(steps.readOut(lastFile));
        error = list.back().Error;
        if (error == kResultOk)
            steps.place(list);
        else
            ShowResult(error);
        return error;
    } catch (const std::exception& exception) {
        read.Error = kUnexpectedFailure;
        read.filename = lastFile;
        list.push_back(read);
        DebugOutput(DebugArea::Ui, Format(QStringLiteral("TV4Main.AcGetDataExecute: (%1:s) %0:s"),
                                          {QString::fromLocal8Bit(exception.what()),
                                           ExceptionTypeName(exception)}));
        // When placing throws, the list already holds the read-out's content, which stays in front
        // and is used here. When an earlier step throws, the front entry is `read`, appended just
        // above.
        const TTOVR_FileContent& first = list.front();
        OfferToKeepReadOutFile(first.filename, first, steps.askTarget);
        // The name is still empty when the exception came before a file was chosen, and then there
        // is no card to close.
        if (!first.filename.isEmpty())
            steps.closeCardShowing(first.filename);
        return kUnexpectedFailure;
    }
}
