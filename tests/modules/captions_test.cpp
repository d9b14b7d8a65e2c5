// Shared caption texts: source texts as they are (typos included) and the two contexts of the
// alarm condition.

#include "core/i18n/localizer.h"
#include "modules/captions.h"
#include "tests/core/text/qstring_printer.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Compares each listed caption with its literal text while no catalogue is installed, then
// installs a small catalogue and checks which context each part of a caption is looked up in. The
// last test joins captions into a dialog filter. The installed catalogue is shared by the whole
// process, so the test that sets it must also remove it.
struct CaptionCase
{
    QString (*caption)();
    const char* text;
};

TEST(Captions, WithoutCatalogueGiveTheirSourceTexts)
{
    const CaptionCase cases[] = {
        {C_USVolt, "V"},
        {C_TLmp, "electric current"},
        {C_ULFreq, "herz"},
        {C_TSCounts, "A"},
        {C_O_Dout1, "DOUT1 (OD/OptoMOS"},
        {C_O_Dout7, "DOUT7 (Voltage Regulator)"},
        {C_S_StopCycle, "STOP CYCLE"},
        {C_DataOf, "Basic data of: "},
        {C_KMLFILEFilterDesc, "GIS compatible files (*.kml)|*.kml"},
        {C_TextFile, "Text files(*.txt)|*.txt"},
        {C_AskOverwrite, "File already exists, overwrite?"},
    };
    for (const CaptionCase& row : cases)
        EXPECT_EQ(row.caption(), QString::fromUtf8(row.text));
    EXPECT_EQ(C_AlarmCondition(QStringLiteral("Temperature")),
              QStringLiteral("Alarm if Temperature becomes:"));
}

TEST(Captions, TranslateThePartsOfTheirOwnContexts)
{
    auto localizer = std::make_shared<Localizer>();
    localizer->add(QString(), QStringLiteral("Alarm if"), QStringLiteral("Alarm wenn"));
    // A decoy: the caption has to pass over this named context and take the "*" entry.
    localizer->add(QStringLiteral("TAnalogueInputEditor"), QStringLiteral("becomes:"),
                   QStringLiteral("wrong context"));
    localizer->add(QStringLiteral("*"), QStringLiteral("becomes:"), QStringLiteral("wird:"));
    localizer->add(QStringLiteral("*"), QStringLiteral("Text files"),
                   QStringLiteral("Textdateien"));
    installLocalizer(localizer);

    EXPECT_EQ(C_AlarmCondition(QStringLiteral("T")), QStringLiteral("Alarm wenn T wird:"));
    // Only "Text files" is looked up; the mask part stays outside the translation.
    EXPECT_EQ(C_TextFile(), QStringLiteral("Textdateien(*.txt)|*.txt"));

    // Left installed, the catalogue would give the next test "Textdateien" where it expects "Text
    // files".
    installLocalizer(nullptr);
}

TEST(DialogFilter, JoinsFiltersEachPartEndedByABar)
{
    EXPECT_EQ(DialogFilter({C_KMLFILEFilterDesc(), C_TextFile()}),
              QStringLiteral("GIS compatible files (*.kml)|*.kml|Text files(*.txt)|*.txt|"));
    // A part needs exactly one bar between description and mask: none is refused here, two below.
    EXPECT_THROW(DialogFilter({QStringLiteral("Text files")}), std::invalid_argument);
    EXPECT_THROW(DialogFilter({QStringLiteral("a|b|c")}), std::invalid_argument);
}

} // namespace
