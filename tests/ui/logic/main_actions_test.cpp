/*
 * Holds the table of main window actions, the menus, the toolbar and the icon folder against each
 * other. The first test walks the actions once for their own rules, then collects in shown the
 * names that menus and toolbar refer to, and walks the actions again to compare. The second pins
 * the set of actions in the instrument categories.
 */
#include "ui/logic/main_actions.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

TEST(MainActions, MenusAndToolbarNameExistingActionsWithTheProjectsIcons)
{
    const QString icons = QStringLiteral(MKESTRA_ICON_DIR);
    QSet<QString> names;
    QSet<int> keys;
    for (const TMainActionDef& action : MainActions()) {
        SCOPED_TRACE(action.Name);
        EXPECT_FALSE(names.contains(action.Name));
        names.insert(action.Name);
        // A negative shortcut means none, so several actions may have it; the others must differ.
        if (action.Shortcut >= 0) {
            EXPECT_FALSE(keys.contains(action.Shortcut));
            keys.insert(action.Shortcut);
        }
        if (*action.Icon) {
            EXPECT_TRUE(QFile::exists(icons + action.Icon + ".svg"));
        }
        // An action with no caption can only be reached by its key combination.
        if (!*action.Caption) {
            EXPECT_GE(action.Shortcut, 0);
        }
    }

    QSet<QString> shown;
    auto check = [&](std::span<const TMenuEntry> entries) {
        for (const TMenuEntry& entry : entries) {
            if (!*entry.Action)
                continue;
            SCOPED_TRACE(entry.Action);
            const TMainActionDef* action = FindMainAction(entry.Action);
            // The assertion leaves just the lambda: the rest of this menu is skipped, the next
            // menus are still checked.
            ASSERT_NE(action, nullptr);
            EXPECT_TRUE(*action->Caption);
            shown.insert(entry.Action);
        }
    };
    for (const TMenuDef& menu : MainMenus())
        check(menu.Entries);
    check(MainToolbar());
    // Every action with a caption is in a menu or on the toolbar.
    for (const TMainActionDef& action : MainActions()) {
        if (*action.Caption) {
            EXPECT_TRUE(shown.contains(action.Name)) << action.Name;
        }
    }
    EXPECT_EQ(FindMainAction("acReset"), nullptr);
}

TEST(MainActions, InstrumentOperationsDisableThreeCategories)
{
    QSet<QString> instrument;
    for (const TMainActionDef& action : MainActions()) {
        if (IsInstrumentCategory(action.Category))
            instrument.insert(action.Name);
    }
    // Compares the whole set, so an action added to one of these categories fails here until it is
    // listed.
    EXPECT_EQ(instrument,
              QSet<QString>({"AcGetData", "acDelete", "acRecentValues", "AcStart", "AcStop",
                             "acManageUsers", "acUserClear", "acTime", "acComponentList"}));
}
