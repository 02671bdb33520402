#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// Every image the game's templates refer to.
const std::vector<std::string>& requiredImages();

// Reads manifest.json and fonts.json in the folder and returns every problem found: missing
// images, PNGs that do not decode or differ from their stated size, sheets that do not divide
// into their frames, font tables of the wrong length.
std::vector<std::string> checkAssets(const std::filesystem::path& directory);

} // namespace artgen
