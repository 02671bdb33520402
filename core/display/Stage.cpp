/*
 * Runs the program's start-up and serves as the hub through which pages reach templates, the page
 * manager and the game. Init prepares game data, attaches the FlowAds widget, builds the page
 * manager and starts a short timer whose completion leads to CheckServiceData. The optional parts,
 * game and pageManager, are tested before each use, so a stage without them skips those steps.
 * Other objects can also reach some methods by name through call.
 */
#include "core/display/Stage.h"

#include "core/display/DisplaySettings.h"
#include "core/display/Graphics.h"
#include "core/events/TimerEvent.h"
#include "core/fonts/ImageText.h"
#include "core/utils/Timer.h"
#include "engine/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Corvel::Core::Display {

namespace {

engine::Ref<Stage>& currentStage() {
    // Created on first use, so it is ready however early the first stage is constructed. A later
    // stage replaces the earlier one here.
    static engine::Ref<Stage> stage;
    return stage;
}

// The scene object of a fresh copy of a template, or null when the template is unset.
template <class T> engine::SceneObject* copyOf(const engine::Template<T>& link, engine::World& world) {
    if (!link) {
        return nullptr;
    }
    return &link.instantiate(world).sceneObject();
}

constexpr float StartupContactDelay = 0.3f;

} // namespace

Stage::Stage() {
    setStage(this);
    currentStage() = this;
}

Stage::~Stage() = default;

Stage* Stage::current() {
    return currentStage().get();
}

// --- start-up ------------------------------------------------------------------------------

void Stage::Init() {
    // Game data comes first because the later steps build on it: the page manager's factory
    // receives this stage, and levelFileUpdateDue asks the game.
    if (game) {
        game->InitData(*this);
    }
    // Attached before the page manager is built, so pages created by its factory can already find
    // the widget through FlowAdsObject.
    attachFlowAds();
    if (makePageManager) {
        pageManager = makePageManager(*this);
    }
    startDelayTimer();
    if (levelFileUpdateDue()) {
        ShowloadConfigView();
    }
}

void Stage::attachFlowAds() {
    engine::SceneObject* object = world().find("FlowAds");
    DisplayObject* widget = object ? object->getComponent<DisplayObject>() : nullptr;
    if (!widget) {
        // A missing object and an object without a DisplayObject component both end here; start-up
        // goes on and FlowAdsObject stays null.
        engine::Log::write("stage: the scene has no FlowAds object");
        return;
    }
    _flowAds = widget;
    addChild(widget, true);
    widget->call("Init", {});
}

void Stage::startDelayTimer() {
    auto& timer = GetObject().addComponent<Utils::Timer>();
    DelayTimer = &timer;
    addChild(&timer, true);
    // One loop of 0.3 s, so completion comes once. The listener is added before start so that it
    // cannot miss the event.
    timer.init(Utils::Timer::TIMER_LOOP_TIMES, StartupContactDelay, 1);
    timer.addEventListener(Events::TimerEvent::TIMER_COMPLETE,
                           Events::EventHandlerFunction::bind(this, &Stage::CheckServiceData));
    timer.start();
}

bool Stage::levelFileUpdateDue() const {
    return game && game->levelFileUpdateDue();
}

void Stage::ShowloadConfigView() {
    if (!updateView_link) {
        engine::Log::write("stage: no update view template");
        return;
    }
    DisplayObject& view = updateView_link.instantiate(world());
    // Stored before "init" runs, so a loadConfigCompleted that arrives during that call finds the
    // view to dispose.
    updateView_object = &view;
    addChild(&view, false);
    view.call("init", {});
}

// The game hears the result first; the view is then closed whether or not the download succeeded.
void Stage::loadConfigCompleted(std::int32_t success) {
    if (game) {
        game->levelFileLoaded(success);
    }
    if (auto* view = updateView_object.get()) {
        view->Dispose();
    }
    updateView_object = nullptr;
}

void Stage::CheckServiceData() {
    // This runs as the timer's own completion handler. The one-shot timer is disposed and
    // forgotten before the game begins its server contact.
    if (auto* timer = DelayTimer.get()) {
        timer->Dispose();
    }
    DelayTimer = nullptr;
    if (game) {
        game->CheckServiceData(*this);
    }
}

