// The result picker as the user sees it: the tree, the labels and OK while nodes are clicked,
// and the choice returned by OK or Cancel.

#include "modules/windows/result_selection_form.h"
#include "source_configuration.h"
#include "tests/core/text/qstring_printer.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Clicks through the result picker's tree with real mouse events and compares the labels, the OK
// button and the returned source after a click. One test fills and shows the form itself and reads
// the choice through Selection; the other calls SelectResultSource, which blocks, so its clicks
// are queued on a zero timer beforehand. The tree has three levels, component, result and item,
// and a choice is complete when an item is selected.
class ResultSelectionForm : public ::testing::Test
{
protected:
    void click(QTreeWidgetItem* node)
    {
        // visualItemRect is in viewport coordinates and a click has to land inside the visible
        // part, so the node is scrolled into view first. Its parents must be expanded already. The
        // event goes to the viewport because that widget receives an item view's mouse input.
        tree()->scrollToItem(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {},
                          tree()->visualItemRect(node).center());
    }
    QTreeWidget* tree() { return form_.findChild<QTreeWidget*>(QStringLiteral("ResultTreeView")); }
    QString label(const char* name)
    {
        return form_.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QPushButton* button(const char* name)
    {
        return form_.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    std::unique_ptr<TTOVR_Configuration> configuration_ = MakeSourceConfiguration();
    TResultSelectionForm form_;
};

TEST_F(ResultSelectionForm, ClickingNodesCompletesAndUndoesTheChoice)
{
    form_.FillResultTree(*configuration_, kCurrentLoopSourceMask);
    form_.show();
    // Nodes under a collapsed parent have no rectangle to click.
    tree()->expandAll();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form_));
    ASSERT_EQ(tree()->topLevelItemCount(), 4);
    // The fourth component is listed although it has no results to offer under this mask.
    EXPECT_EQ(tree()->topLevelItem(3)->childCount(), 0);
    EXPECT_FALSE(button("OkButton")->isEnabled());
    EXPECT_EQ(label("SelectedComponentLabel"), QStringLiteral("Selection incomplete!"));

    QTreeWidgetItem* status = tree()->topLevelItem(1);
    // Tree positions count from 0 and match the indices returned: node 1, child 2, child 3 becomes
    // component 1, result 2, item 3.
    click(status->child(2)->child(3));
    EXPECT_TRUE(button("OkButton")->isEnabled());
    EXPECT_EQ(label("SelectedComponentLabel"), QStringLiteral("1: DI"));
    EXPECT_EQ(label("SelectedResultLabel"), QStringLiteral("Door-moves [0->1]"));
    EXPECT_EQ(label("SelectedItemLabel"), QStringLiteral("Maximum"));
    const std::optional<TResultSource> chosen = form_.Selection();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Component, 1);
    EXPECT_EQ(chosen->Result, 2);
    EXPECT_EQ(chosen->Item, 3);
    // The caption is the three label texts joined by slashes.
    EXPECT_EQ(chosen->Caption, QStringLiteral("1: DI/Door-moves [0->1]/Maximum"));

    form_.grab().save(QDir::current().filePath(QStringLiteral("result_selection_form.png")));

    // A result node alone is not a choice, so clicking one after a complete choice withdraws it:
    // OK is disabled and the item label is emptied.
    click(status->child(0));
    EXPECT_FALSE(button("OkButton")->isEnabled());
    EXPECT_EQ(label("SelectedComponentLabel"), QStringLiteral("Selection incomplete!"));
    EXPECT_TRUE(label("SelectedItemLabel").isEmpty());
    click(status);
    EXPECT_FALSE(button("OkButton")->isEnabled());
    EXPECT_FALSE(form_.Selection());
}

TEST_F(ResultSelectionForm, OkReturnsTheChoiceAndCancelNothing)
{
    QTimer::singleShot(0, &form_, [this] {
        // Expanded inside the queued steps because SelectResultSource fills the tree itself, after
        // this lambda has been queued.
        tree()->expandAll();
        click(tree()->topLevelItem(2)->child(0)->child(1));
        button("OkButton")->click();
    });
    const std::optional<TResultSource> chosen =
        form_.SelectResultSource(*configuration_, kCurrentLoopSourceMask);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Component, 2);
    EXPECT_EQ(chosen->Caption, QStringLiteral("2: Int/Batt [V]/Average"));

    // Each pick starts afresh: nothing selected, the tree of the new mask.
    QTimer::singleShot(0, &form_, [this] {
        // The calculator mask leaves one component where the current loop mask gave four. OK is
        // disabled again despite the choice accepted before.
        EXPECT_EQ(tree()->topLevelItemCount(), 1);
        EXPECT_FALSE(button("OkButton")->isEnabled());
        button("CancelButton")->click();
    });
    EXPECT_FALSE(form_.SelectResultSource(*configuration_, kCalculatorSourceMask));
}

} // namespace
