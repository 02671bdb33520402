/*
 * Gives the engine the game's names, window size and asset folder.
 */
#include "host/DesktopApp.h"

namespace orbtangle {

engine::AppInfo desktopApp() {
    return {"orbtangle", "Orbtangle", {480, 800}, ORBTANGLE_ASSET_DIR};
}

} // namespace orbtangle
