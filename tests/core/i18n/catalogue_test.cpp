/*
 * Follows a catalogue from text list to translated text: the command-line tool turns lists into a
 * compressed file, TDMLocalizer loads it, and translate() answers for the current culture. The
 * lower stages, list parser and catalogue reader, are also fed bad input directly to check their
 * messages. Loading functions return an error text, with an empty one meaning success. translate()
 * takes no localizer argument, so the culture must be switched before texts are compared.
 */
#include "core/i18n/catalogue.h"
#include "core/i18n/catalogue_list.h"
#include "core/i18n/dm_localizer.h"
#include "core/i18n/translate.h"
#include "tests/core/text/qstring_printer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

const char* const kList = "# cultures first\n"
                          "culture\ten-US\t1033\t244\n"
                          "culture\tde-DE\t1031\t94\n"
                          "culture\tfr-FR\t1036\t84\r\n"
                          "\n"
                          "de-DE\t*\tOpen\tÖffnen\n"
                          "de-DE\tTV4Main\tOpen\tDatei öffnen\n"
                          "de-DE\t*\tLine\\tbreak\tZeilen\\r\\numbruch\\\\\n"
                          "fr-FR\t*\tOpen\tOuvrir\n";

// zlib of a text, as the catalogue's writer compresses it.
QByteArray zlibOf(const QByteArray& text)
{
    // compressBound gives the largest size the result can need. compress() then overwrites size
    // with the real length, to which the array is cut.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size,
             reinterpret_cast<const Bytef*>(text.constData()), static_cast<uLong>(text.size()));
    out.resize(static_cast<qsizetype>(size));
    return out;
}

class CatalogueTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    // Runs the tool on lists, each written to a file of its own; its exit code.
    int makeCatalogue(const QList<QByteArray>& lists, const QString& out)
    {
        QStringList arguments;
        for (const QByteArray& list : lists) {
            // The argument count doubles as file number: list0.txt, list1.txt and so on. Each file
            // is closed at the end of its round, so its content is on disk before the tool starts.
            QFile file(dir_.filePath(QStringLiteral("list%1.txt").arg(arguments.size())));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(list);
            arguments << file.fileName();
        }
        QProcess tool;
        // The output path goes last, after all the input lists.
        tool.start(QStringLiteral(MKESTRA_MAKE_CATALOGUE), arguments << out);
        EXPECT_TRUE(tool.waitForFinished(20000));
        return tool.exitCode();
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(CatalogueTest, CatalogueFromTheToolSwitchesTextsByCulture)
{
    const QString file = dir_.filePath("languages_kWmRxT.i18n");
    ASSERT_EQ(makeCatalogue({kList}, file), 0);

    TDMLocalizer localizer;
    EXPECT_EQ(localizer.CurrentCulture(), "en-US");
    EXPECT_EQ(localizer.SetCatalogueFile(file), "");
    ASSERT_EQ(localizer.Cultures().size(), 3);
    EXPECT_EQ(localizer.Cultures()[1].Name, "de-DE");
    EXPECT_EQ(localizer.Cultures()[1].LocaleId, 1031u);
    EXPECT_EQ(localizer.Cultures()[2].GeoId, 84);
    // The list has no en-US entries, so the source text itself comes back.
    EXPECT_EQ(translate("*", "Open"), "Open");

    ASSERT_TRUE(localizer.SetCurrentCulture("de-DE"));
    EXPECT_EQ(translate("*", "Open"), "Öffnen");
    // An entry for the exact context wins over the one for "*"; the unknown context "Other" falls
    // back to "*".
    EXPECT_EQ(translate("TV4Main", "Open"), "Datei öffnen");
    EXPECT_EQ(translate("Other", "Open"), "Öffnen");
    EXPECT_EQ(translate("*", "Line\tbreak"), "Zeilen\r\numbruch\\");
    EXPECT_EQ(translate("*", "Save"), "Save");

    ASSERT_TRUE(localizer.SetCurrentCulture("fr-FR"));
    EXPECT_EQ(translate("TV4Main", "Open"), "Ouvrir");
    // Culture names must match in full. A refused change leaves the current culture in place.
    EXPECT_FALSE(localizer.SetCurrentCulture("de"));
    EXPECT_EQ(localizer.CurrentCulture(), "fr-FR");
    ASSERT_TRUE(localizer.SetCurrentCulture("en-US"));
    EXPECT_EQ(translate("*", "Open"), "Open");

    // A missing catalogue: the reason, no cultures, and every text itself.
    ASSERT_TRUE(localizer.SetCurrentCulture("de-DE"));
    EXPECT_TRUE(
        localizer.SetCatalogueFile(dir_.filePath("missing.i18n")).startsWith("Cannot open"));
    EXPECT_TRUE(localizer.Cultures().isEmpty());
    EXPECT_EQ(translate("*", "Open"), "Open");
}

namespace {

// Counts the language-change events the application receives.
class LanguageChangeCounter : public QObject
{
public:
    LanguageChangeCounter() { QCoreApplication::instance()->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application object sees the events of all objects in its thread, so
        // those meant for other receivers are left out.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

TEST_F(CatalogueTest, ACultureChangeTellsTheWindowsAndSwitchesQtsTexts)
{
    const QString file = dir_.filePath("languages_kWmRxT.i18n");
    ASSERT_EQ(makeCatalogue({kList}, file), 0);
    TDMLocalizer localizer;
    ASSERT_EQ(localizer.SetCatalogueFile(file), "");
    // Created after the catalogue is loaded, so that only events from the culture changes below
    // are counted.
    LanguageChangeCounter changes;

    ASSERT_TRUE(localizer.SetCurrentCulture("de-DE"));
    // At least one, not exactly one: Qt sends this event whenever a translator is installed or
    // removed.
    EXPECT_GE(changes.count, 1);
    // The context belongs to Qt's own button texts, and QLocale() is the process-wide default.
    // Both must follow the culture along with the catalogue's texts.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Abbrechen");
    EXPECT_EQ(QLocale().dayName(1), "Montag");

    // The culture already current: nothing to re-translate.
    changes.count = 0;
    ASSERT_TRUE(localizer.SetCurrentCulture("de-DE"));
    EXPECT_EQ(changes.count, 0);

    ASSERT_TRUE(localizer.SetCurrentCulture("en-US"));
    EXPECT_GE(changes.count, 1);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_EQ(QLocale().dayName(1), "Monday");
}

TEST_F(CatalogueTest, ToolJoinsOneListPerCulture)
{
    // The source text is German here, so English needs a translation of its own.
    const QByteArray english = "culture\ten-US\t1033\t244\nen-US\t*\tÖffnen\tOpen\n";
    const QByteArray german = "culture\tde-DE\t1031\t94\nde-DE\t*\tSave\tSpeichern\n";
    const QString file = dir_.filePath("languages_kWmRxT.i18n");
    ASSERT_EQ(makeCatalogue({english, german}, file), 0);
    TDMLocalizer localizer;
    ASSERT_EQ(localizer.SetCatalogueFile(file), "");
    ASSERT_EQ(localizer.Cultures().size(), 2);
    // No culture has been set yet: the localizer starts in en-US, and its entries apply at once.
    EXPECT_EQ(translate("*", "Öffnen"), "Open");
    ASSERT_TRUE(localizer.SetCurrentCulture("de-DE"));
    EXPECT_EQ(translate("*", "Save"), "Speichern");
    // The German list has no entry for this text, and the English one is not used in its place.
    EXPECT_EQ(translate("*", "Öffnen"), "Öffnen");

    // A culture in two lists is refused, and no catalogue is written.
    const QString twice = dir_.filePath("twice.i18n");
    EXPECT_NE(makeCatalogue({german, german}, twice), 0);
    EXPECT_FALSE(QFile::exists(twice));
}

TEST_F(CatalogueTest, CultureFacts)
{
    TCultureInfo culture;
    culture.Name = "de-DE";
    // 0x0407 is 1031. The language id is the low 16 bits, the primary language its low ten (7),
    // and the sublanguage the bits above them (1). The extra bit 16 must not leak into any of
    // these.
    culture.LocaleId = 0x0407 | (0x1u << 16); // a sort id above the language id
    EXPECT_EQ(culture.LanguageId(), 0x0407u);
    EXPECT_EQ(culture.PrimaryLanguageId(), 7u);
    EXPECT_EQ(culture.SubLanguageId(), 1u);
    EXPECT_EQ(culture.TwoLetterLanguageName(), "de");
    EXPECT_EQ(culture.ThreeLetterLanguageName(), "deu");
    EXPECT_EQ(culture.EnglishDisplayName(), "German (Germany)");
    EXPECT_EQ(culture.NativeDisplayName(), "Deutsch (Deutschland)");
    EXPECT_EQ(culture.EnglishLanguageName(), "German");
    EXPECT_EQ(culture.NativeLanguageName(), "Deutsch");
}

TEST_F(CatalogueTest, ListErrorsNameTheLine)
{
    const struct
    {
        const char* list;
        const char* error;
    } cases[] = {
        {"de-DE\t*\tOpen\tÖffnen\n", "Line 1: the culture de-DE is not declared"},
        {"culture\tde-DE\t1031\n", "Line 1: 4 fields separated by tabs expected, 3 found"},
        {"culture\tde-DE\tx\t94\n",
         "Line 1: a culture needs a name, a locale id and a geographical id"},
        {"culture\tde-DE\t1\t2\n#\nculture\tde-DE\t1\t2\n",
         "Line 3: the culture de-DE is declared twice"},
        {"culture\tde-DE\t1\t2\nde-DE\tOpen\tÖffnen\n",
         "Line 2: 4 fields separated by tabs expected, 3 found"},
    };
    for (const auto& c : cases) {
        TCatalogue catalogue;
        EXPECT_EQ(ParseCatalogueList(QString::fromUtf8(c.list), catalogue), c.error) << c.list;
        // Holds even where a valid culture line came before the faulty one, so a failed parse
        // leaves nothing half filled.
        EXPECT_TRUE(catalogue.Cultures.isEmpty());
    }
    // The tool reports the same kind of failure by its exit code and writes no output file.
    EXPECT_NE(makeCatalogue({"nonsense\n"}, dir_.filePath("x.i18n")), 0);
    EXPECT_FALSE(QFile::exists(dir_.filePath("x.i18n")));
}

TEST_F(CatalogueTest, BadBytesGiveAClearErrorAndNoTranslations)
{
    const QByteArray good =
        "<catalogue><culture name='de-DE'/><context name='*'><text source='a'>"
        "<translation culture='de-DE'>b</translation></text></context></catalogue>";
    TCatalogue catalogue;
    // Fills the catalogue with a valid text first. The same object goes into the loop below, so
    // the first bad input has to clear it.
    ASSERT_EQ(ReadCatalogue(zlibOf(good), catalogue), "");
    EXPECT_EQ(catalogue.Translations["de-DE"].translate("*", "a"), "b");

    const struct
    {
        // No bytes at all count as a truncated stream, while zlibOf("") is a complete stream
        // holding an empty text and fails later, in the XML. The nested entities grow tenfold at
        // each level, so &d; stands for 10000 characters and its eleven uses for 110000. The last
        // entry is one byte over the limit once unpacked, although it compresses to very little.
        QByteArray bytes;
        // Only the beginning of the message, as the rest may carry details such as the XML
        // reader's own wording.
        const char* error;
    } cases[] = {
        {QByteArray(), "The catalogue's zlib stream is truncated"},
        {"plain text, not compressed", "The catalogue is not a zlib stream"},
        {zlibOf(good).left(20), "The catalogue's zlib stream is truncated"},
        {zlibOf(good) + "tail", "Bytes follow the catalogue's zlib stream"},
        {zlibOf(""), "The catalogue is no valid XML: Premature end of document"},
        {zlibOf("<other/>"), "The catalogue's root element is not <catalogue>"},
        {zlibOf("<catalogue><culture name='de-DE'>"), "The catalogue is no valid XML"},
        {zlibOf("<catalogue><culture/></catalogue>"), "A culture without a name in line 1"},
        {zlibOf("<catalogue><context name='*'><text source='a'><translation culture='xx'>b"
                "</translation></text></context></catalogue>"),
         "A translation for the unknown culture \"xx\" in line 1"},
        {zlibOf("<catalogue><culture name='de-DE'/><context name='*'><text source='a'>"
                "<translation culture='de-DE'><b/></translation></text></context></catalogue>"),
         "The catalogue is no valid XML"},
        {zlibOf("<!DOCTYPE c [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
                "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d "
                "'&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
                "<catalogue><culture name='de-DE'/><context name='*'><text source='a'>"
                "<translation culture='de-DE'>&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;</translation>"
                "</text></context></catalogue>"),
         "The catalogue is no valid XML"},
        {zlibOf(QByteArray(kMaxCatalogueText + 1, ' ')), "The catalogue text is larger than"},
    };
    for (const auto& c : cases) {
        const QString error = ReadCatalogue(c.bytes, catalogue);
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_TRUE(catalogue.Cultures.isEmpty());
        EXPECT_TRUE(catalogue.Translations.isEmpty());
    }
}
