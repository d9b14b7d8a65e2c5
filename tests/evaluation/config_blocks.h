#pragma once
// Configuration blocks, component data and whole data records for the result tests. Every field
// is written with the codec's Write functions at the offsets the instruments use, independently
// of the block encoders, so that decoder tests do not check the code against itself.

#include "core/model/codec.h"
#include "core/model/records.h"
#include "evaluation/component_results.h"
#include "evaluation/record_layout.h"
#include "tests/core/text/qstring_printer.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Writes fields of one block or data buffer in one byte order.
class FieldWriter
{
public:
    FieldWriter(MutableBytes bytes, std::uint8_t byteOrder, std::uint32_t language = 0)
        : bytes_(bytes), flag_(byteOrder), language_(language)
    {
    }

    FieldWriter& byte(int position, std::uint8_t value);
    FieldWriter& int16(int position, std::int32_t value);
    FieldWriter& int32(int position, std::int64_t value);
    FieldWriter& single(int position, float value);
    // A text field of `size` bytes, at most size - 1 characters and a zero byte.
    FieldWriter& text(int position, int size, const QString& value);
    // Raw bytes as they are, for texts that fill their whole field.
    FieldWriter& raw(int position, const Bytes& values);

private:
    MutableBytes bytes_;
    std::uint8_t flag_;
    std::uint32_t language_;
};

// A zero-filled configuration of device type 4 (little-endian) or 1 to 3 (big-endian).
std::unique_ptr<TTOVR_Configuration> MakeConfiguration(std::uint32_t deviceType,
                                                       std::uint32_t softwareVersion = 7);

// Slot `slot` of type `type`; returns a writer over its configuration block.
FieldWriter AddComponent(TTOVR_Configuration& configuration, int slot, std::uint32_t type,
                         std::uint64_t capability = 0, std::uint32_t revision = 0);

// Sensor block (types 1, 2, 4, 10): input configuration, transfer function A0..A3 and names.
void WriteSensorBlock(FieldWriter block, std::uint8_t inputConfiguration,
                      std::uint8_t transferFunction, std::array<float, 4> a,
                      const QString& value = QStringLiteral("Value"),
                      const QString& unit = QStringLiteral("u"));
void WriteStatusInputBlock(FieldWriter block, const QString& inputName, const QString& active,
                           const QString& inactive, const QString& transition);
void WriteTransmitterBlock(FieldWriter block, float unitFactor,
                           const QString& value = QStringLiteral("Flow"),
                           const QString& unit = QStringLiteral("l/min"));
// Revision 0 regulator block of device type 4 with its input characteristic.
void WriteVregBlock(FieldWriter block, std::uint8_t transferFunction, std::array<float, 4> cal,
                    const QString& inputValue = QStringLiteral("Temp"),
                    const QString& inputUnit = QStringLiteral("°C"));
struct I2cChannelSetup
{
    std::uint8_t TransferFunction = 0;
    std::array<float, 4> A{0, 1, 0, 0};
    QString Name;
    QString Unit;
};
void WriteI2cBlock(FieldWriter block, const I2cChannelSetup& channel0,
                   const I2cChannelSetup& channel1);
// Calculator block; the slot's capability must name as many sources and coefficients as given.
struct CalcSource
{
    std::uint8_t Slot;
    std::uint8_t Result;
};
void WriteCalculatorBlock(FieldWriter block, std::uint8_t formula,
                          const std::vector<CalcSource>& sources, const std::vector<float>& k,
                          const QString& value = QStringLiteral("Calc"),
                          const QString& unit = QStringLiteral("cu"));
// Capability word of a calculator with this many sources and coefficients.
std::uint64_t CalculatorCapability(int sources, int coefficients, int formulas = 16);

// Component data in a data record.
Bytes SensorData(std::uint8_t byteOrder, std::int32_t sum, std::int32_t count,
                 std::uint16_t minimum, std::uint16_t maximum);
Bytes StatusInputData(std::uint8_t byteOrder, std::int32_t active, std::int32_t inactive,
                      std::int32_t transitions);
Bytes RegulatorData(std::uint8_t byteOrder, std::int32_t sum, std::int32_t count,
                    std::uint8_t minimum, std::uint8_t maximum);
Bytes TransmitterData(std::uint8_t byteOrder, float sum, std::int32_t count, float minimum,
                      float maximum);
// Channel records have the sensor data layout (SensorData); channel 1 may be left out.
Bytes I2cData(const Bytes& channel0, const Bytes& channel1 = {});

// One data record with its layout: components are placed back to back after a 27-byte header.
class TestRecord
{
public:
    explicit TestRecord(const TTOVR_Configuration& configuration) : configuration_(configuration) {}

    // Places the slot's data; its type comes from the configuration.
    void place(int slot, const Bytes& data);

    // Results of the slot's component (the calculator goes to CalculateCalculatorResult).
    TComponentResultList results(int slot, std::uint8_t& count);
    TComponentResultList results(int slot);
    TResult result(int slot, int index = 0);

    const TDataRecordLayout& layout() const { return layout_; }
    const Bytes& bytes() const { return bytes_; }
    TCalculationNotices& notices() { return notices_; }

private:
    const TTOVR_Configuration& configuration_;
    TDataRecordLayout layout_;
    Bytes bytes_ = Bytes(27, 0);
    TCalculationNotices notices_;
};
