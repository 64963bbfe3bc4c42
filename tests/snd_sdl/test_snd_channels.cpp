// Channels and placement: how a new sound takes a channel, the volumes that
// come from where the listener stands, looping entity sounds, per-model
// player sounds and registration passes.
#include "support/sound_fixture.h"

namespace {

using nvtest::MonoWav;

// Builds sounds from generated WAV data, starts them on chosen entities and channel numbers, then
// reads the channel table and pending list in snd to see where they went. Starting a sound just
// queues it; it reaches a channel when Mix paints frames, so the tests mix a little before they
// look. Listen places the listener and runs an update. Outside a registration pass a sound loads
// at once, inside one it loads when the pass ends.
std::vector<int> Constant(int n, int v) { return std::vector<int>(size_t(n), v); }

class SoundChannels : public nvtest::SoundTest {
protected:
    // The cache check expects the sound to load at once, so call this outside a registration pass.
    // A failed check does not stop the test, and null may come back.
    sfx_s *Sound(const std::string &name, int samples, int rate = 22050)
    {
        AddSound(name, MonoWav(rate, 16, Constant(samples, 1000)));
        sfx_s *s = SND_RegisterSound(name.c_str());
        EXPECT_NE(s, nullptr);
        EXPECT_NE(s ? s->cache : nullptr, nullptr) << name;
        return s;
    }

    // Uses volume 1, attenuation 1 and no delay. The result is the sound's length in milliseconds.
    int Start(sfx_s *s, int ent, int channel, const vec3_t origin = nullptr)
    {
        return SND_StartSound(origin, ent, channel, s, 1, 1, 0);
    }

    const channel_s *ChannelOf(int ent) const
    {
        for (const channel_s &ch : snd.channels)
            if (ch.sfx && ch.entnum == ent)
                return &ch;
        return nullptr;
    }

    // Counts channels, not entities. A null argument would match the free channels, so a failed
    // lookup gives their number instead of 0.
    int ChannelsPlaying(const sfx_s *s) const
    {
        int n = 0;
        for (const channel_s &ch : snd.channels)
            n += ch.sfx == s;
        return n;
    }
};

TEST_F(SoundChannels, StartingASoundGivesItsLengthInMilliseconds)
{
    StartMixer();
    struct row_s {
        const char *name;
        int         samples, rate, ms;
    };
    // Length is samples * 1000 / rate: 4410 samples at 44100 Hz last 100 ms, and 11025 at 11025 Hz
    // a full second.
    const row_s rows[] = {
        {"second.wav", 22050, 22050, 1000},
        {"low.wav", 11025, 11025, 1000},
        {"high.wav", 4410, 44100, 100},
        {"empty.wav", 0, 22050, 0},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.name);
        AddSound(r.name, MonoWav(r.rate, 16, Constant(r.samples, 1000)));
        EXPECT_EQ(Start(SND_RegisterSound(r.name), 3, 0), r.ms);
    }
    EXPECT_EQ(SND_StartSound(nullptr, 3, 0, nullptr, 1, 1, 0), 0) << "no sound";
}

// A delayed sound starts its delay after now, whatever the server's clock
// says: a day of play, or the largest time a server can send.
TEST_F(SoundChannels, ADelayedSoundStartsSoonWhateverTheServersClock)
{
    StartMixer();
    sfx_s *s = Sound("clock.wav", 2205);
    // The last 0 follows the largest int, so the clock also jumps far back between two starts.
    for (int servertime : {0, 5000, 100000000, 2147483647, 0}) {
        SCOPED_TRACE(servertime);
        snd_cl.frame_servertime = servertime;
        SND_StartSound(nullptr, 5, 1, s, 1, 1, 0.05f);
        ASSERT_NE(snd.pendingplays.next, &snd.pendingplays);
        const int begin = snd.pendingplays.next->begin;
        EXPECT_GE(begin, snd.paintedtime);
        // The bound is the 0.05 s delay plus 0.3 s of slack: at 22050 Hz, begin may lie at most
        // 7717 frames ahead.
        EXPECT_LE(begin, snd.paintedtime + int(0.35 * snd.dma.speed));
        SND_StopAllSounds();
    }
}

