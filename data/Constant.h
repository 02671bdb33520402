#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace data {

// Platform and mode codes, time intervals and the service addresses.
class Constant {
  public:
    static constexpr std::int32_t IPHONE = 1;
    static constexpr std::int32_t ANDROID = 2;

    static constexpr std::int32_t LANDSCAPE = 1;
    static constexpr std::int32_t PORTRAIR = 2;

    static constexpr std::int32_t SCREENALIGNLEFT = 1;
    static constexpr std::int32_t SCREENALIGNCENTER = 2;
    static constexpr std::int32_t SCREENALIGNRIGHT = 3;

    // Seconds between two rate-limited server requests.
    static constexpr std::int32_t CONNECTSPACETIME = 5;

    static constexpr std::int32_t SAVE_LEVELMODE = 1;
    static constexpr std::int32_t SAVE_HIGHMODE = 2;

    // Built-in addresses. Everything points at this machine unless the host says otherwise, so a
    // fresh build never talks to a server nobody asked for. Base addresses end in "/".
    static constexpr std::string_view DefaultGameServer = "http://127.0.0.1/";
    static constexpr std::string_view DefaultFileService = "http://127.0.0.1:7541/files/";
    static constexpr std::string_view DefaultStorePage = "http://127.0.0.1:7541/store/pomewick";

  private:
    // The changeable addresses live in one record so that reset() brings back every start value.
    struct Values {
        std::string more_url{DefaultStorePage};
        std::string GameServerHost{DefaultGameServer};
        std::string TxtServiceHost{DefaultFileService};
        std::string ImageServiceHost{DefaultFileService};
        // The game server came from the host, not from the built-in default.
        bool serverGiven = false;
    };
    static Values values;

  public:
    // The maker's store page.
    static inline std::string& more_url = values.more_url;
    // The game server's base address: the default of GameData's ServerHost.
    static inline std::string& GameServerHost = values.GameServerHost;
    static inline std::string& TxtServiceHost = values.TxtServiceHost;
    static inline std::string& ImageServiceHost = values.ImageServiceHost;
    static inline const std::string image_Path = "images/icon/";

    // Intervals in GetTimes seconds.
    static constexpr std::int32_t DayTimes = 20000;
    static constexpr std::int32_t EarnTimes = 20000;
    static constexpr std::int32_t PopRateTime = 10000;
    static constexpr std::int32_t PopTuiTime = 10000;

    static constexpr std::int32_t cmaxHint = 1;
    // A saved hint string needs more fields than this.
    static constexpr std::int32_t cmaxLevel = 1;

    // Advert types reported to the statistics service.
    static constexpr std::int32_t FlowTuiType = 2;
    static constexpr std::int32_t WinsTuiType = 1;

    // The host's --server and --files: replace the built-in game server and file service. Call
    // before the game data is first used. A missing final "/" is added. A game server given
    // this way also wins over one the game saved earlier.
    static void setGameServerHost(std::string_view address);
    // Back to the built-in game server, which a saved address overrides.
    static void resetGameServerHost();
    static bool gameServerHostGiven() { return values.serverGiven; }
    static void setFileServiceHost(std::string_view address);
    // Every address as a fresh process has it.
    static void reset() { values = Values{}; }
};

inline Constant::Values Constant::values{};

} // namespace data
