// The browser's front end: the game's world on the page's canvas, Web Audio and IndexedDB, the
// page's address as its command line, and a small JavaScript hook for the page's own tests.
#include "engine/Log.h"
#include "engine/core/Background.h"
#include "engine/io/Prefs.h"
#include "engine/web/WebAudioOutput.h"
#include "engine/web/WebBackend.h"
#include "engine/web/WebHaptics.h"
#include "engine/web/WebStorage.h"
#include "host/DesignSpace.h"
#include "host/DesktopActivity.h"
#include "host/DesktopApp.h"
#include "host/DesktopKeys.h"
#include "host/GameRuntime.h"
#include "host/GameStateReader.h"
#include "scene/PageTemplates.h"
#include "tools/Bot.h"
#include "web/PageOptions.h"

#include <emscripten.h>

#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <string>

// clang-format off
EM_JS(void, orbtangle_alert, (const char* title, const char* text), {
    window.alert(UTF8ToString(title) + '\n\n' + UTF8ToString(text));
});
EM_JS(void, orbtangle_open_page, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});
EM_JS(int, orbtangle_online, (), {
    return navigator.onLine ? 1 : 0;
});
EM_JS(char*, orbtangle_page_query, (), {
    return allocateUTF8(location.search);
});
// With its port: behind a front server the page's origin is the game server's address too.
EM_JS(char*, orbtangle_page_origin, (), {
    return allocateUTF8(location.origin);
});
EM_JS(void, orbtangle_ready, (), {
    if (Module.onGameReady) Module.onGameReady();
});
// The page's own input over the leaderboard's name box (CSS pixels of the canvas) while the
// leaderboard is open: a tap lands on it, so the phone's keyboard, its input methods and the
// browser's editing come with it. Its text goes to the game as it changes; Enter or leaving it
// keeps the name, Escape leaves the name as it was.
EM_JS(void, orbtangle_show_name_input, (double left, double top, double width, double height, const char* text), {
    var input = document.getElementById('name-input');
    if (!input) {
        input = document.createElement('input');
        input.id = 'name-input';
        input.type = 'text';
        input.autocomplete = 'nickname';
        input.enterKeyHint = 'done';
        input.spellcheck = false;
        input.placeholder = 'Tap to give your name';
        input.setAttribute('aria-label', 'Your name');
        input.style.cssText = 'position:fixed;box-sizing:border-box;margin:0;padding:0 0.6em;' +
            'border:2px solid rgba(255,212,90,0.45);border-radius:6px;background:#2e2468;color:#fff;' +
            'font-family:system-ui,sans-serif;font-weight:600;outline:none;z-index:10';
        var call = function(name, types, args) { Module.ccall(name, null, types, args); };
        input.addEventListener('focus', function() {
            input.style.borderColor = '#ffd45a';
            call('orbtangle_name_begin', [], []);
        });
        input.addEventListener('input', function() { call('orbtangle_name_typed', ['string'], [input.value]); });
        input.addEventListener('keydown', function(e) {
            if (e.key !== 'Enter' && e.key !== 'Escape') return;
            e.preventDefault();
            call('orbtangle_name_done', ['number'], [e.key === 'Enter' ? 1 : 0]);
            input.blur();
        });
        input.addEventListener('blur', function() {
            input.style.borderColor = 'rgba(255,212,90,0.45)';
            call('orbtangle_name_done', ['number'], [1]);
        });
        document.body.appendChild(input);
    }
    var canvas = document.querySelector('#canvas').getBoundingClientRect();
    input.style.left = (canvas.left + left) + 'px';
    input.style.top = (canvas.top + top) + 'px';
    input.style.width = width + 'px';
    input.style.height = height + 'px';
    // Phones zoom into inputs with smaller text.
    input.style.fontSize = Math.max(16, height * 0.5) + 'px';
    if (document.activeElement !== input) input.value = UTF8ToString(text);
    input.style.display = 'block';
});
EM_JS(void, orbtangle_hide_name_input, (), {
    var input = document.getElementById('name-input');
    if (input) { input.style.display = 'none'; input.blur(); }
});
// clang-format on

