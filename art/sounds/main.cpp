// Renders the game's sound effects and music loop, or checks files rendered before.
#include "art/sounds/Catalog.h"
#include "art/sounds/Levels.h"
#include "art/sounds/Wav.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <span>
#include <string_view>

namespace {

using namespace SoundGen;
namespace fs = std::filesystem;

// Exit codes besides 0: 1 when a check finds a problem in at least one sound, 2 when the run
// itself could not be done, through wrong arguments, an exception or a sounds.json that cannot be
// written.
constexpr int Failed = 1;
constexpr int Unusable = 2;

// Leaves the line open, because check appends its verdict while render only ends it. setw holds
// for one value, but fixed and setprecision stick to the stream, so the precision is set again
// wherever the number of decimals changes.
void printLevels(std::ostream& out, const SoundFile& sound, const Audio& audio, const Levels& levels) {
    out << std::left << std::setw(10) << sound.file << std::setw(16) << sound.name << std::right << std::fixed
        << std::setprecision(3) << std::setw(7) << levels.seconds << " s  " << audio.channels << " ch  peak "
        << std::setprecision(2) << std::setw(6) << levels.peakDb << " dBFS  RMS " << std::setw(6)
        << levels.rmsDb << " dBFS";
    if (sound.target.use == Use::Loop) {
        out << "  seam step " << std::setprecision(4) << levels.seamStep << " (ordinary step "
            << levels.ordinaryStep << ")";
    }
}

// Writes no comma or newline after the brace, since only render knows whether another entry
// follows. The strings go out unescaped, so a catalog file or name must hold no quote or
// backslash.
void writeJsonEntry(std::ostream& out, const SoundFile& sound, const Audio& audio, const Levels& levels) {
    out << "    {\"file\": \"" << sound.file << "\", \"name\": \"" << sound.name
        << "\", \"channels\": " << audio.channels << std::fixed << std::setprecision(3)
        << ", \"duration_s\": " << levels.seconds << std::setprecision(2)
        << ", \"peak_dbfs\": " << levels.peakDb << ", \"rms_dbfs\": " << levels.rmsDb;
    if (sound.target.use == Use::Loop) {
        out << ", \"loop\": true, \"seam_step\": " << std::setprecision(5) << levels.seamStep;
    }
    out << "}";
}

int render(const fs::path& folder) {
    fs::create_directories(folder);
    // A failed open does not throw: the stream keeps its failed state through the writes below,
    // and the test after the loop reports it.
    std::ofstream json(folder / "sounds.json");
    json << "{\n  \"sample_rate\": " << SampleRate << ",\n  \"sounds\": [\n";
    const std::span<const SoundFile> sounds = catalog();
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SoundFile& sound = sounds[i];
        const fs::path path = folder / sound.file;
        writeWav(path, finished(sound));
        // Measured from the written file, so the figures are those of the 16-bit samples.
        const Audio written = readWav(path);
        const Levels levels = measure(written);
        writeJsonEntry(json, sound, written, levels);
        // JSON allows no comma after the last entry: of three sounds, 0 and 1 get one and 2 gets
        // only the newline.
        json << (i + 1 < sounds.size() ? ",\n" : "\n");
        printLevels(std::cout, sound, written, levels);
        std::cout << '\n';
    }
    json << "  ]\n}\n";
    if (!json) {
        std::cerr << "cannot write " << (folder / "sounds.json").string() << '\n';
        return Unusable;
    }
    return 0;
}

// Goes on after a failed sound, so one run reports the problems of them all. A file that cannot be
// read is different: readWav throws, the remaining sounds go unchecked and main returns 2.
int check(const fs::path& folder) {
    int result = 0;
    for (const SoundFile& sound : catalog()) {
        const Audio audio = readWav(folder / sound.file);
        const Levels levels = measure(audio);
        printLevels(std::cout, sound, audio, levels);
        const auto found = problems(sound, audio, levels);
        std::cout << (found.empty() ? "  ok\n" : "  FAILED\n");
        for (const std::string& problem : found) {
            std::cout << "    " << problem << '\n';
            result = Failed;
        }
    }
    return result;
}

int usage() {
    std::cerr << "usage: orbtangle_soundgen FOLDER          render every sound into FOLDER\n"
                 "       orbtangle_soundgen --check FOLDER  check the sounds in FOLDER\n";
    return Unusable;
}

} // namespace

int main(int argc, char** argv) {
    const std::span<char*> args(argv, static_cast<std::size_t>(argc));
    try {
        // args[0] is the program, so size 2 means one argument. A lone --check falls through to
        // the usage text instead of being taken as a folder to render into.
        if (args.size() == 2 && std::string_view(args[1]) != "--check") {
            return render(args[1]);
        }
        if (args.size() == 3 && std::string_view(args[1]) == "--check") {
            return check(args[2]);
        }
        return usage();
    } catch (const std::exception& error) {
        std::cerr << "orbtangle_soundgen: " << error.what() << '\n';
        return Unusable;
    }
}
