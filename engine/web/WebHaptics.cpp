#include "engine/web/WebHaptics.h"

#include <emscripten/emscripten.h>

// clang-format off
// A browser may refuse (no gesture yet, or vibration switched off): that is its answer, not an error.
EM_JS(void, engine_vibrate, (int milliseconds), {
    if (typeof navigator.vibrate === 'function') navigator.vibrate(milliseconds);
});
// clang-format on

namespace engine {

void WebHaptics::vibrate(std::chrono::milliseconds length) {
    engine_vibrate(static_cast<int>(length.count()));
}

} // namespace engine
