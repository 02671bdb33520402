#include "engine/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Drive mode captures the log for a reader who may never ask: only the latest lines stay.
TEST(LogCaptureTest, KeepsTheLatestLinesAndCountsTheOthers) {
    LogCapture log(3);
    for (const char* line : {"one", "two", "three", "four", "five"}) {
        Log::write(line);
    }

    EXPECT_THAT(log.lines(), ElementsAre("three", "four", "five"));
    EXPECT_EQ(log.dropped(), 2u);
    EXPECT_THAT(log.take(), ElementsAre("three", "four", "five"));
    EXPECT_EQ(log.dropped(), 0u);
    Log::write("six");
    EXPECT_THAT(log.lines(), ElementsAre("six"));
}

} // namespace
} // namespace engine
