// A player's death: the fall by cause, gibbing, the obituary and deathmatch
// scoring, damaged, severed and bleeding body parts, dropped weapons, their
// repair as health returns, and the corpses of the body queue. Trusts the
// damage code for the hit location and the means of death it leaves on the
// client.
#include "p_game_local.h"
#include "p_obituary.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/dmflags.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"
#include "qcommon/snd_channels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// These numbers index mesh_nodes, and 1 << node marks the same part in damaged_parts. Masks for
// thrown parts use Bit() instead, one place lower: the head, 15, is 0x8000 as damage but 0x4000 as
// a thrown part.
constexpr int NODE_TORSO_FRONT = 0, NODE_TORSO_BACK = 1, NODE_LEFT_WEAPON_A = 3, NODE_RIGHT_ARM = 5,
              NODE_RIGHT_HAND = 6, NODE_RIGHT_WEAPON = 7, NODE_RIGHT_WEAPON_A = 8, NODE_RIGHT_WEAPON_B = 9,
              NODE_LEFT_ARM = 10, NODE_LEFT_HAND = 11, NODE_LEFT_WEAPON = 12, NODE_RIGHT_LEG = 13, NODE_LEFT_LEG = 14,
              NODE_HEAD = 15;
// Sent as the blood effect's flags when the bleeding owner's material is MAT_INSECT.
constexpr int INSECT_BLOOD = FXF_OPTION3;
constexpr int FRAME_KNEEL_FIRST = 1321, FRAME_KNEEL_LAST = 1331;  // crouched over a staff stab
constexpr int DAMAGE_BLEEDING = 0x18022;

// Reads the flags in playerinfo, which PlayerChickenDeath clears, so a caller that needs the
// answer after the change back must ask beforehand.
bool IsChickenPlayer(const edict_s *self)
{
    return self->client && (self->client->playerinfo.flags & (FL_CHICKEN | FL_SUPER_CHICKEN));
}

meshnode_s &Node(edict_s *self, int n) { return self->entstate.mesh_nodes[n]; }

bool Drawn(edict_s *self, int n) { return !(Node(self, n).flags & MESH_NODE_HIDDEN); }

void Hide(edict_s *self, int n) { Node(self, n).flags |= MESH_NODE_HIDDEN; }

// The complement is promoted to int, hence the cast back to the byte the flags are stored in.
void Show(edict_s *self, int n) { Node(self, n).flags &= static_cast<byte>(~MESH_NODE_HIDDEN); }

// Node 0, the front torso, has no bit and yields 0. Node 8 yields 0x80 and node 12 yields 0x800,
// the same values player_dropweapon tests for weapon pieces.
int Bit(int node) { return node ? 1 << (node - 1) : 0; }

// Both end frames count as kneeling. The client is read unchecked, so callers must have one.
bool InKneelFrames(const edict_s *self)
{
    int frame = self->client->playerinfo.frame;
    return frame >= FRAME_KNEEL_FIRST && frame <= FRAME_KNEEL_LAST;
}

// Brings the model in line with the part flags and skins just changed. The update works on
// playerinfo, so it has to sit between the setup and the write back; without a loaded pe only
// those two run.
void RedoLook(edict_s *self)
{
    if (!self->client)
        return;
    SetupPlayerinfo_effects(self);
    if (pe && pe->PlayerUpdateModelAttributes)
        pe->PlayerUpdateModelAttributes(&self->client->playerinfo);
    WritePlayerinfo_effects(self);
}

// The damaged skin is the one after the player's own: skinnum 4 gives the node skin 5. The mark in
// damaged_parts makes later hits on the part count for more and lets player_repair_skin find it.
// Needs a client.
void DamageSkin(edict_s *self, int node)
{
    Node(self, node).flags |= MESH_NODE_OWN_SKIN;
    Node(self, node).skin = static_cast<int>(self->entstate.skinnum) + 1;
    self->client->playerinfo.persistent.damaged_parts |= 1 << node;
}

// Undoes DamageSkin only. A hidden node stays hidden, so a severed part does not grow back here.
void RestoreSkin(edict_s *self, int node)
{
    Node(self, node).flags &= static_cast<byte>(~MESH_NODE_OWN_SKIN);
    Node(self, node).skin = static_cast<int>(self->entstate.skinnum);
    self->client->playerinfo.persistent.damaged_parts &= ~(1 << node);
}

// Finishes a living player whose head or upper body has just come off. Health drops to 1 first, so
// that the armour-ignoring blow of 10 far exceeds it however healthy the player was. The dead are
// left alone, which keeps a gibbed corpse from dying again.
void KillCut(edict_s *self, edict_s *attacker)
{
    if (self->health <= 0)
        return;
    self->health = 1;
    const vec3_t up = {0, 0, 1};
    T_Damage(self, attacker, attacker, up, self->entstate.origin, vec3_origin, 10, 20, DMGF_NO_ARMOR, MOD_STAFF);
}

