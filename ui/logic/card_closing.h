#pragma once
// Whether a card, or the whole program, may close while read-outs are not saved yet: each
// unsaved card is shown and asked about ("Data not saved yet! Save now?"); Yes saves that very
// card, No discards it (its temporary file stays on disk), Cancel keeps everything open.

#include <QString>
#include <functional>

// The question for one card. A card that is saved, or marked to close without asking, may close.
// Otherwise Cancel keeps it, No lets it close, and Yes lets it close only when `save` leaves it
// saved.
bool SaveIfNew(bool notSaved, bool skip, const std::function<bool()>& save);

// The cards of every page, as the main window's page control holds them.
class TCardCollection
{
public:
    virtual ~TCardCollection() = default;
    virtual int pageCount() const = 0;
    virtual int cardCount(int page) const = 0;
    virtual bool notSaved(int page, int card) const = 0;
    virtual bool skip(int page, int card) const = 0;
    // Makes the card the active card of the active page, so the user sees what is asked about.
    virtual void showCard(int page, int card) = 0;
    // Saves the card (the save dialog); true when the card is saved afterwards.
    virtual bool saveCard(int page, int card) = 0;
};

// Closing the program: asks about every unsaved card of every page in order; false as soon as
// one answer keeps the program open.
bool MayCloseAllCards(TCardCollection& cards);

// "Data not saved yet! Save now?", translated.
QString NotSavedQuestion();
