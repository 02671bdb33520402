/*
 * Downloads the level configuration while the stage waits. init builds the view, switches pointer
 * input off and starts the read; success and failure both go through finish, which restores input
 * and reports 1 or 0 to the stage. That report disposes the view, so whatever follows it must not
 * rely on the view's members.
 */
#include "windows/UpdateView.h"

#include "core/display/Stage.h"
#include "data/Constant.h"
#include "data/GameData.h"
#include "engine/core/SceneObject.h"
#include "windows/LoadView.h"

using data::Constant;
using data::GameData;

namespace windows {

using Corvel::Core::Display::Stage;

namespace {
constexpr float SpinnerY = -100;
}

Stage* UpdateView::owningStage() const {
    // The current stage stands in when the view has none of its own, so input can still be blocked
    // and restored.
    if (Stage* own = stage()) {
        return own;
    }
    return Stage::current();
}

bool UpdateView::call(std::string_view name, const engine::Value& arg) {
    if (name == "init") {
        init();
        return true;
    }
    return DisplayObjectContainer::call(name, arg);
}

void UpdateView::init() {
    if (auto* bg = Bg.get()) {
        addChild(bg);
    }
    if (auto* caption = UpdateTxt.get()) {
        addChild(caption);
    }
    if (Loading_Link) {
        auto& spinner = Loading_Link.instantiate(world());
        addChild(&spinner);
        spinner.init(0, SpinnerY);
        Loading_object = &spinner;
    }
    if (Stage* s = owningStage()) {
        s->setMouseChildren(false);
    }
    startDownload();
}

void UpdateView::startDownload() {
    auto& game = GameData::getInstance();
    Http = makeFileReader(sceneObject());
    // The third field, check, is false, so the read does not ask for a cached copy.
    Http->read(
        {game.config_json_name, false, false, Constant::TxtServiceHost + game.ConfigFilePath},
        {[this](const std::string& text) { loadCompletedHandle(text); }, [this] { loadErrorHandle(); }});
}

void UpdateView::loadCompletedHandle(const std::string&) {
    // The text is not used here; only the fact that it arrived is passed on.
    if (!deleted()) {
        finish(1);
    }
}

void UpdateView::loadErrorHandle() {
    if (deleted()) {
        return;
    }
    finish(0);
    // This runs after the view may have been disposed, so it uses only static texts and the shared
    // GameData.
    GameData::getInstance().ShowWindows(std::string(ErrorTitle), std::string(ErrorText));
}

void UpdateView::finish(std::int32_t success) {
    // Read before the stage disposes this view.
    Stage* s = owningStage();
    // The local copy keeps the spinner reachable after the view is gone; the check below skips a
    // spinner that was disposed along with it.
    engine::Ref<LoadView> spinner = Loading_object;
    if (s) {
        s->setMouseChildren(true);
        s->loadConfigCompleted(success);
    }
    if (auto* mark = spinner.get(); mark && !mark->deleted()) {
        mark->Dispose();
    }
}

} // namespace windows
