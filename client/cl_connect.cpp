// Connecting to a server and leaving it: the challenge and its resend, the
// connect request, the connectionless packets the client answers, packet
// reading with the time-out, and the connection commands. Packets come from
// anyone: replies are taken only from the server asked, or while a query
// the user started is waiting for them.
#include "cl_local.h"
#include "menu.h"

#include <cstring>
#include <string>

namespace {

// Drives the client's side of a connection through cls.state. CL_Connect_f only sets the state to
// connecting; CL_CheckForResend then asks for a challenge, the answer triggers the connect
// request, and "client_connect" opens the channel and makes the state connected. CL_ReadPackets
// feeds this by splitting connectionless packets from sequenced ones, and drops a server that has
// gone silent. CL_Disconnect undoes it all and is used by the commands that change server. Queries
// such as rcon and pings run beside this, by opening a time window in which replies are accepted.
constexpr int RUNT_BYTES = 8;

// A zero query_until means no query was made. Otherwise the window is open while the clock is
// short of it: at 5000 with an end of 5001 the difference is -1 and replies count; at 5001 they no
// longer do.
bool QueryOpen() { return cls.query_until && cls.realtime - cls.query_until < 0; }

// A new query restarts the window from the present time. Callers open it before sending, so that
// even an immediate reply is accepted.
void OpenQuery() { cls.query_until = (cls.realtime ? cls.realtime : 1) + CL_QUERY_MSEC; }

// Resolves the server name anew and compares it with the sender of the packet just read. Without a
// usable server name the answer is no.
bool FromServer()
{
    netaddr_s adr;
    return CL_ServerAddress(&adr) && NET_CompareAdr(net_from, adr);
}

// The port is held in network byte order, hence BigShort. A name given without a port has 0 here,
// which would match no reply from the real port.
void ApplyDefaultPort(netaddr_s *adr)
{
    if (!adr->port)
        adr->port = BigShort(CL_DEFAULT_PORT);
}

// Handles one packet that belongs to no channel. The first line is split into words like a console
// command, but only compared with the fixed names below, never run.
void CL_ConnectionlessPacket()
{
    MSG_BeginReading(&net_message);
    MSG_ReadLong(&net_message);  // the -1
    const char *s = MSG_ReadStringLine(&net_message);
    Cmd_TokenizeString(s, false);
    std::string c = Cmd_Argv(0);
    Com_Printf("%s: %s\n", NET_AdrToString(net_from), c.c_str());

    if (c == "client_connect") {
        if (cls.state == ca_connected) {
            Com_Printf("Dup connect received.  Ignored.\n");
            return;
        }
        // Only the connecting state may go forward, and only on word from the server asked; this
        // keeps a stray packet from replacing the channel of a running game.
        if (cls.state != ca_connecting || !FromServer())
            return;
        // The channel is set up before "new" is queued, because the command is written into the
        // channel's own message buffer.
        Netchan_Setup(NS_CLIENT, &cls.netchan, net_from, cls.quake_port);
        CL_AddReliableCommand("new");
        cls.state = ca_connected;
        return;
    }
    if (c == "info") {
        if (!QueryOpen())
            return;  // nobody asked
        const char *info = MSG_ReadString(&net_message);
        Com_Printf("%s\n", info);
        M_AddToServerList(net_from, info);
        return;
    }
    if (c == "cmd") {
        // Any program on this machine can send from a local address; no
        // outside packet runs console text.
        Com_Printf("Command packet from %s refused.\n", NET_AdrToString(net_from));
        return;
    }
    if (c == "print") {
        // Printed in two cases: a query is waiting for its reply, or the server being connected to
        // answers with text, such as the reason for a refusal.
        if (!QueryOpen() && !(cls.state == ca_connecting && FromServer()))
            return;
        Com_Printf("%s", MSG_ReadString(&net_message));
        return;
    }
    if (c == "ping") {
        Netchan_OutOfBandPrint(NS_CLIENT, net_from, "ack");
        return;
    }
    if (c == "challenge") {
        if (cls.state != ca_connecting || !FromServer())
            return;
        // The state stays connecting after the request is sent, so if it is lost CL_CheckForResend
        // asks for a new challenge and the exchange repeats.
        cls.challenge = atoi(Cmd_Argv(1));
        CL_SendConnectPacket();
        return;
    }
    if (c == "echo") {
        Netchan_OutOfBandPrint(NS_CLIENT, net_from, "%s", Cmd_Argv(1));
        return;
    }
    Com_Printf("Unknown command.\n");
}

// Sends by length rather than as a formatted string, so a zero byte inside the text, as CL_Rcon_f
// adds, is sent too.
void SendOutOfBand(netaddr_s to, const std::string &text)
{
    Netchan_OutOfBand(NS_CLIENT, to, static_cast<int>(text.size()), reinterpret_cast<const byte *>(text.data()));
}

}  // namespace

