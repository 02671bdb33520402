/*
 * Runs real HTTP requests against small local servers that give a canned reply or none, and checks
 * the error, status and body the request ends with. A request starts when it is created and is
 * carried forward by poll(), which waitFor() calls until the request is done. Servers are declared
 * before the requests that use them, so they are destroyed after them. The closing test checks the
 * percent encoding used for form fields.
 */
#include "engine/io/Http.h"
#include "engine/io/Files.h"
#include "tests/engine/io/TestHttpServer.h"
#include "tests/support/ScratchFolder.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace engine {
namespace {

using iotest::CannedReply;
using iotest::ReceivedRequest;
using iotest::TestHttpServer;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Generous on purpose: the limits under test are far shorter, so this only guards against a hang.
bool waitFor(HttpRequest& request, double maxSeconds = 20.0) {
    // The steady clock keeps the deadline right even if the system time is changed during the run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
        request.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Reports whether the request finished, not whether it succeeded; callers look at error() for
    // that.
    return request.isDone();
}

// The handler holds its own copy of the reply, so it can outlive the argument and answer every
// request alike.
TestHttpServer::Handler replyWith(CannedReply reply) {
    return [reply](const ReceivedRequest&) { return reply; };
}

TEST(HttpTest, PostSendsTheFormEncodedInTheGivenOrder) {
    TestHttpServer server(replyWith({.body = R"({"state":"success"})"}));
    // The fields cover a space, an ampersand, a plus sign, an empty value and a key that itself
    // needs escaping. They are not in alphabetical order, so sorting them would show in the body.
    HttpForm form{{"synctype", "updatedata"}, {"appId", "53"},        {"PName", "Mia & Joe"},
                  {"Emails", "a+b@x.org"},    {"Ratio", "1080x1920"}, {"empty", ""},
                  {"\xC3\xBCn", "=&?/%"}};

    auto request = HttpRequest::postForm(server.url("/"), form);

    ASSERT_TRUE(waitFor(request));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.status(), 200);
    EXPECT_EQ(request.text(), R"({"state":"success"})");
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
    // A space becomes %20 and not a plus sign, as in "Mia & Joe" to Mia%20%26%20Joe. The empty
    // value keeps its equals sign, and the two bytes of the accented letter are escaped one by
    // one, in the key as well.
    EXPECT_EQ(received[0].body, "synctype=updatedata&appId=53&PName=Mia%20%26%20Joe&Emails=a%2Bb%40x.org"
                                "&Ratio=1080x1920&empty=&%C3%BCn=%3D%26%3F%2F%25");
}

TEST(HttpTest, GetDeliversTheBodyAsTextAndBytes) {
    // The length is given because the text holds a zero byte: 7 characters for the first line, 6
    // for the second, then the zero and 0xff make 15. Without it the string would end at the zero.
    std::string body("levels\n1|2|3\n\0\xff", 15);
    TestHttpServer server(replyWith({.body = body}));

    auto request = HttpRequest::get(server.url("/GameConfig/levels.txt"));

    ASSERT_TRUE(waitFor(request));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(request.text(), body);
    EXPECT_EQ(std::string(request.bytes().begin(), request.bytes().end()), body);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
    EXPECT_EQ(server.received()[0].target, "/GameConfig/levels.txt");
}

TEST(HttpTest, ErrorStatusesAreReportedWithTheBodyKept) {
    for (int status : {400, 404, 500, 503}) {
        TestHttpServer server(replyWith({.status = status, .body = "nope"}));
        auto request = HttpRequest::get(server.url("/missing.png"));
        ASSERT_TRUE(waitFor(request));
        // A status of 400 or above counts as an error even though the exchange itself worked, so
        // the error text, the status and the body are all available together.
        EXPECT_EQ(request.error(), "HTTP " + std::to_string(status));
        EXPECT_EQ(request.status(), status);
        EXPECT_EQ(request.text(), "nope");
    }
}

TEST(HttpTest, RefusedConnectionIsAnError) {
    auto request = HttpRequest::get("http://127.0.0.1:" + std::to_string(TestHttpServer::closedPort()) + "/");
    ASSERT_TRUE(waitFor(request));
    EXPECT_THAT(request.error(), StartsWith("connection failed"));
    // No reply ever arrived, so there is no status to report and it stays at zero.
    EXPECT_EQ(request.status(), 0);
}

TEST(HttpTest, SilentServerRunsIntoTheTimeout) {
    TestHttpServer server(replyWith({.answer = false}));
    // With the answer withheld, only the half-second limit can end this request, long before
    // waitFor() would give up after 20 seconds.
    auto request = HttpRequest::postForm(server.url("/"), {{"a", "1"}}, {.totalTimeoutSeconds = 0.5});
    ASSERT_TRUE(waitFor(request));
    EXPECT_THAT(request.error(), StartsWith("timed out"));
}

