// Demo recording: "record" writes a header that lets a server replay the
// level from the start (server data, configstrings, baselines, a precache
// that begins nothing), then every whole server message, each a 32-bit
// length and the message without its channel header; "stop" ends the file
// with a length of -1. Names are bare names: demos stay in the user folder.
#include "cl_local.h"
#include "qcommon/fx_api.h"
#include "qcommon/msg_ents.h"

#include <cstring>

namespace {

constexpr int      DEMO_HEADER_BYTES = 8;  // the channel's sequence words, not recorded
constexpr uint32_t DEMO_SERVERCOUNT_OFFSET = 0x10000;
constexpr int      DEMO_END = -1;
// Room kept in a header block for one more configstring or baseline.
constexpr int CONFIGSTRING_ROOM = 32;
constexpr int BASELINE_ROOM = 64;

safefile_s demo_out;  // the demo being recorded, under its temporary name

void WriteLength(int length)
{
    const byte le[4] = {static_cast<byte>(length), static_cast<byte>(length >> 8), static_cast<byte>(length >> 16),
                        static_cast<byte>(length >> 24)};
    cls.demo_write_ok &= fwrite(le, 1, sizeof(le), cls.demofile) == sizeof(le);
}

void WriteBlock(const byte *data, int length)
{
    WriteLength(length);
    if (length > 0)
        cls.demo_write_ok &= fwrite(data, 1, static_cast<size_t>(length), cls.demofile) == static_cast<size_t>(length);
}

void FlushBlock(msgbuf_s *buf)
{
    WriteBlock(buf->data, buf->cur_size);
    SZ_Clear(buf);
}

void WriteHeader()
{
    byte     data[MAX_MSGLEN];
    msgbuf_s buf;
    SZ_Init(&buf, data, sizeof(data));
    SZ_SETPLACE("client/cl_demo", __LINE__);

    MSG_WriteByte(&buf, svc_serverdata);
    MSG_WriteLong(&buf, CL_PROTOCOL_VERSION);
    // The spawn count may use all 31 bits: the offset wraps rather than overflows.
    MSG_WriteLong(&buf, static_cast<int>(static_cast<uint32_t>(cl.servercount) + DEMO_SERVERCOUNT_OFFSET));
    MSG_WriteByte(&buf, 1);  // played back as an attract loop
    MSG_WriteString(&buf, cl.gamedir);
    MSG_WriteByte(&buf, cl.server_deathmatch);  // the byte as the live server sent it
    MSG_WriteString(&buf, fxe.client_string ? fxe.client_string : server_side_client_string);
    MSG_WriteShort(&buf, cl.playernum);
    MSG_WriteString(&buf, cl.configstrings[CS_NAME]);

    for (int i = 0; i < MAX_CONFIGSTRINGS; i++) {
        const char *text = cl.configstrings[i];
        int         len = static_cast<int>(strnlen(text, MAX_CONFIGSTRING_CHARS - 1));
        if (!len)
            continue;
        if (buf.cur_size + len + CONFIGSTRING_ROOM > buf.max_size)
            FlushBlock(&buf);
        MSG_WriteByte(&buf, svc_configstring);
        MSG_WriteShort(&buf, i);
        SZ_Write(&buf, text, len);
        MSG_WriteByte(&buf, 0);
    }

    const entstate_s nullstate = CL_BlankEntityState();
    for (int i = 1; i < MAX_NETWORKABLE_EDICTS; i++) {
        entstate_s base = cl_entities[i].baseline;
        if (!base.modelindex && !(base.effect_flags & (EF_ALWAYS_ADDTOVIEW | EF_WORLD_EFFECTS)))
            continue;
        memset(&base.effect_buffer, 0, sizeof(base.effect_buffer));
        base.entity_number = static_cast<short>(i);
        if (buf.cur_size + BASELINE_ROOM > buf.max_size)
            FlushBlock(&buf);
        MSG_WriteByte(&buf, svc_spawnbaseline);
        MSG_WriteDeltaEntity(&nullstate, &base, &buf, true);
    }

    MSG_WriteByte(&buf, svc_stufftext);
    MSG_WriteString(&buf, "precache -1\n");
    FlushBlock(&buf);
}

}  // namespace

// Asks the server for its persistent effects again, so the demo holds them.
void CL_StartDemo()
{
    SZ_SETPLACE("client/cl_demo", __LINE__);
    MSG_WriteByte(&cls.netchan.message, clc_reset_persistent);
}

void CL_Record_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("record <demoname>\n");
        return;
    }
    if (cls.demorecording) {
        Com_Printf("Allready recording.\n");
        return;
    }
    if (cls.state != ca_active) {
        Com_Printf("You must be in a level to record.\n");
        return;
    }
    const char *name = Cmd_Argv(1);
    if (!CL_BareName(name)) {
        Com_Printf("Bad demo name: a demo is a bare name in the demos folder.\n");
        return;
    }
    char path[MAX_OSPATH];
    if (snprintf(path, sizeof(path), "%s/demos/%s.vqd", FS_Userdir(), name) >= static_cast<int>(sizeof(path))) {
        Com_Printf("Bad demo name: the path is too long.\n");
        return;
    }

    Com_Printf("recording to %s.\n", path);
    FS_CreatePath(path);
    if (!FS_SafeOpen(&demo_out, path))
        return;
    cls.demofile = demo_out.file;
    CL_StartDemo();
    cls.demorecording = true;
    cls.demo_write_ok = true;
    cls.demowaiting = true;
    WriteHeader();
}

void CL_Stop_f()
{
    if (!cls.demorecording) {
        Com_Printf("Not recording a demo.\n");
        return;
    }
    WriteLength(DEMO_END);
    cls.demofile = nullptr;
    cls.demorecording = false;
    cls.demowaiting = false;
    // the demo takes its name only once its end marker is safely written
    if (cls.demo_write_ok) {
        FS_SafeCommit(&demo_out);
    } else {
        Com_Printf("Couldn't write %s.\n", demo_out.path);
        FS_SafeAbandon(&demo_out);
    }
    Com_Printf("Stopped demo.\n");
}

void CL_WriteDemoMessage()
{
    if (!cls.demorecording || cls.demowaiting || net_message.cur_size < DEMO_HEADER_BYTES)
        return;
    WriteBlock(net_message.data + DEMO_HEADER_BYTES, net_message.cur_size - DEMO_HEADER_BYTES);
}