void FleshDebris(edict_s *self, const vec3_t box)
{
    // The length goes out in a one-byte field, so it is held between 1 and 255. A box corner of
    // (-16, -16, -30) is about 37.6 long and is sent as 37.
    float len = std::min(255.0f, std::max(1.0f, VectorLength(box)));
    gi.CreateEffect(nullptr, FX_FLESH_DEBRIS, 0, self->entstate.origin, "bdb", irand(10, 30), box,
                    static_cast<int>(len));
}

// A point in the owner's frame: forward, right and up parts.
void TurnByOwner(const edict_s *owner, const vec3_t v, vec3_t out)
{
    // The result must not share storage with v, because out is written before v[1] and v[2] are
    // read.
    vec3_t forward, right, up;
    AngleVectors(owner->entstate.angles, forward, right, up);
    VectorScale(forward, v[0], out);
    VectorMA(out, v[1], right, out);
    VectorMA(out, v[2], up, out);
}

// Where an arm or a dead player's leg leaves the body: beside the middle.
void LimbOffset(const edict_s *self, float side, vec3_t out)
{
    // Yields an offset from the origin, not a world point; a negative side means left.
    vec3_t right;
    AngleVectors(self->entstate.angles, nullptr, right, nullptr);
    VectorScale(right, side, out);
    // For the dead this points down: player_die sets box_max[2] to -8, so the part leaves 2.4
    // below the origin.
    out[2] += 0.3f * self->box_max[2];
}

// A severed head or upper body: the part flies and the wound sprays.
void ThrowAndSpray(edict_s *self, float height, int bits, int damage, int frame, int pieces)
{
    // The thrown part takes an offset from the origin while the spray takes a world point, so the
    // origin is added only for the second.
    const vec3_t offset = {0, 0, height};
    ThrowBodyPart(self, offset, bits, damage, frame);
    vec3_t spot;
    VectorAdd(self->entstate.origin, offset, spot);
    SprayDebris(self, spot, pieces);
}

void ReleaseRope(edict_s *self)
{
    playerinfo_s &pi = self->client->playerinfo;
    if (!(pi.player_flags & PLAYER_FLAG_ONROPE))
        return;
    // The head of the player's team chain is the rope, and the next link after it carries the held
    // effect. Either may be missing.
    if (edict_s *rope = self->team_chain) {
        rope->count = 0;
        if (rope->team_chain)
            rope->team_chain->entstate.effect_flags &= ~EF_ROPE_HELD;
    }
    self->monsterinfo.jump_time = level.time + 10;  // no rope grabbed before this
    pi.player_flags |= PLAYER_FLAG_RELEASEROPE | PLAYER_FLAG_FALLING | PLAYER_FLAG_ONGROUND;
    pi.player_flags &= ~PLAYER_FLAG_ONROPE;
}

}  // namespace

// Messages come in runs of three, and the result is the first of a run, to which ClientObituary
// adds 0 to 2. Zero means there is no line for that kind of death. The ranges rely on the order of
// the MOD_ values, and the friendly bit must be stripped before the call.
obituary_s ObituaryFor(int mod)
{
    // The remainder folds powered weapons onto the plain ones: MOD_STAFF and MOD_STAFF +
    // MOD_POWERED both start at 148, while MOD_STAFF + 1 starts at 151.
    if (mod >= MOD_STAFF && mod <= MOD_HELLSTAFF_POWER)
        return {148 + 3 * ((mod - MOD_STAFF) % MOD_POWERED), 0};
    if (mod >= MOD_VAULT_KICK && mod <= MOD_TELEFRAG)
        return {226 + 3 * (mod - MOD_VAULT_KICK), 0};
    if (mod >= MOD_DROWN && mod <= MOD_LAVA)
        return {0, 244 + 3 * (mod - MOD_DROWN)};
    if (mod >= MOD_CRUSH && mod <= MOD_EXIT_KILL)
        return {0, 253 + 3 * (mod - MOD_CRUSH)};
    switch (mod) {
    // Burning and bleeding read the same whether or not another player caused them, so both
    // numbers match.
    case MOD_BURNT:
        return {277, 277};
    case MOD_BLEEDING:
        return {271, 271};
    case MOD_SELF_BLAST:
        return {0, 280};
    case MOD_TORNADO:
        return {322, 325};
    default:
        return {0, 0};
    }
}

// Meteors circling the dead player go with it.
void ClearMeteors(edict_s *self)
{
    gameclient_s *cl = self->client;
    for (int slot = 0; slot < 4; slot++) {
        edict_s *meteor = cl->meteor_slots[slot];
        // The slot is emptied before the meteor is checked, so a pointer to an entity already
        // freed does not linger.
        cl->meteor_slots[slot] = nullptr;
        if (!meteor || !meteor->in_use)
            continue;
        // The meteor's own effect has to be removed while its handle can still be read, before the
        // entity is freed.
        if (meteor->persistent_fx) {
            gi.RemovePersistantEffect(meteor->persistent_fx, 2);
            meteor->persistent_fx = 0;
        }
        // The barrier effects have consecutive ids, one for each slot.
        gi.RemoveEffects(self, FX_METEOR_BARRIER + slot);
        G_SetToFree(meteor);
    }
    cl->playerinfo.meteor_bits = 0;
    self->entstate.loop_sound = 0;
}

