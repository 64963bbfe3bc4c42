// The frame actions of the attack and weapon-change moves: when in the
// animation a blow lands or a spell leaves the hand, and the look and sound
// of a weapon change. The attack itself is the game's, through the record's
// attack slots; prediction fills them with empty functions.
#include "p_local.h"
#include "qcommon/dmflags.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <array>

namespace {

// PlayerActionSwordTrailStart picks an entry by the frame's value and passes it as the last
// argument of PlayerSetHandFX. Its clamp follows this array's size, but its twirl test names
// entries 0, 1 and 5, so a change of order here must be matched there.
constexpr std::array<int, 8> kTrailLength = {7, 6, 7, 6, 4, 8, 6, 6};

// Drops the fraction toward zero, so 2.9 gives 2 and -0.5 gives 0.
int Trunc(float v) { return static_cast<int>(v); }

// The end time itself no longer counts as powered.
bool Powered(const playerinfo_s *pi) { return pi->level_time < pi->powerup_end; }

// Power adds one level up to the cap: 1 becomes 2, while 3 stays 3. Callers that index three-entry
// sound tables rely on that cap.
int StaffLevel(const playerinfo_s *pi) { return std::min(3, pi->persistent.staff_level + (Powered(pi) ? 1 : 0)); }

// With no weapon the tag is 0, which matches none of the tags tested in this file.
int WeaponTag(const playerinfo_s *pi) { return pi->persistent.weapon ? pi->persistent.weapon->tag : 0; }

// Where the change effects leave the hand.
void HandPoint(const playerinfo_s *pi, vec3_t out, vec3_t right)
{
    vec3_t f, r;
    AngleVectors(pi->angles, f, r, nullptr);
    // Two units back and seven to the left of the origin, along the view axes. The height is then
    // added on the world's z: a viewheight of 30 raises the point by 14.
    for (int i = 0; i < 3; i++)
        out[i] = pi->origin[i] - 2 * f[i] - 7 * r[i];
    out[2] += pi->viewheight - 16;
    VectorCopy(r, right);
}

// Sound and effect events are numbered separately, and each call passes a pair used nowhere else
// here: 0 and 1, 1 and 2, 2 and 5, 3 and 6. Only kind travels with the effect, as one byte.
void SpellChangeLook(playerinfo_s *pi, byte sound_event, byte fx_event, int kind)
{
    vec3_t at, right;
    HandPoint(pi, at, right);
    PlayerSound(pi, sound_event, "Weapons/SpellChange.wav", CHAN_WEAPON, 1.0f, 1.0f);
    PlayerEffect(pi, false, fx_event, FX_SPELL_CHANGE, 0, at, "db", right, static_cast<byte>(kind));
}

// An empty slot is skipped, so an attack action does nothing when the slot was never filled.
void Attack(playerinfo_s *pi, void (*slot)(playerinfo_s *, int), int value)
{
    if (slot)
        slot(pi, value);
}

}  // namespace

void PlayerActionSwordAttack(playerinfo_s *pi, float x) { Attack(pi, pi->act_sword_attack, Trunc(x)); }
void PlayerActionSpellFireball(playerinfo_s *pi, float) { Attack(pi, pi->act_fireball, 0); }
void PlayerActionSpellBlast(playerinfo_s *pi, float) { Attack(pi, pi->act_blast, 0); }
void PlayerActionSpellBigBall(playerinfo_s *pi, float) { Attack(pi, pi->act_big_ball, 0); }
void PlayerActionSpellFirewall(playerinfo_s *pi, float) { Attack(pi, pi->act_firewall, 0); }
void PlayerActionSpellDefensive(playerinfo_s *, float) {}

void PlayerActionSpellArray(playerinfo_s *pi, float x)
{
    // Value 2 needs at least four shots and value 1 at least two; other values need one. With
    // three shots left, 2 is refused but 1 and 0 still fire.
    int s = Weapon_CurrentShotsLeft(pi), n = Trunc(x);
    if (s < 1 || (n == 2 && s <= 3) || (n == 1 && s <= 1))
        return;
    Attack(pi, pi->act_array, n);
}

