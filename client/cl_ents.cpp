// Entity deltas as the server writes them, and the snapshot hook that reads a
// whole frame (player state, packet entities) so that the message stays in
// step until snapshots are kept. Every count and number from the wire is
// checked before it indexes anything; a short message fails once, at the end.
#include "cl_local.h"
#include "qcommon/msg_ents.h"

#include <cstring>
#include <iterator>

namespace {

msgbuf_s *const msg = &net_message;

bool Bit(const byte *bits, int n) { return (bits[n >> 3] & (1 << (n & 7))) != 0; }

uint32_t ReadSized(const byte *bits, int low, int high, uint32_t old)
{
    bool lo = Bit(bits, low), hi = Bit(bits, high);
    if (lo && hi)
        return static_cast<uint32_t>(MSG_ReadLong(msg));
    if (lo)
        return static_cast<uint32_t>(MSG_ReadByte(msg));
    if (hi)
        return static_cast<uint16_t>(MSG_ReadShort(msg));
    return old;
}

void Skip(int count) { msg->read_pos += count > 0 ? count : 0; }

// The player-state fields in the order the server writes them, with their
// widths; -1 marks the ones that need reading to know their length.
struct psfield_s {
    int bit;
    int bytes;
};

constexpr int PS_MASK_BYTES = 3;
constexpr int PS_FIELD_BYTES = 17;
constexpr int PS_STATS_BIT = 73;
constexpr int PS_INVENTORY_BIT = 34;
constexpr int PS_NORMAL_BIT = 11;  // with bit 12: three floats follow
constexpr int PS_FRAMES_BIT = 1;   // with bit 2: a second short follows
constexpr int PS_LEVEL_TIME = -2;  // always sent

const psfield_s ps_fields_head[] = {
    {16, 1}, {3, 4}, {4, 2}, {5, 4}, {6, 2}, {17, 1}, {18, 1}, {19, 1}, {20, 2}, {21, 6}, {125, 6},
    {0, 6}, {22, 6}, {23, 6}, {24, 4}, {25, 2}, {26, 6}, {27, 1}, {28, 1}, {10, 2}, {30, 1}, {29, 4},
    {31, 2}, {32, 2},
};
const psfield_s ps_fields_tail[] = {
    {35, 1}, {PS_NORMAL_BIT, -1}, {36, 1}, {37, 4}, {39, 4}, {38, 4}, {40, 4}, {41, 4}, {42, 4},
    {43, 4}, {44, 4}, {7, 4}, {45, 4}, {46, 4}, {47, 1}, {48, 4}, {72, 4}, {14, 1}, {8, 1},
    {PS_FRAMES_BIT, -1}, {49, 1}, {50, 1}, {15, 1}, {9, 1}, {51, 1}, {52, 1}, {53, 1}, {54, 1},
    {55, 1}, {56, 1}, {57, 1}, {58, 1}, {59, 1}, {68, 1}, {60, 1}, {61, 1}, {62, 1}, {63, 1},
    {124, 1}, {64, 1}, {65, 1}, {66, 2}, {67, 4}, {69, 4}, {70, 4}, {PS_LEVEL_TIME, 4}, {13, 4},
    {126, 4}, {127, 4}, {71, 4}, {128, 1}, {122, 1}, {123, 4},
};

void SkipFields(const byte *bits, const psfield_s *fields, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        const psfield_s &f = fields[i];
        if (f.bit == PS_LEVEL_TIME)
            Skip(f.bytes);
        else if (f.bit == PS_NORMAL_BIT)
            Skip(Bit(bits, 11) && Bit(bits, 12) ? 12 : 0);
        else if (f.bit == PS_FRAMES_BIT)
            Skip(Bit(bits, 1) ? (Bit(bits, 2) ? 4 : 2) : 0);
        else if (Bit(bits, f.bit))
            Skip(f.bytes);
    }
}

