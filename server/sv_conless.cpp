// Connectionless packets: status and info queries, challenges, the connect
// that takes a client slot, and the remote console.
#include "server.h"

#include <sys/random.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <unordered_map>

char sv_outputbuf[SV_OUTPUTBUF_LENGTH];

namespace {

// The whole status text fits the redirect buffer it is printed into.
constexpr int STATUS_TEXT_MAX = SV_OUTPUTBUF_LENGTH - 1;

// ---------------------------------------------------------------------------
// Budgets per source address: connectionless packets are cheap to send and
// cost the server replies, so each address gets a burst and a steady rate;
// bad remote-console passwords get a budget of their own. Each address has
// its own entry, found by its exact base address (the port is left out: a
// flooder can change ports at will). The table is bounded; when it is full,
// the entry used longest ago makes room.

struct addr_budget_s {
    int   last_ms;
    float tokens;
};

struct budget_table_s {
    std::unordered_map<std::string, addr_budget_s> entries;
};

constexpr size_t BUDGET_ENTRIES = 4096;
constexpr float  OOB_BURST = 40;
constexpr float  OOB_PER_SECOND = 20;
// Joining (a challenge, then the connect) draws on a budget of its own, so a
// flood of other packets from an address does not lock its players out.
constexpr float JOIN_BURST = 10;
constexpr float JOIN_PER_SECOND = 4;
constexpr float RCON_BAD_BURST = 5;
constexpr float RCON_BAD_PER_SECOND = 1.0f / 6;
// A status or query reply is many times its request, and the request's
// sender can be forged: each source gets about one reply a second after a
// small burst, enough for a browser and its retries.
constexpr float QUERY_BURST = 5;
constexpr float QUERY_PER_SECOND = 1;
// Wrong remote-console passwords from everyone together.
constexpr float RCON_BAD_ALL_BURST = 20;
constexpr float RCON_BAD_ALL_PER_SECOND = 1;

budget_table_s oob_budget;
budget_table_s join_budget;
budget_table_s rcon_budget;
budget_table_s query_budget;

// The bytes that tell one base address from another.
std::string BudgetKey(const netaddr_s &a)
{
    std::string key(1, static_cast<char>(a.kind));
    if (a.kind == NA_IPX)
        key.append(reinterpret_cast<const char *>(a.ipx), 10);
    else if (a.kind == NA_IP)
        key.append(reinterpret_cast<const char *>(a.ip), 4);
    return key;
}

void EvictOldest(budget_table_s &table, int now)
{
    auto oldest = table.entries.begin();
    for (auto it = table.entries.begin(); it != table.entries.end(); ++it)
        if (now - it->second.last_ms > now - oldest->second.last_ms)
            oldest = it;
    if (oldest != table.entries.end())
        table.entries.erase(oldest);
}

// The address's budget, refilled for the time that passed; a new address
// starts full.
addr_budget_s &Budget(budget_table_s &table, const netaddr_s &from, float burst, float per_second)
{
    int         now = Sys_Milliseconds();
    std::string key = BudgetKey(from);
    auto        found = table.entries.find(key);
    if (found == table.entries.end()) {
        if (table.entries.size() >= BUDGET_ENTRIES)
            EvictOldest(table, now);
        addr_budget_s fresh{now, burst};
        return table.entries.emplace(key, fresh).first->second;
    }
    addr_budget_s &b = found->second;
    float          refill = static_cast<float>(now - b.last_ms) * 0.001f * per_second;
    if (refill > 0)
        b.tokens = b.tokens + refill > burst ? burst : b.tokens + refill;
    b.last_ms = now;
    return b;
}

// ---------------------------------------------------------------------------
// Packets dropped over budget are summed up in one line per few seconds: a
// line each would let a flood fill the log.

constexpr int DROP_REPORT_MS = 5000;

struct drop_tally_s {
    int       count;
    int       bad_rcon;
    int       since_ms;  // when the first drop of the tally came
    netaddr_s last_from;
};

drop_tally_s drops;

void NoteDropped(const netaddr_s &from, bool bad_rcon)
{
    if (!drops.count)
        drops.since_ms = Sys_Milliseconds();
    drops.count++;
    if (bad_rcon)
        drops.bad_rcon++;
    drops.last_from = from;
}

// Takes one packet from the sender's budget for its kind of packet; false
// when it is spent. The local client is never limited.
bool TakeOutOfBandBudget(const netaddr_s &from, bool joining)
{
    if (NET_IsLocalAddress(from))
        return true;
    addr_budget_s &b = joining ? Budget(join_budget, from, JOIN_BURST, JOIN_PER_SECOND)
                               : Budget(oob_budget, from, OOB_BURST, OOB_PER_SECOND);
    if (b.tokens < 1) {
        NoteDropped(from, false);
        return false;
    }
    b.tokens -= 1;
    return true;
}

// ---------------------------------------------------------------------------
// All query replies together draw on one byte budget, so many forged sources
// cannot turn the server into a flood either.

constexpr float REPLY_BYTES_BURST = 65536;
constexpr float REPLY_BYTES_PER_SECOND = 32768;

addr_budget_s reply_bytes{0, REPLY_BYTES_BURST};
bool          reply_bytes_started;
addr_budget_s rcon_bad_all{0, RCON_BAD_ALL_BURST};
bool          rcon_bad_all_started;

// Refills a budget shared by every source and takes `amount` from it.
bool TakeShared(addr_budget_s &b, bool &started, float burst, float per_second, float amount)
{
    int now = Sys_Milliseconds();
    if (!started) {
        started = true;
        b.last_ms = now;
    }
    float refill = static_cast<float>(now - b.last_ms) * 0.001f * per_second;
    if (refill > 0)
        b.tokens = b.tokens + refill > burst ? burst : b.tokens + refill;
    b.last_ms = now;
    if (b.tokens < amount)
        return false;
    b.tokens -= amount;
    return true;
}

// A wrong password costs its address the packet and a wrong answer, and
// everyone's budget of wrong answers; once one is spent, wrong ones get no
// answer and only a place in the tally of drops. The right password is never
// refused: a forged address must not keep the operator out.
bool TakeBadRconBudget(const netaddr_s &from)
{
    if (NET_IsLocalAddress(from))
        return true;
    addr_budget_s &packets = Budget(oob_budget, from, OOB_BURST, OOB_PER_SECOND);
    addr_budget_s &answers = Budget(rcon_budget, from, RCON_BAD_BURST, RCON_BAD_PER_SECOND);
    if (packets.tokens < 1) {
        NoteDropped(from, true);
        return false;
    }
    packets.tokens -= 1;
    if (answers.tokens < 1 ||
        !TakeShared(rcon_bad_all, rcon_bad_all_started, RCON_BAD_ALL_BURST, RCON_BAD_ALL_PER_SECOND, 1)) {
        NoteDropped(from, true);
        return false;
    }
    answers.tokens -= 1;
    return true;
}

// ---------------------------------------------------------------------------

// A challenge number nobody can guess: the system's entropy, or a generator
// seeded from it.
int ChallengeNumber()
{
    uint32_t v;
    if (getrandom(&v, sizeof(v), 0) != static_cast<ssize_t>(sizeof(v))) {
        static std::mt19937 fallback{std::random_device{}()};
        v = fallback();
    }
    return static_cast<int>(v & 0x7fffffffu);
}

// Equal texts, compared without stopping at the first difference.
bool ConstantTimeEquals(const char *a, const char *b)
{
    size_t   la = strlen(a), lb = strlen(b);
    size_t   n = la > lb ? la : lb;
    unsigned diff = static_cast<unsigned>(la ^ lb);
    for (size_t i = 0; i < n; i++) {
        unsigned ca = i < la ? static_cast<unsigned char>(a[i]) : 0;
        unsigned cb = i < lb ? static_cast<unsigned char>(b[i]) : 0;
        diff |= ca ^ cb;
    }
    return diff == 0;
}

// The command words from `first` on, as they may be logged: everything after
// a word that names a password is hidden.
std::string LoggedCommand(int first)
{
    std::string text;
    bool        hide = false;
    for (int i = first; i < Cmd_Argc(); i++) {
        if (!text.empty())
            text += ' ';
        if (hide) {
            text += "<hidden>";
            break;
        }
        const char *word = Cmd_Argv(i);
        text += word;
        std::string lower(word);
        for (char &c : lower)
            c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        if (lower.find("password") != std::string::npos)
            hide = true;
    }
    return text;
}

int ConnectedCount()
{
    int count = 0;
    for (int i = 0; svs.clients && i < static_cast<int>(sv_maxclients->value); i++)
        if (svs.clients[i].state >= cs_connected)
            count++;
    return count;
}

// ---------------------------------------------------------------------------
// The commands

void SVC_Ping() { Netchan_OutOfBandPrint(NS_SERVER, net_from, "ack"); }

void SVC_Ack() { Com_Printf("Ping acknowledge from %s\n", NET_AdrToString(net_from)); }

// Runs `work` with prints going back to the packet's sender. The redirection
// ends on every way out, an error included: left on, it would send later
// console text (a password print among it) to whoever sent the last packet.
template <typename F> void RedirectedToSender(F work)
{
    Com_BeginRedirect(RD_PACKET, sv_outputbuf, SV_OUTPUTBUF_LENGTH, SV_FlushRedirect);
    try {
        work();
    } catch (...) {
        Com_EndRedirect();
        throw;
    }
    Com_EndRedirect();
}

// Answered whole: a browser asks with a short line and needs every player.
void SVC_Status()
{
    constexpr int HEADER_BYTES = 4 + 6;  // the out-of-band marker and "print\n"
    if (!SV_TakeQueryBudget(net_from))
        return;
    std::string text = SV_StatusString();
    if (!SV_TakeQueryReplyBytes(static_cast<int>(text.size()) + HEADER_BYTES))
        return;
    RedirectedToSender([&text] { Com_Printf("%s", text.c_str()); });
}

void SVC_Info()
{
    if (sv_maxclients->value == 1)
        return;

    char host[45];
    Q_strncpyz(host, hostname->string, sizeof(host));
    char string[64];
    if (atoi(Cmd_Argv(1)) != PROTOCOL_VERSION)
        Com_sprintf(string, sizeof(string), "%s: wrong version\n", host);
    else
        Com_sprintf(string, sizeof(string), "%16s\n%8s %2i/%2i\n", host, sv.name, ConnectedCount(),
                    static_cast<int>(sv_maxclients->value));
    Netchan_OutOfBandPrint(NS_SERVER, net_from, "info\n%s", string);
}

void SVC_GetChallenge()
{
    int oldest = 0;
    int oldest_time = 0x7fffffff;
    int i;
    for (i = 0; i < MAX_CHALLENGES; i++) {
        if (NET_CompareBaseAdr(net_from, svs.challenges[i].address))
            break;
        if (svs.challenges[i].time < oldest_time) {
            oldest_time = svs.challenges[i].time;
            oldest = i;
        }
    }
    if (i == MAX_CHALLENGES) {
        i = oldest;
        svs.challenges[i].number = ChallengeNumber();
        svs.challenges[i].address = net_from;
        svs.challenges[i].time = Sys_Milliseconds();
    }
    Netchan_OutOfBandPrint(NS_SERVER, net_from, "challenge %i", svs.challenges[i].number);
}

void SVC_DirectConnect()
{
    netaddr_s adr = net_from;
    Com_DPrintf("SVC_DirectConnect ()\n");

    int version = atoi(Cmd_Argv(1));
    if (version != PROTOCOL_VERSION) {
        Netchan_OutOfBandPrint(NS_SERVER, adr, "print\nServer is version %d.\n", PROTOCOL_VERSION);
        Com_DPrintf("    rejected connect from version %i\n", version);
        return;
    }

    // The channel matches packets by a 16-bit tag.
    int  qport = atoi(Cmd_Argv(2)) & 0xffff;
    int  challenge = atoi(Cmd_Argv(3));
    char userinfo[MAX_INFO_STRING];
    Q_strncpyz(userinfo, Cmd_Argv(4), sizeof(userinfo));
    Info_SetValueForKey(userinfo, "ip", NET_AdrToString(adr));
    SV_CleanUserinfoName(userinfo);

    if (sv.attract_loop && !NET_IsLocalAddress(adr)) {
        Com_Printf("Remote connect in attract loop.  Ignored.\n");
        Netchan_OutOfBandPrint(NS_SERVER, adr, "print\nConnection refused.\n");
        return;
    }

    if (!NET_IsLocalAddress(adr)) {
        if (Cvar_VariableValue("coop") && !(dedicated && dedicated->value) && !LocalHostConnected)
            return;
        int i;
        for (i = 0; i < MAX_CHALLENGES; i++)
            if (NET_CompareBaseAdr(adr, svs.challenges[i].address))
                break;
        if (i == MAX_CHALLENGES) {
            Netchan_OutOfBandPrint(NS_SERVER, adr, "print\nNo challenge for address.\n");
            return;
        }
        if (svs.challenges[i].number != challenge) {
            Netchan_OutOfBandPrint(NS_SERVER, adr, "print\nBad challenge.\n");
            return;
        }
    }

    int         slots = static_cast<int>(sv_maxclients->value);
    svclient_s *newcl = nullptr;
    for (int i = 0; i < slots; i++) {
        svclient_s *cl = &svs.clients[i];
        if (cl->state == cs_free)
            continue;
        if (NET_CompareBaseAdr(adr, cl->netchan.remote_address) &&
            (cl->netchan.qport == qport || adr.port == cl->netchan.remote_address.port)) {
            int limit = static_cast<int>(sv_reconnect_limit->value) * 1000;
            if (svs.real_time - cl->last_connect < limit) {
                Com_DPrintf("%s:reconnect rejected : too soon\n", NET_AdrToString(adr));
                return;
            }
            Com_Printf("%s:reconnect\n", NET_AdrToString(adr));
            newcl = cl;
            break;
        }
    }
    if (!newcl) {
        for (int i = 0; i < slots; i++) {
            if (svs.clients[i].state == cs_free) {
                newcl = &svs.clients[i];
                break;
            }
        }
    }
    if (!newcl) {
        Netchan_OutOfBandPrint(NS_SERVER, adr, "print\nServer is full.\n");
        Com_DPrintf("Rejected a connection.\n");
        return;
    }

    int slot = static_cast<int>(newcl - svs.clients);
    if (newcl->download)
        FS_FreeFile(newcl->download);
    memset(newcl, 0, sizeof(*newcl));
    sv_client = newcl;
    edict_s *ent = EDICT_NUM(slot + 1);
    ent->entstate.entity_number = static_cast<short>(slot + 1);
    newcl->edict = ent;

    if (!ge || !ge->ClientConnect(ent, userinfo)) {
        Netchan_OutOfBandPrint(NS_SERVER, adr, "print\nConnection refused.\n");
        Com_DPrintf("Game rejected a connection.\n");
        return;
    }

    Q_strncpyz(newcl->userinfo, userinfo, sizeof(newcl->userinfo));
    SV_UserinfoChanged(newcl);
    newcl->userinfo_applied = svs.real_time;

    Netchan_OutOfBandPrint(NS_SERVER, adr, "client_connect");
    Netchan_Setup(NS_SERVER, &newcl->netchan, adr, qport);

    newcl->state = cs_connected;
    SV_ClearPersistantEffectsSentTo(slot + 1);
    SZ_Init(&newcl->datagram, newcl->datagram_buf, sizeof(newcl->datagram_buf));
    newcl->datagram.allow_overflow = true;
    newcl->last_frame = -1;
    newcl->last_message = svs.real_time;
    newcl->last_connect = svs.real_time;

    if (NET_IsLocalAddress(adr))
        LocalHostConnected = true;
}

qboolean Rcon_Validate()
{
    if (!rcon_password->string[0])
        return false;
    return ConstantTimeEquals(Cmd_Argv(1), rcon_password->string);
}

void SVC_RemoteCommand()
{
    bool valid = Rcon_Validate();
    if (!valid && !TakeBadRconBudget(net_from))
        return;
    Com_DPrintf("Packet %s : %s\n", NET_AdrToString(net_from), Cmd_Argv(0));

    std::string logged = LoggedCommand(2);
    if (!valid)
        Com_Printf("Bad rcon from %s:\n%s\n", NET_AdrToString(net_from), logged.c_str());
    else
        Com_Printf("Rcon from %s:\n%s\n", NET_AdrToString(net_from), logged.c_str());

    if (!valid) {
        RedirectedToSender([] { Com_Printf("Bad rcon_password.\n"); });
        return;
    }
    RedirectedToSender([] {
        if (!Q_stricmp(Cmd_Argv(2), "map") && !ValidateMap(Cmd_Argv(3))) {
            Com_Printf("Bad map name.\n");
            return;
        }
        if (!Q_stricmp(Cmd_Argv(2), "map"))
            Com_DPrintf("Map validated ok.\n");
        // A cut command could be a different one: a long one is refused.
        std::string line;
        for (int i = 2; i < Cmd_Argc(); i++) {
            line += Cmd_Argv(i);
            line += ' ';
        }
        if (line.size() >= MAX_STRING_CHARS)
            Com_Printf("Remote command too long.\n");
        else
            Cmd_ExecuteString(line.c_str());
    });
}

}  // namespace

