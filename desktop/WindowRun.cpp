#include "desktop/WindowRun.h"

#include "core/display/SimpleButton.h"
#include "engine/audio/SdlAudioOutput.h"
#include "engine/core/Camera.h"
#include "engine/core/Collider.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Picture.h"
#include "engine/sdl/WindowBackend.h"
#include "host/DesktopKeys.h"
#include "host/GameRuntime.h"
#include "host/WebPages.h"
#include "scene/Art.h"
#include "scene/PageTemplates.h"
#include "tools/Bot.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace orbtangle {
namespace {

class WindowPresenter : public HostPresenter {
  public:
    SDL_Window* window = nullptr;

    // A modal box, as a phone's dialog is: the frames wait until it is closed.
    void showDialog(const std::string& title, const std::string& text) override {
        LoggingPresenter{}.showDialog(title, text);
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), window);
    }
    void openWebPage(const std::string& url) override {
        LoggingPresenter{}.openWebPage(url);
        openInBrowser(url);
    }
};

// A hand over whatever a press would reach as a button, the arrow elsewhere; a button under a
// resting pointer shows its over frame.
class PointerCursor : public engine::Component {
  public:
    PointerCursor()
        : arrow(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
          hand(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}
    ~PointerCursor() override {
        SDL_FreeCursor(arrow);
        SDL_FreeCursor(hand);
    }
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    void onUpdate() override {
        Corvel::Core::Display::SimpleButton* button = buttonUnderPointer();
        SDL_Cursor* wanted = button ? hand : arrow;
        if (wanted && wanted != shown) {
            SDL_SetCursor(wanted);
            shown = wanted;
        }
        const bool held = (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) != 0;
        if (held) {
            return;
        }
        if (button != hovered.get()) {
            if (auto* left = hovered.get()) {
                left->setHovered(false);
            }
            hovered = button;
        }
        if (button) {
            button->setHovered(true);
        }
    }

  private:
    Corvel::Core::Display::SimpleButton* buttonUnderPointer() const {
        const engine::Camera* camera = world().mainCamera();
        if (!camera) {
            return nullptr;
        }
        const engine::Vec2 at = world().pointerPosition();
        const engine::BoxCollider2D* hit = world().pick(camera->screenToWorld({at.x, at.y, 0}).xy());
        return hit ? hit->sceneObject().getComponent<Corvel::Core::Display::SimpleButton>() : nullptr;
    }

    SDL_Cursor* arrow;
    SDL_Cursor* hand;
    SDL_Cursor* shown = nullptr;
    engine::Ref<Corvel::Core::Display::SimpleButton> hovered;
};

// SDL's text input (with the system's input methods and on-screen keyboard) is on while the
// player types a name and off otherwise, so that keys stay keys.
class TextInputSwitch : public engine::Component {
  public:
    explicit TextInputSwitch(DesktopActivity& of) : desktop(of) { SDL_StopTextInput(); }

    void onUpdate() override {
        const LeaderboardOverlay* board = desktop.leaderboardOverlay();
        const bool typing = board && board->editedName();
        if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
            typing ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }

