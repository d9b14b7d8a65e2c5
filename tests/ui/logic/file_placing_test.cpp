/*
 * Checks how loaded data sets are spread over pages, one page for each instrument. PlaceDataSets
 * offers the sets to a TPlacingTarget and returns a text naming those it could not place.
 * FakePages plays the target and decides with the real PageTakesDataSet, so the rule tested alone
 * at the end also drives the other tests. Loaded and FailedToLoad make the data sets without any
 * files.
 */
#include "tests/core/text/qstring_printer.h"
#include "ui/logic/file_placing.h"
#include "ui/logic/header_text.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

TTOVR_FileContent Loaded(std::uint32_t deviceNumber, const QString& file)
{
    TTOVR_FileContent content = NewFileContent();
    content.ModuleConfiguration->TOVR_ModuleID.DeviceType = 4;
    content.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = deviceNumber;
    // Derived from the device type and number, so both have to be set before this line; type 4 and
    // number 1 give 5-4-1.
    content.ShortID = DataSetShortID(content.ModuleConfiguration->TOVR_ModuleID);
    // One track is enough to count as data; a set without tracks is treated as failed.
    content.Tracks->push_back(std::make_unique<TTrack>());
    content.filename = file;
    content.Source = fstDisk;
    return content;
}

TTOVR_FileContent FailedToLoad(const QString& file, const QString& reason = QString())
{
    TTOVR_FileContent content = NewFileContent();
    content.Error = 1;
    content.filename = file;
    content.ErrorMessage = reason;
    return content;
}

// The welcome page first, then instrument pages that behave as the real ones do.
class FakePages : public TPlacingTarget
{
public:
    struct Page
    {
        QString shortID;
        QStringList files;
    };

    int pageCount() const override { return int(pages.size()) + 1; }
    bool offerDataSet(int index, const TTOVR_FileContent& content) override
    {
        // The welcome page takes no data, and because of it page index 1 is pages[0].
        if (index == 0)
            return false;
        Page& page = pages.at(std::size_t(index - 1));
        if (!PageTakesDataSet(page.shortID, content))
            return false;
        // A new page has no short id and adopts that of its first data set; from then on it takes
        // only sets with the same id.
        if (page.shortID.isEmpty())
            page.shortID = content.ShortID;
        page.files << content.filename;
        return true;
    }
    void addPage(const TTOVR_FileContent& content) override
    {
        // The new page goes in first, so that pageCount() - 1 is its index. With one entry in
        // pages the count is 2 and the index 1, which is pages[0].
        pages.push_back({});
        offerDataSet(pageCount() - 1, content);
    }

    std::vector<Page> pages;
};

} // namespace

TEST(Placing, GathersDataSetsOfOneInstrumentOnOnePage)
{
    FakePages target;
    // The two sets of instrument 1 are separated by another instrument and a failed file, so
    // grouping has to search the pages and not just try the last one.
    const QString failures =
        PlaceDataSets({Loaded(1, "a.mkb"), Loaded(2, "b.mkb"), FailedToLoad("x.MKB"),
                       Loaded(1, "c.mkb"), FailedToLoad("y.mkb", "No data available")},
                      target);
    ASSERT_EQ(target.pages.size(), 2u);
    EXPECT_EQ(target.pages[0].shortID, "5-4-1");
    EXPECT_EQ(target.pages[0].files, QStringList({"a.mkb", "c.mkb"}));
    EXPECT_EQ(target.pages[1].shortID, "5-4-2");
    EXPECT_EQ(target.pages[1].files, QStringList({"b.mkb"}));
    // Each failed file with the reason it failed for, where there is one.
    EXPECT_EQ(failures, "\n-->x.MKB\n-->y.mkb: No data available");

    // A later list joins the existing pages.
    EXPECT_EQ(PlaceDataSets({Loaded(2, "d.mkb")}, target), "");
    EXPECT_EQ(target.pages[1].files, QStringList({"b.mkb", "d.mkb"}));
    EXPECT_EQ(LoadFailureMessage(failures),
              "Could not load the following Files:\n-->x.MKB\n-->y.mkb: No data available");
}

TEST(Placing, ADataSetWithoutTracksNeverReachesAPage)
{
    // The empty data set of a read-out whose instrument was no longer reserved: no error, no
    // tracks, no short id.
    TTOVR_FileContent empty = NewFileContent();
    // This set has a short id and no error; the cleared track list is the only thing wrong with
    // it.
    TTOVR_FileContent noTracks = Loaded(3, "t.mkb");
    noTracks.Tracks->clear();

    FakePages target;
    // The empty set has no file name either, so its entry is a bare arrow.
    EXPECT_EQ(PlaceDataSets({empty, noTracks, Loaded(1, "a.mkb"), Loaded(2, "b.mkb")}, target),
              "\n-->\n-->t.mkb");
    // Without the check the empty data set made a page of its own, which then took a.mkb.
    ASSERT_EQ(target.pages.size(), 2u);
    EXPECT_EQ(target.pages[0].files, QStringList({"a.mkb"}));
    EXPECT_EQ(target.pages[1].files, QStringList({"b.mkb"}));
}

TEST(Placing, PagesTakeOnlyTheirOwnInstrumentsDataSets)
{
    TTOVR_FileContent withoutID = Loaded(1, "a.mkb");
    withoutID.ShortID.clear();
    TTOVR_FileContent failed = Loaded(1, "a.mkb");
    failed.Error = 1;
    struct Case
    {
        const char* what;
        QString pageID;
        TTOVR_FileContent content;
        bool takes;
    };
    // Instrument 12 is chosen because 5-4-12 begins with 5-4-1, which a comparison of prefixes
    // would accept. The set without an id is refused even though the page's id is empty as well,
    // and a failed set is refused although its id matches.
    const Case cases[] = {
        {"own instrument", "5-4-1", Loaded(1, "a.mkb"), true},
        {"other instrument", "5-4-1", Loaded(12, "a.mkb"), false},
        {"new page", "", Loaded(12, "a.mkb"), true},
        {"no short id", "", withoutID, false},
        {"failed to load", "5-4-1", failed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PageTakesDataSet(c.pageID, c.content), c.takes);
    }
}
