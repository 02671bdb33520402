#pragma once

namespace Corvel::Core {

// Every class-wide value of the framework as a fresh process has it: screen adaptation,
// coordinates, button frames, the child counter, the call-by-name controller, and the display
// settings back to their defaults. Tests run it between cases.
void resetProcessState();

} // namespace Corvel::Core
