/*
 * Pins down the form bodies, ports and addresses of the client's requests. RequestFormTest sends
 * one exchange per case and compares the complete body, so changing a field's order or encoding
 * fails. The other tests cover how the base address is built: a host without a port gets the
 * exchange's own port, while an address that names its port is used with its path for all the
 * exchanges tried.
 */
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "tests/net/NetTestSupport.h"

using data::Constant;
using data::GameConfig;
using data::GameData;
using net::PhoneInterface;

namespace nettest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct FormCase {
    std::string label;
    int platform;
    bool debug;
    // Makes the one call under test on the client the fixture has set up.
    std::function<void(PhoneInterface&)> send;
    int port;
    // The complete expected body, in the order and encoding in which it is sent.
    std::string body;
};

void PrintTo(const FormCase& c, std::ostream* out) {
    *out << c.label;
}

class RequestFormTest : public ServiceTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(RequestFormTest, PostsTheFieldsInOrderToTheExchangesPort) {
    const FormCase& c = GetParam();
    GameConfig::Platform = c.platform;
    // Shows up as gems=7 in the upload; the progress request does not send it.
    GameConfig::GEMNUM = 7;
    GameData::IsDebug = c.debug;
    // The space and the ampersand must arrive as %20 and %26. An unescaped "&" would end the field
    // early and start a bogus one.
    data().Phone_Name = "Mia & Joe";
    data().UserEmails = "mia@example.org";
    // Sent as ver=4 in the configuration request, but as ver=0 when debug is on.
    data().updateVersion = 4;

    c.send(*client);
    settle();

    for (int port :
         {PhoneInterface::ProgressPort, PhoneInterface::ConfigPort, PhoneInterface::StatisticsPort}) {
        const auto received = server.received(port);
        // The other ports must have stayed silent, so a request sent to the wrong exchange or sent
        // twice over fails here.
        if (port != c.port) {
            EXPECT_THAT(received, IsEmpty()) << port;
            continue;
        }
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, "POST");
        EXPECT_EQ(received[0].target, "/");
        EXPECT_EQ(received[0].contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(received[0].body, c.body);
    }
}

// Shared by the first form case and by the last test, which cuts it off before "&PName". A change
// to the tail must keep that marker.
const std::string Progress =
    "synctype=updatedata&appId=53&phoneType=android&phoneId=dev-1&Ratio=1080x1920&PName=Mia%20%26%20Joe"
    "&Emails=mia%40example.org";

// The bars in the star and score strings are escaped too: "3|2|0" is sent as 3%7C2%7C0.
INSTANTIATE_TEST_SUITE_P(
    Exchanges, RequestFormTest,
    ::testing::Values(
        FormCase{"ProgressRequest", Constant::ANDROID, false, [](PhoneInterface& c) { c.RequestGameData(); },
                 PhoneInterface::ProgressPort, Progress},
        FormCase{"ProgressRequestOnIphone", Constant::IPHONE, false,
                 [](PhoneInterface& c) { c.RequestGameData(); }, PhoneInterface::ProgressPort,
                 "synctype=updatedata&appId=53&phoneType=iphone&phoneId=dev-1&Ratio=1080x1920"
                 "&PName=Mia%20%26%20Joe&Emails=mia%40example.org"},
        FormCase{"ProgressUpload", Constant::ANDROID, false,
                 [](PhoneInterface& c) { c.SaveLeveStarAndScore(1200, "3|2|0", "900|300|0"); },
                 PhoneInterface::ProgressPort,
                 "synctype=updatedata&appId=53&phoneType=android&phoneId=dev-1&gems=7&score=1200"
                 "&lStarString=3%7C2%7C0&lScoreString=900%7C300%7C0&Ratio=1080x1920&PName=Mia%20%26%20Joe"
                 "&Emails=mia%40example.org"},
        FormCase{"ConfigurationRequest", Constant::ANDROID, false,
                 [](PhoneInterface& c) { c.UpdateOnlineConfig(); }, PhoneInterface::ConfigPort,
                 "synctype=branddata&appId=53&phoneType=android&ver=4"},
        FormCase{"ConfigurationRequestInDebugSendsVersionZero", Constant::ANDROID, true,
                 [](PhoneInterface& c) { c.UpdateOnlineConfig(); }, PhoneInterface::ConfigPort,
                 "synctype=branddata&appId=53&phoneType=android&ver=0"},
        FormCase{
            "StatisticsReport", Constant::ANDROID, false,
            [](PhoneInterface& c) { c.SubmitTuiStatistics("com.pomewick.other", Constant::FlowTuiType); },
            PhoneInterface::StatisticsPort,
            "appId=53&phoneType=android&phoneId=dev-1&packinfo=com.pomewick.other&adType=2&isvalid=2"}),
    ByLabel());

