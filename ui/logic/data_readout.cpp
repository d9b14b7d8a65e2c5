/*
 * Runs the caller's steps in a fixed order: connection check, period question, read-out into a
 * temporary file, opening of that file. Each early exit returns a fresh content with its own error
 * code, and GetDataResultMessage turns such a code into the text for the user.
 */
#include "ui/logic/data_readout.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/text/file_paths.h"
#include "core/text/format.h"

#include <cmath>

namespace {

constexpr std::uint8_t kReadOutNoData = 10;

} // namespace

QString TempReadOutFileName(TDateTime now)
{
    const double days = std::floor(now);
    // Whole days and the fraction of a day are converted separately, so only the fraction is
    // rounded. For now = 2.25 the sum is 2 * 86400000 + 21600000 = 194400000.
    const auto msecs = static_cast<std::int64_t>(days) * static_cast<std::int64_t>(kMSecsPerDay) +
                       std::llround((now - days) * kMSecsPerDay);
    return Format(QStringLiteral("TOVR_TempData-%0:d.mkb"), {static_cast<long long>(msecs)});
}

TTOVR_FileContent LoadDataFromCard(const QString& tempFolder, TDateTime now,
                                   const TReadOutSteps& steps, QString& lastFile)
{
    TTOVR_FileContent content = NewFileContent();
    if (!steps.isConnected()) {
        content.Error = kResultTcpConnectionFailed;
        return content;
    }
    // Set before the dialog and the read-out, so the caller knows the file's name even when
    // readAll throws. After a cancelled dialog it names a file that this function has not written.
    lastFile = PathJoin(tempFolder, TempReadOutFileName(now));
    std::uint8_t mode = 0;
    TRealTime from;
    TRealTime to;
    if (!steps.askPeriod(mode, from, to)) {
        content.Error = kResultCancelled;
        content.ErrorMessage.clear();
        return content;
    }
    std::uint8_t err = 0;
    if (steps.readAll(lastFile, mode, from, to, err) == 1)
        return OpenMkbFileByName(lastFile, fstDevice, steps.styler);
    content.Error = kReadOutNoData;
    content.ErrorMessage.clear();
    return content;
}

QString GetDataResultMessage(std::uint8_t error)
{
    const QString context = QStringLiteral("TV4Main");
    if (error == kResultOk || error == kResultCancelled)
        return QString();
    if (error == kReadOutNoData)
        return translate(context, QStringLiteral("No valid data available"));
    const QString failed =
        Format(translate(context, QStringLiteral("(%0:d) An error occured!")), {int(error)});
    // The command layer no longer shows its own box, so its message (what to check) goes into
    // this one.
    return HasOwnResultMessage(error) ? failed + QLatin1Char('\n') + ResultMessageText(error)
                                      : failed;
}