namespace {

// The chicken bursts and the player form comes back, dead.
void PlayerChickenDeath(edict_s *self)
{
    playerinfo_s &pi = self->client->playerinfo;
    // Goes straight to dead, with no dying state in between, since a burst chicken has no fall to
    // play.
    self->dead_state = pi.dead_state = 2;
    gi.CreateEffect(self, FX_CHICKEN_EXPLODE, FXF_AT_OWNER, self->entstate.origin, "");
    self->think = self->oldthink;
    self->think_time = level.time + 0.1f;
    self->entstate.modelindex = 255;
    self->model = const_cast<char *>("models/player/aldette/tris.fm");
    self->pain = G_CB(player_pain);
    self->entstate.skinnum = 0;
    self->entstate.frame = 0;
    self->entstate.skeleton_type = 5;
    self->entstate.effect_flags = EF_PLAYER_PARTS;
    self->entity_flags &= ~(FL_CHICKEN | FL_SUPER_CHICKEN);
    self->entstate.render_flags &= ~RF_REFERENCES_OFF;
    // The chicken bits live in both the entity and playerinfo and are cleared in both before the
    // animation reset, which then works on the player form.
    pi.flags &= ~static_cast<int>(FL_CHICKEN | FL_SUPER_CHICKEN);
    if (pe && pe->PlayerAnimReset)
        pe->PlayerAnimReset(&pi);
}

// The death fall by cause. The record says dying until the fall's last
// frame marks it dead, and only the dead may respawn.
void FallDead(edict_s *self, edict_s *inflictor, edict_s *attacker)
{
    gameclient_s *cl = self->client;
    playerinfo_s &pi = cl->playerinfo;
    // Remembered now because PlayerChickenDeath clears the flags this test reads, and the choice
    // is needed again at the end.
    bool          chicken = IsChickenPlayer(self);
    cl->respawn_time = level.time + 1.0f;
    cl->ps.pmove.move_kind = 2;  // dead
    Cmd_Score_f(self);
    if (chicken) {
        PlayerChickenDeath(self);
        // With health already set to -1 by player_die, the cuts made here succeed as on any
        // corpse.
        player_make_gib(self, attacker);
        // Overrides the player model PlayerChickenDeath has just set: only the thrown parts are
        // left to see.
        self->entstate.modelindex = 0;
        self->server_flags |= SVF_ALWAYS_SEND;
        self->entstate.effect_flags |= EF_GIBBED;
    } else {
        int         seq = ASEQ_DEATH_A;
        const char *sound = irand(0, 1) ? "death2" : "death1";
        // The order of the tests decides between causes: someone burning in deep water drowns, and
        // plague mist wins over fire.
        if ((pi.player_flags & PLAYER_FLAG_SURFSWIM) || self->water_depth >= 2) {
            seq = ASEQ_DROWN;
            sound = "drowndeath";
        } else if (inflictor && inflictor->classname && !strcmp(inflictor->classname, "plague_mist")) {
            seq = ASEQ_DEATH_CHOKE;
            sound = "chokedeath";
        } else if (self->burn_time == -1) {
            seq = ASEQ_DEATH_B;
            // Below blood level 2 the burning scream gives way to an ordinary death cry.
            sound = blood_level && blood_level->value < 2 ? "death1" : "firedeath";
        } else {
            vec3_t forward;
            AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
            // Speed along the facing, blurred by up to 16 either way, picks the fall. A player at
            // rest stays within 16 and drops in place; one moving forward at 40 gets 24 to 56 and
            // always flies forward; at 10 either of those can happen.
            float d = DotProduct(forward, self->velocity) + flrand(-16, 16);
            seq = d > 16 ? ASEQ_DEATH_FLYFWD : d < -16 ? ASEQ_DEATH_FLYBACK : ASEQ_DEATH_A;
        }
        if (pe && pe->PlayerAnimSetLowerSeq)
            pe->PlayerAnimSetLowerSeq(&pi, seq);
        gi.sound(self, CHAN_BODY, SexedSoundIndex(self, sound), 1, ATTN_NORM, 0);
    }
    if (pe && pe->PlayerAnimSetUpperSeq)
        pe->PlayerAnimSetUpperSeq(&pi, 0);
    pi.upper_idle = 1;
    // A chicken keeps the dead state of 2 from PlayerChickenDeath; setting 1 here would put it
    // back to dying with no fall to end it.
    if (!chicken)
        self->dead_state = pi.dead_state = 1;
    else
        pi.flags &= ~static_cast<int>(FL_CHICKEN | FL_SUPER_CHICKEN);
}

}  // namespace

