#pragma once

namespace Corvel::Core::Display {

// What the framework must know of the game it shows: the screen mode, the debug switch, and
// where the screen fit's advert findings go. The game data fills it in (it installs itself when
// it is created); without one, the framework shows portrait, without debug output.
class DisplaySettings {
  public:
    virtual ~DisplaySettings() = default;

    virtual bool portrait() const = 0;
    virtual bool debug() const = 0;
    // The screen adaptation measured the screen: whether the main advert fits, and whether the
    // screen is wider than the main page's layout allows.
    virtual void recordScreenFit(bool showMainAd, bool wideScreen) = 0;

    // The settings in force: the installed ones, else the built-in defaults.
    static DisplaySettings& current();
    // Installs `settings` (null: the defaults). The caller keeps it alive while installed.
    static void use(DisplaySettings* settings);
    // Back to the defaults if `settings` is the one installed (its owner is going away).
    static void release(const DisplaySettings* settings);
};

} // namespace Corvel::Core::Display
