/*
 * Keeps a private copy of a peak list between begin() and accept(), so an editing that ends
 * without accept() leaves the entries of the caller's list alone. The nuclide library, by
 * contrast, is held by reference: openLibrary() fills the caller's object directly. Both ways into
 * the copy, begin() and openPeakList(), bring its count to at most seven, and addPeak() relies on
 * that when it uses the count as an array index.
 */
#include "spectrometry/peak_list_editor.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"
#include "core/text/format.h"
#include "spectrometry/peak_list_file.h"

#include <QFileInfo>
#include <algorithm>

namespace {

const QString kContext = QStringLiteral("TLibraryForm");

QString peakListFilter()
{
    return translate(kContext, "Gamma peak list files (*.dpl)|*.dpl");
}

// The message is translated with its %s still in place and the path is put in afterwards, so the
// lookup key does not depend on the file.
void reportFile(const char* message, const QString& path)
{
    showMessageText(Format(translate(kContext, message), {path}), MessageIcon::Error);
}

} // namespace

QString PeakEntryLine(const TPeakListEntry& entry)
{
    return entry.Name + QStringLiteral(" - (") + QString::number(entry.Energy) +
           translate(kContext, "keV") + QLatin1Char(')');
}

TPeakListEditor::TPeakListEditor(TNuclideList& library) : library_(library) {}

void TPeakListEditor::begin(TTOVRPeakList& caller)
{
    // A count of 9 becomes 0 here, before the copy, so the caller and the editor agree;
    // openPeakList() instead cuts 9 to 7.
    if (caller.Size > kPeakListCapacity)
        caller.Size = 0;
    peakList_ = caller;
}

void TPeakListEditor::accept(TTOVRPeakList& caller) const
{
    caller = peakList_;
}

QStringList TPeakListEditor::libraryLines() const
{
    QStringList lines;
    for (int i = 0; i < std::clamp(library_.Size, 0, kNuclideListCapacity); ++i)
        lines << PeakEntryLine(library_.Entry[std::size_t(i)]);
    return lines;
}

QStringList TPeakListEditor::peakListLines() const
{
    QStringList lines;
    for (int i = 0; i < peakList_.usedCount(); ++i)
        lines << PeakEntryLine(peakList_.Peak[std::size_t(i)]);
    return lines;
}

bool TPeakListEditor::addPeak(int libraryIndex)
{
    // A negative library Size needs no clamp as in libraryLines(): any index from 0 up is then
    // already too large and is refused.
    if (libraryIndex < 0 || libraryIndex >= std::min(library_.Size, kNuclideListCapacity) ||
        peakList_.Size >= kPeakListCapacity)
        return false;
    peakList_.Peak[peakList_.Size] = library_.Entry[std::size_t(libraryIndex)];
    ++peakList_.Size;
    return true;
}

bool TPeakListEditor::removePeak(int peakIndex)
{
    const int used = peakList_.usedCount();
    if (peakIndex < 0 || peakIndex >= used)
        return false;
    // With 4 entries and index 1, slots 2 and 3 move to 1 and 2 and the count becomes 3; slot 3
    // then lies past the count.
    std::move(peakList_.Peak.begin() + peakIndex + 1, peakList_.Peak.begin() + used,
              peakList_.Peak.begin() + peakIndex);
    peakList_.Size = static_cast<std::uint8_t>(used - 1);
    return true;
}

void TPeakListEditor::clearAll()
{
    // The slots keep their contents; a zero count is enough to hide them from peakListLines() and
    // removePeak().
    peakList_.Size = 0;
}

bool TPeakListEditor::openLibrary()
{
    FileRequest request;
    request.filter = translate(kContext, "Gamma library files (*.txt)|*.txt");
    request.defaultSuffix = QStringLiteral("txt");
    request.initialName = QStringLiteral("NaI_Library.txt");
    const std::optional<QString> path = dialogService().askFileName(request);
    return path && LoadNuclideLibrary(*path, library_);
}

bool TPeakListEditor::openPeakList()
{
    FileRequest request;
    request.filter = peakListFilter();
    request.defaultSuffix = QStringLiteral("dpl");
    const std::optional<QString> path = dialogService().askFileName(request);
    if (!path)
        return false;
    // Loading into a local record keeps the edited list intact when the file is refused.
    TTOVRPeakList loaded;
    switch (LoadPeakListFile(*path, loaded)) {
    case TPeakListFileError::None:
        break;
    case TPeakListFileError::TooShort:
        reportFile("\"%s\" is not a peak list file.", *path);
        return false;
    default:
        reportFile("The file \"%s\" cannot be opened.", *path);
        return false;
    }
    // The decoder hands on the count byte as it stands, so it is limited here before the record
    // becomes the edited list.
    loaded.Size = static_cast<std::uint8_t>(loaded.usedCount());
    peakList_ = loaded;
    return true;
}

bool TPeakListEditor::savePeakList()
{
    FileRequest request;
    request.kind = FileDialogKind::Save;
    request.filter = peakListFilter();
    request.filterIndex = 1;
    request.defaultSuffix = QStringLiteral(".dpl");
    const std::optional<QString> path = dialogService().askFileName(request);
    if (!path)
        return false;
    if (QFileInfo::exists(*path)) {
        MessageRequest question;
        question.caption = translate(kContext, "Save file");
        question.text = translate(kContext, "File already exists, overwrite?");
        question.icon = MessageIcon::Warning;
        question.buttons = MessageButton::Yes | MessageButton::No;
        question.defaultButton = MessageButton::No;
        // Any answer other than Yes counts as a refusal and leaves the existing file alone.
        if (dialogService().showMessage(question) != MessageButton::Yes)
            return false;
    }
    if (SavePeakListFile(*path, peakList_) != TPeakListFileError::None) {
        reportFile("The file \"%s\" cannot be written.", *path);
        return false;
    }
    return true;
}
