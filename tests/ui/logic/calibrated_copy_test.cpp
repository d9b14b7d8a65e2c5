// A copy of a data file with a spectrometer's configuration replaced: the copy reads back with
// the new configuration and its peak list, everything else as it was, and the original file
// never changes.

#include "evaluation/data_file_reader.h"
#include "evaluation/spectrometer_configuration.h"
#include "tests/support/mkb/mkb_builder.h"
#include "ui/logic/calibrated_copy.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds small data files in a temporary folder, patches a new spectrometer configuration into a
// copy and reads the copy back with the real reader. File makes the source, Read loads it,
// Calibrated derives the replacement component from what was loaded, and
// WriteDataFileWithComponent writes the copy. The first test compares copy and source; the second
// hands over input that has to be refused and checks that no target file appears. The slot
// constant ties the steps together: the builder puts the spectrometer there and the tests look it
// up by that index.
constexpr int kSpectrometerSlot = 2;

MkbSpectrometer Spectrometer()
{
    MkbSpectrometer s;
    s.Name = QStringLiteral("GAMMA");
    s.EnergyGain = 1;
    s.Mode = smNaIIdea;
    s.DetectorType = 1;
    s.DoseRateCal = 80;
    return s;
}

// Slot 1 stays empty between radon in slot 0 and the spectrometer in slot 2; the refusal test
// relies on this gap. With the extension, the file also carries a peak list of one line, Cs137 at
// 662.
MkbBuilder File(std::uint8_t deviceType, bool withExtension)
{
    MkbBuilder mkb(deviceType);
    MkbComponent radon;
    radon.Slot = 0;
    radon.Type = 2;
    radon.Name = QStringLiteral("RN");
    radon.DataRecordSize = 4;
    radon.Configuration = MkbBytes(40, 7);
    mkb.addComponent(radon);
    MkbComponent gamma;
    gamma.Slot = kSpectrometerSlot;
    gamma.Type = ctSpectrometer;
    gamma.Revision = 7;
    gamma.Name = QStringLiteral("GAMMA");
    gamma.DataRecordSize = 8;
    // Bit 0x80 announces the extended block, so it has to agree with whether the block is added
    // below: 0x81 with it, 0x01 without.
    gamma.Availability = withExtension ? 0x81 : 0x01;
    gamma.Configuration = MkbSpectrometerBlock(mkb.byteOrder(), 7, Spectrometer());
    if (withExtension)
        gamma.ExtConfiguration = MkbPeakListBlock(mkb.byteOrder(), 1, 0, {{"Cs137", 662, 85, 0}});
    mkb.addComponent(gamma);
    // Comes after both addComponent calls, because the header is to cover all components.
    mkb.addRecordHeaderForAllComponents();
    for (int i = 0; i < 3; ++i) {
        MkbDataRecord record;
        record.Time.Hour = std::uint16_t(10 + i);
        // The 4 bytes match radon's DataRecordSize. The fill value i differs per record, so the
        // three records are not identical.
        record.Bytes[0] = MkbBytes(4, std::uint8_t(i));
        mkb.addDataRecord(record);
    }
    return mkb;
}

// Each ReadBack makes its own configuration, so loading the copy cannot overwrite what was loaded
// from the source. Copies of one ReadBack share that configuration.
struct ReadBack
{
    std::shared_ptr<TTOVR_Configuration> configuration = std::make_shared<TTOVR_Configuration>();
    PTrackList tracks;
    TResultCode result = 0;
};

ReadBack Read(const QString& path)
{
    ReadBack back;
    back.result = ReadDataFile(path, *back.configuration, back.tracks);
    return back;
}

