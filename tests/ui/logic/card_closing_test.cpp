/*
 * Checks when closing a card or the whole program may go ahead. SaveIfNew is run through a table
 * of answers for a single card, with a lambda standing in for the save. MayCloseAllCards is run on
 * FakeCards, which keeps pages of cards in memory and records which cards were shown and which
 * were to be saved. In both, ScriptedDialogService supplies the queued answers in order and keeps
 * the messages for checking.
 */
#include "tests/support/scripted_dialog_service.h"
#include "ui/logic/card_closing.h"

#include <gtest/gtest.h>
#include <vector>

TEST(CardClosing, AsksOnlyAboutUnsavedCards)
{
    struct Case
    {
        const char* what;
        bool notSaved;
        bool skip;
        // No value means that no box is expected: nothing is queued, and the message count has to
        // be 0.
        std::optional<MessageButton> answer;
        bool saved; // what the save leaves
        bool mayClose;
        int saves;
    };
    const Case cases[] = {
        {"saved card", false, false, std::nullopt, false, true, 0},
        {"marked to skip", true, true, std::nullopt, false, true, 0},
        {"No discards", true, false, MessageButton::No, false, true, 0},
        {"Cancel keeps", true, false, MessageButton::Cancel, false, false, 0},
        {"closing the box keeps", true, false, MessageButton::Close, false, false, 0},
        {"Yes and saved", true, false, MessageButton::Yes, true, true, 1},
        {"Yes but the save was cancelled", true, false, MessageButton::Yes, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh script for each case, so that messages() counts the boxes of this case alone.
        ScriptedDialogService script;
        if (c.answer)
            script.queueAnswer(*c.answer);
        int saves = 0;
        EXPECT_EQ(SaveIfNew(c.notSaved, c.skip,
                            [&] {
                                ++saves;
                                return c.saved;
                            }),
                  c.mayClose);
        // Counting the calls tells a refused save from one that was never tried: a cancelled save
        // gives 1, Cancel gives 0, and both keep the card open.
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(script.messages().size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(script.messages()[0].text, "Data not saved yet! Save now?");
            EXPECT_EQ(script.messages()[0].defaultButton, MessageButton::Yes);
        }
    }
}

namespace {

// Pages of cards; a card is "u" (unsaved read-out), "s" (saved) or "k" (unsaved, skip).
class FakeCards : public TCardCollection
{
public:
    explicit FakeCards(std::vector<std::vector<char>> pages) : pages_(std::move(pages)) {}

    int pageCount() const override { return int(pages_.size()); }
    int cardCount(int page) const override { return int(pages_.at(std::size_t(page)).size()); }
    bool notSaved(int page, int card) const override { return at(page, card) != 's'; }
    bool skip(int page, int card) const override { return at(page, card) == 'k'; }
    void showCard(int page, int card) override { shown.push_back({page, card}); }
    bool saveCard(int page, int card) override
    {
        // Records the attempt before its outcome is known, so saved also lists saves that fail.
        saved.push_back({page, card});
        // A successful save turns the card into 's', after which notSaved reports false for it; a
        // failed one leaves it unsaved.
        if (saveSucceeds)
            pages_[std::size_t(page)][std::size_t(card)] = 's';
        return saveSucceeds;
    }

    std::vector<std::pair<int, int>> shown;
    std::vector<std::pair<int, int>> saved;
    bool saveSucceeds = true;

private:
    char at(int page, int card) const { return pages_.at(std::size_t(page)).at(std::size_t(card)); }
    std::vector<std::vector<char>> pages_;
};

using Cards = std::vector<std::pair<int, int>>;

} // namespace

TEST(CardClosing, ClosingTheProgramAsksAboutEveryUnsavedCardOfEveryPage)
{
    ScriptedDialogService script;
    // The empty middle page has nothing to ask about. The 's' and 'k' cards are passed over, which
    // leaves three questions for the three answers, and only the second is Yes.
    FakeCards cards({{'s', 'u'}, {}, {'k', 'u', 'u'}});
    script.queueAnswer(MessageButton::No);
    script.queueAnswer(MessageButton::Yes);
    script.queueAnswer(MessageButton::No);
    EXPECT_TRUE(MayCloseAllCards(cards));
    EXPECT_EQ(cards.shown, Cards({{0, 1}, {2, 1}, {2, 2}}));
    // The save acts on the card asked about, not on the active page's active card.
    EXPECT_EQ(cards.saved, Cards({{2, 1}}));
}

TEST(CardClosing, CancelOrAFailedSaveKeepsTheProgramOpen)
{
    {
        ScriptedDialogService script;
        FakeCards cards({{'u'}, {'u'}});
        script.queueAnswer(MessageButton::Cancel);
        EXPECT_FALSE(MayCloseAllCards(cards));
        // The card on the second page is not shown, because Cancel on the first ends the round.
        EXPECT_EQ(cards.shown, Cards({{0, 0}}));
    }
    {
        ScriptedDialogService script;
        FakeCards cards({{'u'}, {'u'}});
        cards.saveSucceeds = false;
        script.queueAnswer(MessageButton::Yes);
        EXPECT_FALSE(MayCloseAllCards(cards));
        EXPECT_EQ(cards.saved, Cards({{0, 0}}));
        // One message means that the failed save is neither asked about again nor followed by the
        // second card's question.
        EXPECT_EQ(script.messages().size(), 1u);
    }
}
