/*
 * Checks the model's plain records: reading response bytes by position, turning codes into names,
 * and building a file content and a file name from it. The file content tests start from
 * NewFileContent, which supplies the configuration and the track list that later steps fill.
 * Copies of a content share that list, so a track added through one is seen through the other. The
 * suggested name joins the module name, the serial number and the times of the first track.
 */
#include "core/model/records.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Records, ResponseBytesCountFromOne)
{
    // Position n reads Data[n - 1], so 1 gives Data[0] and 128 gives Data[127]; 0 and 129 throw
    // instead of reading outside the array.
    TMsgResponse response;
    response.Data[0] = 0x11;
    response.Data[127] = 0x99;
    EXPECT_EQ(response.getResponseByte(1), 0x11);
    EXPECT_EQ(response.getResponseByte(128), 0x99);
    EXPECT_THROW(response.getResponseByte(0), std::out_of_range);
    EXPECT_THROW(response.getResponseByte(129), std::out_of_range);
}

TEST(Records, NamesVersionDevicesAndComponentTypes)
{
    EXPECT_EQ(ProgramVersionText(), QString::fromLatin1(kProgramVersion));

    // The codes are held as int so that a failing case prints a number; a std::uint8_t would be
    // streamed as a character.
    const std::pair<int, const char*> generations[] = {
        {1, "TOVR V1.0"},   {2, "TOVR V1.1"}, {3, "TOVR V2.0"},
        {4, "TOVR32 V1.0"}, {0, "Unknown"},   {5, "Unknown"},
    };
    for (const auto& [type, name] : generations)
        EXPECT_EQ(DeviceGenerationName(static_cast<std::uint8_t>(type)), QString::fromLatin1(name))
            << type;

    EXPECT_EQ(ComponentTypeName(1), QStringLiteral("8 bit analogous inputs"));
    EXPECT_EQ(ComponentTypeName(8), QStringLiteral("P-Regulator/analogous output"));
    EXPECT_EQ(ComponentTypeName(15), QStringLiteral("Calculator"));
    EXPECT_EQ(ComponentTypeName(0), QString());
    EXPECT_EQ(ComponentTypeName(16), QString());
    EXPECT_FALSE(IsValidComponentType(0));
    EXPECT_TRUE(IsValidComponentType(1));
    EXPECT_TRUE(IsValidComponentType(15));
    EXPECT_FALSE(IsValidComponentType(16));
    EXPECT_FALSE(IsValidComponentType(255));
}

TEST(Records, NewFileContentOwnsAZeroConfigurationAndAnEmptyTrackList)
{
    const TTOVR_FileContent content = NewFileContent();
    EXPECT_TRUE(content.ShortID.isEmpty());
    EXPECT_EQ(content.Error, 0);
    EXPECT_TRUE(content.filename.isEmpty());
    EXPECT_TRUE(content.ErrorMessage.isEmpty());
    ASSERT_TRUE(content.ModuleConfiguration);
    // An index far into both arrays shows that the zeroing reaches beyond the first component.
    EXPECT_EQ(content.ModuleConfiguration->TOVR_Components[61].ComponentConfiguration[4095], 0);
    ASSERT_TRUE(content.Tracks);
    EXPECT_EQ(content.RootTrack(), nullptr);

    // Copies share the one track list.
    TTOVR_FileContent copy = content;
    copy.Tracks->push_back(std::make_unique<TTrack>());
    EXPECT_EQ(content.RootTrack(), copy.Tracks->front().get());
    EXPECT_EQ(TTOVR_FileContent().RootTrack(), nullptr);
}

TEST(Records, SuggestsAFileName)
{
    TTOVR_FileContent content = NewFileContent();
    content.ModuleConfiguration->TOVR_ModuleInfo.ModuleName = QStringLiteral("Probe 7");
    content.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = 123;
    auto track = std::make_unique<TTrack>();
    track->FirstTimeStamp = EncodeDateTime({2024, 1, 2, 10, 30});
    track->LastTimeStamp = EncodeDateTime({2024, 1, 3, 11, 0});
    content.Tracks->push_back(std::move(track));
    content.Tracks->push_back(std::make_unique<TTrack>()); // later tracks play no part
    EXPECT_EQ(content.getFileNameSuggestion(),
              QStringLiteral("Probe_7_123__2024_01_02__10-30__to__2024_01_03__11-00V4_0_34"));

    // A sign-widened serial number is written as the signed value; the sanitiser list is applied.
    content.ModuleConfiguration->TOVR_ModuleID.DeviceNumber = 0xFFFF8001u;
    content.ModuleConfiguration->TOVR_ModuleInfo.ModuleName = QStringLiteral("a/b:c");
    // 0xFFFF8001 taken as a signed 32-bit number is -32767, and the slash and the colon each
    // become an underscore.
    EXPECT_EQ(content.getFileNameSuggestion(),
              QStringLiteral("a_b_c_-32767__2024_01_02__10-30__to__2024_01_03__11-00V4_0_34"));

    // With no track both times are zero, which this day count places at 30 December 1899 00:00.
    // The empty name leaves just its separator in front of the 0.
    const TTOVR_FileContent empty = NewFileContent();
    EXPECT_EQ(empty.getFileNameSuggestion(),
              QStringLiteral("_0__1899_12_30__00-00__to__1899_12_30__00-00V4_0_34"));
}
