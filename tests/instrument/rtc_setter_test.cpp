// Setting the clock through the service's HTTP interface, against a small HTTP stub on the
// loopback interface: the request, the reading of its answers, and a service that is missing or
// silent.

#include "instrument/rtc_setter.h"
#include "tests/core/text/qstring_printer.h"
#include "tests/support/http_stub.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Long enough not to expire on a slow machine. It is also the upper bound that the silent-service
// test must stay under.
constexpr int kPatientMs = 20000;
constexpr int kSilenceMs = 300;
// Compared letter by letter with the text SetRTC returns, so the spelling here and in the table
// must stay the same as there.
const QString kUnexpected = QStringLiteral("An unexptected error happend.");

// `status` and `body` are what the stub answers. `statusCode` is the outcome of SetRTC, 0 or -1,
// not the HTTP status.
struct AnswerCase
{
    const char* name;
    const char* status;
    const char* body;
    std::int32_t statusCode;
    const char* error;
};

void PrintTo(const AnswerCase& row, std::ostream* os)
{
    *os << row.name;
}

class SetRtcAnswers : public ::testing::TestWithParam<AnswerCase>
{
};

TEST_P(SetRtcAnswers, GiveTheOutcome)
{
    const AnswerCase& row = GetParam();
    HttpStub stub(row.status, row.body);
    const ApiResponse response = SetRTC(stub.baseUrl(), QStringLiteral("4711"), kPatientMs);
    EXPECT_EQ(response.StatusCode, row.statusCode);
    EXPECT_EQ(response.Error, QString::fromUtf8(row.error));
    // Exactly one request, also after a failure: setting the clock is not repeated automatically.
    ASSERT_EQ(stub.requestLines().size(), 1);
    EXPECT_EQ(stub.requestLines()[0], QByteArray("POST /instruments/4711/set-rtc HTTP/1.1"));
}

// The body decides, not the HTTP status: a 409 with a readable error code is reported like a 200
// with one. The code may be a number or text. A missing code, a list or something other than JSON
// gives the general error.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetRtcAnswers,
    ::testing::Values(
        AnswerCase{"SuccessAsText", "200 OK", R"({"Error code": "0", "Error": ""})", 0, ""},
        AnswerCase{"SuccessAsNumber", "200 OK", R"({"Error code": 0})", 0, ""},
        AnswerCase{"Busy", "200 OK", R"({"Error code": 3, "Error": "busy"})", -1,
                   "Setting the clock failed. busy Please try again."},
        AnswerCase{"BusyAsText", "200 OK", R"({"Error code": "3", "Error": "busy"})", -1,
                   "Setting the clock failed. busy Please try again."},
        AnswerCase{"ExplainedErrorStatus", "409 Conflict",
                   R"({"Error code": 7, "Error": "reserved"})", -1,
                   "Setting the clock failed. reserved Please try again."},
        AnswerCase{"NoErrorCode", "200 OK", R"({"Error": "what"})", -1,
                   "An unexptected error happend."},
        AnswerCase{"NoJson", "500 Internal Server Error", "<html>oops</html>", -1,
                   "An unexptected error happend."},
        AnswerCase{"JsonList", "200 OK", R"([0])", -1, "An unexptected error happend."}));

// The base address ends in a slash, which must not be doubled. In the id, "/" becomes %2F, "?"
// %3F, the space %20 and "%" %25; unescaped, the slash would add a path segment and the question
// mark would start a query.
TEST(SetRtc, TheIdIsOnePathSegment)
{
    HttpStub stub("200 OK", R"({"Error code": "0"})");
    EXPECT_EQ(SetRTC(stub.baseUrl() + QLatin1Char('/'), QStringLiteral("a/b?c d%"), kPatientMs)
                  .StatusCode,
              0);
    ASSERT_EQ(stub.requestLines().size(), 1);
    EXPECT_EQ(stub.requestLines()[0],
              QByteArray("POST /instruments/a%2Fb%3Fc%20d%25/set-rtc HTTP/1.1"));
}

TEST(SetRtc, AMissingOrSilentServiceGivesTheUnexpectedError)
{
    // Listening briefly yields a port number that was free; once closed, connections to it are
    // refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    const ApiResponse refused = SetRTC(unreachable, QStringLiteral("1"), kPatientMs);
    EXPECT_EQ(refused.StatusCode, -1);
    EXPECT_EQ(refused.Error, kUnexpected);

    // The last argument keeps the stub from answering, so only the 300 ms limit can end the call.
    HttpStub silent("200 OK", QByteArray(), true);
    QElapsedTimer clock;
    clock.start();
    const ApiResponse unanswered = SetRTC(silent.baseUrl(), QStringLiteral("1"), kSilenceMs);
    EXPECT_EQ(unanswered.StatusCode, -1);
    EXPECT_EQ(unanswered.Error, kUnexpected);
    // A loose bound on purpose: it shows that the limit passed in was used without depending on
    // exact timing.
    EXPECT_LT(clock.elapsed(), kPatientMs);
}

} // namespace
