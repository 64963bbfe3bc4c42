// The mixer: issues pending sounds, paints the channels into 32-bit
// accumulators and converts them into the device's block. It runs on SDL's
// audio thread under the audio lock, so it never allocates, opens files or
// prints, and it reads only sample data that is already cached.
#include "snd_local.h"

#include <cmath>
#include <cstring>

namespace {

// Saturates instead of wrapping: a mix of 40000 becomes 32767, where a plain cast to 16 bits would
// flip it to -25536.
int Clamp16(int v) { return v > 32767 ? 32767 : v < -32768 ? -32768 : v; }

// Master volumes above 2 would overflow the accumulators of a full mix.
float MasterVolume()
{
    // s_volume stays null until SND_RegisterVariables has run; full volume stands in for it until
    // then.
    float v = s_volume ? s_volume->value : 1.0f;
    return v < 0 ? 0 : v > 2 ? 2 : v;
}

// The scale table replaces the multiply: the cached byte picks the column and the volume divided
// by 8 the row. Volumes 1 to 7 therefore land on row 0 and add nothing, while PaintChannelFrom16
// still scales by them.
void PaintChannelFrom8(channel_s *ch, const sfxcache_s *sc, int count, int offset)
{
    // 255 >> 3 is 31, the last of the table's 32 rows; a larger volume would index past it.
    int           left = ch->leftvol > 255 ? 255 : ch->leftvol;
    int           right = ch->rightvol > 255 ? 255 : ch->rightvol;
    const int    *lscale = snd.scaletable[left >> 3];
    const int    *rscale = snd.scaletable[right >> 3];
    const byte   *sfx = sc->Data() + ch->pos;
    samplepair_s *samp = &snd.paintbuffer[offset];
    for (int i = 0; i < count; i++) {
        samp[i].left += lscale[sfx[i]];
        samp[i].right += rscale[sfx[i]];
    }
    ch->pos += count;
}

// The accumulators carry 8 fraction bits. A sample of 1000 at channel volume 255 and snd_vol 256
// adds 255000, which the >> 8 of the transfer turns into 996.
void PaintChannelFrom16(channel_s *ch, const sfxcache_s *sc, int count, int offset)
{
    // 64 bits are needed: 32767 * 255 * 512 is about 4.3 billion, more than an int holds.
    int64_t       left = int64_t(ch->leftvol) * snd.snd_vol;
    int64_t       right = int64_t(ch->rightvol) * snd.snd_vol;
    const byte   *sfx = sc->Data() + 2 * ch->pos;
    samplepair_s *samp = &snd.paintbuffer[offset];
    for (int i = 0; i < count; i++) {
        int data = int16_t(uint16_t(sfx[2 * i] | sfx[2 * i + 1] << 8));
        samp[i].left += int((data * left) >> 8);
        samp[i].right += int((data * right) >> 8);
    }
    ch->pos += count;
}

// Two origins meet here: the paint buffer starts at paintedtime, the device block at buffer_start.
// Bytes go out low first, as AUDIO_S16LSB wants on any host.
void TransferStereo16(int endtime)
{
    byte *out = snd.dma.buffer;
    int   frames = snd.dma.buffer_bytes / 4;
    for (int t = snd.paintedtime; t < endtime; t++) {
        int f = t - snd.dma.buffer_start;
        if (f < 0 || f >= frames)
            continue;  // outside this block: nothing of it to write
        const samplepair_s &s = snd.paintbuffer[t - snd.paintedtime];
        uint32_t            l = uint16_t(Clamp16(s.left >> 8)), r = uint16_t(Clamp16(s.right >> 8));
        uint32_t            pair = l | r << 16;
        byte                bytes[4] = {byte(pair), byte(pair >> 8), byte(pair >> 16), byte(pair >> 24)};
        memcpy(out + 4 * f, bytes, 4);
    }
}

void TransferPaintBuffer(int endtime)
{
    int count = endtime - snd.paintedtime;
    // The test tone replaces the mix. Its phase comes from the painted time, so it runs on without
    // a jump between passes, and 20000 * 256 is an amplitude of 20000 after the >> 8.
    if (s_testsound && s_testsound->value)
        for (int i = 0; i < count; i++)
            snd.paintbuffer[i].left = snd.paintbuffer[i].right = int(sin((snd.paintedtime + i) * 0.1) * 20000 * 256);
    // Without a block the mix is dropped, but the caller still advances paintedtime, so the
    // channels keep their timing.
    if (!snd.dma.buffer)
        return;
    if (snd.dma.samplebits == 16 && snd.dma.channels == 2) {
        TransferStereo16(endtime);
        return;
    }
    // Any other layout: a ring of samples * channels, wrapped by the sample count.
    int samples = snd.dma.samples;
    int width = snd.dma.samplebits / 8;
    // Wrapping with & (samples - 1) works only for a power of two, and the whole ring has to fit
    // in the block.
    if (samples <= 0 || (samples & (samples - 1)) || samples * width > snd.dma.buffer_bytes)
        return;
    int        step = snd.dma.channels == 2 ? 1 : 2;  // mono takes the left accumulators only
    // The index counts single values, not frames: in stereo with 1024 samples, painted time 600
    // starts at 1200 & 1023 = 176.
    int        idx = (snd.paintedtime * snd.dma.channels) & (samples - 1);
    // Walks the pairs as one flat run of ints, which needs left and right to stay adjacent in
    // samplepair_s.
    const int *p = &snd.paintbuffer[0].left;
    for (int n = count * 2; n > 0; n -= step, p += step, idx = (idx + 1) & (samples - 1)) {
        int v = Clamp16(*p >> 8);
        if (width == 2) {
            snd.dma.buffer[2 * idx] = byte(v & 0xFF);
            snd.dma.buffer[2 * idx + 1] = byte((v >> 8) & 0xFF);
        } else {
            // Unsigned output: the high byte, -128 to 127, moves to 0 to 255 with silence at 128.
            snd.dma.buffer[idx] = byte((v >> 8) + 128);
        }
    }
}

}  // namespace

