/*
 * Shows one instrument's data sets as a stack of cards that mirrors the workspace, which holds the
 * real state. Button clicks change nothing here directly: they call the workspace, and its signals
 * come back to add, refill, remove or select cards. The signals carry a page index, so the
 * handlers compare it with this page's current index before acting. Card positions match data set
 * positions, and one index therefore serves both. The handlers end in showActive, which selects
 * the workspace's active data set and rewrites the header from the card on top.
 */
#include "ui/instrument_page.h"

#include "core/i18n/translate.h"
#include "core/text/format_settings.h"
#include "diagram/windows/diagram_panel.h"
#include "ui/logic/workspace.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Header height and button edge in pixels; the icons are 8 smaller, so 24 by 24.
constexpr int kButtonSize = 32;

// The icon is a path below the icon resources without its extension: "actions/go-next" loads
// ":/icons/actions/go-next.svg".
QToolButton* HeaderButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)));
    button->setIconSize(QSize(kButtonSize - 8, kButtonSize - 8));
    button->setFixedSize(kButtonSize, kButtonSize);
    return button;
}

} // namespace

TFileCard::TFileCard(TViewSettingsStore& viewSettings, QWidget* parent) : QWidget(parent)
{
    pnlDiagram = new TDiagramPanel(this, QStringLiteral("pnlDiagram"), viewSettings);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pnlDiagram);
}

void TFileCard::setData(const TTOVR_FileContent& value)
{
    // Saving changes the file name and source only: the diagram keeps the range and tracks the
    // user chose instead of starting over.
    const bool newTracks = !pnlDiagram->Initialized() || value.Tracks != _data.Tracks;
    // Stored after the comparison above, which needs the previous tracks. The diagram is then
    // given the card's own copy, not the caller's object.
    _data = value;
    if (newTracks)
        pnlDiagram->ShowGraphic(_data);
}

