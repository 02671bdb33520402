#include "engine/core/AppInfo.h"

namespace {

// Installed before any test runs, as the host installs it before the game starts.
[[maybe_unused]] const bool appInstalled = [] {
    engine::AppInfo::use({"orbtangle", "Orbtangle", {480, 800}, ORBTANGLE_ASSET_DIR});
    return true;
}();

} // namespace