qboolean SV_TakeQueryBudget(netaddr_s from)
{
    if (NET_IsLocalAddress(from))
        return true;
    addr_budget_s &b = Budget(query_budget, from, QUERY_BURST, QUERY_PER_SECOND);
    if (b.tokens < 1) {
        NoteDropped(from, false);
        return false;
    }
    b.tokens -= 1;
    return true;
}

void SV_ReportDroppedPackets()
{
    if (!drops.count || Sys_Milliseconds() - drops.since_ms < DROP_REPORT_MS)
        return;
    Com_Printf("Dropped %i packets over their senders' budgets in %i seconds (%i rcon with a wrong password), the "
               "last from %s\n",
               drops.count, (Sys_Milliseconds() - drops.since_ms) / 1000, drops.bad_rcon,
               NET_AdrToString(drops.last_from));
    drops = {};
}

qboolean SV_TakeQueryReplyBytes(int bytes)
{
    return TakeShared(reply_bytes, reply_bytes_started, REPLY_BYTES_BURST, REPLY_BYTES_PER_SECOND,
                      static_cast<float>(bytes));
}

void SV_FlushRedirect(int sv_redirected, char *outputbuf)
{
    if (sv_redirected == RD_PACKET) {
        Netchan_OutOfBandPrint(NS_SERVER, net_from, "print\n%s", outputbuf);
    } else if (sv_redirected == RD_CLIENT && sv_client) {
        SZ_SETPLACE("server/sv_conless", __LINE__);
        MSG_WriteByte(&sv_client->netchan.message, svc_print);
        MSG_WriteByte(&sv_client->netchan.message, PRINT_HIGH);
        MSG_WriteString(&sv_client->netchan.message, outputbuf);
    }
}

