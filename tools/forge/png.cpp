// PNG input and output through libpng's simplified interface, which checks
// the file itself; sizes past the picture limit are refused before any
// texel memory is taken.
#include "bytes.h"

#include <png.h>

namespace forge {

bool ReadPng(const Bytes &file, Image &out, std::string *error)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    // This step reads the header alone, so the size can be checked before the picture is
    // allocated.
    if (!png_image_begin_read_from_memory(&img, file.data(), file.size())) {
        SetError(error, std::string("not a readable PNG: ") + img.message);
        return false;
    }
    if (img.width < 1 || img.height < 1 || img.width > PIC_MAX_SIDE || img.height > PIC_MAX_SIDE) {
        png_image_free(&img);
        SetError(error, "PNG size " + std::to_string(img.width) + " x " + std::to_string(img.height) + " (sides 1 to " +
                            std::to_string(PIC_MAX_SIDE) + ")");
        return false;
    }
    // Asking for RGBA makes libpng convert grey, palette and other files to the four bytes a texel
    // that Image holds.
    img.format = PNG_FORMAT_RGBA;
    Image result(int(img.width), int(img.height));
    if (!png_image_finish_read(&img, nullptr, result.rgba.data(), 0, nullptr)) {
        // The message is copied out before the image is freed. Since out is assigned only after a
        // full read, a failure leaves it unchanged.
        SetError(error, std::string("bad PNG data: ") + img.message);
        png_image_free(&img);
        return false;
    }
    out = std::move(result);
    return true;
}

bool WritePng(const Image &image, Bytes &out, std::string *error)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(image.width);
    img.height = png_uint_32(image.height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Encodes once merely to learn the size; the second call writes into a buffer of that size. A
    // row stride of 0 means tightly packed rows.
    if (!png_image_write_get_memory_size(img, size, 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("cannot encode PNG: ") + img.message);
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
        SetError(error, std::string("cannot encode PNG: ") + img.message);
        return false;
    }
    // The write reports the bytes it really used, and the buffer is cut to that.
    out.resize(size);
    return true;
}

}  // namespace forge
