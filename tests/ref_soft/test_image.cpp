// The image table: .m8 and .m32 loading into their stored forms, the name
// rules, damaged files, registration rounds, gamma tables and their reach,
// and warp-texture animation.
#include "support/ref_data_fixture.h"

#include <cmath>

namespace {

using nvtest::RefDataTest;
using RefImage = nvtest::RefDataTest;

// A picture whose texels are all one palette index (or one RGBA colour).
forge::PictureFile Plain(bool eight, int w, int h, bool mips, uint8_t index = 7)
{
    forge::PictureFile pic;
    pic.version = eight ? M8_VERSION : M32_VERSION;
    pic.width = w;
    pic.height = h;
    pic.mips = mips;
    // Entry e is (e, 255 - e, e / 2), so the three channels differ and a swapped pair shows. Entry
    // 100, for example, is 100, 155, 50, the figures the gamma test expects back.
    for (int e = 0; e < 256; e++) {
        pic.palette[e * 3] = uint8_t(e);
        pic.palette[e * 3 + 1] = uint8_t(255 - e);
        pic.palette[e * 3 + 2] = uint8_t(e / 2);
    }
    // TexelCount goes by the size and the mip flag set above, so it has to come after them; with
    // mips it covers the smaller levels too.
    size_t n = pic.TexelCount();
    for (size_t i = 0; i < n; i++) {
        if (eight) {
            // Indexes cycle through five values from `index` on: with the default they run 7, 8,
            // 9, 10, 11, 7 and so on. Texel 0 is therefore index 7, which the warp and sky test
            // looks up in the palette.
            pic.texels.push_back(uint8_t(index + i % 5));
        } else {
            // The bytes are red, green, blue and alpha, each cut to eight bits. Texel 100 becomes
            // 100, 300 - 256 = 44, 700 - 512 = 188 and alpha 100.
            uint8_t t[4] = {uint8_t(i), uint8_t(i * 3), uint8_t(i * 7), uint8_t(i % 256)};
            pic.texels.insert(pic.texels.end(), t, t + 4);
        }
    }
    return pic;
}

TEST_F(RefImage, GammaTableWithTheDefaultsIsTheSquareRootCurve)
{
    // Entry 0 is pinned to black and stands outside the curve: the formula below would give
    // sqrt(0.5 / 255.5) * 255 + 0.5, cut to 11. That is why the loop starts at 1, where the same
    // sum comes to 20.04 and is cut to 20.
    EXPECT_EQ(GammaTable[0], 0);
    EXPECT_EQ(GammaTable[1], 20);
    EXPECT_EQ(GammaTable[64], 128);
    EXPECT_EQ(GammaTable[128], 181);
    EXPECT_EQ(GammaTable[255], 255);
    for (int i = 1; i < 256; i++)
        EXPECT_EQ(GammaTable[i], int(std::sqrt((i + 0.5) / 255.5) * 255 + 0.5)) << i;
}

TEST_F(RefImage, EightBitTexturesKeepIndexesAndGammaCorrectedPalettes)
{
    forge::PictureFile pic = Plain(true, 64, 32, true);
    pic.palette[0] = pic.palette[1] = pic.palette[2] = 200;  // entry 0 stays 0 whatever the file holds
    // The animation rate is expected to be 5, the low byte of 0x0C05, so the bits set above it
    // must not leak into it.
    pic.value = 0x0C05;
    AddPicture("textures/t/wall.m8", pic);
    image_s *image = R_FindImage("textures/t/wall.m8", IMGKIND_WALL);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 64);
    EXPECT_EQ(image->height, 32);
    EXPECT_EQ(image->texel_bytes, 1);
    EXPECT_EQ(image->anim_rate, 5);
    ASSERT_NE(image->palette, nullptr);
    EXPECT_EQ(image->palette[0], 0u);
    // A palette entry is packed as red << 16, green << 8, blue, with each channel sent through the
    // gamma table on its own. Entry 100 is built from GammaTable[100], GammaTable[155] and
    // GammaTable[50].
    for (int e = 1; e < 256; e++)
        ASSERT_EQ(image->palette[e],
                  uint32_t(GammaTable[e]) << 16 | uint32_t(GammaTable[255 - e]) << 8 | GammaTable[e / 2])
            << e;
    // The comparison runs over all the levels in the file, so gamma must touch the palette alone
    // and leave every index as stored.
    EXPECT_EQ(0, std::memcmp(image->pixels, pic.texels.data(), pic.texels.size()));
    // Mip levels follow level 0 in one block.
    EXPECT_EQ(image->mip1, image->pixels + 64 * 32);
    EXPECT_EQ(image->mip2, image->mip1 + 32 * 16);
    EXPECT_EQ(image->mip3, image->mip2 + 16 * 8);
    // Level 3 starts at texel 2048 + 512 + 128 = 2688, whose index is 7 + 2688 % 5 = 10. Reading
    // through the pointer checks that the data as well as the address is right.
    EXPECT_EQ(image->mip3[0], pic.texels[64 * 32 + 32 * 16 + 16 * 8]);
}