// Does nothing, but gives the pain slot a function to point at, as PlayerChickenDeath sets it.
void player_pain(edict_s *, edict_s *, float, int) {}

// Throws one to three random parts by way of player_dismember, with 0x10 added to each location to
// ask for a cut. A location whose part is already gone is passed over, so fewer may fly. An entity
// without a client gives only flesh debris.
void player_make_gib(edict_s *self, edict_s *attacker)
{
    if (self->client)
        for (int i = irand(1, 3); i > 0; i--) {
            // C++ does not fix the order in which arguments are evaluated, so drawing both numbers
            // inside the call could swap them.
            const int damage = static_cast<int>(flrand(80, 160));  // drawn before the part
            player_dismember(self, attacker, damage, irand(1, 11) | 0x10);
        }
    FleshDebris(self, self->box_min);
    self->takedamage = 0;
}

// Hides the node and adds its bit to the caller's mask, returning 1 only if the part was still
// there. That is what keeps a part from being thrown twice. The front torso adds no bit though it
// is hidden.
int canthrownode_player(edict_s *self, int node, int *bits)
{
    if (!Drawn(self, node))
        return 0;
    Hide(self, node);
    *bits |= Bit(node);
    return 1;
}

// The living lose weapons only in deathmatch with DF_DISMEMBER set; corpses always can. In bits,
// 0x80 and 0x100 are the right-hand pieces and 0x800 the left.
void player_dropweapon(edict_s *self, int damage, int bits)
{
    bool dismembering = deathmatch->value && (static_cast<int>(dmflags->value) & DF_DISMEMBER);
    if (!dismembering && self->health > 0)
        return;
    vec3_t forward, right, up, offset;
    AngleVectors(self->entstate.angles, forward, right, up);
    // The pieces leave 5 ahead, 8 to the right and 6 below the origin, turned with the player.
    VectorScale(forward, 5, offset);
    VectorMA(offset, 8, right, offset);
    VectorMA(offset, -6, up, offset);
    // Each weapon piece: the part thrown, the nodes it takes along, the hand
    // that shows bare afterwards.
    struct piece_s {
        int bit, node, thrown, other, hand;
    };
    // The thrown masks follow Bit(): the left weapon is tested by 0x800, node 12, but flies as
    // 0x4, node 3. Both right-hand pieces also hide the shared right weapon node.
    static const piece_s pieces[] = {
        {0x80, NODE_RIGHT_WEAPON_A, 0x80, NODE_RIGHT_WEAPON, NODE_RIGHT_HAND},
        {0x100, NODE_RIGHT_WEAPON_B, 0x100, NODE_RIGHT_WEAPON, NODE_RIGHT_HAND},
        {0x800, NODE_LEFT_WEAPON, 0x4, NODE_LEFT_WEAPON_A, NODE_LEFT_HAND},
    };
    for (const piece_s &p : pieces) {
        // Only a piece now being drawn is thrown, so the mask may safely name weapons the player
        // is not holding.
        if (!(bits & p.bit) || !Drawn(self, p.node))
            continue;
        ThrowWeapon(self, offset, p.thrown, damage, 0);
        Hide(self, p.node);
        Hide(self, p.other);
        Show(self, p.hand);
    }
}

// Direction and offset are given as forward, right and up parts in the owner's frame, and
// BleederThink turns them afresh each time, so the wound follows the player. PLAYER_FLAG_BLEED
// keeps the bleeder going and is shared by all of a player's wounds.
edict_s *SpawnBleeder(edict_s *self, edict_s *attacker, const vec3_t direction, const vec3_t offset)
{
    if (self->client)
        self->client->playerinfo.player_flags |= PLAYER_FLAG_BLEED;
    edict_s *bleeder = G_Spawn();
    bleeder->classname = const_cast<char *>("bleeder");
    bleeder->owner = self;
    bleeder->activator = attacker;
    bleeder->server_flags |= SVF_NOCLIENT;
    VectorCopy(offset, bleeder->misc_vector);
    VectorCopy(direction, bleeder->move_dir);
    bleeder->think = G_CB(BleederThink);
    bleeder->think_time = level.time + 0.1f;
    return bleeder;
}

