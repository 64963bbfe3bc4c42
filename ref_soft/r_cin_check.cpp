// The film check: a film comes from the data folders or is named by a
// server, and the MPEG library trusts what it opens (a stream its headers
// announce but that never comes takes the program down while opening). So
// the MPEG-1 system layer is walked here first, every length against the
// end of the file, and only a film whose packets and stream headers are
// whole reaches the library.
#include "ref_soft.h"

#include <array>

namespace {

constexpr uint8_t PACK = 0xBA, SYSTEM = 0xBB, END = 0xB9;
constexpr uint8_t PADDING = 0xBE, PRIVATE_2 = 0xBF;
constexpr size_t  HEAD_BYTES = 8;  // of each stream's data: enough for its first header

bool IsAudio(unsigned id) { return id >= 0xC0 && id <= 0xDF; }
bool IsVideo(unsigned id) { return id >= 0xE0 && id <= 0xEF; }

struct walk_s {
    std::span<const uint8_t> in;
    size_t                   at = 0;
    const char              *why = nullptr;

    bool Fail(const char *reason)
    {
        if (!why)
            why = reason;
        return false;
    }
    size_t   Left() const { return in.size() - at; }
    bool     StartCode() const { return Left() >= 4 && in[at] == 0 && in[at + 1] == 0 && in[at + 2] == 1; }
    unsigned Be16(size_t i) const { return unsigned(in[i]) << 8 | in[i + 1]; }
};

// The pack header's fixed marker bits: an MPEG-2 pack or random bytes fail.
bool PackHeaderOk(std::span<const uint8_t> p)
{
    unsigned mux_rate = (unsigned(p[5] & 0x7F) << 15) | (unsigned(p[6]) << 7) | (p[7] >> 1);
    return (p[0] & 0xF1) == 0x21 && (p[2] & 1) && (p[4] & 1) && (p[5] & 0x80) && (p[7] & 1) && mux_rate;
}

// The head of a packet of a stream with a header: stuffing, an optional
// buffer size, then the time stamps. Returns the header's size, 0 when bad.
size_t PacketHeaderSize(std::span<const uint8_t> p)
{
    size_t i = 0;
    while (i < p.size() && i < 16 && p[i] == 0xFF)
        i++;
    if (i < p.size() && (p[i] & 0xC0) == 0x40)
        i += 2;
    if (i >= p.size())
        return 0;
    switch (p[i] >> 4) {
    case 0x2:
        i += 5;
        break;
    case 0x3:
        i += 10;
        break;
    default:
        if (p[i] != 0x0F)
            return 0;
        i += 1;
    }
    return i <= p.size() ? i : 0;
}

// The video stream opens with a sequence header of a size and rates it can have.
bool VideoHeadOk(std::span<const uint8_t> h)
{
    if (h.size() < 8 || h[0] || h[1] || h[2] != 1 || h[3] != 0xB3)
        return false;
    unsigned width = unsigned(h[4]) << 4 | h[5] >> 4, height = unsigned(h[5] & 0xF) << 8 | h[6];
    unsigned aspect = h[7] >> 4, rate = h[7] & 0xF;
    return width && height && aspect >= 1 && aspect <= 14 && rate >= 1 && rate <= 8;
}

// The audio stream opens with a frame header: sync, a layer, a bit rate and
// a sampling rate that exist (free format has no frame length to go by).
bool AudioHeadOk(std::span<const uint8_t> h)
{
    if (h.size() < 4 || h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return false;
    unsigned version = (h[1] >> 3) & 3, layer = (h[1] >> 1) & 3, bitrate = h[2] >> 4, rate = (h[2] >> 2) & 3;
    return (version == 3 || version == 2) && layer && bitrate && bitrate != 15 && rate != 3;
}

}  // namespace

bool RSW_CheckFilm(std::span<const uint8_t> film, const char **why)
{
    walk_s                                           w{film};
    std::array<bool, 256>                            announced{}, seen{};
    std::array<std::array<uint8_t, HEAD_BYTES>, 256> head{};
    std::array<uint8_t, 256>                         head_len{};
    bool                                             system_header = false, packets = false;

    auto result = [&](bool ok) {
        if (why)
            *why = ok ? nullptr : w.why;
        return ok;
    };
    if (!w.StartCode() || film[3] != PACK)
        return result(w.Fail("not an MPEG-1 system stream"));

    while (w.at < film.size()) {
        if (!w.StartCode())
            return result(w.Fail("bytes between the packets"));
        unsigned code = film[w.at + 3];
        w.at += 4;
        if (code == END) {
            for (size_t i = w.at; i < film.size(); i++)
                if (film[i])
                    return result(w.Fail("data after the end code"));
            break;
        }
        if (code == PACK) {
            if (w.Left() < 8 || !PackHeaderOk(film.subspan(w.at, 8)))
                return result(w.Fail("a damaged pack header"));
            w.at += 8;
            continue;
        }
        if (code < PACK || (code > PRIVATE_2 && !IsAudio(code) && !IsVideo(code)) || code == 0xBC)
            return result(w.Fail("an unknown start code"));
        if (w.Left() < 2)
            return result(w.Fail("a cut packet"));
        size_t length = w.Be16(w.at);
        w.at += 2;
        if (length > w.Left())
            return result(w.Fail("a packet longer than the file"));
        std::span<const uint8_t> body = film.subspan(w.at, length);
        w.at += length;

        if (code == SYSTEM) {
            if (length < 6 || (length - 6) % 3)
                return result(w.Fail("a damaged system header"));
            for (size_t i = 6; i < length; i += 3) {
                unsigned id = body[i];
                if ((body[i + 1] & 0xC0) != 0xC0 || (id != 0xB8 && id != 0xB9 && id < 0xBC))
                    return result(w.Fail("a damaged system header"));
                announced[id] = true;
            }
            system_header = true;
            continue;
        }
        if (!system_header)
            return result(w.Fail("a packet before the system header"));
        if (code == PADDING || code == PRIVATE_2)
            continue;
        size_t header = PacketHeaderSize(body);
        if (!header)
            return result(w.Fail("a damaged packet header"));
        std::span<const uint8_t> data = body.subspan(header);
        if (data.empty())
            continue;
        seen[code] = packets = true;
        for (size_t i = 0; i < data.size() && head_len[code] < HEAD_BYTES; i++)
            head[code][head_len[code]++] = data[i];
    }

    if (!packets)
        return result(w.Fail("no picture and no sound"));
    for (unsigned id = 0xBC; id < 256; id++) {
        if (announced[id] && !seen[id] && (IsAudio(id) || IsVideo(id)))
            return result(w.Fail("a stream its header announces is missing"));
        if (!seen[id])
            continue;
        std::span<const uint8_t> h(head[id].data(), head_len[id]);
        if (IsVideo(id) && !VideoHeadOk(h))
            return result(w.Fail("a video stream without a sequence header"));
        if (IsAudio(id) && !AudioHeadOk(h))
            return result(w.Fail("an audio stream without a frame header"));
    }
    return result(true);
}
