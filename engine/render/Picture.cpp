/*
 * Encodes the image in memory before touching the file, so a failed encode writes nothing; either
 * failure is logged and returns false.
 */
#include "engine/render/Picture.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"

namespace engine {

bool writePng(const Image& image, const std::filesystem::path& file) {
    auto bytes = Png::encode(image);
    if (!bytes || !Files::writeBytes(file, *bytes)) {
        Log::write("screenshot not written: " + file.string());
        return false;
    }
    return true;
}

} // namespace engine