void PlayerActionRedRainBowAttack(playerinfo_s *pi, float)
{
    if (Weapon_CurrentShotsLeft(pi) > 0)
        Attack(pi, pi->act_red_rain_bow, 0);
}

void PlayerActionPhoenixBowAttack(playerinfo_s *pi, float)
{
    if (Weapon_CurrentShotsLeft(pi) > 0)
        Attack(pi, pi->act_phoenix_bow, 0);
}

void PlayerActionHellstaffAttack(playerinfo_s *pi, float)
{
    if (Weapon_CurrentShotsLeft(pi) > 0)
        Attack(pi, pi->act_hellstaff, 0);
}

// The sphere grows in the game while the charging word stays set.
void PlayerActionSpellSphereCreate(playerinfo_s *pi, float)
{
    PlayerSetHandFX(pi, 3, -1);
    // Both words are set before the slot runs, since it gets the address of sphere_charging and
    // not a copy. PlayerActionSpellSphereRelease later clears that same word.
    pi->sphere_charging = 1;
    pi->sphere_charge = 1;
    if (pi->act_sphere_create)
        pi->act_sphere_create(pi, &pi->sphere_charging);
}

void PlayerActionSpellSphereCharge(playerinfo_s *pi, float x)
{
    clientpers_s &p = pi->persistent;
    int           step = Trunc(x);
    bool          held = Cmd(pi, CMD_ATTACK), shots = Weapon_CurrentShotsLeft(pi) != 0;
    // Index 0 and anything outside the inventory mean no ammo count. The range is tested before
    // the address is formed.
    int          *ammo = pi->weapon_ammo_index > 0 && pi->weapon_ammo_index < MAX_PLAYER_INVENTORY
                             ? &p.inventory[pi->weapon_ammo_index]
                             : nullptr;
    // The charge starts at 1 and can rise while it is 6 or less, so it stops at 7. Each rise takes
    // one ammo if there is a count above zero, and returns without touching the animation.
    if (held && pi->sphere_charge <= 6 && (shots || (ammo && *ammo >= 1)) && !(pi->dm_flags & DF_INFINITE_MANA)) {
        if (ammo && *ammo > 0)
            --*ammo;
        pi->sphere_charge++;
        return;
    }
    // With the button held, the pose stays while shots remain, or at step 4 even without them.
    // Otherwise the step picks upper sequence 21 to 24: letting go at step 2 gives 22.
    if (held && (shots || step == 4))
        return;
    PlayerAnimSetUpperSeq(pi, 20 + std::clamp(step, 1, 4));
}

void PlayerActionSpellSphereRelease(playerinfo_s *pi, float x)
{
    // Only value 1 lets a held button keep the sphere charging; any other value ends the charge
    // whatever the button does.
    if (Trunc(x) == 1 && Cmd(pi, CMD_ATTACK))
        return;
    pi->sphere_charging = 0;
    pi->sphere_charge = 0;
}

void PlayerActionTrailEnd(playerinfo_s *pi, float) { pi->effects &= ~EF_HANDS_BURN; }

static void BowTrailStart(playerinfo_s *pi, int kind, const char *sound)
{
    // The powered effect is numbered one above the plain one: 6 becomes 7, and 8 becomes 9.
    PlayerSetHandFX(pi, Powered(pi) ? kind + 1 : kind, -1);
    // The looping sound is started on the game's side only, and needs both functions because the
    // name is first turned into an index.
    if (!pi->on_client && pi->g_looping_sound && pi->g_sound_index)
        pi->g_looping_sound(pi->self_ent, pi->g_sound_index(sound));
}

void PlayerActionRedRainBowTrailStart(playerinfo_s *pi, float) { BowTrailStart(pi, 6, "weapons/bowReady.wav"); }
void PlayerActionPhoenixBowTrailStart(playerinfo_s *pi, float) { BowTrailStart(pi, 8, "weapons/PhoenixReady.wav"); }

