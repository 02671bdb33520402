#pragma once
#include <string>
#include <vector>

namespace data {

// The level position shared by the saved progress, the online restore and the level map, and the
// slot positions of the level map's pages. Class-wide values only.
class LevelConfig {
    // The values live in one record so that reset() can bring back every start value at once.
    struct Values {
        int total_level = 0;
        int unlock_level = -1;
        int current_level = -1;
        int before_level = -1;
        int min_level = 20;
        std::vector<std::vector<std::string>> map;
        int mapLength = 0;
        int curentPageMaxIndex = 1;
        int map_num = 1;
    };
    static Values values;

  public:
    static inline int& total_level = values.total_level;
    static inline int& unlock_level = values.unlock_level;
    static inline int& current_level = values.current_level;
    static inline int& before_level = values.before_level;
    static inline int& min_level = values.min_level;
    // Map pages, each a list of slot strings: "x|y" of a level thumb, optionally followed by
    // further x|y pairs of path markers of the same slot (Flash coordinates).
    static inline std::vector<std::vector<std::string>>& map = values.map;
    static inline int& mapLength = values.mapLength;
    static inline int& curentPageMaxIndex = values.curentPageMaxIndex;
    static inline int& map_num = values.map_num;

    // The built-in map: one page of 4 x 4 slots.
    static void init();
    // Extends the map, once, until it has a slot for every level.
    static void SetMapLength();
    static int GetMapTotalCount();
    // Appends a copy of map page `Index`; an index outside the map adds nothing.
    static void AddToMap(int Index);

    // Every value as a fresh process has it (tests and repeated headless runs).
    static void reset() { values = Values{}; }
};

inline LevelConfig::Values LevelConfig::values{};

} // namespace data