TEST(HttpTest, TimeoutHoldsWhileNobodyPolls) {
    TestHttpServer server(replyWith({.answer = false}));
    auto request = HttpRequest::get(server.url("/"), {.totalTimeoutSeconds = 0.2});
    // Sleeps for three times the 0.2 second limit without polling. The single poll that follows
    // must be enough to finish the request with a timeout.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));

    request.poll();

    ASSERT_TRUE(request.isDone());
    EXPECT_THAT(request.error(), StartsWith("timed out"));
}

TEST(HttpTest, BodiesOverTheLimitAreRefused) {
    struct Case {
        std::size_t bodySize;
        bool announceLength;
        bool refused;
    };
    // Exactly 1000 bytes pass and 1001 do not, whether or not the length is announced. Without an
    // announced length the limit can only be applied to the bytes as they come in, and 200000
    // bytes check that for a body far over it.
    for (auto [bodySize, announceLength, refused] :
         {Case{1000, true, false}, Case{1000, false, false}, Case{1001, true, true}, Case{1001, false, true},
          Case{200000, false, true}}) {
        SCOPED_TRACE(testing::Message() << bodySize << (announceLength ? " with length" : " without length"));
        TestHttpServer server(
            replyWith({.body = std::string(bodySize, 'x'), .announceLength = announceLength}));
        auto request = HttpRequest::get(server.url("/big"), {.maxBodyBytes = 1000});
        ASSERT_TRUE(waitFor(request));
        EXPECT_EQ(request.error(), refused ? "body larger than 1000 bytes" : "");
        // A refused body leaves nothing behind, not even the part that fitted within the limit.
        EXPECT_EQ(request.text().size(), refused ? 0u : bodySize);
    }
}

TEST(HttpTest, RedirectsNeverLeadToLocalFiles) {
    testsupport::ScratchFolder folder;
    ASSERT_TRUE(Files::writeText(folder / "secret.txt", "private"));
    // The reply redirects to a file that really exists and is readable, so a client that followed
    // it would deliver "private" as the body.
    TestHttpServer server(
        replyWith({.status = 302, .headers = {{"Location", "file://" + (folder / "secret.txt").string()}}}));

    auto request = HttpRequest::get(server.url("/"));

    ASSERT_TRUE(waitFor(request));
    // Only the presence of an error is required here, not its wording.
    EXPECT_NE(request.error(), "");
    EXPECT_THAT(request.text(), Not(HasSubstr("private")));
}

TEST(HttpTest, FileAddressesAreRead) {
    testsupport::ScratchFolder folder;
    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0, 1, 2, 0xff};
    ASSERT_TRUE(Files::writeBytes(folder / "icon.png", png));

    auto request = HttpRequest::get("file://" + (folder / "icon.png").string());
    // Both requests are under way before either is waited for.
    auto missing = HttpRequest::get("file://" + (folder / "none.png").string());

    ASSERT_TRUE(waitFor(request));
    EXPECT_EQ(request.error(), "");
    EXPECT_EQ(std::vector<std::uint8_t>(request.bytes().begin(), request.bytes().end()), png);
    ASSERT_TRUE(waitFor(missing));
    EXPECT_NE(missing.error(), "");
}

TEST(HttpTest, RequestDestroyedInFlightIsCancelledAndOthersCarryOn) {
    TestHttpServer silent(replyWith({.answer = false}));
    TestHttpServer talking(replyWith({.body = "still here"}));
    {
        auto abandoned = HttpRequest::get(silent.url("/"));
        // One poll gives the transfer a chance to get going before the closing brace destroys the
        // request with no answer received.
        abandoned.poll();
    }
    auto request = HttpRequest::get(talking.url("/"));
    // Moves a request that has already been started: the transfer must report to the new object,
    // and only that one is polled from here on.
    auto moved = std::move(request);

    ASSERT_TRUE(waitFor(moved));
    EXPECT_EQ(moved.error(), "");
    EXPECT_EQ(moved.text(), "still here");
}

TEST(HttpTest, OnlyWebAndFileAddressesAreAllowed) {
    // The scheme itself is refused, which shows as "transfer failed" and not as the "connection
    // failed" of a closed port.
    auto request = HttpRequest::get("ftp://127.0.0.1/levels.txt");
    ASSERT_TRUE(waitFor(request));
    EXPECT_THAT(request.error(), StartsWith("transfer failed"));
}

TEST(UrlEncoding, KeepsUnreservedCharactersAndEscapesTheRestByteByByte) {
    // Letters, digits and the four marks - . _ ~ pass through unchanged.
    EXPECT_EQ(percentEncoded("Abc-1.2_3~"), "Abc-1.2_3~");
    EXPECT_EQ(percentEncoded("a b&c=d/e?"), "a%20b%26c%3Dd%2Fe%3F");
    // One accented letter is two bytes in UTF-8 and so becomes two escapes.
    EXPECT_EQ(percentEncoded("\xC3\xA9"), "%C3%A9");
    EXPECT_EQ(percentEncoded(""), "");
}

} // namespace
} // namespace engine