TEST_F(RefImage, WarpAndSkyTexturesBecomeOutputPixels)
{
    // Texels are turned into output pixels while loading, so the format must be set before
    // R_FindImage. Each pass uses names of its own, because a name already loaded would give back
    // the record made in the other format.
    for (bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "5-6-5" : "5-5-5");
        R_SetPixelFormat(is565);
        AddPicture(is565 ? "textures/t/water1.m8" : "textures/t/water2.m8", Plain(true, 32, 128, false));
        AddPicture(is565 ? "pics/skies/ab1up.m8" : "pics/skies/ab2up.m8", Plain(true, 256, 256, false));
        image_s *warp = R_FindImage(is565 ? "textures/t/water1.m8" : "textures/t/water2.m8", IMGKIND_WARP);
        image_s *sky = R_FindImage(is565 ? "pics/skies/ab1up.m8" : "pics/skies/ab2up.m8", IMGKIND_SKY);
        // A refused file gives the fallback and not null, so comparing with r_notexture_mip is
        // what shows that the load succeeded. The sizes suit the kinds: powers of two for the warp
        // texture and 256 x 256 for the sky face.
        ASSERT_NE(warp, r_notexture_mip);
        ASSERT_NE(sky, r_notexture_mip);
        for (image_s *image : {warp, sky}) {
            EXPECT_EQ(image->texel_bytes, 2);
            auto    *px = reinterpret_cast<uint16_t *>(image->pixels);
            // The first texel has index 7, and the image still holds its 24-bit palette after the
            // conversion. With the default gamma that entry is 44, 251, 30.
            uint32_t c = image->palette[7];
            // Each channel keeps its top bits and moves to its place in the 16-bit pixel. For 44,
            // 251, 30 the 5-6-5 fields are 5, 62 and 3, giving 0x2FC3; the 5-5-5 fields are 5, 31
            // and 3, giving 0x17E3.
            uint16_t want = is565 ? uint16_t((c >> 8 & 0xF800) | (c >> 5 & 0x7E0) | (c >> 3 & 0x1F))
                                  : uint16_t((c >> 9 & 0x7C00) | (c >> 6 & 0x3E0) | (c >> 3 & 0x1F));
            EXPECT_EQ(px[0], want);
        }
        ASSERT_NE(warp->warp_source, nullptr);
        // Before the first animation the source copy and the visible pixels must agree. Animation
        // reads the copy and writes the pixels, so the length is in bytes: 32 * 128 texels of two
        // bytes each.
        EXPECT_EQ(0, std::memcmp(warp->warp_source, warp->pixels, 32 * 128 * 2));
    }
    // One warp texture was loaded in each pass; the two sky faces must not have joined the
    // animation list.
    EXPECT_EQ(num_of_warp_tex, 2);
}

