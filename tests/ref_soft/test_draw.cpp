// 2D drawing into guarded memory frame buffers, pixel for pixel against
// straightforward reference drawings: pictures (8- and 32-bit, clipped and
// stretched), console characters, fills, tiles, the fade and big fonts. Any
// write outside the frame fails the test.
#include "support/ref_data_fixture.h"

namespace {

using nvtest::GuardedBuffer;
using nvtest::RefDataTest;
using RefDraw = nvtest::RefDataTest;

struct Format {
    const char *name;
    bool        is565;
    // Each mask picks its channel in place, so Mix can weigh a channel without shifting it down.
    uint32_t    masks[3];  // red, green, blue
};
constexpr Format kFormats[] = {{"5-6-5", true, {0xF800, 0x7E0, 0x1F}}, {"5-5-5", false, {0x7C00, 0x3E0, 0x1F}}};

// The reference packing and mixing, written from the pixel layouts.
uint16_t Pack(const Format &f, uint32_t rgb)
{
    uint32_t r = rgb >> 16 & 255, g = rgb >> 8 & 255, b = rgb & 255;
    // Keeps the top bits of each channel without rounding. 0xFF8000 gives 0xF800 + 0x400 = 0xFC00
    // in 5-6-5 and 0x7C00 + 0x200 = 0x7E00 in 5-5-5.
    return f.is565 ? uint16_t((r >> 3) << 11 | (g >> 2) << 5 | b >> 3)
                   : uint16_t((r >> 3) << 10 | (g >> 3) << 5 | b >> 3);
}
uint16_t Mix(const Format &f, uint16_t fg, uint16_t bg, uint32_t w)
{
    uint32_t out = 0;
    // The weights add up to 255 but the shift divides by 256, and each product is cut separately,
    // so mixing darkens a little: blue 31 over 31 at w = 128 gives 15 + 15 = 30. The last mask
    // drops bits that fell below the channel.
    for (uint32_t m : f.masks)
        out |= (((fg & m) * w >> 8) + ((bg & m) * (255 - w) >> 8)) & m;
    return uint16_t(out);
}
uint16_t Over(const Format &f, uint32_t argb, uint16_t bg)
{
    uint32_t a = argb >> 24;
    // The two ends bypass Mix because it would not reach them: at w = 255 a blue of 31 comes out
    // as 30, while an opaque texel must be copied exactly.
    return a == 0 ? bg : a == 255 ? Pack(f, argb) : Mix(f, Pack(f, argb), bg, a);
}

forge::PictureFile Pattern8(int w, int h)
{
    forge::PictureFile pic;
    pic.version = M8_VERSION;
    pic.width = w, pic.height = h;
    for (int e = 0; e < 256; e++) {
        pic.palette[e * 3] = uint8_t(e * 37);
        pic.palette[e * 3 + 1] = uint8_t(e * 11);
        pic.palette[e * 3 + 2] = uint8_t(255 - e);
    }
    // 7 shares no factor with 256, so the 48 texels of an 8 x 6 picture all have different indexes
    // and a shift by a single texel shows.
    for (int i = 0; i < w * h; i++)
        pic.texels.push_back(uint8_t(i * 7 % 256));
    return pic;
}

forge::PictureFile Pattern32(int w, int h)
{
    forge::PictureFile pic;
    pic.version = M32_VERSION;
    pic.width = w, pic.height = h;
    // Six alphas, so in a picture 6 wide each column has one alpha: column 0 is transparent and
    // column 1 opaque. The virtual screen test relies on this.
    const uint8_t alphas[] = {0, 255, 128, 1, 254, 64};
    for (int i = 0; i < w * h; i++) {
        uint8_t t[4] = {uint8_t(i * 40), uint8_t(255 - i * 9), uint8_t(i * 3), alphas[i % 6]};
        pic.texels.insert(pic.texels.end(), t, t + 4);
    }
    return pic;
}

class DrawTest : public RefDataTest {
protected:
    void SetUp() override
    {
        RefDataTest::SetUp();
        StartDrawing();
        // Tests recognise a refused picture by comparing it with this fallback, which says nothing
        // if the fallback itself is null.
        ASSERT_NE(r_notexture_mip, nullptr);
        AddPicture("pics/t/pic8.m8", Pattern8(8, 6));
        AddPicture("pics/t/pic32.m32", Pattern32(6, 5));
    }
    // Reference colour of a texel of a loaded picture (gamma already applied).
    static uint32_t Texel(const image_s *pic, int x, int y)
    {
        size_t i = size_t(y) * pic->width + x;
        // An 8-bit texel is an index into the palette and is made opaque here; a 32-bit texel is
        // already a word with alpha in its top byte.
        if (pic->texel_bytes == 1)
            return 0xFF000000u | pic->palette[pic->pixels[i]];
        return reinterpret_cast<const uint32_t *>(pic->pixels)[i];
    }
};

TEST_F(DrawTest, StartUpFindsEveryPictureItLoads)
{
    for (image_s *pic : {r_notexture_mip, draw_chars, r_font1, r_font2, particle_image, particle_image_a})
        ASSERT_NE(pic, nullptr);
    // A picture that fails to load comes back as the fallback, not as null, so the null checks
    // above are not enough.
    for (image_s *pic : {draw_chars, r_font1, r_font2, particle_image, particle_image_a})
        EXPECT_NE(pic, r_notexture_mip);
    EXPECT_NE(RSW_font1, nullptr);
    EXPECT_NE(RSW_font2, nullptr);
    EXPECT_EQ(Printed().find("an't load"), std::string::npos) << Printed();
    EXPECT_EQ(std::string(draw_chars->name), "pics/misc/conchars.m32");
}

TEST_F(DrawTest, PictureNamesTooLongWithTheirFolderAreRefusedNotCut)
{
    std::string name = std::string(54, 'p') + ".m8";  // "pics/" + 57 = 62 characters: fits
    AddPicture("pics/" + name, Pattern8(8, 6));
    EXPECT_NE(RSW_Draw_FindPic(name.c_str()), r_notexture_mip);
    std::string longer = "xx" + std::string(54, 'p') + ".m8";  // 64 characters with its folder
    // Stored under the name cut to 63 characters: a lookup that cut the long name would find this
    // picture and fail the test.
    AddPicture(("pics/" + longer).substr(0, 63), Pattern8(8, 6));
    ClearPrinted();
    EXPECT_EQ(RSW_Draw_FindPic(longer.c_str()), r_notexture_mip);
    EXPECT_NE(Printed().find("is too long"), std::string::npos);
    int w = -1, h = -1;
    RSW_Draw_GetPicSize(&w, &h, "pics/t/pic8.m8");
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    // w and h still hold 8 and 6 from the call before, so the zeros prove that a failed lookup
    // writes both.
    RSW_Draw_GetPicSize(&w, &h, "t/pic8.m8");  // looked up as given: no such file
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(DrawTest, WithoutTheFallbackTextureStartUpDrops)
{
    nvtest::RefFiles::Files().erase("textures/general/notex.m8");
    // Drops the pictures loaded by SetUp, so that the second start-up has to look for the erased
    // file.
    R_ShutdownImages();
    int kind = -1;
    EXPECT_NE(nvtest::RefErrorOf(RSW_Draw_InitLocal, &kind).find("Could not find textures/general/notex.m8"),
              std::string::npos);
    EXPECT_EQ(kind, ERR_DROP);
}

TEST_F(DrawTest, PicturesAtTheirSizeArePixelExactAndClipAtTheTop)
{
    for (const Format &f : kFormats) {
        SCOPED_TRACE(f.name);
        struct Case {
            const char *name;
            int         x, y;
            bool        drawn;
        };
        // The frame is 41 x 30. The 8-wide picture fits at x = 33, ending at 41, but not at 34.
        // Past the left, right or bottom edge a picture is left out whole; only the top cuts it,
        // so at y = -4 the 6-row picture shows its last two rows.
        const Case cases[] = {
            {"t/pic8.m8", 10, 7, true},       {"t/pic32.m32", 3, 2, true},   {"t/pic8.m8", 5, -4, true},
            {"t/pic32.m32", 0, -4, true},     {"t/pic8.m8", 33, 3, true},    {"t/pic8.m8", 34, 3, false},
            {"t/pic8.m8", -1, 3, false},      {"t/pic32.m32", 2, 26, false}, {"t/pic8.m8", 4, -6, false},
            {"t/pic8.m8", 4, -100000, false},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
            GuardedBuffer fb(41, 30, f.is565, 0x0421);
            RSW_Draw_Pic(c.x, c.y, c.name);
            const image_s *pic = RSW_Draw_FindPic(c.name);
            for (int y = 0; y < fb.Height(); y++)
                for (int x = 0; x < fb.Width(); x++) {
                    int      sx = x - c.x, sy = y - c.y;
                    bool     in = c.drawn && sx >= 0 && sy >= 0 && sx < pic->width && sy < pic->height;
                    // Where nothing is to be drawn this asks for the background, so a refused
                    // picture must leave the whole frame untouched.
                    uint16_t want = in ? Over(f, Texel(pic, sx, sy), 0x0421) : 0x0421;
                    ASSERT_EQ(fb.At(x, y), want) << x << ", " << y;
                }
            EXPECT_TRUE(fb.GuardsIntact());
        }
    }
}

TEST_F(DrawTest, StretchedPicturesClipOnEverySideWithoutShifting)
{
    const Format &f = kFormats[0];
    struct Case {
        int x, y, w, h;
    };
    // The 8 x 6 picture doubled, cut at the left, cut at the right and top, covering the whole
    // frame, shrunk, and with no width. In the last case no pixel counts as inside, so the
    // divisions by c.w below are not reached.
    for (Case c : {Case{4, 3, 16, 12}, Case{-4, 3, 16, 12}, Case{30, -5, 24, 18}, Case{-100, -100, 300, 200},
                   Case{5, 5, 3, 2}, Case{0, 0, 0, 7}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y) + " " + std::to_string(c.w) + " x " +
                     std::to_string(c.h));
        GuardedBuffer  fb(40, 30, true, 0x0841);
        const image_s *pic = RSW_Draw_FindPic("t/pic8.m8");
        Draw_StretchPicImplementation(c.x, c.y, c.w, c.h, pic);
        for (int y = 0; y < 30; y++)
            for (int x = 0; x < 40; x++) {
                // Measured from the unclipped corner: at x = -4 and width 16, frame column 0 is dx
                // = 4 and shows texel column 2, not 0.
                int      dx = x - c.x, dy = y - c.y;
                bool     in = dx >= 0 && dy >= 0 && dx < c.w && dy < c.h;
                uint16_t want = 0x0841;
                if (in) {
                    // Columns use a 16.16 step that is rounded down first, rows an exact division,
                    // and the two can differ. At width 24 the step is 21845, so dx = 3 gives 65535
                    // >> 16 = 0, where 3 * 8 / 24 would be 1.
                    int sx = int((int64_t(dx) * (int64_t(pic->width) * 65536 / c.w)) >> 16);
                    int sy = dy * pic->height / c.h;
                    want = Over(f, Texel(pic, sx, sy), 0x0841);
                }
                ASSERT_EQ(fb.At(x, y), want) << x << ", " << y;
            }
        EXPECT_TRUE(fb.GuardsIntact());
    }
}

TEST_F(DrawTest, StretchedPicturesOnTheVirtualScreenScaleToTheFrame)
{
    GuardedBuffer fb(320, 240, true, 0);
    RSW_Draw_StretchPic(64, 48, 128, 96, "t/pic32.m32", 1.0f, true);
    // Drawing goes to the buffer made last, so this one must be created after the first call and
    // before the second.
    GuardedBuffer ref(320, 240, true, 0);
    Draw_StretchPicImplementation(32, 24, 64, 48, RSW_Draw_FindPic("t/pic32.m32"));
    EXPECT_EQ(fb.Pixels(), ref.Pixels());
    // Alpha 255 shows the picture's own colour, alpha 0 leaves the background.
    const image_s *pic = RSW_Draw_FindPic("t/pic32.m32");
    EXPECT_EQ(fb.At(32, 24), 0);  // texel 0 has alpha 0
    // Each texel is 64 / 6 = 10.67 pixels wide, so column 43 is the first wholly inside texel 1,
    // which has alpha 255.
    EXPECT_EQ(fb.At(32 + 64 / 6 + 1, 24), R_PackWord(Texel(pic, 1, 0)));
    EXPECT_TRUE(fb.GuardsIntact());
}

TEST_F(DrawTest, FillsPackTheirColourAndClip)
{
    for (const Format &f : kFormats) {
        GuardedBuffer fb(20, 10, f.is565, 0x0001);
        // Columns -5 to 6 and rows 8 to 57 are asked for, which leaves columns 0 to 6 and rows 8
        // and 9 of the 20 x 10 frame.
        RSW_Draw_Fill(-5, 8, 12, 50, 0, 128, 255);  // blue 0, green 128, red 255
        uint16_t want = f.is565 ? 0xFC00 : 0x7E00;
        // Ties the hand-computed words to Pack, which the other tests use as their reference.
        EXPECT_EQ(Pack(f, 0xFF8000), want);
        for (int y = 0; y < 10; y++)
            for (int x = 0; x < 20; x++)
                ASSERT_EQ(fb.At(x, y), x < 7 && y >= 8 ? want : 0x0001) << f.name << " " << x << ", " << y;
        EXPECT_TRUE(fb.GuardsIntact());
        RSW_Draw_Fill(25, 0, 5, 5, 1, 2, 3);
        RSW_Draw_Fill(0, 0, -3, 5, 1, 2, 3);
        // Adding the size to this corner overflows a 32-bit int, so clipping has to cope with
        // that. After these three calls only the guards are checked, not the pixels.
        RSW_Draw_Fill(INT32_MAX - 2, INT32_MAX - 2, 100, 100, 1, 2, 3);
        EXPECT_TRUE(fb.GuardsIntact());
    }
}

TEST_F(DrawTest, ConsoleCharactersAreTintedAndClippedAtEveryEdge)
{
    const uint32_t colour = 0xFF30C0F0u;  // red 0xF0, green 0xC0, blue 0x30, alpha 0xFF
    for (const Format &f : kFormats) {
        SCOPED_TRACE(f.name);
        R_SetPixelFormat(f.is565);
        const char    text[] = "Nightveil 1.0 {ok}";
        GuardedBuffer ref(100, 20, f.is565, 0x2104);
        GuardedBuffer fb(100, 20, f.is565, 0x2104);  // the frame drawn into: made last
        struct Placed {
            int x, y;
            int c;
        };
        std::vector<Placed> placed;
        // Starting at -20, the first two characters lie wholly left of the frame, the third is cut
        // in half and the last ones lie past column 100, so one text covers both sides.
        for (int i = 0; text[i]; i++)
            placed.push_back({-20 + 8 * i, 5, text[i]});
        placed.push_back({96, 5, 'W'});   // cut at the right edge
        placed.push_back({40, -3, 'g'});  // cut at the top
        placed.push_back({60, 11, 'X'});  // y + 8 reaches the bottom: not drawn
        placed.push_back({70, -8, 'X'});  // wholly above: not drawn
        placed.push_back({80, 5, 160});   // drawn as nothing
        // Both frames get the characters in the same order. 'W' at 96 overlaps '{' at 92, and
        // mixing depends on what is already beneath.
        for (const Placed &p : placed) {
            RSW_Draw_Char(p.x, p.y, p.c, colour);
            // At the bottom a character is left out whole once y + 8 reaches 20, whereas the left,
            // right and top edges cut it pixel by pixel.
            if (p.c == ' ' || p.c == 160 || p.y <= -8 || p.y + 8 >= 20)
                continue;
            // The colour passed in has blue above green above red, but texel words have red on
            // top, so 0x30C0F0 becomes 0xF0C030.
            uint32_t col = 0xFF000000u | 0xF0C030u;
            for (int r = 0; r < 8; r++)
                for (int k = 0; k < 8; k++) {
                    int x = p.x + k, y = p.y + r;
                    if (x < 0 || x >= 100 || y < 0)
                        continue;
                    // The sheet holds 16 characters of 8 x 8 per row: 'N' is 0x4E, so its cell
                    // starts at (14 * 8, 4 * 8) = (112, 32). The tint is a bitwise and, not a
                    // product: red 0x1F under 0xF0 gives 0x10.
                    uint32_t t = Texel(draw_chars, (p.c & 15) * 8 + k, (p.c >> 4) * 8 + r) & col;
                    // Alpha 255 becomes 254, so even a solid texel is mixed, and alpha 1 becomes 0
                    // and leaves the background.
                    uint32_t w = (t >> 24) * 255 >> 8;
                    if (w)
                        ref.At(x, y) = Mix(f, Pack(f, t), ref.At(x, y), w);
                }
        }
        EXPECT_EQ(fb.Pixels(), ref.Pixels());
        EXPECT_TRUE(fb.GuardsIntact());
        EXPECT_NE(fb.Pixels(), GuardedBuffer(100, 20, f.is565, 0x2104).Pixels());  // something was drawn
    }
}

TEST_F(DrawTest, TilesRepeatEvery128PixelsAndFadeKeepsOnePixelInFour)
{
    GuardedBuffer fb(300, 140, true, 0x7777);
    RSW_Draw_TileClear(-10, 5, 290, 200, "misc/backtile.m8");
    const image_s *tile = RSW_Draw_FindPic("misc/backtile.m8");
    ASSERT_NE(tile, r_notexture_mip);
    for (int y = 0; y < 140; y++)
        for (int x = 0; x < 300; x++) {
            // The pattern is tied to the frame, not to the rectangle: pixel (0, 5) shows tile
            // texel (0, 5) although the rectangle starts at (-10, 5). Neighbouring areas cleared
            // separately therefore join without a seam.
            uint16_t want = x < 280 && y >= 5 ? Pack(kFormats[0], Texel(tile, x & 127, y & 127)) : 0x7777;
            ASSERT_EQ(fb.At(x, y), want) << x << ", " << y;
        }
    // The fade works in place, so the pixels it should keep must be copied first.
    std::vector<uint16_t> before = fb.Pixels();
    RSW_Draw_FadeScreen();
    for (int y = 0; y < 140; y++)
        for (int x = 0; x < 300; x++)
            ASSERT_EQ(fb.At(x, y), (x & 3) == (y & 1) * 2 ? before[size_t(y) * 300 + x] : 0) << x << ", " << y;
    EXPECT_TRUE(fb.GuardsIntact());
}

// A hand-made big font: glyphs of known sizes on a known sheet.
class BigFontTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        forge::Image sheet(64, 64);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++) {
                uint8_t *p = sheet.At(x, y);
                p[0] = uint8_t(x * 4), p[1] = uint8_t(y * 4), p[2] = uint8_t(x ^ y),
                p[3] = uint8_t((x * 7 + y * 13) % 256);
            }
        // Glyphs are indexed by character minus 32. The values are the place on the sheet as
        // fractions of its size, then width, height and baseline. B is 20 high with baseline 10,
        // so it reaches 10 below the pen's line, which the bottom edge case needs.
        forge::FontTable t{};
        t['A' - 32] = {0, 0, 5, 7, 6};
        t['B' - 32] = {8 / 64.0f, 0, 4, 20, 10};
        t['.' - 32] = {16 / 64.0f, 0, 2, 2, 2};
        t['C' - 32] = {0, 32 / 64.0f, 9, 9, 9};
        AddPicture("pics/misc/font1.m32", forge::MakeM32(sheet, false));
        AddFile("pics/misc/font1.fnt", forge::WriteFontTable(t));
        forge::FontTable t2 = t;
        t2['A' - 32] = {32 / 64.0f, 32 / 64.0f, 11, 12, 12};
        AddFile("pics/misc/font2.fnt", forge::WriteFontTable(t2));
        // The first start-up has already loaded the fonts. The images must go, after the new files
        // are in place, or the second start-up could keep the old sheet.
        R_ShutdownImages();
        RSW_Draw_InitLocal();
        ASSERT_NE(RSW_font1, nullptr);
        tables[0] = t, tables[1] = t2;
    }

    // The reference: rectangles on the virtual screen and the sampling steps.
    void Reference(GuardedBuffer &fb, const Format &f, int x, int y, const std::string &text, float alpha)
    {
        int           font = 0, penx = x, peny = y;
        const int64_t W = fb.Width(), H = fb.Height();
        for (unsigned char c : text) {
            // The codes 2 and 3 choose the first and second font and do not move the pen.
            if (c == 2 || c == 3) {
                font = c - 2;
                continue;
            }
            if (c == 10) {
                penx = x, peny += 18;
                continue;
            }
            if (c == 32) {
                penx += 8;
                continue;
            }
            // A width of 0 marks a missing glyph. Entry 14 is '.', code 46 less 32, taken from the
            // same font.
            forge::FontGlyph g = tables[font][c - 32].width ? tables[font][c - 32] : tables[font][14];
            const image_s   *pic = font ? r_font2 : r_font1;
            // Both edges are scaled from virtual positions instead of scaling the width, so
            // neighbours meet exactly. On 800 pixels a glyph of width 5 at 0 covers 0 to 6, and
            // the next starts at 6.
            int64_t          l = W * penx / 640, r = W * (penx + g.width) / 640;
            int64_t          t = H * (peny - g.baseline) / 480, b = H * (peny - g.baseline + g.height) / 480;
            // A glyph that does not fit is skipped whole, and the pen stays where it was, since
            // this also skips the advance at the end of the loop. The next glyph takes its place.
            if (l < 0 || t < 0 || r >= W || b >= H)
                continue;
            for (int64_t yy = t; yy < b; yy++)
                for (int64_t xx = l; xx < r; xx++) {
                    // Starts at the glyph's corner on the sheet and steps in 16.16. On a frame 320
                    // wide, a glyph 5 wide at x = 10 covers 2 pixels; the step is 2.5, so columns
                    // 0 and 2 are sampled.
                    int      sx = int(g.s * pic->width) + int(((xx - l) * (g.width * 65536 / (r - l))) >> 16);
                    int      sy = int(g.t * pic->height) + int(((yy - t) * (g.height * 65536 / (b - t))) >> 16);
                    uint32_t texel = Texel(pic, sx, sy), a = texel >> 24;
                    if (a)
                        fb.At(int(xx), int(yy)) = Mix(f, Pack(f, texel), fb.At(int(xx), int(yy)),
                                                      uint32_t(int(alpha * 256)) * a >> 8);
                }
            penx += g.width;
        }
    }
    forge::FontTable tables[2];
};

