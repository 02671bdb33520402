#pragma once

namespace engine {

// The pages of code and read-only data that the program and its libraries map from their files.
// They stay resident once touched, though most serve only start-up or a transfer long done;
// letting them go costs nothing lasting, as the next use reads them back from the file (the page
// cache, mostly) exactly as they were. Only segments that are never written are let go: the
// relocated and writable ones hold the program's state. Elsewhere than on Linux it does nothing.
namespace CodePages {

// Lets the pages of every mapped segment that is never written go; those in use come back at
// their next touch. Safe at any moment on any thread.
void release();

} // namespace CodePages
} // namespace engine
