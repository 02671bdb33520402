/*
 * Feeds argument lists to parseOptions and checks both outcomes: filled options, or no options and
 * a one-line error. Accepted lists are checked for defaults, for kept values and for the
 * combinations that may omit a frame count. Refused ones are checked for the text that tells the
 * user which option is at fault. Nothing is started, so each case depends on its arguments alone.
 */
#include "host/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace orbtangle;

namespace {

// Taking a vector lets the tests write the arguments as a braced list. The views point at string
// literals, which outlive the call.
ParsedOptions parse(std::vector<std::string_view> args) {
    return parseOptions(args);
}

TEST(HostOptions, NoArgumentsOpenTheWindowWithDefaults) {
    const ParsedOptions parsed = parse({});
    ASSERT_TRUE(parsed.options);
    EXPECT_FALSE(parsed.options->headless);
    EXPECT_FALSE(parsed.options->frames);
    EXPECT_EQ(parsed.options->fps, 60);
    EXPECT_FALSE(parsed.options->seed);
    EXPECT_FALSE(parsed.options->drive);
    EXPECT_FALSE(parsed.options->autoplay);
    // A desktop game shows no advert placeholders unless asked to.
    EXPECT_FALSE(parsed.options->adverts);
    EXPECT_FALSE(parsed.options->verbose);
}

// One list carries many options at once, so an option that swallowed its neighbour's value would
// show up in the checks below. The seed is the largest 64-bit unsigned value and the port lies
// above 32767, so a narrower or signed type on the way would spoil them.
TEST(HostOptions, EveryOptionIsKept) {
    const ParsedOptions parsed = parse({"--headless",
                                        "--frames",
                                        "120",
                                        "--screenshot",
                                        "out.png",
                                        "--seed",
                                        "18446744073709551615",
                                        "--fps",
                                        "30",
                                        "--data-dir",
                                        "/tmp/orb",
                                        "--server",
                                        "http://127.0.0.1",
                                        "--files",
                                        "http://files",
                                        "--server-port",
                                        "40000",
                                        "--ads",
                                        "--demo",
                                        "--verbose"});
    // The assertion has to come before the dereference below, since a refused list leaves the
    // optional empty.
    ASSERT_TRUE(parsed.options) << parsed.error;
    const HostOptions& o = *parsed.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenshot, std::filesystem::path("out.png"));
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.dataDir, std::filesystem::path("/tmp/orb"));
    EXPECT_EQ(o.settings.server, "http://127.0.0.1");
    EXPECT_EQ(o.settings.files, "http://files");
    EXPECT_EQ(o.settings.serverPort, 40000);
    EXPECT_TRUE(o.adverts);
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.verbose);
}

// Arguments of a run that has its own end, so the parser must accept it without --frames.
struct SelfEndingRun {
    std::vector<std::string_view> args;
};

// GoogleTest finds this by argument-dependent lookup and prints the arguments of a failing case
// instead of the raw bytes of the struct.
void PrintTo(const SelfEndingRun& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.args);
}

class RunsThatEndByThemselves : public ::testing::TestWithParam<SelfEndingRun> {};

// Only acceptance is checked here, and the error is printed if the parser refuses after all.
TEST_P(RunsThatEndByThemselves, NeedNoFrameCount) {
    const ParsedOptions parsed = parse(GetParam().args);
    EXPECT_TRUE(parsed.options) << parsed.error;
}

// Autoplay and the review sheet appear both with and without --headless, because neither needs the
// other; --drive appears only with it, since alone it is refused.
INSTANTIATE_TEST_SUITE_P(HostOptions, RunsThatEndByThemselves,
                         ::testing::Values(SelfEndingRun{{"--headless", "--drive"}},
                                           SelfEndingRun{{"--headless", "--autoplay"}},
                                           SelfEndingRun{{"--autoplay"}},
                                           SelfEndingRun{{"--review-sheet", "sheet"}},
                                           SelfEndingRun{{"--headless", "--review-sheet", "sheet"}}));

