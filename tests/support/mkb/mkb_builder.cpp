/*
 * Builds the byte image of an MKB file for tests from 128-byte records, each an id byte and 127
 * payload bytes. The add calls encode headers and data into the body at once, while the leading
 * module, directory and component records are made only when the bytes are asked for. Components
 * and the record header must therefore be added before the data records that depend on them, but
 * the directory still reports the final count. The device type picks the layout and byte order
 * throughout. The free functions at the end make configuration blocks and data for single
 * components, to be handed to the builder.
 */
#include "tests/support/mkb/mkb_builder.h"

#include "core/model/codec.h"

#include <QFile>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// A record is 128 bytes and its first byte is the id, which leaves 127.
constexpr std::size_t kPayload = 127;
constexpr std::uint8_t kBigEndianFlag = 0;

constexpr std::uint8_t kIdModule = 0x33;
constexpr std::uint8_t kIdInfo = 0xCC;
constexpr std::uint8_t kIdDirectory = 0xC3;
constexpr std::uint8_t kIdConfiguration = 0x5A;
constexpr std::uint8_t kIdExtConfiguration = 0x3C;
constexpr std::uint8_t kIdContinuation = 0xAA;
constexpr std::uint8_t kIdHeader = 0xA5;
constexpr std::uint8_t kIdData = 0x55;

// The record starts zeroed, so every byte a caller does not write is 0 in the file.
MkbRecord NewRecord(std::uint8_t id)
{
    MkbRecord record{};
    record[0] = id;
    return record;
}

void Append(MkbBytes& bytes, const MkbRecord& record)
{
    bytes.insert(bytes.end(), record.begin(), record.end());
}

// `bytes` as a first record with `firstId` and 0xAA records, 127 bytes each; at least one record.
void AppendSplit(MkbBytes& out, const MkbBytes& bytes, std::uint8_t firstId)
{
    std::size_t done = 0;
    std::uint8_t id = firstId;
    // The test is at the end so that empty input still yields one blank record. 200 bytes become
    // two records with 127 and 73 bytes, the second padded with zeros; exactly 127 bytes give one
    // record and no continuation.
    do {
        MkbRecord record = NewRecord(id);
        const std::size_t n = std::min(kPayload, bytes.size() - done);
        std::copy_n(bytes.begin() + std::ptrdiff_t(done), n, record.begin() + 1);
        Append(out, record);
        done += n;
        id = kIdContinuation;
    } while (done < bytes.size());
}

// These types get one configuration record per block, cut to fit; type 4 spreads a long block over
// continuation records.
bool OlderGeneration(std::uint8_t deviceType)
{
    return deviceType >= 1 && deviceType <= 3;
}

// Bytes before the first component's data: 7 for the time (five single bytes and a two-byte year),
// or 27 when 20 bytes of GPS data follow it. Other device types have no such header.
std::uint32_t HeaderLength(std::uint8_t deviceType)
{
    if (deviceType == 1)
        return 7;
    return deviceType >= 2 && deviceType <= 4 ? 27 : 0;
}

// A component's record size may be negative, and its absolute value is the space it takes.
// Widening to 64 bits first keeps the most negative 32-bit value from overflowing.
std::uint32_t Magnitude(std::int32_t size)
{
    return static_cast<std::uint32_t>(std::llabs(std::int64_t(size)));
}

} // namespace

MkbBuilder::MkbBuilder(std::uint8_t deviceType)
{
    module_.DeviceType = deviceType;
}

MkbBuilder& MkbBuilder::addComponent(MkbComponent component)
{
    // Slots are used as bit positions in 64-bit masks, so a larger one could not be shifted.
    // Adding a slot again replaces the earlier component.
    if (component.Slot < 0 || component.Slot >= 64)
        throw std::invalid_argument("MkbBuilder: slot outside 0..63");
    components_[component.Slot] = std::move(component);
    return *this;
}

