/*
 * Holds the open data sets as pages of cards and announces changes through signals. New content
 * goes through PlaceDataSets, which works on the pages through Placing; closing the program goes
 * through MayCloseAllCards, which sees them through Closing. Cards are addressed by id wherever a
 * signal handler may have altered the vectors, since positions and pointers do not survive that.
 * Saving is delegated: saveRequested is emitted, and the data set counts as saved once its source
 * is no longer fstDevice, so the handler must finish before the signal returns.
 */
#include "ui/logic/workspace.h"

#include "core/platform/dialog_service.h"
#include "ui/logic/card_closing.h"
#include "ui/logic/file_placing.h"
#include "ui/logic/header_text.h"
#include "ui/logic/main_action_state.h"
#include "ui/logic/save_loop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

// The pages as the placing sees them.
class TWorkspace::Placing : public TPlacingTarget
{
public:
    explicit Placing(TWorkspace& workspace) : workspace_(workspace) {}

    // The page that took the first data set; -1 before one was taken.
    int firstPage() const { return firstPage_; }

    int pageCount() const override { return workspace_.pageCount(); }
    // A refusal leaves the page untouched. An accepted data set is appended and made active before
    // the signals go out, so their handlers already find it in place.
    bool offerDataSet(int index, const TTOVR_FileContent& content) override
    {
        TWorkspacePage& page = workspace_.pages_[std::size_t(index)];
        if (!PageTakesDataSet(page.ShortID, content))
            return false;
        if (firstPage_ < 0)
            firstPage_ = index;
        page.DataSets.push_back(workspace_.makeEntry(content));
        page.ActiveDataSet = int(page.DataSets.size()) - 1;
        Q_EMIT workspace_.dataSetAdded(index, page.ActiveDataSet);
        Q_EMIT workspace_.activeChanged();
        return true;
    }
    void addPage(const TTOVR_FileContent& content) override
    {
        TWorkspacePage page;
        page.ShortID = content.ShortID;
        page.Caption = InstrumentPageCaption(content);
        workspace_.pages_.push_back(page);
        const int index = workspace_.pageCount() - 1;
        // Sent while the page still has no data set, so a handler must not call active() on it;
        // dataSetAdded follows from offerDataSet.
        Q_EMIT workspace_.pageAdded(index);
        offerDataSet(index, content);
    }

private:
    TWorkspace& workspace_;
    int firstPage_ = -1;
};

// The data sets as the questions before the program closes see them.
class TWorkspace::Closing : public TCardCollection
{
public:
    explicit Closing(TWorkspace& workspace) : workspace_(workspace) {}

    int pageCount() const override { return workspace_.pageCount(); }
    int cardCount(int page) const override { return int(workspace_.page(page).DataSets.size()); }
    bool notSaved(int page, int card) const override { return at(page, card).notSaved(); }
    bool skip(int page, int card) const override { return at(page, card).SkipSave; }
    void showCard(int page, int card) override
    {
        // The page is activated before its card, so the user sees the data set that the question
        // is about.
        workspace_.setActivePage(page);
        workspace_.setActiveDataSet(page, card);
    }
    bool saveCard(int page, int card) override
    {
        const int id = at(page, card).Id;
        Q_EMIT workspace_.saveRequested(id);
        // Looked up again by id, since the save handler may have replaced or removed the entry. A
        // data set that is gone counts as not saved.
        const TWorkspaceDataSet* saved = workspace_.entry(id);
        return saved && !saved->notSaved();
    }

private:
    const TWorkspaceDataSet& at(int page, int card) const
    {
        return workspace_.page(page).DataSets[std::size_t(card)];
    }

    TWorkspace& workspace_;
};

TWorkspace::~TWorkspace()
{
    for (const TWorkspacePage& page : pages_)
        for (const TWorkspaceDataSet& entry : page.DataSets)
            deleteReadOutOfSaved(entry);
}