QByteArray Bytes(const QString& path)
{
    // A file that cannot be opened gives an empty array, not an error.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The component as the tools give it: revision 7, the extended block announced, mode 8 and a
// new peak list and dose-rate calibration.
TComponentInformation Calibrated(const TTOVR_Configuration& original)
{
    // Works on a copy, so the loaded configuration keeps the old values for the later comparison.
    TComponentInformation component = original.TOVR_Components[kSpectrometerSlot];
    const TTOVR_ModuleID& module = original.TOVR_ModuleID;
    TSpectrometerConfiguration c;
    // Decoding first fills c with the stored settings; the fields not replaced below go back into
    // the block as they were read.
    DecodeSpectrometerConfiguration(component, c, module.Language, module.ByteOrder);
    component.ComponentRevision = 7;
    // The flag is added with OR to keep the other bits: 0x01 becomes 0x81, and 0x81 stays as it
    // is.
    component.ComponentAvailability |= kExtendedConfigurationFlag;
    c.CalculationMode = smGammaQuantifier;
    c.DoseRateCal = 65;
    // Size has to equal the number of Peak entries filled below, here indexes 0 and 1.
    c.PeakList.Size = 2;
    c.PeakList.Mode = 1;
    c.PeakList.Peak[0] = {QStringLiteral("Cs137"), 662, 85.1f, 0};
    c.PeakList.Peak[1] = {QStringLiteral("K40"), 1461, 10.7f, 0};
    EncodeSpectrometerConfiguration(c, component, module.Language, module.ByteOrder);
    return component;
}

TEST(CalibratedCopy, TheCopyReadsBackWithTheNewConfigurationAndTheOriginalStays)
{
    for (const bool withExtension : {false, true}) {
        SCOPED_TRACE(withExtension ? "extended block replaced" : "extended block added");
        QTemporaryDir dir;
        const QString original = dir.filePath("probe.mkb");
        ASSERT_TRUE(File(2, withExtension).writeFile(original));
        // Taken before the reader and the writer touch the file, so the later comparison covers
        // both.
        const QByteArray before = Bytes(original);
        const ReadBack source = Read(original);
        ASSERT_EQ(source.result, 0);

        const TComponentInformation component = Calibrated(*source.configuration);
        const QString copy = CalibratedCopyName(original, dir.path());
        EXPECT_EQ(copy, dir.filePath("probe-calibrated.mkb"));
        QString error;
        ASSERT_TRUE(WriteDataFileWithComponent(original, copy, component, error))
            << error.toStdString();
        EXPECT_EQ(Bytes(original), before);

        const ReadBack back = Read(copy);
        ASSERT_EQ(back.result, 0);
        const TComponentInformation& read = back.configuration->TOVR_Components[kSpectrometerSlot];
        EXPECT_EQ(read.ComponentRevision, 7u);
        EXPECT_EQ(read.ComponentAvailability & 0xFF, 0x81u);
        TSpectrometerConfiguration c;
        DecodeSpectrometerConfiguration(read, c, 0, 0);
        EXPECT_EQ(c.CalculationMode, smGammaQuantifier);
        EXPECT_EQ(c.DoseRateCal, 65);
        EXPECT_EQ(c.PeakList.Size, 2);
        EXPECT_EQ(c.PeakList.Peak[1].Name, QStringLiteral("K40"));
        // Radon's 40 configuration bytes stand for everything the patch must leave alone.
        EXPECT_EQ(back.configuration->TOVR_Components[0].ComponentConfiguration,
                  source.configuration->TOVR_Components[0].ComponentConfiguration);
        ASSERT_TRUE(back.tracks);
        // The records are all there; the spectrometer's results now follow mode 8.
        ASSERT_FALSE(back.tracks->empty());
        EXPECT_EQ((*back.tracks)[0]->Values.size(), 3u);
        // An added extended block makes the file 128 bytes longer; a replaced one takes the place
        // of the old block and leaves the size unchanged.
        EXPECT_EQ(Bytes(copy).size(), before.size() + (withExtension ? 0 : 128));

        // A second copy does not replace the first.
        EXPECT_EQ(CalibratedCopyName(original, dir.path()),
                  dir.filePath("probe-calibrated (2).mkb"));
    }
}

TEST(CalibratedCopy, RefusesWhatItCannotPatchAndWritesNothing)
{
    QTemporaryDir dir;
    const QString original = dir.filePath("probe.mkb");
    ASSERT_TRUE(File(2, false).writeFile(original));
    const ReadBack source = Read(original);
    const TComponentInformation good = Calibrated(*source.configuration);

    TComponentInformation otherName = good;
    otherName.ComponentName = QStringLiteral("OTHER");
    TComponentInformation otherSlot = good;
    otherSlot.ComponentIndex = 1;
    const QString chunked = dir.filePath("logger.mkb");
    ASSERT_TRUE(File(4, false).writeFile(chunked));
    const QString broken = dir.filePath("broken.mkb");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Keeps only the first 512 bytes. The file is closed afterwards so that these bytes are on
    // disk before the writer reads them.
    file.write(Bytes(original).left(4 * 128));
    file.close();

    struct Case
    {
        const char* name;
        QString source;
        TComponentInformation component;
    };
    const std::vector<Case> cases = {
        {"another component in the slot", original, otherName},
        {"a slot the file does not hold", original, otherSlot},
        {"chunked configurations", chunked, good},
        {"a file that ends early", broken, good},
        {"a missing file", dir.filePath("missing.mkb"), good},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one target name, which works because none of them may create it; a file
        // left by one case would fail the later ones too.
        const QString target = dir.filePath("copy.mkb");
        QString error;
        EXPECT_FALSE(WriteDataFileWithComponent(c.source, target, c.component, error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFile::exists(target));
    }
}

} // namespace
