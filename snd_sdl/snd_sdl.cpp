// The sound module's start and stop, its SDL audio device and the device's
// block callback, and the export table the engine takes through GetSfxAPI.
// SDL's audio lock guards everything the callback shares with the main thread.
#include "snd_local.h"

#include <SDL.h>

#include <cstring>

// Null until SND_RegisterVariables fills them in, which is why the mixer and the loader test the
// pointers before reading a value.
cvar_s *s_volume, *s_loadas8bit, *s_show, *s_testsound;

namespace {

constexpr int SND_DESIRED_BITS = 16;

// Kept apart from snd.started: the device is open, and its callback may run, before the mixer is
// started.
bool device_open;

// Commands the module adds while the mixer runs.
struct sndcommand_s {
    const char *name;
    void (*function)();
};
// SND_RegisterVariables adds from this table and SND_Shutdown removes by it, so a new command
// needs an entry only here.
constexpr sndcommand_s snd_commands[] = {
    {"play", SND_Play_f},
    {"stopsound", SND_StopAllSounds},
    {"soundlist", SND_SoundList_f},
    {"soundinfo", SND_SoundInfo_f},
};

// These do nothing, but give the export table valid functions for the engine to call.
void SND_Activate(qboolean) {}
void SND_SetEnvironmentGeom(void *) {}
void SND_SetEnvironment(int) {}
void SND_SetEnvironmentLevel(int) {}

}  // namespace

// While the lock is held SDL does not run the callback, so keep the locked stretch short or the
// output stutters.
void SND_Lock() { SDL_LockAudio(); }
void SND_Unlock() { SDL_UnlockAudio(); }

// The sound clock advances here, by whole blocks: 4096 bytes of 16-bit stereo are 1024 frames. The
// start is saved before samplepos moves, and painting up to the new samplepos fills just this
// block, with nothing mixed ahead.
void SND_AudioCallback(void *, byte *stream, int len)
{
    if (!snd.started) {
        memset(stream, 0, len);
        return;
    }
    int frame_bytes = snd.dma.channels * snd.dma.samplebits / 8;
    // Also keeps the division below from dividing by zero.
    if (frame_bytes <= 0)
        return;
    snd.dma.buffer = stream;
    snd.dma.buffer_bytes = len;
    snd.dma.buffer_start = snd.dma.samplepos;
    snd.dma.samplepos += len / frame_bytes;
    SND_PaintChannels(snd.dma.samplepos);
    // The block belongs to SDL once the callback returns.
    snd.dma.buffer = nullptr;
}

static void SDLCallback(void *userdata, Uint8 *stream, int len) { SND_AudioCallback(userdata, stream, len); }

bool SNDDMA_Init()
{
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        si.Com_Printf("Couldn't initialize SDL: %s\n", SDL_GetError());
    if (SND_DESIRED_BITS != 8 && SND_DESIRED_BITS != 16) {
        si.Com_Printf("Unknown number of audio bits: %d\n", SND_DESIRED_BITS);
        return false;
    }
    SDL_AudioSpec desired{}, obtained{};
    desired.freq = SND_SPEED;
    desired.format = SND_DESIRED_BITS == 16 ? AUDIO_S16LSB : AUDIO_U8;
    desired.channels = 2;
    desired.samples = SND_BLOCK_FRAMES;
    desired.callback = SDLCallback;
    if (SDL_OpenAudio(&desired, &obtained) < 0) {
        si.Com_Printf("Couldn't open SDL audio: %s\n", SDL_GetError());
        return false;
    }
    // Passing obtained lets SDL hand back the device's own format, but the mixer writes only these
    // two.
    if (obtained.format != AUDIO_U8 && obtained.format != AUDIO_S16LSB) {
        // Let SDL convert from the format the mixer writes.
        SDL_CloseAudio();
        // With no obtained spec SDL converts from the desired format itself, so the desired values
        // then describe the stream.
        if (SDL_OpenAudio(&desired, nullptr) < 0) {
            si.Com_Printf("Couldn't open SDL audio: %s\n", SDL_GetError());
            return false;
        }
        obtained = desired;
    }
    device_open = true;
    // The low byte of an SDL format is its bit size: AUDIO_S16LSB is 0x8010, which gives 16.
    snd.dma.samplebits = obtained.format & 0xFF;
    snd.dma.speed = obtained.freq;
    snd.dma.channels = obtained.channels;
    // Counts single values, so 512 stereo frames make 1024; samplepos counts frames.
    snd.dma.samples = obtained.channels * obtained.samples;
    snd.dma.samplepos = 0;
    snd.dma.submission_chunk = 1;
    snd.dma.buffer = nullptr;
    // SDL opens the device paused. The dma fields must be set before this starts the callback,
    // which writes zeros until SND_StartMixer sets snd.started.
    SDL_PauseAudio(0);
    return true;
}

void SNDDMA_Shutdown()
{
    if (!device_open)
        return;
    SDL_CloseAudio();
    device_open = false;
}

