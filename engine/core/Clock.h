#pragma once
#include <chrono>
#include <optional>

namespace engine {

// Engine time. In a window it follows the real clock; headless it is virtual and advances a
// fixed step per frame, so runs are fast and repeatable.
class Clock {
  public:
    void useVirtual(double stepSeconds);
    void useReal();
    bool isVirtual() const { return virtualStep.has_value(); }
    double step() const { return virtualStep.value_or(0); }

    // Time runs `value` times as fast as the real or virtual clock from the next frame on.
    void setRate(double value) { rate = value; }
    double rateNow() const { return rate; }

    // Called once at the start of every frame.
    void advance();

    double now() const { return seconds; }
    double deltaTime() const { return delta; }

  private:
    std::optional<double> virtualStep;
    std::chrono::steady_clock::time_point lastReal = std::chrono::steady_clock::now();
    double rate = 1;
    double seconds = 0;
    double delta = 0;
};

struct LocalDateTime {
    int year, month, day, hour, minute, second;
    int dayOfYear; // 1..366
    int weekday;   // 0 = Sunday
};

// Local date and time; tests can pin it.
class Calendar {
  public:
    static LocalDateTime now();
    static void pin(std::optional<LocalDateTime> fixed);
};

} // namespace engine
