/*
 * Checks the effect and music managers by what reaches a recording audio output, with nothing
 * played on a device. One fixture gives the effect manager short named tones and tests its timing
 * rules; the other writes small WAV files and tests loading and music. Time advances only when the
 * world is stepped, so waits and delays are exact to a frame. A play is a record with a clip name,
 * a volume and flags, which lets tests tell a dropped sound from a muted or stopped one.
 */
#include "data/GameConfig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RecordingOutput.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "sound/MusicManage.h"
#include "sound/SoundManage.h"
#include "tests/support/ScratchFolder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using data::GameConfig;
using sound::MusicManage;
using sound::SoundManage;

namespace {

using ::testing::ElementsAre;

constexpr double FrameStep = 1.0 / 60.0;

std::shared_ptr<const engine::AudioClip> toneNamed(const std::string& name) {
    // 4410 samples at 44100 per second make a tenth of a second of mono sound. The name is what
    // the output's counts are matched against.
    return std::make_shared<const engine::AudioClip>(name, std::vector<float>(4410, 0.25f), 44100, 1);
}

// An effect manager on its own scene object in a headless world, heard by the recording output.
class SoundManageTest : public ::testing::Test {
  protected:
    SoundManageTest() {
        // The output and the clips are in place before the step that starts the manager.
        engine::AudioOutput::install(&output);
        world.clock().useVirtual(FrameStep);
        manager.ButtonClip = toneNamed("button");
        manager.HurryUpClip = toneNamed("hurry");
        manager.WrongClip = toneNamed("wrong");
        world.step(); // the manager starts
    }
    // The output is installed globally but owned by this fixture, so it is taken out before the
    // member is destroyed.
    ~SoundManageTest() override { engine::AudioOutput::install(nullptr); }

    void runFor(double seconds) {
        const double until = world.clock().now() + seconds;
        // Half a frame of tolerance absorbs rounding. For 0.2 s that means 12 steps: if the sum of
        // 12 frames falls just short of 0.2, a thirteenth step is still not taken.
        while (world.clock().now() + FrameStep / 2 < until) {
            world.step();
        }
    }

    // Declared before the world so that it outlives it. The references further down are
    // initialised in order, which puts the audio source on the object before the manager.
    engine::RecordingOutput output{44100, 1};
    engine::World world;
    engine::SceneObject& object = world.create("Sound");
    engine::AudioSource& source = object.addComponent<engine::AudioSource>();
    SoundManage& manager = object.addComponent<SoundManage>();
};

TEST_F(SoundManageTest, WaitedSoundPlaysOnceWithinItsWaitAndAgainAfterIt) {
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);
    // The wait is 0.5 s. The repeat at 0.2 s is dropped, and the one at 0.6 s plays again.
    runFor(0.2);
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);
    EXPECT_EQ(output.count("hurry"), 1u);

    runFor(0.4);
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);

    EXPECT_EQ(output.count("hurry"), 2u);
}

TEST_F(SoundManageTest, TenPlaysInOneFrameOverlap) {
    for (int i = 0; i < 10; ++i) {
        // With a wait of 0 nothing holds the id back, so each call gets a voice of its own.
        manager.PlaySound(GameConfig::ButtonClip, 1, 0, 0);
    }

    EXPECT_EQ(output.count("button"), 10u);
    EXPECT_EQ(output.mixer().voiceCount(), 10u);
}

TEST_F(SoundManageTest, IdsOutsideTheNineDoNothing) {
    // 0 and 10 sit just outside the valid range of 1 to 9. Each id is also tried with a wait,
    // because an unknown id must not leave an entry among the waiting sounds.
    for (int id : {0, 10, -1}) {
        manager.PlaySound(id, 1, 0, 0);
        manager.PlaySound(id, 1, 0.5f, 0);
    }

    EXPECT_TRUE(output.plays().empty());
    EXPECT_TRUE(manager.WaitHash->empty());
}

TEST_F(SoundManageTest, StopSoundReleasesTheWait) {
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);

    manager.StopSound(GameConfig::HurryUpClip);
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);

    EXPECT_EQ(output.count("hurry"), 2u);
    // Stopping by id frees the id for another play but lets the voice already sounding go on.
    EXPECT_FALSE(output.plays()[0].stopped);
}