MkbBuilder& MkbBuilder::addRecordHeader(std::uint64_t dataMask)
{
    // Remembered because the data records that follow are laid out by this mask until another
    // header is added.
    headerMask_ = dataMask;
    MkbRecord record = NewRecord(kIdHeader);
    if (module_.DeviceType == 4) {
        WriteFrameInt32(0, record, 1, byteOrder());
        WriteFrameInt64(dataMask, record, 5, byteOrder());
    } else {
        // The 64-bit mask is stored as two big-endian halves, the low one first. With only slot 33
        // set, the half at byte 3 is 0 and the one at byte 7 is 2.
        WriteFrameWord(0, record, 1, kBigEndianFlag);
        WriteFrameInt32(std::uint32_t(dataMask), record, 3, kBigEndianFlag);
        WriteFrameInt32(std::uint32_t(dataMask >> 32), record, 7, kBigEndianFlag);
    }
    Append(body_, record);
    return *this;
}

MkbBuilder& MkbBuilder::addRecordHeaderForAllComponents()
{
    // Covers the components added so far; one added later needs a new header before its data shows
    // up in records.
    std::uint64_t mask = 0;
    for (const auto& [slot, component] : components_)
        mask |= std::uint64_t(1) << slot;
    return addRecordHeader(mask);
}

std::uint32_t MkbBuilder::dataRecordLength() const
{
    // Header plus the sizes of the slots chosen by the current mask. For device type 4 with slots
    // 0 and 2 of sizes 14 and -12, this is 27 + 14 + 12 = 53. A masked slot without a component
    // adds nothing.
    std::uint32_t length = HeaderLength(module_.DeviceType);
    // Must step through the slots just as addDataRecord does, or the buffer would not fit what is
    // written there. Slots 62 and 63 can be set in a mask but take up no data.
    for (int slot = 0; slot < std::min<int>(componentCount(), 62); ++slot) {
        if (((headerMask_ >> slot) & 1u) == 0)
            continue;
        if (const MkbComponent* c = component(slot))
            length += Magnitude(c->DataRecordSize);
    }
    return length;
}

MkbBuilder& MkbBuilder::addDataRecord(const MkbDataRecord& data)
{
    MkbBytes bytes(dataRecordLength());
    const std::uint8_t flag = byteOrder();
    // A device type without a header can give a buffer shorter than the 7 bytes the time needs.
    if (bytes.size() >= 7) {
        bytes[0] = std::uint8_t(data.Time.Sec);
        bytes[1] = std::uint8_t(data.Time.Min);
        bytes[2] = std::uint8_t(data.Time.Hour);
        bytes[3] = std::uint8_t(data.Time.Day);
        bytes[4] = std::uint8_t(data.Time.Month);
        WriteFrameWord(data.Time.Year, bytes, 5, flag);
    }
    std::uint32_t offset = HeaderLength(module_.DeviceType);
    // The fields fill bytes 7 to 26 with no gaps, so the component data starts right after them at
    // 27.
    if (offset == 27) {
        const MkbGps& gps = data.Gps;
        bytes[7] = gps.Status;
        WriteFrameSingle(bytes, 8, flag, gps.Latitude);
        bytes[12] = std::uint8_t(gps.NS);
        WriteFrameSingle(bytes, 13, flag, gps.Longitude);
        bytes[17] = std::uint8_t(gps.EW);
        WriteFrameSingle(bytes, 18, flag, gps.Altitude);
        bytes[22] = std::uint8_t(gps.Unit);
        WriteFrameSingle(bytes, 23, flag, gps.Deviation);
    }
    for (int slot = 0; slot < std::min<int>(componentCount(), 62); ++slot) {
        if (((headerMask_ >> slot) & 1u) == 0)
            continue;
        const MkbComponent* c = component(slot);
        if (!c)
            continue;
        const std::uint32_t size = Magnitude(c->DataRecordSize);
        // Bytes beyond the component's size are cut, and missing ones stay 0.
        if (auto it = data.Bytes.find(slot); it != data.Bytes.end())
            std::copy_n(it->second.begin(), std::min<std::size_t>(size, it->second.size()),
                        bytes.begin() + offset);
        // Moves on by the full size even if the test gave fewer bytes or none, so that later slots
        // keep their place.
        offset += size;
    }
    return addDataRecordBytes(bytes);
}

