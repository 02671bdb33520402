/*
 * Returns the class-wide state of the framework and the game to its starting values, one owner
 * after another.
 */
#include "scene/ProcessState.h"

#include "core/utils/ProcessState.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "net/PhoneInterface.h"
#include "net/UHttp.h"
#include "platform/StageGameData.h"
#include "windows/FileReader.h"
#include "windows/WindowsBase.h"

using data::Constant;
using data::GameData;
using net::PhoneInterface;
using net::UHttp;
using platform::StageGameData;

namespace scene {

void resetProcessState() {
    Corvel::Core::resetProcessState();
    GameData::resetInstance();
    // Set apart from the instance, back to the build's own default.
    GameData::IsDebug = GameData::DebugBuild;
    Constant::reset();
    PhoneInterface::reset();
    UHttp::reset();
    StageGameData::reset();
    windows::WindowsBase::reset();
    // Removes the installed file loader; a new scene has to set its own.
    windows::setFileReaderFactory(nullptr);
}

} // namespace scene
