#include "engine/Log.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/io/Paths.h"
#include "scene/pages/PageTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

using data::GameConfig;

namespace {

// The art catalog and the text faces are read once a run, so the scene without its art is
// played in a fresh run of this test alone (the threadsafe death-test style re-runs the program),
// which reports what went wrong on standard error and through its exit status.
class MissingArt : public pagetest::StageTest {
  protected:
    MissingArt() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    [[noreturn]] void playWithoutArt() {
        engine::LogCapture logged;
        engine::Paths::overrideDataPath(folder / "no-art");
        engine::HeadlessBackend backend(*world);
        auto& built = scene::buildGameScene(*world);
        backend.stepFrames(3);
        int faults = 0;
        for (int page : {GameConfig::LEVEL_INDEX, GameConfig::HIGH_INDEX, GameConfig::HELP_INDEX,
                         GameConfig::MAIN_INDEX}) {
            built.GoToPage(page);
            backend.stepFrames(40);
            if (!pages::PageEffectsManager::of(built)->CurGameView()) {
                std::cerr << "no page " << page << "\n";
                ++faults;
            }
        }
        if (!backend.stepAndCapture()) {
            std::cerr << "no picture\n";
            ++faults;
        }
        for (const std::string& line : logged.lines()) {
            if (line.find("failed") != std::string::npos) {
                std::cerr << line << "\n";
                ++faults;
            }
        }
        for (const char* face : {"font font1 ", "font font2 "}) {
            const auto times =
                std::count_if(logged.lines().begin(), logged.lines().end(), [face](const std::string& line) {
                    return line.find(face) != std::string::npos;
                });
            if (times != 1) {
                std::cerr << face << "reported " << times << " times\n";
                ++faults;
            }
        }
        // The child ends here without unwinding, so its scratch folder goes now.
        { const testsupport::ScratchFolder done(std::move(temp)); }
        std::exit(faults == 0 ? 0 : 1);
    }
};

TEST_F(MissingArt, EveryPageOpensAndDrawsWithOneLinePerMissingFace) {
    EXPECT_EXIT(playWithoutArt(), ::testing::ExitedWithCode(0), "");
}

} // namespace