void PlayerActionCheckBowRefire(playerinfo_s *pi)
{
    clientpers_s &p = pi->persistent;
    bool          phoenix = WeaponTag(pi) == 6;
    if (p.ready_kind != pi->switch_ready_kind || p.new_weapon)
        PlayerAnimSetUpperSeq(pi, phoenix ? ASEQ_WPHBOW_END : ASEQ_WRRBOW_END);
    if (Cmd(pi, CMD_ATTACK) && !IsChicken(pi) && Weapon_CurrentShotsLeft(pi)) {
        PlayerAnimSetUpperSeq(pi, phoenix ? 36 : 30);
        return;
    }
    // Also reached with the button up. Only the game's side steps away from an empty bow; the
    // client does not predict it.
    if (!pi->on_client && !Weapon_CurrentShotsLeft(pi) && pi->g_weapon_prev)
        pi->g_weapon_prev(pi->self_ent);
}

void PlayerActionSpellChange(playerinfo_s *pi, float)
{
    if (IsChicken(pi))
        return;
    clientpers_s &p = pi->persistent;
    // new_weapon must be handed over before it is cleared. The tag below is read only after
    // Weapon_Ready has run.
    Weapon_Ready(pi, p.new_weapon);
    p.new_weapon = nullptr;
    int kind = 0;
    switch (WeaponTag(pi)) {
    case 1:
        kind = 1;
        break;
    case 3:
        kind = 2;
        break;
    case 5:
        kind = 3;
        break;
    case 7:
        kind = 4;
        break;
    case 8:
        kind = 5;
        break;
    default:
        break;
    }
    SpellChangeLook(pi, 0, 1, kind);
}

void PlayerActionArrowChange(playerinfo_s *pi, float)
{
    if (IsChicken(pi))
        return;
    clientpers_s &p = pi->persistent;
    Weapon_Ready(pi, p.new_weapon);
    p.new_weapon = nullptr;
    int kind = 0;
    // Without a weapon, bow_kind keeps its old value and the look uses kind 0.
    if (p.weapon) {
        bool phoenix = p.weapon->tag == 6;
        p.bow_kind = phoenix ? 2 : 1;
        kind = phoenix ? 6 : 7;
    }
    // Comes after bow_kind is set, so that the model is refreshed with the new bow.
    PlayerUpdateModelAttributes(pi);
    SpellChangeLook(pi, 1, 2, kind);
}

void PlayerActionWeaponChange(playerinfo_s *pi, float x)
{
    if (IsChicken(pi))
        return;
    clientpers_s &p = pi->persistent;
    int           shown = Trunc(x);
    // Value 0 completes the change: the weapon and ready_kind are settled before the model is
    // refreshed, and the pending weapon is cleared last.
    if (shown == 0) {
        Weapon_Ready(pi, p.new_weapon);
        p.ready_kind = static_cast<byte>(pi->switch_ready_kind);
        PlayerUpdateModelAttributes(pi);
        p.new_weapon = nullptr;
    } else {
        // Other values only show a ready kind for the model refresh. The real one is put back at
        // once, so the switch below works on the kept kind, not the shown one.
        byte kept = p.ready_kind;
        p.ready_kind = static_cast<byte>(shown);
        PlayerUpdateModelAttributes(pi);
        p.ready_kind = kept;
    }
    // The change itself is done by now; at level times 0 and 1 the effects and the bow_kind
    // correction below are skipped.
    if (pi->level_time <= 1)
        return;
    switch (p.ready_kind) {
    case WEAPON_READY_SWORDSTAFF:
        PlayerEffect(pi, true, 3, FX_STAFF_CREATE_POOF, FXF_AT_OWNER, pi->origin, "");
        break;
    case WEAPON_READY_HELLSTAFF:
        PlayerEffect(pi, true, 4, FX_STAFF_CREATE_POOF, FXF_AT_OWNER | FXF_OPTION1, pi->origin, "");
        break;
    case WEAPON_READY_BOW:
        // Tag 4 goes with bow_kind 1 and tag 6 with 2. When they already agree, nothing is
        // refreshed or played.
        if (WeaponTag(pi) == 4 && p.bow_kind == 2) {
            p.bow_kind = 1;
            PlayerUpdateModelAttributes(pi);
            SpellChangeLook(pi, 2, 5, 6);
        } else if (WeaponTag(pi) == 6 && p.bow_kind == 1) {
            p.bow_kind = 2;
            PlayerUpdateModelAttributes(pi);
            SpellChangeLook(pi, 3, 6, 7);
        }
        break;
    default:
        break;
    }
}

