/*
 * Checks two window helpers on real widgets: ToggleFullScreen switches between a window's own
 * frame and a frameless, maximised state and returns the new state, and SetAllFormsFont gives the
 * open program's windows one font.
 */
#include "ui/window_utils.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowUtils, FullScreenTwiceRestoresTheBorder)
{
    QWidget form;
    // Differs from a plain widget's flags, so restoring mere defaults would fail the comparison
    // below.
    form.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
    form.show();
    const Qt::WindowFlags before = form.windowFlags();
    EXPECT_TRUE(ToggleFullScreen(form));
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(form.isMaximized());
    EXPECT_FALSE(ToggleFullScreen(form));
    EXPECT_EQ(form.windowFlags(), before);
    EXPECT_FALSE(form.isMaximized());
}

TEST(WindowUtils, AllFormsGetTheFontWithAPlainStyle)
{
    // Neither widget is passed to SetAllFormsFont, which has to find them itself.
    QWidget a, b;
    QFont bold = a.font();
    bold.setBold(true);
    bold.setItalic(true);
    a.setFont(bold);
    SetAllFormsFont(QStringLiteral("DejaVu Serif"), 13);
    for (QWidget* form : {&a, &b}) {
        EXPECT_EQ(form->font().family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(form->font().pointSize(), 13);
        EXPECT_FALSE(form->font().bold());
        EXPECT_FALSE(form->font().italic());
    }
}