TEST_F(BigFontTest, TextIsPixelExactAtEveryScale)
{
    struct Case {
        int         w, h;
        int         x, y;
        std::string text;
        float       alpha;
    };
    // At 628 the first A and B end at 637. The next A would end at 642 and the last B at 641, so
    // both are skipped.
    const Case cases[] = {
        {640, 480, 20, 40, "AB.C", 1.0f},
        {640, 480, 628, 60, "ABAB", 0.5f},  // the last glyphs reach past the right edge
        {320, 240, 10, 30,
         "A\x03"
         "A\x02"
         "A B",
         1.0f},                                // fonts switched
        {800, 600, 0, 100, "AZB\nCA", 0.75f},  // Z has no glyph: '.' stands in; a new line
        {640, 480, 300, 476, "ABA", 1.0f},     // B reaches past the bottom: skipped, the next A follows
    };
    for (const Format &f : kFormats) {
        R_SetPixelFormat(f.is565);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(c.w) + " x " + std::to_string(c.h) + " \"" +
                         c.text + "\"");
            GuardedBuffer fb(c.w, c.h, f.is565, 0x18C3);
            RSW_Draw_BigFont(c.x, c.y, c.text.c_str(), c.alpha);
            GuardedBuffer ref(c.w, c.h, f.is565, 0x18C3);
            Reference(ref, f, c.x, c.y, c.text, c.alpha);
            EXPECT_EQ(fb.Pixels(), ref.Pixels());
            // Two empty frames would be equal as well; this proves that text appeared.
            EXPECT_NE(fb.Pixels(), GuardedBuffer(c.w, c.h, f.is565, 0x18C3).Pixels());
            EXPECT_TRUE(fb.GuardsIntact());
        }
    }
}

