/*
 * Distributes loaded data sets over the pages and gathers a text about those that cannot be shown.
 * PageTakesDataSet holds the matching rule for one page, while PlaceDataSets only offers each data
 * set in page order and adds a page when none accepts it.
 */
#include "ui/logic/file_placing.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"

bool IsPlaceable(const TTOVR_FileContent& content)
{
    return content.Error == kResultOk && content.RootTrack() != nullptr &&
           !content.ShortID.isEmpty();
}

bool PageTakesDataSet(const QString& pageShortID, const TTOVR_FileContent& content)
{
    return IsPlaceable(content) && (pageShortID.isEmpty() || pageShortID == content.ShortID);
}

QString PlaceDataSets(const std::vector<TTOVR_FileContent>& list, TPlacingTarget& target)
{
    QString failures;
    for (const TTOVR_FileContent& content : list) {
        if (!IsPlaceable(content)) {
            failures += QStringLiteral("\n-->") + content.filename;
            if (content.Error != kResultOk && !content.ErrorMessage.isEmpty())
                failures += QStringLiteral(": ") + content.ErrorMessage;
            continue;
        }
        bool taken = false;
        // The page count is asked again for each data set, so a page added for an earlier one is
        // offered the next data set as well.
        for (int i = 0; i < target.pageCount() && !taken; ++i)
            taken = target.offerDataSet(i, content);
        if (!taken)
            target.addPage(content);
    }
    return failures;
}

QString LoadFailureMessage(const QString& failureText)
{
    return translate(QStringLiteral("TV4Main"),
                     QStringLiteral("Could not load the following Files:")) +
           failureText;
}
