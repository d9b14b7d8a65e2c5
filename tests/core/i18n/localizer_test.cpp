/*
 * Exercises translate() against whatever catalogue installLocalizer() received last. Without a
 * catalogue the source text itself comes back; with one, the given context is tried before the "*"
 * context. The installed catalogue is shared by the whole program, so the fixture clears it after
 * each test and no test sees entries left by another.
 */
#include "core/i18n/localizer.h"
#include "core/i18n/translate.h"
#include "tests/core/text/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Every test leaves the program untranslated, as it found it.
class LocalizerTest : public testing::Test
{
protected:
    void TearDown() override { installLocalizer(nullptr); }
};

} // namespace

TEST_F(LocalizerTest, TextsTranslateToThemselvesWithoutACatalogue)
{
    EXPECT_EQ(translate("TV4Main", "No valid data available"), "No valid data available");
    EXPECT_EQ(translate("", ""), "");
}

TEST_F(LocalizerTest, LooksUpTheContextThenTheWildcard)
{
    auto catalogue = std::make_shared<Localizer>();
    catalogue->add("TV4Main", "Open", "Öffnen");
    catalogue->add("*", "Open", "Datei öffnen");
    catalogue->add("*", "Cancel", "Abbrechen");
    // An empty translation counts as a missing one: the lookup below yields the source text, not a
    // blank.
    catalogue->add("TV4Main", "Untranslated", "");
    installLocalizer(catalogue);

    struct Case
    {
        const char* context;
        const char* text;
        QString expected;
    };
    const Case cases[] = {
        {"TV4Main", "Open", QString::fromUtf8("Öffnen")},
        {"TOther", "Open", QString::fromUtf8("Datei öffnen")},
        {"TV4Main", "Cancel", "Abbrechen"},
        {"TV4Main", "open", "open"}, // source texts are keys: exact spelling
        {"TV4Main", "Untranslated", "Untranslated"},
        {"TV4Main", "Missing", "Missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.context) + "/" + c.text);
        EXPECT_EQ(translate(c.context, c.text), c.expected);
    }
}

TEST_F(LocalizerTest, ReinstallingReplacesAndNullRestoresIdentity)
{
    // The catalogue has no context "x", so "Yes" is found through "*".
    auto german = std::make_shared<Localizer>();
    german->add("*", "Yes", "Ja");
    installLocalizer(german);
    EXPECT_EQ(translate("x", "Yes"), "Ja");

    // Installing does not merge: the new catalogue alone answers from here on.
    auto french = std::make_shared<Localizer>();
    french->add("*", "Yes", "Oui");
    installLocalizer(french);
    EXPECT_EQ(translate("x", "Yes"), "Oui");

    installLocalizer(nullptr);
    EXPECT_EQ(translate("x", "Yes"), "Yes");
}
