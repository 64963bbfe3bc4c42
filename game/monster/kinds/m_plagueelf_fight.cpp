// The plague elf's fighting: the tool strike, the spell ball and its hit,
// losing the tool, fear, and the cutting off of head, arms, legs and upper
// body by heavy blows.
#include "m_plagueelf_local.h"
#include "game/framework/g_combat.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <cmath>

namespace plagueelf {

namespace {

// Carries out the plague elf's attacks and turns blows into lost tools and body parts. A melee
// strike traces a swing chosen by the current animation. A spell is built first and then launched,
// with its kind kept in the ball's health field until the touch callback reads it to pick effect
// and damage. Mesh nodes are the shared state: what is still shown decides whether the elf can
// strike or cast and how hard it hits. Dismemberment hides nodes, drops the tool, may kill the
// elf, and finally updates the AI flags to match what is left.
constexpr int   DMGF_TOOL = DMGF_MELEE;
constexpr int   DMGF_PE_SPELL = DMGF_SPELL;
constexpr int   MASK_SPELL = MASK_MONSTERSOLID | CONTENTS_PLAYER_CLIP | CONTENTS_DEADBOX;
// A ball expires after 3 seconds, so these speeds give reaches of 1200 and 1500 units.
constexpr float SPELL_SPEED = 400, SCENE_SPELL_SPEED = 500;

// Hit locations, after the cutting bit is taken off.

void Place(const edict_s *self, const vec3_t offset, vec3_t out)
{
    // The offset is in the elf's own axes: forward, right, up. Facing yaw 0, an offset of (36, 8,
    // 16) lands at the origin plus (36, -8, 16), because right is then negative y.
    vec3_t f, r, u;
    AngleVectors(self->entstate.angles, f, r, u);
    VectorMA(self->entstate.origin, offset[0], f, out);
    VectorMA(out, offset[1], r, out);
    VectorMA(out, offset[2], u, out);
}

// ---------------------------------------------------------------------------
// The spell ball

void plagueElfSpellTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf)
{
    if (surf && (surf->flags & SURF_SKY)) {
        SkyFly(self);
        return;
    }
    // A reflecting target gets a fresh ball in place of this one, and the early return means it
    // takes no damage from the hit.
    if (EntReflecting(other, true, true)) {
        edict_s *spell = G_Spawn();
        spell->classname = self->classname;
        spell->entstate.scale = self->entstate.scale;
        spell->movetype = self->movetype;
        spell->solid = self->solid;
        spell->clip_mask = self->clip_mask;
        spell->entstate.effect_flags = self->entstate.effect_flags;
        spell->server_flags = self->server_flags;
        spell->entstate.modelindex = self->entstate.modelindex;
        VectorCopy(self->entstate.origin, spell->entstate.origin);
        // Ownership passes to the reflector, so later damage is credited to it, and the original
        // caster becomes the ball's enemy.
        spell->owner = other;
        spell->enemy = self->owner;
        spell->touch = self->touch;
        spell->think = G_CB(G_FreeEdict);
        // The old expiry time is kept, so reflecting a ball does not lengthen its life.
        spell->think_time = self->think_time;
        // Health holds the spell kind, so the reflected ball hits with the same strength and
        // effect.
        spell->health = self->health;
        Create_rand_relect_vect(self->velocity, spell->velocity);
        VectorScale(spell->velocity, 500, spell->velocity);
        vectoangles(spell->velocity, spell->entstate.angles);
        spell->entstate.angles[YAW] += 90;
        G_LinkMissile(spell);
        gi.CreateEffect(spell, FX_PE_SPELL, FXF_AT_OWNER, nullptr, "bv", spell->health, spell->velocity);
        G_SetToFree(self);
        return;
    }

    // Maps the spell kind to the number sent with the impact effect: 0 gives 1, 2 gives 3 and 4
    // gives 5. SpellKind does not produce 1 or 3, so those entries are fillers.
    static constexpr int sub_kind[] = {1, 0, 3, 0, 5};
    // A health value outside 0 to 4 falls back to kind 0, which also keeps the table index in
    // bounds.
    const int            kind = self->health >= 0 && self->health <= 4 ? self->health : 0;
    vec3_t               dir;
    // The direction is saved here because both the effect and the damage need it, and the velocity
    // is cleared further down.
    VectorCopy(self->velocity, dir);
    VectorNormalize(dir);
    gi.CreateEffect(nullptr, FX_PE_SPELL, 0, self->entstate.origin, "bv", sub_kind[kind], dir);

    // Only the weakest kind grows with skill: at skill 2 a roll of 5 becomes 7. The other kinds
    // use fixed, higher ranges.
    int damage = kind == 0 ? irand(4, 8) + static_cast<int>(skill->value) : kind == 2 ? irand(5, 10) : irand(7, 12);
    if (other && other->takedamage) {
        // Without a contact plane the damage call gets a straight-up normal instead.
        vec3_t normal = {0, 0, 1};
        if (plane)
            VectorCopy(plane->normal, normal);
        T_Damage(other, self, self->owner, dir, self->entstate.origin, normal, damage, 0, DMGF_PE_SPELL, MOD_CREATURE);
    }
    // This stands outside the takedamage test, so a kind 4 ball also bursts when it strikes a
    // wall.
    if (kind == 4)
        T_DamageRadius(self, self->owner, self->owner, 40, static_cast<float>(damage), 0, DMGF_PE_SPELL, MOD_CREATURE);
    VectorClear(self->velocity);
    G_FreeEdict(self);
}

int SpellKind(const edict_s *self, bool scene)
{
    // The plain elf gets the weakest ball, even in scenes. Guards get 2 or 4. Outside scenes, kind
    // 4 needs skill 2 or more and is denied to the invisible guard.
    if (IsClass(self, ELF_CLASS))
        return 0;
    if (scene)
        return irand(0, 3) == 0 ? 4 : 2;
    if (!IsClass(self, INVISIBLE_GUARD_CLASS) && skill->value >= 2 && irand(0, 3) == 0)
        return 4;
    return 2;
}

edict_s *create_pe_spell(edict_s *self, const vec3_t start)
{
    // The ball is only prepared here. The caller must pass it to LaunchSpell, which sets its kind,
    // velocity and expiry and links it into the world.
    edict_s *spell = G_Spawn();
    spell->entstate.scale = 0.5f;
    spell->movetype = PHYSICSTYPE_MISSILE;
    spell->solid = SOLID_BBOX;
    spell->classname = const_cast<char *>("plagueElf_Spell");
    spell->touch = G_CB(plagueElfSpellTouch);
    spell->enemy = nullptr;
    spell->clip_mask = MASK_SPELL;
    spell->entstate.effect_flags |= EF_SPELL_BALL;
    spell->server_flags |= SVF_ALWAYS_SEND;
    // The touch callback names the owner as attacker, so this decides who is credited with the
    // damage.
    spell->owner = self;
    spell->enemy = self->enemy;
    spell->health = 0;
    VectorCopy(start, spell->entstate.origin);
    return spell;
}

void LaunchSpell(edict_s *spell, const vec3_t dir, float speed, int kind)
{
    // The kind travels in the health field, where the touch callback looks for it. The direction
    // must be of unit length, or the ball will not fly at the given speed.
    spell->health = kind;
    VectorScale(dir, speed, spell->velocity);
    VectorCopy(dir, spell->move_dir);
    vectoangles(spell->velocity, spell->entstate.angles);
    spell->entstate.angles[PITCH] = -spell->entstate.angles[PITCH];
    gi.CreateEffect(spell, FX_PE_SPELL, FXF_AT_OWNER, nullptr, "bv", kind, spell->velocity);
    G_LinkMissile(spell);
    spell->think = G_CB(G_FreeEdict);
    // Frees a ball that has hit nothing within 3 seconds.
    spell->think_time = level.time + 3;
}

void SpellStart(const edict_s *self, vec3_t start, vec3_t forward)
{
    // The start is 4 units ahead, 8 to the right and 12 up. The height is added along the world's
    // vertical, not the elf's own up axis. The forward vector is also handed back for the callers
    // to aim with.
    const vec3_t offset = {4, 8, 12};
    vec3_t       r, u;
    AngleVectors(self->entstate.angles, forward, r, u);
    VectorMA(self->entstate.origin, offset[0], forward, start);
    VectorMA(start, offset[1], r, start);
    start[2] += offset[2];
}

// ---------------------------------------------------------------------------
// Fear and the dismemberment helpers

void pelf_dismember_sound(edict_s *self)
{
    // Silent once the elf is dead, so the callers that also use SelfKill must play this first.
    if (self->health > 0)
        PlaySlot(self, irand(0, 1) ? SND_DISMEMBER2 : SND_DISMEMBER1, CHAN_BODY);
}

// A blow that ends a life: the elf deals itself what is left.
void SelfKill(edict_s *self)
{
    // Lowering health to 1 lets a small fixed blow finish the elf through the ordinary damage
    // path. An elf already dead is left alone, so it is not killed twice.
    if (self->health <= 0)
        return;
    self->health = 1;
    T_Damage(self, self, self, vec3_origin, self->entstate.origin, vec3_origin, 10, 20, 0, MOD_CREATURE);
}

void ThrowOff(edict_s *self, const vec3_t offset, int mask, int damage, int frame = 0)
{
    ThrowBodyPart(self, offset, mask, damage, frame);
}

}  // namespace

