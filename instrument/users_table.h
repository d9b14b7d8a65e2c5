#pragma once
// The users manager's view of one instrument's eight user slots: each slot holds the answer of
// the read-user command (its 32-byte user record from byte 1), read, listed, created and deleted
// through the command exchange.
//
// Only an acknowledged answer is a user: a refusal or any other answer to the read leaves the
// slot as it was and counts as a failed read.

#include "core/model/records.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class TCommandExchange;

constexpr int kUserSlots = 8;
// A slot whose PIN is below this is free; -1 is a user without a PIN.
constexpr std::int16_t kNoUserPin = -1;

struct TUserEntry
{
    int slot = 0;
    QString text; // "User: %s, Level: %s, Failed attempts: %d"
};

struct TUsersActionStates
{
    bool create = true;
    bool del = false;
    bool reset = false;
    bool disable = false;
};

class TUsersTable
{
public:
    TUsersTable(std::uint32_t language, std::uint8_t byteOrder);

    // Reads slots 0 to 7 in order, calling progress(slot) before each; stops at the first
    // failure and returns its result (0 when all eight were read).
    std::uint8_t LoadAll(TCommandExchange& exchange, const std::function<void(int)>& progress);
    // 0, the exchange result, or 5 when the answer was not an acknowledge (the slot is kept).
    std::uint8_t ReadSlot(TCommandExchange& exchange, int slot);
    // CreateUser in the slot with no failed attempts; on success the slot is read again.
    std::uint8_t CreateInSlot(TCommandExchange& exchange, int slot, const QString& name,
                              std::int16_t pin, std::uint16_t level);
    // DeleteUser for each slot in the order given; each deleted slot is read again. Returns the
    // last failure, 0 when every delete succeeded.
    std::uint8_t DeleteSlots(TCommandExchange& exchange, const std::vector<int>& slots);

    // The slots that hold a user, in slot order.
    std::vector<TUserEntry> Entries() const;
    // The first free slot; slot 7 when none is free.
    int FirstFreeSlot() const;
    QString UserName(int slot) const;

    const std::array<TMsgData, kUserSlots>& userData() const { return userData_; }

private:
    std::array<TMsgData, kUserSlots> userData_{};
    std::uint32_t language_;
    std::uint8_t byteOrder_;
};

// Which of the manager's actions are enabled.
TUsersActionStates UsersActionStates(int entries, bool entrySelected, bool anyTicked);
