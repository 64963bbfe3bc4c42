// The record client prediction starts from: the playerinfo fields rebuilt
// from a snapshot's player state, checked against captures for a fixed
// stream of made-up states.
#include "client/cl_local.h"
#include "client/cl_view.h"
#include "qcommon/modules.h"
#include "qcommon/player_api.h"
#include "support/made_up.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using nvtest::Lcg;

// The generator is seeded from the case number alone, so a case gives the same state on every run.
// The values come from one stream, so the order of the draws is part of the captured data: a draw
// added, dropped or moved shifts every field filled after it and the captures no longer match.
playerstate_s MakeState(int i)
{
    // Case 0 seeds with 0x2545f491 and case 1 with 0x4a8be922; from case 6 on the product passes
    // 32 bits and wraps, which unsigned arithmetic allows.
    Lcg           r{static_cast<uint32_t>(0x2545f491u * (i + 1))};
    playerstate_s ps{};
    for (int k = 0; k < 3; k++) {
        ps.pmove.origin[k] = r.Short();
        ps.pmove.velocity[k] = r.Short();
        ps.own_angles[k] = r.Real();
        ps.bbox_mins[k] = r.Real();
        ps.bbox_maxs[k] = r.Real();
        ps.ground_normal[k] = r.Real();
    }
    ps.pmove.gravity = static_cast<short>(r.Below(1000));
    ps.pmove.move_flags = r.Byte();
    ps.pmove.swim_flags = r.Byte();
    ps.cinematic_freeze = r.Byte();
    // The shift by 500 lets the word go negative: a draw of 100 gives -400.
    ps.view_word = static_cast<short>(r.Below(2000) - 500);
    ps.own_frame = static_cast<short>(r.Below(1000));
    ps.own_second_frame = static_cast<short>(r.Below(1000));
    ps.own_effect_flags = r.Next();
    ps.own_render_flags = r.Next();
    ps.own_word = r.Int();
    ps.own_client_index = static_cast<short>(r.Below(32));
    // Braces evaluate their members left to right, so the draws of a node have a fixed order; as
    // arguments of a function call they would not.
    for (meshnode_s &n : ps.own_mesh_nodes)
        n = meshnode_s{r.Below(500), {r.Byte(), r.Byte(), r.Byte(), r.Byte()}, r.Byte(), r.Below(40)};
    for (float *f : {&ps.mirror_01, &ps.mirror_02, &ps.mirror_03, &ps.mirror_04, &ps.mirror_05, &ps.mirror_06,
                     &ps.mirror_07, &ps.mirror_08, &ps.vertical_velocity, &ps.ideal_yaw, &ps.level_time, &ps.mirror_27,
                     &ps.mirror_29, &ps.powerup_end_time})
        *f = r.Real();
    for (int *v :
         {&ps.water_contents, &ps.water_depth, &ps.player_flags, &ps.entity_flags, &ps.mirror_10, &ps.mirror_11,
          &ps.weapon_ready_kind, &ps.switch_to_ready_kind, &ps.weapon_ammo_index, &ps.defence_ammo_index,
          &ps.armour_kind, &ps.dead_state, &ps.deathmatch_flags, &ps.ground_surface_flags})
        *v = r.Int();
    // The coin is drawn in every case, so the stream stays in step whichever way it falls. It only
    // sets the flag: on the other side the random bits above may hold it already.
    if (r.Below(2))
        ps.entity_flags |= FL_CHICKEN;  // the chicken's tables
    ps.upper_sequence = r.Below(300);
    ps.lower_sequence = r.Below(300);
    ps.upper_frame = r.Below(60);
    ps.lower_frame = r.Below(60);
    ps.on_ground = r.Byte();
    // The remainder keeps these between 0 and 39, so a byte of 130 becomes 10.
    for (byte *b : {&ps.upper_idle, &ps.lower_idle, &ps.item_index_1, &ps.item_index_2, &ps.item_index_3,
                    &ps.item_index_4, &ps.item_index_5, &ps.mirror_16, &ps.bow_kind, &ps.staff_level, &ps.mirror_21,
                    &ps.mirror_22, &ps.mirror_23, &ps.mirror_24, &ps.mirror_17})
        *b = r.Byte() % 40;
    ps.mirror_25 = r.Short();
    return ps;
}

