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
    Wave loop = MakeTone(Tone::Noise, 0, 1.0, 11025, 8, 0.25, 0);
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
    s.emplace_back("player/getweapon.wav", MakeTone(Tone::Chirp, 330, 0.3, 22050, 16, 0.4));
    // A hum whose loop covers its middle: cue at 0.25 s, one second looped.
    Wave hum = MakeTone(Tone::Sine, 110, 1.5, 22050, 16, 0.3, 0.02);
    hum.loop_start = 22050 / 4;
    hum.loop_length = 22050;
    s.emplace_back("ambient/hum.wav", hum);

    // What the world's movers, triggers and targets play: one short sound
    // each, told apart by kind and pitch.
    struct worldsound_s {
        const char *name;
        Tone        tone;
        double      hertz, seconds;
    };
    static const worldsound_s world[] = {
        {"doors/basicbutton.wav", Tone::Square, 60, 0.15},
        {"doors/bigcreak.wav", Tone::Noise, 0, 0.30},
        {"doors/clankybutton.wav", Tone::Chirp, 134, 0.50},
        {"doors/creak2.wav", Tone::Sine, 171, 0.15},
        {"doors/creak4.wav", Tone::Square, 208, 0.30},
        {"doors/doorclose1.wav", Tone::Noise, 0, 0.50},
        {"doors/doorshut1.wav", Tone::Chirp, 282, 0.15},
        {"doors/elevatormove.wav", Tone::Sine, 319, 0.30},
        {"doors/elevatorstart.wav", Tone::Square, 356, 0.50},
        {"doors/elevatorstop.wav", Tone::Noise, 0, 0.15},
        {"doors/fastdoor.wav", Tone::Chirp, 430, 0.30},
        {"doors/kchunk1.wav", Tone::Sine, 467, 0.50},
        {"doors/kchunk2.wav", Tone::Square, 504, 0.15},
        {"doors/kchunk3.wav", Tone::Noise, 0, 0.30},
        {"doors/kchunk5.wav", Tone::Chirp, 78, 0.50},
        {"doors/kchunk6.wav", Tone::Sine, 115, 0.15},
        {"doors/kchunk7.wav", Tone::Square, 152, 0.30},
        {"doors/metal1.wav", Tone::Noise, 0, 0.50},
        {"doors/steambutton.wav", Tone::Chirp, 226, 0.15},
        {"doors/stndoor.wav", Tone::Sine, 263, 0.30},
        {"doors/thud2.wav", Tone::Square, 300, 0.50},
        {"doors/thud3.wav", Tone::Noise, 0, 0.15},
        {"doors/thud4.wav", Tone::Chirp, 374, 0.30},
        {"doors/thud7.wav", Tone::Sine, 411, 0.50},
        {"misc/secret.wav", Tone::Square, 448, 0.15},
        {"objects/bam1.wav", Tone::Noise, 0, 0.30},
        {"objects/cratedown.wav", Tone::Chirp, 522, 0.50},
        {"objects/creak2a.wav", Tone::Sine, 559, 0.15},
        {"objects/globebottomend.wav", Tone::Square, 96, 0.30},
        {"objects/globebottomstart.wav", Tone::Noise, 0, 0.50},
        {"objects/hugewheel.wav", Tone::Chirp, 170, 0.15},
        {"objects/klang.wav", Tone::Sine, 207, 0.30},
        {"objects/oilpump.wav", Tone::Square, 244, 0.50},
        {"objects/piston.wav", Tone::Noise, 0, 0.15},
        {"objects/pizzawheel.wav", Tone::Chirp, 318, 0.30},
        {"objects/slabslide.wav", Tone::Sine, 355, 0.50},
        {"objects/spankers.wav", Tone::Square, 392, 0.15},
        {"objects/submerge.wav", Tone::Noise, 0, 0.30},
        {"objects/winch2.wav", Tone::Chirp, 466, 0.50},
        {"weapons/armorgone.wav", Tone::Sine, 503, 0.15},
        {"weapons/spellric.wav", Tone::Square, 540, 0.30},
        {"world/lightningloop.wav", Tone::Noise, 0, 0.50},
        {"world/quake.wav", Tone::Chirp, 114, 0.15},
        {"world/quakend.wav", Tone::Sine, 151, 0.30},
    };
    for (const worldsound_s &w : world)
        s.emplace_back(w.name, MakeTone(w.tone, w.hertz, w.seconds, 22050, 16, 0.4));
    return s;
}

}  // namespace forge