void BleederThink(edict_s *bleeder)
{
    edict_s *owner = bleeder->owner;
    // Death, gibbing, which zeroes the model, or a cleared bleed flag each ends the bleeding. The
    // bleeder then frees itself at its next think, so nobody else has to track it.
    bool     bleeding = owner && owner->in_use && owner->client && owner->entstate.modelindex &&
                    (owner->client->playerinfo.player_flags & PLAYER_FLAG_BLEED) && owner->health > 0;
    if (!bleeding) {
        G_SetToFree(bleeder);
        return;
    }
    // One draw sets the strength of the whole spurt: its speed of 3, 6 or 9, the amount of blood
    // and the damage.
    int    n = irand(1, 3);
    vec3_t turned, point, velocity;
    TurnByOwner(owner, bleeder->misc_vector, turned);
    VectorAdd(owner->entstate.origin, turned, point);
    TurnByOwner(owner, bleeder->move_dir, velocity);
    VectorScale(velocity, static_cast<float>(3 * n), velocity);
    gi.CreateEffect(nullptr, FX_BLOOD, owner->materialtype == MAT_INSECT ? INSECT_BLOOD : 0, point, "ub", velocity, n);
    // Whoever made the wound is credited while still in the game.
    edict_s *by = bleeder->activator && bleeder->activator->in_use ? bleeder->activator : g_edicts;
    // One spurt in four hurts. At 2 points on average and about 0.3 seconds between spurts, a
    // wound asks for under 2 health a second. If this kills the owner, the next think ends the
    // bleeder.
    if (irand(0, 3) == 0)
        T_Damage(owner, bleeder, by, velocity, point, vec3_origin, n, 0, DAMAGE_BLEEDING, MOD_BLEEDING);
    bleeder->think_time = level.time + flrand(0.1f, 0.5f);
}

