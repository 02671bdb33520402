// The preference file as it lies on disk after anything (a crash, an editor, a disk fault): read
// key by key, and what the store then writes back reads back the same, with nothing ignored.
#include "engine/io/Prefs.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto contents = engine::Prefs::parse(text);
    if (!contents) {
        return 0;
    }
    const auto again = engine::Prefs::parse(engine::Prefs::format(contents->entries));
    if (!again || again->entries != contents->entries || !again->ignored.empty()) {
        std::abort();
    }
    return 0;
}