namespace orbtangle {
namespace {

std::string takeJsString(char* text) {
    std::string copy(text ? text : "");
    std::free(text);
    return copy;
}

// The page's dialogs are the browser's; it can open no sockets, so the server counts as
// reachable when the browser is online.
class PagePresenter : public HostPresenter {
  public:
    void showDialog(const std::string& title, const std::string& text) override {
        LoggingPresenter{}.showDialog(title, text);
        orbtangle_alert(title.c_str(), text.c_str());
    }
    void openWebPage(const std::string& url) override {
        LoggingPresenter{}.openWebPage(url);
        orbtangle_open_page(url.c_str());
    }
    std::future<bool> reachServer(ServerEndpoint, std::chrono::milliseconds) override {
        std::promise<bool> answer;
        answer.set_value(orbtangle_online() != 0);
        return answer.get_future();
    }
};

// The page's input stands over the name box while the leaderboard is open, and nowhere else.
class NameInput {
  public:
    bool typing() const { return taking; }

    void follow(const LeaderboardOverlay* board, const engine::WebBackend& backend) {
        const NameField* field = board ? board->NameBox.get() : nullptr;
        taking = field && field->editing();
        if (!field) {
            if (shown) {
                orbtangle_hide_name_input();
                shown.reset();
            }
            return;
        }
        const engine::Rect box = field->box();
        const engine::Vec2 topLeft = backend.designToPage({box.x, box.y});
        const engine::Vec2 bottomRight = backend.designToPage({box.x + box.width, box.y + box.height});
        const Shown now{{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y},
                        field->text()};
        if (shown != now) {
            orbtangle_show_name_input(static_cast<double>(now.place.x), static_cast<double>(now.place.y),
                                      static_cast<double>(now.place.width),
                                      static_cast<double>(now.place.height), now.text.c_str());
            shown = now;
        }
    }

  private:
    struct Shown {
        engine::Rect place;
        std::string text;
        bool operator==(const Shown&) const = default;
    };
    std::optional<Shown> shown;
    bool taking = false;
};

struct Page {
    PagePresenter presenter;
    NameInput nameInput;
    std::unique_ptr<GameRuntime> runtime;
    std::unique_ptr<engine::WebBackend> backend;
    std::unique_ptr<engine::WebAudioOutput> audio;
    engine::WebHaptics haptics;
    std::unique_ptr<GameStateReader> reader;
    bool announced = false;
};

// Made once by main() and kept for as long as the page is open: the browser calls back into it.
Page* page = nullptr;

engine::Vec2 onPage(engine::Vec2 design) {
    return page->backend->designToPage(design);
}

nlohmann::json pagePoint(engine::Vec2 design) {
    const engine::Vec2 at = onPage(design);
    return {{"x", at.x}, {"y", at.y}};
}

// The leaderboard's name box while the leaderboard is open.
NameField* nameBox() {
    const LeaderboardOverlay* board = page ? page->runtime->activity().leaderboardOverlay() : nullptr;
    return board ? board->NameBox.get() : nullptr;
}

} // namespace
} // namespace orbtangle

using namespace orbtangle;

