// The prediction block: the playerinfo fields the game copies into the
// player state, checked as the bytes they put on the wire against captures.
#include "game/play_fixture.h"
#include "qcommon/cmodel.h"
#include "qcommon/msg_pstate.h"
#include "support/made_up.h"

#include <cstdio>
#include <string>

using nvtest::Hex;
using nvtest::Lcg;
using nvtest::PlayTest;

namespace {

using PredictionBlock = PlayTest;

surface_s ground{"ground", 0x1234, 0};

item_s *SomeItem(Lcg &r)
{
    int n = static_cast<int>(pe->p_num_items);
    return r.Below(4) == 0 || n < 2 ? nullptr : pe->GetItemByIndex(1 + r.Below(n - 1));
}

// Case i: every field the block reads holds a made-up value.
void FillRecord(int i, edict_s *ent)
{
    Lcg           r{static_cast<uint32_t>(0x7f4a7c15u * (i + 1))};
    playerinfo_s &pi = ent->client->playerinfo;
    clientpers_s &p = pi.persistent;
    for (int k = 0; k < 3; k++) {
        pi.mins[k] = r.Real();
        pi.maxs[k] = r.Real();
        pi.ground_plane.normal[k] = r.Real();
        pi.grab_point[k] = r.Real();
        pi.old_velocity[k] = r.Real();
    }
    ent->groundentity = r.Below(2) ? &g_edicts[0] : nullptr;
    pi.ground_surface = r.Below(2) ? &ground : nullptr;
    pi.water_type = r.Int();
    pi.water_level = r.Below(4);
    pi.water_height = r.Real();
    pi.grab_yaw = r.Real();
    pi.move_fwd = r.Real();
    pi.move_side = r.Real();
    pi.move_up = r.Real();
    pi.player_flags = r.Int();
    pi.flags = r.Int();
    pi.upper_seq = r.Below(300);
    pi.lower_seq = r.Below(300);
    pi.upper_frame = r.Below(60);
    pi.lower_frame = r.Below(60);
    pi.upper_idle = r.Below(3);
    pi.lower_idle = r.Below(3);
    pi.upper_move_seq = r.Int();
    pi.lower_move_seq = r.Int();
    p.weapon = SomeItem(r);
    p.defence = SomeItem(r);
    p.last_weapon = SomeItem(r);
    p.last_defence = SomeItem(r);
    p.new_weapon = SomeItem(r);
    p.ready_kind = r.Int();
    pi.switch_ready_kind = r.Int();
    pi.weapon_ammo_index = r.Int();
    pi.defence_ammo_index = r.Int();
    pi.sphere_charge = r.Int();
    p.armour_kind = r.Byte();
    p.bow_kind = r.Byte();
    p.staff_level = r.Byte();
    p.hellstaff_kind = r.Byte();
    pi.meteor_bits = r.Byte();
    p.hand_fx_kind = r.Byte();
    pi.plague_level = r.Byte();
    p.damaged_parts = r.Int();
    pi.dead_state = r.Int();
    ent->ideal_yaw = r.Real();
    level.time = static_cast<float>(r.Below(100000)) * 0.1f;
    pi.idle_time = r.Real();
    pi.quickturn_end = r.Real();
    pi.powerup_end = r.Real();
    pi.dm_flags = r.Int();
    pi.advanced_staff = r.Int();
}

// The block as it travels: the player state against an empty one.
std::string GameBytes(int i, edict_s *ent)
{
    FillRecord(i, ent);
    ent->client->ps = playerstate_s{};
    FillPredictionBlock(ent);
    static byte data[MAX_MSGLEN];
    msgbuf_s    m;
    SZ_Init(&m, data, sizeof(data));
    MSG_WriteDeltaPlayerstate(nullptr, &ent->client->ps, &m);
    return Hex(m);
}

// Captured from the game's copy as it stood when the field table was
// introduced, then again once the quick turn's rate went on the wire.
const char *const game_bytes[] = {
#include "prediction_block_captures.inc"
};

}  // namespace

TEST_F(PredictionBlock, TheGamesCopyPutsTheCapturedBytesOnTheWire)
{
    StartPlay();
    edict_s *ent = Player();
    for (int i = 0; i < static_cast<int>(std::size(game_bytes)); i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(GameBytes(i, ent), game_bytes[i]);
    }
}
