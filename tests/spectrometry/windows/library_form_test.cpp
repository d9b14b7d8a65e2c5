// The "Edit Peak List" window: the user's clicks reach the editor, OK copies the list back and
// closing the window cancels.

#include "spectrometry/windows/library_form.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/spectrometry/library_lines.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh form over a two-entry library. The form's constructor takes `library`, so
// that member has to stay declared above `form`.
class LibraryWindow : public ::testing::Test
{
protected:
    template <typename T> T* find(const char* name)
    {
        return form.findChild<T*>(QString::fromLatin1(name));
    }

    // GetPeakList with the user acting once the window shows.
    bool edit(TTOVRPeakList& list, const std::function<void()>& user)
    {
        // Queued before the call, because GetPeakList gives its answer only after the window has
        // gone; the clicks have to be waiting for its event loop.
        act(user);
        return form.GetPeakList(list);
    }

    void act(const std::function<void()>& user)
    {
        // The zero timer fires as soon as events are processed. If the form is not up yet, the
        // same action is queued again, so the clicks never reach a hidden window.
        QTimer::singleShot(0, &form, [this, user] {
            if (!form.isVisible()) {
                act(user);
                return;
            }
            user();
            if (form.isVisible())
                form.reject(); // the user closes the window unless OK closed it
        });
    }

    TNuclideList library = Library(2);
    TLibraryForm form{library};
};

TEST_F(LibraryWindow, OkCopiesTheEditedListBack)
{
    ASSERT_NE(find<QListWidget>("LibListBox"), nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Edit Peak List"));
    EXPECT_EQ(find<QListWidget>("LibListBox")->count(), 2);
    TTOVRPeakList list;
    list.Size = 1;
    list.Peak[0] = {QStringLiteral("Old"), 5, 1, 2};
    const bool ok = edit(list, [this] {
        find<QListWidget>("LibListBox")->setCurrentRow(1);
        find<QPushButton>("AddPeakButton")->click();
        // The added entry lands behind "Old", at row 1. Removing row 0 then moves it to the front,
        // which is why Peak[0] is compared with library entry 1 below.
        EXPECT_EQ(find<QListWidget>("PeakListBox")->item(1)->text(),
                  QStringLiteral("N1 - (101keV)"));
        find<QListWidget>("PeakListBox")->setCurrentRow(0);
        find<QPushButton>("RemovePeakButton")->click();
        find<QPushButton>("ApplyButton")->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(list.Size, 1);
    EXPECT_EQ(list.Peak[0], library.Entry[1]);
}

TEST_F(LibraryWindow, ClosingLeavesTheListExceptACountAboveSeven)
{
    TTOVRPeakList list;
    list.Size = 8;
    list.Peak[0] = {QStringLiteral("Old"), 5, 1, 2};
    const TTOVRPeakList before = list;
    const bool ok = edit(list, [this] { find<QPushButton>("ClearAllButton")->click(); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(list.Size, 0);
    // With the count put back, one comparison covers all the other fields and shows that Clear All
    // did not reach the caller's list.
    list.Size = before.Size;
    EXPECT_EQ(list, before);
}

} // namespace