TEST_F(SoundManageTest, PlaysAtTheRequestedVolume) {
    manager.PlaySound(GameConfig::WrongClip, 0.4f, 0, 0);

    ASSERT_EQ(output.plays().size(), 1u);
    EXPECT_FLOAT_EQ(output.plays()[0].volume, 0.4f);
    EXPECT_TRUE(output.plays()[0].oneShot);
}

TEST_F(SoundManageTest, DelayedSoundPlaysLaterAtFullVolume) {
    // Asked for at 0.3 with a delay of 0.5 s: silent at 0.3 s, heard by 0.7 s, and then at volume
    // 1, because the requested volume does not apply to a delayed play.
    manager.PlaySound(GameConfig::WrongClip, 0.3f, 0, 0.5f);
    runFor(0.3);
    EXPECT_EQ(output.count("wrong"), 0u);

    runFor(0.4);

    ASSERT_EQ(output.count("wrong"), 1u);
    EXPECT_FLOAT_EQ(output.plays()[0].volume, 1.0f);
}

TEST_F(SoundManageTest, DelayedSoundThenWaitsItsOwnWait) {
    manager.PlaySound(GameConfig::WrongClip, 1, 1.0f, 0.2f);
    runFor(0.4);
    ASSERT_EQ(output.count("wrong"), 1u);

    // At 0.4 s the delayed sound has played and its wait of 1 s still holds the id, so this call
    // is dropped.
    manager.PlaySound(GameConfig::WrongClip, 1, 1.0f, 0);

    EXPECT_EQ(output.count("wrong"), 1u);
}

TEST_F(SoundManageTest, MutedManagerStillKeepsItsWaits) {
    manager.Mute();
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);
    runFor(0.2);
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);

    // A muted play is still recorded, only flagged as muted. The repeat at 0.2 s is dropped just
    // as it would be with sound on.
    ASSERT_EQ(output.count("hurry"), 1u);
    EXPECT_TRUE(output.plays()[0].muted);
    EXPECT_TRUE(manager.WaitHash->contains(GameConfig::HurryUpClip));
}

TEST_F(SoundManageTest, UnMuteLetsTheNextPlaysBeHeard) {
    manager.Mute();
    manager.UnMute();

    manager.PlaySound(GameConfig::ButtonClip, 1, 0, 0);

    ASSERT_EQ(output.plays().size(), 1u);
    EXPECT_FALSE(output.plays()[0].muted);
}

TEST_F(SoundManageTest, FrameHandlerLeavesOnceNothingWaits) {
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.1f, 0);
    // The manager takes part in frames only while something is waiting; the 0.1 s wait is long
    // over after half a second.
    EXPECT_TRUE(manager.isFrameRunning());

    runFor(0.5);

    EXPECT_TRUE(manager.WaitHash->empty());
    EXPECT_FALSE(manager.isFrameRunning());
}

TEST_F(SoundManageTest, PauseSilencesAndForgetsWaitingSounds) {
    manager.PlaySound(GameConfig::HurryUpClip, 1, 0.5f, 0);
    manager.PlaySound(GameConfig::WrongClip, 1, 0, 0.5f);

    manager.Pause();
    // Runs well past the 0.5 s delay, so a delayed sound that had survived the pause would have
    // been heard. Unlike StopSound, Pause also stops the voice that is already playing.
    runFor(1.0);

    EXPECT_TRUE(output.plays()[0].stopped);
    EXPECT_EQ(output.count("wrong"), 0u);
    EXPECT_TRUE(manager.WaitHash->empty());
    EXPECT_FALSE(manager.isFrameRunning());
}

TEST_F(SoundManageTest, DisposeTakesTheSceneObjectAlong) {
    manager.Dispose();
    // The object is checked after a further frame. It was the only root, so the world must then be
    // empty.
    world.step();

    EXPECT_TRUE(world.roots().empty());
}

// The generated clips in a data folder of our own: each a few samples of 16-bit PCM.
class BuiltInSoundTest : public ::testing::Test {
  protected:
    BuiltInSoundTest() {
        // The files are written before the data path is pointed at them, and the destructor
        // removes that redirection again.
        std::filesystem::create_directories(folder / "sounds");
        for (int id = 1; id <= 9; ++id) {
            writeWav(folder / "sounds" / ("clip" + std::to_string(id) + ".wav"));
        }
        writeWav(folder / "sounds" / "music.wav");
        engine::Paths::overrideDataPath(folder);
        engine::AudioOutput::install(&output);
        world.clock().useVirtual(FrameStep);
    }
    ~BuiltInSoundTest() override {
        engine::AudioOutput::install(nullptr);
        engine::Paths::clearDataPathOverride();
    }