const char *SV_StatusString()
{
    static char status[STATUS_TEXT_MAX + 1];
    Com_sprintf(status, sizeof(status), "%s\n", Cvar_Serverinfo());
    int length = static_cast<int>(strlen(status));

    for (int i = 0; svs.clients && i < static_cast<int>(sv_maxclients->value); i++) {
        const svclient_s *cl = &svs.clients[i];
        if (cl->state != cs_connected && cl->state != cs_spawned)
            continue;
        int  frags = cl->edict && cl->edict->client ? cl->edict->client->ps.stats[STAT_FRAGS] : 0;
        char player[MAX_STRING_CHARS];
        Com_sprintf(player, sizeof(player), "%i %i \"%s\"\n", frags, cl->ping, cl->name);
        int n = static_cast<int>(strlen(player));
        if (length + n > STATUS_TEXT_MAX)
            break;
        memcpy(status + length, player, n + 1);
        length += n;
    }
    return status;
}

qboolean ValidateMap(const char *name)
{
    if (!name || !name[0])
        return false;
    char path[MAX_OSPATH];
    if (snprintf(path, sizeof(path), "maps/%s.bsp", name) < static_cast<int>(sizeof(path)) &&
        FS_LoadFile(path, nullptr) >= 0)
        return true;
    if (snprintf(path, sizeof(path), "demos/%s", name) < static_cast<int>(sizeof(path)) &&
        FS_LoadFile(path, nullptr) >= 0)
        return true;
    size_t len = strlen(name);
    return len >= 4 && !Q_stricmp(name + len - 4, ".mpg");
}

