// The renderer's hold on the engine (the import table) and on its output:
// the 16-bit frame buffer record and the shifts and masks of its format.
// The video layer or a test says where the pixels are; drawing trusts that.
#include "r_local.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

ref_import_s  ri;
viddef_s      vid;
pixelformat_s pixfmt;

void R_Error(int kind, const char *fmt, ...)
{
    char    text[1024];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(text, sizeof(text), fmt, ap);
    va_end(ap);
    ri.VID_Error(kind, "%s", text);
    // The engine's error entry unwinds; one that returns leaves no safe state.
    std::abort();
}

namespace {

constexpr pixelformat_s kFormats[2] = {
    // 5-5-5, bit 15 clear
    {false, 7, 2, 3, 9, 6, 3, 1, 6, 11, 0x7C00, 0x3E0, 0x1F, 10},
    // 5-6-5
    {true, 8, 3, 3, 8, 5, 3, 0, 5, 11, 0xF800, 0x7E0, 0x1F, 11},
};

}  // namespace

void R_SetPixelFormat(bool is565) { pixfmt = kFormats[is565 ? 1 : 0]; }

void R_SetFrameBuffer(uint16_t *pixels, int width, int height, int rowpixels, bool is565)
{
    vid.buffer = pixels;
    vid.width = width;
    vid.height = height;
    vid.rowpixels = rowpixels;
    R_SetPixelFormat(is565);
}
