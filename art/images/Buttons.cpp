/*
 * Paints the push buttons as sprite sheets and adds them to the catalog by name. A table drives
 * the round ones, which share one size and differ in colour and pictogram; the wide ones go
 * through a local helper whose pictogram is optional. In both cases buttonSheet hands the callback
 * a context and a button state, and the callback paints the face for that state.
 */
#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Widgets.h"

#include <optional>
#include <string>

namespace artgen {

namespace {

constexpr double RoundSize = 72;
constexpr double WideWidth = 200;
constexpr double WideHeight = 64;

struct RoundButtonSpec {
    const char* name;
    Rgba colour;
    Pictogram symbol;
};

} // namespace

void addButtons(Catalog& catalog) {
    const RoundButtonSpec round[] = {
        {"btn_play", role::go, Pictogram::Play},
        {"btn_help", role::info, Pictogram::Help},
        {"btn_high", role::reward, Pictogram::Trophy},
        {"btn_back", role::navigate, Pictogram::Back},
        {"btn_pause", role::toggle, Pictogram::Pause},
        {"btn_sound", role::toggle, Pictogram::Speaker},
        {"btn_rank", role::warm, Pictogram::Podium},
        {"btn_resume", role::go, Pictogram::Play},
        {"btn_again", role::warm, Pictogram::Again},
        {"btn_next_level", role::go, Pictogram::DoubleChevron},
        {"btn_menu", role::navigate, Pictogram::Home},
        {"btn_ok", role::go, Pictogram::Check},
        {"btn_close", role::stop, Pictogram::Cross},
        {"btn_prev_page", role::navigate, Pictogram::ChevronLeft},
        {"btn_next_page", role::navigate, Pictogram::ChevronRight},
    };
    for (const RoundButtonSpec& spec : round) {
        catalog.add(spec.name, buttonSheet(RoundSize, RoundSize, [&](cairo_t* cr, ButtonState state) {
                        roundButton(cr, {0, 0, RoundSize, RoundSize}, spec.colour, spec.symbol, state);
                    }));
    }
    // The caption is written over the middle of a wide face; a pictogram sits at its left end.
    const auto wide = [&](const std::string& name, const Rgba& colour, std::optional<Pictogram> symbol) {
        catalog.add(name, buttonSheet(WideWidth, WideHeight, [&](cairo_t* cr, ButtonState state) {
                        // Leaves 6 pixels free at each side, 5 above and 9 below: the face is 188
                        // x 50 and its middle lies at y 30, 2 above the middle of the 64-pixel
                        // cell. Text centred on the image has to allow for that.
                        const Box face{6, 5, WideWidth - 12, WideHeight - 14};
                        candyButton(cr, face, face.h / 2, colour, state);
                        if (symbol) {
                            // The pictogram drops 2 pixels in the pressed state, from y 30 to 32.
                            // Its x is 6 + 50 * 0.62 = 37 in either state.
                            const double lift = state == ButtonState::Down ? 2 : 0;
                            drawPictogram(cr, *symbol, face.x + face.h * 0.62, face.cy() + lift, face.h * 0.5,
                                          palette::white, colour.darker(0.6).withAlpha(0.7));
                        }
                    }));
    };
    wide("btn_wide", role::go, std::nullopt);
    wide("btn_wide_alt", role::navigate, std::nullopt);
    wide("btn_wide_daily", role::warm, Pictogram::Calendar);
}

} // namespace artgen