// Turns a hit into a damaged skin or a lost limb. The location is an hl_ value, plus 0x10 when the
// blow can cut. The head and torso come off by chance and kill, arms come off by chance and bleed,
// and legs come off only the dead. Hits on a part already gone return early and change nothing.
void player_dismember(edict_s *self, edict_s *attacker, int damage, int location)
{
    if (!self->client)
        return;
    bool cut = location & 0x10;
    location &= ~0x10;
    // Without the deathmatch dismember flag a living player's cut only marks the skin; a corpse
    // can be cut in any game.
    if (self->health > 0 && (!deathmatch->value || !(static_cast<int>(dmflags->value) & DF_DISMEMBER)))
        cut = false;
    if (cut && deathmatch->value) {
        // Kneeling over a stab the torso takes the blows; living players
        // mostly lose an arm rather than the body.
        if (InKneelFrames(self) && location != hl_TorsoFront) {
            if (location == hl_Head)
                location = hl_TorsoFront;
            else if (location == hl_TorsoBack)
                location = hl_Head;
        }
        // One cut in three that is not to the head or an upper arm is moved to an upper arm picked
        // at random.
        if (self->health > 0 && irand(0, 2) == 0 && location != hl_Head && location != hl_ArmUpperLeft &&
            location != hl_ArmUpperRight)
            location = irand(0, 1) ? hl_ArmUpperRight : hl_ArmUpperLeft;
    }
    // Light blows leave no mark: 3 damage at health 50 does nothing, nor does 9 at 90, but 9 at 80
    // marks the part. A blow that can still cut skips this test.
    if (!cut && ((damage < 4 && self->health > 10) || (damage < 10 && self->health > 85)))
        return;
    // Relies on the hl_ values running from the head to the lower right leg without others
    // between.
    if (location < hl_Head || location > hl_LegLowerRight)
        return;
    // Held at zero for the dead, so the draws below give 0 and any damage that survives its
    // scaling severs the part.
    float health = static_cast<float>(std::max(self->health, 0));
    // A part already damaged takes half as much again: 50 becomes 75.
    auto  worse = [&](int node) {
        if (self->client->playerinfo.persistent.damaged_parts & (1 << node))
            damage = static_cast<int>(damage * 1.5f);
    };
    playerinfo_s &pi = self->client->playerinfo;
    int           bits = 0;
    switch (location) {
    case hl_Head:
        if (!Drawn(self, NODE_HEAD))
            return;
        worse(NODE_HEAD);
        // At health 100, 50 damage gives 20 against a draw of 0 to 100, about one chance in five;
        // on a head already damaged it gives 30.
        if (cut && damage * 0.4f > flrand(0, health)) {
            canthrownode_player(self, NODE_HEAD, &bits);
            ThrowAndSpray(self, 18, bits, damage, 0, 8);
            // Comes after the head is hidden and thrown, so the death this sets off finds the part
            // already gone.
            KillCut(self, attacker);
        } else {
            DamageSkin(self, NODE_HEAD);
        }
        break;
    case hl_TorsoFront:
    case hl_TorsoBack: {
        int node = location == hl_TorsoFront ? NODE_TORSO_FRONT : NODE_TORSO_BACK;
        if (!Drawn(self, node))
            return;
        worse(node);
        if (cut && damage * 0.3f > flrand(0, health)) {
            // Both arms go with the upper body, so both are marked missing.
            pi.player_flags |= PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM;
            // A whole upper body adds up to 0x4631. Parts lost earlier add nothing, so the flying
            // piece lacks them too.
            for (int n : {NODE_TORSO_FRONT, NODE_TORSO_BACK, NODE_LEFT_ARM, NODE_RIGHT_ARM, NODE_HEAD, NODE_LEFT_HAND,
                          NODE_RIGHT_HAND})
                canthrownode_player(self, n, &bits);
            ThrowAndSpray(self, 12, bits, damage, 1, 12);
            KillCut(self, attacker);
        } else {
            DamageSkin(self, node);
        }
        break;
    }
    case hl_ArmUpperLeft:
    case hl_ArmLowerLeft:
    case hl_ArmUpperRight:
    case hl_ArmLowerRight: {
        bool left = location == hl_ArmUpperLeft || location == hl_ArmLowerLeft;
        int  arm = left ? NODE_LEFT_ARM : NODE_RIGHT_ARM, hand = left ? NODE_LEFT_HAND : NODE_RIGHT_HAND;
        if (!Drawn(self, arm))
            return;
        worse(arm);
        // Arms compare the full damage, with no scaling down, so they come off more easily than
        // the head or torso: 50 damage at health 100 is about an even chance.
        if (!cut || damage <= flrand(0, health)) {
            DamageSkin(self, arm);
            break;
        }
        bool kneeling = InKneelFrames(self);
        canthrownode_player(self, arm, &bits);
        pi.player_flags |= left ? PLAYER_FLAG_NO_LARM : PLAYER_FLAG_NO_RARM;
        // Must come before the hand is taken: dropping a weapon shows the bare hand, which the
        // next line then hides and sends off with the arm.
        player_dropweapon(self, damage, left ? 0x800 : 0x180);
        canthrownode_player(self, hand, &bits);
        vec3_t offset;
        LimbOffset(self, left ? -10.0f : 10.0f, offset);
        ThrowBodyPart(self, offset, bits, damage, 0);
        // In the owner's frame the second part points right, so the left wound sprays towards -1
        // from 12 out and 10 up.
        const vec3_t direction = {0, left ? -1.0f : 1.0f, 0}, wound = {0, left ? -12.0f : 12.0f, 10};
        SpawnBleeder(self, attacker, direction, wound);
        // A player kneeling over a stab who loses the right arm is knocked down.
        if (!left && kneeling && pe && pe->KnockDownPlayer)
            pe->KnockDownPlayer(&pi);
        break;
    }
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
    case hl_LegUpperRight:
    case hl_LegLowerRight: {
        // Within these cases the left leg's values come first, so one comparison tells the sides
        // apart.
        int leg = location <= hl_LegLowerLeft ? NODE_LEFT_LEG : NODE_RIGHT_LEG;
        if (!Drawn(self, leg))
            return;
        if (self->health <= 0) {
            canthrownode_player(self, leg, &bits);
            vec3_t offset;
            LimbOffset(self, -10.0f, offset);
            ThrowBodyPart(self, offset, bits, damage, 0);
        } else if (!(pi.persistent.damaged_parts & (1 << leg))) {
            DamageSkin(self, leg);
        }
        break;
    }
    }
    // A corpse keeps its death fall: only the living flinch at a lost limb.
    if (bits && self->health > 0) {
        // A player killed by KillCut above has no health left and does not get here.
        self->pain_time = 0;
        const item_s *weapon = pi.persistent.weapon;
        bool          allowed = pe && pe->BranchCheckDismemberAction &&
                       pe->BranchCheckDismemberAction(&pi, weapon ? weapon->tag : 0);
        // The current move may be allowed to carry on without the limb; otherwise it is broken off
        // and replaced by one of two pain animations.
        if (!allowed && pe && pe->PlayerInterruptAction) {
            pe->PlayerInterruptAction(&pi);
            if (pe->PlayerAnimSetUpperSeq)
                pe->PlayerAnimSetUpperSeq(&pi, 0);
            if (pe->PlayerAnimSetLowerSeq)
                pe->PlayerAnimSetLowerSeq(&pi, irand(0, 1) ? ASEQ_PAIN_A : ASEQ_PAIN_B);
        }
    }
    RedoLook(self);
}

// Takes the head without any chance involved and works on the living and the dead. It kills
// through player_die directly rather than through the damage code.
void player_decap(edict_s *self, edict_s *attacker)
{
    if (!self->client || !Drawn(self, NODE_HEAD))
        return;
    // The mask 0x980 names all three weapon pieces, 0x800, 0x100 and 0x80.
    player_dropweapon(self, 100, 0x980);
    int bits = 0;
    canthrownode_player(self, NODE_HEAD, &bits);
    ThrowAndSpray(self, 18, bits, 0, 0, 8);
    if (self->health > 0) {
        // Health of 0 is above the gib limit in player_die, so the body falls whole apart from its
        // head. The means of death has to be set before the call because ClientObituary reads it
        // there.
        self->health = 0;
        self->client->means_of_death = MOD_DECAPITATION;
        player_die(self, attacker, attacker, 0, vec3_origin);
    }
    RedoLook(self);
}

