/*
 * Keeps the last acknowledged read-user answer of each slot and derives the user list, free slots
 * and names from those bytes. LoadAll fills the slots and has to run before the queries mean
 * anything. Creating and deleting send a command and then read the slot back, so the table follows
 * what the instrument reports and not what was requested.
 */
#include "instrument/users_table.h"

#include "core/i18n/translate.h"
#include "core/model/result_codes.h"
#include "core/text/format.h"
#include "instrument/command_exchange.h"
#include "instrument/instrument_commands.h"
#include "instrument/user_id.h"
#include "instrument/user_levels.h"

namespace {

constexpr int kUserIdPosition = 1;

} // namespace

TUsersTable::TUsersTable(std::uint32_t language, std::uint8_t byteOrder)
    : language_(language), byteOrder_(byteOrder)
{
}

std::uint8_t TUsersTable::LoadAll(TCommandExchange& exchange,
                                  const std::function<void(int)>& progress)
{
    for (int slot = 0; slot < kUserSlots; ++slot) {
        if (progress)
            progress(slot);
        const std::uint8_t err = ReadSlot(exchange, slot);
        // Slots after the failed one keep their previous bytes, so the table can then mix new and
        // old answers.
        if (err != kResultOk)
            return err;
    }
    return kResultOk;
}

std::uint8_t TUsersTable::ReadSlot(TCommandExchange& exchange, int slot)
{
    std::uint8_t err = 0;
    const TMsgResponse response = ReadUser(exchange, static_cast<std::uint8_t>(slot), err);
    if (err != kResultOk)
        return err;
    // The exchange result says nothing about the answer: a refusal's bytes are no user.
    if (response.Data[0] != kAnswerAcknowledge)
        return kResultUnexpectedResponse;
    // The index is unchecked, and the slot was already narrowed to a byte for the request, so
    // callers must pass 0 to 7.
    userData_[static_cast<std::size_t>(slot)] = response.Data;
    return kResultOk;
}

std::uint8_t TUsersTable::CreateInSlot(TCommandExchange& exchange, int slot, const QString& name,
                                       std::int16_t pin, std::uint16_t level)
{
    std::uint8_t err = 0;
    CreateUser(exchange, static_cast<std::uint8_t>(slot), name, pin, level, 0, err);
    if (err != kResultOk)
        return err;
    // A failed read-back is returned too, so a non-zero result does not prove that no user was
    // created.
    return ReadSlot(exchange, slot);
}

std::uint8_t TUsersTable::DeleteSlots(TCommandExchange& exchange, const std::vector<int>& slots)
{
    std::uint8_t result = kResultOk;
    for (const int slot : slots) {
        std::uint8_t err = 0;
        DeleteUser(exchange, static_cast<std::uint8_t>(slot), err);
        if (err == kResultOk)
            err = ReadSlot(exchange, slot);
        // A failure does not stop the loop, and a later success does not clear it: results 0, 5, 0
        // return 5.
        if (err != kResultOk)
            result = err;
    }
    return result;
}

std::vector<TUserEntry> TUsersTable::Entries() const
{
    std::vector<TUserEntry> entries;
    for (int slot = 0; slot < kUserSlots; ++slot) {
        // TUserId needs a mutable buffer, which a const method cannot take from userData_, so it
        // works on a local copy.
        TMsgData data = userData_[static_cast<std::size_t>(slot)];
        const TUserId user(data, kUserIdPosition, language_, byteOrder_);
        // A PIN of -1 is still listed as a user; -2 marks the slot as free. Skipped slots make
        // list rows and slot numbers differ, hence the slot stored in each entry.
        if (user.PIN() < kNoUserPin)
            continue;
        entries.push_back(
            {slot, Format(translate(QStringLiteral("TusersManager"),
                                    QStringLiteral("User: %s, Level: %s, Failed attempts: %d")),
                          {user.UserName(), UserLevelOf(user.Level()).Text, user.LogInTrials()})});
    }
    return entries;
}

int TUsersTable::FirstFreeSlot() const
{
    for (int slot = 0; slot < kUserSlots; ++slot) {
        TMsgData data = userData_[static_cast<std::size_t>(slot)];
        if (TUserId(data, kUserIdPosition, language_, byteOrder_).PIN() < kNoUserPin)
            return slot;
    }
    return kUserSlots - 1;
}

QString TUsersTable::UserName(int slot) const
{
    // Unlike the other accessors this one checks the index: at() throws std::out_of_range outside
    // 0 to 7, negative numbers included.
    TMsgData data = userData_.at(static_cast<std::size_t>(slot));
    return TUserId(data, kUserIdPosition, language_, byteOrder_).UserName();
}

TUsersActionStates UsersActionStates(int entries, bool entrySelected, bool anyTicked)
{
    TUsersActionStates states;
    // Creation has to be off with eight users, because FirstFreeSlot then returns slot 7 although
    // it is occupied.
    states.create = entries < kUserSlots;
    // With no entries the other actions stay off, even if a selection or tick is still passed in.
    if (entries == 0)
        return states;
    states.reset = entrySelected;
    states.del = entrySelected || anyTicked;
    states.disable = true;
    return states;
}