TInstrumentPage::TInstrumentPage(TWorkspace& workspace, const QString& shortID,
                                 TViewSettingsStore& viewSettings, QWidget* parent)
    : QWidget(parent), workspace_(workspace), viewSettings_(viewSettings), _shortID(shortID),
      texts_(TranslatedPageHeaderTexts())
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlFileHeader"));
    header->setFixedHeight(kButtonSize);
    btnPrevious = HeaderButton(header, "btnPrevious", "actions/go-previous");
    btnNext = HeaderButton(header, "btnNext", "actions/go-next");
    btnClose = HeaderButton(header, "btnClose", "actions/file-close");
    lblFileName = new QLabel(header);
    lblFileName->setObjectName(QStringLiteral("lblFileName"));
    lblFileName->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(btnPrevious);
    row->addWidget(lblFileName, 1);
    row->addWidget(btnNext);
    row->addWidget(btnClose);

    pnlCardFiles = new QStackedWidget(this);
    pnlCardFiles->setObjectName(QStringLiteral("pnlCardFiles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(header);
    column->addWidget(pnlCardFiles, 1);

    translateTexts();

    // Connected before the existing data sets are loaded below. The cardAdded signals sent during
    // that loading come too early for the creator of the page to receive them, so it has to go
    // through card() for those.
    connect(btnPrevious, &QToolButton::clicked, this, &TInstrumentPage::PreviousFile);
    connect(btnNext, &QToolButton::clicked, this, &TInstrumentPage::NextFile);
    connect(btnClose, &QToolButton::clicked, this, &TInstrumentPage::CloseFile);
    connect(&workspace_, &TWorkspace::dataSetAdded, this, &TInstrumentPage::addCard);
    connect(&workspace_, &TWorkspace::dataSetChanged, this, &TInstrumentPage::changeCard);
    connect(&workspace_, &TWorkspace::dataSetRemoved, this, &TInstrumentPage::removeCard);
    connect(&workspace_, &TWorkspace::activeChanged, this, &TInstrumentPage::showActive);

    // A page the workspace does not know stays empty and untitled.
    const int page = pageIndex();
    if (page < 0)
        return;
    setWindowTitle(workspace_.page(page).Caption);
    for (int i = 0; i < int(workspace_.page(page).DataSets.size()); ++i)
        addCard(page, i);
}

void TInstrumentPage::translateTexts()
{
    const QString any = QStringLiteral("*");
    btnPrevious->setToolTip(translate(any, "Previous file"));
    btnNext->setToolTip(translate(any, "Next file"));
    btnClose->setToolTip(translate(any, "Close file"));
}

void TInstrumentPage::changeEvent(QEvent* event)
{
    // The texts must be fetched again before headerText() runs, because it builds the header from
    // texts_.
    if (event->type() == QEvent::LanguageChange) {
        translateTexts();
        texts_ = TranslatedPageHeaderTexts();
        lblFileName->setText(headerText());
    }
    QWidget::changeEvent(event);
}

// Looked up by ID on each use and not stored, because the index can shift when the workspace
// changes its pages.
int TInstrumentPage::pageIndex() const
{
    return workspace_.pageIndex(_shortID);
}

void TInstrumentPage::addCard(int page, int index)
{
    if (page != pageIndex())
        return;
    auto* card = new TFileCard(viewSettings_, pnlCardFiles);
    // Inserted at the data set's own position to keep both sequences aligned. The signal goes out
    // before the data is set, so a listener can prepare the diagram before it first draws.
    pnlCardFiles->insertWidget(index, card);
    Q_EMIT cardAdded(card);
    card->setData(workspace_.page(page).DataSets[std::size_t(index)].Data);
    showActive();
}

void TInstrumentPage::changeCard(int page, int index)
{
    if (page != pageIndex())
        return;
    // Uses the same index in the stack and in the workspace, which holds as long as additions and
    // removals were followed one by one.
    this->card(index)->setData(workspace_.page(page).DataSets[std::size_t(index)].Data);
    showActive();
}

void TInstrumentPage::removeCard(int page, int index)
{
    if (page != pageIndex())
        return;
    TFileCard* closed = card(index);
    // removeWidget takes the card out of the stack without destroying it, so it is deleted
    // separately. The close button sits in the header and not in the card, so it survives this.
    pnlCardFiles->removeWidget(closed);
    delete closed;
    showActive();
}

void TInstrumentPage::showActive()
{
    const int page = pageIndex();
    // While cards are still being added the counts differ and the selection waits. With three data
    // sets and the third active, index 2 is applied once the third card is in.
    if (page >= 0 && cardCount() == int(workspace_.page(page).DataSets.size()))
        pnlCardFiles->setCurrentIndex(workspace_.page(page).ActiveDataSet);
    lblFileName->setText(headerText());
}

int TInstrumentPage::cardCount() const
{
    return pnlCardFiles->count();
}

// Gives nullptr when the index has no card.
TFileCard* TInstrumentPage::card(int index) const
{
    return qobject_cast<TFileCard*>(pnlCardFiles->widget(index));
}

TFileCard* TInstrumentPage::ActiveCard() const
{
    return qobject_cast<TFileCard*>(pnlCardFiles->currentWidget());
}

TTOVR_FileContent TInstrumentPage::ActiveData() const
{
    const TFileCard* active = ActiveCard();
    return active ? active->Data() : TTOVR_FileContent();
}

TDiagramPanel* TInstrumentPage::ActiveDiagram() const
{
    const TFileCard* active = ActiveCard();
    return active ? active->Diagram() : nullptr;
}

void TInstrumentPage::NextFile()
{
    if (const int page = pageIndex(); page >= 0)
        workspace_.stepDataSet(page, 1);
}

void TInstrumentPage::PreviousFile()
{
    if (const int page = pageIndex(); page >= 0)
        workspace_.stepDataSet(page, -1);
}

void TInstrumentPage::CloseFile()
{
    // The card goes away later through dataSetRemoved, so a close that the workspace does not
    // carry out leaves the page as it is.
    if (const int page = pageIndex(); page >= 0)
        workspace_.closeDataSet(workspace_.page(page).active().Id);
}

// The pointer avoids copying the data set and is used for this call only. An empty stack has
// current index -1, so the position passed is 0 and the count is 0.
QString TInstrumentPage::headerText() const
{
    const TFileCard* active = ActiveCard();
    const TTOVR_FileContent* shown = active ? &active->Data() : nullptr;
    return PageHeaderText(shown, pnlCardFiles->currentIndex() + 1, cardCount(), texts_,
                          RegionalFormatSettings());
}
