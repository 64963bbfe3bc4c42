// The weapon thinks the player's attack frames reach through the game hooks:
// the staff's sweep traced along the blade, and the spell casts with their
// launch point and cost. They run on the server only.
#include "spl_local.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_skeletons.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/snd_channels.h"

#include "game/save/g_callback_list.h"
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lowest and highest damage by staff level, two entries each: level 2 reads entries 4 and 5 and
// rolls 30 to 40. The pair for level 0 is not reached, as the sweep returns first.
constexpr std::array<int, 8> kSwordDamage = {0, 0, 15, 25, 30, 40, 45, 55};

// Staff tip relative to the origin, as (forward, left, up), by swing row.
constexpr float kSwordPositions[23][3] = {
    {0, 0, 0},     {-20, -20, 26}, {4, -34, 22},   {43, -16, -10}, {33, 20, -32}, {-16, 12, 20},
    {8, 34, 16},   {40, -16, -10}, {-8, -24, -22}, {-32, 0, 32},   {24, -36, 8},  {44, 20, -20},
    {0, 0, 0},     {-24, 0, 20},   {24, 36, 16},   {36, -36, -20}, {0, 0, 0},     {-12, -12, -12},
    {-20, 28, -4}, {16, 36, 0},    {0, 0, 0},      {12, 0, -12},   {20, 0, -48},
};
// Damage factor by swing, where swing is (row - 1) / 4. Rows 1 to 4 are swing 0, and the last
// swing has only rows 21 and 22.
constexpr std::array<float, 6> kSwingFactor = {1, 1, 1.75f, 1.75f, 0.7f, 2.5f};

// The sequences a staff duel puts the two players in, by swing: blocked
// attacker (upper or lower), blocked victim, clash attacker, clash victim.
struct duel_row_s {
    // A zero leaves that half of the body in its current sequence, because SetSeq skips it. The
    // attacker's two entries serve for a block and a clash alike.
    int blocked_attacker, blocked_lower, blocked_victim, clash_victim;
};
constexpr std::array<duel_row_s, 6> kDuel = {{
    {15, 0, 9, 15},
    {16, 0, 12, 16},
    {0, 134, 9, 15},
    {0, 135, 12, 16},
    {0, 0, 12, 16},
    {0, 0, 9, 15},
}};

// The marker a swing keeps after striking a wall, so one swing strikes it once.
edict_s *WallMarker() { return g_edicts; }

// The row is not checked here, so callers must keep it within 0 to 22. Row 4, for example, is 33
// forward, 20 to the left and 32 below the eyes when the aim is level.
void TipPoint(edict_s *player, int row, const vec3_t f, const vec3_t r, const vec3_t u, vec3_t out)
{
    const float *p = kSwordPositions[row];
    for (int i = 0; i < 3; i++)
        out[i] = player->entstate.origin[i] + p[0] * f[i] - p[1] * r[i] + p[2] * u[i];
    // The eye height is added straight up in the world, whatever the pitch of the aim.
    out[2] += static_cast<float>(player->eye_height);
}

void Ricochet(edict_s *player, const vec3_t at, const vec3_t dir, int staff)
{
    gi.CreateEffect(nullptr, FX_GENERIC_SPARKS, staff == 3 ? FXF_OPTION2 : 0, at, "d", dir);
    AlertMonsters(player, player, 1.0f, true);
    static const char *const rics[] = {"weapons/ArmorRic1.wav", "weapons/ArmorRic2.wav", "weapons/ArmorRic3.wav"};
    gi.sound(player, CHAN_AUTO, gi.soundindex(rics[irand(1, 3) - 1]), 1, ATTN_NORM, 0);
}

// A sequence of 0 means no change, which lets the duel table drive only the upper or only the
// lower body.
void SetSeq(edict_s *ent, int upper, int lower)
{
    if (!pe || !ent->client)
        return;
    if (upper && pe->PlayerAnimSetUpperSeq)
        pe->PlayerAnimSetUpperSeq(&ent->client->playerinfo, upper);
    if (lower && pe->PlayerAnimSetLowerSeq)
        pe->PlayerAnimSetLowerSeq(&ent->client->playerinfo, lower);
}

