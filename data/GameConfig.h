#pragma once
#include "engine/core/Value.h"

#include <string>

namespace data {

// Page numbers, sound ids, gem counters, the board origin and the level list. Class-wide values.
class GameConfig {
    // The changeable values live in one record so that reset() can bring back every start value.
    struct Values {
        int Platform = 1;
        int SaveServiceType = 1;
        int GEMNUM = 0;
        int SIGNINGEMNUM = 2;
        bool GEMCHANGE = false;
        bool openEarn = false;
        bool canEarn = false;
        float opentime = 0;
        int earnGems = 5;
        std::string LocalConfig;
        engine::Value levelList;
        float mapX = 42;
        float mapY = 170;
    };
    static Values values;

  public:
    static constexpr int MENU_INDEX = 1;
    static constexpr int LEVEL_INDEX = 2;
    static constexpr int MAIN_INDEX = 3;
    static constexpr int HIGH_INDEX = 4;
    static constexpr int HELP_INDEX = 6;

    // Platform code (Constant::IPHONE, Constant::ANDROID); chooses the bridge and the forwarding.
    static inline int& Platform = values.Platform;
    // What goes to the server: Constant::SAVE_LEVELMODE or Constant::SAVE_HIGHMODE.
    static inline int& SaveServiceType = values.SaveServiceType;

    // Sound ids, the first argument of SoundManage::PlaySound.
    static constexpr int ButtonClip = 1;
    static constexpr int ExpClip = 2;
    static constexpr int BombClip = 3;
    static constexpr int LevelChearClip = 4;
    static constexpr int GameOverClip = 5;
    static constexpr int NoMoreClip = 6;
    static constexpr int HurryUpClip = 7;
    static constexpr int DropClip = 8;
    static constexpr int WrongClip = 9;

    static inline int& GEMNUM = values.GEMNUM;
    static inline int& SIGNINGEMNUM = values.SIGNINGEMNUM;
    // A new best waits to be uploaded when the app loses focus or quits.
    static inline bool& GEMCHANGE = values.GEMCHANGE;
    static inline bool& openEarn = values.openEarn;
    static inline bool& canEarn = values.canEarn;
    static inline float& opentime = values.opentime;
    static inline int& earnGems = values.earnGems;
    static inline std::string& LocalConfig = values.LocalConfig;
    // The level entries as a list value; empty (no list) until init().
    static inline engine::Value& levelList = values.levelList;
    // Flash position of the game board's origin on the game page.
    static inline float& mapX = values.mapX;
    static inline float& mapY = values.mapY;

    // Makes levelList an empty list.
    static void init() { levelList = engine::Value(engine::List{}); }

    // Every value as a fresh process has it (tests and repeated headless runs).
    static void reset() { values = Values{}; }
};

inline GameConfig::Values GameConfig::values{};

} // namespace data