TEST_F(RefImage, ThirtyTwoBitPicturesHoldAlphaAndGammaCorrectedColours)
{
    forge::PictureFile pic = Plain(false, 8, 8, true);
    AddPicture("pics/t/icon.m32", pic);
    image_s *image = R_FindImage("pics/t/icon.m32", IMGKIND_PIC);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->texel_bytes, 4);
    EXPECT_EQ(image->palette, nullptr);
    auto *px = reinterpret_cast<uint32_t *>(image->pixels);
    // The count includes the mip levels, so the smaller ones are checked for the same conversion
    // as level 0.
    for (size_t i = 0; i < pic.TexelCount(); i++) {
        const uint8_t *t = &pic.texels[i * 4];
        // File order red, green, blue, alpha becomes alpha, red, green, blue from the top byte
        // down. Alpha is copied as it is: sending it through the gamma table would change how
        // see-through the picture is.
        ASSERT_EQ(px[i], uint32_t(t[3]) << 24 | uint32_t(GammaTable[t[0]]) << 16 | uint32_t(GammaTable[t[1]]) << 8 |
                             GammaTable[t[2]])
            << i;
    }
    // The mip pointers count bytes, not texels, hence the factor of 4: level 1 starts 256 bytes
    // in.
    EXPECT_EQ(image->mip1, image->pixels + 8 * 8 * 4);
}

TEST_F(RefImage, NamesAreFoundByKindAndBadNamesGiveTheFallback)
{
    AddPicture("textures/general/notex.m8", Plain(true, 64, 64, true));
    // The test loads the fallback itself, so that a refusal can be told from a null result and
    // from an ordinary image by comparing pointers.
    r_notexture_mip = R_FindImage("textures/general/notex.m8", IMGKIND_WALL);
    ASSERT_NE(r_notexture_mip, nullptr);
    AddPicture("abcde.m8", Plain(true, 8, 8, false));
    // Both short names exist as files, so a refusal can only come from the name rule. The limit
    // lies between them: \"abcde.m8\" has 8 characters and is taken, \"abcd.m8\" has 7 and is not.
    AddPicture("abcd.m8", Plain(true, 8, 8, false));
    std::string long_name = "pics/" + std::string(55, 'x') + ".m8";  // 63 characters
    AddPicture(long_name, Plain(true, 8, 8, false));
    AddPicture(long_name.substr(0, 63), Plain(true, 8, 8, false));
    image_s *eight = R_FindImage("abcde.m8", IMGKIND_PIC);
    EXPECT_NE(eight, r_notexture_mip);
    EXPECT_EQ(R_FindImage("abcde.m8", IMGKIND_PIC), eight);   // found again, loaded once
    EXPECT_NE(R_FindImage("abcde.m8", IMGKIND_SKIN), eight);  // another kind is another record
    EXPECT_EQ(R_FindImage("abcd.m8", IMGKIND_PIC), r_notexture_mip);
    EXPECT_NE(Printed().find("Name too short"), std::string::npos);
    EXPECT_EQ(R_FindImage(nullptr, IMGKIND_PIC), r_notexture_mip);
    EXPECT_NE(R_FindImage(long_name.c_str(), IMGKIND_PIC), r_notexture_mip);
    // 64 characters or more: refused whole, never cut to a name that exists.
    std::string too_long = long_name + "x";
    // This name has 64 characters, and its first 63 are exactly long_name, which is already
    // loaded. A loader that cut the name would find that picture and return it in place of the
    // fallback.
    AddPicture(too_long, Plain(true, 8, 8, false));
    ClearPrinted();
    EXPECT_EQ(R_FindImage(too_long.c_str(), IMGKIND_PIC), r_notexture_mip);
    EXPECT_NE(Printed().find("is too long"), std::string::npos);
    EXPECT_EQ(R_FindImage("pics/t/icon.pcx", IMGKIND_PIC), r_notexture_mip);
    EXPECT_NE(Printed().find("Extension not recognised"), std::string::npos);
    // The flag starts as true so that the false expected below must have been written by the call.
    qboolean found = true;
    EXPECT_EQ(RSW_R_RegisterSkin("models/none/skin.m8", &found), r_notexture_mip);
    EXPECT_FALSE(found);
    RSW_R_RegisterSkin("abcde.m8", &found);
    EXPECT_TRUE(found);
}

