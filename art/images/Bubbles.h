#pragma once
// The bubble faces: six dealt colours, three spare ones, and the bombs.
#include "art/images/Paint.h"

namespace artgen {

// Colour 0 to 8 (a face's frame mod 9).
Rgba bubbleColour(int colour);
// A glossy bubble with its colour's symbol, no shadow.
void drawBubble(cairo_t* cr, double cx, double cy, double r, int colour);
// The bomb of a colour: dark shell, coloured core with the symbol, lit fuse.
void drawBomb(cairo_t* cr, double cx, double cy, double r, int colour);

inline constexpr double CellWidth = 66;
inline constexpr double CellHeight = 82;
inline constexpr int FaceCount = 15;

} // namespace artgen