// Flattens the record into one line of numbers whose order is the format of the captures: a field
// added, removed or moved here changes the text of every case.
std::string Describe(const playerinfo_s &pi)
{
    std::string t;
    char        b[64];
    auto        add = [&](double v) {
        // Nine significant digits tell any two floats apart, and a double holds every 32-bit int
        // exactly, so one helper serves both.
        snprintf(b, sizeof(b), "%.9g ", v);
        t += b;
    };
    const clientpers_s &p = pi.persistent;
    for (int k = 0; k < 3; k++) {
        add(pi.origin[k]);
        add(pi.velocity[k]);
        add(pi.mins[k]);
        add(pi.maxs[k]);
        add(pi.angles[k]);
        add(pi.grab_point[k]);
        add(pi.ground_plane.normal[k]);
    }
    for (float v :
         {pi.world_gravity, pi.cinematic_freeze, pi.move_fwd, pi.move_side, pi.move_up, pi.level_time, pi.ideal_yaw,
          pi.water_height, pi.grab_yaw, pi.old_velocity[2], pi.idle_time, pi.quickturn_end, pi.powerup_end})
        add(v);
    // The braced list needs a single element type, hence the casts on the members that are not
    // plain ints.
    for (int v : {pi.player_flags,
                  pi.flags,
                  pi.upper_seq,
                  pi.upper_frame,
                  pi.lower_seq,
                  pi.lower_frame,
                  pi.upper_idle,
                  pi.lower_idle,
                  pi.upper_move_seq,
                  pi.lower_move_seq,
                  pi.frame,
                  pi.torso_frame,
                  pi.effects,
                  pi.render_flags,
                  pi.skinnum,
                  pi.client_num,
                  p.ready_kind,
                  int(p.armour_kind),
                  int(p.bow_kind),
                  int(p.staff_level),
                  int(p.hellstaff_kind),
                  int(p.hand_fx_kind),
                  p.damaged_parts,
                  pi.switch_ready_kind,
                  pi.weapon_ammo_index,
                  pi.defence_ammo_index,
                  pi.sphere_charge,
                  int(pi.meteor_bits),
                  int(pi.plague_level),
                  pi.water_type,
                  pi.water_level,
                  pi.dead_state,
                  pi.dm_flags,
                  pi.advanced_staff,
                  pi.pm_flags,
                  pi.w_flags,
                  pi.ground_contents})
        add(v);
    // Items are written by index, with -1 for none, since their addresses can differ between
    // builds. The lookup goes through pxe, which must be filled first.
    for (const item_s *it : {p.weapon, p.defence, p.last_weapon, p.last_defence, p.new_weapon})
        add(it ? pxe.GetItemIndex(it) : -1);
    // Of these pointers only whether they are set is recorded.
    add(pi.upper_move != nullptr);
    add(pi.lower_move != nullptr);
    add(pi.upper_frame_ptr != nullptr);
    add(pi.lower_frame_ptr != nullptr);
    add(pi.ground_ent != nullptr);
    add(pi.aim_target != nullptr);
    for (const meshnode_s &n : pi.mesh_nodes) {
        add(n.frame);
        add(n.flags);
        add(n.skin);
    }
    return t;
}

std::string Record(int i)
{
    // The record is a global, so it is cleared first; a field the load leaves alone then reads as
    // zero, not as the previous case's value.
    cl_predictinfo = playerinfo_s{};
    CL_LoadPredictRecord(MakeState(i));
    return Describe(cl_predictinfo);
}

// Captured from the client's copy as it stood when the field table was
// introduced.
const char *const captured[] = {
#include "prediction_record_captures.inc"
};

class PredictionRecord : public ::testing::Test {
protected:
    // Runs before the test body, so the item lookup in Describe has its function table.
    void SetUp() override { pxe = GetPlayerAPI(player_import_s{Com_Printf}); }
};

}  // namespace

TEST_F(PredictionRecord, TheClientRebuildsTheCapturedRecordForEveryCase)
{
    // The number of captures sets the number of cases, and the capture at position i belongs to
    // seed i, so new ones go at the end.
    for (int i = 0; i < static_cast<int>(std::size(captured)); i++) {
        SCOPED_TRACE("case " + std::to_string(i));
        EXPECT_EQ(Record(i), captured[i]);
    }
}
