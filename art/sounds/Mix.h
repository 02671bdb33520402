#pragma once

#include "art/sounds/Audio.h"

#include <functional>

namespace SoundGen {

// Where a voice goes: start time in seconds, level, and stereo position from -1 (left) to 1 (right).
struct Placement {
    double at = 0.0;
    double gain = 1.0;
    double pan = 0.0;
};

// What happens to a voice that runs past the end: cut off, or wrapped round into the start (loops).
enum class Edge { Cut, Wrap };

void mix(Audio& out, const Mono& voice, Placement placement, Edge edge = Edge::Cut);
void add(Audio& out, const Audio& other, double gain);

// Runs `process` over two passes of a loop and keeps the second, so echoes and filter states carry over
// the seam exactly as they would while the loop plays on.
Audio looped(const Audio& loop, const std::function<Audio(const Audio&)>& process);

// Raised-cosine fades that bring the first and last sample to zero.
void fadeEdges(Audio& audio, double fadeIn, double fadeOut);
void removeDc(Audio& audio);
// Scales to the target RMS level, unless that would push the peak past the ceiling.
void normalise(Audio& audio, double rmsDb, double ceilingDb);
// Moves a loop's start to its quietest frame within `searchSeconds` before the downbeat, so that the
// first play, which starts from silence, does not begin with a step.
void startAtQuietestFrame(Audio& loop, double searchSeconds);

} // namespace SoundGen