// Staff duels: true when the victim's stance blocked the strike or the two
// staves met; the sparks and sequences are then already set.
bool StaffDuel(edict_s *player, edict_s *victim, int swing, const vec3_t end, int staff)
{
    gameclient_s *a = player->client, *v = victim->client;
    // The attacker needs the advanced staff; the victim's own staff level is not asked for. The
    // swing is checked because it indexes the duel table.
    if (!a || !v || !a->playerinfo.advanced_staff || swing < 0 || swing >= static_cast<int>(kDuel.size()))
        return false;
    const duel_row_s &row = kDuel[static_cast<size_t>(swing)];
    vec3_t            d, ang;
    bool              blocked = false;
    // A block needs the victim's block window to be open and the attacker to stand in front of
    // him: within 60 degrees of his aim sideways, and between -45 and 75 in pitch.
    if (level.time <= v->playerinfo.staff_block_end) {
        VectorSubtract(player->entstate.origin, victim->entstate.origin, d);
        vectoangles(d, ang);
        float yaw = NormalizeAngle(ang[YAW] - v->aimangles[YAW]);
        float pitch = ang[PITCH] - v->aimangles[PITCH];
        blocked = yaw > -60 && yaw < 60 && pitch > -45 && pitch < 75;
    }
    bool clash = false;
    // Staves clash when the victim's own sweep ran within the last 0.1 seconds and left its tip
    // less than 48 units from the point struck.
    if (!blocked && v->staff_blade_time + 0.1f >= level.time) {
        VectorSubtract(end, v->staff_blade_point, d);
        clash = VectorLength(d) < 48;
    }
    if (!blocked && !clash)
        return false;
    // `d` holds whichever vector was computed last: victim to attacker for a block, the gap
    // between the blades for a clash.
    Ricochet(player, end, d, staff);
    // Marking the victim as struck keeps later rows of this swing from hitting him while the blade
    // is still inside him. In a clash the victim's swing is marked the same way.
    a->staff_last_hit = victim;
    if (clash)
        v->staff_last_hit = player;
    SetSeq(player, row.blocked_attacker, row.blocked_lower);
    SetSeq(victim, blocked ? row.blocked_victim : row.clash_victim, 0);
    return true;
}

}  // namespace

// The flag counts in deathmatch only; elsewhere casts are charged even when it is set.
bool InfiniteMana() { return deathmatch->value != 0 && (static_cast<int>(dmflags->value) & DF_INFINITE_MANA); }

int WeaponCost(const playerinfo_s *pi) { return pi->persistent.weapon ? pi->persistent.weapon->quantity : 0; }

// An ammo index of 0 or less means there is nothing to charge. The store stops at zero, so a cost
// of 5 against 3 left leaves 0.
void ChargeWeaponCost(playerinfo_s *pi, int cost)
{
    int idx = pi->weapon_ammo_index;
    if (InfiniteMana() || idx <= 0 || idx >= MAX_PLAYER_INVENTORY)
        return;
    pi->persistent.inventory[idx] = std::max(0, pi->persistent.inventory[idx] - cost);
}

void ChargeCurrentWeapon(edict_s *player)
{
    if (!player->client)
        return;
    playerinfo_s &pi = player->client->playerinfo;
    if (pi.persistent.weapon)
        ChargeWeaponCost(&pi, pi.persistent.weapon->quantity);
}

// Forward and right follow the aim, while `up` is added along the world's vertical on top of the
// eye height. The player must have a client, as this is not checked.
void BowLaunchPoint(edict_s *player, float forward, float right, float up, vec3_t out)
{
    vec3_t f, r;
    AngleVectors(player->client->aimangles, f, r, nullptr);
    VectorMA(player->entstate.origin, forward, f, out);
    VectorMA(out, right, r, out);
    out[2] += static_cast<float>(player->eye_height) + up;
}