extern "C" {

// Drive mode's "state" with the page's own figures; null until the game runs.
EMSCRIPTEN_KEEPALIVE const char* orbtangle_state() {
    static std::string text;
    if (!page || !page->reader) {
        return "null";
    }
    nlohmann::json state = page->reader->state();
    const engine::WebBackend::Figures& f = page->backend->figures();
    state["web"] = {{"frames", f.frames},
                    {"painted", f.painted},
                    {"heldForPictures", f.heldForPictures},
                    {"firstFrameAt", f.firstFrameAt},
                    {"workMs", f.workMs},
                    {"drawMs", f.drawMs},
                    {"drawCalls", f.drawCalls},
                    {"canvas", {f.outputWidth, f.outputHeight}},
                    {"pixelRatio", f.pixelRatio},
                    {"focused", f.focused},
                    {"audioRunning", engine::WebAudioOutput::running()},
                    {"voices", page->audio->mixer().voiceCount()},
                    {"audioPeak", page->audio->latestPeak()},
                    {"heardPlays", page->audio->heardPlays()},
                    {"mutedPlays", page->audio->mutedPlays()},
                    {"storageFlushing", engine::WebStorage::flushing()},
                    {"pageChanging", page->reader->pageChanging()}};
    text = state.dump();
    return text.c_str();
}

// The page's name input: taken, its text as it changes, then kept (1) or left (0).
EMSCRIPTEN_KEEPALIVE void orbtangle_name_begin() {
    if (NameField* field = nameBox()) {
        field->beginEditing();
    }
}

EMSCRIPTEN_KEEPALIVE void orbtangle_name_typed(const char* text) {
    if (NameField* field = nameBox()) {
        field->replaceText(text);
    }
}

EMSCRIPTEN_KEEPALIVE void orbtangle_name_done(int keep) {
    if (NameField* field = nameBox(); field && field->editing()) {
        keep ? static_cast<void>(field->commit()) : field->cancel();
    }
}

// Where the visible control of that name stands on the page, in CSS pixels; null when none.
EMSCRIPTEN_KEEPALIVE const char* orbtangle_control(const char* name) {
    static std::string text;
    const auto centre = page && page->reader ? page->reader->controlCentre(name) : std::nullopt;
    text = centre ? pagePoint(*centre).dump() : "null";
    return text.c_str();
}

// The move finder's roll as a drag on the page (press, then hold before the release); null when
// the board takes no drag now.
EMSCRIPTEN_KEEPALIVE const char* orbtangle_hint() {
    static std::string text;
    const BotChoice choice = page && page->reader ? chooseBotMove(*page->reader) : BotChoice{};
    text = choice.kind == BotChoice::Kind::Drag ? nlohmann::json{{"press", pagePoint(choice.drag.press)},
                                                                 {"hold", pagePoint(choice.drag.hold)}}
                                                      .dump()
                                                : "null";
    return text.c_str();
}
}

namespace {

// The loading screen goes once the game's first frame is on the canvas, its pictures in.
void announceOnceShown() {
    if (!page->announced && page->backend->figures().painted > 0) {
        page->announced = true;
        orbtangle_ready();
    }
}

// The game's start-up, in four tasks so that the page answers between them on a slow phone: the
// game, then its canvas (the browser starting on the first page's pictures), then its scene, then
// its sound and the frame loop.
void startSoundAndFrames(void*) {
    page->audio = std::make_unique<engine::WebAudioOutput>();
    engine::AudioOutput::install(page->audio.get());
    engine::Haptics::install(&page->haptics);
    page->reader = std::make_unique<GameStateReader>(page->runtime->world());
    page->backend->keyListener = [](std::string_view name) {
        // Full screen is the browser's own business, and the name input's keys are the input's.
        const auto key = page->nameInput.typing() ? std::nullopt : desktopKeyNamed(name);
        return key && *key != DesktopKey::FullScreen &&
               applyDesktopKey(*page->reader, page->runtime->activity(), *key);
    };
    page->backend->run([] {
        page->audio->pump();
        page->nameInput.follow(page->runtime->activity().leaderboardOverlay(), *page->backend);
        announceOnceShown();
    });
}

void startScene(void*) {
    page->runtime->buildScene();
    emscripten_async_call(startSoundAndFrames, nullptr, 0);
}

void startCanvas(void*) {
    engine::WebBackend::Options look;
    look.designWidth = static_cast<int>(DesignWidth);
    look.designHeight = static_cast<int>(DesignHeight);
    look.bars = PageColour;
    page->backend = std::make_unique<engine::WebBackend>(page->runtime->world(), look);
    if (page->backend->ready()) {
        page->backend->decodeAhead(scene::firstPageTextures());
        emscripten_async_call(startScene, nullptr, 0);
    }
}

} // namespace

int main() {
    const PageOptions options =
        pageOptions(takeJsString(orbtangle_page_query()), takeJsString(orbtangle_page_origin()));
    if (!options.error.empty()) {
        engine::Log::write(options.error);
    }
    // The same game as on the desktop; in this build its assets are in the page's file system.
    engine::AppInfo::use(desktopApp());
    // No threads in the page: background work runs on the frame loop.
    engine::BackgroundWork::use(std::make_unique<engine::InlineWork>());
    prepareProcess(options.host);
    // Every save reaches the browser's database at once: a tab may be closed right after it.
    engine::Prefs::afterEverySave(&engine::WebStorage::flush);

    page = new Page;
    page->runtime = std::make_unique<GameRuntime>(options.host, page->presenter, GameRuntime::Scene::Later);
    emscripten_async_call(startCanvas, nullptr, 0);
    return 0;
}