// Takes the bytes as they are, without checking them against the expected length, so tests can
// store short or overlong records. However many 128-byte records they fill, they count as one data
// record in the directory.
MkbBuilder& MkbBuilder::addDataRecordBytes(const MkbBytes& bytes)
{
    AppendSplit(body_, bytes, kIdData);
    ++dataRecordCount_;
    return *this;
}

// Adds exactly one record: a payload above 127 bytes is cut, a shorter one is padded with zeros.
// The directory's data record count does not change, whatever the id.
MkbBuilder& MkbBuilder::addRawRecord(std::uint8_t id, const MkbBytes& payload)
{
    MkbRecord record = NewRecord(id);
    std::copy_n(payload.begin(), std::min(kPayload, payload.size()), record.begin() + 1);
    Append(body_, record);
    return *this;
}

// Nothing is padded here, so a length that is not a multiple of 128 shifts all records added
// afterwards off their boundaries.
MkbBuilder& MkbBuilder::addRawBytes(const MkbBytes& bytes)
{
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

std::uint8_t MkbBuilder::byteOrder() const
{
    return module_.DeviceType == 4 ? 1 : 0;
}

// The highest slot plus one, not the number of components: slots 0 and 5 give 6. A count set in
// the module wins, and it also limits which slots get component records and data.
std::uint8_t MkbBuilder::componentCount() const
{
    if (module_.ComponentCount)
        return *module_.ComponentCount;
    return components_.empty() ? 0 : std::uint8_t(components_.rbegin()->first + 1);
}

// A mask set in the module wins, so the directory can name slots that have no component or leave
// out ones that do.
std::uint64_t MkbBuilder::directoryMask() const
{
    if (module_.DirectoryMask)
        return *module_.DirectoryMask;
    std::uint64_t mask = 0;
    for (const auto& [slot, component] : components_)
        mask |= std::uint64_t(1) << slot;
    return mask;
}

const MkbComponent* MkbBuilder::component(int slot) const
{
    const auto it = components_.find(slot);
    return it == components_.end() ? nullptr : &it->second;
}

MkbRecord MkbBuilder::moduleIdRecord() const
{
    MkbRecord r = NewRecord(kIdModule);
    // The override applies to this record alone, including byte 29, which states the order; all
    // other records keep the order of the device type.
    const std::uint8_t flag = module_.IdentificationByteOrder.value_or(byteOrder());
    r[1] = module_.DeviceType;
    r[2] = module_.SoftwareVersion;
    WriteFrameInt16(module_.DeviceNumber, r, 3, flag);
    r[5] = 1;
    r[6] = 1;
    WriteFrameInt16(2020, r, 7, flag);
    r[9] = 1;
    r[10] = 1;
    WriteFrameInt16(2023, r, 11, flag);
    r[13] = 72;  // module information block size
    r[14] = 128; // component information block size
    r[15] = componentCount();
    WriteFrameInt64(directoryMask(), r, 16, flag);
    r[24] = 32;
    r[25] = 16;
    r[26] = 8;
    r[27] = module_.Language;
    r[28] = 1;
    r[29] = flag;
    r[30] = module_.NumberOfBitControlledComponents;
    r[31] = module_.MaxNumberOfAlerts;
    return r;
}

MkbRecord MkbBuilder::moduleInfoRecord() const
{
    MkbRecord r = NewRecord(kIdInfo);
    r[1] = module_.Address;
    r[2] = module_.LastConfigurationChange.Day;
    r[3] = module_.LastConfigurationChange.Month;
    WriteFrameInt16(module_.LastConfigurationChange.Year, r, 4, byteOrder());
    // The two names lie in adjacent 33-byte fields, at bytes 6 to 38 and 39 to 71.
    WriteFrameString(module_.ModuleName, module_.Language, r, 6, 39);
    WriteFrameString(module_.ConfigurationName, module_.Language, r, 39, 72);
    return r;
}

MkbRecord MkbBuilder::directoryRecord() const
{
    MkbRecord r = NewRecord(kIdDirectory);
    if (module_.DeviceType == 4) {
        WriteFrameInt32(0, r, 1, byteOrder());
        // The count at the moment the bytes are built, so data records added after the module was
        // set up are included.
        WriteFrameInt32(dataRecordCount_, r, 5, byteOrder());
        WriteFrameInt32(0, r, 9, byteOrder());
        WriteFrameInt64(directoryMask(), r, 13, byteOrder());
    } else {
        WriteFrameInt32(0, r, 1, kBigEndianFlag);
        WriteFrameInt32(dataRecordCount_, r, 5, kBigEndianFlag);
        WriteFrameWord(0, r, 9, kBigEndianFlag);
        // The same split as in the record header: low half first, each half big-endian.
        WriteFrameInt32(std::uint32_t(directoryMask()), r, 11, kBigEndianFlag);
        WriteFrameInt32(std::uint32_t(directoryMask() >> 32), r, 15, kBigEndianFlag);
    }
    return r;
}

MkbRecord MkbBuilder::componentInfoRecord(const MkbComponent& c) const
{
    MkbRecord r = NewRecord(kIdInfo);
    const std::uint8_t flag = byteOrder();
    // A size set by the test may differ from the real length of the configuration. It is what this
    // record declares, and appendConfigurationRecords cuts or pads the block to it.
    const std::uint32_t blockSize =
        c.ConfigurationBlockSize.value_or(std::uint32_t(c.Configuration.size()));
    if (module_.DeviceType == 4) {
        WriteFrameInt16(c.Revision, r, 1, flag);
        WriteFrameInt16(c.Type, r, 3, flag);
        WriteFrameInt64(c.Availability, r, 5, flag);
        WriteFrameInt16(std::int32_t(blockSize), r, 14, flag);
        WriteFrameInt32(std::uint32_t(c.DataRecordSize), r, 16, flag);
        WriteFrameString(c.Name, module_.Language, r, 20, 29);
        WriteFrameInt64(c.HardwareCapability, r, 29, flag);
    } else {
        // This layout has one byte each for revision, type, availability and block size, so only
        // the low 8 bits are kept: a block size of 300 is stored as 44.
        r[1] = std::uint8_t(c.Revision);
        r[2] = std::uint8_t(c.Type);
        r[3] = std::uint8_t(c.Availability);
        r[4] = c.ControlFormat;
        r[5] = std::uint8_t(blockSize);
        WriteFrameInt16(c.DataRecordSize, r, 6, flag);
        WriteFrameString(c.Name, 0, r, 8, 18); // up to 9 characters; byte 17 is rewritten below
        // Has to follow the name, whose field also covers byte 17; in the other order the name
        // could spoil the first byte of this number.
        WriteFrameInt32(std::uint32_t(c.HardwareCapability), r, 17, flag);
    }
    return r;
}

void MkbBuilder::appendConfigurationRecords(const MkbComponent& c,
                                            std::vector<MkbRecord>& records) const
{
    const std::uint32_t blockSize =
        c.ConfigurationBlockSize.value_or(std::uint32_t(c.Configuration.size()));
    // Brings the source to exactly `size` bytes: longer input is cut, shorter input ends in zeros.
    auto block = [](const MkbBytes& source, std::size_t size) {
        MkbBytes bytes(size);
        std::copy_n(source.begin(), std::min(size, source.size()), bytes.begin());
        return bytes;
    };
    if (OlderGeneration(module_.DeviceType)) {
        auto one = [&](std::uint8_t id, const MkbBytes& source) {
            MkbRecord r = NewRecord(id);
            // There are no continuation records here, so anything past 127 bytes is dropped.
            const MkbBytes bytes = block(source, std::min<std::size_t>(blockSize, kPayload));
            std::copy(bytes.begin(), bytes.end(), r.begin() + 1);
            records.push_back(r);
        };
        one(kIdConfiguration, c.Configuration);
        // The top bit of the low availability byte announces an extended block, which gets its own
        // record right after the first and the same size limit.
        if (c.Availability & 0x80)
            one(kIdExtConfiguration, c.ExtConfiguration);
        return;
    }
    // AppendSplit writes whole records into one run of bytes, which the loop cuts back into
    // 128-byte pieces. A block of 200 bytes gives a 0x5A record and a 0xAA record; an empty one
    // still gives a single 0x5A record.
    MkbBytes split;
    AppendSplit(split, block(c.Configuration, blockSize), kIdConfiguration);
    for (std::size_t at = 0; at < split.size(); at += 128) {
        MkbRecord r;
        std::copy_n(split.begin() + std::ptrdiff_t(at), 128, r.begin());
        records.push_back(r);
    }
}

// The order is fixed: three module records, then the information records of all slots, and only
// then their configurations. Both loops go through the slots in the same ascending order.
std::vector<MkbRecord> MkbBuilder::leadingRecords() const
{
    std::vector<MkbRecord> records{moduleIdRecord(), moduleInfoRecord(), directoryRecord()};
    // For any other device type the file starts with just the three module records.
    const bool withComponents = module_.DeviceType >= 1 && module_.DeviceType <= 4;
    if (!withComponents)
        return records;
    const int slots = std::min<int>(componentCount(), 62);
    const std::uint64_t mask = directoryMask();
    for (int slot = 0; slot < slots; ++slot) {
        // A slot named by the mask but never added still gets a blank information record, and
        // below the configuration of a default component, so the records agree with the mask.
        if ((mask >> slot) & 1u)
            records.push_back(component(slot) ? componentInfoRecord(*component(slot))
                                              : NewRecord(kIdInfo));
    }
    for (int slot = 0; slot < slots; ++slot) {
        if ((mask >> slot) & 1u)
            appendConfigurationRecords(component(slot) ? *component(slot) : MkbComponent{},
                                       records);
    }
    return records;
}

MkbBytes MkbBuilder::join(const std::vector<MkbRecord>& records)
{
    MkbBytes bytes;
    bytes.reserve(records.size() * 128);
    for (const MkbRecord& r : records)
        Append(bytes, r);
    return bytes;
}

// Changes nothing in the builder, so it can be called between additions to get the file at several
// stages.
MkbBytes MkbBuilder::bytes() const
{
    MkbBytes bytes = join(leadingRecords());
    bytes.insert(bytes.end(), body_.begin(), body_.end());
    return bytes;
}

// Replaces an existing file. False means that it could not be opened or that fewer bytes were
// accepted than the image holds; in the second case a partial file may remain.
bool MkbBuilder::writeFile(const QString& path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const MkbBytes data = bytes();
    return file.write(reinterpret_cast<const char*>(data.data()), qint64(data.size())) ==
           qint64(data.size());
}

// Sets what most tests vary; the name comes from the slot, so slot 3 is "C3". The remaining fields
// keep the defaults of MkbComponent.
MkbComponent MkbSlotComponent(int slot, std::uint16_t type, std::int32_t dataRecordSize,
                              MkbBytes configuration)
{
    MkbComponent c;
    c.Slot = slot;
    c.Type = type;
    c.Name = QStringLiteral("C%1").arg(slot);
    c.DataRecordSize = dataRecordSize;
    c.Configuration = std::move(configuration);
    return c;
}

// The value name goes into two adjacent 17-byte fields, so both hold the same text. The four
// coefficients follow as floats from byte 45, 4 bytes apart.
MkbBytes MkbSensorBlock(std::uint8_t byteOrder, const QString& value, const QString& unit,
                        std::uint8_t inputConfiguration, float a0, float a1,
                        std::uint8_t transferFunction, float a2, float a3)
{
    MkbBytes b(72);
    b[0] = inputConfiguration;
    WriteFrameString(value, 0, b, 1, 18);
    WriteFrameString(value, 0, b, 18, 35);
    WriteFrameString(unit, 0, b, 35, 44);
    b[44] = transferFunction;
    WriteFrameSingle(b, 45, byteOrder, a0);
    WriteFrameSingle(b, 49, byteOrder, a1);
    WriteFrameSingle(b, 53, byteOrder, a2);
    WriteFrameSingle(b, 57, byteOrder, a3);
    b[69] = 0xFF;
    b[70] = 0xFF;
    return b;
}

// Bytes 0 and 1 stay 0. The two 32-bit numbers start at byte 2 and the two 16-bit limits at byte
// 10, so the last one ends at byte 13.
MkbBytes MkbSensorData(std::uint8_t byteOrder, std::int32_t sum, std::int32_t count,
                       std::uint16_t minimum, std::uint16_t maximum)
{
    MkbBytes b(kMkbSensorDataSize);
    WriteFrameInt32(std::uint32_t(sum), b, 2, byteOrder);
    WriteFrameInt32(std::uint32_t(count), b, 6, byteOrder);
    WriteFrameWord(minimum, b, 10, byteOrder);
    WriteFrameWord(maximum, b, 12, byteOrder);
    return b;
}

// Four texts in 17-byte fields, one after the other from byte 0 to byte 67.
MkbBytes MkbStatusInputBlock(const QString& inputName, const QString& activeText,
                             const QString& inactiveText, const QString& transitionText)
{
    MkbBytes b(84);
    WriteFrameString(inputName, 0, b, 0, 17);
    WriteFrameString(activeText, 0, b, 17, 34);
    WriteFrameString(inactiveText, 0, b, 34, 51);
    WriteFrameString(transitionText, 0, b, 51, 68);
    b[80] = b[81] = b[82] = 0xFF;
    return b;
}

MkbBytes MkbStatusInputData(std::uint8_t byteOrder, std::int32_t active, std::int32_t inactive,
                            std::int32_t transitions)
{
    MkbBytes b(kMkbStatusInputDataSize);
    WriteFrameInt32(std::uint32_t(active), b, 0, byteOrder);
    WriteFrameInt32(std::uint32_t(inactive), b, 4, byteOrder);
    WriteFrameInt32(std::uint32_t(transitions), b, 8, byteOrder);
    return b;
}

// As in the sensor block the value name is written twice, but here the fields start at byte 0
// because no configuration byte comes first.
MkbBytes MkbTransmitterBlock(std::uint8_t byteOrder, const QString& value, const QString& unit,
                             float unitFactor)
{
    MkbBytes b(69);
    WriteFrameString(value, 0, b, 0, 17);
    WriteFrameString(value, 0, b, 17, 34);
    WriteFrameString(unit, 0, b, 34, 43);
    WriteFrameSingle(b, 43, byteOrder, unitFactor);
    b[56] = b[57] = b[66] = b[67] = 0xFF;
    return b;
}

// Bytes 0 to 3 stay 0. Unlike the sensor data, the sum and both limits are floats; only the count
// is an integer.
MkbBytes MkbTransmitterData(std::uint8_t byteOrder, float sum, std::int32_t count, float minimum,
                            float maximum)
{
    MkbBytes b(kMkbTransmitterDataSize);
    WriteFrameSingle(b, 4, byteOrder, sum);
    WriteFrameInt32(std::uint32_t(count), b, 8, byteOrder);
    WriteFrameSingle(b, 12, byteOrder, minimum);
    WriteFrameSingle(b, 16, byteOrder, maximum);
    return b;
}

MkbBytes MkbCalculatorBlock(std::uint8_t byteOrder, const QString& value, const QString& unit,
                            std::uint8_t formula,
                            const std::vector<std::pair<std::uint8_t, std::uint8_t>>& sources,
                            const std::vector<float>& coefficients)
{
    // 44 fixed bytes, 2 for each source and 4 for each coefficient. With 2 sources and 3
    // coefficients the block has 60 bytes, and the coefficients start at byte 48.
    MkbBytes b(44 + 2 * sources.size() + 4 * coefficients.size());
    WriteFrameString(value, 0, b, 0, 17);
    WriteFrameString(value, 0, b, 17, 34);
    WriteFrameString(unit, 0, b, 34, 43);
    b[43] = formula;
    std::size_t at = 44;
    for (const auto& [slot, result] : sources) {
        b[at++] = slot;
        b[at++] = result;
    }
    for (float k : coefficients) {
        WriteFrameSingle(b, std::int32_t(at), byteOrder, k);
        at += 4;
    }
    return b;
}

// Packs both counts into four bits each, below a fixed 16 in the next byte: 2 sources and 3
// coefficients give 0x1032. Counts above 15 lose their upper bits, so 16 is stored as 0.
std::uint64_t MkbCalculatorCapability(int sources, int coefficients)
{
    return std::uint64_t(sources & 0xF) | (std::uint64_t(coefficients & 0xF) << 4) |
           (std::uint64_t(16) << 8);
}

MkbBytes MkbSpectrometerBlock(std::uint8_t byteOrder, std::uint16_t revision,
                              const MkbSpectrometer& s)
{
    MkbBytes b(kMkbSpectrometerBlockSize);
    WriteFrameString(s.Name, 0, b, 0, 17);
    b[17] = s.ADCResolution;
    WriteFrameWord(s.WindowOffset, b, 18, byteOrder);
    WriteFrameWord(s.TimeToPeak, b, 20, byteOrder);
    PutFrameSingle(b, 22, byteOrder, s.EnergyGain);
    PutFrameSingle(b, 26, byteOrder, s.EnergyOffset);
    PutFrameSingle(b, 30, byteOrder, s.PeakThreshold);
    b[34] = s.Mode;
    b[35] = s.UnitScheme;
    // Bytes 36 to 99 have two uses. These modes store a reference efficiency and up to six peaks
    // there, the others a row of constants.
    if (s.Mode == 5 || s.Mode == 6) {
        PutFrameSingle(b, 36, byteOrder, s.ReferenceEfficiency);
        // Six peaks of 10 bytes from byte 40 end at byte 99; a seventh would run into the alert
        // indices at 100.
        for (std::size_t j = 0; j < std::min<std::size_t>(s.NaIPeaks.size(), 6); ++j) {
            const MkbNaIPeak& peak = s.NaIPeaks[j];
            // Peak 1 starts at byte 50: its name takes 50 to 54, the energy 55 and 56, then one
            // byte each for width and the two factors. A name shorter than five characters is
            // followed by zeros.
            const std::size_t at = 40 + 10 * j;
            const QByteArray name = peak.Name.left(5).toLatin1();
            std::copy(name.begin(), name.end(), b.begin() + std::ptrdiff_t(at));
            WriteFrameWord(peak.Energy, b, std::int32_t(at + 5), byteOrder);
            b[at + 7] = peak.Width;
            b[at + 8] = peak.Factor1;
            b[at + 9] = peak.Factor2;
        }
    } else {
        for (std::size_t i = 0; i < s.Constants.size(); ++i)
            PutFrameSingle(b, std::uint16_t(36 + 4 * i), byteOrder, s.Constants[i]);
    }
    b[100] = s.Alert1SourceIndex;
    b[101] = s.Alert2SourceIndex;
    b[102] = std::uint8_t(s.AlarmOutputIndex);
    PutFrameSingle(b, 103, byteOrder, s.Alarm1Level);
    PutFrameSingle(b, 107, byteOrder, s.Alarm2Level);
    // Up to byte 110 the layout is the same for all revisions. Before revision 6 the beta
    // threshold is a float, which puts the second calibration value at byte 116; from 6 on it is a
    // 16-bit word and that value moves to 113.
    if (revision < 6) {
        PutFrameSingle(b, 111, byteOrder, float(s.BetaThreshold));
        b[115] = s.CalibrationType;
        PutFrameSingle(b, 116, byteOrder, s.ECal2);
        return b;
    }
    WriteFrameWord(s.BetaThreshold, b, 111, byteOrder);
    PutFrameSingle(b, 113, byteOrder, s.ECal2);
    PutFrameSingle(b, 117, byteOrder, s.Ecal3);
    // Earlier revisions leave these three bytes at 0, so values set in `s` are not stored for
    // them.
    if (revision >= 7) {
        b[121] = s.DetectorType;
        b[122] = s.DoseRateCal;
        b[123] = s.AlertFlags;
    }
    return b;
}

MkbBytes MkbPeakListBlock(std::uint8_t byteOrder, std::uint8_t size, std::uint8_t mode,
                          const std::vector<MkbPeak>& peaks)
{
    MkbBytes b(2 + 16 * 7);
    // Stored as given and not taken from `peaks`, so a test can declare more or fewer peaks than
    // the block holds.
    b[0] = size;
    b[1] = mode;
    // The block has room for seven entries of 16 bytes and further ones are dropped. Entry 1
    // starts at byte 18, with its energy at 24 and its intensity at 26.
    for (std::size_t k = 0; k < std::min<std::size_t>(peaks.size(), 7); ++k) {
        const std::size_t at = 2 + 16 * k;
        WriteFrameString(peaks[k].Name, 0, b, std::int32_t(at), std::int32_t(at + 6));
        WriteFrameWord(peaks[k].Energy, b, std::int32_t(at + 6), byteOrder);
        PutFrameSingle(b, std::uint16_t(at + 8), byteOrder, peaks[k].Intensity);
        PutFrameSingle(b, std::uint16_t(at + 12), byteOrder, peaks[k].Reserved);
    }
    return b;
}

MkbBytes MkbSpectrumData(std::uint8_t byteOrder, const MkbSpectrum& s)
{
    // 16 bytes of times and totals, 4 for each channel and 24 for six sums. 1024 channels make
    // 4136 bytes, with the sums starting at byte 4112.
    MkbBytes b(16 + 4 * s.Channels.size() + 24);
    WriteFrameInt32(std::uint32_t(s.SampleTime), b, 0, byteOrder);
    WriteFrameInt32(std::uint32_t(s.DeadTimeMs), b, 4, byteOrder);
    WriteFrameInt32(std::uint32_t(s.TotalCountsAlpha), b, 8, byteOrder);
    WriteFrameInt32(std::uint32_t(s.TotalCountsBeta), b, 12, byteOrder);
    std::size_t at = 16;
    for (std::int32_t count : s.Channels) {
        WriteFrameInt32(std::uint32_t(count), b, std::int32_t(at), byteOrder);
        at += 4;
    }
    for (std::int32_t sum : s.Sums) {
        WriteFrameInt32(std::uint32_t(sum), b, std::int32_t(at), byteOrder);
        at += 4;
    }
    return b;
}

// The float only carries the bits, and its numeric value means nothing. Energy 662, width 80 and
// background 10 give the pattern 0x0A500296.
float MkbPackedPeak(std::uint16_t energyKeV, std::uint8_t widthPerMille,
                    std::uint8_t backgroundPercent)
{
    return std::bit_cast<float>(std::uint32_t(energyKeV) | (std::uint32_t(widthPerMille) << 16) |
                                (std::uint32_t(backgroundPercent) << 24));
}

std::array<float, 2> MkbPackedName(const QString& name)
{
    // Padding to eight characters means the loop below can read both words in full; longer names
    // are cut.
    const QByteArray bytes = name.left(8).toLatin1().leftJustified(8, '\0');
    std::array<float, 2> packed{};
    for (std::size_t w = 0; w < 2; ++w) {
        std::uint32_t word = 0;
        // The first character ends up in the highest byte. "Cs137" becomes 0x43733133 and
        // 0x37000000.
        for (std::size_t i = 0; i < 4; ++i)
            word = (word << 8) | std::uint8_t(bytes[qsizetype(4 * w + i)]);
        packed[w] = std::bit_cast<float>(word);
    }
    return packed;
}

std::vector<std::int32_t> MkbGammaChannels(int count, double keVPerChannel, double firstKeV,
                                           double background,
                                           const std::vector<MkbGammaLine>& lines)
{
    // The share of a Gaussian line that lies below `energy`, from 0 to 1 and 0.5 at the line
    // itself. The line's sigma must not be 0, since it is divided by.
    const auto below = [](const MkbGammaLine& line, double energy) {
        return 0.5 * std::erfc(-(energy - line.EnergyKeV) / (line.SigmaKeV * std::sqrt(2.0)));
    };
    std::vector<std::int32_t> channels;
    for (int i = 0; i < count; ++i) {
        // Computed from the index instead of being summed up, so rounding errors do not build up
        // along the spectrum.
        const double from = firstKeV + i * keVPerChannel;
        double counts = background;
        // Each line adds its area times the share between the channel's edges. A channel from 100
        // to 102 keV, with a line at 101 keV, sigma 1 and area 1000 over a background of 10, gets
        // 10 + 682.7, rounded to 693.
        for (const MkbGammaLine& line : lines)
            counts += line.Area * (below(line, from + keVPerChannel) - below(line, from));
        channels.push_back(std::int32_t(std::lround(counts)));
    }
    return channels;
}
