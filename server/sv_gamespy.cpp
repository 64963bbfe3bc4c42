// The query service: backslash-separated text queries from server browsers
// and their masters, answered in packets of at most 1400 bytes that each end
// with the query id. Every query comes from anyone: replies are bounded and
// charged to the sender's budget, and the validation key is never printed.
#include "server.h"

#include <strings.h>

#include <array>
#include <cstdarg>
#include <cstring>

namespace {

constexpr int  GS_PACKET_BYTES = 1400;
constexpr int  GS_PACKET_SLACK = 200;  // room kept for the query-id text
constexpr int  GS_ENTRY_CHARS = 2500;
constexpr int  GS_VALUE_CHARS = 1023;  // echo and challenge values
constexpr int  GS_KEY_CHARS = 6;
constexpr char GS_GAME_NAME[] = "nightveil";
constexpr char GS_DEFAULT_KEY[] = "Nv6qKy";

enum gs_mode_e { GS_SEND_NOW = 0, GS_APPEND = 1, GS_FINISH = 2 };

msgbuf_s gs_send;
byte     gs_send_buf[GS_PACKET_BYTES];
int      gamespy_query_id;
int      gamespy_query_packet_number;
int      gs_socket = NS_QUERY;  // the socket replies leave from
bool     gs_muted;              // the shared byte budget ran out mid-reply

cvar_s *gs_key;

void SendReply(netaddr_s to)
{
    if (!gs_muted && !SV_TakeQueryReplyBytes(gs_send.cur_size))
        gs_muted = true;
    if (!gs_muted)
        NET_SendPacket(gs_socket, gs_send.cur_size, gs_send.data, to);
    SZ_Clear(&gs_send);
}

// Appends text, cut to what the packet can hold.
void AppendText(const char *text)
{
    int room = gs_send.max_size - gs_send.cur_size;
    int n = static_cast<int>(strnlen(text, static_cast<size_t>(room)));
    SZ_Write(&gs_send, text, n);
}

void GameSpy_Print(netaddr_s to, int mode, const char *format, ...) PRINTF_LIKE(3, 4);

void GameSpy_Print(netaddr_s to, int mode, const char *format, ...)
{
    char    entry[GS_ENTRY_CHARS];
    va_list args;
    va_start(args, format);
    vsnprintf(entry, sizeof(entry), format, args);
    va_end(args);
    // No entry may outgrow an empty packet.
    entry[GS_PACKET_BYTES - GS_PACKET_SLACK - 64] = 0;

    if (mode == GS_SEND_NOW) {
        NET_SendPacket(gs_socket, static_cast<int>(strlen(entry)), entry, to);
        return;
    }

    char queryid[64];
    Com_sprintf(queryid, sizeof(queryid), "\\queryid\\%d.%d", gamespy_query_id, gamespy_query_packet_number);
    if (static_cast<int>(strlen(queryid) + strlen(entry)) + gs_send.cur_size + GS_PACKET_SLACK >= GS_PACKET_BYTES) {
        AppendText(queryid);
        SendReply(to);
        gamespy_query_packet_number++;
        Com_sprintf(queryid, sizeof(queryid), "\\queryid\\%d.%d", gamespy_query_id, gamespy_query_packet_number);
    }
    AppendText(entry);
    if (mode == GS_FINISH) {
        AppendText("\\final\\");
        AppendText(queryid);
        SendReply(to);
    }
}

int SpawnedCount()
{
    int n = 0;
    for (int i = 0; svs.clients && i < static_cast<int>(sv_maxclients->value); i++)
        if (svs.clients[i].state == cs_spawned)
            n++;
    return n;
}

void GameSpy_Basic()
{
    GameSpy_Print(net_from, GS_APPEND, "\\gamename\\%s", GS_GAME_NAME);
    GameSpy_Print(net_from, GS_APPEND, "\\gamever\\%s", Cvar_VariableString("gamename"));
    GameSpy_Print(net_from, GS_APPEND, "\\location\\%s", "0");
}

void GameSpy_Info()
{
    GameSpy_Print(net_from, GS_APPEND, "\\hostname\\%s", Cvar_VariableString("hostname"));
    GameSpy_Print(net_from, GS_APPEND, "\\hostport\\%s", Cvar_VariableString("port"));
    GameSpy_Print(net_from, GS_APPEND, "\\mapname\\%s", Cvar_VariableString("mapname"));
    GameSpy_Print(net_from, GS_APPEND, "\\gametype\\%s", Cvar_VariableValue("deathmatch") == 0 ? "coop" : "deathmatch");
    GameSpy_Print(net_from, GS_APPEND, "\\numplayers\\%d", SpawnedCount());
    GameSpy_Print(net_from, GS_APPEND, "\\maxplayers\\%s", Cvar_VariableString("maxclients"));
    GameSpy_Print(net_from, GS_APPEND, "\\gamemode\\%s", "openplaying");
}

void GameSpy_Rules()
{
    for (const char *name : {"fraglimit", "timelimit", "dmflags", "skill"})
        GameSpy_Print(net_from, GS_APPEND, "\\%s\\%s", name, Cvar_VariableString(name));
}

void GameSpy_Players()
{
    int k = 0;
    for (int i = 0; svs.clients && i < static_cast<int>(sv_maxclients->value); i++) {
        const svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_spawned)
            continue;
        int frags = cl->edict && cl->edict->client ? cl->edict->client->ps.stats[STAT_FRAGS] : 0;
        GameSpy_Print(net_from, GS_APPEND, "\\player_%d\\%s", k, cl->name);
        GameSpy_Print(net_from, GS_APPEND, "\\frags_%d\\%i", k, frags);
        GameSpy_Print(net_from, GS_APPEND, "\\ping_%d\\%i", k, cl->ping);
        k++;
    }
}

