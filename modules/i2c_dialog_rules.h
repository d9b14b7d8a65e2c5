#pragma once
// The rules of the I2C sensor dialog: what its controls show for a configuration, and how their
// texts are read back and checked. The dialog edits "*.i2c" files only; nothing here touches an
// instrument block.
//
// Checking runs through every entry in a fixed order and returns the message of the last entry
// that failed, so the user sees one message at a time. Floats are read as every number field of
// the editors reads them ("1,5" and "1.5" alike); a step's read count that does not parse is
// reported as such and keeps the result-position check of that step from running on a guess.

#include "evaluation/i2c_sensor_configuration.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

// Rows of a channel column, in the order of the channel grid.
enum TI2cChannelRow {
    i2cValue,
    i2cUnit,
    i2cTransferFunction,
    i2cCalA0,
    i2cCalA1,
    i2cCalA2,
    i2cCalA3,
    i2cLowerAlert,
    i2cUpperAlert,
    i2cResultPosition,
    i2cResultSize,
    i2cResultFormat,
    i2cReadStep,
    i2cChannelRowCount
};
// Rows of a step column.
enum TI2cStepRow { i2cWriteCount, i2cReadCount, i2cWriteSequence, i2cStepRowCount };

// The row captions (untranslated: the dialog shows them as they stand).
const QStringList& I2cChannelRowCaptions();
const QStringList& I2cStepRowCaptions();

using TI2cChannelTexts = std::array<QString, i2cChannelRowCount>;
using TI2cStepTexts = std::array<QString, i2cStepRowCount>;

// The contents of the dialog's controls.
struct TI2cDialogFields
{
    QString SensorName;
    QString Address;
    int AddressMode = 0; // item of "7 Bit", "10 Bit"
    int ClockMode = 0;   // item of "Standard", "Fast", "Fast Plus"
    int InitCount = 0;   // item of "0".."5"
    QString InitSequence;
    std::array<TI2cChannelTexts, kI2cChannels> Channels;
    std::array<TI2cStepTexts, 2> Steps;
};

constexpr int kI2cMaxSequence = 5;
constexpr int kI2cMaxReadBytes = 8;

// The first min(count, 5) bytes, each followed by ";": 1, 2, 3 give "1;2;3;".
QString FormatByteSequence(int count, const TI2cWriteSequence& bytes);
// Reads min(count, 5) bytes, each followed by ";", into `bytes`; returns an empty text or the
// message of the first fault: too few bytes, a byte that is no number 0..255, text left over.
QString ParseByteSequence(int count, QString text, TI2cWriteSequence& bytes);
// An integer 0..255.
bool CheckByteText(const QString& text, std::uint8_t& value);
// A number that fits a single.
bool CheckSingleText(const QString& text, float& value);

TI2cDialogFields FillI2cConfigurationFields(const TI2cSensorConfiguration& configuration);
// Reads the fields into `configuration` and returns the message of the last failed check, empty
// when all entries are valid. Fields that fail keep the value `configuration` had.
QString ReadI2cConfigurationFields(const TI2cDialogFields& fields,
                                   TI2cSensorConfiguration& configuration);
