// The level's light styles reach the renderer in a real client on the demo
// map: the server's configstrings become the view's styles, the world in
// the frame buffer is lit by them, and preparing the level again rebuilds
// styles the library had lost.
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "ref_soft/r_local.h"  // the frame buffer and its pixel format

#include <cstring>

using nvtest::ClientTest;
using FxLitWorld = nvtest::ClientTest;

namespace {

// Mean brightness 0..255 of the frame buffer's pixels.
double MeanBrightness()
{
    const int gbits = pixfmt.is565 ? 6 : 5, rshift = pixfmt.is565 ? 11 : 10;
    double    sum = 0;
    for (int y = 0; y < vid.height; y++)
        for (int x = 0; x < vid.width; x++) {
            const uint16_t p = vid.buffer[size_t(y) * size_t(vid.rowpixels) + size_t(x)];
            const double   r = ((p >> rshift) & 31) / 31.0, g = ((p >> 5) & ((1 << gbits) - 1)) / ((1 << gbits) - 1.0),
                         b = (p & 31) / 31.0;
            sum += (r + g + b) / 3 * 255;
        }
    return sum / (double(vid.width) * vid.height);
}

fx_export_s library;
// The view pass with every style put out, as a client that never filled them.
void DarkEffects(qboolean freeze)
{
    library.AddEffects(freeze);
    memset(cls.r_lightstyles, 0, sizeof(cls.r_lightstyles));
}

}  // namespace

TEST_F(FxLitWorld, TheLevelsLightStylesLightTheWorldInTheFrameBuffer)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);  // the camera settles behind the player
    ASSERT_TRUE(fxlib_active);
    ASSERT_NE(vid.buffer, nullptr);

    EXPECT_FLOAT_EQ(cls.r_lightstyles[0].white, 3 * 12 * 0.0833333358f) << "style 0 is normal light, 'm'";
    int lit = 0;
    for (const lightstyle_s &l : cls.r_lightstyles)
        lit += l.white > 0;
    EXPECT_GT(lit, 200) << "the styles the level names and full light for the rest";
    const double lit_mean = MeanBrightness();

    library = fxe;
    fxe.AddEffects = DarkEffects;
    Frames(2);
    fxe = library;
    const double dark_mean = MeanBrightness();

    constexpr double kNotNearBlack = 32;
    EXPECT_GT(lit_mean, kNotNearBlack);
    EXPECT_LT(dark_mean, kNotNearBlack) << "without styles the world is near black";
}

TEST_F(FxLitWorld, PreparingTheLevelAgainRebuildsStylesTheLibraryHadLost)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(2);
    Q_strncpyz(cl.configstrings[CS_LIGHTS + 200], "a", MAX_CONFIGSTRING_CHARS);
    fxe.Clear();  // as a library loaded or cleared after the configstrings came
    Frames(2);
    EXPECT_FLOAT_EQ(cls.r_lightstyles[200].white, 3) << "lost: no style is full light";

    cl.refresh_prepared = false;
    ASSERT_TRUE(FramesUntil([] { return cl.refresh_prepared; }));
    Frames(2);
    EXPECT_FLOAT_EQ(cls.r_lightstyles[200].white, 0) << "the level's own letter again";
    EXPECT_FLOAT_EQ(cls.r_lightstyles[0].white, 3 * 12 * 0.0833333358f);
}
