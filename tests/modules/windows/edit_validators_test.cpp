// Typing into validated fields: refused keystrokes, each field's own last valid text, and the
// right edge of controls.

#include "modules/windows/edit_validators.h"
#include "tests/core/text/qstring_printer.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Two fields without object names, validated from their textEdited signals as an editor does.
class TypedFields : public ::testing::Test
{
protected:
    // The context object of each connection is the field itself, so a handler lives no longer than
    // its field. Both handlers share recent_, the table from which a refused text is put back.
    TypedFields()
    {
        QObject::connect(&integerEdit_, &QLineEdit::textEdited, &integerEdit_,
                         [this] { integerValue_ = ValidateIntegerEdit(integerEdit_, recent_); });
        QObject::connect(&realEdit_, &QLineEdit::textEdited, &realEdit_,
                         [this] { realValue_ = ValidateRealEdit(realEdit_, recent_); });
    }

    // Fills as an editor does when it opens: no handler runs, then the table is seeded.
    void open(const QString& integerText, const QString& realText)
    {
        const QSignalBlocker integerBlocker(integerEdit_);
        const QSignalBlocker realBlocker(realEdit_);
        integerEdit_.setText(integerText);
        realEdit_.setText(realText);
        recent_ = TEditRecent();
        // Seed comes after both setText calls, because the texts in the fields at this moment are
        // what a refused first keystroke brings back.
        recent_.Seed({&integerEdit_, &realEdit_});
    }

    QLineEdit integerEdit_;
    QLineEdit realEdit_;
    TEditRecent recent_;
    // The value -1 tells a handler that never ran from an emptied field, which gives 0.
    std::int32_t integerValue_ = -1;
    double realValue_ = -1;
};

TEST_F(TypedFields, ARefusedKeystrokePutsTheLastValidTextBack)
{
    open(QStringLiteral("12"), QString());
    integerEdit_.setCursorPosition(2);
    QTest::keyClicks(&integerEdit_, QStringLiteral("a"));
    EXPECT_EQ(integerEdit_.text(), QStringLiteral("12"));
    EXPECT_EQ(integerEdit_.cursorPosition(), 2);
    // The handler also runs for a refused key and returns the value of the restored text, here 12.
    EXPECT_EQ(integerValue_, 12);

    QTest::keyClicks(&realEdit_, QStringLiteral("-1,5e-3"));
    EXPECT_EQ(realEdit_.text(), QStringLiteral("-1,5e-3"));
    EXPECT_DOUBLE_EQ(realValue_, -0.0015);

    // clear() does not emit textEdited, so no handler runs and the table still holds "-1,5e-3".
    // The next accepted key has to replace that entry.
    realEdit_.clear();
    // "5" is accepted, "5-" is refused and goes back to "5", then "3" gives "53".
    QTest::keyClicks(&realEdit_, QStringLiteral("5-3"));
    EXPECT_EQ(realEdit_.text(), QStringLiteral("53"));
    EXPECT_DOUBLE_EQ(realValue_, 53);
}

TEST_F(TypedFields, TheFirstKeystrokeIsCheckedAgainstTheOpeningText)
{
    open(QStringLiteral("7"), QStringLiteral("2.5"));
    integerEdit_.setCursorPosition(1);
    QTest::keyClicks(&integerEdit_, QStringLiteral("x"));
    EXPECT_EQ(integerEdit_.text(), QStringLiteral("7"));

    // Each field has its own entry although neither has an object name.
    realEdit_.setCursorPosition(3);
    QTest::keyClicks(&realEdit_, QStringLiteral("x"));
    EXPECT_EQ(realEdit_.text(), QStringLiteral("2.5"));
    EXPECT_DOUBLE_EQ(realValue_, 2.5);
}

TEST_F(TypedFields, AClearedFieldRefusesBackToEmpty)
{
    open(QStringLiteral("4"), QString());
    integerEdit_.setCursorPosition(1);
    // The empty text is valid and becomes the last valid one, so the refused "q" must lead back to
    // it and not to "4".
    QTest::keyClick(&integerEdit_, Qt::Key_Backspace);
    EXPECT_EQ(integerValue_, 0);
    QTest::keyClicks(&integerEdit_, QStringLiteral("q"));
    EXPECT_EQ(integerEdit_.text(), QString());
    EXPECT_EQ(integerEdit_.cursorPosition(), 0);
}

TEST(ControlRight, MovesOrWidensByAnchor)
{
    QWidget left;
    left.setGeometry(10, 5, 50, 20);
    // With true the left edge stays at 10 and the width grows to 110 - 10 = 100.
    SetControlRight(left, 110, true);
    EXPECT_EQ(left.geometry(), QRect(10, 5, 100, 20));
    EXPECT_EQ(GetControlRight(left), 110);

    QWidget right;
    right.setGeometry(0, 5, 40, 20);
    // With false the width of 40 stays and the control moves to 110 - 40 = 70.
    SetControlRight(right, 110, false);
    EXPECT_EQ(right.geometry(), QRect(70, 5, 40, 20));
}

} // namespace