TEST_F(SoundChannels, ASoundOnAnEntitysChannelReplacesTheOneBefore)
{
    StartMixer();
    // At 20000 samples each sound far outlasts the frames mixed here, so one that is gone was
    // replaced and did not just end.
    sfx_s *a = Sound("a.wav", 20000), *b = Sound("b.wav", 20000);
    Start(a, 5, 1);
    Mix(16);
    Start(b, 5, 1);
    Mix(16);
    EXPECT_EQ(ChannelsPlaying(a), 0);
    EXPECT_EQ(ChannelsPlaying(b), 1);

    // Channel 0 never overrides.
    Start(a, 6, 0);
    Start(a, 6, 0);
    Mix(16);
    EXPECT_EQ(ChannelsPlaying(a), 2);
}

TEST_F(SoundChannels, The33rdSoundTakesTheChannelEndingSoonestButNeverTheListenersOwn)
{
    StartMixer();
    snd_cl.playernum = 0;  // the listener is entity 1
    // The sound ending first belongs to the listener, so the one to go must be the second soonest,
    // on entity 2. The whole test mixes three frames, fewer than the short sound's 100, so no
    // channel comes free by itself.
    sfx_s *shortest = Sound("short.wav", 100), *medium = Sound("medium.wav", 5000), *longest = Sound("long.wav", 20000);
    Start(shortest, 1, 1);
    Start(medium, 2, 1);
    for (int ent = 3; ent <= 32; ent++)
        Start(longest, ent, 1);
    Mix(1);
    ASSERT_EQ(ChannelsPlaying(shortest) + ChannelsPlaying(medium) + ChannelsPlaying(longest), 32);

    Start(longest, 50, 1);
    Mix(1);
    EXPECT_NE(ChannelOf(1), nullptr) << "the listener's own sound stays";
    EXPECT_EQ(ChannelOf(2), nullptr) << "the soonest-ending other sound goes";
    EXPECT_NE(ChannelOf(50), nullptr);

    // The listener's own new sound may take its own soonest channel.
    Start(longest, 1, 2);
    // The short sound sits on channel 1 and the new one asks for channel 2, so it is displaced for
    // ending soonest and not for sharing a channel number.
    Mix(1);
    EXPECT_EQ(ChannelsPlaying(shortest), 0);
}

TEST_F(SoundChannels, VolumesFollowDistanceAndSide)
{
    StartMixer();
    Listen();
    struct row_s {
        const char *what;
        vec3_t      origin;
        float       mult;
        int         left, right;
    };
    // The values follow 0.5 * 255 * (1 + side) * (1 - (distance - 80) * mult), cut to a whole
    // number, with side 0 ahead and 1 or -1 fully to one side. At 1080 units ahead: 127.5 * 0.5 =
    // 63.75, so 63. At 200 units to the right: 255 * (1 - 0.06) = 239.7, so 239, and 0 on the
    // left. With a multiplier of 0 the side is ignored too.
    const row_s rows[] = {
        {"close ahead: full volume, shared", {50, 0, 0}, 0.0005f, 127, 127},
        {"at the full-volume radius", {80, 0, 0}, 0.0005f, 127, 127},
        {"half way out", {1080, 0, 0}, 0.0005f, 63, 63},
        {"at 80 + 1 / multiplier: silent", {2080, 0, 0}, 0.0005f, 0, 0},
        {"far beyond: silent, never negative", {9000, 0, 0}, 0.0005f, 0, 0},
        {"to the right", {0, -200, 0}, 0.0005f, 0, 239},
        {"to the left", {0, 200, 0}, 0.0005f, 239, 0},
        {"no attenuation: everywhere full", {0, -9000, 0}, 0, 255, 255},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        int left = -1, right = -1;
        SND_SpatializeOrigin(r.origin, 255, r.mult, &left, &right);
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(right, r.right);
    }

    // Until the connection is active every sound is at full volume.
    Listen(3);
    // Row 3 is silent when the connection is active, so 255 here shows that placement was skipped.
    int left = -1, right = -1;
    SND_SpatializeOrigin(rows[3].origin, 255, 0.0005f, &left, &right);
    EXPECT_EQ(left, 255);
    EXPECT_EQ(right, 255);
}