TEST_F(BigFontTest, MeasuresStopAtLineEndsAndCentringUsesThem)
{
    EXPECT_EQ(RSW_BF_Strlen("AB\nCD"), 5 + 4);
    EXPECT_EQ(RSW_BF_Strlen("A B"), 5 + 8 + 4);
    // The literals are split because a hex escape swallows the hex digits after it: "\x03A" would
    // be the single character 0x3A.
    EXPECT_EQ(RSW_BF_Strlen("A\x03"
                            "A"),
              5 + 11);
    EXPECT_EQ(RSW_BF_Strlen("AZ"), 5 + 2);  // the stand-in's width
    // The total is A alone: the codes 4 and 5 have no width, and B after the tab is not counted.
    EXPECT_EQ(RSW_BF_Strlen("\x04\x05"
                            "A\tB"),
              5);
    GuardedBuffer fb(640, 480, true, 0);
    RSW_Draw_BigFont(0, 100,
                     "\x01"
                     "AB",
                     1.0f);
    GuardedBuffer ref(640, 480, true, 0);
    // The code 1 centres the line, and the x of 0 passed in is ignored: A and B measure 9, so the
    // text starts at 631 / 2 = 315.
    Reference(ref, kFormats[0], (640 - 9) / 2, 100, "AB", 1.0f);
    EXPECT_EQ(fb.Pixels(), ref.Pixels());
}

