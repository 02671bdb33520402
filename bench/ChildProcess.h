#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace benchsupport {

struct ChildRun {
    double seconds = 0;
    // Until the child's first line on standard output: its first frame is on the screen.
    double firstFrameSeconds = 0;
    // User and system time: steadier than the wall clock on a busy machine.
    double cpuSeconds = 0;
    double peakMb = 0;
    // What the child wrote on standard output.
    std::string output;
    bool ok = false;
};

// Runs `program` with `args` to its end, its standard error thrown away.
ChildRun runProgram(const std::filesystem::path& program, std::vector<std::string> args);

std::filesystem::path thisProgram();

} // namespace benchsupport