TEST_F(RefImage, DamagedPicturesGiveTheFallbackAndSayWhy)
{
    AddPicture("textures/general/notex.m8", Plain(true, 64, 64, true));
    r_notexture_mip = R_FindImage("textures/general/notex.m8", IMGKIND_WALL);
    forge::Bytes m8, m32;
    // Two sound files serve as the starting point, an .m8 with mips and an .m32 without. Each case
    // spoils a copy, so the refusal can be traced to that one change.
    ASSERT_TRUE(forge::WritePicture(Plain(true, 16, 16, true), m8));
    ASSERT_TRUE(forge::WritePicture(Plain(false, 16, 16, false), m32));
    // Writes a 32-bit value lowest byte first, the order of the header fields, whatever the byte
    // order of the machine running the test.
    auto put = [](forge::Bytes &b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; i++)
            b[at + i] = uint8_t(v >> (8 * i));
    };
    struct Case {
        const char                         *what;
        bool                                eight;
        int                                 kind;
        // Changes the bytes of the file in place; it may also shorten or empty them.
        std::function<void(forge::Bytes &)> damage;
        // Part of the text the loader must print, which shows that the file was refused for the
        // intended reason and not by some other check.
        const char                         *message;
    };
    const Case cases[] = {
        {"empty file", true, IMGKIND_WALL, [](forge::Bytes &b) { b.clear(); }, "file too short"},
        {"header cut", false, IMGKIND_PIC, [](forge::Bytes &b) { b.resize(700); }, "file too short"},
        {".m8 of version 4", true, IMGKIND_WALL, [&](forge::Bytes &b) { put(b, 0, 4); },
         "R_LoadWal : Invalid version for"},
        {".m32 of version 2", false, IMGKIND_PIC, [&](forge::Bytes &b) { put(b, 0, 2); },
         "R_LoadWal32: invalid version for"},
        {"zero width", true, IMGKIND_WALL, [&](forge::Bytes &b) { put(b, M8_WIDTHS_OFFSET, 0); }, "bad size"},
        {"huge height", false, IMGKIND_PIC, [&](forge::Bytes &b) { put(b, M32_HEIGHTS_OFFSET, 0x7FFFFFFF); },
         "bad size"},
        {"width and height whose product overflows", false, IMGKIND_PIC,
         [&](forge::Bytes &b) {
             // 0x10000 * 0x10000 is 2^32, which is 0 in 32 bits. A size check made on the wrapped
             // product would see an empty picture, so the sides have to be judged before they are
             // multiplied.
             put(b, M32_WIDTHS_OFFSET, 0x10000);
             put(b, M32_HEIGHTS_OFFSET, 0x10000);
         },
         "bad size"},
        {"mips on width 12", true, IMGKIND_WALL, [&](forge::Bytes &b) { put(b, M8_WIDTHS_OFFSET, 12); },
         "multiple of 8"},
        {"texels start inside the header", true, IMGKIND_WALL, [&](forge::Bytes &b) { put(b, M8_OFFSETS_OFFSET, 8); },
         "texels outside"},
        {"texels start past the end", false, IMGKIND_PIC,
         [&](forge::Bytes &b) { put(b, M32_OFFSETS_OFFSET, 0xFFFFFF00u); }, "texels outside"},
        {"texels cut short", true, IMGKIND_WALL, [](forge::Bytes &b) { b.pop_back(); }, "texels outside"},
        {"warp texture 24 wide", true, IMGKIND_WARP,
         [&](forge::Bytes &b) {
             // 24 is a multiple of 8, so the rule tested with width 12 does not catch it. It is
             // not a power of two, which is what the warp animation needs to wrap its coordinates.
             put(b, M8_WIDTHS_OFFSET, 24);
             put(b, M8_WIDTHS_OFFSET + 4, 0);
         },
         "power of two"},
        {"sky face of 16 x 16", true, IMGKIND_SKY, [](forge::Bytes &) {}, "sky face"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the damage of one from carrying over into the next.
        forge::Bytes file = c.eight ? m8 : m32;
        c.damage(file);
        // The running number gives each case a name of its own. A name that failed is remembered
        // for the rest of the registration round, so a shared one would never reach the loader a
        // second time.
        std::string name = "pics/bad/case" + std::to_string(n++) + (c.eight ? ".m8" : ".m32");
        AddFile(name, file);
        // Without this, a message printed for an earlier case could satisfy the search below.
        ClearPrinted();
        EXPECT_EQ(R_FindImage(name.c_str(), c.kind), r_notexture_mip);
        EXPECT_NE(Printed().find(c.message), std::string::npos) << Printed();
        EXPECT_NE(Printed().find(name), std::string::npos) << Printed();
    }
    ClearPrinted();
    EXPECT_EQ(R_FindImage("pics/bad/missing.m8", IMGKIND_PIC), r_notexture_mip);
    // The two loaders spell this message differently, \"Can't\" for .m8 and \"can't\" for .m32,
    // and the test holds both to the letter.
    EXPECT_NE(Printed().find("R_LoadWal : Can't load pics/bad/missing.m8\n"), std::string::npos);
    EXPECT_EQ(R_FindImage("pics/bad/missing.m32", IMGKIND_PIC), r_notexture_mip);
    EXPECT_NE(Printed().find("R_LoadWal32: can't load pics/bad/missing.m32\n"), std::string::npos);
}