TEST_F(SoundChannels, EntitiesWithOneLoopingSoundShareOneChannel)
{
    StartMixer();
    sfx_s *torch = Sound("torch.wav", 3000), *hum = Sound("hum.wav", 1000);
    sfx_s *precache[MAX_SOUNDS] = {};
    precache[1] = torch;
    precache[2] = hum;
    static entstate_s ring[SND_PARSE_ENTITIES];
    const float       at[][3] = {{100, 0, 0}, {0, 100, 0}, {-100, 0, 0}, {0, -100, 0}};
    for (int i = 0; i < 4; i++) {
        ring[1020 + i] = entstate_s{};
        ring[1020 + i].loop_sound = i < 3 ? 1 : 2;
        VectorCopy(at[i], ring[1020 + i].origin);
    }
    snd_cl.sound_prepped = true;
    snd_cl.sound_precache = precache;
    snd_cl.frame_parse_entities = 1020;
    snd_cl.frame_num_entities = 4;
    snd_cl_parse_entities = ring;
    // Moves the painted time off 0, so that the loop position checked below is not trivially 0.
    Mix(1234);

    Listen();
    ASSERT_EQ(ChannelsPlaying(torch), 1);
    ASSERT_EQ(ChannelsPlaying(hum), 1);
    for (const channel_s &ch : snd.channels) {
        if (ch.sfx == torch) {
            // torches ahead, left and behind at 100 units: 119 + 239 + 119
            // on the left, clamped; 119 + 0 + 119 on the right
            EXPECT_EQ(ch.leftvol, 255);
            EXPECT_EQ(ch.rightvol, 238);
            EXPECT_TRUE(ch.autosound);
            // A looping sound's position follows the painted time, not the moment it was first
            // heard: 1234 % 3000 = 1234 samples in, with 1766 left, so the channel ends at frame
            // 3000.
            EXPECT_EQ(ch.pos, 1234 % 3000);
            EXPECT_EQ(ch.end, 1234 + 3000 - 1234 % 3000);
        } else if (ch.sfx == hum) {
            // one hum 100 units to the right: 0.5 * 255 * (1 + 1) * (1 - 20 * 0.003)
            EXPECT_EQ(ch.leftvol, 0);
            EXPECT_EQ(ch.rightvol, 239);
        }
    }

    // The next update rebuilds them; while paused there are none.
    Cvar_Set("cl_paused", "1");
    Listen();
    EXPECT_EQ(ChannelsPlaying(torch) + ChannelsPlaying(hum), 0);
}

