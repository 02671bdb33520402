#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace artgen {

// A text the game shows, as written in its source: the string literals (or the string
// constants named) among the arguments of the calls that put words on screen.
struct ShownText {
    std::filesystem::path file;
    int line = 0;
    std::string text;
};

// Every shown text of the sources.
std::vector<ShownText> shownTexts(const std::vector<std::filesystem::path>& sources);

// Reads fonts.json in the folder and returns one problem per text that uses a character
// missing from a face's glyph order.
std::vector<std::string> checkShownTexts(const std::filesystem::path& directory,
                                         const std::vector<ShownText>& texts);

} // namespace artgen
