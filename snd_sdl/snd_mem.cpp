// Loading sounds: RIFF WAVE files of mono PCM are parsed, their loop points
// taken from the cue and label chunks, and their samples converted once to
// the output rate. The files come from outside (packs, downloads): every
// chunk is bounded by the file and every read by its chunk.
#include "snd_local.h"

#include <cstring>

namespace {

int ReadLittleLong(const byte *p)
{
    return int(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Walks the chunks of one area of a file and reads inside the chunk found.
struct wavwalk_s {
    const byte *end;              // end of the area
    const byte *chunk = nullptr;  // start of the chunk found
    int         chunk_len = 0;
    const byte *after = nullptr;    // the chunk after it
    const byte *overrun = nullptr;  // a chunk whose length runs past the end
    const byte *p = nullptr;        // read position inside the chunk
    bool        bad = false;        // a read ran past the chunk

    // `clamp`: a chunk longer than the area ends with the area instead.
    bool Find(const char *name, const byte *from, bool clamp = false)
    {
        for (const byte *c = from; c && end - c >= 8;) {
            int len = ReadLittleLong(c + 4);
            if (len < 0)
                return false;
            if (len > end - (c + 8)) {
                if (clamp && !memcmp(c, name, 4)) {
                    len = int(end - (c + 8));
                } else {
                    overrun = c;
                    return false;
                }
            }
            const byte *next = c + 8 + len + (len & 1);
            if (!memcmp(c, name, 4)) {
                chunk = c;
                chunk_len = len;
                after = next;
                p = c;
                bad = false;
                return true;
            }
            c = next;
        }
        return false;
    }

    bool Room(int n)
    {
        if (bad || chunk + 8 + chunk_len - p < n) {
            bad = true;
            return false;
        }
        return true;
    }
    void Skip(int n)
    {
        if (Room(n))
            p += n;
    }
    int Short()
    {
        if (!Room(2))
            return 0;
        int v = int16_t(uint16_t(p[0] | p[1] << 8));
        p += 2;
        return v;
    }
    int Long()
    {
        if (!Room(4))
            return 0;
        int v = ReadLittleLong(p);
        p += 4;
        return v;
    }
    bool Tag(const char *tag)
    {
        if (!Room(4))
            return false;
        bool same = !memcmp(p, tag, 4);
        p += 4;
        return same;
    }
};

// Sounds longer than this at the output rate are refused (about 12 minutes).
constexpr int64_t MAX_CACHE_SAMPLES = int64_t(1) << 24;

void PrintOverrun(const char *name, const byte *chunk)
{
    si.Com_Printf("%s: chunk \"%c%c%c%c\" runs past the end of the file\n", name, chunk[0], chunk[1], chunk[2],
                  chunk[3]);
}

}  // namespace

wavinfo_s GetWavinfo(const char *name, const byte *wav, int wavlength)
{
    wavinfo_s info{};
    if (!wav || wavlength <= 0)
        return info;

    wavwalk_s w;
    w.end = wav + wavlength;
    // Writers often get the RIFF size wrong; the file's end bounds it.
    if (!w.Find("RIFF", wav, true)) {
        if (w.overrun)
            PrintOverrun(name, w.overrun);
        else
            si.Com_Printf("Missing RIFF/WAVE chunks\n");
        return info;
    }
    w.Skip(8);
    if (!w.Tag("WAVE")) {
        si.Com_Printf("Missing RIFF/WAVE chunks\n");
        return info;
    }
    // The rest of the search stays inside the RIFF chunk.
    const byte *first = w.chunk + 12;
    w.end = w.chunk + 8 + w.chunk_len;

    if (!w.Find("fmt ", first)) {
        if (w.overrun)
            PrintOverrun(name, w.overrun);
        else
            si.Com_Printf("Missing fmt chunk\n");
        return info;
    }
    w.Skip(8);
    int format = w.Short();
    if (w.bad) {
        si.Com_Printf("Missing fmt chunk\n");
        return info;
    }
    if (format != 1) {
        si.Com_Printf("Microsoft PCM format only\n");
        return info;
    }
    int channels = w.Short();
    int rate = w.Long();
    w.Skip(6);
    int bits = w.Short();
    if (w.bad) {
        si.Com_Printf("%s has a short fmt chunk\n", name);
        return info;
    }
    if (bits != 8 && bits != 16) {
        si.Com_Printf("%s has %i bits per sample (8 and 16 are played)\n", name, bits);
        return info;
    }
    if (rate < 1000 || rate > 192000) {
        si.Com_Printf("%s has a sample rate of %i\n", name, rate);
        return info;
    }
    info.rate = rate;
    info.width = bits / 8;

    int  labelled = 0;
    bool have_labelled = false;
    if (w.Find("cue ", first)) {
        w.Skip(32);
        info.loopstart = w.Long();
        if (w.bad)
            info.loopstart = -1;
        else if (w.Find("LIST", w.after)) {
            w.Skip(24);
            int length = w.Long();
            if (w.Tag("mark") && !w.bad && info.loopstart >= 0) {
                labelled = length;
                have_labelled = true;
            }
        }
    } else {
        info.loopstart = -1;
    }

    w.overrun = nullptr;
    if (!w.Find("data", first)) {
        if (w.overrun)
            PrintOverrun(name, w.overrun);
        else
            si.Com_Printf("Missing data chunk\n");
        info.channels = 0;
        return info;
    }
    int data_samples = w.chunk_len / info.width;
    if (have_labelled) {
        int64_t samples = int64_t(info.loopstart) + labelled;
        if (labelled < 0 || samples > data_samples)
            si.Com_Error(ERR_DROP, "Sound %s has a bad loop length", name);
        info.samples = int(samples);
    } else {
        info.samples = data_samples;
    }
    // A loop start outside the samples would send the mixer outside the cache.
    if (info.loopstart < -1 || info.loopstart >= info.samples) {
        si.Com_DPrintf("%s: loop start %i is outside its %i samples, not looped\n", name, info.loopstart, info.samples);
        info.loopstart = -1;
    }
    info.dataofs = int(w.chunk + 8 - wav);
    info.channels = channels;
    return info;
}

int SND_CacheBytes(const wavinfo_s &info)
{
    if (info.rate <= 0 || info.width <= 0)
        return -1;
    double  step = double(info.rate) / SND_SPEED;
    int64_t out = int64_t(info.samples / step);
    if (out > MAX_CACHE_SAMPLES)
        return -1;
    return int(out * info.width + SFXCACHE_HEADER);
}

void ResampleSfx(sfxcache_s *sc, int inrate, int inwidth, const byte *data)
{
    double step = double(inrate) / SND_SPEED;
    int    inlen = sc->length;
    int    outlen = int(inlen / step);
    sc->length = outlen;
    if (sc->loopstart != -1)
        sc->loopstart = int(sc->loopstart / step);
    sc->rate = SND_SPEED;
    sc->width = s_loadas8bit && s_loadas8bit->value ? 1 : inwidth;
    sc->stereo = 0;

    byte *out = sc->Data();
    if (step == 1.0 && inwidth == 1 && sc->width == 1) {
        for (int i = 0; i < outlen; i++)
            out[i] = byte(int(data[i]) - 128);
        return;
    }
    int64_t fracstep = int64_t(step * 256);
    int64_t frac = 0;
    for (int i = 0; i < outlen; i++, frac += fracstep) {
        int64_t src = frac >> 8;
        if (src >= inlen)
            src = inlen - 1;
        int sample;
        if (inwidth == 2)
            sample = int16_t(uint16_t(data[2 * src] | data[2 * src + 1] << 8));
        else
            sample = (int(data[src]) - 128) * 256;
        if (sc->width == 2) {
            out[2 * i] = byte(sample & 0xFF);
            out[2 * i + 1] = byte((sample >> 8) & 0xFF);
        } else {
            out[i] = byte(sample >> 8);
        }
    }
}

sfxcache_s *SND_LoadSound(sfx_s *s)
{
    if (!s || s->name[0] == '*')
        return nullptr;
    if (s->cache)
        return s->cache;

    const char *name = s->truename ? s->truename : s->name;
    char        namebuffer[MAX_QPATH];
    if (name[0] == '#')
        Q_strncpyz(namebuffer, name + 1, sizeof(namebuffer));
    else
        si.Com_sprintf(namebuffer, sizeof(namebuffer), "sound/%s", name);
    if (!SND_PlainPath(namebuffer)) {
        si.Com_Printf("Refused sound path %s\n", namebuffer);
        return nullptr;
    }

    byte *data = nullptr;
    int   size = si.FS_LoadFile(namebuffer, reinterpret_cast<void **>(&data));
    if (!data) {
        si.Com_DPrintf("Couldn't load %s\n", namebuffer);
        return nullptr;
    }
    // A drop error while parsing unwinds through here: the file goes back.
    struct freefile_s {
        byte *d;
        ~freefile_s() { si.FS_FreeFile(d); }
    } guard{data};

    wavinfo_s info = GetWavinfo(s->name, data, size);
    if (info.channels != 1) {
        if (info.channels > 1)
            si.Com_Printf("%s is a stereo sample\n", s->name);
        return nullptr;
    }
    int bytes = SND_CacheBytes(info);
    if (bytes < 0) {
        si.Com_Printf("%s is too long\n", s->name);
        return nullptr;
    }
    sfxcache_s *sc = static_cast<sfxcache_s *>(si.Z_Malloc(bytes));
    if (!sc)
        return nullptr;
    sc->length = info.samples;
    sc->loopstart = info.loopstart;
    sc->rate = info.rate;
    sc->width = info.width;
    sc->stereo = 0;
    ResampleSfx(sc, info.rate, info.width, data + info.dataofs);

    snd_locked_s lock;
    s->cache = sc;
    return sc;
}