// A bare --headless is refused for want of a frame count, so these cases show that asking for help
// or the version lifts that demand. The loop also checks that each of the two sets its own flag
// and leaves the other unset.
TEST(HostOptions, HelpNeedsNothingElse) {
    const ParsedOptions parsed = parse({"--headless", "--help"});
    ASSERT_TRUE(parsed.options);
    EXPECT_TRUE(parsed.options->help);
    for (const auto& [args, help, version] :
         {std::tuple{std::vector<std::string_view>{"-h"}, true, false},
          std::tuple{std::vector<std::string_view>{"--headless", "--version"}, false, true}}) {
        const ParsedOptions short_ = parse(args);
        ASSERT_TRUE(short_.options) << short_.error;
        EXPECT_EQ(short_.options->help, help);
        EXPECT_EQ(short_.options->version, version);
    }
}

// The message has to list each way out, so a new mode that ends by itself belongs in the message
// and in this list.
TEST(HostOptions, HeadlessAloneNamesEveryRunThatNeedsNoFrameCount) {
    const ParsedOptions parsed = parse({"--headless"});
    ASSERT_FALSE(parsed.options);
    for (const char* mode : {"--frames N", "--drive", "--autoplay", "--review-sheet"}) {
        EXPECT_NE(parsed.error.find(mode), std::string::npos) << mode << ": " << parsed.error;
    }
}

// The second field is a fragment the error must contain, often just the option's name where the
// exact wording does not matter.
struct Refusal {
    std::vector<std::string_view> args;
    std::string mentions;
};

void PrintTo(const Refusal& c, std::ostream* out) {
    *out << ::testing::PrintToString(c.args);
}

class RefusedCommandLine : public ::testing::TestWithParam<Refusal> {};

// A refusal leaves no options at all, so a caller cannot go on with half-read ones. The error must
// also hold no line break.
TEST_P(RefusedCommandLine, GivesOneLineNamingTheProblem) {
    const ParsedOptions parsed = parse(GetParam().args);
    EXPECT_FALSE(parsed.options);
    EXPECT_NE(parsed.error.find(GetParam().mentions), std::string::npos) << parsed.error;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos);
}

// The number rows cover a missing value, a word, zero, trailing characters as in 12x, and
// negatives. A seed of -1 must be refused rather than wrap round to the largest unsigned value.
// Ports must fit 1 to 65535, so 0 and 70000 fail. The rows with --headless, --screenshot and
// --drive test rules between options, where each option is valid by itself.
INSTANTIATE_TEST_SUITE_P(
    HostOptions, RefusedCommandLine,
    ::testing::Values(Refusal{{"--fast"}, "unknown option '--fast'"},
                      Refusal{{"stray"}, "unknown option 'stray'"},
                      Refusal{{"--frames"}, "--frames needs a value"},
                      Refusal{{"--frames", "ten"}, "--frames"}, Refusal{{"--frames", "0"}, "--frames"},
                      Refusal{{"--frames", "12x"}, "--frames"}, Refusal{{"--fps", "-5"}, "--fps"},
                      Refusal{{"--seed", "-1"}, "--seed"}, Refusal{{"--screenshot", ""}, "--screenshot"},
                      Refusal{{"--data-dir"}, "--data-dir needs"},
                      Refusal{{"--headless"}, "--headless needs --frames"},
                      Refusal{{"--screenshot", "a.png"}, "--screenshot needs --frames"},
                      Refusal{{"--drive"}, "--drive needs --headless"},
                      Refusal{{"--headless", "--drive", "--autoplay"}, "--drive takes its commands"},
                      Refusal{{"--server-port", "0"}, "--server-port"},
                      Refusal{{"--server-port", "70000"}, "--server-port"},
                      Refusal{{"--review-sheet", ""}, "--review-sheet"}));

} // namespace
