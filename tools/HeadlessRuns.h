#pragma once
#include "host/HostOptions.h"

namespace orbtangle {

// The runs without a window, each on the virtual clock: a number of frames (with a screenshot
// of the last), drive mode, the bot, or the review sheet. The exit status of the program.
int runHeadless(const HostOptions& options);

} // namespace orbtangle
