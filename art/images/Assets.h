#pragma once
// One function per asset family; each adds its images to the catalog.

namespace artgen {

class Catalog;

void addBubbles(Catalog& catalog);
void addBurst(Catalog& catalog);
void addDigits(Catalog& catalog);
void addFonts(Catalog& catalog);
void addButtons(Catalog& catalog);
void addWindows(Catalog& catalog);
void addPopups(Catalog& catalog);
void addHud(Catalog& catalog);
void addPages(Catalog& catalog);
void addLevelMap(Catalog& catalog);
void addViews(Catalog& catalog);

// The installed icon's sizes in pixels ("app_icon_16" ...), beside "app_icon.svg".
inline constexpr int DesktopIconSizes[] = {16, 32, 48, 64, 128, 256};

} // namespace artgen
