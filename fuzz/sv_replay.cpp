// Runs the server fuzz entry point without libFuzzer: over the files named
// on the command line, or else over generated runs of chunks, half of them
// built from real client opcodes, so that the normal test run keeps the
// server's client-message paths exercised.
#include "replay.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Writes one chunk in the layout LLVMFuzzerTestOneInput reads: a length byte, then the kind byte
// and the body. RunChunk takes the sender from kind % 4 and a 100 ms server frame from bit 2, so
// kind 7 is a movement message followed by 100 ms, and kind 3 the same with no time passing.
void Chunk(std::vector<uint8_t> &out, uint8_t kind, const std::vector<uint8_t> &body)
{
    // The length counts the kind byte too, so a body may hold at most 254 bytes. One of 255 would
    // wrap the length to 0, and the reader would then take the kind byte as the next chunk's
    // length.
    out.push_back(static_cast<uint8_t>(body.size() + 1));
    out.push_back(kind);
    out.insert(out.end(), body.begin(), body.end());
}

// Commands on the channel need the closing zero, as the string SendCommand writes has one;
// connectionless lines go without it.
std::vector<uint8_t> Text(const std::string &s, bool terminate = true)
{
    std::vector<uint8_t> v(s.begin(), s.end());
    if (terminate)
        v.push_back(0);
    return v;
}

}  // namespace

int main(int argc, char **argv)
{
    // a browser's status line, a client's commands, and a movement message
    auto seeds = [] {
        std::vector<nvfuzz::Bytes> out(3);
        Chunk(out[0], 0, Text("status", false));
        Chunk(out[0], 0, Text("info 51", false));
        for (const char *c : {"info", "configstrings 0 0", "nextdl"}) {
            // The 4 stands where a channel packet has its opcode, with the command text behind it.
            std::vector<uint8_t> body = {4};
            for (uint8_t b : Text(c))
                body.push_back(b);
            Chunk(out[1], 1, body);
        }
        // RunChunk puts the move opcode and the integrity byte in front itself, so these bodies
        // begin after both.
        Chunk(out[2], 3, std::vector<uint8_t>(20, 0));
        Chunk(out[2], 7, std::vector<uint8_t>(20, 1));
        return out;
    };
    if (nvfuzz::WriteSeeds("sv_fuzz_replay", argc, argv, seeds) >= 0)
        return 0;
    if (nvfuzz::ReplayNamedFiles("sv_fuzz_replay", argc, argv))
        return 0;
    int                runs = 0;
    // The draws below use the fixed bounds 8 for lines and 11 for commands, so a change to either
    // list must change its bound as well.
    static const char *lines[] = {"ping",          "status", "info 51", "getchallenge", "connect 51 1 2 \"\\name\\x\"",
                                  "rcon x status", "info",   "connect"};
    static const char *commands[] = {"new",
                                     "configstrings -1 -7",
                                     "baselines 0 99999",
                                     "begin -1",
                                     "download ../x",
                                     "download maps/room.bsp 999999",
                                     "nextdl",
                                     "info",
                                     "disconnect",
                                     "nextserver 5",
                                     "configstrings"};
    // A fixed seed gives the same 600 inputs on each run, so a failure can be repeated.
    std::mt19937       rng(20000407);
    for (; runs < 600; runs++) {
        std::vector<uint8_t> input;
        // One to six chunks, well under the 16 that the entry point reads from one input.
        int                  chunks = 1 + static_cast<int>(rng() % 6);
        for (int c = 0; c < chunks; c++) {
            uint8_t              kind = static_cast<uint8_t>(rng() % 8);
            std::vector<uint8_t> body;
            if (runs % 2) {
                switch (kind % 4) {
                case 0:
                    body = Text(lines[rng() % 8], false);
                    break;
                case 1:
                    body = {4};
                    for (uint8_t b : Text(commands[rng() % 11]))
                        body.push_back(b);
                    // About one command in three gets a stray byte after its closing zero, so the
                    // server finds more data where the next opcode would be.
                    if (rng() % 3 == 0)
                        body.push_back(static_cast<uint8_t>(rng()));
                    break;
                case 2:
                    body = Text("\x01\x00\x00\x00\x00\x00\x00\x00", false);
                    break;
                default:
                    // Roughly three bytes in four are zero, the rest random.
                    for (int i = 0; i < 20; i++)
                        body.push_back(static_cast<uint8_t>(rng() % 4 ? 0 : rng()));
                    break;
                }
            } else {
                // A body of 0 to 119 bytes; an empty one still makes a chunk of length 1 that
                // holds just the kind.
                body.resize(rng() % 120);
                for (uint8_t &b : body)
                    b = static_cast<uint8_t>(rng());
            }
            Chunk(input, kind, body);
        }
        // The server lives on from input to input, so a result can depend on the runs before it. A
        // client dropped by one input is connected again by EnsureClient at the next.
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    runs += nvfuzz::ReplayCases("sv_fuzz");
    nvfuzz::ReportInputs("sv_fuzz_replay", runs);
    return 0;
}