void Stage::UpdateTernOnlineComplete(Events::Event& C_data) {
    if (!game || !game->advertDue(C_data)) {
        return;
    }
    if (auto* timer = UpdateEventTimer.get()) {
        timer->Dispose();
    }
    UpdateEventTimer = nullptr;
    CreateAd();
}

// --- templates -----------------------------------------------------------------------------

engine::SceneObject& Stage::GetObject() {
    if (emptyObject_link) {
        return emptyObject_link.instantiate(world());
    }
    return world().create("GameObject");
}

engine::SceneObject* Stage::GetInstantiateObject(std::string_view Type) {
    if (Type == "Object") {
        return &GetObject();
    }
    if (Type == "Font") {
        return copyOf(ImageText_link, world());
    }
    if (Type == "Tip") {
        return copyOf(Tip_link, world());
    }
    if (Type == "PopAd") {
        return copyOf(PopAd_link, world());
    }
    if (Type == "Graphics") {
        return copyOf(Graphics_link, world());
    }
    return nullptr;
}

// ID is the list index, not the page number: page 3 is ID 2. The range test must come before the
// entry is read. The result points into Pages, so it must not be kept across a change to that
// list.
const engine::Template<DisplayObject>* Stage::getPageTemplate(int ID) const {
    if (ID < 0 || ID >= static_cast<int>(Pages.size()) || !Pages[static_cast<std::size_t>(ID)]) {
        return nullptr;
    }
    return &Pages[static_cast<std::size_t>(ID)];
}

// --- pages ---------------------------------------------------------------------------------

void Stage::GoToPage(std::int32_t Page_id, const Utils::ParamTable& Para) {
    if (pageManager) {
        pageManager->GoToPage(Page_id, Para);
    }
}

void Stage::BackToPage(std::int32_t Page_id, const Utils::ParamTable& Para) {
    if (pageManager) {
        pageManager->BackToPage(Page_id, Para);
    }
}

void Stage::ChangeSceneComplete(const Utils::ParamTable& Para) {
    if (pageManager) {
        pageManager->ChangeSceneComplete(Para);
    }
}

void Stage::LevelSelectHandle(std::int32_t LevelNum) {
    if (game) {
        game->LevelSelectHandle(*this, LevelNum);
    }
}

// --- adverts -------------------------------------------------------------------------------

void Stage::ShowAd() {
    if (game) {
        game->ShowAd();
    }
}

void Stage::HideAd() {
    if (game) {
        game->HideAd();
    }
}

void Stage::ShowInterstitial() {
    if (game) {
        game->ShowInterstitial();
    }
}

// --- the rest ------------------------------------------------------------------------------

void Stage::Trace(std::string_view msg, bool debugPrint) {
    // A message passed with debugPrint false is written only while debug is off, and one passed
    // with true only while it is on.
    if (DisplaySettings::current().debug() == debugPrint) {
        engine::Log::write(msg);
    }
}

void Stage::Dispose() {
    if (deleted()) {
        return;
    }
    // The stage's own events are cleared before the container is torn down, and the deleted test
    // above makes a second call do nothing.
    clearEvents();
    DisplayObjectContainer::Dispose();
}

// True means the name was handled here; other names go on to the container, whose answer is
// returned.
bool Stage::call(std::string_view name, const engine::Value& arg) {
    if (name == "ChangeSceneComplete") {
        ChangeSceneComplete(arg);
        return true;
    }
    if (name == "loadConfigCompleted") {
        loadConfigCompleted(arg.asInt());
        return true;
    }
    return DisplayObjectContainer::call(name, arg);
}

// Only losing focus matters. Losing focus and then quitting asks the game twice, so its upload
// step must cope with repeated calls.
void Stage::onApplicationFocus(bool focused) {
    if (!focused) {
        uploadProgressIfWaiting();
    }
}

void Stage::onApplicationQuit() {
    uploadProgressIfWaiting();
}

void Stage::uploadProgressIfWaiting() {
    if (game) {
        game->uploadProgressIfWaiting();
    }
}

} // namespace Corvel::Core::Display
