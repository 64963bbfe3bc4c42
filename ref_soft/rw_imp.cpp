// The renderer's thin layer over the video driver: opening the display for
// the mode in "vid_mode", reading the frame buffer's description and pixel
// format, presenting and closing. It trusts only that the driver's table was
// handed over; every entry it calls is checked for null.
#include "rw_local.h"

bool SWimp_ReadLFB()
{
    if (!RSW_videx || !RSW_videx->GetLFB)
        return false;
    int      width, height, pitch, bytes, bits;
    void    *pixels;
    unsigned rmask, gmask, bmask;
    if (!RSW_videx->GetLFB(&width, &height, &pixels, &pitch, &bytes, &bits, &rmask, &gmask, &bmask))
        return false;
    // Drawing writes 16-bit pixels on whole rows: anything else is no display.
    if (bytes != 2 || !pixels || width <= 0 || height <= 0 || pitch < width * 2 || pitch % 2)
        return false;
    bool is565 = gmask == GREEN_MASK_565;
    bool changed = is565 != pixfmt.is565;
    R_SetFrameBuffer(static_cast<uint16_t *>(pixels), width, height, pitch / 2, is565);
    // Warp and sky textures hold output pixels: a new format rebuilds them.
    if (changed)
        R_GammaAffect();
    return true;
}

int SWimp_Init(void *, void *)
{
    if (sw.swimp_up) {
        ri.VID_Printf(0, "Ignoring call to SWimp_Init(..)\n");
        return 0;
    }
    ri.VID_Printf(0, "Initialize software renderer\n");
    int mode = static_cast<int>(ri.Cvar_Get("vid_mode", "3", CVAR_ARCHIVE)->value);

    int width = 0, height = 0, depth = 0, refresh = 0;
    if (!RSW_videx || !RSW_videx->GetContext || !RSW_videx->GetContext(mode, &width, &height, &depth, &refresh)) {
        ri.VID_Printf(0, "Can't get context info for mode %d\n", mode);
        sw.swimp_up = false;
        return 0;
    }
    if (!RSW_videx->InitContext || !RSW_videx->InitContext(2, width, height, depth, refresh)) {
        ri.VID_Printf(0, "Failed to init context for %s: %dx%d %dbit %dHz display\n", "SHM", width, height, depth,
                      refresh);
        sw.swimp_up = false;
        return 0;
    }
    if (!SWimp_ReadLFB()) {
        ri.VID_Printf(0, "The display gives no 16-bit frame buffer\n");
        if (RSW_videx->ShutdownContext)
            RSW_videx->ShutdownContext();
        sw.swimp_up = false;
        return 0;
    }
    // The mode's depth is 0 ("any"); the display opened has its own.
    ri.VID_Printf(0, "Initialized %dx%d %dbit display\n", width, height, pixfmt.is565 ? 16 : 15);
    sw.swimp_up = true;
    return 1;
}

void SWimp_EndFrame()
{
    if (!sw.swimp_up)
        return;
    if (RSW_videx->SwapBuffers)
        RSW_videx->SwapBuffers();
    SWimp_ReadLFB();  // the surface may move
}

// The display keeps its size; the buffers are rebuilt by the caller.
void SWimp_SetMode() {}

void SWimp_Shutdown()
{
    if (!sw.swimp_up) {
        ri.VID_Printf(0, "Ignoring shutdown request for SW imp\n");
        return;
    }
    ri.VID_Printf(0, "Shutting down software refresh\n");
    if (RSW_videx && RSW_videx->ShutdownContext) {
        ri.VID_Printf(0, "Shutting down context...\n");
        RSW_videx->ShutdownContext();
    } else {
        ri.VID_Printf(0, "SWimp: is up, shutdown called but videx not set?\n");
    }
    sw.swimp_up = false;
    vid = viddef_s{};
}

void SWimp_AppActivate(qboolean) {}
