/*
 * Runs the level map: it gets the level count, builds one map page at a time from thumbs and path
 * markers, and walks an icon from the level just passed to the next. The first OnShow leads to
 * Init, directly or through the loader's events, and Init makes the road and the first map page. A
 * flip builds the new page beside the old one, slides the road and ends in ChangePageComplete,
 * which drops the old page and may start the walk. Until endFlip sets flipReady again, the arrows
 * do nothing. Tweens report back by method name through call.
 */
#include "pages/LevelPage.h"

#include "core/display/DisplayObjectContainer.h"
#include "core/display/ScreenAdaptation.h"
#include "core/display/SimpleButton.h"
#include "core/display/Stage.h"
#include "core/events/EventData.h"
#include "core/events/MouseEvent.h"
#include "core/fonts/ImageText.h"
#include "core/utils/CoordinateSystem.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "data/LevelConfig.h"
#include "data/RecordString.h"
#include "engine/core/NumberText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "net/UHttp.h"
#include "pages/GameScoreScript.h"
#include "pages/LevelIcon.h"
#include "pages/LevelLock.h"
#include "pages/LevelSelectThume.h"
#include "pages/SelectPointBase.h"

using data::Constant;
using data::GameConfig;
using data::GameData;
using data::LevelConfig;
using data::RecordString;
using net::UHttp;

