#pragma once

#include "art/sounds/Audio.h"

#include <filesystem>

namespace SoundGen {

// 16-bit PCM at SampleRate. Both throw std::runtime_error on a file they cannot write or read.
void writeWav(const std::filesystem::path& path, const Audio& audio);
Audio readWav(const std::filesystem::path& path);

} // namespace SoundGen
