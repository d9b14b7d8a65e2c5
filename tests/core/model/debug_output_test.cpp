/*
 * Calls DebugOutputFmt while its logging category is off and again after a filter rule turns it
 * on, with a Qt message handler collecting the lines. Handler and rules are process-wide, so both
 * are put back before the checks: a failing ASSERT_EQ leaves the test at once and would skip a
 * later restore.
 */
#include "core/model/debug_output.h"

#include <QLoggingCategory>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (QByteArray(context.category) == "mkestra.model")
        captured << message;
}

} // namespace

TEST(DebugOutput, WritesFormattedLinesOnlyWhenTheCategoryIsOn)
{
    captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    DebugOutputFmt(QStringLiteral("block %d of %s"), {3, "Probe"});
    EXPECT_TRUE(captured.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("mkestra.model.debug=true"));
    DebugOutputFmt(QStringLiteral("block %d of %s"), {3, "Probe"});
    // A pattern that does not fit its arguments is written as it is instead of raising.
    EXPECT_NO_THROW(DebugOutputFmt(QStringLiteral("%d %d"), {1}));
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);

    ASSERT_EQ(captured.size(), 2);
    EXPECT_EQ(captured[0], QStringLiteral("block 3 of Probe"));
    EXPECT_TRUE(captured[1].startsWith(QStringLiteral("%d %d")));
}