    static void writeWav(const std::filesystem::path& file) {
        const std::vector<std::int16_t> samples(64, 4000);
        // 64 samples of two bytes give 128 bytes of data. The RIFF size field below is then 36 +
        // 128 = 164, which counts everything after its own first eight bytes.
        const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
        std::ofstream out(file, std::ios::binary);
        auto put = [&out](std::uint32_t value, int bytes) {
            // Writes the lowest byte first, as WAV requires, whatever the byte order of the
            // machine: 44100 is 0xAC44 and becomes 44 AC 00 00.
            for (int i = 0; i < bytes; ++i) {
                out.put(static_cast<char>((value >> (8 * i)) & 0xff));
            }
        };
        out << "RIFF";
        put(36 + dataBytes, 4);
        out << "WAVEfmt ";
        put(16, 4);
        put(1, 2);         // PCM
        put(1, 2);         // mono
        put(44100, 4);     // rate
        put(44100 * 2, 4); // bytes per second
        put(2, 2);         // block
        put(16, 2);        // bits
        out << "data";
        put(dataBytes, 4);
        for (std::int16_t s : samples) {
            put(static_cast<std::uint16_t>(s), 2);
        }
    }

    testsupport::ScratchFolder temp;
    std::filesystem::path folder = temp.path();
    engine::RecordingOutput output{44100, 1};
    engine::World world;
};

TEST_F(BuiltInSoundTest, IdsPlayTheNineClipsInOrder) {
    auto& object = world.create("Sound");
    auto& manager = object.addComponent<SoundManage>();
    manager.loadBuiltInClips();
    world.step();

    for (int id = 1; id <= 9; ++id) {
        // All nine are played in one frame without waits, so the recorded order is the call order
        // and ties each id to the clip file of the same number.
        manager.PlaySound(id, 1, 0, 0);
    }

    std::vector<std::string> heard;
    for (const auto& play : output.plays()) {
        heard.push_back(play.clip);
    }
    EXPECT_THAT(heard,
                ElementsAre("clip1", "clip2", "clip3", "clip4", "clip5", "clip6", "clip7", "clip8", "clip9"));
}

TEST_F(BuiltInSoundTest, ClipsAreReadWhenTheirIdFirstPlays) {
    auto& manager = world.create("Sound").addComponent<SoundManage>();
    manager.loadBuiltInClips();
    world.step();
    // Loading the built-in clips only prepares them. The file is read at the first play, and
    // playing one id leaves the other clips unread, as the null button clip shows.
    EXPECT_EQ(manager.DropClip, nullptr);

    manager.PlaySound(GameConfig::DropClip, 1, 0, 0);

    ASSERT_NE(manager.DropClip, nullptr);
    EXPECT_EQ(manager.DropClip->name(), "clip8");
    EXPECT_EQ(manager.DropClip->frames(), 64u);
    EXPECT_EQ(manager.ButtonClip, nullptr);
}

TEST_F(BuiltInSoundTest, MusicStartsWithTheSceneAndLoops) {
    auto& object = world.create("Music");
    object.addComponent<MusicManage>().useBuiltInMusic();

    // Nothing asks for the music to play; the first step alone starts it, looping and not as a
    // one-shot.
    world.step();

    ASSERT_EQ(output.plays().size(), 1u);
    EXPECT_EQ(output.plays()[0].clip, "music");
    EXPECT_TRUE(output.plays()[0].loop);
    EXPECT_FALSE(output.plays()[0].oneShot);
}

TEST_F(BuiltInSoundTest, MusicSwitchMutesAndPauseResumeRestarts) {
    auto& object = world.create("Music");
    auto& music = object.addComponent<MusicManage>();
    music.useBuiltInMusic();
    world.step();

    music.Mute();
    music.Pause();
    music.Resume();

    // Play 0 is the one from the scene start, stopped by Pause. Resume begins a second play
    // instead of continuing the first, and that one is still muted and looping, so the mute
    // outlasts the pause.
    ASSERT_EQ(output.plays().size(), 2u);
    EXPECT_TRUE(output.plays()[0].stopped);
    EXPECT_TRUE(output.plays()[1].muted);
    EXPECT_TRUE(output.plays()[1].loop);
}

} // namespace