// ---------------------------------------------------------------------------
// The tool strike

void plagueElf_strike(edict_s *self)
{
    // With the handle gone there is nothing to swing. A bare handle without a head still strikes.
    if (!M_NodeShown(self, NODE_HANDLE))
        return;
    struct swing_s {
        int    anim;
        vec3_t start, end;
    };
    // Start and end of each swing in the elf's own axes: forward, right, up.
    static const swing_s swings[] = {
        {ANIM_MELEE1, {-8, 0, 32}, {36, 8, 16}},
        {ANIM_MELEE2, {-8, -16, 32}, {36, 0, 0}},
        {ANIM_RUNATK1, {2, -4, 24}, {50, 4, 4}},
    };
    // An animation that is not in the table uses the first swing.
    const swing_s *swing = &swings[0];
    for (const swing_s &s : swings)
        if (s.anim == self->anim_id)
            swing = &s;

    const vec3_t mins = {-4, -4, -4}, maxs = {4, 4, 4};
    trace_s      tr;
    vec3_t       dir;
    edict_s     *hit = M_CheckMeleeLineHit(self, swing->start, swing->end, mins, maxs, &tr, dir);
    if (!hit) {
        PlaySlot(self, SND_ATTACKMISS1, CHAN_WEAPON);
        return;
    }
    // When the trace helper returns the elf itself, the blow only makes sparks at the end point
    // and harms nobody.
    if (hit == self) {
        gi.CreateEffect(nullptr, FX_WALL_SPARKS, 0, tr.endpos, "d", dir);
        return;
    }
    // Anything that is neither a monster nor a player is ignored, without sound or damage.
    if (!(hit->server_flags & SVF_MONSTER) && !hit->client)
        return;
    const bool hooks_gone = !M_NodeShown(self, NODE_HEAD1) && !M_NodeShown(self, NODE_HEAD2);
    PlaySlot(self, hooks_gone ? SND_ATTACKHIT2 : SND_ATTACKHIT1, CHAN_WEAPON);
    // The head still on the tool adjusts the roll. A roll of 3 becomes 4 with the first head, 5
    // with the second, 3 with the third and 2 with a bare handle.
    int damage = irand(2, 4);
    damage += M_NodeShown(self, NODE_HEAD1)   ? 1
              : M_NodeShown(self, NODE_HEAD2) ? 2
              : M_NodeShown(self, NODE_HEAD3) ? 0
                                              : -1;
    // Both ends of the swing are turned into world space so that their difference gives the
    // direction of the stroke. For ANIM_MELEE1 that is (44, 8, -16) in the elf's axes, before
    // normalising.
    vec3_t a, b, normal;
    Place(self, swing->start, a);
    Place(self, swing->end, b);
    VectorSubtract(b, a, normal);
    VectorNormalize(normal);
    T_Damage(hit, self, self, dir, tr.endpos, normal, damage, damage * 2, DMGF_TOOL, MOD_CREATURE);
}

