/*
 * Checks how an AudioSource on a scene object drives the installed AudioOutput. RecordingOutput
 * keeps two views of it: plays() records what was asked for, with volume, mute and stop state,
 * while its mixer holds the voices that are sounding. Time passes separately in the two:
 * world.step() advances the engine clock and object life, and output.render() consumes audio
 * frames. A clip therefore ends only when enough frames have been rendered.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/RecordingOutput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// The default 441 frames at 44100 Hz are 10 ms. A constant level lets a test read volume directly
// from any sample.
std::shared_ptr<const AudioClip> clip(const char* name, float level = 0.25f, std::size_t frames = 441) {
    return std::make_shared<const AudioClip>(name, std::vector<float>(frames, level), 44100, 1);
}

bool silent(const std::vector<float>& samples) {
    return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0; });
}

struct AudioSourceFixture : ::testing::Test {
    // Declared before the world and so destroyed after it: the sources can still reach the output
    // while they are torn down.
    RecordingOutput output{44100, 1};
    World world;
    SceneObject& object = world.create("Sound");
    AudioSource& source = object.addComponent<AudioSource>();

    // No matching removal is needed, because the destructor of an output uninstalls it.
    AudioSourceFixture() { AudioOutput::install(&output); }
};

TEST_F(AudioSourceFixture, OneShotsOverlap) {
    for (int i = 0; i < 10; ++i) {
        source.playOneShot(clip("click"), 1);
    }
    EXPECT_EQ(output.count("click"), 10u);
    EXPECT_EQ(output.mixer().voiceCount(), 10u);
    for (const PlayRecord& r : output.plays()) {
        EXPECT_TRUE(r.oneShot);
        EXPECT_EQ(r.source, "Sound");
    }
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceFixture, RecordsTheEngineTimeAndTheVolume) {
    // 30 steps give 0.5 seconds, so one step is 1/60 of a second.
    for (int i = 0; i < 30; ++i) {
        world.step();
    }
    source.setVolume(0.8f);
    source.playOneShot(clip("boom"), 0.5f);
    ASSERT_EQ(output.plays().size(), 1u);
    EXPECT_NEAR(output.plays()[0].time, 0.5, 1e-9);
    // Source volume and one-shot volume are multiplied: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(output.plays()[0].volume, 0.4f);
}

// The own clip has a single voice. The second play() stops the first and adds a new record, unlike
// one-shots, which pile up.
TEST_F(AudioSourceFixture, PlayRestartsTheOwnClip) {
    source.clip = clip("music");
    source.loop = true;
    source.play();
    source.play();
    ASSERT_EQ(output.plays().size(), 2u);
    EXPECT_FALSE(output.plays()[0].oneShot);
    EXPECT_TRUE(output.plays()[0].loop);
    EXPECT_TRUE(output.plays()[0].stopped);
    EXPECT_FALSE(output.plays()[1].stopped);
    EXPECT_EQ(output.mixer().voiceCount(), 1u);
}

TEST_F(AudioSourceFixture, StopSilencesTheOwnClipAndTheOneShots) {
    source.clip = clip("music");
    source.play();
    source.playOneShot(clip("click"));
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    for (const PlayRecord& r : output.plays()) {
        EXPECT_TRUE(r.stopped) << r.clip;
    }
    EXPECT_TRUE(silent(output.render(100)));
}

// The clip has 10 frames and 20 are rendered, so it ends by itself before stop() is called. Its
// record must not claim that it was cut off.
TEST_F(AudioSourceFixture, OneShotsThatHaveEndedAreNotMarkedStopped) {
    source.playOneShot(clip("click", 0.25f, 10));
    output.render(20);
    source.stop();
    EXPECT_FALSE(output.plays()[0].stopped);
}

// A muted voice keeps advancing: 50 of 100 frames pass in silence, the other 50 are heard after
// unmuting, and then the clip is over.
TEST_F(AudioSourceFixture, MutedSourceStillPlaysInSilence) {
    source.setMute(true);
    source.playOneShot(clip("click", 0.25f, 100));
    ASSERT_EQ(output.plays().size(), 1u);
    EXPECT_TRUE(output.plays()[0].muted);
    EXPECT_TRUE(silent(output.render(50)));
    source.setMute(false);
    const auto rest = output.render(50);
    EXPECT_EQ(rest.front(), 0.25f);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceFixture, VolumeChangesReachPlayingSounds) {
    source.playOneShot(clip("click", 0.5f), 0.5f);
    EXPECT_EQ(output.render(1)[0], 0.25f);
    // The new volume applies from the next frame and is not capped at 1: 0.5 * 0.5 * 2 = 0.5.
    source.setVolume(2);
    EXPECT_EQ(output.render(1)[0], 0.5f);
}

TEST_F(AudioSourceFixture, LoopingOwnClipKeepsPlaying) {
    source.clip = clip("music", 0.25f, 100);
    source.loop = true;
    source.play();
    // 1000 frames are ten passes through the clip of 100.
    const auto samples = output.render(1000);
    EXPECT_EQ(samples.back(), 0.25f);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceFixture, PlayOnAwakeStartsWithTheObject) {
    source.clip = clip("music");
    source.playOnAwake = true;
    // Setting playOnAwake starts nothing by itself; the sound begins with the first step of the
    // world.
    EXPECT_EQ(output.count("music"), 0u);
    world.step();
    EXPECT_EQ(output.count("music"), 1u);
}

TEST_F(AudioSourceFixture, SoundsEndWithTheirObject) {
    source.clip = clip("music");
    source.play();
    object.destroy();
    world.step();
    EXPECT_TRUE(output.plays()[0].stopped);
    EXPECT_EQ(output.mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceFixture, EmptyClipIsRecordedButNotHeard) {
    // The clip has no samples, and its rate and channel count are 0. The request is still
    // recorded, but no voice starts.
    source.playOneShot(std::make_shared<const AudioClip>("broken", std::vector<float>{}, 0, 0));
    EXPECT_EQ(output.count("broken"), 1u);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSourceWithoutOutput, IsSilentAndHarmless) {
    // Relies on every earlier test having taken its output down. All calls on the source must work
    // without one.
    ASSERT_EQ(AudioOutput::installed(), nullptr);
    World world;
    auto& source = world.create("Sound").addComponent<AudioSource>();
    source.clip = clip("music");
    source.play();
    source.playOneShot(clip("click"));
    source.setMute(true);
    source.setVolume(0.5f);
    EXPECT_FALSE(source.isPlaying());
    source.stop();
}

TEST(AudioOutput, DestroyingTheInstalledOutputUninstallsIt) {
    {
        RecordingOutput output;
        AudioOutput::install(&output);
        EXPECT_EQ(AudioOutput::installed(), &output);
    }
    EXPECT_EQ(AudioOutput::installed(), nullptr);
}

} // namespace

// A bot playing for days plays millions of sounds: the record keeps the latest ones and counts
// all of them.
TEST(RecordingOutputTest, KeepsTheLatestPlaysAndCountsEveryOne) {
    RecordingOutput output{44100, 1};
    const auto click = clip("click");
    const auto boom = clip("boom");
    // Ten more than are kept, so the plays with times 0 to 9 drop out and the oldest one left has
    // time 10.
    const std::size_t total = RecordingOutput::KeptPlays + 10;
    for (std::size_t i = 0; i < total; ++i) {
        output.play({.clip = i % 2 == 0 ? click : boom, .time = static_cast<double>(i), .source = "Sound"});
    }

    ASSERT_EQ(output.plays().size(), RecordingOutput::KeptPlays);
    EXPECT_DOUBLE_EQ(output.plays().front().time, 10.0);
    EXPECT_DOUBLE_EQ(output.plays().back().time, static_cast<double>(total - 1));
    EXPECT_EQ(output.count("click") + output.count("boom"), total);
    // Even numbers play the click, so it gets exactly half only while total is even, which
    // requires KeptPlays to be even too.
    EXPECT_EQ(output.count("click"), total / 2);

    output.clear();
    EXPECT_TRUE(output.plays().empty());
    EXPECT_EQ(output.count("click"), 0u);
}