TEST_F(RefImage, AMapChangeFreesUnusedTexturesAndKeepsPictures)
{
    AddPicture("textures/general/notex.m8", Plain(true, 64, 64, true));
    r_notexture_mip = R_FindImage("textures/general/notex.m8", IMGKIND_WALL);
    AddPicture("textures/t/old.m8", Plain(true, 16, 16, true));
    AddPicture("textures/t/kept.m8", Plain(true, 16, 16, true));
    AddPicture("pics/t/hud.m8", Plain(true, 16, 16, false));
    image_s *old = R_FindImage("textures/t/old.m8", IMGKIND_WALL);
    ASSERT_NE(old, r_notexture_mip) << Printed();
    image_s *kept = R_FindImage("textures/t/kept.m8", IMGKIND_WALL);
    image_s *hud = R_FindImage("pics/t/hud.m8", IMGKIND_PIC);
    // Raising the sequence starts a new round. Images asked for again take the new number, and
    // world textures still carrying the old one are what R_FreeUnusedImages gives up.
    registration_sequence++;
    EXPECT_EQ(R_FindImage("textures/t/kept.m8", IMGKIND_WALL), kept);
    R_FreeUnusedImages();
    // Zero marks a free record. `old` still points into the image table, so reading it after the
    // free is valid.
    EXPECT_EQ(old->registration, 0);
    EXPECT_EQ(kept->registration, registration_sequence);
    // The picture was not asked for in the new round and keeps its record all the same, since
    // pictures outlive a map change.
    EXPECT_GT(hud->registration, 0);
    // Nobody asked for the fallback again either, yet it must carry the current number: callers
    // hold this pointer for every failed load.
    EXPECT_EQ(r_notexture_mip->registration, registration_sequence);
    // The freed record is the next one handed out.
    AddPicture("textures/t/new.m8", Plain(true, 16, 16, true));
    // Comparing with `old` shows that the slot is reused. The old pointer now names a different
    // texture, so a caller must not keep an image pointer over a map change without registering it
    // again.
    EXPECT_EQ(R_FindImage("textures/t/new.m8", IMGKIND_WALL), old);
    EXPECT_EQ(std::string(old->name), "textures/t/new.m8");
}