struct HostCase {
    std::string label;
    std::string host;
    std::string endpoint;
};

void PrintTo(const HostCase& c, std::ostream* out) {
    *out << c.label;
}

class EndpointTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(EndpointTest, OneTrailingSlashGivesWayToThePort) {
    // Exactly one slash at the end is replaced by ":" and the port, so a host ending in two keeps
    // the first. An empty host gives just ":7538".
    EXPECT_EQ(PhoneInterface::adaptationHost(GetParam().host, "7538"), GetParam().endpoint);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, EndpointTest,
    ::testing::Values(HostCase{"WithSlash", "http://games.example/", "http://games.example:7538"},
                      HostCase{"WithoutSlash", "http://games.example", "http://games.example:7538"},
                      HostCase{"TwoSlashesKeepOne", "http://games.example//", "http://games.example/:7538"},
                      HostCase{"Empty", "", ":7538"}),
    ByLabel());

class ServerHostTest : public ServiceTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(ServerHostTest, TheRequestReachesTheServerWithOrWithoutTheSlash) {
    data().ServerHost = GetParam();
    // An error state is enough, since any parsed answer sets NetAvailable to 1.
    server.replyJson(PhoneInterface::ProgressPort, R"({"state":"error"})");

    client->RequestGameData();
    settle();

    EXPECT_EQ(server.received(PhoneInterface::ProgressPort).size(), 1u);
    EXPECT_EQ(data().NetAvailable, 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, ServerHostTest, ::testing::Values("http://127.0.0.1/", "http://127.0.0.1"));

// Behind a front server every exchange goes to one address, whatever the port map says: the
// server tells them apart by their fields.
TEST_F(ServiceTest, AnAddressNamingItsPortTakesEveryExchangeAtItsPath) {
    TestHttpServer front([](const ReceivedRequest&) { return CannedReply{.body = R"({"state":"error"})"}; });
    // The address has both a port and a path, which must be kept as they are with no second port
    // added.
    data().ServerHost = "http://127.0.0.1:" + std::to_string(portOf(front)) + "/play/";

    client->RequestGameData();
    // Sent at the same time as the progress request, because reports are not held back by the
    // limiter.
    client->SubmitTuiStatistics("com.pomewick.other", Constant::FlowTuiType);
    // One second more than the required spacing, so the limiter lets the configuration request
    // through. The upload below needs a second step of the same length.
    advanceTo(Constant::CONNECTSPACETIME + 1);
    client->UpdateOnlineConfig();
    advanceTo(2 * (Constant::CONNECTSPACETIME + 1));
    client->SaveLeveStarAndScore(1200, "3|2|0", "900|300|0");
    settle();

    std::vector<std::string> targets;
    for (const auto& request : front.received()) {
        targets.push_back(request.method + " " + request.target);
    }
    EXPECT_THAT(targets, ElementsAre("POST /play/", "POST /play/", "POST /play/", "POST /play/"));
    // The mapped ports must get nothing, even though the usual server is still listening on them.
    for (int port :
         {PhoneInterface::ProgressPort, PhoneInterface::ConfigPort, PhoneInterface::StatisticsPort}) {
        EXPECT_THAT(server.received(port), IsEmpty()) << port;
    }
}

TEST_F(ServiceTest, TheHostsServerSettingIsTheBaseAddress) {
    // The setting is read by InitAry(), so it has to be made first. It can be reset right after
    // that, before the request, because ServerHost already holds the address.
    Constant::setGameServerHost("http://localhost");
    data().InitAry({1080, 1920});
    Constant::resetGameServerHost();

    client->RequestGameData();
    settle();

    // The slash missing from the setting has been added.
    EXPECT_EQ(data().ServerHost, "http://localhost/");
    // Name and e-mail fields are sent even when they are empty, so the form keeps its full set of
    // fields.
    EXPECT_THAT(server.bodies(PhoneInterface::ProgressPort),
                ElementsAre(Progress.substr(0, Progress.find("&PName")) + "&PName=&Emails="));
}

} // namespace
} // namespace nettest
