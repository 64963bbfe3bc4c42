// The readers of entity deltas and player states, written from the wire
// layout alone so that they check the server's writers.
#include "testclient.h"

#include <cstring>

namespace testclient {

namespace {

// Rebuilds entity states and player states from delta-coded messages: a copy of an older state is
// overwritten by the fields whose header bits are set. Header bits are numbered across the header
// bytes, low bit first, so bit 30 is bit 6 of byte 3. For an entity, ReadEntityBits must run
// first, and its bits and number are then handed to ReadDeltaEntity; ReadPlayerstate reads its own
// header. Fields carry no tags or lengths, so the order of the reads is the wire format, and one
// read missed or misplaced shifts what follows it.
bool Bit(const byte *bits, int n) { return (bits[n >> 3] & (1 << (n & 7))) != 0; }

// Two header bits choose the width of one unsigned field: both set means four bytes, low alone one
// byte, high alone two bytes. With neither set nothing is read and the old value stands. The
// two-byte case goes through uint16_t so that 0x8000 becomes 32768 and is not sign-extended.
uint32_t ReadSized(msgbuf_s *msg, const byte *bits, int low, int high, uint32_t old)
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

void ReadAngles16(msgbuf_s *msg, vec3_t v)
{
    for (int i = 0; i < 3; i++)
        v[i] = MSG_ReadAngle16(msg);
}

void ReadShorts(msgbuf_s *msg, short *v, int n)
{
    for (int i = 0; i < n; i++)
        v[i] = static_cast<short>(MSG_ReadShort(msg));
}

}  // namespace

// The first byte tells which of the five header bytes follow: a presence of 0x05 means bytes 0 and
// 2 are on the wire. Absent bytes stay zero, so their bits read as unset.
int ReadEntityBits(msgbuf_s *msg, byte bits[5])
{
    memset(bits, 0, 5);
    int presence = MSG_ReadByte(msg);
    // A message that has run out gives 0, the same as the end of a list, so a caller has to
    // compare read_pos with cur_size to tell the two apart.
    if (presence < 0)
        return 0;
    for (int i = 0; i < 5; i++)
        if (presence & (1 << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));
    // Bit 30 widens the entity number to two bytes; the mask keeps numbers above 32767 positive.
    return Bit(bits, 30) ? MSG_ReadShort(msg) & 0xffff : MSG_ReadByte(msg);
}

void ReadDeltaEntity(msgbuf_s *msg, const entstate_s *from, entstate_s *to, int number, const byte bits[5],
                     delta_extras_s *extras)
{
    *to = *from;
    to->entity_number = static_cast<short>(number);
    // The effect buffer is not inherited from the older state; effects that came with this delta
    // go to extras instead.
    memset(&to->effect_buffer, 0, sizeof(to->effect_buffer));

    if (Bit(bits, 22))
        to->modelindex = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 31))
        MSG_ReadPos(msg, to->brush_center);
    // Bit 0 wins over bit 1, so a frame is read once, as one byte or as two.
    if (Bit(bits, 0))
        to->frame = static_cast<short>(MSG_ReadByte(msg));
    else if (Bit(bits, 1))
        to->frame = static_cast<short>(MSG_ReadShort(msg));
    to->skinnum = ReadSized(msg, bits, 20, 21, to->skinnum);
    if (Bit(bits, 32))
        to->client_index = static_cast<short>(MSG_ReadByte(msg));
    // Scale travels in hundredths: a byte of 150 gives 1.5.
    if (Bit(bits, 23))
        to->scale = MSG_ReadByte(msg) * 0.01f;
    to->effect_flags = ReadSized(msg, bits, 8, 9, to->effect_flags);
    to->render_flags = ReadSized(msg, bits, 10, 11, to->render_flags);
    // X and Y share one bit and arrive together, while Z has its own.
    if (Bit(bits, 2)) {
        to->origin[0] = MSG_ReadCoord(msg);
        to->origin[1] = MSG_ReadCoord(msg);
    }
    if (Bit(bits, 3))
        to->origin[2] = MSG_ReadCoord(msg);
    for (int i = 0; i < 3; i++)
        if (Bit(bits, 4 + i))
            to->angles[i] = MSG_ReadAngle(msg);
    if (Bit(bits, 28))
        MSG_ReadPos(msg, to->prev_origin);
    if (Bit(bits, 24)) {
        to->loop_sound = static_cast<byte>(MSG_ReadByte(msg));
        to->loop_sound_data = static_cast<byte>(MSG_ReadByte(msg));
    }
    if (Bit(bits, 25))
        to->bbox_packed = static_cast<short>(MSG_ReadShort(msg));
    // Mesh nodes have a mask of one or two bytes. Bit 7 of the first byte only says that a second
    // byte follows, so nodes 1 to 7 use bits 0 to 6 and nodes from 8 up use the bit of their own
    // number. Bytes 0x81 and 0x01 make the mask 0x181, which names nodes 1 and 8. Node 0 has no
    // bit and keeps its old value.
    if (Bit(bits, 13)) {
        int mask = MSG_ReadByte(msg) & 0xff;
        if (mask & 0x80)
            mask |= (MSG_ReadByte(msg) & 0xff) << 8;
        for (int n = 1; n < MAX_MESH_NODES; n++) {
            int bit = n < 8 ? 1 << (n - 1) : 1 << n;
            if (!(mask & bit))
                continue;
            meshnode_s &node = to->mesh_nodes[n];
            int         f = MSG_ReadByte(msg);
            // Flag 0x2 widens the frame to two bytes and counts only together with 0x1.
            if (f & 0x1) {
                int frame = MSG_ReadByte(msg);
                if (f & 0x2)
                    frame |= MSG_ReadByte(msg) << 8;
                node.frame = frame;
            }
            // Flags 0x4, 0x8, 0x10 and 0x20 each announce one colour byte, so a single channel can
            // change alone.
            for (int c = 0; c < 4; c++)
                if (f & (0x4 << c))
                    node.color[c] = static_cast<byte>(MSG_ReadByte(msg));
            if (f & 0x40)
                node.flags = static_cast<byte>(MSG_ReadByte(msg));
            if (f & 0x80)
                node.skin = MSG_ReadByte(msg);
        }
    }
    // The low seven bits of the first byte count the effects, and its top bit makes the block
    // length a short instead of a byte. A first byte of 0x83 means three effects, with a two-byte
    // length next.
    if (Bit(bits, 12)) {
        int               c = MSG_ReadByte(msg);
        int               length = (c & 0x80) ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
        std::vector<byte> data(length > 0 ? length : 0);
        // The block is taken off the message even when extras is null, since the joints and later
        // fields follow it.
        if (!data.empty())
            MSG_ReadData(msg, data.data(), length);
        if (extras) {
            extras->effect_count = c & 0x7f;
            extras->effects = std::move(data);
        }
    }
    // The joint list ends at a zero flags byte. The test for zero or less also stops at the -1 of
    // an exhausted message, and the guard caps the list at 256 entries.
    if (Bit(bits, 26)) {
        for (int guard = 0; guard < 256; guard++) {
            int flags = MSG_ReadByte(msg);
            if (flags <= 0)
                break;
            joint_update_s j{};
            j.flags = flags;
            j.joint = MSG_ReadByte(msg);
            // Axes without a flag stay zero from the initialiser; they do not take an earlier
            // angle.
            for (int axis = 0; axis < 3; axis++)
                if (flags & (1 << axis))
                    j.angles[axis] = static_cast<byte>(MSG_ReadByte(msg));
            if (extras)
                extras->joints.push_back(j);
        }
    }
    if (Bit(bits, 7))
        to->second_frame = static_cast<short>(MSG_ReadShort(msg));
    for (int c = 0; c < 4; c++)
        if (Bit(bits, 16 + c))
            to->color[c] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 27))
        for (int i = 0; i < 3; i++)
            to->absLight[i] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 29))
        to->reuse_count = static_cast<byte>(MSG_ReadByte(msg));
}

