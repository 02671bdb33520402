/*
 * Checks the SDL sound output against two driver choices: a name SDL does not have and its dummy
 * driver. Each test sets SDL_AUDIODRIVER before it constructs the output, because the driver is
 * chosen from the environment. Locals are destroyed in reverse order, so the output is gone before
 * the old setting returns.
 */
#include "engine/audio/SdlAudioOutput.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace engine;

namespace {

// Picks SDL's audio driver for one test and puts the old choice back afterwards.
class AudioDriver {
  public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string, because setenv below may invalidate the pointer getenv
            // returned.
            previous = old;
        }
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous.empty()) {
            unsetenv("SDL_AUDIODRIVER");
        } else {
            setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
        }
    }

  private:
    std::string previous;
};

PlayRequest blip() {
    PlayRequest request;
    // 441 mono samples at 44100 Hz last 10 ms, so a working device finishes the clip quickly.
    request.clip = std::make_shared<const AudioClip>("blip", std::vector<float>(441, 0.5f), 44100, 1);
    return request;
}

TEST(SdlAudioOutput, WithoutADeviceLogsOnceAndStaysSilent) {
    AudioDriver driver("no-such-driver");
    // Capturing starts before the output exists, so a line logged during construction counts
    // towards the single one expected.
    LogCapture log;
    SdlAudioOutput output;
    EXPECT_FALSE(output.hasDevice());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(output.play(blip()), 0u);
    }
    EXPECT_EQ(output.mixer().voiceCount(), 0u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST(SdlAudioOutput, TheDeviceDrainsTheMixer) {
    AudioDriver driver("dummy");
    SdlAudioOutput output;
    if (!output.hasDevice()) {
        GTEST_SKIP() << "SDL has no dummy audio driver here";
    }
    const VoiceId voice = output.play(blip());
    ASSERT_NE(voice, 0u);
    // A liveness wait, not a measurement: the device thread must consume the voice eventually.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (output.isPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(output.isPlaying(voice));
}

} // namespace