int TWorkspace::pageIndex(const QString& shortID) const
{
    for (int i = 0; i < pageCount(); ++i) {
        if (pages_[std::size_t(i)].ShortID == shortID)
            return i;
    }
    return -1;
}

const TWorkspacePage* TWorkspace::activePage() const
{
    return activePage_ >= 0 ? &page(activePage_) : nullptr;
}

// The pointer leads into the vectors and is good only until data sets or pages are added or
// removed; activeDataSet returns a copy instead.
const TWorkspaceDataSet* TWorkspace::activeEntry() const
{
    const TWorkspacePage* shown = activePage();
    return shown ? &shown->active() : nullptr;
}

TTOVR_FileContent TWorkspace::activeDataSet() const
{
    const TWorkspaceDataSet* active = activeEntry();
    return active ? active->Data : TTOVR_FileContent();
}

// When nothing is found, page and index are left past the end, so they may be used only after a
// true result.
bool TWorkspace::find(int id, int& page, int& index) const
{
    for (page = 0; page < pageCount(); ++page) {
        const std::vector<TWorkspaceDataSet>& sets = pages_[std::size_t(page)].DataSets;
        for (index = 0; index < int(sets.size()); ++index) {
            if (sets[std::size_t(index)].Id == id)
                return true;
        }
    }
    return false;
}

const TWorkspaceDataSet* TWorkspace::entry(int id) const
{
    int page = 0;
    int index = 0;
    return find(id, page, index) ? &pages_[std::size_t(page)].DataSets[std::size_t(index)]
                                 : nullptr;
}

QString TWorkspace::placeDataSets(const std::vector<TTOVR_FileContent>& list)
{
    Placing placing(*this);
    return PlaceDataSets(list, placing);
}

void TWorkspace::openData(const std::vector<TTOVR_FileContent>& list, bool reportFailures)
{
    // A user working on a page is not pulled away from it; from the welcome page the user sees
    // what was opened.
    const bool fromWelcome = activePage_ < 0;
    Placing placing(*this);
    const QString failures = PlaceDataSets(list, placing);
    // If no data set was taken, firstPage() is -1 and the welcome page stays.
    if (fromWelcome)
        setActivePage(placing.firstPage());
    if (!failures.isEmpty() && reportFailures)
        showMessageText(LoadFailureMessage(failures));
}

void TWorkspace::setActivePage(int index)
{
    // An index outside the pages selects the welcome page: with three pages, 3 becomes -1 just as
    // -5 does.
    const int active = index >= 0 && index < pageCount() ? index : -1;
    if (active == activePage_)
        return;
    activePage_ = active;
    Q_EMIT activeChanged();
}

// The page index must be valid, as only the card index is checked. An unknown or already active
// card is ignored without a signal.
void TWorkspace::setActiveDataSet(int page, int index)
{
    TWorkspacePage& target = pages_[std::size_t(page)];
    if (index < 0 || index >= int(target.DataSets.size()) || index == target.ActiveDataSet)
        return;
    target.ActiveDataSet = index;
    Q_EMIT activeChanged();
}

void TWorkspace::stepDataSet(int page, int step)
{
    const TWorkspacePage& stepping = pages_[std::size_t(page)];
    setActiveDataSet(page, CycleIndex(stepping.ActiveDataSet, int(stepping.DataSets.size()), step));
}

void TWorkspace::replaceData(int id, const TTOVR_FileContent& content)
{
    int page = 0;
    int index = 0;
    if (!find(id, page, index))
        return;
    // Id and ReadOutFile are kept on purpose: the read-out's path is still needed to delete that
    // file once the card closes, although Data now names the saved file.
    pages_[std::size_t(page)].DataSets[std::size_t(index)].Data = content;
    Q_EMIT dataSetChanged(page, index);
}

