// A small client of the game protocol for tests: it asks for a challenge,
// connects, goes through the signon, enters the game, sends movement and
// reads snapshots, decoding entity deltas and player states. It has its own
// UDP socket, so several can talk to one server in the same process; the
// caller drives it between server frames.
#pragma once

#include "qcommon/entity_state.h"
#include "qcommon/qcommon.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testclient {

// What an entity delta carried besides the state itself.
struct joint_update_s {
    int  joint;
    int  flags;  // axes in bits 0..2, rate codes above
    byte angles[3];
};
struct delta_extras_s {
    int                         effect_count = 0;
    std::vector<byte>           effects;
    std::vector<joint_update_s> joints;
};

// Reads the presence byte, the header bytes and the entity number; returns
// the number (0 ends a packet-entities list).
int ReadEntityBits(msgbuf_s *msg, byte bits[5]);
// Rebuilds `to` from `from` and the fields the header bits name.
void ReadDeltaEntity(msgbuf_s *msg, const entstate_s *from, entstate_s *to, int number, const byte bits[5],
                     delta_extras_s *extras = nullptr);
// The player-state message after its opcode byte, against `from`.
void ReadPlayerstate(msgbuf_s *msg, const playerstate_s *from, playerstate_s *to);

struct frame_s {
    bool                      valid = false;
    int                       server_frame = 0;
    int                       delta_frame = -1;
    int                       area_bytes = 0;
    byte                      area_bits[32] = {};
    playerstate_s             ps{};
    std::map<int, entstate_s> entities;
};

// One client effect as it arrived; the arguments are kept as bytes, their
// length known from the effect's format letters.
struct effect_s {
    int               type = 0;
    int               flags = 0;
    int               event = -1;  // -1 none
    int               owner = -1;  // -1 none
    vec3_t            origin = {0, 0, 0};
    std::vector<byte> args;
    bool              reliable = false;  // came in the reliable stream
    bool              demo = false;      // came in a demo effect block
    int               packet = 0;        // the number of the packet it came in
};

// Bytes an effect argument letter takes on the wire; -1 for no letter.
int EffectArgBytes(char letter);

enum class state_e { disconnected, challenging, connecting, connected, spawned };

class Client {
public:
    explicit Client(int qport = 4242);
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // A socket on a loopback address (127.0.0.1 unless given), talking to the
    // server's port on 127.0.0.1.
    bool Open(int server_port, const char *local_ip = "127.0.0.1");

    void SendOutOfBand(const std::string &text);
    // The next connectionless text that arrived, -1 word removed.
    std::optional<std::string> ReadOutOfBand();

    // Starts the handshake; Poll and Send carry it on.
    void Connect(const std::string &userinfo = "\\name\\tester");
    // Reads every waiting packet and acts on it.
    void Poll();
    // One channel packet: pending reliable text and, once spawned, a move.
    void Send();
    // A client command for the server, in the reliable stream.
    void Command(const std::string &text);
    // One channel packet carrying these bytes as its unreliable part.
    void SendUnreliable(const byte *data, int length) { Transmit(data, length); }

    state_e                  state = state_e::disconnected;
    bool                     send_moves = true;
    bool                     auto_signon = true;  // run the signon the server asks for
    std::vector<std::string> stuffed;             // svc_stufftext lines, kept when not run
    int                      snapshots = 0;
    int                      spawn_count = 0;
    int                      player_num = -1;
    int                      challenge = 0;

    usercmd_s cmd{};  // the next movement command

    std::string                                    error;   // why the last message could not be read
    std::vector<std::string>                       prints;  // svc_print texts
    std::string                                    layout;  // the last svc_layout text
    std::vector<std::string>                       oob;     // connectionless texts seen while connecting
    std::map<int, std::string>                     configstrings;
    std::vector<entstate_s>                        baselines;
    frame_s                                        frames[16];
    const frame_s                                 *current = nullptr;
    std::vector<std::pair<int, std::vector<byte>>> downloads;  // size (-1 refused) and bytes
    // Effects: the format of each effect id the test makes up (others are
    // read by the shared table; an id outside it ends the message with an
    // error), and what arrived.
    std::map<int, std::string> effect_formats;
    std::vector<effect_s>      effects;        // an entity's own effects carry its number as owner
    std::vector<int>           frame_numbers;  // svc_framenum values
    int                        packets = 0;

    netchan_s chan{};

private:
    void Transmit(const byte *data, int length);
    void HandleOutOfBand(const std::string &text);
    void ParseServerMessage(msgbuf_s *msg);
    bool ParseFrame(msgbuf_s *msg);
    bool ParseEffects(msgbuf_s *msg, int count, bool demo);
    bool ParseOwnedEffects(delta_extras_s &extras, int number);
    void StuffText(const std::string &text);
    bool ReceiveRaw(msgbuf_s *msg);

    bool                     frame_in_packet_ = false;
    int                      socket_ = -1;
    uint32_t                 server_ip_ = 0;
    int                      server_port_ = 0;
    int                      qport_;
    std::string              userinfo_;
    std::vector<std::string> pending_oob_;
    usercmd_s                history_[2]{};
    byte                     in_buf_[MAX_MSGLEN + 1];
};

}  // namespace testclient