int SNDDMA_GetDMAPos() { return snd.dma.samplepos; }

void SND_RegisterVariables()
{
    s_volume = si.Cvar_Get("s_volume", "0.7", CVAR_ARCHIVE);
    si.Cvar_Get("s_khz", "11", CVAR_ARCHIVE);
    // On by default, so 16-bit files are normally cached as 8-bit and mixed through the scale
    // table.
    s_loadas8bit = si.Cvar_Get("s_loadas8bit", "1", CVAR_ARCHIVE);
    si.Cvar_Get("s_mixahead", "0.2", CVAR_ARCHIVE);
    s_show = si.Cvar_Get("s_show", "0", 0);
    s_testsound = si.Cvar_Get("s_testsound", "0", 0);
    si.Cvar_Get("s_primary", "0", CVAR_ARCHIVE);
    for (const sndcommand_s &c : snd_commands)
        si.Cmd_AddCommand(c.name, c.function);
}

// Needs SND_RegisterVariables first, since s_volume is used without a null test.
void SND_StartMixer()
{
    // The device may already run: the callback waits until all is set.
    snd_locked_s lock;
    SND_InitScaletable();
    s_volume->modified = false;
    snd.started = true;
    snd.num_sfx = 0;
    snd.soundtime = 0;
    // paintedtime and samplepos restart together; if they differed, painted samples would fall
    // outside the callback's block.
    snd.paintedtime = 0;
    snd.dma.samplepos = 0;
    snd.issued_count = 0;
    // Stamp 0 marks a record no pass asked for.
    snd.registration_sequence = 1;
}

// With s_initsound at 0 neither variables nor commands are registered. If the device fails to
// open, both remain but snd.started stays false.
void SND_Init()
{
    si.Com_Printf("\nInitializing SDL sound\n");
    cvar_s *initsound = si.Cvar_Get("s_initsound", "1", 0);
    if (!initsound->value) {
        si.Com_Printf("not initializing.\n");
        si.Com_Printf("SDL sound initialized\n");
        return;
    }
    SND_RegisterVariables();
    if (!SNDDMA_Init())
        return;
    SND_StartMixer();
    si.Com_Printf(" sound sampling rate is %i Hz\n", snd.dma.speed);
    SND_StopAllSounds();
    si.Com_Printf("SDL sound initialized\n");
}

void SND_Shutdown()
{
    if (!snd.started) {
        // The commands may exist without a device (it failed to open).
        for (const sndcommand_s &c : snd_commands)
            si.Cmd_RemoveCommand(c.name);
        return;
    }
    // Closing the device first ends the callback, so the mixer cannot be reading sample data when
    // SND_FreeSounds runs.
    SNDDMA_Shutdown();
    snd.started = false;
    for (const sndcommand_s &c : snd_commands)
        si.Cmd_RemoveCommand(c.name);
    SND_FreeSounds();
}

// Cuts off the raw stream only; channels and pending sounds are left as they are.
void SND_StopAllSounds_Sounding()
{
    if (!snd.started)
        return;
    snd_locked_s lock;
    SND_ClearBuffer();
}

void SND_SoundInfo_f()
{
    if (!snd.started) {
        si.Com_Printf("sound system not started\n");
        return;
    }
    si.Com_Printf("%5d stereo\n", snd.dma.channels - 1);
    si.Com_Printf("%5d samples\n", snd.dma.samples);
    si.Com_Printf("%5d samplepos\n", snd.dma.samplepos);
    si.Com_Printf("%5d samplebits\n", snd.dma.samplebits);
    si.Com_Printf("%5d submission_chunk\n", snd.dma.submission_chunk);
    si.Com_Printf("%5d speed\n", snd.dma.speed);
    // Usually prints 0, because the callback sets the pointer only while it runs.
    si.Com_Printf("0x%lx dma buffer\n", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(snd.dma.buffer)));
}

// Must be called before anything else in the module, since the other functions reach the engine
// through si.
sound_export_s GetSfxAPI(sound_import_s imports)
{
    si = imports;
    sound_export_s e{};
    e.Init = SND_Init;
    e.Shutdown = SND_Shutdown;
    e.StartSound = SND_StartSound;
    e.StopAllSounds_Sounding = SND_StopAllSounds_Sounding;
    e.StartLocalSound = SND_StartLocalSound;
    e.StopAllSounds = SND_StopAllSounds;
    e.Update = SND_Update;
    e.Activate = SND_Activate;
    e.BeginRegistration = SND_BeginRegistration;
    e.RegisterSound = SND_RegisterSound;
    e.EndRegistration = SND_EndRegistration;
    e.FindName = SND_FindName;
    e.SetEnvironmentGeom = SND_SetEnvironmentGeom;
    e.SetEnvironment = SND_SetEnvironment;
    e.SetEnvironmentLevel = SND_SetEnvironmentLevel;
    e.RawSamples = SND_RawSamples;
    return e;
}
