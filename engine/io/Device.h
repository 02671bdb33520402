#pragma once
#include <string>

namespace engine {

class Device {
  public:
    // 32 lowercase hex digits, drawn once from std::random_device and kept in the file
    // "device-id" of the user's data folder; the same folder always gives the same id. When the
    // file cannot be written the id still holds for the rest of the run.
    static std::string uniqueId();
    // The platform the game was built for, e.g. "Linux".
    static std::string platformName();
};

} // namespace engine
