#pragma once
#include <chrono>
#include <vector>

namespace engine {

// The buzz of the device in the player's hand. A backend whose device can buzz installs its
// haptics; with none installed (the desktop, most tests) a buzz asks for nothing.
class Haptics {
  public:
    Haptics() = default;
    virtual ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // The haptics that buzz() reaches; destroying it uninstalls it.
    static void install(Haptics* haptics);
    static Haptics* installed();

    // One buzz of about that length from the installed haptics, if any.
    static void buzz(std::chrono::milliseconds length);

  protected:
    virtual void vibrate(std::chrono::milliseconds length) = 0;
};

// The headless haptics: keeps every buzz asked for, for tests.
class RecordingHaptics : public Haptics {
  public:
    const std::vector<std::chrono::milliseconds>& buzzes() const { return asked; }

  protected:
    void vibrate(std::chrono::milliseconds length) override { asked.push_back(length); }

  private:
    std::vector<std::chrono::milliseconds> asked;
};

} // namespace engine
