/*
 * Tests a folder of generated images against its manifest.json and fonts.json and gathers a line
 * of text per problem, so that one run can report many. checkAssets first looks for the required
 * names, then hands each manifest entry to checkImage, which tests the main PNG and then the
 * image's sets; the lightness of the dealt bubbles and the font tables come last. The checks share
 * one problem list and only append to it. An unreadable index becomes an empty object, so the
 * later steps still run and report what is lacking.
 */
#include "art/images/Check.h"

#include "art/images/Catalog.h"
#include "core/fonts/Glyphs.h"

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <utility>

namespace artgen {

namespace {

// Both ends are included: "popup_caption_" with 0 and 3 gives four names, popup_caption_0 to
// popup_caption_3. A first above last gives an empty list.
std::vector<std::string> numbered(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        names.push_back(stem + std::to_string(i));
    }
    return names;
}

// Joins the numbered families to the names that stand alone. A name listed here has to be added to
// the catalog under exactly this spelling, or checkAssets reports it as lacking; an image left out
// of the list is still checked once the manifest holds it.
std::vector<std::string> buildRequired() {
    std::vector<std::string> names = numbered("bubble_", 1, 15);
    for (const auto& more :
         {numbered("popup_caption_", 0, 3), std::vector<std::string>{"burst",
                                                                     "blast",
                                                                     "ScoreNum",
                                                                     "HighNum",
                                                                     "font1",
                                                                     "font2",
                                                                     "btn_play",
                                                                     "btn_help",
                                                                     "btn_high",
                                                                     "btn_back",
                                                                     "btn_pause",
                                                                     "btn_sound",
                                                                     "btn_rank",
                                                                     "btn_resume",
                                                                     "btn_again",
                                                                     "btn_next_level",
                                                                     "btn_menu",
                                                                     "btn_ok",
                                                                     "btn_close",
                                                                     "btn_prev_page",
                                                                     "btn_next_page",
                                                                     "btn_wide",
                                                                     "btn_wide_daily",
                                                                     "win_level_cleared",
                                                                     "win_no_more_moves",
                                                                     "win_paused",
                                                                     "win_time_out",
                                                                     "popup_panel",
                                                                     "popup_row_title",
                                                                     "popup_button_center",
                                                                     "popup_button_bottom",
                                                                     "popup_image_frame",
                                                                     "popup_title_0",
                                                                     "popup_title_2",
                                                                     "popup_message_0",
                                                                     "popup_message_1",
                                                                     "tip_left",
                                                                     "tip_center",
                                                                     "tip_right",
                                                                     "progress_bar",
                                                                     "progress_frame",
                                                                     "mission_banner",
                                                                     "bg_menu",
                                                                     "bg_help",
                                                                     "bg_high",
                                                                     "bg_game",
                                                                     "bg_level_map",
                                                                     "title_logo",
                                                                     "frame_bar_top",
                                                                     "frame_bar_bottom",
                                                                     "sound_icon",
                                                                     "sound_off_mark",
                                                                     "star",
                                                                     "lock",
                                                                     "thumb_lock",
                                                                     "level_thumb",
                                                                     "level_thumb_locked",
                                                                     "thumb_score_bg",
                                                                     "path_marker",
                                                                     "path_marker_locked",
                                                                     "you_are_here",
                                                                     "you_are_here_glow",
                                                                     "spinner",
                                                                     "update_bg",
                                                                     "update_text",
                                                                     "widget_frame",
                                                                     "widget_text_bg",
                                                                     "app_icon_placeholder",
                                                                     "app_icon"}}) {
        names.insert(names.end(), more.begin(), more.end());
    }
    return names;
}

// Returns an object in every case, because the callers go on to ask it for keys. On failure the
// object is empty, so an absent manifest yields "cannot read" and then one "manifest lacks" line
// for each required image.
nlohmann::json readJson(const std::filesystem::path& path, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back("cannot read " + path.string());
        return nlohmann::json::object();
    }
    // The last argument turns parse exceptions off; a syntax error then comes back as a discarded
    // value. Valid JSON of another kind, such as an array, is refused as well, since the checks
    // look entries up by name.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        problems.push_back(path.string() + " is not a JSON object");
        return nlohmann::json::object();
    }
    return json;
}

// One PNG of an image: decodes at its stated size and divides into the image's frames.
void checkPng(const std::filesystem::path& file, int w, int h, Grid grid,
              const std::function<void(const std::string&)>& bad) {
    // The grid must be positive here, as a zero would make the remainder undefined; checkImage
    // returns before this call when it is not. A 5 x 2 sheet of 110-pixel frames at scale 2 is
    // 1100 x 440 and divides evenly, while a width of 1101 would be reported.
    if (w % grid.cols != 0 || h % grid.rows != 0) {
        bad(file.filename().string() + " does not divide into " + std::to_string(grid.cols) + " x " +
            std::to_string(grid.rows) + " frames");
    }
    // Cairo returns a surface object even when reading fails, with the reason in its status. It is
    // therefore never null, the status must be tested before the size is compared, and it is
    // destroyed on either path.
    cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        bad("cannot decode " + file.string());
    } else if (cairo_image_surface_get_width(png) != w || cairo_image_surface_get_height(png) != h) {
        bad("PNG is " + std::to_string(cairo_image_surface_get_width(png)) + " x " +
            std::to_string(cairo_image_surface_get_height(png)) + ", manifest says " + std::to_string(w) +
            " x " + std::to_string(h));
    }
    cairo_surface_destroy(png);
}