  private:
    DesktopActivity& desktop;
};

// The desktop key of an SDL key press; Alt+Enter is full screen.
std::optional<DesktopKey> desktopKeyFor(SDL_Keycode key, Uint16 modifiers) {
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (key) {
    case SDLK_ESCAPE:
        return DesktopKey::Back;
    case SDLK_p:
        return DesktopKey::Pause;
    case SDLK_m:
        return DesktopKey::Sound;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return alt ? DesktopKey::FullScreen : DesktopKey::Confirm;
    case SDLK_SPACE:
        return DesktopKey::Space;
    case SDLK_BACKSPACE:
        return DesktopKey::Erase;
    case SDLK_F11:
        return DesktopKey::FullScreen;
    default:
        return std::nullopt;
    }
}

// The generated picture's file; empty when the art has none of that name.
std::filesystem::path artFile(std::string_view name) {
    const scene::ImageInfo* info = scene::Art::shared().image(name);
    return info ? scene::Art::shared().folder() / info->file : std::filesystem::path();
}

engine::WindowBackend::Options windowOptions(const DesktopSettings& saved) {
    engine::WindowBackend::Options options;
    options.windowWidth = saved.windowWidth;
    options.windowHeight = saved.windowHeight;
    // The camera's frame bars, which the letterbox would otherwise cut off, fill the bars.
    options.leadingBarArt = artFile("frame_bar_top");
    options.trailingBarArt = artFile("frame_bar_bottom");
    // The largest of the drawn sizes: window managers scale it down for their title bars.
    options.icon = artFile("app_icon_256");
    return options;
}

// The window's size for the next start; the leaderboard's scores in the same file stay.
void rememberSize(const engine::WindowBackend& backend) {
    SDL_Window* window = backend.sdlWindow();
    // The screen's size is no size to open a window at next time.
    if (backend.fullScreen()) {
        return;
    }
    DesktopSettings settings = DesktopSettings::load(DesktopSettings::defaultFile());
    SDL_GetWindowSize(window, &settings.windowWidth, &settings.windowHeight);
    settings.save(DesktopSettings::defaultFile());
}

bool variableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

bool displayNamed() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return variableSet("DISPLAY") || variableSet("WAYLAND_DISPLAY") ||
           (driver != nullptr && std::string_view(driver) == "dummy");
}

int runWindow(const HostOptions& options) {
    WindowPresenter presenter;
    GameRuntime runtime(options, presenter, GameRuntime::Scene::Later);
    engine::World& world = runtime.world();
    engine::WindowBackend backend(world,
                                  windowOptions(DesktopSettings::load(DesktopSettings::defaultFile())));
    if (!backend.ready()) {
        return 1;
    }
    // The first page's art decodes at the window's scale while the scene is built and the sound
    // opens; the first frame waits only for what is not done by then.
    const engine::TexturePrefetch firstPage(options.demo ? std::vector<std::shared_ptr<engine::Texture>>{}
                                                         : scene::firstPageTextures(),
                                            backend.outputScale());
    runtime.buildScene();
    presenter.window = backend.sdlWindow();
    engine::SdlAudioOutput audio;
    engine::AudioOutput::install(&audio);
    const GameStateReader game(world);
    backend.eventListener = [&game, &runtime, &backend](const SDL_Event& event) {
        const auto key = event.type == SDL_KEYDOWN ? desktopKeyFor(event.key.keysym.sym, event.key.keysym.mod)
                                                   : std::nullopt;
        // A held Backspace erases on; a held key repeats nothing else.
        if (key && (!event.key.repeat || *key == DesktopKey::Erase)) {
            if (*key == DesktopKey::FullScreen) {
                backend.toggleFullScreen();
            } else {
                applyDesktopKey(game, runtime.activity(), *key);
            }
        }
        if (event.type == SDL_TEXTINPUT) {
            typeDesktopText(runtime.activity(), event.text.text);
        }
        // A loss of focus reaches the game through the backend.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            pauseForMinimised(game);
        }
    };
    world.create("DesktopCursor").addComponent<PointerCursor>();
    world.create("DesktopTextInput").addComponent<TextInputSwitch>(runtime.activity());
    AutoplayBot* bot = options.autoplay ? &world.create("Autoplay").addComponent<AutoplayBot>() : nullptr;

    bool open = true;
    for (long long frame = 0; open && (!options.frames || frame < *options.frames); ++frame) {
        // The picture is of the last frame.
        if (options.screenshot && options.frames && frame + 1 == *options.frames) {
            backend.capture();
        }
        open = backend.run(1);
        if (bot && bot->gameOver()) {
            break;
        }
    }
    const auto step = [&world] { world.step(); };
    // Closing the window has told the game already; a run that ends by itself quits here.
    open ? runtime.quit(step) : runtime.awaitExchanges(step);
    rememberSize(backend);
    const auto& picture = backend.picture();
    return !options.screenshot || (picture && engine::writePng(*picture, *options.screenshot)) ? 0 : 1;
}

} // namespace orbtangle
