// The debug output of an exchange: the frames both ways and the time each command took.

#include "exchange_fixture.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

// A message handler is a plain function without a test object, so it reaches the running test's
// list through this pointer, which is null outside a test.
QStringList* capturedLines = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    if (capturedLines && QLatin1String(context.category) == QLatin1String("mkestra.instrument"))
        capturedLines->append(text);
}

class DebugLinesTest : public ExchangeFixture
{
protected:
    void SetUp() override
    {
        ExchangeFixture::SetUp();
        capturedLines = &lines;
        // The pointer is set before the handler goes in, so the first message already has a list
        // to land in.
        previous = qInstallMessageHandler(captureMessage);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        capturedLines = nullptr;
        // Empty rules take back the filter a test has set, which would otherwise stay on for later
        // tests in the process.
        QLoggingCategory::setFilterRules(QString());
    }

    std::uint8_t send(std::uint8_t code)
    {
        TMsgData payload = PayloadOf({code});
        std::uint8_t flag = 1;
        std::uint8_t answerLength = 0;
        return exchange.ExecCommand(flag, 1, answerLength, payload);
    }

    QStringList lines;
    QtMessageHandler previous = nullptr;
};

TEST_F(DebugLinesTest, WrittenOnlyWhileTheAreaIsSwitchedOn)
{
    peer.queueControl({10});
    ASSERT_EQ(send(0x11), 0);
    EXPECT_TRUE(lines.isEmpty());

    QLoggingCategory::setFilterRules(QStringLiteral("mkestra.instrument.debug=true"));
    peer.queueControl({10, 0xAB});
    ASSERT_EQ(send(0x11), 0);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Command is getting executed"));
    // The request as the frame buffer it was built in: 7 frame bytes, then zeros up to 135.
    QString zeros;
    for (int i = 7; i < 135; ++i)
        zeros += QStringLiteral(" 00");
    // 42 starts the frame, 80 is followed by its complement 7F, 11 is the payload and also its
    // sum, and 45 ends it.
    EXPECT_EQ(lines[1], QStringLiteral("Writing to Device = 42 80 7F 11 11 00 45") + zeros);
    // The answer is logged from its payload on, without the three header bytes: 0A + AB = B5.
    EXPECT_EQ(lines[2], QStringLiteral("Received from Device = 0A AB B5 00 45"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Command executed in \\d+\\.\\d{3} ms$"))
                    .match(lines[3])
                    .hasMatch())
        << lines[3].toStdString();
}

} // namespace