void ReadPlayerstate(msgbuf_s *msg, const playerstate_s *from, playerstate_s *to)
{
    *to = *from;
    // Inventory changes belong to one message, so the count copied from the older state is dropped
    // before bit 34 can set a new one.
    to->inventory_change_count = 0;

    byte bits[17] = {};
    // A three-byte mask, low byte first, tells which of the 17 header bytes are present. The loop
    // looks at mask bits 0 to 16 only, and header bytes left out stay zero.
    int  mask = MSG_ReadByte(msg);
    mask |= MSG_ReadByte(msg) << 8;
    mask |= MSG_ReadByte(msg) << 16;
    for (int i = 0; i < 17; i++)
        if (mask & (1 << i))
            bits[i] = static_cast<byte>(MSG_ReadByte(msg));

    pmove_state_s &p = to->pmove;
    if (Bit(bits, 16))
        p.move_kind = MSG_ReadByte(msg);
    if (Bit(bits, 3)) {
        p.origin[0] = static_cast<short>(MSG_ReadShort(msg));
        p.origin[1] = static_cast<short>(MSG_ReadShort(msg));
    }
    if (Bit(bits, 4))
        p.origin[2] = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 5)) {
        p.velocity[0] = static_cast<short>(MSG_ReadShort(msg));
        p.velocity[1] = static_cast<short>(MSG_ReadShort(msg));
    }
    if (Bit(bits, 6))
        p.velocity[2] = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 17))
        p.move_time = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 18))
        p.move_flags = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 19))
        p.swim_flags = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 20))
        p.gravity = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 21))
        ReadShorts(msg, p.angle_offsets, 3);
    // Bit 125 is read here, right after bit 21: the place on the wire is set by the order of the
    // fields, not by the bit numbers.
    if (Bit(bits, 125))
        ReadShorts(msg, p.camera_angle_offsets, 3);
    if (Bit(bits, 0))
        ReadAngles16(msg, to->view_angles);
    if (Bit(bits, 22))
        ReadAngles16(msg, to->remote_view_angles);
    if (Bit(bits, 23))
        for (int i = 0; i < 3; i++)
            to->remote_view_origin[i] = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 24))
        to->remote_id = MSG_ReadLong(msg);
    if (Bit(bits, 25))
        to->view_height = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 26))
        ReadAngles16(msg, to->extra_angles);
    if (Bit(bits, 27))
        to->fov = static_cast<float>(MSG_ReadByte(msg));
    if (Bit(bits, 28))
        to->view_flags = MSG_ReadByte(msg);
    if (Bit(bits, 10))
        to->view_word = MSG_ReadShort(msg);
    if (Bit(bits, 30))
        to->view_byte = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 29))
        to->fog_density = MSG_ReadFloat(msg);
    if (Bit(bits, 31))
        to->view_short_1 = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 32))
        to->view_short_2 = static_cast<short>(MSG_ReadShort(msg));
    // Each stat has its own bit from 73 up; stat 4 is bit 77, which is bit 5 of header byte 9.
    for (int i = 0; i < MAX_STATS; i++)
        if (Bit(bits, 73 + i))
            to->stats[i] = static_cast<short>(MSG_ReadShort(msg));
    // Box corners travel in eighths of a unit: a short of -128 gives -16.0. The three minimums
    // come before the three maximums.
    if (Bit(bits, 33)) {
        for (int i = 0; i < 3; i++)
            to->bbox_mins[i] = MSG_ReadShort(msg) * 0.125f;
        for (int i = 0; i < 3; i++)
            to->bbox_maxs[i] = MSG_ReadShort(msg) * 0.125f;
    }
    if (Bit(bits, 34)) {
        int count = MSG_ReadByte(msg);
        // A count of -1 from an exhausted message becomes zero, so the loop below does not run.
        to->inventory_change_count = static_cast<byte>(count < 0 ? 0 : count);
        for (int i = 0; i < to->inventory_change_count; i++) {
            to->inventory_change_index[i] = static_cast<byte>(MSG_ReadByte(msg));
            to->inventory_change_value[i] = static_cast<byte>(MSG_ReadByte(msg));
        }
    }
    if (Bit(bits, 35))
        to->on_ground = static_cast<byte>(MSG_ReadByte(msg));
    // The ground normal is never inherited. Bits 11 and 12 together bring three floats, bit 11
    // alone means a zero vector, and without bit 11 it is straight up, whatever the older state
    // held.
    if (Bit(bits, 11) && Bit(bits, 12)) {
        for (int i = 0; i < 3; i++)
            to->ground_normal[i] = MSG_ReadFloat(msg);
    } else if (Bit(bits, 11)) {
        VectorClear(to->ground_normal);
    } else {
        VectorSet(to->ground_normal, 0, 0, 1);
    }
    // The byte lands in bits 16 to 23 and the other bits become zero: 3 gives 0x30000.
    if (Bit(bits, 36))
        to->mirror_flags = MSG_ReadByte(msg) << 16;
    if (Bit(bits, 37))
        to->ground_surface_flags = MSG_ReadLong(msg);
    // Bit 39 is read before bit 38; swapping these two would exchange the values whenever both are
    // sent.
    if (Bit(bits, 39))
        to->water_contents = MSG_ReadLong(msg);
    if (Bit(bits, 38))
        to->water_depth = MSG_ReadLong(msg);
    float           *mirrors[8] = {&to->mirror_01, &to->mirror_02, &to->mirror_03, &to->mirror_04,
                                   &to->mirror_05, &to->mirror_06, &to->mirror_07, &to->mirror_08};
    // The sixth float is announced by bit 7, out of line with its neighbours, so the bits need a
    // table and not a base plus an index.
    static const int mirror_bits[8] = {40, 41, 42, 43, 44, 7, 45, 46};
    for (int i = 0; i < 8; i++)
        if (Bit(bits, mirror_bits[i]))
            *mirrors[i] = MSG_ReadFloat(msg);
    if (Bit(bits, 47))
        to->player_flags = MSG_ReadByte(msg);
    if (Bit(bits, 48))
        to->entity_flags = MSG_ReadLong(msg);
    if (Bit(bits, 72))
        to->vertical_velocity = MSG_ReadFloat(msg);
    if (Bit(bits, 14))
        to->mirror_10 = MSG_ReadByte(msg);
    if (Bit(bits, 8))
        to->mirror_11 = MSG_ReadByte(msg);
    if (Bit(bits, 1)) {
        to->lower_frame = MSG_ReadShort(msg);
        // Without bit 2 the upper frame is set equal to the lower one, not left at its old value.
        // Bit 2 has no effect unless bit 1 is set.
        to->upper_frame = Bit(bits, 2) ? MSG_ReadShort(msg) : to->lower_frame;
    }
    if (Bit(bits, 49))
        to->upper_idle = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 50))
        to->lower_idle = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 15))
        to->upper_sequence = MSG_ReadByte(msg);
    if (Bit(bits, 9))
        to->lower_sequence = MSG_ReadByte(msg);
    byte *items[4] = {&to->item_index_1, &to->item_index_2, &to->item_index_3, &to->item_index_4};
    for (int i = 0; i < 4; i++)
        if (Bit(bits, 51 + i))
            *items[i] = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 55))
        to->weapon_ready_kind = MSG_ReadByte(msg);
    if (Bit(bits, 56))
        to->switch_to_ready_kind = MSG_ReadByte(msg);
    if (Bit(bits, 57))
        to->item_index_5 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 58))
        to->weapon_ammo_index = MSG_ReadByte(msg);
    if (Bit(bits, 59))
        to->defence_ammo_index = MSG_ReadByte(msg);
    if (Bit(bits, 68))
        to->mirror_16 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 60))
        to->armour_kind = MSG_ReadByte(msg);
    if (Bit(bits, 61))
        to->bow_kind = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 62))
        to->staff_level = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 63))
        to->mirror_21 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 124))
        to->mirror_22 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 64))
        to->mirror_23 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 65))
        to->mirror_24 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 66))
        to->mirror_25 = static_cast<short>(MSG_ReadShort(msg));
    if (Bit(bits, 67))
        to->mirror_26 = MSG_ReadLong(msg);
    if (Bit(bits, 69))
        to->dead_state = MSG_ReadLong(msg);
    if (Bit(bits, 70))
        to->ideal_yaw = MSG_ReadFloat(msg);
    // This float has no header bit and is present in every player state. Making it conditional
    // would shift the reads after it.
    to->level_time = MSG_ReadFloat(msg);
    if (Bit(bits, 13))
        to->mirror_27 = MSG_ReadFloat(msg);
    if (Bit(bits, 126))
        to->powerup_end_time = MSG_ReadFloat(msg);
    if (Bit(bits, 127))
        to->mirror_29 = MSG_ReadFloat(msg);
    if (Bit(bits, 71))
        to->deathmatch_flags = MSG_ReadLong(msg);
    if (Bit(bits, 128))
        to->mirror_17 = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 122))
        to->cinematic_freeze = static_cast<byte>(MSG_ReadByte(msg));
    if (Bit(bits, 123))
        to->players_in_view = MSG_ReadLong(msg);
}

}  // namespace testclient
