/*
 * Drives the rules behind the settings form without any window. A form is opened with begin, which
 * takes the values of the INI as the base for comparison; the edit and pick calls then report what
 * the user did, and the tests read back the OK state, the hints and the icons. OK needs two things
 * at once: a value that differs from the base and no error. Each case builds its own rules object,
 * so no edit carries over.
 */
#include "ui/logic/settings_rules.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Gives each message a short text of its own, so a failing hint tells which message was chosen.
// The texts are matched by position and have to stay in the order of the fields.
TSettingsMessages messages()
{
    return TSettingsMessages{QStringLiteral("changed"), QStringLiteral("unchanged"),
                             QStringLiteral("valid"),   QStringLiteral("no folder"),
                             QStringLiteral("nothing"), QStringLiteral("errors"),
                             QStringLiteral("ok"),      QStringLiteral("cancel")};
}

} // namespace

TEST(SettingsRules, OkNeedsAChangeAndNoError)
{
    // Every case opens on workspace "/data", the INI's "SelectedDirectory" and culture "en-US",
    // with the folder existing unless the edits say otherwise.
    struct Case
    {
        const char* name;
        int iniSelected;
        std::function<void(TSettingsFormRules&)> edits;
        bool ok;
        const char* okHint;
    };
    const Case cases[] = {
        {"nothing done", 10, [](TSettingsFormRules&) {}, false, "nothing"},
        {"Workspace picked where the INI holds 20", 20,
         [](TSettingsFormRules& r) { r.defaultChoicePicked(kDefaultChoiceWorkspace); }, false,
         "nothing"},
        {"Last Used picked where the INI holds 20", 20,
         [](TSettingsFormRules& r) { r.defaultChoicePicked(kDefaultChoiceLastUsed); }, true, "ok"},
        {"Last Used picked where the INI holds 30", 30,
         [](TSettingsFormRules& r) { r.defaultChoicePicked(kDefaultChoiceLastUsed); }, true, "ok"},
        {"a missing folder typed after a changed choice", 20,
         [](TSettingsFormRules& r) {
             // Here a change and an error meet: the choice alone would enable OK, the missing
             // folder takes it away again and its hint wins.
             r.defaultChoicePicked(kDefaultChoiceLastUsed);
             r.workDirectoryEdited(QStringLiteral("/nowhere"), false);
         },
         false, "errors"},
        {"an existing other folder", 10,
         [](TSettingsFormRules& r) { r.workDirectoryEdited(QStringLiteral("/home"), true); }, true,
         "ok"},
        {"the folder typed back", 10,
         [](TSettingsFormRules& r) {
             // The comparison is with the folder given to begin, not with the last edit: after
             // "/home" the way back to "/data" counts as no change.
             r.workDirectoryEdited(QStringLiteral("/home"), true);
             r.workDirectoryEdited(QStringLiteral("/data"), true);
         },
         false, "nothing"},
        {"the INI's folder no longer exists", 10,
         [](TSettingsFormRules& r) { r.workDirectoryEdited(QStringLiteral("/data"), false); },
         false, "errors"},
        {"another language alone", 10,
         [](TSettingsFormRules& r) { r.languagePicked(QStringLiteral("de-DE")); }, true, "ok"},
        {"the INI's language", 10,
         [](TSettingsFormRules& r) { r.languagePicked(QStringLiteral("en-US")); }, false,
         "nothing"},
        {"no language selected", 10, [](TSettingsFormRules& r) { r.languagePicked(QString()); },
         false, "nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSettingsFormRules rules(messages());
        // The base has to be set before any edit. Reporting the same folder as existing then
        // leaves the form unchanged and without an error, the state in which each case's edits
        // start.
        rules.begin(QStringLiteral("/data"), c.iniSelected, QStringLiteral("en-US"));
        rules.workDirectoryEdited(QStringLiteral("/data"), true);
        c.edits(rules);
        EXPECT_EQ(rules.okEnabled(), c.ok);
        EXPECT_EQ(rules.okHint(), QString::fromLatin1(c.okHint));
        // Cancel has a hint just when OK is enabled, that is, when there are changes to lose;
        // otherwise the hint is empty.
        EXPECT_EQ(rules.cancelHint(), c.ok ? QStringLiteral("cancel") : QString());
    }
}

TEST(SettingsRules, IconsShowWhatChangedAndWhatIsWrong)
{
    TSettingsFormRules rules(messages());
    rules.begin(QStringLiteral("/data"), 20, QStringLiteral("en-US"));
    EXPECT_FALSE(rules.defaultChoiceChanged.opaque);
    EXPECT_EQ(rules.defaultChoiceChanged.hint, QStringLiteral("unchanged"));
    EXPECT_EQ(rules.defaultChoiceError.hint, QStringLiteral("valid"));
    // One edit moves both icons of the folder: it differs from "/data" and it does not exist. The
    // two are judged separately.
    rules.workDirectoryEdited(QStringLiteral("/nowhere"), false);
    EXPECT_TRUE(rules.workDirectoryChanged.opaque);
    EXPECT_EQ(rules.workDirectoryChanged.hint, QStringLiteral("changed"));
    EXPECT_TRUE(rules.workDirectoryError.opaque);
    EXPECT_EQ(rules.workDirectoryError.hint, QStringLiteral("no folder"));
    rules.defaultChoicePicked(kDefaultChoiceNone);
    EXPECT_TRUE(rules.defaultChoiceChanged.opaque);
    // A new opening starts from the INI again.
    rules.begin(QStringLiteral("/nowhere"), 20, QStringLiteral("en-US"));
    // The name that was changed and wrong before is now the base and exists, so neither mark may
    // survive from the last opening.
    rules.workDirectoryEdited(QStringLiteral("/nowhere"), true);
    EXPECT_FALSE(rules.workDirectoryChanged.opaque);
    EXPECT_FALSE(rules.okEnabled());
}

TEST(SettingsRules, DefaultChoiceBoxAndStoredValues)
{
    struct Case
    {
        int stored, index;
    };
    // Among these values 20 alone selects entry 1; the others, 30 and the negative one included,
    // fall back to entry 0.
    for (const Case c : {Case{10, 0}, Case{20, 1}, Case{30, 0}, Case{0, 0}, Case{-20, 0}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(DefaultChoiceIndex(c.stored), c.index);
    }
    // The way back knows two values, so a stored 30 shown as entry 0 would come back as 10. An
    // index of -1, which Qt uses for no selection, gives 255.
    EXPECT_EQ(DefaultChoiceValue(0), 10);
    EXPECT_EQ(DefaultChoiceValue(1), 20);
    EXPECT_EQ(DefaultChoiceValue(-1), 255);
}
