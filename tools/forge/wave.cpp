// RIFF WAVE sounds: "RIFF" <size> "WAVE", then "fmt " (PCM), an optional
// "cue " chunk with one cue point (the loop start) and an optional
// "LIST"/"adtl" chunk whose "ltxt" label of purpose "mark" gives the
// looped length, then "data".
#include "bytes.h"

#include <cmath>
#include <cstdlib>

namespace forge {

namespace {

// Writes mono PCM sounds as RIFF WAVE images, reads such images back and synthesises simple tones.
// Wave is the form they share: MakeTone fills in the samples, WriteWave checks a wave and lays it
// out, and ReadWave rebuilds one by walking the chunks. A negative loop_start or loop_length
// stands for none, and a loop length counts only together with a start.
bool RateOk(int rate) { return rate == 11025 || rate == 22050 || rate == 44100; }

}  // namespace

// The checks all come before out is cleared, so a refused wave leaves the old contents of out in
// place.
bool WriteWave(const Wave &wave, Bytes &out, std::string *error)
{
    if (!RateOk(wave.rate)) {
        SetError(error, "sample rate " + std::to_string(wave.rate) + " (use 11025, 22050 or 44100)");
        return false;
    }
    if (wave.bits != 8 && wave.bits != 16) {
        SetError(error, std::to_string(wave.bits) + " bits per sample (use 8 or 16)");
        return false;
    }
    if (wave.channels != 1) {
        SetError(error, "the game plays mono sounds only");
        return false;
    }
    int width = wave.bits / 8;
    if (wave.data.size() % width) {
        SetError(error, "sample data is not a whole number of samples");
        return false;
    }
    int samples = wave.Samples();
    if (wave.loop_start >= 0 && wave.loop_start >= samples) {
        SetError(error, "loop start " + std::to_string(wave.loop_start) + " is not inside the " +
                            std::to_string(samples) + " samples");
        return false;
    }
    // The sum is taken in 64 bits so that two large ints cannot overflow. With 1000 samples and a
    // start of 400, a length of 600 passes and 601 does not.
    if (wave.loop_length >= 0 && (wave.loop_start < 0 || int64_t(wave.loop_start) + wave.loop_length > samples)) {
        SetError(error, "loop length runs past the samples (the game refuses such a sound)");
        return false;
    }

    out.clear();
    ByteWriter w(out);
    w.Tag("RIFF");
    w.U32(0);  // patched
    w.Tag("WAVE");

    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(1);  // channels
    w.U32(uint32_t(wave.rate));
    w.U32(uint32_t(wave.rate * width));
    w.U16(uint32_t(width));
    w.U16(uint32_t(wave.bits));

    if (wave.loop_start >= 0) {
        w.Tag("cue ");
        w.U32(4 + 24);
        w.U32(1);  // cue points
        w.U32(1);  // cue id
        w.U32(uint32_t(wave.loop_start));
        w.Tag("data");
        w.U32(0);                          // chunk start
        w.U32(0);                          // block start
        w.U32(uint32_t(wave.loop_start));  // sample offset
        if (wave.loop_length >= 0) {
            w.Tag("LIST");
            // 4 for "adtl", 8 for the head of the ltxt chunk and 20 for its body: id, length,
            // purpose and four 16-bit fields.
            w.U32(4 + 8 + 20);
            w.Tag("adtl");
            w.Tag("ltxt");
            w.U32(20);
            w.U32(1);  // cue id
            w.U32(uint32_t(wave.loop_length));
            w.Tag("mark");
            w.U16(0);  // country
            w.U16(0);  // language
            w.U16(0);  // dialect
            w.U16(0);  // code page
        }
    }

    w.Tag("data");
    w.U32(uint32_t(wave.data.size()));
    w.Raw(wave.data.data(), wave.data.size());
    w.Align(2);  // chunks are padded to even lengths
    // The RIFF size leaves out its own 8-byte head but counts the pad byte, so it is taken after
    // Align.
    w.PatchU32(4, uint32_t(w.Size() - 8));
    return true;
}

bool ReadWave(const Bytes &image, Wave &out, std::string *error)
{
    out = Wave{};
    ByteReader r(image);
    if (!r.Tag("RIFF")) {
        SetError(error, "missing RIFF chunk");
        return false;
    }
    uint32_t riff_size = r.U32();
    if (!r.Tag("WAVE")) {
        SetError(error, "missing WAVE identification");
        return false;
    }
    // The walk ends at the stated RIFF size or the end of the image, whichever comes first, so
    // bytes after the RIFF are ignored.
    size_t end = riff_size + size_t(8) < image.size() ? riff_size + size_t(8) : image.size();
    bool   have_fmt = false, have_data = false;
    int    labelled = -1;
    while (r.Pos() + 8 <= end) {
        size_t start = r.Pos();
        char   id[5] = {0};
        for (int i = 0; i < 4; i++)
            id[i] = char(r.U8());
        uint32_t len = r.U32();
        if (len > end - r.Pos()) {
            SetError(error, std::string("chunk \"") + id + "\" runs past the end of the file");
            return false;
        }
        size_t      body = r.Pos();
        std::string tag(id);
        if (tag == "fmt ") {
            if (r.U16() != 1) {
                SetError(error, "not PCM");
                return false;
            }
            out.channels = int(r.U16());
            out.rate = int(r.U32());
            r.Skip(6);
            out.bits = int(r.U16());
            have_fmt = r.Ok();
        } else if (tag == "cue ") {
            uint32_t points = r.U32();
            if (points >= 1) {
                // The first point's id, position, chunk tag, chunk start and block start, 4 bytes
                // each, come before its sample offset. Further points are ignored.
                r.Skip(20);
                out.loop_start = int(r.U32());
            }
        } else if (tag == "LIST") {
            // adtl list: the ltxt label's length at offset 24 of the chunk,
            // its purpose at 28.
            ByteReader l(image.data() + start, len + 8);
            l.Seek(24);
            uint32_t length = l.U32();
            if (l.Ok() && l.Tag("mark"))
                labelled = int(length);
        } else if (tag == "data") {
            out.data.assign(image.begin() + body, image.begin() + body + len);
            have_data = true;
        }
        // Seeks from the start of the body, so it does not matter how much of the chunk was read.
        // An odd length of 5 moves on by 6, over the pad byte.
        r.Seek(body + len + (len & 1));
        if (!r.Ok())
            break;
    }
    if (!have_fmt) {
        SetError(error, "missing fmt chunk");
        return false;
    }
    if (!have_data) {
        SetError(error, "missing data chunk");
        return false;
    }
    if (out.bits != 8 && out.bits != 16) {
        SetError(error, std::to_string(out.bits) + " bits per sample");
        return false;
    }
    // Joined only after the walk, since the LIST chunk may come before the cue chunk.
    if (labelled >= 0 && out.loop_start >= 0)
        out.loop_length = labelled;
    return true;
}

Wave MakeTone(Tone kind, double frequency, double seconds, int rate, int bits, double volume, double fade)
{
    Wave w;
    w.rate = rate;
    w.bits = bits;
    int      n = int(seconds * rate);
    double   amp = std::fmax(0.0, std::fmin(volume, 1.0));
    // A fixed seed makes the noise come out the same on every call.
    uint32_t seed = 0x2545F491u;
    int      fade_n = int(fade * rate);
    double   phase = 0;
    for (int i = 0; i < n; i++) {
        double t = double(i) / rate;
        double v = 0;
        switch (kind) {
        case Tone::Sine:
            v = std::sin(2 * M_PI * frequency * t);
            break;
        case Tone::Square:
            v = std::sin(2 * M_PI * frequency * t) >= 0 ? 1 : -1;
            break;
        case Tone::Noise:
            seed = seed * 1664525u + 1013904223u;
            // Read as signed and divided by 2 to the 31st, the 32-bit state falls between -1 and
            // just under 1.
            v = double(int32_t(seed)) / 2147483648.0;
            break;
        case Tone::Chirp: {
            // Sweeps from the frequency up an octave.
            double f = frequency * (1 + t / (seconds > 0 ? seconds : 1));
            // The phase is summed step by step because sin(2 pi f t) with a growing f would end at
            // three times the starting frequency instead of twice.
            phase += 2 * M_PI * f / rate;
            v = std::sin(phase);
            break;
        }
        }
        double env = 1;
        // Where the two fades overlap, the smaller factor wins. With n = 100 and fade_n = 10,
        // samples 5 and 94 both get 0.5, while 0 and 99 are silent.
        if (fade_n > 0) {
            if (i < fade_n)
                env = double(i) / fade_n;
            if (n - 1 - i < fade_n)
                env = std::fmin(env, double(n - 1 - i) / fade_n);
        }
        v *= amp * env;
        if (bits == 16) {
            int s = int(std::lround(v * 32767));
            w.data.push_back(uint8_t(s & 0xFF));
            w.data.push_back(uint8_t((s >> 8) & 0xFF));
        } else {
            // 8-bit WAVE samples are unsigned with silence at 128, so full volume spans 1 to 255.
            w.data.push_back(uint8_t(128 + int(std::lround(v * 127))));
        }
    }
    return w;
}

}  // namespace forge
