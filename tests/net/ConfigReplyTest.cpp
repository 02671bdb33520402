/*
 * Sends PhoneInterface's configuration request to a local HTTP server and checks what each reply
 * leaves in the game data, in the saved store and in the update events heard. A test first seeds
 * the state it wants to see kept or changed, then calls answer(), which sets the reply, sends the
 * request and steps the world until no exchange is pending. Only after that are the results read.
 * The parameterised suites run the same path with varying members, versions or build flags.
 */
#include "tests/net/NetTestSupport.h"

using data::GameData;
using net::PhoneInterface;

namespace nettest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

// This is the protocol's port, used as the key for a reply; the fake server listens on a free port
// of its own, and the fixture's mapPorts leads from one to the other.
constexpr int Config = PhoneInterface::ConfigPort;

// A successful type-1 configuration reply with the given members.
std::string configReply(const std::string& members) {
    // The members are pasted in as raw JSON after a comma, so they must not be empty or start with
    // a comma: "updateVer":8 gives {"state":"success","type":1,"updateVer":8}.
    return R"({"state":"success","type":1,)" + members + "}";
}

// Every member a type-1 configuration reply carries.
const std::string AllMembers = R"("CongfigVersion":3,"iosid":"store-42","updateVer":8,"Submit_Cha":30,)"
                               R"("InAdShow":1,"TuiRate":6,"TuiIcon":"tui-icon","TuiAppId":"com.b",)"
                               R"("IAd_Show":0,"IAd_Unit":"unit-new-123","FlowAppInfo":"Try it!",)"
                               R"("FlowTuiIcon":"flow-icon","FlowTuiAppleId":"com.flow.b")";

class ConfigReplyTest : public ServiceTest {
  protected:
    void answer(const std::string& body) {
        // The reply must be in place before the request goes out, because a port without one
        // answers an empty object.
        server.replyJson(Config, body);
        client->UpdateOnlineConfig();
        settle();
    }
};

TEST_F(ConfigReplyTest, ATypeOneReplyAppliesEveryMemberAndCompletes) {
    answer(configReply(AllMembers));

    EXPECT_EQ(data().NetAvailable, 1);
    EXPECT_EQ(data().web_config_version, 3);
    EXPECT_EQ(data().RateAppId, "store-42");
    EXPECT_EQ(data().updateVersion, 8);
    EXPECT_EQ(data().update_time_cha, 30);
    EXPECT_EQ(data().InAdShow, 1);
    EXPECT_EQ(data().tuijian_Rate, 6);
    EXPECT_EQ(data().tujian_icon, "tui-icon");
    EXPECT_EQ(data().tujian_appId, "com.b");
    EXPECT_EQ(data().IAd_Show, 0);
    EXPECT_EQ(data().IAd_Unit, "unit-new-123");
    EXPECT_EQ(data().flowAppInfo, "Try it!");
    EXPECT_EQ(data().flowtujian_icon, "flow-icon");
    EXPECT_EQ(data().flowtui_appleId, "com.flow.b");
    // The store is checked separately from the live data, and its keys do not always match the
    // field names: update_time_cha is saved as updateTimeCha, IAd_Unit as IAdUnit.
    auto disk = onDisk();
    EXPECT_EQ(disk->getInt("web_config_version"), 3);
    EXPECT_EQ(disk->getString("RateAppId"), "store-42");
    EXPECT_EQ(disk->getInt("updateVersion"), 8);
    EXPECT_EQ(disk->getInt("updateTimeCha"), 30);
    EXPECT_EQ(disk->getInt("InAdShow"), 1);
    EXPECT_EQ(disk->getInt("tuijian_Rate"), 6);
    EXPECT_EQ(disk->getString("tujian_icon"), "tui-icon");
    EXPECT_EQ(disk->getString("tujian_appId"), "com.b");
    // The value sent is 0, so the key check and the fallback of -1 tell a stored zero from a key
    // that was never written.
    EXPECT_TRUE(disk->hasKey("IAdShow"));
    EXPECT_EQ(disk->getInt("IAdShow", -1), 0);
    EXPECT_EQ(disk->getString("IAdUnit"), "unit-new-123");
    EXPECT_EQ(disk->getString("flowAppInfo"), "Try it!");
    EXPECT_EQ(disk->getString("flowtujian_icon"), "flow-icon");
    EXPECT_EQ(disk->getString("flowtui_appleId"), "com.flow.b");
    EXPECT_THAT(updates.heard, ElementsAre(Pair(1, "success")));
}

// The flags are keyed by app id plus a suffix. When com.a gives way to com.b, com.a_tui and the
// shared LastPopTuiTimes go to 0, and the flow app's flag is reset in the same way under its own
// id.
TEST_F(ConfigReplyTest, ANewRecommendedAppClearsThePreviousOnesFlags) {
    data().tujian_appId = "com.a";
    data().flowtui_appleId = "com.flow.a";
    prefs().setInt("com.a_tui", 1);
    prefs().setInt("LastPopTuiTimes", 8244000);
    prefs().setInt("com.flow.a_flowtui", 1);

    answer(configReply(AllMembers));

    // The flags are overwritten with 0, not removed: a missing key would read as the fallback, -1.
    auto disk = onDisk();
    EXPECT_EQ(disk->getInt("com.a_tui", -1), 0);
    EXPECT_EQ(disk->getInt("LastPopTuiTimes", -1), 0);
    EXPECT_EQ(disk->getString("tujian_appId"), "com.b");
    EXPECT_EQ(disk->getInt("com.flow.a_flowtui", -1), 0);
    EXPECT_EQ(disk->getString("flowtui_appleId"), "com.flow.b");
}