// Called with one row of the swing at a time; each call sweeps a box from the previous row's tip
// to this one and resolves at most one hit.
void WeaponThink_SwordStaff(edict_s *player, int row)
{
    gameclient_s *cl = player->client;
    if (!cl || row < 1 || row > 22)
        return;
    playerinfo_s &pi = cl->playerinfo;
    // The tome adds one level up to the cap of 3: a powered level 2 strikes as 3, and a level 3
    // gains nothing here.
    int           staff = std::min(3, pi.persistent.staff_level + (level.time < pi.powerup_end ? 1 : 0));
    if (staff <= 0)
        return;

    vec3_t f, r, u, start, end;
    AngleVectors(cl->aimangles, f, r, u);
    TipPoint(player, row, f, r, u, end);
    // Rows 1, 5, 9, 13, 17 and 21 open a swing. The last hit is forgotten, and the sweep starts at
    // its own tip, since the row before belongs to another swing.
    if (row % 4 == 1) {
        cl->staff_last_hit = nullptr;
        VectorCopy(end, start);
    } else {
        TipPoint(player, row - 1, f, r, u, start);
    }
    // Recorded before the trace, even if nothing is struck, because an opponent's StaffDuel
    // compares his strike with this point and time.
    VectorCopy(end, cl->staff_blade_point);
    cl->staff_blade_time = level.time;

    static const vec3_t mins = {-12, -12, -12}, maxs = {12, 12, 12};
    trace_s             tr;
    gi.trace(start, mins, maxs, end, player, 0x6010003, &tr);
    HitBeastOnLine(start, start, end, player, tr);
    edict_s *victim = tr.ent && tr.ent != g_edicts && tr.ent->takedamage ? tr.ent : nullptr;
    int      swing = (row - 1) / 4;

    if (victim) {
        // Starting inside the target already struck means the blade is still passing through him,
        // so he isn't hit again. A sweep that enters him from outside does count again.
        if (tr.startsolid && victim == cl->staff_last_hit)
            return;
        // The duel comes before any damage, so a blocked or clashing strike hurts nobody.
        if (victim->client && StaffDuel(player, victim, swing, tr.endpos, staff))
            return;
        if (!CanDamage(victim, player))
            return;
        // The fraction is dropped: staff 2 rolling 35 on swing 4 gives 35 * 0.7 = 24.5, so 24.
        int damage = static_cast<int>(irand(kSwordDamage[staff * 2], kSwordDamage[staff * 2 + 1]) *
                                      kSwingFactor[static_cast<size_t>(swing)]);
        // The knockback below is four times the damage, so it shrinks too: 24 becomes 8, and 96
        // becomes 32.
        if (pi.player_flags & PLAYER_FLAG_NO_LARM)
            damage /= 3;
        static const int flags_by_level[] = {0, 0x108, 0x20108, 0x2108};
        vec3_t           dir;
        // On the opening row of a swing start and end are the same, so this direction is zero; the
        // aim is passed separately as `f`.
        VectorSubtract(end, start, dir);
        VectorNormalize(dir);
        T_Damage(victim, player, player, f, tr.endpos, dir, damage, 4 * damage, flags_by_level[staff], MOD_STAFF);
        bool creature = (victim->server_flags & SVF_MONSTER) != 0;
        if (creature)
            gi.CreateEffect(player, FX_LINKED_BLOOD,
                            FXF_AT_OWNER | (victim->materialtype == MAT_INSECT ? FXF_OPTION3 : 0), nullptr, "bb", 30,
                            5);
        // Players bloody the staff as well, though only creatures give the blood effect above.
        if (creature || victim->client) {
            player->entstate.effect_flags |= EF_STAFF_BLOOD;
            pi.effects |= EF_STAFF_BLOOD;
        }
        if (staff == 1) {
            gi.sound(player, CHAN_AUTO, gi.soundindex("weapons/staffhit.wav"), 1, ATTN_NORM, 0);
        } else {
            gi.CreateEffect(nullptr, FX_STAFF_STRIKE, 0, tr.endpos, "db", tr.plane.normal, staff);
            gi.sound(player, CHAN_AUTO, gi.soundindex(staff == 2 ? "weapons/staffhit_2.wav" : "weapons/staffhit_3.wav"),
                     1, ATTN_NORM, 0);
        }
        cl->staff_last_hit = victim;
        return;
    }
    // Any earlier hit in this swing, on a target or a wall, silences the wall strike. A trace
    // without a plane normal is skipped, as the sparks need a direction.
    if ((tr.fraction < 1 || tr.startsolid) && !cl->staff_last_hit && VectorLength(tr.plane.normal) != 0) {
        gi.CreateEffect(nullptr, FX_WALL_SPARKS, staff == 3 ? FXF_OPTION2 : 0, tr.endpos, "d", tr.plane.normal);
        AlertMonsters(player, player, 1.0f, true);
        gi.sound(player, CHAN_AUTO, gi.soundindex("weapons/staffhitwall.wav"), 1, ATTN_NORM, 0);
        // The world entity can serve as the marker because it is never chosen as a victim. A
        // target met later in the same swing can therefore still be hit.
        cl->staff_last_hit = WallMarker();
    }
}

