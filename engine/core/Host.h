#pragma once
#include <string>

namespace engine {

// The application that embeds the game (the desktop host, or a test's recorder). The game calls
// one of its methods by name with two strings; the host answers later with host messages.
class HostActivity {
  public:
    virtual ~HostActivity() = default;
    virtual void invoke(const std::string& method, const std::string& first, const std::string& second) = 0;
};

class Host {
  public:
    static HostActivity* activity();
    // The host keeps ownership; null disconnects it.
    static void setActivity(HostActivity* activity);
};

} // namespace engine
