#pragma once
#include "core/display/GameStage.h"
#include "core/display/ScreenAdaptation.h"
#include "data/Constant.h"
#include "data/GameConfig.h"
#include "data/GameData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/io/Prefs.h"
#include "net/PhoneInterface.h"
#include "pages/PageEffectsManager.h"
#include "pages/PageInterface.h"
#include "platform/StageGameData.h"
#include "scene/GameScene.h"
#include "scene/ProcessState.h"
#include "sound/SoundManage.h"
#include "tests/support/ScratchFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pagetest {

using Corvel::Core::Display::GameStage;
using Corvel::Core::Display::Stage;
using Corvel::Core::Utils::ParamTable;

// Names parameterised cases after their `name` member.
struct CaseName {
    template <class Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Everything the fakes below were asked, in order.
using CallLog = std::vector<std::string>;

inline std::ptrdiff_t positionOf(const CallLog& log, const std::string& entry) {
    auto found = std::find(log.begin(), log.end(), entry);
    return found == log.end() ? -1 : found - log.begin();
}

inline long countOf(const CallLog& log, const std::string& entry) {
    return static_cast<long>(std::count(log.begin(), log.end(), entry));
}

// Records the host and server calls the stage and the pages make; the configuration request
// is the real one (it shows as a pending exchange).
class RecordingBridge : public net::PhoneInterface {
  public:
    CallLog* log = nullptr;
    void init() override { note("bridge.init"); }
    void RequestGameData() override { note("bridge.RequestGameData"); }
    void ShowLeaderBoard() override { note("bridge.ShowLeaderBoard"); }
    void ShowAd() override { note("bridge.ShowAd"); }
    void HideAd() override { note("bridge.HideAd"); }
    void ShowInterstitial() override { note("bridge.ShowInterstitial"); }
    void SaveLeveStarAndScore(int score, const std::string&, const std::string&) override {
        note("bridge.upload " + std::to_string(score));
    }

  private:
    void note(const std::string& what) { log->push_back(what); }
};

// Records each effect with the sound switch as it stood when the effect was asked for.
class RecordingSound : public sound::SoundManage {
  public:
    CallLog* log = nullptr;
    void PlaySound(int SoundId, float, float, float) override {
        log->push_back("sound " + std::to_string(SoundId) +
                       (data::GameData::getInstance().sound ? " on" : " off"));
    }
};

// The cross-promotion widget's slot, answering the names the stage and the pages call.
class RecordingFlowAds : public Corvel::Core::Display::DisplayObject {
  public:
    CallLog* log = nullptr;
    bool call(std::string_view name, const engine::Value& arg) override {
        if (name == "Init" || name == "HideFlowAds") {
            log->push_back("flow." + std::string(name));
            return true;
        }
        if (name == "ShowFlowAds") {
            auto at = arg.list();
            log->push_back("flow.ShowFlowAds " + std::to_string(static_cast<int>((*at)[0].asFloat())) + "," +
                           std::to_string(static_cast<int>((*at)[1].asFloat())));
            return true;
        }
        return DisplayObject::call(name, arg);
    }
};

// A page that records its hooks as "<name>.<hook>", and can be told to fail in one of them.
class RecordingPage : public PageInterface {
  public:
    CallLog* log = nullptr;
    std::string failIn;
    ParamTable shownWith;

    void OnInit(std::int32_t pageIndex) override {
        PageInterface::OnInit(pageIndex);
        hook("OnInit");
    }
    void OnShow(const ParamTable& Para) override {
        PageInterface::OnShow(Para);
        shownWith = Para;
        hook("OnShow");
    }
    void Dispose() override {
        if (!deleted()) {
            hook("Dispose");
        }
        PageInterface::Dispose();
    }

  private:
    void hook(const std::string& name) {
        log->push_back(sceneObjectName + "." + name);
        if (failIn == name) {
            throw std::runtime_error("page failed in " + name);
        }
    }

  public:
    std::string sceneObjectName;
};

// A headless world at 60 frames a second on a preference store of its own, with a fresh game
// data, a recording bridge, sound and widget, and the scene's templates on the stage.
class StageTest : public ::testing::Test {
  protected:
    static constexpr double FrameSeconds = 1.0 / 60.0;

    StageTest() {
        scene::resetProcessState();
        store = std::make_unique<engine::Prefs>(folder / "prefs.json");
        data::GameData::usePrefs(store.get());
        platform::StageGameData::bridgeFactory = [this](engine::SceneObject& object,
                                                        std::int32_t) -> net::PhoneInterface& {
            auto& bridge = object.addComponent<RecordingBridge>();
            bridge.log = &log;
            return bridge;
        };
        world->clock().useVirtual(FrameSeconds);
    }

    ~StageTest() override {
        world.reset();
        data::GameData::usePrefs(nullptr);
        scene::resetProcessState();
    }

    // The scene as the game builds it, with recording sound and widget in place of the real ones.
    GameStage& buildScene() {
        engine::World& w = *world;
        std::vector<std::string> layers{"Default"};
        layers.insert(layers.end(), scene::sortingLayers().begin(), scene::sortingLayers().end());
        w.setSortingLayers(layers);
        scene::buildCamera(w);
        auto& widget = w.create("FlowAds").addComponent<RecordingFlowAds>();
        widget.log = &log;
        auto& effects = w.create("Sound").addComponent<RecordingSound>();
        effects.log = &log;
        auto& built = w.create("GameStage").addComponent<GameStage>();
        scene::setStageTemplates(built);
        built.Sound = &effects;
        stage = &built;
        return built;
    }

    // Page number `page` becomes a recording page whose scene object is called `name`.
    void useRecordingPage(int page, const std::string& name, const std::string& failIn = {}) {
        stage->Pages.at(static_cast<std::size_t>(page - 1)) =
            engine::Template<PageInterface>([this, name, failIn](engine::World& w) -> PageInterface& {
                auto& recording = w.create(name).addComponent<RecordingPage>();
                recording.log = &log;
                recording.sceneObjectName = name;
                recording.failIn = failIn;
                return recording;
            });
    }

    void stepSeconds(double seconds) {
        const auto frames = static_cast<long long>(seconds / FrameSeconds + 0.5);
        for (long long i = 0; i < frames; ++i) {
            world->step();
        }
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world->step();
        }
    }

    pages::PageEffectsManager& manager() { return *pages::PageEffectsManager::of(*stage); }
    PageInterface* currentPage() { return manager().CurGameView(); }
    engine::SceneObject& cameraObject() { return manager().CameraObject()->sceneObject(); }

    // A tap at a Flash position of the design (pixels, y down): press, hold one frame, release.
    void tap(float flashX, float flashY) {
        const engine::Vec2 screen{flashX, 800 - flashY};
        world->pointerPress(screen);
        step(2);
        world->pointerRelease(screen);
        step(1);
    }

    testsupport::ScratchFolder temp;
    std::filesystem::path folder = temp.path();
    std::unique_ptr<engine::Prefs> store;
    CallLog log;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    GameStage* stage = nullptr;
};

} // namespace pagetest