namespace pages {

using Corvel::Core::Display::DisplayObjectContainer;
using Corvel::Core::Display::ScreenAdaptation;
using Corvel::Core::Display::SimpleButton;
using Corvel::Core::Events::DataEventHandlerFunction;
using Corvel::Core::Events::EventHandlerFunction;
using Corvel::Core::Events::MouseEvent;
using Corvel::Core::Fonts::ImageText;
using Corvel::Core::Utils::CoordinateSystem;
using Corvel::Core::Utils::ParamTable;
using Corvel::Core::Utils::paramTable;

namespace {

constexpr float SlideSeconds = 0.5f;
// The walk: engine units per second, after a pause that lets the player see where it starts.
constexpr float WalkSpeed = 2;
constexpr float WalkDelaySeconds = 1;
// Path points stand where the marker stands over a thumb: 40 Flash pixels up.
constexpr float WalkRaise = LevelPage::MarkerAboveThumb / 100;

ParamTable captionLayout(bool scaled) {
    ParamTable layout = paramTable({{"offY", -14.0f},
                                    {"fontWidth", 16.0f},
                                    {"sortLayer", "GroundLayer"},
                                    {"sortId", 9},
                                    {"align", ImageText::alignCenter}});
    // The scale entry is added only for scaled captions; the others go out without that key.
    if (scaled) {
        Corvel::Core::Utils::setParam(layout, "scale", 0.9f);
    }
    return layout;
}

// The decimal numbers of a "|"-separated text; anything unreadable counts as 0.
std::vector<float> numbersOf(const std::string& text) {
    std::vector<float> numbers;
    for (std::string_view field : RecordString::split(text)) {
        numbers.push_back(engine::leadingFloat(field).value_or(0));
    }
    return numbers;
}

// page is a zero-based index into LevelConfig::map, while first and last are level numbers counted
// from 1, both included.
struct MapInfo {
    std::int32_t page = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
};

// Reads the text getMapInfo writes: "1|21|35" becomes page 1, levels 21 to 35. Missing fields
// become 0. The numbers pass through float, which holds whole numbers exactly up to 16,777,216.
MapInfo readMapInfo(const std::string& text) {
    const std::vector<float> numbers = numbersOf(text);
    auto at = [&numbers](std::size_t i) {
        return i < numbers.size() ? static_cast<std::int32_t>(numbers[i]) : 0;
    };
    return {at(0), at(1), at(2)};
}

} // namespace

// --- showing the page --------------------------------------------------------------------------

void LevelPage::OnInit(std::int32_t pageIndex) {
    PageInterface::OnInit(pageIndex);
    addControls();
    writeCaptions();
    if (auto* best = levelHighScore.get()) {
        best->init();
    }
    listenToButtons(true);
    // In landscape placeSlot adds this shift to the x of thumbs and markers; in portrait it takes
    // off the clip size instead and does not use ThumeMove_x.
    if (GameData::getInstance().ScreenMode == Constant::LANDSCAPE) {
        ThumeMove_x = maxClip_x - ScreenAdaptation::clip_flash_width;
    }
    // There is no map page to flip yet, so both arrows stay hidden until Init.
    showArrows(false, false);
}

void LevelPage::addControls() {
    addChild(BackButton.get(), true);
    addChild(flipPrev.get(), true);
    addChildAdapte(flipNext.get(), true);
}

void LevelPage::writeCaptions() {
    writeCaption(BackTxt.get(), "Back", true);
    writeCaption(MoreTxt.get(), "More", true);
    writeCaption(LevelTitleTxt.get(), "LEVEL SELECT", false);
    writeCaption(YouHighTxt.get(), "HighScore:", true);
}

void LevelPage::writeCaption(DisplayObjectContainer* holder, std::string_view text, bool scaled) {
    if (auto* stageNow = stage()) {
        stageNow->addCaption(holder, "font1", text, captionLayout(scaled));
    }
}

void LevelPage::listenToButtons(bool listen) {
    // One table serves both adding and removing, so a button wired in OnInit is also unhooked when
    // Dispose passes false.
    const std::pair<SimpleButton*, EventHandlerFunction> wiring[] = {
        {flipPrev.get(), EventHandlerFunction::bind(this, &LevelPage::PrevPageHandle)},
        {flipNext.get(), EventHandlerFunction::bind(this, &LevelPage::NextPageHandle)},
        {BackButton.get(), EventHandlerFunction::bind(this, &LevelPage::BackMenuHandle)},
        {MoreButton.get(), EventHandlerFunction::bind(this, &LevelPage::MoreHandle)},
    };
    for (const auto& [button, handler] : wiring) {
        if (!button) {
            continue;
        }
        if (listen) {
            button->addEventListener(MouseEvent::MOUSE_UP, handler);
        } else {
            button->removeEventListener(MouseEvent::MOUSE_UP, handler);
        }
    }
}

void LevelPage::showArrows(bool prev, bool next) {
    if (auto* arrow = flipPrev.get()) {
        arrow->setVisible(prev);
    }
    if (auto* arrow = flipNext.get()) {
        arrow->setVisible(next);
    }
}

void LevelPage::OnShow(const ParamTable& Para) {
    if (init) {
        return;
    }
    init = true;
    PageInterface::OnShow(Para);
    PageName = "LevelPage";
    // total_level belongs to LevelConfig, not to this page, so once a list has been counted a
    // later page skips the loader and goes straight to Init.
    if (LevelConfig::total_level <= 0) {
        ReadLocalWebJson();
    } else {
        Init();
    }
}

// --- the level list ----------------------------------------------------------------------------

void LevelPage::ReadLocalWebJson() {
    auto* stageNow = stage();
    if (!stageNow) {
        return;
    }
    engine::SceneObject& object = stageNow->GetObject();
    object.setParent(&sceneObject(), false);
    auto& loader = object.addComponent<UHttp>();
    Http = &loader;
    // Both listeners are attached before Read, so an event raised during the read still finds
    // them.
    loader.addEventListener(UHttp::EVENT_HTTP_LOCDCOMPLTE,
                            DataEventHandlerFunction::bind(this, &LevelPage::loadCompletedHandle));
    loader.addEventListener(UHttp::EVENT_HTTP_ERROR,
                            EventHandlerFunction::bind(this, &LevelPage::loadErrorHandle));
    loader.Read(GameData::getInstance().config_json_name, UHttp::json, false, false);
}

void LevelPage::loadCompletedHandle(Corvel::Core::Events::Event& e) {
    releaseLoader();
    AnalysisJson(Corvel::Core::Events::EventData::from(e.data()).data.asString(), false);
    countLevels();
    GameData& data = GameData::getInstance();
    data.ReInitLevelStarAry();
    data.ReInitLevelScoreAry();
    // Copies the total that countLevels has just set, so it must stay after that call.
    LevelConfig::min_level = LevelConfig::total_level;
    if (GameData::IsDebug) {
        // Has to come before Init, because the first map page is picked from current_level.
        LevelConfig::unlock_level = 8;
        LevelConfig::current_level = 8;
    }
    Init();
}

// A failed read still brings up the map, counted from GameConfig::levelList; the star and score
// arrays and min_level are left as they were.
void LevelPage::loadErrorHandle() {
    releaseLoader();
    countLevels();
    Init();
}

void LevelPage::AnalysisJson(const std::string& /*JsonTxt*/, bool /*isResources*/) {}

void LevelPage::releaseLoader() {
    if (auto* loader = Http.get()) {
        loader->Dispose();
    }
    Http = nullptr;
}

// A missing list counts as 0 levels. buildMapPage then places no thumbs, since even level 1 is
// above the total, and the next arrow stays off.
void LevelPage::countLevels() {
    auto entries = GameConfig::levelList.list();
    LevelConfig::total_level = entries ? static_cast<std::int32_t>(entries->size()) : 0;
}

void LevelPage::Init() {
    LevelConfig::SetMapLength();
    if (auto* best = levelHighScore.get()) {
        GameData& data = GameData::getInstance();
        best->setNumber(data.getHighScore(data.levelMode_Index));
    }
    // The road holds the map pages and the icon, so sliding this one container moves them
    // together.
    roadParent = &newContainer("roadParent", *this);
    showArrows(true, true);
    // The icon must exist before flipPage, because placeThumb may put it on a thumb while the
    // first page is built. It stays hidden until then.
    if (YouIcon_link) {
        LevelIcon& icon = YouIcon_link.instantiate(world());
        roadParent->addChild(&icon, true);
        icon.setVisible(false);
        icon.Init();
        YouIconObject = &icon;
    }
    // Any type other than "next" or "prev" shows the page of current_level without a slide.
    flipPage("init");
}

DisplayObjectContainer& LevelPage::newContainer(std::string name, DisplayObjectContainer& parent) {
    engine::SceneObject& object = world().create("GameObject");
    auto& container = object.addComponent<DisplayObjectContainer>();
    parent.addChild(&container, true);
    // addChild numbers the object; the holder keeps the name it is known by.
    object.setName(std::move(name));
    return container;
}

// --- flipping ----------------------------------------------------------------------------------

std::string LevelPage::getMapInfo(std::int32_t level) {
    // Walks the pages, adding up their slot counts to find the one that holds the level. With
    // pages of 20 and 15 slots, level 23 misses 1 to 20, first moves on to 21, and the result is
    // "1|21|35".
    std::int32_t first = 1;
    MapInfo lastPage{};
    for (std::size_t page = 0; page < LevelConfig::map.size(); ++page) {
        const auto count = static_cast<std::int32_t>(LevelConfig::map[page].size());
        // An empty page gets a last one below its first, so no level can match it.
        lastPage = {static_cast<std::int32_t>(page), first, first + count - 1};
        if (level >= lastPage.first && level <= lastPage.last) {
            return std::to_string(lastPage.page) + "|" + std::to_string(lastPage.first) + "|" +
                   std::to_string(lastPage.last);
        }
        first += count;
    }
    return "0|" + std::to_string(lastPage.first) + "|" + std::to_string(lastPage.last);
}

void LevelPage::PrevPageHandle() {
    playButtonSound();
    PrevPage();
}

void LevelPage::NextPageHandle() {
    playButtonSound();
    NextPage();
}

void LevelPage::PrevPage() {
    // flipReady is false during a slide or a walk, so a press then is dropped rather than queued;
    // prevEnable stops at the first page.
    if (flipReady && prevEnable) {
        flipPage("prev");
    }
}

void LevelPage::NextPage() {
    if (flipReady && nextEnable) {
        flipPage("next");
    }
}

void LevelPage::flipPage(std::string_view type) {
    auto* road = roadParent.get();
    if (!road) {
        return;
    }
    // Closed before anything is built. From here each way through has to reach endFlip, or the
    // arrows stay dead.
    flipReady = false;
    startNewMapPage(type);
    // startNewMapPage has just set curentpageObject, so it can be dereferenced here; the same line
    // before that call would reach the old page or nothing.
    DisplayObjectContainer& mapPage = *curentpageObject;
    buildMapPage(mapPage);
    showArrows(prevEnable, nextEnable);
    // Comes after the thumbs so that the lock is added on top of them, and after the new start_id
    // it compares with.
    lockIfUnreached(mapPage);
    if (type == "next") {
        // The new page stands one width to the right, so the road moves one width to the left.
        // With a width of 800, page x 800 and road x -800 put the page at 0.
        slideRoad(-CoordinateSystem::Flash_Clip_width);
    } else if (type == "prev") {
        slideRoad(CoordinateSystem::Flash_Clip_width);
    } else {
        ChangePageComplete();
    }
}

void LevelPage::startNewMapPage(std::string_view type) {
    // The old page and its objects are kept aside because they are still in view during the slide;
    // disposeBeforePage drops them afterwards.
    beforepageObject = curentpageObject;
    BeforeSelectObj_ary = std::move(SelectObj_ary);
    // A moved-from vector is valid but its content is not specified, so it is cleared before the
    // new page fills it. Positions in this list start again from 1.
    SelectObj_ary.clear();
    DisplayObjectContainer& mapPage = newContainer("MapPage", *roadParent);
    curentpageObject = &mapPage;

    std::int32_t wanted = LevelConfig::current_level;
    if (type == "next") {
        mapPage.setX(CoordinateSystem::Flash_Clip_width);
        // end_id and start_id still describe the old page here, so one past either end falls on
        // the neighbouring page.
        wanted = end_id + 1;
    } else if (type == "prev") {
        mapPage.setX(-CoordinateSystem::Flash_Clip_width);
        wanted = start_id - 1;
    }
    const MapInfo info = readMapInfo(getMapInfo(wanted));
    map_id = info.page;
    start_id = info.first;
    end_id = info.last;
    prevEnable = start_id > 1;
    // The last page may have more slots than there are levels. With 30 levels on pages 1 to 20 and
    // 21 to 35, next is on for the first page (20 < 30) and off for the second (35 < 30 fails).
    nextEnable = end_id < LevelConfig::total_level;
}

void LevelPage::buildMapPage(DisplayObjectContainer& mapPage) {
    if (map_id < 0 || map_id >= static_cast<std::int32_t>(LevelConfig::map.size())) {
        return;
    }
    const auto& slots = LevelConfig::map[static_cast<std::size_t>(map_id)];
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto level = start_id + static_cast<std::int32_t>(i);
        // Slots beyond the last level stay empty, though they still count in the page's range.
        if (level <= LevelConfig::total_level) {
            placeSlot(mapPage, level, slots[i]);
        }
    }
}

