/*
 * Keeps one process-wide value in a function-local static, built on first use; use and reset
 * assign over it in place, so a reference from current() sees the new values.
 */
#include "engine/core/AppInfo.h"

#include <utility>

namespace engine {

namespace {

AppInfo& installed() {
    static AppInfo info;
    return info;
}

} // namespace

const AppInfo& AppInfo::current() {
    return installed();
}

void AppInfo::use(AppInfo info) {
    installed() = std::move(info);
}

void AppInfo::reset() {
    installed() = AppInfo{};
}

} // namespace engine
