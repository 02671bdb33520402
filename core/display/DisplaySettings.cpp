/*
 * Keeps one program-wide pointer to the installed settings and answers with built-in defaults
 * while it is null.
 */
#include "core/display/DisplaySettings.h"

namespace Corvel::Core::Display {

namespace {

class DefaultSettings final : public DisplaySettings {
  public:
    bool portrait() const override { return true; }
    bool debug() const override { return false; }
    void recordScreenFit(bool, bool) override {}
};

// Returned by reference so that use and release can overwrite the pointer itself.
DisplaySettings*& installed() {
    static DisplaySettings* settings = nullptr;
    return settings;
}

} // namespace

DisplaySettings& DisplaySettings::current() {
    static DefaultSettings defaults;
    DisplaySettings* settings = installed();
    return settings ? *settings : defaults;
}

void DisplaySettings::use(DisplaySettings* settings) {
    installed() = settings;
}

// An owner that has already been replaced leaves its successor installed.
void DisplaySettings::release(const DisplaySettings* settings) {
    if (installed() == settings) {
        installed() = nullptr;
    }
}

} // namespace Corvel::Core::Display
