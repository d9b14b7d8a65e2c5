// Data files kept as files: the fuzzing seeds and the files under data/ that once showed a fault.
// Both are written by make_read_data_file_seeds (fuzz/):
//   build/<dir>/bin/make_read_data_file_seeds fuzz/seeds/read_data_file tests/evaluation/data

#include "evaluation/data_file_reader.h"

#include <QDir>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString SourcePath(const char* relative)
{
    return QDir(QStringLiteral(MKESTRA_BUILD_SOURCE_DIR)).filePath(QString::fromLatin1(relative));
}

struct DataFileCase
{
    const char* file;
    std::size_t tracks;
    std::size_t valuesPerTrack;
};

class DataFiles : public ::testing::TestWithParam<DataFileCase>
{
};

TEST_P(DataFiles, ReadCompletelyWithFiniteValues)
{
    auto configuration = std::make_unique<TTOVR_Configuration>();
    PTrackList tracks;
    TDataFileError error;
    ASSERT_EQ(ReadDataFile(SourcePath(GetParam().file), *configuration, tracks, &error), kResultOk)
        << error.Message.toStdString();
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(tracks->size(), GetParam().tracks);
    for (const auto& track : *tracks) {
        EXPECT_EQ(track->Values.size(), GetParam().valuesPerTrack)
            << track->TrackValue.toStdString();
        for (const TTrackValue& value : track->Values)
            EXPECT_TRUE(std::isfinite(value.Result.MeanValue) &&
                        std::isfinite(value.Result.Minimum) && std::isfinite(value.Result.Maximum));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DataFiles,
    ::testing::Values(DataFileCase{"tests/evaluation/data/older_block_above_127_bytes.mkb", 3, 1},
                      DataFileCase{"tests/evaluation/data/overflowing_sample.mkb", 1, 3},
                      DataFileCase{"fuzz/seeds/read_data_file/wide_record.mkb", 3, 1},
                      DataFileCase{"fuzz/seeds/read_data_file/extended_block.mkb", 3, 1},
                      DataFileCase{"fuzz/seeds/read_data_file/spectrometer_mode1_rev25.mkb", 5, 2},
                      DataFileCase{"fuzz/seeds/read_data_file/spectrometer_mode0_rev15_peaks.mkb",
                                   3, 2},
                      DataFileCase{"fuzz/seeds/read_data_file/spectrometer_mode4_rev19.mkb", 3, 2},
                      DataFileCase{"fuzz/seeds/read_data_file/spectrometer_too_long.mkb", 3, 2}));

// A logger with a sensor, a counter, status inputs, a transmitter, a calculator and a pulser, two
// records under a header of all of them, then one under a header of the counter and the status
// inputs only.
TEST(DataFiles, LoggersOfEveryGeneration)
{
    for (const char* file :
         {"logger_type1.mkb", "logger_type2.mkb", "logger_type3.mkb", "logger_type4.mkb"}) {
        SCOPED_TRACE(file);
        auto configuration = std::make_unique<TTOVR_Configuration>();
        PTrackList tracks;
        ASSERT_EQ(ReadDataFile(SourcePath("fuzz/seeds/read_data_file/") + QString::fromLatin1(file),
                               *configuration, tracks),
                  kResultOk);
        ASSERT_NE(tracks, nullptr);
        // Sensor, counter, three status values, transmitter, calculator; a pulser has no results.
        ASSERT_EQ(tracks->size(), 7u);
        for (const auto& track : *tracks)
            EXPECT_EQ(track->Values.size(),
                      track->ComponentIndex == 0 || track->ComponentIndex >= 3 ? 2u : 3u)
                << int(track->ComponentIndex);
    }
}

} // namespace
