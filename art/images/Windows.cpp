// The four in-game windows and the popup pieces.
#include "art/images/Assets.h"

#include "art/images/Catalog.h"
#include "art/images/Text.h"
#include "art/images/Widgets.h"

#include <functional>
#include <string>

namespace artgen {

namespace {

constexpr double Margin = 12;     // room for the panel's shadow at the sides
constexpr double RibbonRise = 26; // how far the title ribbon stands above the panel
// With a rise of 26, the remaining 32 units of the ribbon lie over the panel.
constexpr double RibbonHeight = 58;

using Emblem = std::function<void(cairo_t*, const Box& body)>;

// A window: panel with a title ribbon across its top edge and an optional emblem under it.
// The pivot is the panel's centre, not the picture's, since the ribbon sticks out above.
void addWindow(Catalog& catalog, const std::string& name, double w, double h, const Rgba& ribbonColour,
               const std::string& title, const Emblem& emblem, int salt) {
    // A titled panel starts at 30, which puts the ribbon's top at y 4. The extra 8 in the canvas
    // height gives the panel's shadow more room below than at the sides.
    const double top = title.empty() ? Margin : RibbonRise + 4;
    Canvas canvas(w + 2 * Margin, h + top + Margin + 8);
    cairo_t* cr = canvas.cr();
    const Box frame{Margin, top, w, h};
    panel(cr, frame, PanelStyle{});
    // The rim has to come from the same style the panel was drawn with, or the body would not line
    // up with its inner edge.
    const Box body = frame.inset(PanelStyle{}.rim);
    starDust(cr, body, salt);
    // An emblem given as nullptr makes an empty function, which tests false here; the paused
    // window relies on this.
    if (emblem) {
        emblem(cr, body);
    }
    if (!title.empty()) {
        // Drawn last so that it lies over the panel, the dust and the emblem. It overhangs the
        // panel by 6 on each side, still inside the margin of 12.
        ribbon(cr, {frame.x - 6, top - RibbonRise, w + 12, RibbonHeight}, ribbonColour, title);
    }
    // For a titled window 400 high the canvas is 450 and the panel's centre is at 230, a pivot of
    // about 0.511. Without a title, a height of 150 gives 87 / 182, about 0.478. The side margins
    // are equal, so x stays at 0.5.
    catalog.add(name, canvas, {0.5, frame.cy() / canvas.height()});
}

void threeStars(cairo_t* cr, const Box& body) {
    // The outer stars sit 10 lower and are smaller, which forms an arch. Their centres are 62 from
    // the middle one, so 62 - 32 - 24 leaves 6 units between the circles around them.
    const double y = body.y + 62;
    glossyStar(cr, body.cx() - 62, y + 10, 24, true);
    glossyStar(cr, body.cx() + 62, y + 10, 24, true);
    glossyStar(cr, body.cx(), y, 32, true);
}

void clockEmblem(cairo_t* cr, const Box& body) {
    drawPictogram(cr, Pictogram::Clock, body.cx(), body.y + 64, 52, palette::goldLight, palette::ink);
}

void noMovesMessage(cairo_t* cr, const Box& body) {
    drawPictogram(cr, Pictogram::Shuffle, body.x + 54, body.cy(), 54, palette::goldLight, palette::ink);
    // Shifting the centre right by 30 and allowing the body width less 120 keeps the heading
    // between 90 units from the left edge, clear of the pictogram, and 30 from the right.
    drawText(cr, "No More Moves!", body.cx() + 30, body.cy() - 16,
             fitted(cr, "No More Moves!", titleStyle(30), body.w - 120));
    drawText(cr, "Shuffling the board...", body.cx() + 30, body.cy() + 22, captionStyle(17));
}

void popupText(Catalog& catalog, const std::string& name, double w, double h, const std::string& text,
               const TextStyle& style) {
    Canvas canvas(w, h);
    // The text is centred and fitted to 8 less than the canvas width, so 4 units stay free on each
    // side.
    drawText(canvas.cr(), text, w / 2, h / 2, fitted(canvas.cr(), text, style, w - 8));
    catalog.add(name, canvas);
}

void popupRibbon(Catalog& catalog, const std::string& name, const std::string& title) {
    Canvas canvas(220, 42);
    // An empty title yields a plain ribbon, because ribbon skips its text in that case.
    ribbon(canvas.cr(), {2, 2, 216, 38}, role::reward, title);
    catalog.add(name, canvas);
}

void popupButton(Catalog& catalog, const std::string& name, double w, double h, const Rgba& colour) {
    catalog.add(name, buttonSheet(w, h, [&](cairo_t* cr, ButtonState state) {
                    // The gap is 3 above and 6 below, for the shadow and the pressed shift. In a
                    // 36 high frame the face is 27 high, and pressed it ends at 32.
                    const Box face{4, 3, w - 8, h - 9};
                    candyButton(cr, face, face.h / 2, colour, state);
                }));
}

} // namespace

void addWindows(Catalog& catalog) {
    // The last argument is the dust salt; steps of 10 keep each window's star pattern from sharing
    // salts with the next.
    addWindow(catalog, "win_level_cleared", 380, 400, role::go, "Level Cleared!", threeStars, 10);
    addWindow(catalog, "win_no_more_moves", 380, 150, role::info, "", noMovesMessage, 20);
    addWindow(catalog, "win_paused", 380, 440, role::navigate, "Paused", nullptr, 30);
    addWindow(catalog, "win_time_out", 380, 400, role::stop, "Time Out!", clockEmblem, 40);
}

void addPopups(Catalog& catalog) {
    Canvas background(256 + 2 * Margin, 236 + 2 * Margin);
    PanelStyle style;
    style.radius = 20;
    panel(background.cr(), {Margin, Margin, 256, 236}, style);
    // The dust area is inset by 5 on every side of the panel so that no star lands on its border.
    starDust(background.cr(), {Margin + 5, Margin + 5, 246, 226}, 50);
    catalog.add("popup_panel", background);

    popupRibbon(catalog, "popup_row_title", "");
    popupRibbon(catalog, "popup_title_0", "Enjoying Orbtangle?");
    popupRibbon(catalog, "popup_title_2", "You May Also Like");
    popupText(catalog, "popup_message_0", 220, 40, "Rate us five stars!", captionStyle(17));
    popupText(catalog, "popup_message_1", 220, 40, "Thanks for playing!", captionStyle(17));
    popupButton(catalog, "popup_button_center", 190, 36, role::go);
    popupButton(catalog, "popup_button_bottom", 150, 40, role::navigate);
    const char* captions[] = {"Rate Now", "No Thanks", "Close", "View"};
    // The index becomes part of the image name, so reordering the captions changes which text each
    // name carries, and the loop bound must follow the length of the array.
    for (int i = 0; i < 4; ++i) {
        popupText(catalog, "popup_caption_" + std::to_string(i), 170, 30, captions[i], captionStyle(18));
    }

    Canvas frame(84, 84);
    const Box slot{4, 4, 76, 76};
    panel(frame.cr(), slot, PanelStyle{.radius = 16, .rim = 4, .shadowBlur = 4, .shadowDrop = 3, .gloss = 0});
    // Inset by the rim of 4, with a corner radius of 16 - 4, so the hollow runs parallel to the
    // frame's outer corner.
    recess(frame.cr(), slot.inset(4), 12, hex(0x120c30));
    catalog.add("popup_image_frame", frame);
}

} // namespace artgen