TEST_F(RefImage, AMissingPictureIsSearchedForOnceARegistrationRound)
{
    AddPicture("textures/general/notex.m8", Plain(true, 64, 64, true));
    r_notexture_mip = R_FindImage("textures/general/notex.m8", IMGKIND_WALL);
    // Counts how often the loader reported this name, which stands for the number of times it went
    // to look for the file. Stepping on by one character after each hit finds the next message.
    auto searches = [this](const std::string &name) {
        size_t            n = 0;
        const std::string text = "an't load " + name + "\n";  // the two kinds differ in case
        for (size_t at = Printed().find(text); at != std::string::npos; at = Printed().find(text, at + 1))
            n++;
        return n;
    };
    ClearPrinted();
    for (int frame = 0; frame < 30; frame++) {
        // The short name is completed to \"pics/icons/gone.m8\", which is the name the count below
        // looks for. Thirty frames of asking must cost one search for each file.
        EXPECT_EQ(RSW_Draw_FindPic("icons/gone.m8"), r_notexture_mip);
        EXPECT_EQ(R_FindImage("pics/icons/gone.m32", IMGKIND_PIC), r_notexture_mip);
    }
    EXPECT_EQ(searches("pics/icons/gone.m8"), 1u) << Printed();
    EXPECT_EQ(searches("pics/icons/gone.m32"), 1u) << Printed();
    // another kind of the same name is its own search
    EXPECT_EQ(R_FindImage("pics/icons/gone.m8", IMGKIND_SKIN), r_notexture_mip);
    // The printed text was not cleared since the first count, so the search made for the skin
    // brings the total to 2.
    EXPECT_EQ(searches("pics/icons/gone.m8"), 2u);

    // the next round looks again, and finds a picture that came meanwhile
    AddPicture("pics/icons/gone.m8", Plain(true, 8, 8, false));
    EXPECT_EQ(RSW_Draw_FindPic("icons/gone.m8"), r_notexture_mip) << "still this round";
    // A remembered miss holds only for its own round, so raising the sequence is enough to have
    // the file looked for again.
    registration_sequence++;
    image_s *found = RSW_Draw_FindPic("icons/gone.m8");
    EXPECT_NE(found, r_notexture_mip);
    // The fallback is 64 wide, so a width of 8 proves that the new file was read.
    EXPECT_EQ(found->width, 8);
}

TEST_F(RefImage, GammaChangedFromTheMenusReachesWorldTexturesToo)
{
    AddPicture("textures/general/notex.m8", Plain(true, 64, 64, true));
    r_notexture_mip = R_FindImage("textures/general/notex.m8", IMGKIND_WALL);
    AddPicture("textures/t/wall.m8", Plain(true, 16, 16, true));
    AddPicture("pics/t/menu.m32", Plain(false, 8, 8, false));
    AddPicture("textures/t/lava.m8", Plain(true, 16, 16, false));
    image_s *wall = R_FindImage("textures/t/wall.m8", IMGKIND_WALL);
    image_s *menu = R_FindImage("pics/t/menu.m32", IMGKIND_PIC);
    image_s *lava = R_FindImage("textures/t/lava.m8", IMGKIND_WARP);
    uint32_t wall_before = wall->palette[100];
    // Texel 3 is used because texel 0 is black, and black stays 0 under any gamma. Texel 3 holds
    // 3, 9, 21, shown as 30, 49, 74 with the default curve and unchanged with gamma 1.
    uint32_t menu_before = reinterpret_cast<uint32_t *>(menu->pixels)[3];
    uint16_t lava_before = reinterpret_cast<uint16_t *>(lava->pixels)[0];
    Cvar_Set("menus_active", "1");
    Cvar_Set("vid_gamma", "1");
    // The table must be rebuilt before R_GammaAffect, which brings the loaded images in line with
    // whatever the table holds at that moment.
    RSW_InitGammaTable();
    EXPECT_EQ(GammaTable[100], 100);  // gamma 1 is the identity
    R_GammaAffect();
    EXPECT_NE(wall->palette[100], wall_before);
    // With the identity table the palette shows the file's own entry 100, so it was rebuilt from
    // the file and not corrected a second time on top of the old values.
    EXPECT_EQ(wall->palette[100], 100u << 16 | 155u << 8 | 50u);
    // The same pointers are read as before the change: the images must be refreshed in their own
    // records, since callers go on holding them.
    EXPECT_NE(reinterpret_cast<uint32_t *>(menu->pixels)[3], menu_before);
    EXPECT_NE(reinterpret_cast<uint16_t *>(lava->pixels)[0], lava_before);
    EXPECT_EQ(num_of_warp_tex, 1);  // reloading does not list it twice
}