// Every set draws the same design size, to the nearest PNG pixel, and the main one is among them.
void checkSets(const std::filesystem::path& directory, const nlohmann::json& item, int w, int h, int scale,
               Grid grid, const std::function<void(const std::string&)>& bad) {
    // An entry without "sets" is treated as having an empty list, which ends in the report that
    // the main set is not among the sets.
    const nlohmann::json sets = item.value("sets", nlohmann::json::array());
    bool mainListed = false;
    for (const nlohmann::json& set : sets) {
        // Missing numbers read as 0 and so fail the test below along with zero and negative ones.
        // Such a set is skipped whole: its PNG is not opened and it cannot count as the main set.
        const int sw = set.value("w", 0), sh = set.value("h", 0), ss = set.value("scale", 0);
        const std::string file = set.value("file", std::string());
        if (sw <= 0 || sh <= 0 || ss <= 0 || file.empty()) {
            bad("every set needs a file, a size and a scale");
            continue;
        }
        // Scale and file must both match the entry's own. A set with the main scale but another
        // file does not count.
        mainListed = mainListed || (ss == scale && file == item.value("file", std::string()));
        // Scales the main set's design size up to this set and allows one PNG pixel of rounding. A
        // main image 144 wide at scale 2 is 72 design pixels, so a 3x set should be 216 wide: 215
        // to 217 pass, 214 is reported. The division is done in double because an odd width at
        // scale 2 would lose its half pixel in int.
        const double designW = static_cast<double>(w) / scale, designH = static_cast<double>(h) / scale;
        if (std::abs(designW * ss - sw) > 1 || std::abs(designH * ss - sh) > 1) {
            bad("the " + std::to_string(ss) + "x set is not the main set's design size");
        }
        // The main PNG is decoded here a second time, after checkImage. This pass compares it with
        // the size stated in its set, the earlier one with the size stated on the entry, so a
        // disagreement between the two shows up.
        checkPng(directory / file, sw, sh, grid, bad);
    }
    if (!mainListed) {
        bad("the main set is not among the sets");
    }
}

void checkImage(const std::filesystem::path& directory, const std::string& name, const nlohmann::json& item,
                std::vector<std::string>& problems) {
    // Puts the image's name before each message, so the helpers below can report without knowing
    // which image they work on.
    const auto bad = [&](const std::string& what) { problems.push_back(name + ": " + what); };
    const int w = item.value("w", 0), h = item.value("h", 0);
    const int cols = item.value("cols", 0), rows = item.value("rows", 0), scale = item.value("scale", 0);
    // Absent fields read as 0 and are caught here too. The return is needed, not just tidy:
    // checkPng takes remainders by cols and rows, and checkSets divides by scale.
    if (w <= 0 || h <= 0 || cols <= 0 || rows <= 0 || scale <= 0) {
        bad("size, scale, cols and rows must be positive");
        return;
    }
    // The order of the tests matters: indexing a const JSON object by a key it lacks is undefined,
    // so contains comes first. A bad pivot does not stop the PNG checks, which do not use it.
    if (!item.contains("pivot") || !item["pivot"].is_array() || item["pivot"].size() != 2) {
        bad("pivot must be two numbers");
    }
    // An entry without a file name leaves just the folder's path, which does not decode and is
    // reported that way.
    checkPng(directory / item.value("file", std::string()), w, h, {cols, rows}, bad);
    checkSets(directory, item, w, h, scale, {cols, rows}, bad);
}

void checkFonts(const nlohmann::json& fonts, std::vector<std::string>& problems) {
    // Counts with splitGlyphs, as the glyph sheets do when they record one advance per glyph, so
    // both sides agree on what one glyph is.
    const std::size_t glyphs = Corvel::Core::Fonts::splitGlyphs(FontMode).size();
    for (const char* name : {"font1", "font2"}) {
        if (!fonts.contains(name)) {
            problems.push_back(std::string("fonts.json lacks ") + name);
            continue;
        }
        const nlohmann::json& f = fonts[name];
        const nlohmann::json widths = f.value("widths", nlohmann::json::array());
        if (widths.size() != glyphs) {
            problems.push_back(std::string(name) + ": " + std::to_string(widths.size()) +
                               " widths, expected " + std::to_string(glyphs));
        }
        for (const auto& w : widths) {
            if (!w.is_number() || w.get<double>() <= 0) {
                problems.push_back(std::string(name) + ": every advance width must be a positive number");
                // One message per font is enough; without the break a broken table would add a
                // line for each bad width.
                break;
            }
        }
        // Widths are looked up by a glyph's position in FontMode. A table with the right count but
        // another order would pass the tests above and still give glyphs each other's advances.
        if (f.value("fontMode", std::string()) != FontMode) {
            problems.push_back(std::string(name) + ": glyph order differs from the font mode string");
        }
    }
}

