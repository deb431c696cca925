// PNG files through libpng's simplified interface, which keeps its error handling to itself.
#include "cli/PngFile.h"

#include <png.h>

#include <cstring>

#include "util/Error.h"

namespace ostrel::cli {

// Each ARGB pixel becomes R, G, B, A bytes. For example, 0x80FF0000 becomes FF 00 00 80, so the
// alpha byte carries into the PNG.
void WritePng(const std::string& path, const Picture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) throw Error("A PNG needs at least one pixel; the picture has none.");
    Bytes rgba;
    rgba.reserve(picture.Pixels.size() * 4);
    for (Argb pixel : picture.Pixels)
        rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                                 static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 24)});

    png_image image;
    // The simplified interface needs the structure zeroed before the version and image fields are
    // set.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.Width);
    image.height = static_cast<png_uint_32>(picture.Height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call only measures the encoded size. The second writes into a buffer of that size
    // and sets size to the bytes actually written, which the resize then keeps.
    if (!png_image_write_get_memory_size(image, size, 0, rgba.data(), 0, nullptr))
        throw Error(std::string("The PNG could not be made: ") + image.message);
    Bytes png(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgba.data(), 0, nullptr))
        throw Error(std::string("The PNG could not be made: ") + image.message);
    png.resize(size);
    png_image_free(&image);
    WriteFileSafely(path, png);
}

}  // namespace ostrel::cli
