#pragma once
// One page per instrument: a header with the active card's position and origin, buttons to step
// through the cards (wrapping around) and to close the active card, and one card per data set of
// the instrument. Closing the last card hides the page and deletes it once control is back in
// the event loop, never inside its own button handler.

#include "core/model/records.h"
#include "ui/logic/header_text.h"

#include <QWidget>
#include <functional>

class QLabel;
class QStackedWidget;
class QToolButton;
class TDiagramPanel;
class TViewSettingsStore;

// A card: one data set, drawn by the diagram panel that fills the card.
class TFileCard : public QWidget
{
    Q_OBJECT

public:
    // The view settings must outlive the card.
    explicit TFileCard(TViewSettingsStore& viewSettings, QWidget* parent = nullptr);

    TDiagramPanel* Diagram() const { return pnlDiagram; }
    const TTOVR_FileContent& Data() const { return _data; }
    // Stores the data set; the diagram shows it when its tracks are new to the card.
    void setData(const TTOVR_FileContent& value);
    bool Skip() const { return _skip; }
    // The card will close without the save question.
    void SkipSave() { _skip = true; }
    // A read-out that is not saved yet.
    bool notSaved() const { return _data.Source == fstDevice; }

    TDiagramPanel* pnlDiagram = nullptr;

private:
    TTOVR_FileContent _data;
    bool _skip = false;
};

class TInstrumentPage : public QWidget
{
    Q_OBJECT

public:
    using TPageEvent = std::function<void(TInstrumentPage& page)>;

    // The view settings of the cards' diagrams; they must outlive the page.
    explicit TInstrumentPage(TViewSettingsStore& viewSettings, QWidget* parent = nullptr);

    const QString& ShortID() const { return _shortID; }
    // Takes the data set as a new active card when it belongs to this page's instrument; the
    // first data set fixes the instrument and the caption.
    bool loadData(const TTOVR_FileContent& content);

    int cardCount() const;
    TFileCard* card(int index) const;
    TFileCard* ActiveCard() const;
    // The active card's diagram; nullptr without a card.
    TDiagramPanel* ActiveDiagram() const;
    void setActiveCard(int index);
    // A copy of the active card's data set (an empty one without a card).
    TTOVR_FileContent ActiveData() const;
    void setActiveData(const TTOVR_FileContent& value);
    // Replaces one card's data set (active or not), then the header and the card-change event.
    void setCardData(TFileCard& card, const TTOVR_FileContent& value);

    // True when the active card may be closed (asked about when it is not saved).
    bool SaveIfNew();
    void NextFile();
    void PreviousFile();
    void CloseFile();
    QString headerText() const;

    // Raised after the active card or its data set changed (at least one card left).
    TPageEvent onCardChange;
    // Saves the active card's data set (the main window's save).
    TPageEvent onSaveRequest;
    // The last card was closed; the page deletes itself once the event loop runs.
    TPageEvent onEmptied;

    QLabel* lblFileName = nullptr;
    QToolButton* btnPrevious = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnClose = nullptr;
    QStackedWidget* pnlCardFiles = nullptr;

private:
    void UpdateHeader();
    void DoCardChange();

    TViewSettingsStore& viewSettings_;
    QString _shortID;
    TPageHeaderTexts texts_;
};