// ---------------------------------------------------------------------------
// Spells

void plagueElf_spell(edict_s *self)
{
    // The enemy is dereferenced below, so this check has to come first.
    if (M_StandWithoutTarget(self))
        return;
    if (!M_NodeShown(self, NODE_RIGHTARM))
        return;
    self->monsterinfo.attack_finished = level.time + 0.4f;
    vec3_t start, forward, to;
    SpellStart(self, start, forward);
    edict_s *spell = create_pe_spell(self, start);
    VectorSubtract(self->enemy->entstate.origin, start, to);
    VectorNormalize(to);
    // Only the vertical part of the aim follows the enemy; sideways the ball goes where the elf
    // faces. With forward (1, 0, 0) and an aim height of 0.6, the normalised result is about
    // (0.86, 0, 0.51). An enemy off to the side is therefore not led or tracked.
    forward[2] = to[2];
    VectorNormalize(forward);
    LaunchSpell(spell, forward, SPELL_SPEED, SpellKind(self, false));
}

void plagueElf_c_spell(edict_s *self)
{
    // The scene version needs no enemy, because its direction comes from the elf alone.
    if (!M_NodeShown(self, NODE_RIGHTARM))
        return;
    self->monsterinfo.attack_finished = level.time + 0.4f;
    vec3_t start, forward, back;
    SpellStart(self, start, forward);
    VectorMA(start, 40, forward, start);
    edict_s *spell = create_pe_spell(self, start);
    // The vertical part is taken from the line running from the start point back to the elf's
    // origin. For a level elf that line is 44 back, 8 across and 12 down, so its height is about
    // -0.26 and the ball flies slightly downward.
    VectorSubtract(self->entstate.origin, start, back);
    VectorNormalize(back);
    forward[2] = back[2];
    VectorNormalize(forward);
    LaunchSpell(spell, forward, SCENE_SPELL_SPEED, SpellKind(self, true));
}