void SkipPlayerstate()
{
    byte bits[PS_FIELD_BYTES] = {};
    int  mask = 0;
    for (int i = 0; i < PS_MASK_BYTES; i++)
        mask |= (MSG_ReadByte(msg) & 0xff) << (8 * i);
    for (int i = 0; i < PS_FIELD_BYTES; i++)
        if (mask & (1 << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));

    SkipFields(bits, ps_fields_head, std::size(ps_fields_head));
    for (int i = 0; i < MAX_STATS; i++)
        if (Bit(bits, PS_STATS_BIT + i))
            Skip(2);
    if (Bit(bits, 33))
        Skip(12);
    if (Bit(bits, PS_INVENTORY_BIT)) {
        int count = MSG_ReadByte(msg);
        Skip(count * 2);
    }
    SkipFields(bits, ps_fields_tail, std::size(ps_fields_tail));
}

void SkipPacketEntities()
{
    // Every entity costs bytes, so a list longer than the numbers allow is
    // a broken one.
    for (int n = 0; n <= MAX_NETWORKABLE_EDICTS; n++) {
        byte bits[5];
        int  number = CL_ParseEntityBits(bits);
        if (msg->read_pos > msg->cur_size)
            return;
        if (!number)
            return;
        if (number < 0 || number >= MAX_NETWORKABLE_EDICTS)
            Com_Error(ERR_DROP, "CL_ParseFrame: bad entity number %i", number);
        if (Bit(bits, U_REMOVE))
            continue;
        entstate_s scratch;
        CL_ParseDelta(&cl_entities[number].baseline, &scratch, number, bits);
    }
    Com_Error(ERR_DROP, "CL_ParseFrame: too many packet entities");
}

}  // namespace

entstate_s CL_BlankEntityState()
{
    entstate_s s;
    memset(&s, 0, sizeof(s));
    s.skeleton_type = s.root_joint = s.second_frame = -1;
    return s;
}

int CL_ParseEntityBits(byte bits[5])
{
    memset(bits, 0, 5);
    int presence = MSG_ReadByte(msg);
    if (presence < 0)
        return -1;
    for (int i = 0; i < 5; i++)
        if (presence & (1 << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));
    return Bit(bits, U_NUMBER16) ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
}