// The hand point of a cast: the offset (right, forward, up) turned about the
// torso's two pivots by the joints the aim has turned.
void WeaponFiringPoint(edict_s *player, const vec3_t offset, vec3_t out)
{
    static const vec3_t pivot_a = {0.945585f, 2.26076f, 0.571354f}, pivot_b = {1.80845f, 2.98912f, 3.278f};
    vec3_t              f, r, u, x, p, q;
    AngleVectors(player->entstate.angles, f, r, u);
    VectorAdd(player->entstate.origin, pivot_a, p);
    VectorAdd(player->entstate.origin, pivot_b, q);
    // The offset runs right, forward, up, unlike the staff table: {18, 10, 15} is 18 to the right
    // and 10 ahead.
    for (int i = 0; i < 3; i++)
        x[i] = player->entstate.origin[i] + offset[0] * r[i] + offset[1] * f[i] + offset[2] * u[i];

    int j = player->entstate.root_joint;
    // Without joints there is no torso turn to apply, and the plain offset point is the answer.
    if (j < 0) {
        VectorCopy(x, out);
        return;
    }
    vec3_t    aj = {G_GetJointAngle(j, 0), G_GetJointAngle(j, 1), G_GetJointAngle(j, 2)};
    vec3_t    aj1 = {G_GetJointAngle(j + 1, 0), G_GetJointAngle(j + 1, 1), G_GetJointAngle(j + 1, 2)};
    matrix3_t mj, mj1;
    Matrix3FromAngles(aj, mj);
    Matrix3FromAngles(aj1, mj1);
    vec3_t t, t2;
    // The point is turned about the second pivot by joint j + 1, re-expressed from the first
    // pivot, then turned about that by joint j. The order matters, as the second turn carries the
    // first along. With no turn in either joint the pivots cancel and `x` comes back.
    VectorSubtract(x, q, t);
    Matrix3MultByVec3(mj1, t, t2);
    for (int i = 0; i < 3; i++)
        t2[i] += pivot_b[i] - pivot_a[i];
    Matrix3MultByVec3(mj, t2, t);
    VectorAdd(p, t, out);
}

// Launches from the hand point but along the aim, so the torso's turn moves only the start of the
// shot and not its direction.
void WeaponThink_FlyingFist(edict_s *player)
{
    gameclient_s *cl = player->client;
    if (!cl)
        return;
    playerinfo_s       &pi = cl->playerinfo;
    static const vec3_t offset = {18, 10, 15};
    vec3_t              start, f;
    WeaponFiringPoint(player, offset, start);
    // An eye height of 14 leaves the hand point as it is; a lower one drops the start by the
    // difference.
    start[2] += static_cast<float>(player->eye_height) - 14;
    AngleVectors(cl->aimangles, f, nullptr, nullptr);
    SpellCastFlyingFist(player, start, cl->aimangles, f, 0);

    const item_s *w = pi.persistent.weapon;
    int           idx = pi.weapon_ammo_index;
    // The cast has already been made by now. If the store can't cover the full cost it is left
    // untouched: with a cost of 6 and 4 left, the 4 remain.
    if (w && idx > 0 && idx < MAX_PLAYER_INVENTORY && pi.persistent.inventory[idx] >= w->quantity)
        ChargeWeaponCost(&pi, w->quantity);
}

// Callbacks a saved game may name.
G_CALLBACKS(p_weapon, G_CALLBACK(TipPoint), G_CALLBACK(Ricochet), G_CALLBACK(SetSeq),
            G_CALLBACK(WeaponThink_SwordStaff), G_CALLBACK(WeaponFiringPoint), G_CALLBACK(WeaponThink_FlyingFist));