// x is 4 for the hellstaff, 3 for the staff.
static void StaffGlow(playerinfo_s *pi, int x, bool start)
{
    // The stored level, without the power bonus that StaffLevel adds.
    int level = pi->persistent.staff_level;
    int flags = FXF_AT_OWNER;
    if (x == 4)
        flags |= FXF_OPTION1;
    else if (level == 2)
        flags |= FXF_OPTION2;
    else if (level == 3)
        flags |= FXF_OPTION3;
    static const char *const ready[] = {"weapons/Staff Ready.wav", "weapons/Staff2Ready.wav", "weapons/Staff3Ready.wav",
                                        "weapons/Staff Ready.wav"};
    static const char *const unready[] = {"weapons/Staff Unready.wav", "weapons/Staff2Unready.wav",
                                          "weapons/Staff3Unready.wav", "weapons/Staff Unready.wav"};
    // The row picks both the file and the event number, 5 to 8 for start and 9 to 12 for end. A
    // staff at level 2 has row 1: event 6 with Staff2Ready, or 10 with Staff2Unready. Row 3
    // catches levels outside 1 to 3, so both tables need four entries in the same order.
    int                      row = x == 4 ? 0 : (level >= 1 && level <= 3 ? level - 1 : 3);
    PlayerSound(pi, static_cast<byte>((start ? 5 : 9) + row), (start ? ready : unready)[row], CHAN_WEAPON, 1.0f, 1.0f);
    PlayerEffect(pi, true, start ? 7 : 8, start ? FX_STAFF_CREATE : FX_STAFF_REMOVE, flags, pi->origin, "");
}

void PlayerActionStartStaffGlow(playerinfo_s *pi, float x) { StaffGlow(pi, Trunc(x), true); }
void PlayerActionEndStaffGlow(playerinfo_s *pi, float x) { StaffGlow(pi, Trunc(x), false); }

void PlayerActionHandFXStart(playerinfo_s *pi, float x)
{
    // Values other than 1, 2 and 5 leave the hand effect as it is.
    switch (Trunc(x)) {
    case 1:
        PlayerSetHandFX(pi, 1, 4);
        break;
    case 2:
        PlayerSetHandFX(pi, 2, 6);
        break;
    case 5:
        PlayerSetHandFX(pi, 5, 10);
        break;
    default:
        break;
    }
}

void PlayerActionSwordTrailStart(playerinfo_s *pi, float x)
{
    // Clamped before it is used as an index: 9 becomes 7, the last entry.
    int i = std::clamp(Trunc(x), 0, static_cast<int>(kTrailLength.size()) - 1);
    int level = StaffLevel(pi);
    // Levels 1 to 3 select hand effects 10 to 12.
    PlayerSetHandFX(pi, level + 9, kTrailLength[static_cast<size_t>(i)]);
    // Level 0 ends here without a sound, which also keeps level - 1 below from going negative.
    if (level < 1)
        return;
    bool                     twirl = i == 0 || i == 1 || i == 5;
    static const char *const twirls[] = {"weapons/stafftwirl.wav", "weapons/stafftwirl_2.wav",
                                         "weapons/stafftwirl_3.wav"};
    static const char *const swings[] = {"weapons/staffswing.wav", "weapons/staffswing_2.wav",
                                         "weapons/staffswing_3.wav"};
    // At level 2, value 5 plays the second twirl and value 3 the second swing, both under event
    // 13.
    PlayerSound(pi, 13, (twirl ? twirls : swings)[level - 1], CHAN_WEAPON, 1.0f, 1.0f);
}