TEST_F(SoundChannels, PlayerSoundsFallBackFromTheModelToTheMaleToTheGenericSound)
{
    StartMixer();
    static char       configstrings[1860][SND_CONFIGSTRING_CHARS];
    static entstate_s entities[MAX_NETWORKABLE_EDICTS];
    snd_cl.configstrings = configstrings;
    snd_cl_entities = entities;
    std::string wav = MonoWav(22050, 16, Constant(100, 1000));
    // The record name #players/elf/pain1.wav is the path of this file after the #, so it is
    // written directly and not through AddSound.
    nvtest::WriteFile(data / "base/players/elf/pain1.wav", wav);
    AddSound("player/male/pain2.wav", wav);
    AddSound("player/pain3.wav", wav);
    AddSound("player/male/pain4.wav", wav);

    struct row_s {
        const char *what;
        const char *skin;
        const char *sound;
        const char *record;    // the record played, or none
        const char *truename;  // the file it plays, when an alias
        const char *printed;
    };
    // The skin string is name\model/skin, and the model picks the folder: Ann\elf/green with
    // *pain2.wav gives #players/elf/pain2.wav. On a fall-back the record keeps that per-model name
    // and truename holds the file found, here player/male/pain2.wav.
    const row_s rows[] = {
        {"the model's own sound", "Ann\\elf/green", "*pain1.wav", "#players/elf/pain1.wav", nullptr, ""},
        {"the male sound", "Ann\\elf/green", "*pain2.wav", "#players/elf/pain2.wav", "player/male/pain2.wav", ""},
        {"the generic sound", "Ann\\elf/green", "*pain3.wav", "#players/elf/pain3.wav", "player/pain3.wav", ""},
        {"nothing at all", "Ann\\elf/green", "*pain9.wav", nullptr, nullptr,
         "S_RegisterSexedSound: no fallback on #players/elf/pain9.wav (tried sound/player/pain9.wav)\n"},
        {"no model in the skin: male", "Ann", "*pain4.wav", "#players/male/pain4.wav", "player/male/pain4.wav", ""},
        {"a skin climbing out of the folders: male", "Eve\\../../etc/x", "*pain4.wav", "#players/male/pain4.wav",
         nullptr, ""},
        {"a skin with an absolute model: male", "Eve\\/etc/x", "*pain4.wav", "#players/male/pain4.wav", nullptr, ""},
        {"a sound name climbing out: refused", "Ann\\elf/green", "*../../x.wav", nullptr, nullptr,
         "S_RegisterSexedSound: refused *../../x.wav\n"},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        // Skin slots are counted from 0 and entity numbers from 1, so entity number 7 uses slot 6.
        Q_strncpyz(configstrings[SND_CS_PLAYERSKINS + 6], r.skin, SND_CONFIGSTRING_CHARS);
        entities[9].entity_number = 7;  // entity 9's current state belongs to player 7
        nvtest::Capture cap;
        sfx_s          *played = SND_RegisterSexedSound(&entities[9], r.sound);
        EXPECT_EQ(cap.Text(), r.printed);
        if (!r.record) {
            EXPECT_EQ(played, nullptr);
            continue;
        }
        ASSERT_NE(played, nullptr);
        EXPECT_STREQ(played->name, r.record);
        // A null truename in a row means the field is not checked, not that it must be null.
        if (r.truename) {
            ASSERT_NE(played->truename, nullptr);
            EXPECT_STREQ(played->truename, r.truename);
        }
        EXPECT_NE(SND_LoadSound(played), nullptr);
    }

    // Starting a "*" sound on the entity plays the per-model record.
    sfx_s *placeholder = SND_RegisterSound("*pain1.wav");
    Q_strncpyz(configstrings[SND_CS_PLAYERSKINS + 6], "Ann\\elf/green", SND_CONFIGSTRING_CHARS);
    // The length is that of the elf sound the placeholder stands for: 100 * 1000 / 22050 = 4.5,
    // cut to 4 ms.
    EXPECT_EQ(Start(placeholder, 9, 1), 4);
    Mix(8);
    ASSERT_NE(ChannelOf(9), nullptr);
    EXPECT_STREQ(ChannelOf(9)->sfx->name, "#players/elf/pain1.wav");
}