void CL_ParseDelta(const entstate_s *from, entstate_s *to, int number, const byte bits[5])
{
    *to = *from;
    to->entity_number = static_cast<short>(number);
    memset(&to->effect_buffer, 0, sizeof(to->effect_buffer));

    if (Bit(bits, U_MODEL))
        to->modelindex = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, U_BMODEL))
        MSG_ReadPos(msg, to->brush_center);
    if (Bit(bits, U_FRAME8))
        to->frame = static_cast<short>(MSG_ReadByte(msg));
    else if (Bit(bits, U_FRAME16))
        to->frame = static_cast<short>(MSG_ReadShort(msg));
    to->skinnum = ReadSized(bits, U_SKIN8, U_SKIN16, to->skinnum);
    if (Bit(bits, U_CLIENTNUM))
        to->client_index = static_cast<short>(MSG_ReadByte(msg));
    if (Bit(bits, U_SCALE))
        to->scale = MSG_ReadByte(msg) * 0.01f;
    to->effect_flags = ReadSized(bits, U_EFFECTS8, U_EFFECTS16, to->effect_flags);
    to->render_flags = ReadSized(bits, U_RENDERFX8, U_RENDERFX16, to->render_flags);
    if (Bit(bits, U_ORIGIN12)) {
        to->origin[0] = MSG_ReadCoord(msg);
        to->origin[1] = MSG_ReadCoord(msg);
    }
    if (Bit(bits, U_ORIGIN3))
        to->origin[2] = MSG_ReadCoord(msg);
    for (int i = 0; i < 3; i++)
        if (Bit(bits, U_ANGLE1 + i))
            to->angles[i] = MSG_ReadAngle(msg);
    if (Bit(bits, U_OLDORIGIN))
        MSG_ReadPos(msg, to->prev_origin);
    if (Bit(bits, U_SOUND)) {
        to->loop_sound = static_cast<byte>(MSG_ReadByte(msg));
        to->loop_sound_data = static_cast<byte>(MSG_ReadByte(msg));
    }
    if (Bit(bits, U_SOLID))
        to->bbox_packed = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, U_FM_INFO)) {
        int mask = MSG_ReadByte(msg) & 0xff;
        if (mask & 0x80)
            mask |= (MSG_ReadByte(msg) & 0xff) << 8;
        for (int n = 1; n < MAX_MESH_NODES; n++) {
            int bit = n < 8 ? 1 << (n - 1) : 1 << n;
            if (!(mask & bit))
                continue;
            meshnode_s &node = to->mesh_nodes[n];
            int         f = MSG_ReadByte(msg) & 0xff;
            if (f & MNF_FRAME) {
                int frame = MSG_ReadByte(msg) & 0xff;
                if (f & MNF_FRAME16)
                    frame |= (MSG_ReadByte(msg) & 0xff) << 8;
                node.frame = frame;
            }
            for (int c = 0; c < 4; c++)
                if (f & (MNF_COLOR_R << c))
                    node.color[c] = static_cast<byte>(MSG_ReadByte(msg));
            if (f & MNF_FLAGS)
                node.flags = static_cast<byte>(MSG_ReadByte(msg));
            if (f & MNF_SKIN)
                node.skin = MSG_ReadByte(msg) & 0xff;
        }
    }
    if (Bit(bits, U_CLIENT_EFFECTS)) {
        // the effects of an entity go to the effects library with snapshots
        int count = MSG_ReadByte(msg);
        int length = count & 0x80 ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
        if (length < 0 && msg->read_pos <= msg->cur_size)
            Com_Error(ERR_DROP, "CL_ParseDelta: negative effect length %i", length);
        Skip(length);
    }
    if (Bit(bits, U_JOINTED)) {
        // Joint angles move skeletons, which come later; a joint costs at
        // least two bytes, so the walk ends with the message at the latest.
        while (msg->read_pos < msg->cur_size) {
            int flags = MSG_ReadByte(msg);
            if (flags <= 0)
                break;
            MSG_ReadByte(msg);  // joint
            for (int axis = 0; axis < 3; axis++)
                if (flags & (1 << axis))
                    MSG_ReadByte(msg);
        }
    }
    if (Bit(bits, U_SECONDFRAME))
        to->second_frame = static_cast<short>(MSG_ReadShort(msg));
    for (int c = 0; c < 4; c++)
        if (Bit(bits, U_COLOR_R + c))
            to->color[c] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, U_ABSLIGHT))
        for (int i = 0; i < 3; i++)
            to->absLight[i] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, U_USAGE_COUNT))
        to->reuse_count = static_cast<byte>(MSG_ReadByte(msg));
}

void CL_ParseFrame()
{
    int serverframe = MSG_ReadLong(msg);
    if (MSG_ReadLong(msg) <= 0)  // not a delta: a demo can start here
        cls.demowaiting = false;
    int area_bytes = MSG_ReadByte(msg);
    if (area_bytes < 0 || area_bytes > MAX_MAP_AREAS / 8)
        Com_Error(ERR_DROP, "CL_ParseFrame: bad area byte count %i", area_bytes);
    Skip(area_bytes);

    if (MSG_ReadByte(msg) != svc_playerinfo)
        Com_Error(ERR_DROP, "CL_ParseFrame: not playerinfo");
    SkipPlayerstate();
    if (MSG_ReadByte(msg) != svc_packetentities)
        Com_Error(ERR_DROP, "CL_ParseFrame: not packetentities");
    SkipPacketEntities();
    if (msg->read_pos > msg->cur_size)
        Com_Error(ERR_DROP, "CL_ParseFrame: frame cut short");

    cl.serverframe = serverframe;
    cl.servertime = static_cast<int>(static_cast<unsigned>(serverframe) * 100u);
    cl.frames_read++;
}
