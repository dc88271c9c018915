/*
 * Saves an in-memory RGBA picture as a PNG through stb_image_write, whose implementation is
 * compiled here.
 */
#include "engine/render/gl/Image.h"

#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine::gl {

bool WritePng(const Image& image, const std::string& path) {
    // The writer takes a bare pointer, so a short buffer would be read past its end. Widening to
    // size_t first keeps the product from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        LogError("screenshot: nothing to write to {} (an empty or malformed image)", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                        image.width * 4)) {
        LogError("screenshot: could not write {}", path);
        return false;
    }
    return true;
}

}  // namespace engine::gl
