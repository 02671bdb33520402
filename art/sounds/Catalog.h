#pragma once

#include "art/sounds/Audio.h"
#include "art/sounds/Levels.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SoundGen {

enum class Use { Effect, Loop };

// What a finished file must measure up to.
struct Target {
    Use use;
    double rmsDb;
    double minSeconds;
    double maxSeconds;
};

struct SoundFile {
    std::string_view file;
    std::string_view name;
    Audio (*render)();
    Target target;
};

// The nine effects, named by sound id, and the music loop.
std::span<const SoundFile> catalog();

// Rendered, cleaned up and brought to its target level.
Audio finished(const SoundFile& sound);

// Every way in which the measured file misses its target; empty when it is fine.
std::vector<std::string> problems(const SoundFile& sound, const Audio& audio, const Levels& levels);

} // namespace SoundGen
