// The sounds of the demo data set.
#include "forge.h"

namespace forge {

std::vector<std::pair<std::string, Wave>> DemoSounds()
{
    std::vector<std::pair<std::string, Wave>> s;
    // Door set 1: a start and a stop.
    s.emplace_back("doors/gendoorstart.wav", MakeTone(Tone::Chirp, 180, 0.4, 22050, 16, 0.5));
    s.emplace_back("doors/gendoorstop.wav", MakeTone(Tone::Square, 90, 0.25, 11025, 8, 0.4));
    // Door set 2: its travel sound loops from its start.
    Wave loop       = MakeTone(Tone::Noise, 0, 1.0, 11025, 8, 0.25, 0);
    loop.loop_start = 0;
    s.emplace_back("doors/stoneloop.wav", loop);
    s.emplace_back("doors/stonestart.wav", MakeTone(Tone::Noise, 0, 0.3, 22050, 16, 0.4));
    s.emplace_back("doors/stoneend.wav", MakeTone(Tone::Sine, 70, 0.3, 22050, 16, 0.6));
    s.emplace_back("misc/talk.wav", MakeTone(Tone::Sine, 880, 0.15, 44100, 16, 0.4));
    s.emplace_back("misc/menu1.wav", MakeTone(Tone::Sine, 660, 0.1, 22050, 16, 0.4));
    s.emplace_back("misc/menu2.wav", MakeTone(Tone::Sine, 990, 0.1, 22050, 8, 0.4));
    // Menu back and slider steps; a silent sound that ends looping sounds.
    s.emplace_back("misc/menu3.wav", MakeTone(Tone::Sine, 440, 0.1, 22050, 16, 0.4));
    s.emplace_back("misc/menu4.wav", MakeTone(Tone::Square, 1320, 0.05, 11025, 8, 0.3));
    s.emplace_back("misc/null.wav", MakeTone(Tone::Sine, 0, 0.05, 11025, 8, 0));
    s.emplace_back("player/picup.wav", MakeTone(Tone::Chirp, 520, 0.2, 44100, 16, 0.4));
    // A hum whose loop covers its middle: cue at 0.25 s, one second looped.
    Wave hum        = MakeTone(Tone::Sine, 110, 1.5, 22050, 16, 0.3, 0.02);
    hum.loop_start  = 22050 / 4;
    hum.loop_length = 22050;
    s.emplace_back("ambient/hum.wav", hum);
    return s;
}

}  // namespace forge