// A slot is the thumb's x|y, then x|y of each path marker leading on from it.
void LevelPage::placeSlot(DisplayObjectContainer& mapPage, std::int32_t level, const std::string& slot) {
    const std::vector<float> numbers = numbersOf(slot);
    const bool portrait = GameData::getInstance().ScreenMode == Constant::PORTRAIR;
    // Takes the numbers in pairs and ignores an odd one at the end. "120|300|150|280" gives a
    // thumb at 120, 300 and one marker at 150, 280; an empty slot gives nothing.
    for (std::size_t k = 0; k + 1 < numbers.size(); k += 2) {
        float x = numbers[k];
        float y = numbers[k + 1];
        if (portrait) {
            x -= ScreenAdaptation::clip_flash_width;
            y -= ScreenAdaptation::clip_flash_height;
        } else {
            x += ThumeMove_x;
        }
        if (k > 0) {
            placeMarker(mapPage, level, x, y);
            continue;
        }
        placeThumb(mapPage, level, x, y);
        // The last level leads nowhere.
        if (level == LevelConfig::total_level) {
            return;
        }
    }
}

void LevelPage::placeThumb(DisplayObjectContainer& mapPage, std::int32_t level, float x, float y) {
    if (!selectThume_link) {
        return;
    }
    LevelSelectThume& thumb = selectThume_link.instantiate(world());
    mapPage.addChild(&thumb, true);
    thumb.SetFlashPostion(x, y);
    thumb.init(level);
    SelectObj_ary.emplace_back(&thumb);
    // Counted from 1 in SelectObj_ary, thumbs and markers together; -1 in before_pos or
    // current_pos means not on this page. startWalk takes the 1 off again.
    const auto position = static_cast<std::int32_t>(SelectObj_ary.size());

    const std::int32_t current = LevelConfig::current_level;
    const std::int32_t passed = LevelConfig::before_level;
    // faceShow keeps the icon to one thumb per flip. With level 7 passed and 8 current on the same
    // page, the icon goes on 7 and before_pos is kept for the walk; at level 8 this block is
    // skipped.
    if (!faceShow) {
        if (passed != -1 && level == passed && current == level + 1 && current >= start_id &&
            current <= end_id) {
            // The walk to the next level starts here.
            placeIconOn(thumb);
            before_pos = position;
        } else if (level == current && !passedLevelOnThisPage()) {
            placeIconOn(thumb);
        }
    }
    // Recorded even when the icon already stands on the passed level, because the walk needs its
    // far end.
    if (level == current) {
        current_pos = position;
    }
}

