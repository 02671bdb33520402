/*
 * Writes the in-memory files back through Emscripten's FS.syncfs, one run at a time, with the
 * state kept on the Module object that both script functions share.
 */
#include "engine/web/WebStorage.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, engine_flush_storage, (), {
    var sync = Module.engineStorage || (Module.engineStorage = { busy: false, again: false });
    if (sync.busy) {
        sync.again = true;
        return;
    }
    sync.busy = true;
    var write = function() {
        FS.syncfs(false, function(error) {
            if (error) console.warn('saving the user folder failed: ' + error);
            // Three requests during one run set the same flag and cost one further run; busy stays
            // set until that ends.
            if (sync.again) {
                sync.again = false;
                write();
            } else {
                sync.busy = false;
            }
        });
    };
    write();
});

EM_JS(int, engine_storage_flushing, (), {
    return Module.engineStorage && Module.engineStorage.busy ? 1 : 0;
});
// clang-format on

namespace engine {

void WebStorage::flush() {
    engine_flush_storage();
}

bool WebStorage::flushing() {
    return engine_storage_flushing() != 0;
}

} // namespace engine
