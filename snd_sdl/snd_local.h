// The sound module's own records: known sounds and their sample caches, the
// pending-sound queue, the mixing channels, the paint buffer and the output
// description. The main thread and SDL's audio thread share most of it, under
// SDL's audio lock (SND_Lock); what the audio thread may touch is marked.
#pragma once

#include "qcommon/snd_api.h"

#include "qcommon/q_shared.h"

constexpr int MAX_SFX = 1536;
constexpr int MAX_PLAYSOUNDS = 128;
constexpr int MAX_CHANNELS = 32;
constexpr int PAINTBUFFER_SIZE = 2048;
constexpr int MAX_RAW_SAMPLES = 8192;
constexpr int SND_SPEED = 22050;  // the output rate is fixed
constexpr int SND_BLOCK_FRAMES = 512;
constexpr int SND_FULLVOLUME = 80;  // units around the listener at full volume
constexpr int ISSUE_TRACE = 64;     // issue traces kept for the main thread to print

// A loaded sound at the output rate; the samples follow the header.
struct sfxcache_s {
    int         length;     // samples
    int         loopstart;  // -1: no loop
    int         rate;
    int         width;   // 1 or 2 bytes
    int         stereo;  // 0 once converted
    int         pad;
    byte       *Data() { return reinterpret_cast<byte *>(this + 1); }
    const byte *Data() const { return reinterpret_cast<const byte *>(this + 1); }
};
constexpr int SFXCACHE_HEADER = sizeof(sfxcache_s);

struct sfx_s {
    char        name[MAX_QPATH];  // empty: a free record
    int         registration_sequence;
    sfxcache_s *cache;
    char       *truename;  // an alias's file name (zone copy), else none
};

struct playsound_s {
    playsound_s *prev, *next;
    sfx_s       *sfx;
    float        volume;       // 0..255
    float        attenuation;  // 0 none, 1 normal, 2 idle, 3 static
    int          entnum;
    int          entchannel;  // 0 never overrides
    qboolean     fixed_origin;
    vec3_t       origin;
    int          begin;  // output frame
};

struct channel_s {
    sfx_s   *sfx;                // none: free
    int      leftvol, rightvol;  // 0..255
    int      end;                // output frame at which it ends
    int      pos;                // next sample to paint
    int      looping;
    int      entnum, entchannel;
    vec3_t   origin;
    vec_t    dist_mult;
    int      master_vol;
    qboolean fixed_origin;
    qboolean autosound;  // a looping entity sound, rebuilt every update
};

struct samplepair_s {
    int left, right;
};

// The output device as the mixer sees it.
struct dma_s {
    int   channels;
    int   samples;  // channels * block frames
    int   submission_chunk;
    int   samplepos;  // frames requested by the device so far
    int   samplebits;
    int   speed;
    byte *buffer;  // the block being filled, or none
    int   buffer_bytes;
    int   buffer_start;  // the frame at which that block begins
};

struct snd_state_s {
    bool         started;
    sfx_s        known_sfx[MAX_SFX];
    int          num_sfx;
    playsound_s  playsounds[MAX_PLAYSOUNDS];
    playsound_s  freeplays, pendingplays;  // list heads
    channel_s    channels[MAX_CHANNELS];
    vec3_t       listener_origin, listener_forward, listener_right, listener_up;
    int          paintedtime, soundtime;
    int          beginofs;
    int          registration_sequence;
    bool         registering;
    samplepair_s paintbuffer[PAINTBUFFER_SIZE];
    int          scaletable[32][256];
    int          snd_vol;
    samplepair_s rawsamples[MAX_RAW_SAMPLES];
    int          rawend;
    dma_s        dma;
    int          issued[ISSUE_TRACE];  // begin times the audio thread issued
    int          issued_count;
};

extern snd_state_s    snd;
extern sound_import_s si;

extern cvar_s *s_volume, *s_loadas8bit, *s_show, *s_testsound;

// SDL's audio lock; it nests, and SDL holds it around every callback.
void SND_Lock();
void SND_Unlock();
struct snd_locked_s {
    snd_locked_s() { SND_Lock(); }
    ~snd_locked_s() { SND_Unlock(); }
    snd_locked_s(const snd_locked_s &) = delete;
    snd_locked_s &operator=(const snd_locked_s &) = delete;
};

// Known sounds and channels (snd_main.cpp)
sfx_s     *SND_FindName(const char *name, qboolean create);
sfx_s     *SND_AliasName(const char *alias, const char *truename);
void       SND_BeginRegistration();
sfx_s     *SND_RegisterSound(const char *name);
void       SND_EndRegistration();
sfx_s     *SND_RegisterSexedSound(const entstate_s *ent, const char *base);
int        SND_StartSound(const vec3_t origin, int entnum, int entchannel, sfx_s *sfx, float fvol, float attenuation,
                          float timeofs);
void       SND_StartLocalSound(const char *name);
void       SND_StopAllSounds();
void       SND_Update(const vec3_t origin, const vec3_t forward, const vec3_t right, const vec3_t up);
void       SND_AddLoopSounds();
channel_s *SND_PickChannel(int entnum, int entchannel);
void       SND_Spatialize(channel_s *ch);
void       SND_SpatializeOrigin(const vec3_t origin, float master_vol, float dist_mult, int *left_vol, int *right_vol);
playsound_s *SND_AllocPlaysound();
void         SND_FreePlaysound(playsound_s *ps);
void         SND_IssuePlaysound(playsound_s *ps);
void         SND_FreeSounds();  // every record's samples, and the table
void         SND_Play_f();
void         SND_SoundList_f();
// True for a sound or model name that stays inside the data folders.
bool SND_PlainPath(const char *name);

// Loading (snd_mem.cpp)
struct wavinfo_s {
    int rate;
    int width;
    int channels;
    int loopstart;
    int samples;
    int dataofs;
};
sfxcache_s *SND_LoadSound(sfx_s *s);
wavinfo_s   GetWavinfo(const char *name, const byte *wav, int wavlength);
void        ResampleSfx(sfxcache_s *sc, int inrate, int inwidth, const byte *data);
// The cache's size in bytes for a parsed file, or -1 when it would be absurd.
int SND_CacheBytes(const wavinfo_s &info);

// Mixing (snd_mix.cpp); the audio thread runs these.
void SND_InitScaletable();
void SND_PaintChannels(int endtime);
void SND_ClearBuffer();
void SND_RawSamples(int samples, int rate, int width, int channels, const byte *data);

// Output (snd_sdl.cpp)
void SND_Init();
// The two halves of SND_Init around opening the device.
void SND_RegisterVariables();
void SND_StartMixer();
void SND_Shutdown();
void SND_StopAllSounds_Sounding();
bool SNDDMA_Init();
void SNDDMA_Shutdown();
int  SNDDMA_GetDMAPos();
// The device's block callback; tests call it with their own block.
void SND_AudioCallback(void *userdata, byte *stream, int len);
void SND_SoundInfo_f();