TEST_F(BigFontTest, TablesOfTheWrongLengthDrawNothing)
{
    forge::Bytes table = nvtest::RefFiles::Files()["pics/misc/font2.fnt"];
    // One byte too many is enough, as the length must match exactly.
    table.push_back(0);
    AddFile("pics/misc/font2.fnt", table);
    RSW_InitFonts();
    EXPECT_EQ(RSW_font2, nullptr);
    EXPECT_NE(Printed().find("pics/misc/font2.fnt is 6273 bytes"), std::string::npos) << Printed();
    // The text uses only the first font, yet one refused table turns off measuring and drawing
    // altogether.
    EXPECT_EQ(RSW_BF_Strlen("AB"), 0);
    GuardedBuffer fb(640, 480, true, 0);
    RSW_Draw_BigFont(10, 40, "AB", 1.0f);
    EXPECT_EQ(fb.Pixels(), GuardedBuffer(640, 480, true, 0).Pixels());
}

TEST_F(BigFontTest, GlyphsOutsideTheirSheetAreNotRead)
{
    forge::FontTable t = tables[0];
    // Starts at column 60 and is 9 wide, so it would end at 69 on a sheet of 64. Its width still
    // counts in the measure below, while B is treated as missing.
    t['A' - 32] = {60 / 64.0f, 0, 9, 7, 6};  // runs off the sheet's right side
    t['B' - 32] = {0, 2.0f, 4, 20, 10};      // t beyond the sheet
    AddFile("pics/misc/font1.fnt", forge::WriteFontTable(t));
    RSW_InitFonts();
    GuardedBuffer fb(640, 480, true, 0);
    RSW_Draw_BigFont(10, 40, "ABA", 1.0f);
    EXPECT_TRUE(fb.GuardsIntact());
    EXPECT_EQ(RSW_BF_Strlen("ABA"), 9 + 2 + 9);  // B is missing: '.' stands in
}

