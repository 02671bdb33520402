/*
 * Ties a map spot to its level and picks the face that matches the player's progress.
 */
#include "pages/SelectPointBase.h"

#include "data/LevelConfig.h"
#include "windows/MultipleView.h"

using data::LevelConfig;

namespace pages {

namespace {
constexpr std::int32_t LockedFace = 0;
constexpr std::int32_t UnlockedFace = 1;
} // namespace

void SelectPointBase::init(std::int32_t levelid) {
    levelId = levelid;
    if (auto* faces = BackGrooud_Obj.get()) {
        // The newest unlocked level counts as open: with unlock_level 5, level 5 shows view 1 and
        // level 6 view 0.
        faces->SetView(LevelConfig::unlock_level >= levelid ? UnlockedFace : LockedFace);
    }
}

} // namespace pages
