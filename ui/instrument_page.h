#pragma once
// One page per instrument, a view of that instrument's page of the workspace: a header with the
// active card's position and origin, buttons to step through the cards (wrapping around) and to
// close the active card, and one card per data set. The main window removes the page when the
// workspace drops it and deletes it once control is back in the event loop, never inside its
// own button handler.

#include "core/model/records.h"
#include "ui/logic/header_text.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class TDiagramPanel;
class TViewSettingsStore;
class TWorkspace;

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

    TDiagramPanel* pnlDiagram = nullptr;

private:
    TTOVR_FileContent _data;
};

class TInstrumentPage : public QWidget
{
    Q_OBJECT

public:
    // Shows the workspace's page of that instrument; the workspace and the view settings of the
    // cards' diagrams must outlive the page.
    TInstrumentPage(TWorkspace& workspace, const QString& shortID, TViewSettingsStore& viewSettings,
                    QWidget* parent = nullptr);

    const QString& ShortID() const { return _shortID; }
    int cardCount() const;
    TFileCard* card(int index) const;
    TFileCard* ActiveCard() const;
    // The active card's diagram; nullptr without a card.
    TDiagramPanel* ActiveDiagram() const;
    // A copy of the active card's data set (an empty one without a card).
    TTOVR_FileContent ActiveData() const;

    void NextFile();
    void PreviousFile();
    // Closes the active card, asking first when it is not saved.
    void CloseFile();
    QString headerText() const;

    QLabel* lblFileName = nullptr;
    QToolButton* btnPrevious = nullptr;
    QToolButton* btnNext = nullptr;
    QToolButton* btnClose = nullptr;
    QStackedWidget* pnlCardFiles = nullptr;

Q_SIGNALS:
    // A card was made for a new data set; its diagram shows the data set right after.
    void cardAdded(TFileCard* card);

protected:
    void changeEvent(QEvent* event) override;

private:
    void translateTexts();
    // This page's index in the workspace; -1 once the workspace dropped it.
    int pageIndex() const;
    void addCard(int page, int index);
    void changeCard(int page, int index);
    void removeCard(int page, int index);
    void showActive();

    TWorkspace& workspace_;
    TViewSettingsStore& viewSettings_;
    QString _shortID;
    TPageHeaderTexts texts_;
};
