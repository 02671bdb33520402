// Busy spinner, update view, cross-promotion widget and the application icons.
#include "art/images/Assets.h"

#include "art/images/Bubbles.h"
#include "art/images/Catalog.h"
#include "art/images/Text.h"
#include "art/images/Widgets.h"

#include <cairo-svg.h>

#include <cmath>
#include <numbers>
#include <string>

namespace artgen {

namespace {

constexpr double Pi = std::numbers::pi;

// Twelve dots, brightest at the top; the code turns the picture 12 degrees a tick.
void addSpinner(Catalog& catalog) {
    constexpr double S = 64;
    Canvas canvas(S, S);
    cairo_t* cr = canvas.cr();
    for (int i = 0; i < 12; ++i) {
        // Angles fall from the top, so with y downwards the dots run anticlockwise: dot 3 sits at
        // the left, at (9, 32). Size and opacity drop along the way, from 5.5 and 1 to 2.75 and
        // 0.23 at the last dot.
        const double a = -Pi / 2 - 2 * Pi * i / 12;
        const double x = S / 2 + std::cos(a) * 23, y = S / 2 + std::sin(a) * 23;
        const double r = 5.5 - 0.25 * i;
        circle(cr, x, y, r);
        // The gradient starts up and to the left of the dot's centre, which makes it look lit from
        // there.
        fillKeep(cr, radial(x - r * 0.3, y - r * 0.3, 0, x, y, r,
                            {{0, palette::goldLight.withAlpha(1 - i * 0.07)},
                             {1, palette::gold.withAlpha(1 - i * 0.07)}}));
        strokeWith(cr, palette::ink.withAlpha(1 - i * 0.07), 1);
    }
    catalog.add("spinner", canvas);
}

void addUpdateView(Catalog& catalog) {
    constexpr double W = 400, H = 240, M = 12;
    // The extra 6 units at the bottom leave room for the panel's shadow, which falls downwards.
    Canvas bg(W + 2 * M, H + 2 * M + 6);
    const Box frame{M, M, W, H};
    panel(bg.cr(), frame, PanelStyle{});
    starDust(bg.cr(), frame.inset(5), 70);
    // Because of that extra strip the frame's centre lies at 132 and the canvas's at 135, so the
    // frame's own position is passed as a fraction of the height.
    catalog.add("update_bg", bg, {0.5, frame.cy() / bg.height()});

    Canvas text(340, 44);
    drawText(text.cr(), "Updating levels...", 170, 22, titleStyle(26));
    catalog.add("update_text", text);
}

void addWidget(Catalog& catalog) {
    Canvas frame(100, 100);
    const Box rim{6, 5, 88, 88};
    panel(frame.cr(), rim, PanelStyle{.radius = 20, .rim = 4, .shadowBlur = 4, .shadowDrop = 3, .gloss = 0});
    // The radius is the panel's 20 less the inset of 5, so the two corners curve around the same
    // centre.
    recess(frame.cr(), rim.inset(5), 15, hex(0x120c30));
    catalog.add("widget_frame", frame);

    Canvas strip(128, 26);
    // A radius of half the height gives round ends, and the margin of 1 holds the outer 0.6 of the
    // border stroke.
    roundedRect(strip.cr(), {1, 1, 126, 24}, 12);
    fillKeep(strip.cr(), vertical({0, 1, 128, 24}, {{0, hex(0x0d0928, 0.85)}, {1, hex(0x1f1b52, 0.85)}}));
    strokeWith(strip.cr(), palette::gold.withAlpha(0.8), 1.2);
    catalog.add("widget_text_bg", strip);
}

void iconGlow(cairo_t* cr, double size);
void iconCluster(cairo_t* cr, double size);

// Rounded-square icon: night tile, a cluster of bubbles and a gold ring through them.
void iconArt(cairo_t* cr, double size, bool placeholder) {
    const Box tile{size * 0.04, size * 0.04, size * 0.92, size * 0.92};
    const double radius = size * 0.2;
    softShadow(
        cr, [&](cairo_t* c) { roundedRect(c, tile, radius); }, size * 0.02, 0, size * 0.015, palette::shadow);
    roundedRect(cr, tile, radius);
    fillKeep(cr, vertical(tile, {{0, hex(0x3a2a9a)}, {1, palette::nightTop}}));
    strokeWith(cr, palette::gold, size * 0.025);
    const double c = size / 2;
    if (placeholder) {
        drawBubble(cr, c, c, size * 0.3, 4);
        return;
    }
    cairo_save(cr);
    roundedRect(cr, tile, radius);
    cairo_clip(cr);
    iconGlow(cr, size);
    cairo_restore(cr);
    iconCluster(cr, size);
}

// A launcher's mask may cut anything outside the middle circle of 40% of the size: the night
// fills the whole square, and the cluster sits at 80% inside that circle.
void maskableIconArt(cairo_t* cr, double size) {
    cairo_rectangle(cr, 0, 0, size, size);
    fillWith(cr, vertical({0, 0, size, size}, {{0, hex(0x3a2a9a)}, {1, palette::nightTop}}));
    iconGlow(cr, size);
    cairo_save(cr);
    cairo_translate(cr, size * 0.1, size * 0.1);
    cairo_scale(cr, 0.8, 0.8);
    iconCluster(cr, size);
    cairo_restore(cr);
}

void iconGlow(cairo_t* cr, double size) {
    const double c = size / 2;
    circle(cr, c, c * 1.05, size * 0.42);
    fillWith(cr, radial(c, c, 0, c, c, size * 0.45,
                        {{0, palette::gold.withAlpha(0.35)}, {1, palette::gold.withAlpha(0)}}));
}

// The three bubbles and the gold ring through them.
void iconCluster(cairo_t* cr, double size) {
    const double c = size / 2;
    const struct {
        double x, y, r;
        int colour;
    } orbs[] = {{0.5, 0.36, 0.2, 2}, {0.34, 0.62, 0.2, 1}, {0.66, 0.62, 0.2, 4}};
    // The orbit passes behind the cluster at the top and in front of it at the bottom.
    const auto orbit = [&](double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, c, c * 1.04);
        cairo_rotate(cr, -0.18);
        cairo_scale(cr, size * 0.42, size * 0.14);
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
        strokeWith(cr, palette::goldLight, size * 0.03);
    };
    orbit(Pi, 2 * Pi);
    for (const auto& o : orbs) {
        softShadow(
            cr, [&](cairo_t* p) { circle(p, size * o.x, size * o.y, size * o.r); }, size * 0.03, 0,
            size * 0.02, palette::shadow);
        drawBubble(cr, size * o.x, size * o.y, size * o.r, o.colour);
    }
    orbit(0, Pi);
}

void addIcons(Catalog& catalog) {
    Canvas placeholder(72, 72);
    iconArt(placeholder.cr(), 72, true);
    catalog.add("app_icon_placeholder", placeholder);

    Canvas desktop(256, 256, 1);
    iconArt(desktop.cr(), 256, false);
    catalog.add("app_icon", desktop);
    // The sizes a desktop's icon theme looks for, each drawn at its own size rather than scaled.
    for (const int size : DesktopIconSizes) {
        Canvas icon(size, size, 1);
        iconArt(icon.cr(), size, false);
        catalog.add("app_icon_" + std::to_string(size), icon);
    }
    // The web page's install icons, outside the game's art: a launcher's sizes, and one for masks.
    const auto writeIcon = [&catalog](const std::string& name, int size, void (*draw)(cairo_t*, double)) {
        Canvas icon(size, size, 1);
        draw(icon.cr(), size);
        cairo_surface_write_to_png(icon.surface(), (catalog.directory() / (name + ".png")).c_str());
    };
    for (const int size : {192, 512}) {
        writeIcon("web_icon_" + std::to_string(size), size,
                  [](cairo_t* cr, double side) { iconArt(cr, side, false); });
        writeIcon("web_icon_maskable_" + std::to_string(size), size, maskableIconArt);
    }
    cairo_surface_t* svg = cairo_svg_surface_create((catalog.directory() / "app_icon.svg").c_str(), 256, 256);
    cairo_t* cr = cairo_create(svg);
    iconArt(cr, 256, false);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    cairo_surface_destroy(svg);
}

} // namespace

void addViews(Catalog& catalog) {
    addSpinner(catalog);
    addUpdateView(catalog);
    addWidget(catalog);
    addIcons(catalog);
}

} // namespace artgen