// The value after a key: up to the next backslash or the end, at most
// GS_VALUE_CHARS characters kept; answers where the value ended.
const char *CopyValue(const char *p, char (&out)[GS_VALUE_CHARS + 1])
{
    const char *end = strchr(p, '\\');
    size_t      len = end ? static_cast<size_t>(end - p) : strlen(p);
    size_t      kept = len < GS_VALUE_CHARS ? len : GS_VALUE_CHARS;
    memcpy(out, p, kept);
    out[kept] = 0;
    return p + len;
}

void GameSpy_Echo(const char *value) { GameSpy_Print(net_from, GS_APPEND, "\\echo\\%s", value); }

void GameSpy_Security(const char *challenge)
{
    char answer[9];
    GameSpy_Validation(challenge, gs_key ? gs_key->string : GS_DEFAULT_KEY, answer);
    GameSpy_Print(net_from, GS_APPEND, "\\validate\\%s", answer);
}

// The parts of a reply; a query names one or, for "status", all four, and
// each part is answered once per query however often it is named.
enum gs_part_e : unsigned { GS_BASIC = 1, GS_INFO = 2, GS_RULES = 4, GS_PLAYERS = 8, GS_ECHO = 16, GS_SECURE = 32 };

struct gs_section_s {
    unsigned part;
    void (*answer)();
};

const gs_section_s gs_sections[] = {
    {GS_BASIC, GameSpy_Basic},
    {GS_INFO, GameSpy_Info},
    {GS_RULES, GameSpy_Rules},
    {GS_PLAYERS, GameSpy_Players},
};

struct gs_query_s {
    const char *key;
    const char *note;
    unsigned    parts;
};

const gs_query_s gs_queries[] = {
    {"\\basic\\", "   Basic\n", GS_BASIC},
    {"\\info\\", "   Info\n", GS_INFO},
    {"\\rules\\", "   Rules\n", GS_RULES},
    {"\\players\\", "   Players\n", GS_PLAYERS},
    {"\\status\\", "   Status\n", GS_BASIC | GS_INFO | GS_RULES | GS_PLAYERS},
};

bool KeyIs(const char *at, const char *key) { return !strncasecmp(at, key, strlen(key)); }

// The cipher: an RC4 key schedule, then a stream in which each plain byte
// moves the index.
void gs_encrypt(byte *data, int length, const byte key[GS_KEY_CHARS])
{
    std::array<byte, 256> s;
    for (int i = 0; i < 256; i++)
        s[i] = static_cast<byte>(i);
    int j = 0;
    for (int i = 0; i < 256; i++) {
        j = (j + s[i] + key[i % GS_KEY_CHARS]) & 0xff;
        std::swap(s[i], s[j]);
    }
    int x = 0, y = 0;
    for (int i = 0; i < length; i++) {
        x = (x + data[i] + 1) & 0xff;
        y = (y + s[x]) & 0xff;
        std::swap(s[x], s[y]);
        data[i] ^= s[(s[x] + s[y]) & 0xff];
    }
}