void LevelPage::placeMarker(DisplayObjectContainer& mapPage, std::int32_t level, float x, float y) {
    if (!selectPoint_link) {
        return;
    }
    SelectPointBase& marker = selectPoint_link.instantiate(world());
    mapPage.addChild(&marker, true);
    marker.SetFlashPostion(x, y);
    // A marker gets the number of the level it leads to, not the one it starts from.
    marker.init(level + 1);
    // Joins the same list as the thumbs, between this level's thumb and the next, so the walk
    // passes over it in order.
    SelectObj_ary.emplace_back(&marker);
}

bool LevelPage::passedLevelOnThisPage() const {
    const std::int32_t passed = LevelConfig::before_level;
    return passed == LevelConfig::current_level - 1 && passed >= start_id && passed <= end_id;
}

void LevelPage::placeIconOn(const SelectPointBase& thumb) {
    auto* icon = YouIconObject.get();
    auto* mapPage = curentpageObject.get();
    if (!icon || !mapPage) {
        return;
    }
    icon->setVisible(true);
    // The icon hangs on the road, not on the map page, so the page's own offset is added. A thumb
    // at x 120 on a page at x 800 puts the icon at 920; beforeX keeps 120 for when the page
    // returns to 0.
    icon->beforeX = thumb.x();
    icon->SetFlashPostion(thumb.x() + mapPage->x(), thumb.y() - MarkerAboveThumb);
    faceShow = true;
}