void player_repair_skin(edict_s *self)
{
    if (!self->client)
        return;
    static const int repairable[] = {NODE_TORSO_FRONT, NODE_TORSO_BACK, NODE_RIGHT_ARM, NODE_RIGHT_HAND, NODE_LEFT_ARM,
                                     NODE_LEFT_HAND,   NODE_RIGHT_LEG,  NODE_LEFT_LEG,  NODE_HEAD};
    // The number of parts that may stay damaged, by health: none at 100, one at 80 to 99, three at
    // 40 to 59 and five below 20.
    int              k = 5 - self->health / 20;
    if (k < 1) {
        for (int n : repairable)
            RestoreSkin(self, n);
    } else {
        // Only parts still attached are counted; a hidden one cannot have its skin mended.
        std::vector<int> damaged;
        for (int n : repairable)
            if ((self->client->playerinfo.persistent.damaged_parts & (1 << n)) &&
                !(Node(self, n).flags & MESH_NODE_HIDDEN))
                damaged.push_back(n);
        // Random parts heal until only k are left: at health 50 with five damaged, two are mended.
        // Each pass removes one of at most nine entries, so the limit on tries is not reached.
        for (int tries = 0; static_cast<int>(damaged.size()) > k && tries < 100; tries++) {
            int i = irand(0, static_cast<int>(damaged.size()) - 1);
            RestoreSkin(self, damaged[i]);
            // The entry is read here before the erase below shifts the later ones down.
            if (damaged[i] == NODE_LEFT_ARM)
                self->client->playerinfo.player_flags &= ~PLAYER_FLAG_NO_LARM;
            if (damaged[i] == NODE_RIGHT_ARM)
                self->client->playerinfo.player_flags &= ~PLAYER_FLAG_NO_RARM;
            damaged.erase(damaged.begin() + i);
        }
    }
    RedoLook(self);
}

// Makes the body whole at once: hidden parts return, damage marks go and the arms can be used
// again. Clearing the bleed flag also ends any bleeders at their next think.
void ResetPlayerBaseNodes(edict_s *self)
{
    if (!self->client)
        return;
    self->client->playerinfo.player_flags &= ~(PLAYER_FLAG_BLEED | PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM);
    self->client->playerinfo.persistent.damaged_parts = 0;
    for (int n :
         {NODE_TORSO_FRONT, NODE_TORSO_BACK, NODE_RIGHT_ARM, NODE_LEFT_ARM, NODE_RIGHT_LEG, NODE_LEFT_LEG, NODE_HEAD}) {
        Node(self, n).flags &= static_cast<byte>(~(MESH_NODE_OWN_SKIN | MESH_NODE_HIDDEN));
        Node(self, n).skin = static_cast<int>(self->entstate.skinnum);
    }
    RedoLook(self);
}

void ClientObituary(edict_s *self, edict_s *, edict_s *attacker)
{
    if (!self->client || !(deathmatch->value || coop->value))
        return;
    int  mod = self->client->means_of_death;
    // The friendly bit rides on top of the means of death and has to come off before ObituaryFor
    // compares ranges.
    bool friendly = mod & MOD_FRIENDLY;
    mod &= ~MOD_FRIENDLY;
    self->enemy = attacker;
    obituary_s o = ObituaryFor(mod);
    short      victim = static_cast<short>(G_EntityNumber(self));
    // Credit needs another player and a line for being killed by one. Any other death goes on to
    // the self-inflicted part below and costs the victim a point.
    if (attacker && attacker != self && attacker->client && o.by_other) {
        gi.Obituary(PRINT_MEDIUM, static_cast<short>(o.by_other + irand(0, 2)), victim,
                    static_cast<short>(G_EntityNumber(attacker)));
        if (deathmatch->value) {
            // Killing a teammate costs the killer a point instead of earning one.
            attacker->client->resp.score += friendly ? -1 : 1;
            player_leader_effect();
        }
        return;
    }
    // Deaths with no line of their own use the general messages 268 to 270, as when a player dies
    // by their own staff.
    int msg = o.by_self ? o.by_self : 268;
    gi.Obituary(PRINT_MEDIUM, static_cast<short>(msg + irand(0, 2)), victim, 0);
    if (o.by_self)
        self->enemy = nullptr;
    if (deathmatch->value) {
        self->client->resp.score--;
        player_leader_effect();
    }
}

