#pragma once
// The open data sets: one page per instrument (short id), each with its data sets in the order
// they were placed, the active page and each page's active data set. Pages and cards are views of
// it; exports, printing, the map and other windows read the active data set here and follow the
// signals.
//
// A data set that came from a read-out remembers its file in the program's temporary folder. When
// its card goes after it was saved, that file goes too; an unsaved read-out's file stays, as it
// is the only copy. Files outside the temporary folder are never deleted.

#include "core/model/records.h"

#include <QObject>
#include <QString>
#include <vector>

// One open data set: a card of its instrument's page.
struct TWorkspaceDataSet
{
    int Id = 0; // stable while the data set is open, never reused
    TTOVR_FileContent Data;
    // Closes without the save question (a card a failed Get Data closes).
    bool SkipSave = false;
    // The read-out file in the temporary folder this data set was read from; empty for others.
    QString ReadOutFile;

    // A read-out that is not saved yet.
    bool notSaved() const { return Data.Source == fstDevice; }
};

// The data sets of one instrument.
struct TWorkspacePage
{
    QString ShortID;
    QString Caption;
    std::vector<TWorkspaceDataSet> DataSets;
    int ActiveDataSet = 0;

    const TWorkspaceDataSet& active() const { return DataSets[std::size_t(ActiveDataSet)]; }
};

class TWorkspace : public QObject
{
    Q_OBJECT

public:
    TWorkspace() = default;
    // Deletes the read-out files of saved data sets.
    ~TWorkspace() override;

    // Where read-outs are written until saved; only files directly in it are ever deleted.
    void setTemporaryFolder(const QString& folder) { temporaryFolder_ = folder; }

    // Reading.
    int pageCount() const { return int(pages_.size()); }
    const TWorkspacePage& page(int index) const { return pages_[std::size_t(index)]; }
    // The page of that instrument; -1 when there is none.
    int pageIndex(const QString& shortID) const;
    // -1: no page is active (the welcome page is shown).
    int activePageIndex() const { return activePage_; }
    const TWorkspacePage* activePage() const;
    const TWorkspaceDataSet* activeEntry() const;
    // A copy of the active page's active data set; source fstNone without one.
    TTOVR_FileContent activeDataSet() const;
    // The page and position of a data set; false when it is not open.
    bool find(int id, int& page, int& index) const;
    const TWorkspaceDataSet* entry(int id) const;

    // Places every data set on the page of its instrument (the new one its page's active data set),
    // new pages after the others and not made active. Returns the failure text (PlaceDataSets).
    QString placeDataSets(const std::vector<TTOVR_FileContent>& list);
    // Places, and lists failures in a message box when asked to. While the welcome page is shown,
    // the page that took the first data set becomes the active page.
    void openData(const std::vector<TTOVR_FileContent>& list, bool reportFailures);

    void setActivePage(int index);
    void setActiveDataSet(int page, int index);
    // The next or previous data set of the page, wrapping around.
    void stepDataSet(int page, int step);
    // The data set now stands for other data (saved under a new name); its card stays.
    void replaceData(int id, const TTOVR_FileContent& content);
    void skipSave(int id);

    // Closes the data set; an unsaved read-out is asked about first (saveRequested on Yes).
    // False when it stays open.
    bool closeDataSet(int id);
    // Closes the data set without asking.
    void removeDataSet(int id);
    // Closing the program: asks about every unsaved data set in turn, showing each first.
    bool mayCloseAll();

Q_SIGNALS:
    void pageAdded(int page);
    // After the page went: its last data set was closed.
    void pageRemoved(int page);
    void dataSetAdded(int page, int index);
    void dataSetChanged(int page, int index);
    void dataSetRemoved(int page, int index);
    // The active page, or the active data set of a page, changed.
    void activeChanged();
    // The user wants this data set saved (the file controller saves it, synchronously).
    void saveRequested(int id);

private:
    class Placing;
    class Closing;

    TWorkspaceDataSet makeEntry(const TTOVR_FileContent& content);
    bool isReadOutFile(const QString& file) const;
    void deleteReadOutOfSaved(const TWorkspaceDataSet& entry) const;

    std::vector<TWorkspacePage> pages_;
    int activePage_ = -1;
    int nextId_ = 1;
    QString temporaryFolder_;
};