void LevelPage::lockIfUnreached(DisplayObjectContainer& mapPage) {
    // Compares with the page's first level: with levels unlocked up to 20, a page starting at 21
    // gets the lock and one starting at 11 does not.
    if (LevelConfig::unlock_level < start_id && PageLock_link) {
        mapPage.addChildAdapte(&PageLock_link.instantiate(world()), true);
    }
}

void LevelPage::slideRoad(float toX) {
    engine::Ref<DisplayObjectContainer> road = roadParent;
    // The tween reads and writes the road's Flash position through these two functions. Both check
    // the reference each time, so a road that is gone reads as zero and writes are dropped.
    engine::PositionAccess flashPosition{
        [road](const engine::SceneObject&) {
            auto* holder = road.get();
            return holder ? engine::Vec3{holder->x(), holder->y(), 0} : engine::Vec3{};
        },
        [road](engine::SceneObject&, engine::Vec3 position) {
            if (auto* holder = road.get()) {
                holder->SetFlashPostion(position.x, position.y);
            }
        }};
    // The end is reported by name to this page's scene object, so the string must match the one
    // tested in call.
    engine::Tween::moveTo(road->sceneObject(),
                          engine::params({{"x", toX},
                                          {"time", SlideSeconds},
                                          {"oncomplete", "ChangePageComplete"},
                                          {"oncompletetarget", engine::Value(&sceneObject())}}),
                          flashPosition);
}

void LevelPage::ChangePageComplete() {
    disposeBeforePage();
    // Road and page go back to 0 together, which leaves the picture where it was: road -800 plus
    // page 800 is already 0. The next flip can then start from the same place.
    if (auto* road = roadParent.get()) {
        road->SetFlashPostion(0, 0);
    }
    if (auto* mapPage = curentpageObject.get()) {
        mapPage->SetFlashPostion(0, 0);
    }
    if (auto* icon = YouIconObject.get()) {
        // Hides an icon left from the old page when the new one has no place for it. Otherwise its
        // x returns to the page's own value, since the page offset it included is gone.
        icon->setVisible(faceShow);
        if (faceShow) {
            icon->setX(icon->beforeX);
        }
    }
    // A walk needs both ends on this page; in other cases the flip is over and the arrows open at
    // once.
    if (before_pos != -1 && current_pos != -1 && faceShow) {
        startWalk();
    } else {
        endFlip();
    }
}

void LevelPage::disposeBeforePage() {
    // On the first flip there is no old page, and both the list and the reference are empty.
    for (auto& ref : BeforeSelectObj_ary) {
        if (auto* spot = ref.get()) {
            spot->Dispose();
        }
    }
    BeforeSelectObj_ary.clear();
    if (auto* old = beforepageObject.get()) {
        old->Dispose();
    }
    beforepageObject = nullptr;
}

