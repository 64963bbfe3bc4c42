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
