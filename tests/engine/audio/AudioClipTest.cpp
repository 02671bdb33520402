/*
 * Checks how WAV data becomes an AudioClip, from memory or from a file, and how a clip played from
 * its file compares with one held in memory. The second argument of AudioClip::load() is the size
 * limit that decides between the two, so tests pass a small one to force streaming. The held clip
 * serves as the reference: both are played through a Mixer and the outputs compared. Input that
 * cannot be used gives an empty clip and a log line, never a null pointer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Log.h"
#include "engine/MemoryTally.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/WavBytes.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;
using wavtest::Wav;

namespace {

struct GoodCase {
    const char* label;
    Wav wav;
    int channels;
    int sampleRate;
    std::vector<float> samples;
};

// 16-bit values are divided by 32768: 16384 gives 0.5, -32768 gives -1, and 32767 stays just below
// 1. Float data is taken as it is. Stereo samples are interleaved, so four values make two frames.
std::vector<GoodCase> goodCases() {
    std::vector<GoodCase> cases;
    cases.push_back({"16-bit mono", Wav().pcm16({0, 16384, -32768}), 1, 44100, {0, 0.5f, -1}});
    Wav stereo(1, 2, 22050);
    cases.push_back({"16-bit stereo",
                     stereo.pcm16({8192, -8192, 32767, 0}),
                     2,
                     22050,
                     {0.25f, -0.25f, 32767 / 32768.0f, 0}});
    Wav floats(3, 1, 44100, 32);
    cases.push_back({"float mono", floats.float32({0.125f, -0.75f}), 1, 44100, {0.125f, -0.75f}});
    Wav floatStereo(3, 2, 48000, 32);
    cases.push_back({"float stereo", floatStereo.float32({0.5f, -0.5f}), 2, 48000, {0.5f, -0.5f}});
    Wav extensible;
    extensible.extensible = true;
    cases.push_back({"extensible header", extensible.pcm16({-16384}), 1, 44100, {-0.5f}});
    Wav padded;
    // Three bytes long. RIFF pads chunks to an even length, so a reader that forgets the pad byte
    // misses the data chunk behind it.
    padded.extraChunk = "odd";
    cases.push_back({"odd chunk before the data", padded.pcm16({16384}), 1, 44100, {0.5f}});
    return cases;
}

TEST(AudioClip, ReadsTheWavFormatsItKnows) {
    for (const GoodCase& c : goodCases()) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        auto clip = AudioClip::fromWav("clip", c.wav.bytes());
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->sampleRate(), c.sampleRate);
        // Exact comparison works because each expected value is a fraction over a power of two,
        // which a float holds without rounding.
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_EQ(clip->frames(), c.samples.size() / static_cast<std::size_t>(c.channels));
    }
}

TEST(AudioClip, BadFilesGiveAnEmptyClipAndALogLine) {
    auto truncated = Wav().pcm16({1, 2, 3, 4}).bytes();
    // Four samples take 8 bytes; cutting 3 leaves 5, while the header still announces 8.
    truncated.resize(truncated.size() - 3);
    auto noData = Wav().bytes();
    // Without samples the data chunk is just its 8-byte header, so this removes the chunk
    // entirely.
    noData.resize(noData.size() - 8);
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
        {"nothing", {}},
        {"not a riff file", {'J', 'U', 'N', 'K', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}},
        {"truncated data", truncated},
        {"no data chunk", noData},
        {"8-bit", Wav(1, 1, 44100, 8).bytes()},
        {"three channels", Wav(1, 3).pcm16({1, 2, 3}).bytes()},
        {"24-bit", Wav(1, 1, 44100, 24).bytes()},
    };
    // From memory, and from a file both held and streamed: each reads the chunks its own way.
    const testsupport::ScratchFolder folder("audio-clip-bad");
    const auto fromFile = [&](const std::vector<std::uint8_t>& bytes, std::size_t streamedBytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // load() opens it.
        std::ofstream(folder / "broken.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return AudioClip::load(folder / "broken.wav", streamedBytes);
    };
    // A refused clip is still a usable object that keeps its name. The file is called broken.wav
    // so that all three ways give the same name.
    const auto expectRefused = [](const std::function<std::shared_ptr<const AudioClip>()>& make) {
        LogCapture log;
        const auto clip = make();
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->name(), "broken");
        EXPECT_TRUE(log.contains("broken"));
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        expectRefused([&] { return AudioClip::fromWav("broken", bytes); });
        expectRefused([&] { return fromFile(bytes, AudioClip::StreamedBytes); });
        // A limit of 0 sends even these tiny files down the streaming path.
        expectRefused([&] { return fromFile(bytes, 0); });
    }
}

TEST(AudioClip, LoadsFromAFileUnderItsStem) {
    const testsupport::ScratchFolder folder("audio-clip");
    const auto bytes = Wav().pcm16({16384, 0}).bytes();
    std::ofstream(folder / "clip3.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    auto clip = AudioClip::load(folder / "clip3.wav");
    EXPECT_EQ(clip->name(), "clip3");
    EXPECT_EQ(clip->frames(), 2u);

    // Starts capturing after the good load, so the line found can only come from the missing file.
    LogCapture log;
    auto missing = AudioClip::load(folder / "missing.wav");
    EXPECT_TRUE(missing->empty());
    EXPECT_TRUE(log.contains("missing.wav"));
}

void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Longer than a reader's block, so playing it crosses blocks and the loop's seam.
Wav longTone(std::uint16_t encoding, std::uint16_t channels, std::uint16_t bits) {
    Wav wav(encoding, channels, 22050, bits);
    // The index counts single samples, not frames, so left and right differ and swapped channels
    // would be noticed.
    for (int i = 0; i < 20011 * channels; ++i) {
        const double level = 0.9 * std::sin(i * 0.011);
        if (bits == 16) {
            wav.pcm16({static_cast<std::int16_t>(std::lround(level * 32767))});
        } else {
            wav.float32({static_cast<float>(level)});
        }
    }
    return wav;
}

std::vector<float> played(std::shared_ptr<const AudioClip> clip, std::size_t frames) {
    // The clip has 22050 frames a second and the mixer 48000, so playing also resamples. 50000
    // output frames use about 22969 clip frames, more than the 20011 there are, which makes the
    // loop wrap once.
    Mixer mixer(48000, 2);
    mixer.start(std::move(clip), 0.5f, true, false);
    std::vector<float> out(frames * 2);
    mixer.render(out);
    return out;
}

TEST(AudioClip, ALongClipStaysInItsFileAndSoundsAsIfHeld) {
    const testsupport::ScratchFolder folder("audio-stream");
    const std::vector<std::pair<const char*, Wav>> cases{
        {"16-bit stereo", longTone(1, 2, 16)},
        {"float mono", longTone(3, 1, 32)},
    };
    for (const auto& [label, wav] : cases) {
        SCOPED_TRACE(label);
        const auto bytes = wav.bytes();
        writeFile(folder / "music.wav", bytes);
        const auto held = AudioClip::fromWav("music", bytes);
        // Either file holds 20011 * 4 = 80044 bytes of sound, far above the limit of 1000.
        const auto streamed = AudioClip::load(folder / "music.wav", 1000);
        ASSERT_TRUE(streamed->streamed());
        EXPECT_FALSE(held->streamed());
        EXPECT_EQ(streamed->frames(), held->frames());
        EXPECT_EQ(streamed->samples(), held->samples());
        // Past the end: the loop wraps while reading block after block.
        const auto heard = played(streamed, 50000);
        const auto expected = played(held, 50000);
        for (std::size_t i = 0; i < heard.size(); ++i) {
            ASSERT_FLOAT_EQ(heard[i], expected[i]) << i;
        }
    }
}

// What the memory benchmark counts as sound: a held clip's samples, a streamed one's block.
TEST(AudioClip, AStreamedClipHoldsOnlyTheBlockItIsPlaying) {
    const testsupport::ScratchFolder folder("audio-stream-held");
    const auto bytes = longTone(1, 2, 16).bytes();
    writeFile(folder / "music.wav", bytes);
    // Only differences from this value are compared, so sound already counted elsewhere does not
    // matter.
    const std::size_t before = MemoryTally::now(MemoryUse::Sound);
    const auto held = AudioClip::fromWav("music", bytes);
    // A held 16-bit clip stays 16-bit in memory: 20011 * 2 * 2 = 80044 bytes, half of what floats
    // would take.
    EXPECT_EQ(MemoryTally::now(MemoryUse::Sound) - before, 20011u * 2 * sizeof(std::int16_t));
    const auto streamed = AudioClip::load(folder / "music.wav", 1000);
    // Runs at the clip's own rate, so 30000 output frames go past the 20011 of the clip and round
    // the loop.
    Mixer mixer(22050, 2);
    mixer.start(streamed, 1, true, false);
    std::vector<float> out(30000 * 2);
    mixer.render(out);
    const std::size_t whileStreaming = MemoryTally::now(MemoryUse::Sound) - before;
    EXPECT_GT(whileStreaming, 20011u * 2 * sizeof(std::int16_t));
    // The held clip is still counted, so streaming may add at most one block of 8192 stereo float
    // frames, 65536 bytes. Loading the whole clip as floats would add 160088.
    EXPECT_LE(whileStreaming, 20011u * 2 * sizeof(std::int16_t) + 8192 * 2 * sizeof(float));
}

TEST(AudioClip, AStreamedClipWhoseFileIsGonePlaysSilence) {
    const testsupport::ScratchFolder folder("audio-stream-gone");
    writeFile(folder / "music.wav", longTone(1, 2, 16).bytes());
    const auto streamed = AudioClip::load(folder / "music.wav", 1000);
    // The file is cut only after load() has accepted it, so the failure shows up while playing,
    // where an error must come out as zeros.
    std::filesystem::resize_file(folder / "music.wav", 100);
    for (float sample : played(streamed, 30000)) {
        ASSERT_EQ(sample, 0.0f);
    }
}

TEST(AudioClip, DurationFollowsTheSampleRate) {
    // The vector counts samples over both channels: 44100 values are 22050 frames, one second at
    // this rate.
    AudioClip clip("tone", std::vector<float>(22050 * 2), 22050, 2);
    EXPECT_EQ(clip.frames(), 22050u);
    EXPECT_DOUBLE_EQ(clip.seconds(), 1.0);
}

} // namespace