TEST_F(DrawTest, TheDemoFontsDrawInsideTheFrame)
{
    for (const Format &f : kFormats) {
        R_SetPixelFormat(f.is565);
        GuardedBuffer fb(640, 480, f.is565, 0);
        // No pixel reference here: the demo fonts only have to draw something and stay inside the
        // frame, with text starting left of it, both font codes, a centred line and a corner
        // overrun.
        RSW_Draw_BigFont(-30, 20, "Nightveil \x03 awaits\n\x01\x02 centred text", 1.0f);
        RSW_Draw_BigFont(600, 470, "off the corner", 1.0f);
        EXPECT_GT(RSW_BF_Strlen("Nightveil"), 40);
        EXPECT_NE(fb.Pixels(), GuardedBuffer(640, 480, f.is565, 0).Pixels());
        EXPECT_TRUE(fb.GuardsIntact());
    }
}

}  // namespace

namespace {

TEST_F(DrawTest, ParticlePicturesAreCutFromTheirSheetsAndIndexesPastTheTableSkipped)
{
    // The offsets below use 256 as the sheet's row length, so another width would compare the
    // wrong texels.
    ASSERT_EQ(particle_image->width, 256);
    struct Case {
        int index, x, y, w, h;
    };
    for (Case c : {Case{0, 1, 1, 6, 6}, Case{21, 33, 33, 30, 30}, Case{61, 225, 225, 30, 30}}) {
        SCOPED_TRACE(c.index);
        for (bool additive : {false, true}) {
            image_s       *p = R_ParticlePicture(c.index, additive);
            const image_s *sheet = additive ? particle_image_a : particle_image;
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->registration, -1);
            EXPECT_EQ(p->synthetic, 1);
            EXPECT_EQ(p->width, c.w);
            EXPECT_EQ(p->height, c.h);
            int b = sheet->texel_bytes;
            // Compares the middle texel of the square cut-out with its place on the sheet: for
            // index 21 that is (15, 15) against (33 + 15, 33 + 15) = (48, 48).
            EXPECT_EQ(0, std::memcmp(p->pixels + size_t(c.w / 2) * c.w * b + size_t(c.w / 2) * b,
                                     sheet->pixels + (size_t(c.y + c.w / 2) * 256 + c.x + c.w / 2) * b, size_t(b)));
        }
    }
    // 62 is the first index past the table, and 255 counts as 127 because the top bit is dropped.
    for (int type : {62, 100, 127, 255})
        EXPECT_EQ(R_ParticlePicture(type, false), nullptr) << type;
    EXPECT_NE(R_ParticlePicture(128 + 5, true), nullptr);  // only the low 7 bits choose
    // Mode 3 (640 x 480): 1.28 units, two-pixel points.
    EXPECT_FLOAT_EQ(particle_scale, 1.28f);
    EXPECT_EQ(particle_pixel, 1);
}

