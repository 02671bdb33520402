/*
 * Shows a window that closes itself once ShowSeconds have passed on the world clock, and sends
 * CloseNoMore to the page from its exit hook.
 */
#include "game/Nomorewin.h"

#include "engine/core/World.h"

namespace game {

void Nomorewin::init() {
    Init(0, {});
}

void Nomorewin::WindowsIn(const std::string&) {
    hideWaiting = true;
    const float hideAt = world().time() + ShowSeconds;
    world().startRoutine(*this, [this, hideAt] {
        if (!hideWaiting) {
            return true;
        }
        if (world().time() < hideAt) {
            return false;
        }
        hideWaiting = false;
        HideWindow("test");
        return true;
    });
}

void Nomorewin::WindowsOut(const std::string&) {
    reportToPage("CloseNoMore");
}

void Nomorewin::Dispose() {
    // The waiting routine finds the flag cleared on its next run and ends without calling
    // HideWindow.
    hideWaiting = false;
    GameWindow::Dispose();
}

} // namespace game