// Lays the body down, strips what it carried, then gibs it or starts the fall, and last reports
// the death. The box, solidity and model change on the way, so the entity is linked again at the
// end.
void player_die(edict_s *self, edict_s *inflictor, edict_s *attacker, int, const vec3_t)
{
    VectorClear(self->angle_velocity);
    if (self->health < -99)
        self->health = -99;
    self->entstate.angles[PITCH] = self->entstate.angles[ROLL] = 0;
    self->box_max[2] = -8;
    self->takedamage = 0;
    self->movetype = PHYSICSTYPE_STEP;
    self->entstate.loop_sound = 0;
    self->solid = SOLID_NOT;
    self->entstate.effect_flags |= EF_DEAD_PLAYER;

    gameclient_s *cl = self->client;
    if (cl)
        ReleaseRope(self);
    if (self->persistent_fx)
        gi.RemovePersistantEffect(self->persistent_fx, 14);
    if (self->leader_fx)
        gi.RemovePersistantEffect(self->leader_fx, 4);
    // Cleared so that a later call on the same body does not remove effects by stale handles.
    self->persistent_fx = self->leader_fx = 0;
    if (cl)
        ClearMeteors(self);

    // Every client drops what the living body carried.
    gi.CreatePersistantEffect(self, FX_REMOVE_EFFECTS, CEF_OWNERS_ORIGIN | CEF_BROADCAST, nullptr, "s", 0);
    for (int fx : {FX_SHADOW, FX_WATER_PARTICLES, FX_CROSSHAIR})
        gi.RemoveEffects(self, fx);
    PlayerKillShrineFX(self);
    // A silent sound on the weapon channel cuts off whatever was playing there.
    gi.sound(self, CHAN_WEAPON, gi.soundindex("misc/null.wav"), 1, ATTN_NORM, 0);

    // Exactly -40 still leaves a whole body. Chickens go to FallDead however low their health is,
    // because it must turn them back before gibbing them.
    if (self->health < -40 && !IsChickenPlayer(self)) {
        gi.sound(self, CHAN_BODY, SexedSoundIndex(self, "gib"), 1, ATTN_NORM, 0);
        player_make_gib(self, attacker);
        self->entstate.modelindex = 0;
        self->server_flags |= SVF_ALWAYS_SEND;
        self->entstate.effect_flags |= EF_GIBBED;
        // Gibbed alive, the player waits out the respawn time all the same: a
        // forced respawn at once onto whoever stands on the spot would kill
        // both again, frame after frame.
        if (cl && !self->dead_state)
            cl->respawn_time = level.time + 1.0f;
        self->dead_state = 2;
        if (cl)
            cl->playerinfo.dead_state = 2;
    } else {
        // Levels health for every body not gibbed here, so the depth of the killing blow is lost
        // from this point on.
        self->health = -1;
        // A player already dying or dead does not start the fall again or have the respawn time
        // pushed back.
        if (!self->dead_state && cl)
            FallDead(self, inflictor, attacker);
    }
    ClientObituary(self, inflictor, attacker);
    gi.linkentity(self);
}

// The same death in the shape of the die slot, whose point is not constant.
void player_die_callback(edict_s *self, edict_s *inflictor, edict_s *attacker, int damage, vec3_t point)
{
    player_die(self, inflictor, attacker, damage, point);
}

// Breaks up a corpse that has been damaged enough. It leaves the entity in use but without model,
// size or solidity.
void player_body_die(edict_s *body, edict_s *, edict_s *, int, vec3_t)
{
    gi.sound(body, CHAN_BODY, gi.soundindex("misc/fleshbreak.wav"), 1, ATTN_NORM, 0);
    // Copied before the bounds are cleared below; the debris takes its direction and strength from
    // this corner.
    const vec3_t box = {body->box_min[0], body->box_min[1], -30};
    FleshDebris(body, box);
    // Unlinked while the old bounds still hold, then linked again once the box is empty.
    gi.unlinkentity(body);
    VectorClear(body->box_min);
    VectorClear(body->box_max);
    body->movetype = PHYSICSTYPE_NONE;
    body->solid = SOLID_NOT;
    body->clip_mask = 0;
    body->takedamage = 0;
    body->materialtype = MAT_BUSH;
    body->health = 0;
    // With no die function and no damage taken, the remains cannot be broken a second time.
    body->die = nullptr;
    body->dead_state = 2;
    body->entstate.modelindex = 0;
    gi.linkentity(body);
}

// Callbacks a saved game may name.
G_CALLBACKS(p_death, G_CALLBACK(RedoLook), G_CALLBACK(DamageSkin), G_CALLBACK(RestoreSkin), G_CALLBACK(KillCut),
            G_CALLBACK(FleshDebris), G_CALLBACK(ThrowAndSpray), G_CALLBACK(ReleaseRope), G_CALLBACK(ClearMeteors),
            G_CALLBACK(PlayerChickenDeath), G_CALLBACK(FallDead), G_CALLBACK(player_make_gib),
            G_CALLBACK(player_dropweapon), G_CALLBACK(BleederThink), G_CALLBACK(player_dismember),
            G_CALLBACK(player_decap), G_CALLBACK(player_repair_skin), G_CALLBACK(ResetPlayerBaseNodes),
            G_CALLBACK(ClientObituary), G_CALLBACK(player_die), G_CALLBACK(player_body_die), G_CALLBACK(Hide),
            G_CALLBACK(Show), G_CALLBACK(player_pain));