TEST_F(DrawTest, ParticlePicturesAreCutAgainAfterAGammaChange)
{
    // Reads the middle of a picture 62 wide and keeps the value, not the pointer, because the
    // gamma change releases the picture.
    uint32_t before = reinterpret_cast<uint32_t *>(R_ParticlePicture(27, false)->pixels)[31 * 62 + 31];
    Cvar_Set("vid_gamma", "1");
    // The table has to be rebuilt before R_GammaAffect applies it to the pictures.
    RSW_InitGammaTable();
    R_GammaAffect();
    image_s *p = R_ParticlePicture(27, false);
    ASSERT_NE(p, nullptr);
    uint32_t after = reinterpret_cast<uint32_t *>(p->pixels)[31 * 62 + 31];
    EXPECT_EQ(after >> 24, before >> 24);  // alpha is not gamma-corrected
    EXPECT_NE(after & 0xFFFFFF, 0u);
    int permanent = 0;
    // One picture per index and sheet should remain; a higher count would mean that the earlier
    // cut-outs were kept.
    for (int i = 0; i < numr_images; i++)
        permanent += r_images[i].registration == -1;
    EXPECT_EQ(permanent, 2 * MAX_PARTICLE_PICS);  // the old ones were released
}

// Runs on the plain fixture, because DrawTest's SetUp would load the sheets. Only the fallback
// texture is supplied here, so both sheets fall back to it.
TEST_F(RefDraw, ParticleSheetsThatDidNotLoadGiveNoPictures)
{
    AddPicture("textures/general/notex.m8", forge::MakeM8(forge::Image(64, 64), true));
    RSW_Draw_InitLocal();
    EXPECT_EQ(particle_image, r_notexture_mip);
    for (int i = 0; i < MAX_PARTICLE_PICS; i++) {
        EXPECT_EQ(R_ParticlePicture(i, false), nullptr);  // the fallback is 8-bit, the sheet must be 32
        EXPECT_NE(R_ParticlePicture(i, true), nullptr);   // cut from the 8-bit fallback
    }
}

}  // namespace

