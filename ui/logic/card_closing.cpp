/*
 * Turns the user's answers about unsaved cards into permission to close. The walk over all pages
 * puts the same question as a single card does and stops at the first refusal; cards saved by then
 * stay saved.
 */
#include "ui/logic/card_closing.h"

#include "core/i18n/translate.h"
#include "core/platform/dialog_service.h"

bool SaveIfNew(bool notSaved, bool skip, const std::function<bool()>& save)
{
    if (!notSaved || skip)
        return true;
    MessageRequest request;
    request.text = NotSavedQuestion();
    request.icon = MessageIcon::Question;
    request.buttons = MessageButton::Yes | MessageButton::No | MessageButton::Cancel;
    request.defaultButton = MessageButton::Yes;
    switch (dialogService().showMessage(request)) {
    case MessageButton::Yes:
        return save();
    case MessageButton::No:
        return true;
    // Cancel lands here together with every value other than Yes and No, so an unexpected answer
    // keeps the card open.
    default:
        return false;
    }
}

bool MayCloseAllCards(TCardCollection& cards)
{
    for (int page = 0; page < cards.pageCount(); ++page) {
        for (int card = 0; card < cards.cardCount(page); ++card) {
            if (!cards.notSaved(page, card) || cards.skip(page, card))
                continue;
            // The card is brought to the front before the question appears, because the question's
            // text does not name it.
            cards.showCard(page, card);
            if (!SaveIfNew(true, false, [&] { return cards.saveCard(page, card); }))
                return false;
        }
    }
    return true;
}

QString NotSavedQuestion()
{
    return translate(QStringLiteral("*"), QStringLiteral("Data not saved yet! Save now?"));
}