void TWorkspace::skipSave(int id)
{
    int page = 0;
    int index = 0;
    if (find(id, page, index))
        pages_[std::size_t(page)].DataSets[std::size_t(index)].SkipSave = true;
}

bool TWorkspace::closeDataSet(int id)
{
    const TWorkspaceDataSet* closing = entry(id);
    // An id that is no longer open counts as closed, so closing twice does no harm.
    if (!closing)
        return true;
    const bool mayClose = SaveIfNew(closing->notSaved(), closing->SkipSave, [this, id] {
        Q_EMIT saveRequested(id);
        // The pointer obtained before the question may be stale after saving, hence the second
        // lookup. A save that was cancelled or failed leaves the source at fstDevice and the card
        // open.
        const TWorkspaceDataSet* saved = entry(id);
        return saved && !saved->notSaved();
    });
    if (mayClose)
        removeDataSet(id);
    return mayClose;
}

void TWorkspace::removeDataSet(int id)
{
    int page = 0;
    int index = 0;
    if (!find(id, page, index))
        return;
    TWorkspacePage& owner = pages_[std::size_t(page)];
    // Copied because the entry is erased before its file is dealt with at the end.
    const TWorkspaceDataSet removed = owner.DataSets[std::size_t(index)];
    // With three cards and the second active (index 1), closing the first moves the active index
    // to 0, while closing the second keeps 1, which is then the former third card. With the third
    // active, closing it gives 1.
    owner.DataSets.erase(owner.DataSets.begin() + index);
    // The card after the closed one takes its place; the last card's predecessor.
    if (owner.ActiveDataSet > index || owner.ActiveDataSet >= int(owner.DataSets.size()))
        owner.ActiveDataSet = std::max(0, owner.ActiveDataSet - 1);
    // Sent while the page is still listed, even if it is now empty; pageRemoved follows only after
    // the page has been erased.
    Q_EMIT dataSetRemoved(page, index);
    if (owner.DataSets.empty()) {
        // This ends the life of the owner reference. The active index must follow the shift: with
        // page 2 active, removing page 0 makes it 1.
        pages_.erase(pages_.begin() + page);
        if (activePage_ == page)
            activePage_ = -1;
        else if (activePage_ > page)
            --activePage_;
        Q_EMIT pageRemoved(page);
    }
    Q_EMIT activeChanged();
    deleteReadOutOfSaved(removed);
}

bool TWorkspace::mayCloseAll()
{
    Closing closing(*this);
    return MayCloseAllCards(closing);
}

TWorkspaceDataSet TWorkspace::makeEntry(const TTOVR_FileContent& content)
{
    TWorkspaceDataSet entry;
    entry.Id = nextId_++;
    entry.Data = content;
    // Only a device read-out lying in the temporary folder has its path remembered, which is what
    // limits later deletion to such files.
    if (content.Source == fstDevice && isReadOutFile(content.filename))
        entry.ReadOutFile = content.filename;
    return entry;
}

bool TWorkspace::isReadOutFile(const QString& file) const
{
    if (temporaryFolder_.isEmpty() || file.isEmpty())
        return false;
    // Canonical paths resolve symbolic links, so one folder reached by two routes still matches,
    // while a file in a subfolder does not. A missing folder yields an empty path, and the check
    // for that keeps two missing folders from comparing equal.
    const QString folder = QDir(temporaryFolder_).canonicalPath();
    return !folder.isEmpty() && QFileInfo(file).absoluteDir().canonicalPath() == folder;
}

void TWorkspace::deleteReadOutOfSaved(const TWorkspaceDataSet& entry) const
{
    // The saved copy lives on elsewhere; an unsaved read-out's file is its only copy.
    if (entry.ReadOutFile.isEmpty() || entry.notSaved())
        return;
    // If the data set was saved onto the read-out file itself, that file is the saved copy and
    // must stay.
    if (!IsSameFile(entry.ReadOutFile, entry.Data.filename))
        QFile::remove(entry.ReadOutFile);
}