namespace {

TEST_F(DrawTest, NamesAreCentredOverTheirPointAndOnlyDrawnWhole)
{
    GuardedBuffer fb(320, 240, true, 0);
    viewparms_s   v{};
    // The two angles match the 4:3 frame, since tan(73.74 / 2) is 0.75. The view sits at the
    // origin and looks along x.
    v.width = 320, v.height = 240, v.fov_x = 90, v.fov_y = 73.74f;
    v.rdflags = RDF_NO_WORLD;
    Cvar_Set("sw_clearcolor", "0");
    // The view must be set up before a name can be projected. The reference is filled with 0, so
    // the clear colour has to be 0 as well.
    RSW_R_SetupFrame(v);
    // Straight ahead: the label sits centred on the view's middle.
    vec3_t ahead = {200, 0, 0};
    RSW_Draw_Name(ahead, "Hi", 0xFFFFFFFFu);
    GuardedBuffer ref(320, 240, true, 0);
    // Two characters are 16 pixels wide, so the label starts 8 left of the middle at 159.5:
    // columns 151 and 159 after cutting.
    RSW_Draw_Char(int(159.5f - 8), int(119.5f), 'H', 0xFFFFFFFFu);
    RSW_Draw_Char(int(159.5f), int(119.5f), 'i', 0xFFFFFFFFu);
    GuardedBuffer out(320, 240, true, 0);  // behind the eye, or off the view's side: nothing
    // The second point is 60 sideways at 10 ahead, about 80 degrees off, where the view reaches
    // 45.
    vec3_t        behind = {-200, 0, 0}, aside = {10, 60, 0};
    RSW_Draw_Name(behind, "Hi", 0xFFFFFFFFu);
    RSW_Draw_Name(aside, "a long label", 0xFFFFFFFFu);
    EXPECT_EQ(fb.Pixels(), ref.Pixels());
    EXPECT_EQ(out.Pixels(), GuardedBuffer(320, 240, true, 0).Pixels());
    EXPECT_TRUE(fb.GuardsIntact());
}

TEST_F(DrawTest, CinematicFramesSpanTheWidthOnBlack)
{
    const byte frame[4 * 2] = {1, 2, 3, 4, 5, 6, 7, 8};
    byte       palette[768];
    for (int i = 0; i < 768; i++)
        palette[i] = byte(i * 5);
    GuardedBuffer fb(8, 8, true, 0x1234);
    RSW_Draw_Cinematic(4, 2, frame, palette, 1.0f);
    const Format &f = kFormats[0];
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) {
            uint16_t want = 0;
            // The 4 x 2 frame doubles to 8 x 4 and is centred, leaving two black rows above and
            // below. Pixel (5, 3) shows frame[2], which is 3.
            if (y >= 2 && y < 6) {
                int      i = frame[(y - 2) / 2 * 4 + x / 2];
                // Full brightness is 255 / 256, not 1, so a palette value of 45 becomes 44.
                uint32_t r = palette[i * 3] * 255 >> 8, g = palette[i * 3 + 1] * 255 >> 8,
                         b = palette[i * 3 + 2] * 255 >> 8;
                want = Pack(f, r << 16 | g << 8 | b);
            }
            ASSERT_EQ(fb.At(x, y), want) << x << ", " << y;
        }
    // A frame with no width or no pixels must be tolerated; only the guards are checked
    // afterwards.
    RSW_Draw_Cinematic(0, 2, frame, palette, 1.0f);
    RSW_Draw_Cinematic(4, 2, nullptr, palette, 1.0f);
    EXPECT_TRUE(fb.GuardsIntact());
}

}  // namespace
