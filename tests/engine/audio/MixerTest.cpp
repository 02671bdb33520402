/*
 * Checks the arithmetic of Mixer: voices are started with a clip, a volume, a loop flag and a mute
 * flag, and render() adds them into interleaved output frames. Rendering is what moves the voices
 * forward, so each call continues where the previous one stopped and drops voices that reach their
 * end. Clips are resampled and their channels adapted to the mixer's own format. Most levels are
 * small, so that the limiter leaves them unchanged and sums can be compared directly.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> constant(float level, std::size_t frames, int rate = 44100,
                                          int channels = 1) {
    return std::make_shared<const AudioClip>(
        "dc", std::vector<float>(frames * static_cast<std::size_t>(channels), level), rate, channels);
}

std::shared_ptr<const AudioClip> mono(std::vector<float> samples, int rate = 44100) {
    return std::make_shared<const AudioClip>("mono", std::move(samples), rate, 1);
}

// The buffer holds one float for each channel of each frame, so on a stereo mixer its size is
// twice the number of frames.
std::vector<float> render(Mixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * static_cast<std::size_t>(mixer.channels()));
    mixer.render(out);
    return out;
}

// 0.25 * 1 + 0.125 * 2 = 0.5. These values are exact in binary floating point, which is why the
// comparison needs no tolerance.
TEST(Mixer, QuietClipsSumExactly) {
    Mixer mixer(44100, 2);
    mixer.start(constant(0.25f, 100), 1, false, false);
    mixer.start(constant(0.125f, 100), 2, false, false);
    for (float s : render(mixer, 50)) {
        EXPECT_EQ(s, 0.5f);
    }
}

// The raw sums are 1.8 and 2.7, both over full scale. Hard clipping would make them equal, while
// the limiter keeps the louder sum louder and still below 1.
TEST(Mixer, LoudSumsAreLimitedBelowFullScaleAndStayInOrder) {
    Mixer two(44100, 1);
    Mixer three(44100, 1);
    for (int i = 0; i < 2; ++i) {
        two.start(constant(0.9f, 10), 1, false, false);
    }
    for (int i = 0; i < 3; ++i) {
        three.start(constant(0.9f, 10), 1, false, false);
    }
    const float twoLevel = render(two, 1)[0];
    const float threeLevel = render(three, 1)[0];
    EXPECT_GT(twoLevel, Mixer::LimiterKnee);
    EXPECT_LT(twoLevel, 1.0f);
    EXPECT_GT(threeLevel, twoLevel);
    EXPECT_LT(threeLevel, 1.0f);
}

TEST(Mixer, LimiterPassesQuietLevelsAndNeverExceedsFullScale) {
    // The knee itself is included: limiting starts only above it.
    for (float x : {0.0f, 0.3f, -0.6f, Mixer::LimiterKnee}) {
        EXPECT_EQ(Mixer::limit(x), x) << x;
    }
    for (float x : {0.8f, 1.0f, 2.0f, 50.0f}) {
        SCOPED_TRACE(x);
        // Full scale itself is allowed here, since a very large input such as 50 may round to 1 in
        // float.
        EXPECT_LE(Mixer::limit(x), 1.0f);
        EXPECT_GT(Mixer::limit(x), Mixer::LimiterKnee);
        EXPECT_EQ(Mixer::limit(-x), -Mixer::limit(x));
    }
}

// Each clip lasts a quarter of a second, which is 11025 frames at 44100 Hz whatever its own rate.
// The tolerance of one frame covers the integer division: 11025 / 4 gives 2756 frames, which
// become 11024.
TEST(Mixer, ResamplingKeepsTheDuration) {
    for (int rate : {11025, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        Mixer mixer(44100, 1);
        const VoiceId voice =
            mixer.start(constant(0.5f, static_cast<std::size_t>(rate / 4), rate), 1, false, false);
        std::size_t heard = 0;
        // The limit of 40 blocks, 20480 frames, makes a voice that never ends fail the test
        // instead of hanging it.
        for (int block = 0; block < 40 && mixer.isPlaying(voice); ++block) {
            for (float s : render(mixer, 512)) {
                heard += s != 0 ? 1 : 0;
            }
        }
        EXPECT_FALSE(mixer.isPlaying(voice));
        EXPECT_NEAR(static_cast<double>(heard), 44100 / 4.0, 1.0);
    }
}

// At half the rate each output frame advances half a clip frame, to positions 0, 0.5, 1, 1.5 and
// 2. Position 0.5 gives the mean, 0.2. At 1.5 there is no next frame, so the last one is held, and
// at 2 the clip is over.
TEST(Mixer, ResamplingInterpolatesBetweenFrames) {
    Mixer mixer(44100, 1);
    mixer.start(mono({0, 0.4f}, 22050), 1, false, false);
    const auto out = render(mixer, 5);
    EXPECT_NEAR(out[0], 0, 1e-6f);
    EXPECT_NEAR(out[1], 0.2f, 1e-6f);
    EXPECT_NEAR(out[2], 0.4f, 1e-6f);
    EXPECT_NEAR(out[3], 0.4f, 1e-6f);
    EXPECT_EQ(out[4], 0);
}

TEST(Mixer, LoopWrapsToTheStart) {
    Mixer mixer(44100, 1);
    const VoiceId voice = mixer.start(mono({0.1f, 0.2f, 0.3f}), 1, true, false);
    EXPECT_EQ(render(mixer, 7), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_TRUE(mixer.isPlaying(voice));
}

// Two frames pass while muted, so sound resumes with the third sample and not with the first.
TEST(Mixer, MutedVoiceIsSilentButKeepsItsPlaceInTime) {
    Mixer mixer(44100, 1);
    const VoiceId voice = mixer.start(mono({0.1f, 0.2f, 0.3f, 0.4f}), 1, false, true);
    EXPECT_EQ(render(mixer, 2), (std::vector<float>{0, 0}));
    mixer.setMuted(voice, false);
    EXPECT_EQ(render(mixer, 3), (std::vector<float>{0.3f, 0.4f, 0}));
}

TEST(Mixer, VolumeScalesAVoiceWhilePlaying) {
    Mixer mixer(44100, 1);
    const VoiceId voice = mixer.start(constant(0.5f, 10), 0.5f, false, false);
    EXPECT_EQ(render(mixer, 1)[0], 0.25f);
    mixer.setVolume(voice, 1);
    EXPECT_EQ(render(mixer, 1)[0], 0.5f);
}

// Mono is copied to both channels at full level. Stereo is averaged into one: (0.6 + 0.2) / 2 =
// 0.4.
TEST(Mixer, ChannelsAreSpreadOrFolded) {
    Mixer stereo(44100, 2);
    stereo.start(mono({0.5f}), 1, false, false);
    EXPECT_EQ(render(stereo, 1), (std::vector<float>{0.5f, 0.5f}));

    Mixer single(44100, 1);
    single.start(std::make_shared<const AudioClip>("lr", std::vector<float>{0.6f, 0.2f}, 44100, 2), 1, false,
                 false);
    EXPECT_NEAR(render(single, 1)[0], 0.4f, 1e-6f);
}

TEST(Mixer, StopSilencesOnlyThatVoice) {
    Mixer mixer(44100, 1);
    const VoiceId first = mixer.start(constant(0.25f, 10), 1, false, false);
    const VoiceId second = mixer.start(constant(0.125f, 10), 1, false, false);
    mixer.stop(first);
    EXPECT_FALSE(mixer.isPlaying(first));
    EXPECT_TRUE(mixer.isPlaying(second));
    EXPECT_EQ(render(mixer, 1)[0], 0.125f);
}

// The looping voice is the oldest of all and yet survives, because only one-shots give way.
TEST(Mixer, AFullMixerDropsItsOldestOneShot) {
    Mixer mixer(44100, 1);
    const VoiceId music = mixer.start(constant(0.1f, 10), 1, true, false);
    const VoiceId oldest = mixer.start(constant(0.1f, 10), 1, false, false);
    // Counting from 2 includes the two voices above, so MaxVoices + 5 are started in all and five
    // have to go.
    for (std::size_t i = 2; i < Mixer::MaxVoices + 5; ++i) {
        mixer.start(constant(0.1f, 10), 1, false, false);
    }
    EXPECT_EQ(mixer.voiceCount(), Mixer::MaxVoices);
    EXPECT_TRUE(mixer.isPlaying(music));
    EXPECT_FALSE(mixer.isPlaying(oldest));
}

// The same stereo sound as a 16-bit clip and as floats, played at another rate so that the
// mixer interpolates between neighbouring samples of both.
TEST(Mixer, A16BitClipMixesLikeTheSameSoundInFloats) {
    std::vector<std::int16_t> pcm;
    for (int i = 0; i < 400; ++i) {
        // 400 interleaved values are 200 stereo frames, about 435 frames at the mixer's rate.
        // Rendering 1000 therefore also crosses the loop point.
        pcm.push_back(static_cast<std::int16_t>(std::lround(30000 * std::sin(i * 0.37))));
    }
    std::vector<float> floats;
    for (std::int16_t s : pcm) {
        // The divisor must match the one used for 16-bit clips, or the two sounds would differ in
        // level.
        floats.push_back(static_cast<float>(s) / 32768);
    }
    Mixer sixteen(48000, 2);
    Mixer reference(48000, 2);
    sixteen.start(std::make_shared<const AudioClip>("pcm", pcm, 22050, 2), 0.7f, true, false);
    reference.start(std::make_shared<const AudioClip>("floats", floats, 22050, 2), 0.7f, true, false);
    const auto heard = render(sixteen, 1000);
    const auto expected = render(reference, 1000);
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // The tolerance is one step of a 16-bit sample.
        ASSERT_NEAR(heard[i], expected[i], 1.0 / 32768) << i;
    }
}

// An empty clip and a null one are both accepted. The returned id 0 means that no voice was
// started.
TEST(Mixer, EmptyClipPlaysNothing) {
    Mixer mixer;
    EXPECT_EQ(mixer.start(std::make_shared<const AudioClip>(), 1, false, false), 0u);
    EXPECT_EQ(mixer.start(nullptr, 1, false, false), 0u);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

} // namespace
