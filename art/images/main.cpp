// orbtangle_artgen OUTPUT_DIR        draws every image, the manifest, the font tables, the contact sheet
// orbtangle_artgen --check OUTPUT_DIR checks what an earlier run wrote
#include "art/images/Assets.h"
#include "art/images/Catalog.h"
#include "art/images/Check.h"
#include "art/images/ContactSheet.h"

#include <array>
#include <exception>
#include <iostream>
#include <string_view>

namespace {

int report(const std::vector<std::string>& problems) {
    for (const std::string& p : problems) {
        std::cerr << "art check: " << p << '\n';
    }
    return problems.empty() ? 0 : 1;
}

// The scales the game draws at, in PNG pixels per design pixel; the first is the main set.
constexpr std::array DrawnScales{2, 1};

void generate(const std::filesystem::path& directory) {
    artgen::Catalog catalog(directory);
    for (int scale : DrawnScales) {
        const artgen::SetScale pass(scale);
        for (auto family : {artgen::addBubbles, artgen::addBurst, artgen::addDigits, artgen::addFonts,
                            artgen::addButtons, artgen::addWindows, artgen::addPopups, artgen::addHud,
                            artgen::addPages, artgen::addLevelMap, artgen::addViews}) {
            family(catalog);
        }
    }
    catalog.writeIndex();
    artgen::writeContactSheet(catalog, directory / "contact_sheet.png");
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string_view(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::cerr << "usage: orbtangle_artgen [--check] OUTPUT_DIR\n";
        return 2;
    }
    const std::filesystem::path directory = argv[argc - 1];
    try {
        if (!check) {
            generate(directory);
        }
        return report(artgen::checkAssets(directory));
    } catch (const std::exception& e) {
        std::cerr << "orbtangle_artgen: " << e.what() << '\n';
        return 1;
    }
}
