#pragma once
#include "core/HeadlessTestSupport.h"
#include "data/Constant.h"
#include "data/GameData.h"

namespace windows_test {

using headless_test::FrameStep;

// The headless world of the framework tests on a fresh game data in portrait.
class HeadlessTest : public headless_test::HeadlessTest {
  protected:
    HeadlessTest() {
        data::GameData::resetInstance();
        data::GameData::getInstance().ScreenMode = data::Constant::PORTRAIR;
    }
};

} // namespace windows_test