// ---------------------------------------------------------------------------
// Fear and the tool

void plagueElf_chicken(edict_s *self, int coward, int flee, float fleetime)
{
    // Both limits are compared with one roll, so flee must exceed coward to have any effect. At
    // skill 1 the roll runs from 0 to 30: limits of 2 and 5 give cowardice below 2 and flight from
    // 2 up to 5. Higher skill widens the range and makes fear rarer. Flight gets an end time;
    // cowardice gets none here.
    const float r = flrand(0, skill->value * 10 + 20);
    if (r < static_cast<float>(coward)) {
        self->monsterinfo.aiflags |= AIF_COWARD;
    } else if (r < static_cast<float>(flee)) {
        self->monsterinfo.aiflags |= AIF_FLEEING;
        self->monsterinfo.flee_until = level.time + fleetime;
    }
}

void plagueElf_dropweapon(edict_s *self)
{
    if (!M_NodeShown(self, NODE_HANDLE))
        return;
    vec3_t local;
    M_AlongOwnAxes(self, 5, 8, -6, local);

    // A threshold of 0 can never be met by the roll below, so a dead or one-armed elf loses handle
    // and head together. Otherwise the head alone may come off, leaving a handle that still
    // strikes.
    const int  threshold = self->health <= 0 || !M_NodeShown(self, NODE_RIGHTARM) ? 0 : 3;
    const bool dead = self->health <= 0;
    // Only the first head found is dealt with, since the function returns after it.
    for (int head = NODE_HEAD1; head <= NODE_HEAD3; head++) {
        if (!M_NodeShown(self, head))
            continue;
        if (irand(0, 10) < threshold) {
            ThrowWeapon(self, local, M_NodeBit(head), 0, head == NODE_HEAD1 ? 1 : 0);
            M_HideNode(self, head);
            plagueElf_chicken(self, 2, head == NODE_HEAD1 ? 5 : 6, flrand(2, 7));
        } else {
            ThrowWeapon(self, local, M_NodeBit(head) | M_NodeBit(NODE_HANDLE), 0, 0);
            M_HideNode(self, head);
            M_HideNode(self, NODE_HANDLE);
            plagueElf_chicken(self, 4, 8, flrand(3, 8));
        }
        return;
    }
    // Reached when the tool has no head left, so just the handle falls.
    ThrowWeapon(self, local, M_NodeBit(NODE_HANDLE), 0, 0);
    M_HideNode(self, NODE_HANDLE);
    if (!dead)
        plagueElf_chicken(self, 6, 8, flrand(5, 10));
}