TEST_F(RefImage, WarpTexturesOfEveryPowerOfTwoAnimateWithinTheirTexels)
{
    // Wide, tall and square shapes are mixed so that an animation mixing up width and height, or
    // assuming one fixed size, reads the wrong texel.
    const int              sizes[][2] = {{16, 16}, {32, 128}, {256, 8}, {64, 64}};
    std::vector<image_s *> warps;
    for (auto &s : sizes) {
        std::string        name = "textures/t/w" + std::to_string(s[0]) + "x" + std::to_string(s[1]) + ".m8";
        forge::PictureFile pic = Plain(true, s[0], s[1], false);
        // 251 is a prime, so the pattern does not line up with rows whose width is a power of two,
        // and a texel fetched from the wrong row or column shows.
        for (size_t i = 0; i < pic.texels.size(); i++)
            pic.texels[i] = uint8_t(1 + i % 251);
        AddPicture(name, pic);
        warps.push_back(R_FindImage(name.c_str(), IMGKIND_WARP));
        ASSERT_EQ(warps.back()->type, IMGKIND_WARP);
    }
    r_newrefdef.time = 3.3f;
    // The flag marks a texture as drawn in the previous view. Only the second and third get it,
    // which leaves the first as the control for the check at the end.
    warps[1]->warp_flags = warps[2]->warp_flags = 1;
    std::vector<uint16_t> untouched(reinterpret_cast<uint16_t *>(warps[0]->pixels),
                                    reinterpret_cast<uint16_t *>(warps[0]->pixels) + 256);
    R_warp_tex();
    // The animation runs at 20 steps a second and wraps at 128. That is four whole sine periods of
    // 32 steps, so the wrap causes no jump.
    int t = int(3.3f * 20) & 127;
    for (int i : {1, 2}) {
        image_s *w = warps[size_t(i)];
        SCOPED_TRACE(std::to_string(w->width) + " x " + std::to_string(w->height));
        // Animating clears the flag, so a texture has to be drawn again before it moves again.
        EXPECT_EQ(w->warp_flags & 1, 0u);
        auto *px = reinterpret_cast<uint16_t *>(w->pixels);
        for (int j = 0; j < w->height; j++)
            for (int k = 0; k < w->width; k++) {
                // Both shifts lie between 0 and 4 and depend on the row alone. Where t + j is 8, c
                // is 4 and e, six steps ahead, is 2: texel k then comes from column k + 4, two
                // rows down. The remainders keep this inside the picture, so column 30 of a 32
                // wide texture reads column 2.
                int c = int(std::sin((t + j) * 2 * M_PI / 32) * 2 + 2);
                int e = int(std::sin((t + j + 6) * 2 * M_PI / 32) * 2 + 2);
                int sx = (c + k) % w->width, sy = (j + e) % w->height;
                // The expected texel comes from the untouched source. Animating from the last
                // result would let the distortion pile up from frame to frame.
                ASSERT_EQ(px[j * w->width + k], w->warp_source[sy * w->width + sx]) << k << ", " << j;
            }
    }
    // A texture not drawn in the previous view keeps its pixels.
    EXPECT_EQ(0, std::memcmp(untouched.data(), warps[0]->pixels, 512));
}