// From the passed level's thumb over the markers between to the current level's thumb.
void LevelPage::startWalk() {
    auto* icon = YouIconObject.get();
    engine::List path;
    // Both ends are included, and the positions count from 1, hence the i - 1. Objects that are
    // gone are left out of the path.
    for (auto i = before_pos; i <= current_pos; ++i) {
        auto* spot = SelectObj_ary[static_cast<std::size_t>(i - 1)].get();
        if (!spot) {
            continue;
        }
        // The path is built in world units, so the raise is 0.4 for the 40 Flash pixels.
        const engine::Vec3 at = spot->sceneObject().worldPosition();
        path.push_back(engine::List{at.x, at.y + WalkRaise, at.z});
    }
    if (!icon || path.empty()) {
        // With nothing to walk there is no tween to report back, so the flip has to be closed
        // here.
        endFlip();
        return;
    }
    // Read before the path is moved into the tween below. The icon is set on this point now, as
    // the walk itself waits for the delay.
    const auto first = path.front().list();
    icon->sceneObject().setWorldPosition(
        {(*first)[0].asFloat(), (*first)[1].asFloat(), (*first)[2].asFloat()});
    const engine::Value page(&sceneObject());
    engine::Tween::moveAlongPath(icon->sceneObject(), engine::params({{"path", std::move(path)},
                                                                      {"speed", WalkSpeed},
                                                                      {"delay", WalkDelaySeconds},
                                                                      {"onstart", "MoveYouIconStart"},
                                                                      {"onstarttarget", page},
                                                                      {"oncomplete", "MoveYouIconComplete"},
                                                                      {"oncompletetarget", page}}));
}

// Forgets both walk ends and opens the arrows. Clearing faceShow does not hide the icon; it lets
// the next page place it anew.
void LevelPage::endFlip() {
    before_pos = -1;
    current_pos = -1;
    flipReady = true;
    faceShow = false;
}

void LevelPage::MoveYouIconStart() {
    if (auto* icon = YouIconObject.get()) {
        icon->SetLightGone(true);
    }
}

// Closes the flip that startWalk left open and brings the glow back. With before_level equal to
// current_level, the test for a walk in placeThumb fails from then on, and the icon goes straight
// to the current level.
void LevelPage::MoveYouIconComplete() {
    endFlip();
    if (auto* icon = YouIconObject.get()) {
        icon->SetLightGone(false);
    }
    // The walk is shown once per passed level.
    LevelConfig::before_level = LevelConfig::current_level;
}

// --- buttons -----------------------------------------------------------------------------------

void LevelPage::BackMenuHandle() {
    playButtonSound();
    // The handler takes itself off the button, so a second press while the page is changing does
    // not ask for the change again.
    if (auto* back = BackButton.get()) {
        back->removeEventListener(MouseEvent::MOUSE_UP,
                                  EventHandlerFunction::bind(this, &LevelPage::BackMenuHandle));
    }
    if (auto* stageNow = stage()) {
        stageNow->BackToPage(GameConfig::MENU_INDEX);
    }
}

void LevelPage::MoreHandle() {
    playButtonSound();
    GameData::getInstance().ShowMoreGame();
}

// Turns the names given to the tweens into method calls. A renamed callback must be changed here
// and where the tween is started; other names go to the base page.
bool LevelPage::call(std::string_view name, const engine::Value& arg) {
    if (name == "ChangePageComplete") {
        ChangePageComplete();
        return true;
    }
    if (name == "MoveYouIconStart") {
        MoveYouIconStart();
        return true;
    }
    if (name == "MoveYouIconComplete") {
        MoveYouIconComplete();
        return true;
    }
    return PageInterface::call(name, arg);
}

void LevelPage::Dispose() {
    if (deleted()) {
        return;
    }
    // Both lists are gone through because the page can be disposed in the middle of a slide, when
    // the old page's objects are still held.
    for (auto* list : {&SelectObj_ary, &BeforeSelectObj_ary}) {
        for (auto& ref : *list) {
            if (auto* spot = ref.get()) {
                spot->Dispose();
            }
        }
        list->clear();
    }
    if (auto* icon = YouIconObject.get()) {
        icon->Dispose();
    }
    // Needs the button references, so it comes before the base teardown.
    listenToButtons(false);
    PageInterface::Dispose();
}

} // namespace pages