// Gives the address of the current server name with the default port filled in. On false the
// address must not be used.
bool CL_ServerAddress(netaddr_s *adr)
{
    if (!cls.servername[0] || !NET_StringToAdr(cls.servername, adr))
        return false;
    ApplyDefaultPort(adr);
    return true;
}

void CL_SendConnectPacket()
{
    netaddr_s adr;
    if (!CL_ServerAddress(&adr)) {
        Com_Printf("Bad server address\n");
        cls.connect_time = 0;
        return;
    }
    cls.quake_port = static_cast<int>(Cvar_VariableValue("qport"));
    // The request below carries the whole user info, so earlier changes no longer wait to be sent.
    userinfo_modified = false;
    Netchan_OutOfBandPrint(NS_CLIENT, adr, "connect %i %i %i \"%s\"\n", CL_PROTOCOL_VERSION, cls.quake_port,
                           cls.challenge, Cvar_Userinfo());
}

void CL_CheckForResend()
{
    // A server running in this program is joined without being asked: the connect request goes out
    // directly, with no challenge first. If it brings no answer, later calls find the state
    // connecting and take the ordinary path below.
    if (cls.state == ca_disconnected && Com_ServerState()) {
        cls.state = ca_connecting;
        Q_strncpyz(cls.servername, "localhost", sizeof(cls.servername));
        CL_SendConnectPacket();
        return;
    }

    if (cls.state == ca_connected || cls.state == ca_active) {
        // the prediction choice is remembered per kind of server
        bool    local = !strcmp(cls.servername, "localhost");
        // While connected, a change of cl_predict is copied back to the variable for this kind of
        // server; line by line it is the reverse of the copy made when connecting.
        cvar_s *remembered = local ? cl_predict_local : cl_predict_remote;
        if (remembered->value != cl_predict->value)
            Cvar_Set(remembered->name, cl_predict->string);
        return;
    }

    if (cls.state != ca_connecting)
        return;
    // Waits out the resend interval since the last try. A connect_time of -99999 puts that try far
    // in the past: at clock 0 the difference is already 99999, so a new connection need not wait
    // for an ordinary interval.
    if (static_cast<float>(cls.realtime) - cls.connect_time < CL_RESEND_MSEC)
        return;

    netaddr_s adr;
    if (!CL_ServerAddress(&adr)) {
        Com_Printf("Bad server address\n");
        cls.state = ca_disconnected;
        return;
    }
    bool local = !strcmp(cls.servername, "localhost");
    // Brings back the prediction choice remembered for local or remote servers before the
    // connection is made.
    Cvar_Set("cl_predict", (local ? cl_predict_local : cl_predict_remote)->string);
    cls.connect_time = static_cast<float>(cls.realtime);
    Com_Printf("Connecting to %s...\n", cls.servername);
    Netchan_OutOfBandPrint(NS_CLIENT, adr, "getchallenge\n");
}

void CL_ReadPackets()
{
    // Reads until no packet is left. The state is tested for each packet, so once "client_connect"
    // has been handled, sequenced packets later in the same pass are accepted.
    while (NET_GetPacket(NS_CLIENT, &net_from, &net_message)) {
        // Four bytes of 0xff, read as -1, mark a connectionless packet. The size is checked first
        // so that the comparison stays inside the received data.
        if (net_message.cur_size >= 4 && !memcmp(net_message.data, "\xff\xff\xff\xff", 4)) {
            CL_ConnectionlessPacket();
            continue;
        }
        if (cls.state == ca_disconnected || cls.state == ca_connecting)
            continue;
        if (net_message.cur_size < RUNT_BYTES) {
            Com_Printf("%s: Runt packet\n", NET_AdrToString(net_from));
            continue;
        }
        if (!NET_CompareAdr(net_from, cls.netchan.remote_address)) {
            Com_DPrintf("%s:sequenced packet without connection\n", NET_AdrToString(net_from));
            continue;
        }
        if (!Netchan_Process(&cls.netchan, &net_message))
            continue;
        CL_ParseServerMessage();
        CL_WriteDemoMessage();
    }

    // Judged after the waiting packets are read, so a long pause on this machine does not count
    // against data already here. With cl_timeout at 120 the silence must exceed 120000 ms, and on
    // more than CL_TIMEOUT_FRAMES calls in a row, since the count returns to 0 otherwise.
    if (cls.state >= ca_connected && cls.realtime - cls.netchan.last_received_time > cl_timeout->value * 1000) {
        if (++cl.timeoutcount > CL_TIMEOUT_FRAMES) {
            Com_Printf("\nCL_ReadPackets: Server connection timed out.\n");
            CL_Disconnect();
        }
    } else {
        cl.timeoutcount = 0;
    }
}

