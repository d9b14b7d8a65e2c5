#include "ui/instrument_page.h"

#include "core/i18n/translate.h"
#include "core/text/format_settings.h"
#include "diagram/windows/diagram_panel.h"
#include "ui/logic/card_closing.h"
#include "ui/logic/file_placing.h"
#include "ui/logic/main_action_state.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kButtonSize = 32;

QToolButton* HeaderButton(QWidget* parent, const char* name, const char* icon, const char* hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(icon)));
    button->setIconSize(QSize(kButtonSize - 8, kButtonSize - 8));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setToolTip(translate(QStringLiteral("*"), QString::fromLatin1(hint)));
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
    _data = value;
    if (newTracks)
        pnlDiagram->ShowGraphic(_data);
}

TInstrumentPage::TInstrumentPage(TViewSettingsStore& viewSettings, QWidget* parent)
    : QWidget(parent), viewSettings_(viewSettings), texts_(TranslatedPageHeaderTexts())
{
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("pnlFileHeader"));
    header->setFixedHeight(kButtonSize);
    btnPrevious = HeaderButton(header, "btnPrevious", "actions/go-previous", "Previous file");
    btnNext = HeaderButton(header, "btnNext", "actions/go-next", "Next file");
    btnClose = HeaderButton(header, "btnClose", "actions/file-close", "Close file");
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

    connect(btnPrevious, &QToolButton::clicked, this, &TInstrumentPage::PreviousFile);
    connect(btnNext, &QToolButton::clicked, this, &TInstrumentPage::NextFile);
    connect(btnClose, &QToolButton::clicked, this, &TInstrumentPage::CloseFile);
}

bool TInstrumentPage::loadData(const TTOVR_FileContent& content)
{
    if (!PageTakesDataSet(_shortID, content))
        return false;
    if (_shortID.isEmpty()) {
        _shortID = content.ShortID;
        setWindowTitle(InstrumentPageCaption(content));
    }
    auto* card = new TFileCard(viewSettings_, pnlCardFiles);
    pnlCardFiles->addWidget(card);
    pnlCardFiles->setCurrentWidget(card);
    card->setData(content);
    UpdateHeader();
    DoCardChange();
    return true;
}

int TInstrumentPage::cardCount() const
{
    return pnlCardFiles->count();
}

TFileCard* TInstrumentPage::card(int index) const
{
    return qobject_cast<TFileCard*>(pnlCardFiles->widget(index));
}

TFileCard* TInstrumentPage::ActiveCard() const
{
    return qobject_cast<TFileCard*>(pnlCardFiles->currentWidget());
}

void TInstrumentPage::setActiveCard(int index)
{
    pnlCardFiles->setCurrentIndex(index);
    UpdateHeader();
    DoCardChange();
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

void TInstrumentPage::setActiveData(const TTOVR_FileContent& value)
{
    if (TFileCard* active = ActiveCard())
        setCardData(*active, value);
}

void TInstrumentPage::setCardData(TFileCard& card, const TTOVR_FileContent& value)
{
    card.setData(value);
    UpdateHeader();
    DoCardChange();
}

bool TInstrumentPage::SaveIfNew()
{
    const TFileCard* active = ActiveCard();
    if (!active)
        return true;
    return ::SaveIfNew(active->notSaved(), active->Skip(), [this] {
        if (onSaveRequest)
            onSaveRequest(*this);
        const TFileCard* now = ActiveCard();
        return now && !now->notSaved();
    });
}

void TInstrumentPage::NextFile()
{
    setActiveCard(CycleIndex(pnlCardFiles->currentIndex(), cardCount(), 1));
}

void TInstrumentPage::PreviousFile()
{
    setActiveCard(CycleIndex(pnlCardFiles->currentIndex(), cardCount(), -1));
}

void TInstrumentPage::CloseFile()
{
    TFileCard* active = ActiveCard();
    if (!active || !SaveIfNew())
        return;
    pnlCardFiles->removeWidget(active);
    delete active;
    if (cardCount() > 0) {
        UpdateHeader();
        DoCardChange();
        return;
    }
    UpdateHeader();
    hide();
    if (onEmptied)
        onEmptied(*this);
    deleteLater();
}

QString TInstrumentPage::headerText() const
{
    const TFileCard* active = ActiveCard();
    const TTOVR_FileContent* shown = active ? &active->Data() : nullptr;
    return PageHeaderText(shown, pnlCardFiles->currentIndex() + 1, cardCount(), texts_,
                          RegionalFormatSettings());
}

void TInstrumentPage::UpdateHeader()
{
    lblFileName->setText(headerText());
}

void TInstrumentPage::DoCardChange()
{
    if (onCardChange && cardCount() > 0)
        onCardChange(*this);
}
