// The demo film's pictures and sound, uncompressed: the build hands them to
// an MPEG-1 encoder (Debian's ffmpeg), since the game plays only MPEG files.
// Each frame is a sky that darkens to night with a moon rising across it, so
// a frame shows where in the film it is.
#include "forge.h"

#include <cmath>

namespace forge {

Film DemoFilm()
{
    Film      f;
    const int frames = f.seconds * f.rate;
    f.pixels.reserve(size_t(frames) * f.width * f.height * 3);
    for (int n = 0; n < frames; n++) {
        double t = double(n) / (frames - 1);
        double mx = 40 + t * (f.width - 80), my = f.height * (0.75 - 0.5 * std::sin(t * 3.14159));
        for (int y = 0; y < f.height; y++)
            for (int x = 0; x < f.width; x++) {
                double  sky = 1.0 - double(y) / f.height;
                double  d = std::hypot(x - mx, y - my);
                uint8_t r = uint8_t(40 * (1 - t) * sky + 10), g = uint8_t(60 * (1 - t) * sky + 16);
                uint8_t b = uint8_t(200 * (1 - 0.6 * t) * sky + 40);
                if (d < 24)
                    r = g = b = 235;  // the moon
                else if (y > f.height * 7 / 8)
                    r = 20, g = uint8_t(40 + 20 * (1 - t)), b = 20;  // the hills
                f.pixels.push_back(r);
                f.pixels.push_back(g);
                f.pixels.push_back(b);
            }
    }
    f.sound = MakeTone(Tone::Chirp, 330, f.seconds, 44100, 16, 0.4, 0.2);
    return f;
}

}  // namespace forge

namespace forge {

// The player page lists skins found as loose files: a 256 x 256 picture
// and its icon. The model reads its skin from the top left 64 x 64, so that
// corner is the player's tiles; the rest frames them for the page.
std::vector<std::pair<std::string, FmSkin>> DemoPageSkins()
{
    std::vector<std::pair<std::string, FmSkin>> out;
    const struct {
        const char *name;
        int         which;
    } kSkins[] = {{"Guard", 0}, {"Warden", 1}};
    for (const auto &k : kSkins) {
        FmSkin tile = DemoPlayerSkin(k.which), big, icon;
        big.width = big.height = 256;
        big.palette = icon.palette = tile.palette;
        big.pixels.assign(256 * 256, tile.pixels[0]);
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 64; x++)
                big.pixels[size_t(y * 256 + x)] = tile.pixels[size_t(y * 64 + x)];
        icon.width = icon.height = 32;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++)
                icon.pixels.push_back(tile.pixels[size_t(2 * y * 64 + 2 * x)]);
        out.emplace_back(std::string("players/male/") + k.name + ".m8", big);
        out.emplace_back(std::string("players/male/") + k.name + "_i.m8", icon);
    }
    return out;
}

}  // namespace forge
