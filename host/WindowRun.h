#pragma once
#include "host/HostOptions.h"

namespace orbtangle {

// The desktop window on the real clock, with sound, the remembered window size, the keys, the
// hand cursor over buttons and the desktop's dialogs and browser. The exit status of the program.
int runWindow(const HostOptions& options);

} // namespace orbtangle