// ---------------------------------------------------------------------------
// Dismemberment

void plagueElf_dismember(edict_s *self, int damage, int location)
{
    // The cutting bit is saved and then stripped, so that the rest can compare plain locations and
    // index the table.
    const bool may_cut = location & HL_SEVERING;
    location &= ~HL_SEVERING;
    if (location < hl_Head || location > HL_LAST)
        return;
    monsterinfo_s &mi = self->monsterinfo;

    // In this swing the arms are in front of the body, so some chest hits are moved to a forearm,
    // more often the right.
    if (self->anim_id == ANIM_MELEE1 && location == hl_TorsoFront && irand(0, 10) < 4)
        location = irand(0, 10) < 7 ? hl_ArmLowerRight : hl_ArmLowerLeft;
    const bool left_gone = !M_NodeShown(self, NODE_LEFTARM), right_gone = !M_NodeShown(self, NODE_RIGHTARM);
    // A blow to an upper arm that is already gone counts as a head hit, and so do some torso blows
    // once both arms are missing.
    if ((location == hl_ArmUpperLeft && left_gone) || (location == hl_ArmUpperRight && right_gone) ||
        ((location == hl_TorsoFront || location == hl_TorsoBack) && left_gone && right_gone && irand(0, 10) < 4))
        location = hl_Head;

    // Indexed by hit location, so the order must follow the hl_ constants and the table must reach
    // HL_LAST. A 0 marks a location with no node of its own.
    static constexpr int node_of[] = {0,
                                      NODE_HEAD,
                                      NODE_UPPERBODY,
                                      NODE_UPPERBODY,
                                      NODE_LEFTARM,
                                      NODE_LEFTARM,
                                      NODE_RIGHTARM,
                                      NODE_RIGHTARM,
                                      NODE_LEG1,
                                      NODE_LEG1,
                                      NODE_LEG2,
                                      NODE_LEG2,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0};
    const int            node = node_of[location];
    // A part hurt before takes half as much again, which raises the odds of every test below. This
    // changes only the local figure, not the health lost.
    if (node && M_NodeDamaged(self, node))
        damage = static_cast<int>(static_cast<float>(damage) * 1.5f);
    // The chance grows with damage and shrinks with remaining health. For example, 10 damage to an
    // already hurt head becomes 15; the 0.3 cutting test then compares 4.5 with a roll up to 45 at
    // 45 health, a chance of one in ten.
    auto test = [&](float p) { return flrand(0, static_cast<float>(self->health)) < static_cast<float>(damage) * p; };

    bool cut = false;
    switch (location) {
    case hl_Head:
        // Dropping the tool and losing the head are separate rolls, so one blow can do both,
        // either or neither.
        if (test(0.25f))
            plagueElf_dropweapon(self);
        if (may_cut && test(0.3f)) {
            const vec3_t offset = {0, 0, 18};
            M_HideNode(self, NODE_HEAD);
            pelf_dismember_sound(self);
            ThrowOff(self, offset, M_NodeBit(NODE_HEAD), damage);
            vec3_t at;
            VectorAdd(self->entstate.origin, offset, at);
            SprayDebris(self, at, 8);
            SelfKill(self);
            cut = true;
        } else {
            M_MarkNodeDamaged(self, NODE_HEAD);
        }
        break;
    case hl_TorsoFront:
    case hl_TorsoBack:
        // Only a living elf can be cut in two; a corpse takes the other branch.
        if (self->health > 0 && may_cut && test(0.3f)) {
            const vec3_t offset = {0, 0, 12};
            const int    parts = M_NodeBit(NODE_UPPERBODY) | M_NodeBit(NODE_LEFTARM) | M_NodeBit(NODE_RIGHTARM) |
                              M_NodeBit(NODE_HEAD);
            // The arms are hidden before the tool is dropped, so plagueElf_dropweapon finds no
            // right arm and throws handle and head together.
            for (int n : {NODE_UPPERBODY, NODE_LEFTARM, NODE_RIGHTARM, NODE_HEAD})
                M_HideNode(self, n);
            plagueElf_dropweapon(self);
            pelf_dismember_sound(self);
            ThrowOff(self, offset, parts, damage, 1);
            vec3_t at;
            VectorAdd(self->entstate.origin, offset, at);
            SprayDebris(self, at, 12);
            SelfKill(self);
            cut = true;
        } else {
            if (test(0.5f))
                plagueElf_dropweapon(self);
            M_MarkNodeDamaged(self, NODE_UPPERBODY);
        }
        break;
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
        if (test(0.4f))
            plagueElf_dropweapon(self);
        if (may_cut && test(0.75f)) {
            vec3_t offset;
            M_LimbSpot(self, -10, offset);
            M_HideNode(self, NODE_LEFTARM);
            plagueElf_chicken(self, 6, 8, flrand(7, 15));
            pelf_dismember_sound(self);
            ThrowOff(self, offset, M_NodeBit(NODE_LEFTARM), damage);
            cut = true;
        } else {
            M_MarkNodeDamaged(self, NODE_LEFTARM);
        }
        break;
    case hl_ArmUpperRight:
    case hl_ArmLowerRight:
        if (may_cut && test(0.75f)) {
            vec3_t offset;
            M_LimbSpot(self, 10, offset);
            // Hiding the arm first forces the whole tool to fall, as the hand that held it is
            // gone.
            M_HideNode(self, NODE_RIGHTARM);
            plagueElf_dropweapon(self);
            pelf_dismember_sound(self);
            ThrowOff(self, offset, M_NodeBit(NODE_RIGHTARM), damage);
            cut = true;
        } else {
            if (test(0.75f))
                plagueElf_dropweapon(self);
            M_MarkNodeDamaged(self, NODE_RIGHTARM);
        }
        break;
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
    case hl_LegUpperRight:
    case hl_LegLowerRight:
        // Legs come off only once health is gone, whatever the cutting bit says. A living elf just
        // has the leg marked as damaged.
        if (self->health > 0) {
            M_MarkNodeDamaged(self, node);
        } else {
            vec3_t offset;
            M_LimbSpot(self, -10, offset);
            M_HideNode(self, node);
            ThrowOff(self, offset, M_NodeBit(node), damage);
            cut = true;
        }
        break;
    default:
        if (test(0.25f))
            plagueElf_dropweapon(self);
        break;
    }

    if (cut)
        self->pain_time = 0;
    // Casting and striking both depend on the right arm, so its loss is checked first and rules
    // out both attacks.
    if (!M_NodeShown(self, NODE_RIGHTARM)) {
        mi.aiflags |= AIF_NOMELEE | AIF_NOMISSILE;
    } else if (!M_NodeShown(self, NODE_HANDLE)) {
        mi.aiflags |= AIF_NOMELEE;
        // An elf with a missile range can still cast after losing its tool. Its melee range is
        // zeroed and missiles are allowed again.
        if (mi.missile_range != 0) {
            mi.melee_range = 0;
            mi.aiflags &= ~AIF_NOMISSILE;
        }
    }
    // With no attack left, the elf turns coward. This covers a lost right arm, and also a lost
    // tool on an elf that has no missile range and was already barred from missiles.
    if ((mi.aiflags & AIF_NOMELEE) && (mi.aiflags & AIF_NOMISSILE))
        mi.aiflags |= AIF_COWARD;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_plagueelf_fight, G_CALLBACK(plagueElf_strike), G_CALLBACK(plagueElf_spell), G_CALLBACK(plagueElf_c_spell),
            G_CALLBACK(plagueElfSpellTouch), G_CALLBACK(plagueElf_dismember), G_CALLBACK(plagueElf_dropweapon),
            G_CALLBACK(pelf_dismember_sound));

}  // namespace plagueelf
