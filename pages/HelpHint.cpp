/*
 * Plays a looping picture of a move by working out the whole row's pose from the clock on each
 * late update, so nothing builds up from frame to frame. start() stores the resting x and scale of
 * the bubbles, and show() derives position, scale and alpha from these and the time within the
 * cycle. start() must run after cells is filled, and again if cells grows, because show() indexes
 * the stored lists by cell.
 */
#include "pages/HelpHint.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace pages {

namespace {

// The cycle, in seconds: a rest, the slide, the burst, an empty moment, the row fading back.
constexpr double SlideFrom = 0.6;
constexpr double SlideTo = 1.3;
constexpr double BurstTo = 1.75;
constexpr double ReturnFrom = 2.2;
constexpr double Cycle = 2.6;
constexpr float BurstGrowth = 0.6f;

double progress(double t, double from, double to) {
    return std::clamp((t - from) / (to - from), 0.0, 1.0);
}

} // namespace

void HelpHint::start() {
    homeX.clear();
    homeScale.clear();
    for (const auto& cell : cells) {
        homeX.push_back(cell ? cell->x() : 0);
        homeScale.push_back(cell ? cell->scaleX() : 1);
    }
    born = world().clock().now();
    running = true;
    show(0);
}

void HelpHint::onLateUpdate() {
    if (running && !deleted()) {
        show(std::fmod(world().clock().now() - born, Cycle));
    }
}

void HelpHint::show(double t) {
    // At t = 0.95 this is 0.5 and the eased slide is 0.5 too, so a pitch of 50 has moved the row
    // by 25.
    const double s = progress(t, SlideFrom, SlideTo);
    // Eased in and out, as a finger drags.
    const auto slide = static_cast<float>(s * s * (3 - 2 * s));
    const auto burst = static_cast<float>(progress(t, SlideTo, BurstTo));
    const auto back = static_cast<float>(progress(t, ReturnFrom, Cycle));
    const bool returning = t >= ReturnFrom;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto* cell = cells[i].get();
        if (!cell) {
            continue;
        }
        const bool bursts = static_cast<int>(i) < groupSize;
        if (returning) {
            cell->setX(homeX[i]);
            cell->setScale(homeScale[i]);
            cell->setAlpha(i == 0 ? 0 : back);
            continue;
        }
        cell->setX(homeX[i] + pitch * slide);
        cell->setScale(homeScale[i] * (bursts ? 1 + BurstGrowth * burst : 1));
        cell->setAlpha(bursts ? 1 - burst : 1);
    }
}

} // namespace pages