void SV_ConnectionlessPacket()
{
    MSG_BeginReading(&net_message);
    MSG_ReadLong(&net_message);  // the -1
    const char *s = MSG_ReadStringLine(&net_message);
    Cmd_TokenizeString(s, false);
    const char *c = Cmd_Argv(0);
    // A remote command's password is checked before any budget is charged:
    // the right one is answered whatever else its address sends.
    if (!strcmp(c, "rcon")) {
        SVC_RemoteCommand();
        return;
    }
    if (!TakeOutOfBandBudget(net_from, !strcmp(c, "getchallenge") || !strcmp(c, "connect")))
        return;
    Com_DPrintf("Packet %s : %s\n", NET_AdrToString(net_from), c);

    if (!strcmp(c, "ping"))
        SVC_Ping();
    else if (!strcmp(c, "ack"))
        SVC_Ack();
    else if (!strcmp(c, "status"))
        SVC_Status();
    else if (!strcmp(c, "info"))
        SVC_Info();
    else if (!strcmp(c, "getchallenge"))
        SVC_GetChallenge();
    else if (!strcmp(c, "connect")) {
        // The user info is one word of up to MAX_INFO_STRING - 1 characters.
        Cmd_TokenizeLongWords(s, MAX_INFO_STRING);
        SVC_DirectConnect();
    } else
        Com_Printf("bad connectionless packet from %s:\n%s\n", NET_AdrToString(net_from), s);
}
