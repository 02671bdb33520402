/*
 * Checks that one call to scene::resetProcessState returns the class-wide values to their starting
 * state. Each case pairs a change with a question whether the value is fresh, and the same test
 * runs for every case: reset, confirm fresh, change, confirm changed, reset, confirm fresh again.
 * The values are shared by the whole process, so the fixture resets them once more when a test
 * ends.
 */
#include "scene/ProcessState.h"

#include "core/display/DisplaySettings.h"
#include "core/display/ScreenAdaptation.h"
#include "core/display/SimpleButton.h"
#include "core/utils/CoordinateSystem.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "platform/StageGameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::LevelConfig;
using net::PhoneInterface;
using net::UHttp;
using platform::StageGameData;

namespace {

using Corvel::Core::Display::DisplaySettings;
using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Utils::CoordinateSystem;

// A class-wide value, changed the way a test or a run would change it, and read back.
struct ClassWideCase {
    // Also becomes part of the test's name, so it must be unique and made of letters and digits.
    std::string label;
    std::function<void()> change;
    // True only while the value stands as it does at the start of a run.
    std::function<bool()> fresh;
};

void PrintTo(const ClassWideCase& c, std::ostream* out) {
    *out << c.label;
}

class ProcessStateTest : public ::testing::TestWithParam<ClassWideCase> {
  protected:
    // Runs even when an ASSERT has left the test body early, so a changed value does not reach the
    // next test.
    ~ProcessStateTest() override { scene::resetProcessState(); }
};

TEST_P(ProcessStateTest, OneCallPutsTheValueBack) {
    // Earlier tests in the same process may have left values behind, so the starting point is made
    // here and not assumed.
    scene::resetProcessState();
    ASSERT_TRUE(GetParam().fresh()) << "fresh before any change";
    GetParam().change();
    // Without this check, a change that had no effect would let the last check pass without
    // testing the reset.
    ASSERT_FALSE(GetParam().fresh()) << "the change shows";
    scene::resetProcessState();
    EXPECT_TRUE(GetParam().fresh());
}

// The answers do not matter: the case only compares which settings object is current, by address.
class OtherSettings final : public DisplaySettings {
  public:
    bool portrait() const override { return false; }
    bool debug() const override { return false; }
    void recordScreenFit(bool, bool) override {}
};
// Lives as long as the program, so the pointer given to DisplaySettings::use stays valid however
// long it is kept.
OtherSettings otherSettings;

// The lambdas touch the class-wide values only when a test runs, not while the list is built
// during static initialisation. The debug case flips the switch away from DebugBuild, so its
// change shows in a debug build and in a release build alike.
INSTANTIATE_TEST_SUITE_P(
    ClassWide, ProcessStateTest,
    ::testing::Values(
        ClassWideCase{"ScreenAdaptation", [] { ScreenAdaptation::clip_flash_height = 40; },
                      [] { return ScreenAdaptation::clip_flash_height == 0 && !ScreenAdaptation::canDraw; }},
        ClassWideCase{"CoordinateSystem", [] { CoordinateSystem::Reinit(640, 480); },
                      [] {
                          // Both sizes must be 0 again, so one value left over from the 640 x 480
                          // set-up is enough to fail.
                          return CoordinateSystem::Flash_Clip_width == 0 &&
                                 CoordinateSystem::Engine_Clip_Height == 0;
                      }},
        ClassWideCase{"SimpleButton", [] { SimpleButton::_button_downframe = 5; },
                      [] { return SimpleButton::_button_downframe == 2; }},
        ClassWideCase{"ChildCounter", [] { Corvel::Core::Display::DisplayObject::OBEJCT_ID = 12; },
                      [] { return Corvel::Core::Display::DisplayObject::OBEJCT_ID == 0; }},
        ClassWideCase{"DisplaySettings", [] { DisplaySettings::use(&otherSettings); },
                      [] { return &DisplaySettings::current() == &GameData::getInstance(); }},
        ClassWideCase{"GameData", [] { GameData::getInstance().local_config_version = 9; },
                      [] { return GameData::getInstance().local_config_version == 0; }},
        ClassWideCase{"GameConfig", [] { GameConfig::GEMNUM = 30; }, [] { return GameConfig::GEMNUM == 0; }},
        ClassWideCase{"LevelConfig", [] { LevelConfig::current_level = 7; },
                      [] { return LevelConfig::current_level == -1; }},
        ClassWideCase{"Constant", [] { Constant::setGameServerHost("http://example.test"); },
                      [] {
                          // The host text and the mark that a host was given are separate state,
                          // and a reset must restore both.
                          return Constant::GameServerHost == Constant::DefaultGameServer &&
                                 !Constant::gameServerHostGiven();
                      }},
        ClassWideCase{"DebugSwitch", [] { GameData::IsDebug = !GameData::DebugBuild; },
                      [] { return GameData::IsDebug == GameData::DebugBuild; }},
        ClassWideCase{"ExchangeLimits", [] { PhoneInterface::setTransferLimits({.maxBodyBytes = 1}); },
                      [] { return PhoneInterface::transferLimits().maxBodyBytes == 256u * 1024u; }},
        ClassWideCase{
            "DownloadLimits", [] { UHttp::setTransferLimits({.maxBodyBytes = 1}); },
            [] { return UHttp::transferLimits().maxBodyBytes == engine::HttpOptions{}.maxBodyBytes; }},
        ClassWideCase{"BridgeFactory",
                      [] {
                          // The case only asks whether a factory is set, so this one is never run.
                          // Throwing also spares it from having a bridge to return.
                          StageGameData::bridgeFactory = [](engine::SceneObject&,
                                                            std::int32_t) -> PhoneInterface& {
                              throw std::logic_error("not called");
                          };
                      },
                      [] { return !StageGameData::bridgeFactory; }}),
    [](const ::testing::TestParamInfo<ClassWideCase>& c) { return c.param.label; });

} // namespace