// Row i serves channel volumes 8 * i to 8 * i + 7. Column j is the cached byte read as signed, so
// 0xFF counts as -1, matching the signed form ResampleSfx stores. The master volume is baked in:
// 8-bit sounds keep the old one until this runs again, while 16-bit sounds follow snd_vol on the
// next paint.
void SND_InitScaletable()
{
    float vol = MasterVolume();
    for (int i = 0; i < 32; i++) {
        int scale = int(i * 8 * 256 * vol);
        for (int j = 0; j < 256; j++)
            snd.scaletable[i][j] = int(static_cast<signed char>(j)) * scale;
    }
}

// Works in passes, each cut at the paint buffer's size and at the begin time of the next pending
// sound, so that a sound starts on its exact sample.
void SND_PaintChannels(int endtime)
{
    snd.snd_vol = int(MasterVolume() * 256);
    while (snd.paintedtime < endtime) {
        int end = endtime;
        if (end - snd.paintedtime > PAINTBUFFER_SIZE)
            end = snd.paintedtime + PAINTBUFFER_SIZE;

        for (;;) {
            // Only the head is examined, so the list must be ordered by begin. The loop also
            // relies on SND_IssuePlaysound taking the entry off the list; otherwise the same head
            // would come back forever.
            playsound_s *ps = snd.pendingplays.next;
            if (!ps || ps == &snd.pendingplays)
                break;
            if (ps->begin <= snd.paintedtime) {
                SND_IssuePlaysound(ps);
                continue;
            }
            // begin is later than paintedtime here, so even a shortened pass holds at least one
            // sample and the outer loop advances.
            if (ps->begin < end)
                end = ps->begin;
            break;
        }

        int count = end - snd.paintedtime;
        // The raw stream overwrites the buffer, so it has to come before the channels, which add
        // to it. With rawend 1100, a pass from 1000 to 1200 gets 100 raw pairs and then 100 silent
        // ones.
        if (snd.rawend < snd.paintedtime) {
            memset(snd.paintbuffer, 0, count * sizeof(samplepair_s));
        } else {
            int stop = end < snd.rawend ? end : snd.rawend;
            int i = snd.paintedtime;
            for (; i < stop; i++)
                snd.paintbuffer[i - snd.paintedtime] = snd.rawsamples[i & (MAX_RAW_SAMPLES - 1)];
            for (; i < end; i++)
                snd.paintbuffer[i - snd.paintedtime] = samplepair_s{};
        }

        for (channel_s &ch : snd.channels) {
            int ltime = snd.paintedtime;
            // A short loop can go round several times in one pass; ltime is how far this channel
            // has been painted.
            while (ltime < end) {
                if (!ch.sfx || (!ch.leftvol && !ch.rightvol))
                    break;
                const sfxcache_s *sc = ch.sfx->cache;
                if (!sc)
                    break;
                int n = (end < ch.end ? end : ch.end) - ltime;
                if (ch.pos < 0 || n > sc->length - ch.pos)
                    n = sc->length - ch.pos;  // never past the cached samples
                if (n > 0) {
                    if (sc->width == 1)
                        PaintChannelFrom8(&ch, sc, n, ltime - snd.paintedtime);
                    else
                        PaintChannelFrom16(&ch, sc, n, ltime - snd.paintedtime);
                    ltime += n;
                }
                // At its end a sound restarts from 0 (autosound), from its loop start, or frees
                // the channel. With length 1000 and loop start 400, the new end lies 600 samples
                // on.
                if (ltime >= ch.end || ch.pos >= sc->length || n <= 0) {
                    if (ch.autosound) {
                        ch.pos = 0;
                        ch.end = ltime + sc->length;
                    } else if (sc->loopstart >= 0) {
                        ch.pos = sc->loopstart;
                        ch.end = ltime + sc->length - ch.pos;
                    } else {
                        ch = channel_s{};
                    }
                    // With no samples to play ltime would stand still and the while loop would
                    // never finish.
                    if (ch.sfx && ch.end <= ltime)
                        ch = channel_s{};  // a restart with nothing to play
                }
            }
        }

        TransferPaintBuffer(end);
        snd.paintedtime = end;
    }
}

