/*
 * Checks how a board settles after cells burst: each column packs downwards, the burst faces
 * collect at its top, and those slots are handed back for refilling. Board pictures run from the
 * top row down, while slots count upwards within a column and then column by column, so slot 7 is
 * top left and slot 8 is the bottom of column two. The cascade case chains scoring, disposal and
 * refill in game order. The random refill is compared with a second generator on the same seed.
 */
#include "game/rules/Clearing.h"

#include "RulesTestSupport.h"
#include "engine/Random.h"
#include "game/rules/Scoring.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game::rules {
namespace {

using testing::board;
using testing::text;

// How many cells above its home each slot's face starts its fall, as a picture.
std::string fallPicture(const DisInfoObj& info) {
    std::string picture;
    for (int row = 1; row <= N; ++row) {
        for (int col = 1; col <= N; ++col) {
            picture.push_back(static_cast<char>('0' + info.fallOf(cellNumber(row, col))));
        }
        picture.push_back('\n');
    }
    return picture;
}

// Puts chosen faces into the slots that disposeBlock returned, so a cascade has a known outcome.
// On a length mismatch ASSERT leaves only this helper, and the calling test carries on.
void refillWith(Board& b, const std::vector<int>& list, const std::vector<int>& faces) {
    ASSERT_EQ(list.size(), faces.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        b.setBlock(list[i], faces[i]);
    }
}

TEST(DisposeBlock, ClearingCellsThreeAndFourDropsTheColumnByTwo) {
    Board b = board(R"(
        7999999
        6999999
        5999999
        4999999
        3999999
        2999999
        1999999)");
    const DisInfoObj info = disposeBlock(b, {3, 4});
    // Slots 3-5 take the faces of 5-7; the burst faces 3 and 4 wait in slots 6 and 7.
    EXPECT_EQ(b.toText(), text(R"(
        4999999
        3999999
        7999999
        6999999
        5999999
        2999999
        1999999)"));
    EXPECT_EQ(info.list, (std::vector<int>{6, 7}));
    // The slots that received a falling or new face, highest number first. Slots 1 and 2 lie below
    // the burst and stay out.
    EXPECT_EQ(info.findBlock, (std::vector<int>{7, 6, 5, 4, 3}));
    EXPECT_EQ(fallPicture(info), "2000000\n2000000\n2000000\n2000000\n2000000\n0000000\n0000000\n");
    // The refill starts one and two cells above the top row.
    EXPECT_FLOAT_EQ(slotHome(6).y - BLOCK_HEIGHT * static_cast<float>(info.fallOf(6)), -BLOCK_HEIGHT);
    EXPECT_FLOAT_EQ(slotHome(7).y - BLOCK_HEIGHT * static_cast<float>(info.fallOf(7)), -2 * BLOCK_HEIGHT);
}

TEST(DisposeBlock, SettlesEveryColumnOnItsOwnWhateverTheListOrder) {
    Board b = board(R"(
        1234567
        2345671
        3456712
        4567123
        5671234
        6712345
        7123456)");
    // Column six loses rows 2 and 3, so its top 6 drops two cells to row 3. Columns one to four
    // lose just their bottom cell and shift by one.
    const DisInfoObj info = disposeBlock(b, {cellNumber(2, 6), cellNumber(7, 3), cellNumber(7, 1),
                                             cellNumber(3, 6), cellNumber(7, 4), cellNumber(7, 2)});
    EXPECT_EQ(b.toText(), text(R"(
        7123577
        1234611
        2345762
        3456123
        4567234
        5671345
        6712456)"));
    EXPECT_EQ(fallPicture(info), "1111020\n1111020\n1111020\n1111000\n1111000\n1111000\n1111000\n");
    EXPECT_EQ(info.list, (std::vector<int>{7, 14, 21, 28, 41, 42}));
    const std::vector<int> moved{42, 41, 40, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    EXPECT_EQ(info.findBlock, moved);
}

TEST(Cascade, AFallThatMakesAGroupScoresASecondPassUntilAPassFindsNothing) {
    Board b = board(R"(
        2356565
        2465656
        1356565
        1465656
        1356565
        1465656
        2256565)");
    // The 1s fill slots 2 to 5 and are all found from slot 3; four cells earn 40 points.
    const PassScore first = scorePass({3}, b);
    EXPECT_EQ(first.points, 40);
    // The two 2s in slots 6 and 7 fall four cells to slots 2 and 3, where they meet the 2s in
    // slots 1 and 8.
    DisInfoObj info = disposeBlock(b, blazeTheBomb(b, first.all));
    refillWith(b, info.list, {6, 5, 6, 5});
    EXPECT_EQ(b.toText(), text(R"(
        5356565
        6465656
        5356565
        6465656
        2356565
        2465656
        2256565)"));

    // The second search starts from the moved slots. Slots 1 and 8 did not move, but the group is
    // followed into them from slots 2 and 3.
    const PassScore second = scorePass(info.findBlock, b);
    EXPECT_EQ(second.points, 40);
    EXPECT_EQ(testing::sorted(second.all), (std::vector<int>{1, 2, 3, 8}));

    info = disposeBlock(b, blazeTheBomb(b, second.all));
    refillWith(b, info.list, {6, 5, 6, 4});
    EXPECT_TRUE(scorePass(info.findBlock, b).all.empty());
}

TEST(AfterDispose, DrawsTheRefillFacesInOrderThenTheBombChance) {
    const std::vector<int> list{7, 14, 21, 28, 35};
    for (std::uint64_t seed = 1; seed <= 500; ++seed) {
        SCOPED_TRACE(seed);
        Board b;
        engine::Random random(seed);
        afterDispose(b, list, 6, random);

        // Repeats the expected draws: one face for each listed slot, one chance draw, then a slot
        // draw only on a hit. The upper bound of range is exclusive, so range(0, 6) + 1 gives 1 to
        // 6.
        engine::Random expected(seed);
        Board want;
        for (int no : list) {
            want.setBlock(no, expected.range(0, 6) + 1);
        }
        // Values 0 to 3 out of 0 to 99 hit, a chance of 4 percent. A bomb is the plain face plus
        // 9, so face 2 becomes 11.
        if (expected.range(0, 100) <= 3) {
            const int chosen = list[static_cast<std::size_t>(expected.range(0, 5))];
            want.setBlock(chosen, want.face(chosen) + 9);
        }
        ASSERT_EQ(b.toText(), want.toText());
        ASSERT_EQ(random.nextU32(), expected.nextU32()) << "a different number of draws";
    }
}

TEST(AfterDispose, MakesAtMostOneBombOfARefillColourInAboutOneStepOfTwentyFive) {
    const std::vector<int> list{1, 2, 3, 10, 49};
    engine::Random random(2024);
    int stepsWithBomb = 0;
    const int steps = 20000;
    for (int i = 0; i < steps; ++i) {
        // Nines lie outside the five refill colours, so a wrongly redrawn slot shows up.
        Board b = board("9999999\n9999999\n9999999\n9999999\n9999999\n9999999\n9999999\n");
        afterDispose(b, list, 5, random);
        int bombs = 0;
        for (int no = 1; no <= CellCount; ++no) {
            const bool refill = std::find(list.begin(), list.end(), no) != list.end();
            if (!refill) {
                ASSERT_EQ(b.face(no), 9);
                continue;
            }
            ASSERT_GE(b.color(no), 1);
            ASSERT_LE(b.color(no), 5);
            bombs += b.bomb(no) ? 1 : 0;
        }
        ASSERT_LE(bombs, 1);
        stepsWithBomb += bombs;
    }
    // At 4 percent, 20000 steps give about 800 bombs; the limits are 600 and 1000.
    EXPECT_GT(stepsWithBomb, steps * 3 / 100);
    EXPECT_LT(stepsWithBomb, steps * 5 / 100);
}

} // namespace
} // namespace game::rules