TEST_F(RefImage, TheTwentyFirstWarpTextureLoadsButIsNotAnimated)
{
    for (int i = 0; i < MAX_WARP_TEX + 1; i++) {
        std::string name = "textures/t/warp" + std::to_string(i) + ".m8";
        AddPicture(name, Plain(true, 16, 16, false));
        // Clearing on each pass leaves just the output of the last load, so the message sought
        // after the loop must belong to the texture that no longer fits.
        ClearPrinted();
        image_s *w = R_FindImage(name.c_str(), IMGKIND_WARP);
        ASSERT_NE(w, nullptr);
        // Being left off the animation list must not cost the texture its pixels: it can still be
        // drawn, standing still.
        ASSERT_NE(w->pixels, nullptr);
    }
    EXPECT_EQ(num_of_warp_tex, MAX_WARP_TEX);
    EXPECT_NE(Printed().find("Too many warp textures"), std::string::npos);
    // Freeing one moves the later ones down.
    image_s *second = warp_tex[1];
    R_FreeImage(warp_tex[0]);
    // The list closes up in order, so the entries up to num_of_warp_tex stay without gaps and a
    // loop over them meets no freed image.
    EXPECT_EQ(warp_tex[0], second);
    EXPECT_EQ(num_of_warp_tex, MAX_WARP_TEX - 1);
}

TEST_F(RefImage, ImageListCountsEachKind)
{
    AddPicture("textures/t/wall.m8", Plain(true, 16, 16, true));
    AddPicture("pics/t/hud.m32", Plain(false, 8, 8, false));
    R_FindImage("textures/t/wall.m8", IMGKIND_WALL);
    R_FindImage("pics/t/hud.m32", IMGKIND_PIC);
    ClearPrinted();
    R_ImageList_f();
    EXPECT_NE(Printed().find("W  16  16 PAL textures/t/wall.m8"), std::string::npos) << Printed();
    EXPECT_NE(Printed().find("P   8   8 RGB pics/t/hud.m32"), std::string::npos) << Printed();
    // The wall was made with mips, so its figure is larger than the 256 texels of level 0. The
    // icon has none and counts 8 * 8 = 64.
    EXPECT_NE(Printed().find("Total world  : 1 (341 texels)"), std::string::npos) << Printed();
    EXPECT_NE(Printed().find("Total pic    : 1 (64 texels)"), std::string::npos) << Printed();
}

}  // namespace

#include "support/run_binary.h"

#include <unistd.h>

namespace {

// What the forge's command line writes, from a PNG or a recipe, the renderer loads.
TEST_F(RefImage, PicturesWrittenByTheForgeCommandLoad)
{
    // The process id in the folder's name keeps test runs going on at the same time from writing
    // over each other's files.
    std::string dir = (std::filesystem::temp_directory_path() / ("ref-forge-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    forge::Image img;
    ASSERT_TRUE(forge::MakeRecipe("wood", 32, 32, img));
    forge::Bytes png;
    ASSERT_TRUE(forge::WritePng(img, png));
    ASSERT_TRUE(forge::WriteFile(dir + "/in.png", png));
    struct Case {
        // The third argument is the output path in each case; the loop reads the written file back
        // from args[2].
        std::vector<std::string> args;
        const char              *name;
        int                      kind, width, bytes;
    };
    const Case cases[] = {
        {{"m8", dir + "/in.png", dir + "/a.m8", "--mips"}, "textures/t/from_png.m8", IMGKIND_WALL, 32, 1},
        {{"m8", "recipe:water:64x64", dir + "/b.m8"}, "textures/t/recipe_w.m8", IMGKIND_WARP, 64, 2},
        {{"m32", "recipe:icon:16x16", dir + "/c.m32"}, "pics/t/recipe_icon.m32", IMGKIND_PIC, 16, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        nvtest::RunResult r = nvtest::RunCommand(nvtest::BuildDir() + "/forge", c.args);
        ASSERT_EQ(r.status, 0) << r.out;
        forge::Bytes file;
        ASSERT_TRUE(forge::ReadFile(c.args[2], file));
        // The file is handed over under a game path, so the renderer finds it by name as it would
        // any other picture.
        AddFile(c.name, file);
        image_s *image = R_FindImage(c.name, c.kind);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, c.width);
        // The stored size follows the kind as well as the file: one byte for a wall's index, two
        // for a warp texture's output pixel, four for an .m32 texel.
        EXPECT_EQ(image->texel_bytes, c.bytes);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