void SND_ClearBuffer()
{
    if (!snd.started)
        return;
    // Drops the queued raw stream: with rawend behind paintedtime the next pass starts from
    // silence.
    snd.rawend = 0;
    if (!snd.dma.buffer)
        return;
    int bytes = snd.dma.samples * snd.dma.samplebits / 8;
    if (bytes > snd.dma.buffer_bytes)
        bytes = snd.dma.buffer_bytes;
    memset(snd.dma.buffer, snd.dma.samplebits == 8 ? 0x80 : 0, bytes);
}

// Resamples by repeating or skipping source samples: at half the device's speed step is 0.5 and
// the source runs 0, 0, 1, 1. Input that doesn't fit in the ring is dropped without telling the
// caller, and s_volume is not applied.
void SND_RawSamples(int samples, int rate, int width, int channels, const byte *data)
{
    if (!snd.started || samples <= 0 || rate <= 0 || !data)
        return;
    snd_locked_s lock;
    // After a gap the stream resumes at the current painted time; pairs stored at earlier times
    // would never be played.
    if (snd.rawend < snd.paintedtime)
        snd.rawend = snd.paintedtime;
    double step = double(rate) / snd.dma.speed;
    auto   s16 = [&](int i) { return int(int16_t(uint16_t(data[2 * i] | data[2 * i + 1] << 8))); };
    for (int k = 0;; k++) {
        int src = int(k * step);
        // Past a full ring the stream would overwrite what is not played yet.
        if (src >= samples || snd.rawend - snd.paintedtime >= MAX_RAW_SAMPLES)
            break;
        samplepair_s &dst = snd.rawsamples[snd.rawend++ & (MAX_RAW_SAMPLES - 1)];
        if (width == 2 && channels == 2) {
            dst.left = s16(2 * src) << 8;
            dst.right = s16(2 * src + 1) << 8;
        } else if (width == 2) {
            dst.left = dst.right = s16(src) << 8;
        } else if (channels == 2) {
            dst.left = int(static_cast<signed char>(data[2 * src])) << 16;
            dst.right = int(static_cast<signed char>(data[2 * src + 1])) << 16;
        } else {
            dst.left = dst.right = (int(data[src]) - 128) << 16;
        }
    }
}
