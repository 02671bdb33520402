#pragma once
#include "art/images/Catalog.h"

namespace artgen {

// One overview picture of every image with its name, plus the bubble faces in colour and in
// greyscale side by side, for judging the art at a glance.
void writeContactSheet(const Catalog& catalog, const std::filesystem::path& file);

} // namespace artgen
