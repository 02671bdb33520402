#pragma once

#include "art/sounds/Audio.h"

namespace SoundGen {

double toDb(double amplitude);
double fromDb(double db);
double rms(const Audio& audio);
double peak(const Audio& audio);

struct Levels {
    double seconds = 0.0;
    double peakDb = 0.0;
    double rmsDb = 0.0;
    // Louder of the first and last sample: a click when the clip starts or stops.
    double endsDb = 0.0;
    // The step from the last frame back to the first, as a loop plays on.
    double seamStep = 0.0;
    // A large ordinary step: the 99.9th percentile of the steps between neighbouring samples.
    double ordinaryStep = 0.0;
};

Levels measure(const Audio& audio);

} // namespace SoundGen