// Ends the connection and returns the client to the disconnected state. A second call returns at
// once, so callers may use it without checking first.
void CL_Disconnect()
{
    if (cls.state == ca_disconnected)
        return;

    // The pointer is null until the variables are registered. The time must be above zero because
    // it divides: 600 frames in 20000 ms give 30.0 fps.
    if (timedemo && timedemo->value) {
        int ms = Sys_Milliseconds() - cl.timedemo_start;
        if (ms > 0)
            Com_Printf("%i frames, %3.1f seconds: %3.1f fps\n", cl.timedemo_frames, ms / 1000.0,
                       cl.timedemo_frames * 1000.0 / ms);
    }

    M_ForceMenuOff();
    SCR_EndLoadingPlaque();
    cls.connect_time = 0;
    if (cls.demorecording)
        CL_Stop_f();

    // Sent while the channel's state is still intact. The message is sent three times because
    // datagrams can be lost and nobody stays to repeat it; the command byte, the text and its
    // terminator take 12 of the 16 bytes.
    if (cls.state >= ca_connected) {
        byte     data[16];
        msgbuf_s msg;
        SZ_Init(&msg, data, sizeof(data));
        MSG_WriteByte(&msg, clc_stringcmd);
        MSG_WriteString(&msg, "disconnect");
        for (int i = 0; i < 3; i++)
            Netchan_Transmit(&cls.netchan, msg.cur_size, msg.data);
    }

    CL_ClearState();
    CL_clear_ignore_array();
    // The pointer must be cleared as well as closed: CL_Reconnect_f and CL_Changing_f do nothing
    // while it is set.
    if (cls.download) {
        fclose(cls.download);
        cls.download = nullptr;
    }
    cls.state = ca_disconnected;
}

// Does not return: the throw abandons the current frame, so work that must happen has to come
// before the call.
void CL_DisconnectCommon()
{
    CL_Drop();
    throw abortframe_s{ERR_DISCONNECT};
}

void CL_Disconnect_f()
{
    // The local server is shut down first, because the next call leaves by an exception.
    SV_Shutdown("Disconnected from server\n", false);
    CL_DisconnectCommon();
}

void CL_Connect_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("usage: connect <server>\n");
        return;
    }
    // Refuses a name that would not fit with its terminator, so the copy below never shortens it
    // into a different address.
    if (strlen(Cmd_Argv(1)) >= sizeof(cls.servername)) {
        Com_Printf("Bad server address\n");
        return;
    }
    // Kept as an own copy, so the name does not depend on the console's argument storage during
    // the shutdown calls that follow.
    std::string server = Cmd_Argv(1);
    if (Com_ServerState())
        SV_Shutdown("Server quit\n", false);
    else
        CL_Disconnect();

    NET_Config(true);
    // Covers the branch that shut down a local server; after the other branch it returns at once.
    // The state, name and time are set afterwards because disconnecting resets the state and time.
    CL_Disconnect();
    cls.state = ca_connecting;
    Q_strncpyz(cls.servername, server.c_str(), sizeof(cls.servername));
    cls.connect_time = -99999;
}

void CL_Reconnect_f()
{
    if (cls.download)
        return;
    // Still joining on an open channel: the channel is kept and the server is only asked to start
    // over with "new".
    if (cls.state == ca_connected) {
        S_StopAllSounds();
        CL_ClearMapVariants();
        Com_Printf("reconnecting...\n");
        CL_AddReliableCommand("new");
        return;
    }
    if (!cls.servername[0])
        return;
    if (cls.state == ca_active) {
        CL_Disconnect();
        // Set after CL_Disconnect, which zeroes it. Half the resend interval counts as already
        // passed, so the first challenge request goes out after the other half.
        cls.connect_time = static_cast<float>(cls.realtime - CL_RESEND_MSEC / 2);
    } else {
        cls.connect_time = -99999;
    }
    cls.state = ca_connecting;
    Com_Printf("reconnecting..\n");
}

