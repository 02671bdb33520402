/*
 * Composes four sample game screens from the catalog's images, side by side. drawMockups gives
 * each screen function a Composer, which finds images by name and places them through stamp; text
 * and number are built on the same step, one frame per glyph or digit. Positions are design
 * pixels, and later images cover earlier ones. The catalog must be filled first, since a name it
 * lacks throws.
 */
#include "art/images/Mockups.h"

#include "art/images/Bubbles.h"
#include "art/images/Paint.h"
#include "core/fonts/Glyphs.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace artgen {

namespace {

// Draws one frame of an image with its pivot at (x, y), in design pixels.
void stamp(cairo_t* cr, const ImageEntry& e, int frame, double x, double y, double scaleX = 1) {
    // Turns PNG pixels into the design size of one frame. A 5 x 2 sheet 1100 pixels wide at scale
    // 2 has frames 1100 / 2 / 5 = 110 wide; its frame 7 is column 2, row 1, and starts 220 across.
    const double frameW = static_cast<double>(e.width) / e.scale / e.grid.cols;
    const double frameH = static_cast<double>(e.height) / e.scale / e.grid.rows;
    const double sx = frameW * (frame % e.grid.cols);
    const double sy = frameH * (frame / e.grid.cols);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // The stretch comes before the pivot offset, so the pivot stays at x and the image widens
    // around it.
    cairo_scale(cr, scaleX, 1);
    cairo_translate(cr, -frameW * e.pivot.x, -frameH * e.pivot.y);
    cairo_rectangle(cr, 0, 0, frameW, frameH);
    // Without the clip the neighbouring frames of the sheet would be painted too.
    cairo_clip(cr);
    // The offsets are design pixels, so the surface has to carry its own pixel scale for the frame
    // to line up.
    cairo_set_source_surface(cr, e.surface, -sx, -sy);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Characters outside the set show as the blank, as in the game.
std::size_t blankIndex() {
    return Corvel::Core::Fonts::glyphPosition(FontMode, " ");
}

std::size_t glyphIndex(std::string_view ch) {
    const std::size_t index = Corvel::Core::Fonts::glyphPosition(FontMode, ch);
    return index == std::string_view::npos ? blankIndex() : index;
}

bool isBlank(std::size_t index) {
    return index == blankIndex();
}

// The game's texts give the blank this advance whatever the face.
constexpr double BlankWidth = 8;

class Composer {
  public:
    Composer(cairo_t* cr, const Catalog& catalog) : cr_(cr), catalog_(catalog) {}

    void image(const char* name, double x, double y, int frame = 0, double scaleX = 1) const {
        stamp(cr_, catalog_.find(name), frame, x, y, scaleX);
    }

    // Bitmap text as the game lays it out: glyph centres at pen + advance / 2, centred row, and a
    // blank as wide as the game's texts make it rather than the face's own space.
    void text(const char* font, std::string_view line, double x, double y, double fontScale = 1) const {
        const ImageEntry& sheet = catalog_.find(font);
        // The sheet and the width table are both indexed by position in FontMode: one index picks
        // the glyph's frame and its advance.
        const FontTable& table = fontTable(font);
        const auto advanceOf = [&](std::string_view ch) {
            const std::size_t index = glyphIndex(ch);
            return (isBlank(index) ? BlankWidth : table.widths[index]) * fontScale;
        };
        const std::vector<std::string_view> glyphs = Corvel::Core::Fonts::splitGlyphs(line);
        double width = 0;
        for (std::string_view ch : glyphs) {
            width += advanceOf(ch);
        }
        // Advances of 12, 8 (blank) and 10 around x 240 make a width of 30, so the pen starts at
        // 225 and the glyph centres fall at 231, 241 and 250.
        double pen = x - width / 2;
        for (std::string_view ch : glyphs) {
            const std::size_t index = glyphIndex(ch);
            const double advance = advanceOf(ch);
            cairo_save(cr_);
            cairo_translate(cr_, pen + advance / 2, y);
            // Scales about the glyph's own centre, already moved to the origin. stamp's scaleX
            // would stretch the width alone.
            cairo_scale(cr_, fontScale, fontScale);
            stamp(cr_, sheet, static_cast<int>(index), 0, 0);
            cairo_restore(cr_);
            pen += advance;
        }
    }

    // Digits stand at a fixed pitch, as their sheets have no width table. 12450 at x 90 and pitch
    // 22 starts at 90 - 22 * 4 / 2 = 46 and ends at 134. The value must not be negative: a minus
    // sign has no frame.
    void number(const char* digits, int value, double x, double y, double pitch) const {
        const std::string shown = std::to_string(value);
        double pos = x - pitch * (static_cast<double>(shown.size()) - 1) / 2;
        for (char ch : shown) {
            image(digits, pos, y, ch - '0');
            pos += pitch;
        }
    }

  private:
    const FontTable& fontTable(std::string_view name) const {
        for (const FontTable& f : catalog_.fonts()) {
            if (f.name == name) {
                return f;
            }
        }
        throw std::runtime_error("no font table " + std::string(name));
    }

    cairo_t* cr_;
    const Catalog& catalog_;
};

void menuScreen(const Composer& c) {
    c.image("bg_menu", 240, 400);
    c.image("title_logo", 240, 190);
    const char* captions[] = {"Play Game", "Help", "HighScore", "Daily"};
    const char* faces[] = {"btn_wide", "btn_wide_alt", "btn_wide_alt", "btn_wide_daily"};
    for (int i = 0; i < 4; ++i) {
        const double y = 400 + i * 84;
        // Help shows frame 2 of its sheet and the others frame 0, so more than one button state
        // can be judged.
        c.image(faces[i], 240, y, i == 1 ? 2 : 0);
        // Raised by 3 because the face's middle lies 2 pixels above the middle of the button
        // image.
        c.text("font1", captions[i], 240, y - 3);
    }
    c.image("btn_sound", 60, 740);
    c.image("sound_off_mark", 60, 738);
    c.image("btn_rank", 420, 740, 1);
    c.image("widget_frame", 70, 56);
    c.image("app_icon_placeholder", 70, 56);
}

void gameScreen(const Composer& c) {
    c.image("bg_game", 240, 400);
    c.image("hud_plate", 90, 40);
    c.number("ScoreNum", 12450, 90, 40, 22);
    c.image("hud_plate", 240, 40);
    c.number("HighNum", 7, 240, 40, 26);
    c.image("btn_pause", 420, 40);
    c.image("progress_frame", 180, 96);
    c.image("progress_bar", 180, 96);
    c.image("mission_banner", 390, 96);
    c.text("font1", "Mission", 390, 93, 0.9);
    for (int col = 0; col < 7; ++col) {
        for (int row = 0; row < 7; ++row) {
            // Numbers the cells 0 to 48 and draws a face from 1 to 6 for each, as long as scatter
            // stays below 1. The choice depends only on the cell.
            const int face = 1 + static_cast<int>(scatter(col * 7 + row, 400) * 6);
            // Cells 5, 22 and 39 get a bomb instead. Adding 9 keeps the colour, which repeats
            // every nine faces: face 2 becomes 11.
            const int shown = (col * 7 + row) % 17 == 5 ? face + 9 : face;
            c.image(("bubble_" + std::to_string(shown)).c_str(), 42 + CellWidth * col,
                    170 + CellHeight * row);
        }
    }
    c.image("burst", 42 + CellWidth * 3, 170 + CellHeight * 5, 3);
    // The middle piece is stretched 22 times about x 240. With centred pivots the three meet if it
    // is 10 wide (220 in all) and each end piece 25.
    c.image("tip_left", 240 - 110 - 12.5, 745);
    c.image("tip_center", 240, 745, 0, 22);
    c.image("tip_right", 240 + 110 + 12.5, 745);
    c.text("font1", "Highscore,new Record!", 240, 743, 0.9);
}

void windowScreen(const Composer& c) {
    c.image("bg_help", 240, 400);
    c.text("font2", "Connect four or more same bubble to score point.", 240, 230);
    c.image("win_level_cleared", 240, 420);
    c.text("font2", "Time Bouns:", 200, 330);
    c.number("HighNum", 450, 320, 330, 26);
    c.image("btn_wide", 240, 450);
    c.text("font2", "Next Level", 240, 447);
    c.image("btn_wide_alt", 240, 530);
    c.text("font2", "Ranking", 240, 527);
    c.image("popup_panel", 240, 690, 0);
    c.image("popup_title_0", 240, 640);
    c.image("popup_message_0", 240, 680);
    c.image("popup_button_center", 240, 718);
    c.image("popup_caption_0", 240, 716);
}

void levelMapScreen(const Composer& c) {
    c.image("bg_level_map", 240, 400);
    c.image("popup_row_title", 240, 60);
    c.text("font1", "LEVEL SELECT", 240, 57, 0.9);
    for (int i = 0; i < 16; ++i) {
        const double x = 75 + (i % 4) * 110;
        const double y = 190 + (i / 4) * 130;
        const bool unlocked = i < 6;
        c.image(unlocked ? "level_thumb" : "level_thumb_locked", x, y);
        if (unlocked) {
            c.number("HighNum", i + 1, x, y - 6, 22);
            for (int s = 0; s < 3; ++s) {
                // Shows three, two or one stars in turn: level 1 has three in frame 0, level 3 has
                // one, and the rest use frame 1.
                c.image("star", x - 24 + s * 24, y + 32, s < 3 - i % 3 ? 0 : 1);
            }
            c.image("thumb_score_bg", x, y + 58);
        } else {
            c.image("thumb_lock", x, y);
        }
        // Markers sit halfway between columns 110 apart, so the last column has none.
        if (i % 4 != 3) {
            c.image(unlocked ? "path_marker" : "path_marker_locked", x + 55, y);
        }
    }
    c.image("you_are_here_glow", 295, 280);
    c.image("you_are_here", 295, 290);
    c.image("lock", 240, 560);
    c.image("btn_prev_page", 50, 740);
    c.image("btn_next_page", 430, 740, 2);
    c.image("btn_back", 240, 740);
}

} // namespace

void drawMockups(cairo_t* cr, const Catalog& catalog) {
    const Composer c(cr, catalog);
    for (const auto& screen : {menuScreen, gameScreen, windowScreen, levelMapScreen}) {
        // The restore drops this screen's clip. Clips only ever shrink, so without it the next
        // screen would be cut away entirely.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, MockupWidth, MockupHeight);
        cairo_clip(cr);
        screen(c);
        cairo_restore(cr);
        // Moves outside the saved state, so the shifts add up from screen to screen. The context
        // comes back four steps to the right, and a caller that draws on must save and restore it.
        cairo_translate(cr, MockupWidth + 20, 0);
    }
}

} // namespace artgen
