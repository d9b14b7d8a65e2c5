#pragma once
// What the peak-list editor does, without its window: it moves nuclide library lines into a
// peak list of at most seven entries, removes and clears them, loads the library and loads and
// saves "*.dpl" files. File choices and questions go through the dialog service; failures to
// read or write a file are reported there too.

#include "spectrometry/nuclide_library.h"
#include "spectrometry/peak_list.h"

#include <QStringList>

class TPeakListEditor
{
public:
    // The library outlives one editing: the editor lists and fills the caller's.
    explicit TPeakListEditor(TNuclideList& library);

    // Starts editing the caller's list; a count above 7 becomes 0 in the caller's record.
    void begin(TTOVRPeakList& caller);
    // Copies the edited list back (on OK).
    void accept(TTOVRPeakList& caller) const;

    const TTOVRPeakList& peakList() const { return peakList_; }
    const TNuclideList& library() const { return library_; }

    // "name - (energykeV)" for each library line and each peak-list entry in use.
    QStringList libraryLines() const;
    QStringList peakListLines() const;

    // Each returns whether it changed anything.
    bool addPeak(int libraryIndex); // appends a library line while fewer than 7 are in use
    bool removePeak(int peakIndex); // moves the following entries up
    void clearAll();

    // Asks for a file, then reads it; a file that cannot be opened changes nothing.
    bool openLibrary();
    // Asks for a "*.dpl" file and loads its list; a count above 7 is taken as 7.
    bool openPeakList();
    // Asks for a name and, for an existing file, whether to overwrite it; then writes the list.
    bool savePeakList();

private:
    TNuclideList& library_;
    TTOVRPeakList peakList_;
};

// The line of one entry: name, " - (", the energy, the translated "keV", ")".
QString PeakEntryLine(const TPeakListEntry& entry);
