#pragma once
// The regulator / analogue output (component type 8) of device types 1 to 3, read and written in
// place. Its 126-byte block holds names, an input and an output characteristic and the
// regulator constants; one result, the input value.

#include "core/model/records.h"
#include "core/text/format_settings.h"
#include "evaluation/component_wrapper.h"
#include "evaluation/transfer_functions.h"

#include <QString>
#include <functional>
#include <optional>

constexpr int kVREG08BlockSize = 126;

// A characteristic inside the block (17 bytes): transfer function and Cal0..Cal3. Coefficients
// are read with the normal-or-zero check.
class TSensorCalibrationField : public TTOVR_Component_Field
{
public:
    using TTOVR_Component_Field::TTOVR_Component_Field;
    std::int32_t Size() const override { return 17; }

    std::uint8_t TransferFunction() const;
    void setTransferFunction(std::uint8_t value);
    float Cal(int i) const; // i = 0..3
    void setCal(int i, float value);

    // The characteristic's value of a voltage; NaN when it cannot be evaluated (also for a
    // coefficient that is not a normal number); 0 for an unknown transfer function.
    double VoltageToResult(double volts) const;
    // The exact inverse: VoltageToResult(ResultToVoltage(r)) == r wherever a voltage exists;
    // NaN otherwise and for an unknown transfer function.
    double ResultToVoltage(double result) const;

private:
    std::optional<TCalibrationCoefficients> coefficients() const;
};

// The regulator constants inside the block (13 bytes).
class TRegulatorCharacteristicField : public TTOVR_Component_Field
{
public:
    using TTOVR_Component_Field::TTOVR_Component_Field;
    std::int32_t Size() const override { return 13; }

    std::uint8_t RegulatorType() const;
    void setRegulatorType(std::uint8_t value);
    float KP() const;
    void setKP(float value);
    float TI() const;
    void setTI(float value);
    float TD() const;
    void setTD(float value);
};

// The number format of the control value texts and dialog. The settings window installs its
// regional format; until then (and after an empty hook) the default format settings apply.
using TNumberFormatHook = std::function<TFormatSettings()>;
void InstallRegulatorNumberFormat(TNumberFormatHook hook);
TFormatSettings RegulatorNumberFormat();

// OperationMode values.
constexpr std::uint8_t kVregInputCharacteristic = 0;
constexpr std::uint8_t kVregOutputCharacteristic = 1;
constexpr std::uint8_t kVregBothInSeries = 2;

class T_VREG08_Configuration : public TTOVR_Component
{
public:
    T_VREG08_Configuration(PRComponentConfiguration raw, std::uint32_t language,
                           std::uint32_t byteOrder);

    void setRaw(PRComponentConfiguration raw) override;
    std::uint8_t ComponentType() const override { return 8; }
    std::uint8_t ResultCount() const override { return 1; }
    QString ConfigName() const override { return RegulatorName(); }

    std::uint8_t OperationMode() const;
    void setOperationMode(std::uint8_t value);
    QString RegulatorName() const;
    void setRegulatorName(const QString& value);
    QString InputValue() const;
    void setInputValue(const QString& value);
    QString InputUnit() const;
    void setInputUnit(const QString& value);
    QString OutputValue() const;
    void setOutputValue(const QString& value);
    QString OutputUnit() const;
    void setOutputUnit(const QString& value);
    TSensorCalibrationField& InputCharacteristic() { return _inputCharacteristic; }
    const TSensorCalibrationField& InputCharacteristic() const { return _inputCharacteristic; }
    TSensorCalibrationField& OutputCharacteristic() { return _outputCharacteristic; }
    const TSensorCalibrationField& OutputCharacteristic() const { return _outputCharacteristic; }
    TRegulatorCharacteristicField& RegulatorCharacteristic() { return _regulatorCharacteristic; }
    const TRegulatorCharacteristicField& RegulatorCharacteristic() const
    {
        return _regulatorCharacteristic;
    }
    float StartUpVoltage() const; // checked read
    void setStartUpVoltage(float value);
    std::uint8_t LogData() const;
    void setLogData(std::uint8_t value);
    std::uint8_t Tolerance() const;
    void setTolerance(std::uint8_t value);
    std::uint8_t OutOfRangeAlarmIndex() const;
    void setOutOfRangeAlarmIndex(std::uint8_t value);

    // By OperationMode: input, output, or output of input characteristic; 0 for other modes.
    double VoltageToResult(double volts) const;
    // The result of the component's bytes in a data record (sum, count, minimum, maximum in
    // 1/128 V); returns the number of results (1).
    int CalculateResult(ConstBytes record, std::int32_t offset, TResult& result) const;

    // Control value c in millivolts, 0..2000.
    QString VRegGetControlValueText(std::int32_t controlValue) const;
    // Asks the user for a new control value (modes 0 and 1) or toggles sampling (mode 2);
    // true when a value in range was entered.
    bool VRegEditControlValue(std::int32_t& controlValue) const;

protected:
    QString _getValue(std::uint8_t index) const override;
    QString _getUnit(std::uint8_t index) const override;
    bool _hasSpectrometer(std::uint8_t index) const override;

private:
    TSensorCalibrationField _inputCharacteristic;
    TSensorCalibrationField _outputCharacteristic;
    TRegulatorCharacteristicField _regulatorCharacteristic;
};