TEST_F(ConfigReplyTest, TheSameRecommendedAppKeepsItsFlags) {
    // This is the TuiAppId that AllMembers carries, so the reply brings no change of app.
    data().tujian_appId = "com.b";
    prefs().setInt("com.b_tui", 1);
    prefs().setInt("LastPopTuiTimes", 8244000);

    answer(configReply(AllMembers));

    EXPECT_EQ(storedInt("com.b_tui"), 1);
    EXPECT_EQ(storedInt("LastPopTuiTimes"), 8244000);
}

// The parameter is the JSON text of the value, quotes included, so that both null and an empty
// string can be put in.
class AdUnitTest : public ConfigReplyTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(AdUnitTest, NullOrEmptyKeepsTheStoredUnit) {
    data().IAd_Unit = "unit-old-123";
    prefs().setString("IAdUnit", "unit-old-123");
    std::string members = AllMembers;
    // The search includes the quotes, so the whole value is swapped and "IAd_Unit":null results.
    // The text must match the one in AllMembers, or find returns npos and replace throws.
    members.replace(members.find(R"("unit-new-123")"), std::string(R"("unit-new-123")").size(), GetParam());

    answer(configReply(members));

    EXPECT_EQ(data().IAd_Unit, "unit-old-123");
    EXPECT_EQ(storedString("IAdUnit"), "unit-old-123");
    EXPECT_THAT(updates.heard, ElementsAre(Pair(1, "success")));
}

INSTANTIATE_TEST_SUITE_P(Units, AdUnitTest, ::testing::Values("null", R"("")"));

// The member brings its own leading comma, so the Absent case can leave it empty and the reply is
// still valid JSON. The version is the one expected afterwards, starting from 4.
struct VersionCase {
    std::string label;
    std::string member;
    int version;
};

// GoogleTest finds this through the argument's namespace and shows the label in its messages
// instead of the raw bytes.
void PrintTo(const VersionCase& c, std::ostream* out) {
    *out << c.label;
}

class ConfigVersionTest : public ConfigReplyTest, public ::testing::WithParamInterface<VersionCase> {};

// From a stored 4, only 5 is taken; 0, 3, 4 and no member at all leave 4. The replies are of type
// 2, so the version is handled even where the rest of the configuration is not.
TEST_P(ConfigVersionTest, OnlyALargerPositiveVersionIsKept) {
    data().web_config_version = 4;
    prefs().setInt("web_config_version", 4);

    answer(R"({"state":"success","type":2)" + GetParam().member + "}");

    EXPECT_EQ(data().web_config_version, GetParam().version);
    EXPECT_EQ(storedInt("web_config_version"), GetParam().version);
    EXPECT_THAT(updates.heard, ElementsAre(Pair(1, "success")));
}

INSTANTIATE_TEST_SUITE_P(Versions, ConfigVersionTest,
                         ::testing::Values(VersionCase{"Zero", R"(,"CongfigVersion":0)", 4},
                                           VersionCase{"Smaller", R"(,"CongfigVersion":3)", 4},
                                           VersionCase{"Equal", R"(,"CongfigVersion":4)", 4},
                                           VersionCase{"Larger", R"(,"CongfigVersion":5)", 5},
                                           VersionCase{"Absent", "", 4}),
                         ByLabel());

TEST_F(ConfigReplyTest, AReplyOfAnotherTypeCompletesWithoutConfiguration) {
    answer(R"({"state":"success","type":2,"TuiIcon":"tui-icon","updateVer":8})");

    EXPECT_EQ(data().tujian_icon, "");
    EXPECT_EQ(data().updateVersion, 0);
    EXPECT_THAT(updates.heard, ElementsAre(Pair(1, "success")));
}

TEST_F(ConfigReplyTest, AnErrorReplyPassesItsErrorType) {
    // The error type, 7, becomes the number of the event, and the version is still taken from an
    // error reply.
    answer(R"({"state":"error","error_type":7,"CongfigVersion":9})");

    EXPECT_THAT(updates.heard, ElementsAre(Pair(7, "error")));
    EXPECT_EQ(data().web_config_version, 9);
}

TEST_F(ConfigReplyTest, AnyOtherStateCompletesWithoutAnEvent) {
    answer(R"({"state":"maintenance","type":1})");

    EXPECT_THAT(updates.heard, IsEmpty());
    // The state is unknown, but the transfer itself worked, so the network counts as available.
    EXPECT_EQ(data().NetAvailable, 1);
}

struct FailureCase {
    std::string label;
    bool debug;
    std::vector<std::pair<int, std::string>> events;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.label;
}

class ConfigFailureTest : public ConfigReplyTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ConfigFailureTest, AFailedRequestMeansNoNetworkAndAnEventOnlyInDebug) {
    GameData::IsDebug = GetParam().debug;
    // Starting from 1 shows that the failure itself sets the value to 0.
    data().NetAvailable = 1;
    // This replaces the fixture's mapping, so the request meets a closed port and gets no reply at
    // all. The fixture's destructor clears the mapping again.
    PhoneInterface::mapPorts([](int) { return TestHttpServer::closedPort(); });

    client->UpdateOnlineConfig();
    settle();

    EXPECT_EQ(data().NetAvailable, 0);
    EXPECT_EQ(updates.heard, GetParam().events);
}

// A failed request has no error type to pass on, so the debug event carries 1 with "error".
INSTANTIATE_TEST_SUITE_P(Builds, ConfigFailureTest,
                         ::testing::Values(FailureCase{"Release", false, {}},
                                           FailureCase{"Debug", true, {{1, "error"}}}),
                         ByLabel());

} // namespace
} // namespace nettest