TEST_F(SoundChannels, ARegistrationPassFreesTheSoundsItDidNotAskForAndSilencesThem)
{
    StartMixer();
    sfx_s *old = Sound("old.wav", 20000), *kept = Sound("kept.wav", 20000);
    Start(old, 4, 1);
    Start(old, 4, 0);
    Mix(4);
    Start(old, 5, 0);  // still pending when the pass ends

    SND_BeginRegistration();
    EXPECT_EQ(SND_RegisterSound("kept.wav"), kept);
    AddSound("new.wav", MonoWav(22050, 16, Constant(10, 1)));
    sfx_s *fresh = SND_RegisterSound("new.wav");
    EXPECT_EQ(fresh->cache, nullptr) << "loading waits for the end of the pass";
    SND_EndRegistration();

    EXPECT_EQ(old->name[0], 0) << "the record is free";
    EXPECT_EQ(old->cache, nullptr);
    EXPECT_NE(kept->cache, nullptr);
    EXPECT_NE(fresh->cache, nullptr);
    for (const channel_s &ch : snd.channels)
        EXPECT_NE(ch.sfx, old);
    for (playsound_s *ps = snd.pendingplays.next; ps != &snd.pendingplays; ps = ps->next)
        EXPECT_NE(ps->sfx, old);
    // The freed record is taken by the next new name; nothing old plays it.
    AddSound("other.wav", MonoWav(22050, 16, Constant(50, 7)));
    // The new name gets the old address. A channel or pending play still holding that pointer
    // would now play other.wav for entity 4 or 5, which is why the pass must clear both.
    EXPECT_EQ(SND_RegisterSound("other.wav"), old);
    Mix(512);
    EXPECT_EQ(ChannelOf(4), nullptr);
}

TEST_F(SoundChannels, BadNamesAndChannelsAreRefused)
{
    StartMixer();
    sfx_s *s = Sound("x.wav", 100);
    // A negative channel number abandons the frame, unlike the bad names below, which give null
    // and carry on.
    EXPECT_THROW(Start(s, 3, -1), abortframe_s);

    std::string     long_name(80, 'a');
    nvtest::Capture cap;
    EXPECT_EQ(SND_RegisterSound(long_name.c_str()), nullptr);
    EXPECT_NE(cap.Text().find("Sound name too long"), std::string::npos);
    EXPECT_EQ(SND_RegisterSound(""), nullptr);

    // Servers name the sounds: a full table refuses the next, it is not fatal.
    for (int i = snd.num_sfx; i < MAX_SFX; i++)
        SND_FindName(("filler" + std::to_string(i)).c_str(), true);
    nvtest::Capture full;
    EXPECT_EQ(SND_RegisterSound("one-more.wav"), nullptr);
    EXPECT_EQ(full.Text(), "S_RegisterSound: no room for one-more.wav\n");
    EXPECT_EQ(SND_RegisterSound("x.wav"), s) << "known names still register";
}

TEST_F(SoundChannels, PlayStopsoundAndSoundlistWorkFromTheConsole)
{
    StartMixer();
    AddSound("misc/beep.wav", MonoWav(22050, 16, Constant(500, 1000)));
    AddSound("misc/loop.wav", nvtest::WavBuilder().Fmt(1, 22050, 8).Cue(0).Data(std::string(300, char(200))).File());
    Run("play misc/beep misc/loop.wav\n");
    Mix(8);
    EXPECT_EQ(ChannelsPlaying(SND_FindName("misc/beep.wav", false)), 1) << "\".wav\" appended";
    EXPECT_EQ(ChannelsPlaying(SND_FindName("misc/loop.wav", false)), 1);

    SND_RegisterSound("*scream.wav");
    SND_FindName("never.wav", true)->registration_sequence = snd.registration_sequence;
    // The 16-bit beep was stored as 8-bit, so its 500 samples count 500 bytes, and 500 + 300 gives
    // the total of 800. L marks the sound with a loop point.
    EXPECT_EQ(Run("soundlist\n"), " ( 8b)    500 : misc/beep.wav\n"
                                  "L( 8b)    300 : misc/loop.wav\n"
                                  "  placeholder : *scream.wav\n"
                                  "  not loaded  : never.wav\n"
                                  "Total resident: 800\n");

    Run("stopsound\n");
    for (const channel_s &ch : snd.channels)
        EXPECT_EQ(ch.sfx, nullptr);
    EXPECT_EQ(snd.pendingplays.next, &snd.pendingplays);
}

}  // namespace
