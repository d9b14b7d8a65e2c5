#pragma once
// The instrument command set: one routine per command. Each builds its request (a control frame,
// byte 0 the command code, unnamed bytes zero, numbers in the module's byte order unless said),
// sends it through ExecCommand and turns the answer into a result code (0 = success) and, where
// it reads something, into a record. None of them throws for an instrument-side failure or shows
// anything: the caller reports the result.
//
// The read-out requests (17, 27, 20, 19, 18, 31, 38, 39, 14, 28, 15) live in readout_commands.h.

#include "core/model/records.h"

#include <QString>
#include <cstdint>

class TCommandExchange;

// Command codes.
constexpr std::uint8_t kCmdReadModuleInfo = 1;
constexpr std::uint8_t kCmdReadComponentInformation = 3;
constexpr std::uint8_t kCmdReadConfiguration = 4;
constexpr std::uint8_t kCmdWriteConfiguration = 5;
constexpr std::uint8_t kCmdReadCycleInformation = 6;
constexpr std::uint8_t kCmdReadModuleID = 12;
constexpr std::uint8_t kCmdClearDataMemory = 13;
constexpr std::uint8_t kCmdSetRealTimeClock = 16;
constexpr std::uint8_t kCmdStartCycle = 21;
constexpr std::uint8_t kCmdStopMeasurement = 22;
constexpr std::uint8_t kCmdResetMemoryCard = 23;
constexpr std::uint8_t kCmdRequestResult = 26;
constexpr std::uint8_t kCmdStopAfterNextValue = 28;
constexpr std::uint8_t kCmdReadExtConfiguration = 29;
constexpr std::uint8_t kCmdWriteExtConfiguration = 30;
constexpr std::uint8_t kCmdWriteChunkedConfiguration = 34;
constexpr std::uint8_t kCmdEndChunkedConfiguration = 35;
constexpr std::uint8_t kCmdReadChunkedConfiguration = 36;
constexpr std::uint8_t kCmdReadNextConfigurationChunk = 37;
constexpr std::uint8_t kCmdUserLogin = 54;
constexpr std::uint8_t kCmdUserLogout = 55;
constexpr std::uint8_t kCmdCreateUser = 56;
constexpr std::uint8_t kCmdDeleteUser = 57;
constexpr std::uint8_t kCmdReadUser = 58;

// ReadModuleID variants: 1 announces this program's version, any other value does not.
constexpr std::uint8_t kModuleIdWithVersion = 1;
// DeleteUser of this slot switches the instrument's PIN protection off.
constexpr std::uint8_t kDisablePinProtection = 255;
// Largest configuration block of device types 1 to 3 that fits one write request.
constexpr int kMaxSingleFrameConfiguration = 125;

// Identification and configuration.
void ReadModuleID(TCommandExchange& exchange, std::uint8_t variant, TTOVR_ModuleID& ModuleID,
                  std::uint8_t& err);
// Device types 1 to 4 only; any other gives 11 without sending the request.
void ReadModuleInfo(TCommandExchange& exchange, TTOVR_ModuleInfo& ModuleInfo, std::uint8_t& err);
// The slot's information and, for a named, typed component, its configuration block(s).
void ReadComponentInformation(TCommandExchange& exchange, std::uint8_t slot,
                              TComponentInformation& info, std::uint8_t& err);
// Whether a configuration block of `size` bytes fits the write requests of a device type: at most
// 125 bytes for device types 1 to 3, at most 4096 for device type 4.
bool ConfigurationBlockFitsWrite(std::uint32_t deviceType, std::uint32_t size);
// Refuses with 4 (nothing sent) a block that does not fit the requests (see above).
void WriteComponentConfiguration(TCommandExchange& exchange, std::uint8_t slot,
                                 const TTOVR_ModuleID& ModuleID, const TComponentInformation& info,
                                 std::uint8_t& err);

// Cycles, clock and memory.
// Entries are indexed by cycle index; cycles beyond the 17 entries of the list are not asked for.
void ReadCycleInformationList(TCommandExchange& exchange, TTOVR_CycleInformationList& list,
                              std::uint8_t& err);
void StartCycle(TCommandExchange& exchange, std::uint8_t index, std::uint8_t& err);
void StopMeasurement(TCommandExchange& exchange, std::uint8_t& err);
void ClearDataMemory(TCommandExchange& exchange, std::uint8_t& err);
void ResetMemoryCard(TCommandExchange& exchange, std::uint8_t& err);
void SetRealTimeClock(TCommandExchange& exchange, std::uint32_t byteOrder, std::uint16_t sec,
                      std::uint16_t min, std::uint16_t hour, std::uint16_t day, std::uint16_t month,
                      std::uint16_t year, std::uint8_t& err);
// Waits a second, then asks for the records of an empty period in 2010, which ends a running
// read-out after the value under way. Returns the exchange result.
std::uint8_t StopAfterNextValue(TCommandExchange& exchange);

// Live values: the whole answer buffer and the answer length; err is the exchange result.
TMsgResponse RequestResultValue(TCommandExchange& exchange, std::uint8_t component,
                                std::uint8_t result, std::uint8_t item, std::uint8_t& err);
TMsgResponse RequestSensorResult(TCommandExchange& exchange, std::uint8_t component,
                                 std::uint8_t sensor, std::uint8_t& err);
// Answer byte 0 is the component's number of sensors.
TMsgResponse RequestComponentResult(TCommandExchange& exchange, std::uint8_t component,
                                    std::uint8_t& err);

// Users.
void UserLogin(TCommandExchange& exchange, const QString& name, std::uint16_t pin,
               std::uint8_t& err);
void UserLogout(TCommandExchange& exchange, std::uint8_t& err);
void CreateUser(TCommandExchange& exchange, std::uint8_t slot, const QString& name,
                std::int16_t pin, std::uint16_t level, std::int16_t loginTrials, std::uint8_t& err);
void DeleteUser(TCommandExchange& exchange, std::uint8_t slot, std::uint8_t& err);
// The slot's 128-byte user block (its TUserId from byte 1) and its length; err the exchange result.
TMsgResponse ReadUser(TCommandExchange& exchange, std::uint8_t slot, std::uint8_t& err);