// The server's word of a level change can be read after the client has let
// that server go; with no server to change for it would raise a plaque no
// level lowers.
void CL_Changing_f()
{
    if (cls.download || cls.state < ca_connected)
        return;
    if (cls.demorecording)
        CL_Stop_f();
    // An active client steps back to connected, so it is no longer treated as in the game while
    // the next map is prepared, but keeps its channel.
    cls.state = ca_connected;
    SCR_BeginLoadingPlaque();
    Com_Printf("\nChanging map...\n");
}

void CL_Rcon_f()
{
    if (!rcon_client_password->string[0]) {
        Com_Printf("You must set 'rcon_password' before issuing an rcon command.\n");
        return;
    }
    // Builds one line from the password and all arguments: password "x" and "status" give "rcon x
    // status " followed by the zero byte.
    std::string text = std::string("rcon ") + rcon_client_password->string;
    for (int i = 1; i < Cmd_Argc(); i++) {
        text += ' ';
        text += Cmd_Argv(i);
    }
    text += ' ';
    text.push_back(0);  // the length counts the terminator

    NET_Config(true);
    netaddr_s to;
    // A connected client always addresses its own server; rcon_address is used only without a
    // connection.
    if (cls.state >= ca_connected) {
        to = cls.netchan.remote_address;
    } else {
        if (!rcon_address->string[0]) {
            Com_Printf("You must either be connected, or set the 'rcon_address' cvar to issue rcon commands\n");
            return;
        }
        if (!NET_StringToAdr(rcon_address->string, &to)) {
            Com_Printf("Bad address\n");
            return;
        }
        ApplyDefaultPort(&to);
    }
    OpenQuery();  // the reply comes as "print"
    SendOutOfBand(to, text);
}

void CL_Packet_f()
{
    if (Cmd_Argc() != 3) {
        Com_Printf("packet <destination> <contents>\n");
        return;
    }
    NET_Config(true);
    netaddr_s to;
    if (!NET_StringToAdr(Cmd_Argv(1), &to)) {
        Com_Printf("Bad address\n");
        return;
    }
    ApplyDefaultPort(&to);
    std::string contents;
    for (const char *p = Cmd_Argv(2); *p; p++) {
        // A typed backslash and n become one newline byte, so the four characters a\nb are sent as
        // three bytes. Looking one ahead is fine at the end of the text, where it finds the
        // terminator.
        if (p[0] == '\\' && p[1] == 'n') {
            contents += '\n';
            p++;
        } else {
            contents += *p;
        }
    }
    OpenQuery();
    SendOutOfBand(to, contents);
}

void CL_PingServers_f()
{
    NET_Config(true);
    Com_Printf("pinging broadcast...\n");
    OpenQuery();
    std::string request = "info " + std::to_string(CL_PROTOCOL_VERSION);

    cvar_s *noudp = Cvar_Get("noudp", "0", CVAR_NOSET);
    // By default the UDP broadcast is sent, as noudp starts at 0, and the IPX one is not, as noipx
    // starts at 1.
    if (!noudp->value) {
        netaddr_s adr{};
        adr.kind = NA_BROADCAST;
        adr.port = BigShort(CL_DEFAULT_PORT);
        Netchan_OutOfBandPrint(NS_CLIENT, adr, "%s", request.c_str());
    }
    cvar_s *noipx = Cvar_Get("noipx", "1", CVAR_NOSET);
    if (!noipx->value) {
        netaddr_s adr{};
        adr.kind = NA_BROADCAST_IPX;
        adr.port = BigShort(CL_DEFAULT_PORT);
        Netchan_OutOfBandPrint(NS_CLIENT, adr, "%s", request.c_str());
    }
    // Asks the servers in the address book directly, since a broadcast does not reach beyond the
    // local network. Empty entries are skipped, and a bad one is reported without stopping the
    // rest.
    for (int i = 0; i < 16; i++) {
        const char *name = Cvar_VariableString(va("adr%i", i));
        if (!name[0])
            continue;
        Com_Printf("pinging %s...\n", name);
        netaddr_s adr;
        if (!NET_StringToAdr(name, &adr)) {
            Com_Printf("Bad address: %s\n", name);
            continue;
        }
        ApplyDefaultPort(&adr);
        Netchan_OutOfBandPrint(NS_CLIENT, adr, "%s", request.c_str());
    }
}