// Mean lightness of a ball's body: the ring between its symbol and its rim, opaque pixels only.
double ballLightness(cairo_surface_t* png) {
    // Cairo asks for a flush before the pixel memory is read directly.
    cairo_surface_flush(png);
    const int w = cairo_image_surface_get_width(png);
    const int h = cairo_image_surface_get_height(png);
    const int stride = cairo_image_surface_get_stride(png);
    const unsigned char* data = cairo_image_surface_get_data(png);
    // The ball's radius is 30 of the cell's 66 design pixels across.
    const double radius = w * 30.0 / 66.0;
    double sum = 0;
    int count = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The half pixel measures from the middle of each pixel, which keeps the ring
            // symmetrical about the centre.
            const double d = std::hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0) / radius;
            // The stride counts bytes, so the row offset is added to the byte pointer before the
            // cast to 32-bit pixels; x then counts whole pixels.
            const auto* p = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
            // Cairo stores colours multiplied by alpha, with alpha in the top byte. A
            // half-transparent pixel would read darker than its colour, so only nearly opaque ones
            // (250 to 255) are averaged.
            if (d < 0.55 || d > 0.85 || (*p >> 24) < 250) {
                continue;
            }
            const double r = ((*p >> 16) & 0xff) / 255.0, g = ((*p >> 8) & 0xff) / 255.0,
                         b = (*p & 0xff) / 255.0;
            // Weights green most and blue least, as the eye does. The weights add up to 1, which
            // keeps the mean within 0 to 1.
            sum += 0.299 * r + 0.587 * g + 0.114 * b;
            ++count;
        }
    }
    // A picture without one opaque pixel in the ring gives 0 instead of a division by zero.
    return count == 0 ? 0 : sum / count;
}

// The dealt colours (faces 1 to 6) must stand apart by lightness alone, so that the board reads
// at a glance in greyscale too.
void checkBubbleLightness(const std::filesystem::path& directory, const nlohmann::json& manifest,
                          std::vector<std::string>& problems) {
    constexpr int DealtColours = 6;
    // A share of the 0 to 1 lightness range. Six balls that all pass therefore span at least 5 *
    // 0.08 = 0.40.
    constexpr double LeastStep = 0.08;
    std::vector<std::pair<double, std::string>> balls;
    for (int face = 1; face <= DealtColours; ++face) {
        const std::string name = "bubble_" + std::to_string(face);
        // A face that is absent or does not decode is passed over in silence, because the
        // required-name and PNG checks report it already. The remaining balls are still compared
        // with one another.
        if (!manifest.contains(name)) {
            continue;
        }
        const std::filesystem::path file = directory / manifest[name].value("file", std::string());
        cairo_surface_t* png = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS) {
            balls.emplace_back(ballLightness(png), name);
        }
        cairo_surface_destroy(png);
    }
    // Once sorted by lightness, comparing neighbours is enough: if each step is wide enough, so is
    // any wider pair. With 0.30, 0.37 and 0.50 the first step of 0.07 is reported and the second
    // of 0.13 passes. Equal values fall back to the name, which keeps the messages in a fixed
    // order.
    std::sort(balls.begin(), balls.end());
    for (std::size_t i = 1; i < balls.size(); ++i) {
        if (balls[i].first - balls[i - 1].first < LeastStep) {
            problems.push_back(balls[i - 1].second + " and " + balls[i].second +
                               " are too close in lightness (" + std::to_string(balls[i - 1].first) + ", " +
                               std::to_string(balls[i].first) + ")");
        }
    }
}

} // namespace

const std::vector<std::string>& requiredImages() {
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names = buildRequired();
    return names;
}

// An empty result means that no check found a problem.
std::vector<std::string> checkAssets(const std::filesystem::path& directory) {
    std::vector<std::string> problems;
    const nlohmann::json manifest = readJson(directory / "manifest.json", problems);
    for (const std::string& name : requiredImages()) {
        if (!manifest.contains(name)) {
            problems.push_back("manifest lacks " + name);
        }
    }
    // Goes through what the manifest holds, not through the required list, so extra images are
    // held to the same rules.
    for (const auto& [name, item] : manifest.items()) {
        checkImage(directory, name, item, problems);
    }
    checkBubbleLightness(directory, manifest, problems);
    checkFonts(readJson(directory / "fonts.json", problems), problems);
    return problems;
}

} // namespace artgen
