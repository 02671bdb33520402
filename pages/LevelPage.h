#pragma once
#include "core/events/Event.h"
#include "engine/core/Template.h"
#include "pages/PageInterface.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net {
class UHttp;
}
namespace Corvel::Core::Display {
class SimpleButton;
}
namespace game {
class GameScoreScript;
}

namespace pages {

class LevelIcon;
class LevelLock;
class LevelSelectThume;
class SelectPointBase;

// The level map: pages of level thumbs with stars, scores and locks, arrows that slide to the
// previous or next page, and a you-are-here marker that walks from the level just passed to the
// next one, once. A thumb opens the game page at its level.
class LevelPage : public PageInterface {
  public:
    // --- set in the template ----------------------------------------------------------------
    engine::Template<LevelSelectThume> selectThume_link;
    engine::Template<SelectPointBase> selectPoint_link;
    engine::Template<LevelIcon> YouIcon_link;
    engine::Template<LevelLock> PageLock_link;
    engine::Ref<Corvel::Core::Display::SimpleButton> flipPrev;
    engine::Ref<Corvel::Core::Display::SimpleButton> flipNext;
    engine::Ref<Corvel::Core::Display::SimpleButton> BackButton;
    engine::Ref<Corvel::Core::Display::SimpleButton> MoreButton;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> BackTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> MoreTxt;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> LevelTitleTxt;
    // Optional.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> YouHighTxt;
    engine::Ref<game::GameScoreScript> levelHighScore;

    // --- state ------------------------------------------------------------------------------
    engine::Ref<net::UHttp> Http;
    // Holds the shown map page(s) and the marker; it is what slides.
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> roadParent;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> curentpageObject;
    engine::Ref<Corvel::Core::Display::DisplayObjectContainer> beforepageObject;
    // Thumbs and markers of the shown page and of the page being left, in creation order.
    std::vector<engine::Ref<SelectPointBase>> SelectObj_ary;
    std::vector<engine::Ref<SelectPointBase>> BeforeSelectObj_ary;
    engine::Ref<LevelIcon> YouIconObject;
    std::int32_t map_id = -1;
    std::int32_t start_id = -1;
    std::int32_t end_id = -1;
    bool prevEnable = false;
    bool nextEnable = false;
    // No slide or walk is running.
    bool flipReady = false;
    // The marker was placed during the current flip.
    bool faceShow = false;
    // 1-based positions in SelectObj_ary of the passed level's and the current level's thumb.
    std::int32_t before_pos = -1;
    std::int32_t current_pos = -1;
    // Landscape screens shift every thumb by ThumeMove_x, within maxClip_x.
    float maxClip_x = 80;
    float ThumeMove_x = 0;

    // The marker stands this far above its thumb's centre, Flash pixels.
    static constexpr float MarkerAboveThumb = 40;

    void OnInit(std::int32_t pageIndex) override;
    void OnShow(const Corvel::Core::Utils::ParamTable& Para) override;
    void Dispose() override;

    void PrevPageHandle();
    void NextPageHandle();
    void BackMenuHandle();
    void MoreHandle();

    // Reads the level list from the local store.
    void ReadLocalWebJson();
    void loadCompletedHandle(Corvel::Core::Events::Event& e);
    void loadErrorHandle();
    // The level list's format is not settled yet, so nothing is read from it.
    void AnalysisJson(const std::string& JsonTxt, bool isResources);
    void Init();
    void PrevPage();
    void NextPage();
    // "init", "next" or "prev": builds that map page and slides to it.
    void flipPage(std::string_view type);
    // "page|first|last" of the map page holding `level`; "0|first|last" of the last page when
    // none holds it.
    static std::string getMapInfo(std::int32_t level);
    void ChangePageComplete();
    void MoveYouIconStart();
    void MoveYouIconComplete();

    // Answers "ChangePageComplete", "MoveYouIconStart" and "MoveYouIconComplete".
    bool call(std::string_view name, const engine::Value& arg) override;

  private:
    void addControls();
    void writeCaptions();
    void writeCaption(Corvel::Core::Display::DisplayObjectContainer* holder, std::string_view text,
                      bool scaled);
    void listenToButtons(bool listen);
    void showArrows(bool prev, bool next);
    Corvel::Core::Display::DisplayObjectContainer&
    newContainer(std::string name, Corvel::Core::Display::DisplayObjectContainer& parent);
    void releaseLoader();
    void countLevels();
    void startNewMapPage(std::string_view type);
    void buildMapPage(Corvel::Core::Display::DisplayObjectContainer& mapPage);
    void placeSlot(Corvel::Core::Display::DisplayObjectContainer& mapPage, std::int32_t level,
                   const std::string& slot);
    void placeThumb(Corvel::Core::Display::DisplayObjectContainer& mapPage, std::int32_t level, float x,
                    float y);
    void placeMarker(Corvel::Core::Display::DisplayObjectContainer& mapPage, std::int32_t level, float x,
                     float y);
    void placeIconOn(const SelectPointBase& thumb);
    bool passedLevelOnThisPage() const;
    void lockIfUnreached(Corvel::Core::Display::DisplayObjectContainer& mapPage);
    void slideRoad(float toX);
    void disposeBeforePage();
    void startWalk();
    void endFlip();
};

} // namespace pages