// Base64 without filler: every group of up to three bytes gives four
// characters, a short group padded with zero bytes.
void gs_encode(const byte *data, int length, char *out)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < length; i += 3) {
        byte b[3] = {data[i], i + 1 < length ? data[i + 1] : byte(0), i + 2 < length ? data[i + 2] : byte(0)};
        *out++ = alphabet[b[0] >> 2];
        *out++ = alphabet[((b[0] & 3) << 4) | (b[1] >> 4)];
        *out++ = alphabet[((b[1] & 15) << 2) | (b[2] >> 6)];
        *out++ = alphabet[b[2] & 63];
    }
    *out = 0;
}

}  // namespace

void GameSpy_Validation(std::string_view challenge, std::string_view key, char out[9])
{
    // A short challenge or key is padded with zero bytes.
    byte data[GS_KEY_CHARS] = {};
    byte k[GS_KEY_CHARS] = {};
    memcpy(data, challenge.data(), challenge.size() < GS_KEY_CHARS ? challenge.size() : GS_KEY_CHARS);
    memcpy(k, key.data(), key.size() < GS_KEY_CHARS ? key.size() : GS_KEY_CHARS);
    gs_encrypt(data, GS_KEY_CHARS, k);
    gs_encode(data, GS_KEY_CHARS, out);
}

void SV_InitQueryService()
{
    // Shared with the query service's operators; not server info, not archived.
    gs_key = Cvar_Get("sv_gamespy_key", GS_DEFAULT_KEY, 0);
    SZ_Init(&gs_send, gs_send_buf, sizeof(gs_send_buf));
    // Cut rather than stop the server should an entry ever outgrow a packet.
    gs_send.allow_overflow = true;
}

void GameSpy_Heartbeat(netaddr_s to)
{
    int port = NET_SocketPort(NS_QUERY);
    if (!port)
        port = static_cast<int>(Cvar_VariableValue("gamespyport"));
    int saved = gs_socket;
    gs_socket = NS_QUERY;
    GameSpy_Print(to, GS_SEND_NOW, "\\heartbeat\\%d\\gamename\\%s", port, GS_GAME_NAME);
    gs_socket = saved;
}

void SV_GameSpyPacket(int socket_kind)
{
    if (!gs_send.data)
        SV_InitQueryService();
    if (!SV_TakeQueryBudget(net_from))
        return;
    Com_DPrintf("GameSpyPacket %s:\n", NET_AdrToString(net_from));
    gs_socket = socket_kind;
    gs_muted = false;
    gamespy_query_id++;
    gamespy_query_packet_number = 1;
    SZ_Clear(&gs_send);

    MSG_BeginReading(&net_message);
    const char *p = MSG_ReadStringLine(&net_message);
    char        value[GS_VALUE_CHARS + 1];
    unsigned    answered = 0;
    auto        first = [&answered](unsigned part) {
        bool once = !(answered & part);
        answered |= part;
        return once;
    };
    while (*p == '\\') {
        const char *key = p;
        const char *second = strchr(p + 1, '\\');
        if (!second)
            break;
        p = second + 1;
        if (KeyIs(key, "\\echo\\")) {
            Com_DPrintf("   Echo\n");
            p = CopyValue(p, value);
            if (first(GS_ECHO))
                GameSpy_Echo(value);
        } else if (KeyIs(key, "\\secure\\")) {
            p = CopyValue(p, value);
            if (first(GS_SECURE))
                GameSpy_Security(value);
        } else {
            for (const gs_query_s &q : gs_queries) {
                if (!KeyIs(key, q.key))
                    continue;
                Com_DPrintf("%s", q.note);
                for (const gs_section_s &s : gs_sections)
                    if ((q.parts & s.part) && first(s.part))
                        s.answer();
                break;
            }
        }
    }
    GameSpy_Print(net_from, GS_FINISH, "%s", "");
    gs_socket = NS_QUERY;
}
