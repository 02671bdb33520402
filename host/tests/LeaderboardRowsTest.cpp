// The leaderboard's rows as the overlay shows them, and the names a player may give.
#include "host/LeaderboardSource.h"
#include "host/PlayerName.h"

#include <gtest/gtest.h>

namespace orbtangle {
namespace {

using Rows = std::vector<LeaderboardEntry>;

struct RowsCase {
    const char* name;
    // The rows as the server sent them, best first; the last member of a row marks the player's
    // own.
    Rows ranking;
    // The best score kept on this device, 0 when there is none.
    long long localBest;
    // The rank the server gives the local best, empty when it has given none.
    std::optional<long long> localRank;
    // An empty name leaves the one in the server's row, or gives "You" when the player has no row
    // there.
    std::string playerName;
    Rows shown;
};

void PrintTo(const RowsCase& c, std::ostream* out) {
    *out << c.name;
}

class OwnRowTest : public ::testing::TestWithParam<RowsCase> {};

// Three top rows here, ten in the game.
TEST_P(OwnRowTest, TheTopRowsThenThePlayersOwnWithTheNewestBest) {
    const RowsCase& c = GetParam();
    // Whole rows are compared in order, so a wrong rank, name, score or own mark fails the case
    // just as a missing row does.
    EXPECT_EQ(withOwnRow(c.ranking, c.localBest, c.localRank, c.playerName, 3), c.shown);
}

// The members are rank, name, score and whether the row is the player's own.
const LeaderboardEntry Ada{1, "Ada", 900, false}, Bo{2, "Bo", 800, false}, Cy{3, "Cy", 700, false},
    Di{4, "Di", 600, false};

// In the case of the best not uploaded, 850 beats Bo's 800: the player's row moves from 13 to 2,
// Bo goes down to 3, and Cy falls off the three rows. Without a server rank, 750 is ranked below
// the two higher rows known, so it is third. A local 500 under the server's 800 is ignored
// together with its rank of 3. On equal scores nobody is moved down: the player shares rank 1 and
// is only listed first.
INSTANTIATE_TEST_SUITE_P(
    Leaderboard, OwnRowTest,
    ::testing::Values(RowsCase{"OwnRowBelowTheTopFollowsThem",
                               {Ada, Bo, Cy, {13, "Player", 400, true}},
                               0,
                               {},
                               "",
                               {Ada, Bo, Cy, {13, "Player", 400, true}}},
                      RowsCase{"OwnRowAmongTheTopStaysInPlace",
                               {Ada, {2, "Player", 800, true}, Cy},
                               0,
                               {},
                               "",
                               {Ada, {2, "Player", 800, true}, Cy}},
                      RowsCase{"ABestNotUploadedMovesTheRowUpAndThoseItPassedDown",
                               {Ada, Bo, Cy, {13, "Player", 400, true}},
                               850,
                               2,
                               "",
                               {Ada, {2, "Player", 850, true}, {3, "Bo", 800, false}}},
                      RowsCase{"ADeviceTheServerHasNoRowForYetGetsOne",
                               {Ada, Bo, Cy, Di},
                               650,
                               4,
                               "",
                               {Ada, Bo, Cy, {4, "You", 650, true}}},
                      RowsCase{"WithoutTheServersRankTheRowsKnownRankIt",
                               {Ada, Bo},
                               750,
                               {},
                               "",
                               {Ada, Bo, {3, "You", 750, true}}},
                      RowsCase{"TheServersBestWinsOverALowerLocalOne",
                               {Ada, {2, "Player", 800, true}},
                               500,
                               3,
                               "",
                               {Ada, {2, "Player", 800, true}}},
                      RowsCase{"TheNameGivenReplacesTheServersOldOne",
                               {Ada, {2, "Player", 800, true}},
                               0,
                               {},
                               "Zed",
                               {Ada, {2, "Zed", 800, true}}},
                      RowsCase{"EqualScoresShareTheRankThePlayerFirst",
                               {{1, "Ada", 800, false}, {1, "Bo", 800, false}},
                               800,
                               1,
                               "",
                               {{1, "You", 800, true}, {1, "Ada", 800, false}, {1, "Bo", 800, false}}},
                      RowsCase{"NoBestAnywhereNoOwnRow", {Ada, Bo, Cy, Di}, 0, {}, "Zed", {Ada, Bo, Cy}}),
    [](const auto& param) { return std::string(param.param.name); });

struct NameCase {
    const char* typed;
    // The name with the spaces around it removed. It is filled in for a refused name too.
    const char* taken;
    // The empty string stands for a name that is accepted.
    const char* refusal;
};

void PrintTo(const NameCase& c, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(c.typed));
}

class NameCheckTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameCheckTest, TakesWhatTheFacesDrawFromOneToSixteenCharacters) {
    const NameCheck check = checkName(GetParam().typed);
    EXPECT_EQ(check.name, GetParam().taken);
    // An accepted name carries no refusal, which value_or turns into the empty string used in the
    // table.
    EXPECT_EQ(check.refusal.value_or(""), GetParam().refusal);
}

// Spaces are trimmed before the length is checked, so a name of spaces alone is refused as too
// short. The long name has 17 letters, one over the limit. The literal after \x01 is split because
// the "a" would otherwise be read as another hex digit of the escape. Refused glyphs include valid
// UTF-8 characters, a control character and the stray byte FF.
INSTANTIATE_TEST_SUITE_P(
    Leaderboard, NameCheckTest,
    ::testing::Values(NameCase{"Ann", "Ann", ""}, NameCase{"  Ann  ", "Ann", ""},
                      NameCase{"Tom & O'Neil (2)", "Tom & O'Neil (2)", ""},
                      NameCase{"", "", NameLengthRefused}, NameCase{"   ", "", NameLengthRefused},
                      NameCase{"abcdefghijklmnopq", "abcdefghijklmnopq", NameLengthRefused},
                      NameCase{"<b>Bea</b>", "<b>Bea</b>", NameGlyphRefused},
                      NameCase{"Be\x01"
                               "a",
                               "Be\x01"
                               "a",
                               NameGlyphRefused},
                      NameCase{"Jos\xC3\xA9", "Jos\xC3\xA9", NameGlyphRefused},
                      NameCase{"a@b", "a@b", NameGlyphRefused},
                      NameCase{"Ann\xff", "Ann\xff", NameGlyphRefused},
                      NameCase{"3\xC3\x97", "3\xC3\x97", NameGlyphRefused}));

TEST(PlayerName, AGlyphTheFacesLackShowsAsAQuestionMark) {
    // The two bytes of the accented letter give a single question mark, so the replacement goes by
    // character and not by byte. The angle brackets give one each.
    EXPECT_EQ(drawableName("Jos\xC3\xA9 <b>"), "Jos? ?b?");
    EXPECT_EQ(drawableName("Tom & Ann"), "Tom & Ann");
}

} // namespace
} // namespace orbtangle
