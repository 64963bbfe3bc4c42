// Demo playback: a recorded demo is a run of blocks, each a 32-bit length
// and that many bytes of server message, ended by a length of -1 or by the
// end of the file. The file is outside data: every length is checked before
// a byte of the block is read, and a short file just ends the demo.
#include "server.h"

#include <cstring>

namespace {

// Bytes left of the demo: a demo inside a pack ends where its entry ends.
int demo_left;

bool ReadBytes(void *out, int length)
{
    if (!sv.demo_file || length > demo_left)
        return false;
    if (fread(out, 1, static_cast<size_t>(length), sv.demo_file) != static_cast<size_t>(length))
        return false;
    demo_left -= length;
    return true;
}

}  // namespace

void SV_BeginDemoserver()
{
    if (sv.demo_file)
        return;  // a second client joins the stream already playing
    char path[MAX_OSPATH];
    Com_sprintf(path, sizeof(path), "demos/%s", sv.name);
    demo_left = FS_FOpenFile(path, &sv.demo_file);
    if (!sv.demo_file)
        Com_Error(ERR_DROP, "Couldn't open %s\n", path);
}

void SV_DemoCompleted()
{
    if (sv.demo_file) {
        fclose(sv.demo_file);
        sv.demo_file = nullptr;
    }
    SV_Nextserver();
}

bool SV_ReadDemoBlock(byte *buf, int *length)
{
    *length = 0;
    if (sv_paused->value)
        return true;

    byte header[4];
    if (!ReadBytes(header, sizeof(header))) {
        SV_DemoCompleted();
        return false;
    }
    int msglen = static_cast<int>(static_cast<uint32_t>(header[0]) | static_cast<uint32_t>(header[1]) << 8 |
                                  static_cast<uint32_t>(header[2]) << 16 | static_cast<uint32_t>(header[3]) << 24);
    if (msglen == -1) {
        SV_DemoCompleted();
        return false;
    }
    if (msglen < 0 || msglen > MAX_MSGLEN)
        Com_Error(ERR_DROP, "SV_SendClientMessages: msglen > MAX_MSGLEN");
    if (!ReadBytes(buf, msglen)) {
        SV_DemoCompleted();
        return false;
    }
    *length = msglen;
    return true;
}
