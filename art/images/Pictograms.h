#pragma once
// Flat white symbols for buttons and icons, drawn in a box of the given size around a centre.
#include "art/images/Paint.h"

namespace artgen {

enum class Pictogram {
    Play,
    Pause,
    Help,
    Trophy,
    Back,
    Speaker,
    SpeakerMuted,
    Podium,
    Again,
    DoubleChevron,
    Home,
    Cross,
    Check,
    ChevronLeft,
    ChevronRight,
    Lock,
    Star,
    Clock,
    Shuffle,
    Calendar,
};

// Builds the pictogram's fill path; size is the side of its square box.
void pictogramPath(cairo_t* cr, Pictogram kind, double cx, double cy, double size);
// Pictogram filled with `fill`, with a soft drop shadow in `shade`.
void drawPictogram(cairo_t* cr, Pictogram kind, double cx, double cy, double size, const Rgba& fill,
                   const Rgba& shade);

} // namespace artgen
