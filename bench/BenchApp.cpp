#include "engine/core/AppInfo.h"
#include "host/DesktopApp.h"

namespace {

// Installed before the benchmarks run, as the program installs it before the game starts.
[[maybe_unused]] const bool appInstalled = [] {
    engine::AppInfo::use(orbtangle::desktopApp());
    return true;
}();

} // namespace
