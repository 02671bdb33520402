#pragma once
// Shared pieces of the interface art: candy buttons, ribbons, glowing stars.
#include "art/images/Canvas.h"
#include "art/images/Paint.h"
#include "art/images/Pictograms.h"

#include <functional>
#include <string_view>

namespace artgen {

// Sheet frames of every button, in this order: up, down, over.
enum class ButtonState { Up, Down, Over };
inline constexpr int ButtonFrames = 3;

// Gold-rimmed candy face; pressed faces sink and darken, hovered ones brighten and glow.
void candyButton(cairo_t* cr, const Box& b, double radius, const Rgba& colour, ButtonState state);
// A round candy button carrying a pictogram.
void roundButton(cairo_t* cr, const Box& frame, const Rgba& colour, Pictogram symbol, ButtonState state);
// One-row sheet with the three states of a button face.
Canvas buttonSheet(double width, double height, const std::function<void(cairo_t*, ButtonState)>& face);

// A banner ribbon with folded tails and an optional title.
void ribbon(cairo_t* cr, const Box& b, const Rgba& colour, std::string_view title);
// A five-pointed gold star with gloss; empty stars are dark slots.
void glossyStar(cairo_t* cr, double cx, double cy, double r, bool earned);

// Faint stars scattered over a panel body, so large panels do not read as flat slabs.
void starDust(cairo_t* cr, const Box& body, int salt);

namespace role {
inline const Rgba go = hex(0x3ccf4e);
inline const Rgba navigate = hex(0x3f7bff);
inline const Rgba info = hex(0x9b59ff);
inline const Rgba toggle = hex(0x17b8c8);
inline const Rgba warm = hex(0xff9a1f);
inline const Rgba reward = hex(0xff4f9a);
inline const Rgba stop = hex(0xf0384a);
} // namespace role

} // namespace artgen
