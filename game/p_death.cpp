// A player's death: the fall by cause, gibbing, the obituary and deathmatch
// scoring, damaged and lost body parts, their repair as health returns, and
// the corpses of the body queue. Trusts the damage code for the hit
// location and the means of death it leaves on the client.
#include "p_local.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Turns hits and deaths into visible damage on a player's mesh nodes and into a death sequence, a
// message and a score. A hit on a body part goes through player_dismember, which either marks a
// node with a damaged skin or hides it; a kill goes through player_die, which gibs or picks a fall
// and ends in ClientObituary. The node flags, damaged_parts and the arm bits in player_flags are
// the shared state, and RedoLook pushes them to the model after a change. Cutting the head or
// torso of a living player deals fresh damage from inside player_dismember, so the death code may
// run before that call returns.
constexpr int NODE_TORSO_FRONT = 0, NODE_TORSO_BACK = 1, NODE_RIGHT_ARM = 5, NODE_RIGHT_HAND = 6, NODE_LEFT_ARM = 10,
              NODE_LEFT_HAND = 11, NODE_RIGHT_LEG = 13, NODE_LEFT_LEG = 14, NODE_HEAD = 15;
constexpr byte NODE_OWN_SKIN = 0x4, NODE_HIDDEN = 0x10;
constexpr int  PLAYER_FLAG_BLEED = 0x100000;
constexpr int  FX_FLESH_DEBRIS = 55, FX_SHADOW = 56, FX_WATER_PARTICLES = 119;
constexpr int  MOD_FRIENDLY_FIRE = 0x8000000;
constexpr int  DF_DISMEMBER = 0x8000;
constexpr int  ASEQ_DEATH_FORWARD = 240, ASEQ_DEATH_STILL = 162, ASEQ_DEATH_BACK = 241, ASEQ_DEATH_DROWN = 203,
              ASEQ_DEATH_CHOKE = 242, ASEQ_DEATH_FIRE = 239;

// First of three messages by cause: a player killed by another, and one
// who died by itself. 0: none for that kind of death.
struct obituary_s {
    int by_other, by_self;
};

// Maps a means of death to the first of three consecutive message numbers; the caller adds 0 to 2
// to pick one. The friendly-fire bit has to be masked off first, or the value misses the ranges
// and yields no message.
obituary_s ObituaryFor(int mod)
{
    // The upper half of this range shares the messages of the lower half: 1 and 12 both give 148,
    // while 11 and 22 both give 178.
    if (mod >= 1 && mod <= 22)
        return {148 + 3 * ((mod - 1) % 11), 0};
    // Three numbers are kept per cause, so 23 gives 226 and 28 gives 241, whose last variant, 243,
    // ends just before the next range.
    if (mod >= 23 && mod <= 28)
        return {226 + 3 * (mod - 23), 0};
    if (mod >= 29 && mod <= 31)
        return {0, 244 + 3 * (mod - 29)};
    if (mod >= 32 && mod <= 36)
        return {0, 253 + 3 * (mod - 32)};
    switch (mod) {
    case 37:
        return {277, 277};
    case 38:
        return {271, 271};
    case 41:
        return {0, 280};
    case 43:
        return {322, 325};
    default:
        return {0, 0};
    }
}

bool IsChickenPlayer(const edict_s *self)
{
    // Reads the flags in the playerinfo record, not those on the entity, and is false for an
    // entity without a client.
    return self->client && (self->client->playerinfo.flags & (FL_CHICKEN | FL_SUPER_CHICKEN));
}

meshnode_s &Node(edict_s *self, int n) { return self->entstate.mesh_nodes[n]; }

// The library's update runs between the setup and the write-back, so the order of the three calls
// matters. An entity without a client is left alone, and without the library the two outer calls
// still run.
void RedoLook(edict_s *self)
{
    if (!self->client)
        return;
    SetupPlayerinfo_effects(self);
    if (pe && pe->PlayerUpdateModelAttributes)
        pe->PlayerUpdateModelAttributes(&self->client->playerinfo);
    WritePlayerinfo_effects(self);
}

// Gives one node the skin after the entity's own, so skinnum 0 shows skin 1, and records it as a
// bit: the head, node 15, becomes 0x8000. The caller must have checked that there is a client.
void DamageSkin(edict_s *self, int node)
{
    Node(self, node).flags |= NODE_OWN_SKIN;
    Node(self, node).skin = static_cast<int>(self->entstate.skinnum) + 1;
    self->client->playerinfo.persistent.damaged_parts |= 1 << node;
}

// Undoes DamageSkin for one node, in both the node and the record. The hidden flag is not touched,
// so a lost part stays lost.
void RestoreSkin(edict_s *self, int node)
{
    Node(self, node).flags &= static_cast<byte>(~NODE_OWN_SKIN);
    Node(self, node).skin = static_cast<int>(self->entstate.skinnum);
    self->client->playerinfo.persistent.damaged_parts &= ~(1 << node);
}

// Hides a node still drawn; false when it was gone already.
bool Cut(edict_s *self, int node)
{
    if (Node(self, node).flags & NODE_HIDDEN)
        return false;
    Node(self, node).flags |= NODE_HIDDEN;
    return true;
}

// Makes the loss of a head or torso fatal by dealing ordinary damage, so that the kill goes
// through the usual damage path with the attacker attached.
void KillCut(edict_s *self, edict_s *attacker)
{
    // Gibbing cuts parts from a player who is already dead; this test stops such a cut from
    // starting another death.
    if (self->health <= 0)
        return;
    // With health brought down to 1, the 10 points dealt below exceed what is left, however
    // healthy the player was.
    self->health = 1;
    const vec3_t up = {0, 0, 1};
    T_Damage(self, attacker, attacker, up, self->entstate.origin, vec3_origin, 10, 20, 0x10000, 1);
}

void FleshDebris(edict_s *self, const vec3_t box)
{
    // The length is sent as a single byte, so it is held between 1 and 255.
    float len = std::min(255.0f, std::max(1.0f, VectorLength(box)));
    gi.CreateEffect(nullptr, FX_FLESH_DEBRIS, 0, self->entstate.origin, "bdb", irand(10, 30), box,
                    static_cast<int>(len));
}

}  // namespace

// Pain has no effect through this handler.
void player_pain(edict_s *, edict_s *, float, int) {}

// Throws one to three random parts from a player, then the flesh debris. A body without a client
// gives debris alone. Afterwards it can no longer be damaged.
void player_make_gib(edict_s *self, edict_s *attacker)
{
    // The 0x10 bit asks for a cut rather than a wound, and a location from 1 to 11 is drawn anew
    // for each piece, so the same part can come up twice; a part already hidden then throws
    // nothing more.
    if (self->client)
        for (int i = irand(1, 3); i > 0; i--)
            player_dismember(self, attacker, static_cast<int>(flrand(80, 160)), irand(1, 11) | 0x10);
    FleshDebris(self, self->box_min);
    self->takedamage = 0;
}

// Applies one hit to one body part. The location carries the part in its low bits and a request to
// cut in 0x10. A part that is already hidden ends the call early, and a cut that loses its draw
// leaves a damaged skin instead.
void player_dismember(edict_s *self, edict_s *attacker, int damage, int location)
{
    if (!self->client)
        return;
    bool cut = location & 0x10;
    location &= ~0x10;
    // A living player can lose parts in deathmatch with the dismember bit set and nowhere else; a
    // dead one can be cut in any mode.
    if (self->health > 0 && (!deathmatch->value || !(static_cast<int>(dmflags->value) & DF_DISMEMBER)))
        cut = false;
    // Light hits leave no mark: 3 damage is ignored above 10 health, and 9 damage above 85. A
    // requested cut skips this test.
    if (!cut && ((damage < 4 && self->health > 10) || (damage < 10 && self->health > 85)))
        return;
    // Health below zero counts as zero, which keeps the random range valid and lets a positive hit
    // on a dead player win the draw.
    float health = static_cast<float>(std::max(self->health, 0));
    // A part already showing damage takes half as much again, so 20 becomes 30 and the next cut is
    // likelier.
    auto  worse = [&](int node) {
        if (Node(self, node).flags & NODE_OWN_SKIN)
            damage = static_cast<int>(damage * 1.5f);
    };
    playerinfo_s &pi = self->client->playerinfo;
    bool          thrown = false;
    switch (location) {
    case hl_Head:
        if (Node(self, NODE_HEAD).flags & NODE_HIDDEN)
            return;
        worse(NODE_HEAD);
        // The draw lies between 0 and the health left. At 40 health, 50 damage counts as 20, so
        // the head goes when the draw falls below 20.
        if (cut && damage * 0.4f > flrand(0, health)) {
            thrown = Cut(self, NODE_HEAD);
            KillCut(self, attacker);
        } else {
            DamageSkin(self, NODE_HEAD);
        }
        break;
    case hl_TorsoFront:
    case hl_TorsoBack: {
        int node = location == hl_TorsoFront ? NODE_TORSO_FRONT : NODE_TORSO_BACK;
        if (Node(self, node).flags & NODE_HIDDEN)
            return;
        worse(node);
        if (cut && damage * 0.3f > flrand(0, health)) {
            pi.player_flags |= PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM;
            // Losing the torso takes the head, arms and hands with it, so nothing is left
            // floating. Joining the results with |= keeps Cut running for every node even after
            // one has succeeded.
            for (int n : {NODE_TORSO_FRONT, NODE_TORSO_BACK, NODE_LEFT_ARM, NODE_RIGHT_ARM, NODE_HEAD, NODE_LEFT_HAND,
                          NODE_RIGHT_HAND})
                thrown |= Cut(self, n);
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
        if (Node(self, arm).flags & NODE_HIDDEN)
            return;
        worse(arm);
        // The full damage is weighed here, unlike the head and torso, so an arm goes more easily.
        // The loss hides the hand and sets the arm's flag; it makes the player bleed but does not
        // kill.
        if (!cut || damage <= flrand(0, health)) {
            DamageSkin(self, arm);
        } else {
            pi.player_flags |= left ? PLAYER_FLAG_NO_LARM : PLAYER_FLAG_NO_RARM;
            thrown = Cut(self, hand);
            pi.player_flags |= PLAYER_FLAG_BLEED;
        }
        break;
    }
    case hl_LegUpperLeft:
    case hl_LegLowerLeft:
    case hl_LegUpperRight:
    case hl_LegLowerRight: {
        // Depends on the left leg's locations being numbered below the right leg's; reordering
        // them would swap the legs.
        int leg = location <= hl_LegLowerLeft ? NODE_LEFT_LEG : NODE_RIGHT_LEG;
        if (Node(self, leg).flags & NODE_HIDDEN)
            return;
        // A leg comes off a dead player alone, with or without the cut bit. A living one gets the
        // damaged skin once, and later hits leave it as it is.
        if (self->health <= 0)
            thrown = Cut(self, leg);
        else if (!(Node(self, leg).flags & NODE_OWN_SKIN))
            DamageSkin(self, leg);
        break;
    }
    default:
        return;
    }
    // A player who survives the loss drops whatever he was doing, and a lower-body sequence chosen
    // at random replaces it.
    if (thrown && self->health > 0 && pe && pe->PlayerInterruptAction) {
        pe->PlayerInterruptAction(&pi);
        if (pe->PlayerAnimSetUpperSeq)
            pe->PlayerAnimSetUpperSeq(&pi, 0);
        if (pe->PlayerAnimSetLowerSeq)
            pe->PlayerAnimSetLowerSeq(&pi, irand(0, 1) ? 154 : 155);
    }
    RedoLook(self);
}

// Heals the look as health returns by allowing fewer damaged parts the healthier the player is.
// The parts to mend are picked at random.
void player_repair_skin(edict_s *self)
{
    if (!self->client)
        return;
    static const int repairable[] = {NODE_TORSO_FRONT, NODE_TORSO_BACK, NODE_RIGHT_ARM, NODE_RIGHT_HAND, NODE_LEFT_ARM,
                                     NODE_LEFT_HAND,   NODE_RIGHT_LEG,  NODE_LEFT_LEG,  NODE_HEAD};
    // The number of damaged parts still allowed: 45 health gives 5 - 2 = 3, and 80 to 99 gives 1.
    // From 100 up it is zero or less, and all the skins are restored.
    int              k = 5 - self->health / 20;
    if (k < 1) {
        for (int n : repairable)
            RestoreSkin(self, n);
    } else {
        std::vector<int> damaged;
        // Hidden parts are left out, so they do not use up the allowance.
        for (int n : repairable)
            if ((Node(self, n).flags & NODE_OWN_SKIN) && !(Node(self, n).flags & NODE_HIDDEN))
                damaged.push_back(n);
        for (int tries = 0; static_cast<int>(damaged.size()) > k && tries < 100; tries++) {
            int i = irand(0, static_cast<int>(damaged.size()) - 1);
            RestoreSkin(self, damaged[i]);
            if (damaged[i] == NODE_LEFT_ARM)
                self->client->playerinfo.player_flags &= ~PLAYER_FLAG_NO_LARM;
            if (damaged[i] == NODE_RIGHT_ARM)
                self->client->playerinfo.player_flags &= ~PLAYER_FLAG_NO_RARM;
            damaged.erase(damaged.begin() + i);
        }
    }
    RedoLook(self);
}

void ResetPlayerBaseNodes(edict_s *self)
{
    if (!self->client)
        return;
    self->client->playerinfo.player_flags &= ~(PLAYER_FLAG_BLEED | PLAYER_FLAG_NO_LARM | PLAYER_FLAG_NO_RARM);
    self->client->playerinfo.persistent.damaged_parts = 0;
    for (int n :
         {NODE_TORSO_FRONT, NODE_TORSO_BACK, NODE_RIGHT_ARM, NODE_LEFT_ARM, NODE_RIGHT_LEG, NODE_LEFT_LEG, NODE_HEAD}) {
        Node(self, n).flags &= static_cast<byte>(~(NODE_OWN_SKIN | NODE_HIDDEN));
        Node(self, n).skin = static_cast<int>(self->entstate.skinnum);
    }
    RedoLook(self);
}

// Announces the death in deathmatch and coop, and changes scores in deathmatch alone. The attacker
// is also stored as the victim's enemy.
void ClientObituary(edict_s *self, edict_s *, edict_s *attacker)
{
    if (!self->client || !(deathmatch->value || coop->value))
        return;
    int  mod = self->client->means_of_death;
    bool friendly = mod & MOD_FRIENDLY_FIRE;
    mod &= ~MOD_FRIENDLY_FIRE;
    self->enemy = attacker;
    obituary_s o = ObituaryFor(mod);
    short      victim = static_cast<short>(G_EntityNumber(self));
    // The killer is credited when he is another player and the cause has a message for that.
    // Otherwise the death counts as the victim's own, which costs him a point in deathmatch.
    if (attacker && attacker != self && attacker->client && o.by_other) {
        gi.Obituary(PRINT_MEDIUM, static_cast<short>(o.by_other + irand(0, 2)), victim,
                    static_cast<short>(G_EntityNumber(attacker)));
        if (deathmatch->value) {
            attacker->client->resp.score += friendly ? -1 : 1;
            player_leader_effect();
        }
        return;
    }
    // A cause with no message for a lone death falls back to 268 to 270.
    int msg = o.by_self ? o.by_self : 268;
    gi.Obituary(PRINT_MEDIUM, static_cast<short>(msg + irand(0, 2)), victim, 0);
    if (o.by_self)
        self->enemy = nullptr;
    if (deathmatch->value) {
        self->client->resp.score--;
        player_leader_effect();
    }
}

// Runs the death in order: stop the entity, strip its effects, choose gibbing or a fall, then
// announce and relink it. The obituary comes last, after the health and dead states are settled.
void player_die(edict_s *self, edict_s *inflictor, edict_s *attacker, int, const vec3_t)
{
    VectorClear(self->angle_velocity);
    if (self->health < -99)
        self->health = -99;
    // Yaw is kept while pitch and roll go, so the body lies level and the forward vector worked
    // out further down is horizontal.
    self->entstate.angles[PITCH] = self->entstate.angles[ROLL] = 0;
    self->box_max[2] = -8;
    self->takedamage = 0;
    self->movetype = PHYSICSTYPE_STEP;
    self->entstate.loop_sound = 0;
    self->solid = SOLID_NOT;
    if (self->persistent_fx) {
        gi.RemovePersistantEffect(self->persistent_fx, 14);
        self->persistent_fx = 0;
    }
    if (self->leader_fx) {
        gi.RemovePersistantEffect(self->leader_fx, 4);
        self->leader_fx = 0;
    }
    gi.RemoveEffects(self, FX_SHADOW);
    gi.RemoveEffects(self, FX_WATER_PARTICLES);
    gi.sound(self, 1, gi.soundindex("misc/null.wav"), 1, ATTN_NORM, 0);

    gameclient_s *cl = self->client;
    // Taken before either branch sets the state, so a body that is hit again does not restart its
    // fall or its respawn delay.
    bool          was_dead = self->dead_state != 0;
    // At -41 the body is gibbed, at -40 it falls whole. A player in chicken form is not gibbed,
    // however low the health.
    if (self->health < -40 && !IsChickenPlayer(self)) {
        gi.sound(self, 4, SexedSoundIndex(self, "gib"), 1, ATTN_NORM, 0);
        player_make_gib(self, attacker);
        self->entstate.modelindex = 0;
        self->server_flags |= 0x10;
        self->dead_state = 2;
        if (cl) {
            cl->playerinfo.dead_state = 2;
            cl->respawn_time = level.time + 1.0f;
        }
    } else {
        // A whole body starts at -1 whatever the killing blow was, so the size of that blow does
        // not carry over to later hits.
        self->health = -1;
        if (!was_dead && cl) {
            cl->respawn_time = level.time + 1.0f;
            cl->ps.pmove.move_kind = 2;  // dead
            Cmd_Score_f(self);
            playerinfo_s &pi = cl->playerinfo;
            int           seq = ASEQ_DEATH_STILL;
            const char   *sound = irand(0, 1) ? "death2" : "death1";
            // The first match wins: water comes before the plague mist, and the mist before fire.
            // A burning player who dies under water therefore drowns.
            if ((pi.player_flags & PLAYER_FLAG_SURFSWIM) || self->water_depth >= 2) {
                seq = ASEQ_DEATH_DROWN;
                sound = "drowndeath";
            } else if (inflictor && inflictor->classname && !strcmp(inflictor->classname, "plague_mist")) {
                seq = ASEQ_DEATH_CHOKE;
                sound = "chokedeath";
            } else if (self->burn_time == -1) {
                seq = ASEQ_DEATH_FIRE;
                sound = blood_level && blood_level->value < 2 ? "death1" : "firedeath";
            } else {
                vec3_t forward;
                AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
                // Movement along the facing picks the side he falls to, with up to 16 units of
                // noise. At 100 units forward the result is at least 84, so he falls forward;
                // standing still it cannot pass 16 either way, so he drops in place.
                float d = DotProduct(forward, self->velocity) + flrand(-16, 16);
                seq = d > 16 ? ASEQ_DEATH_FORWARD : d < -16 ? ASEQ_DEATH_BACK : ASEQ_DEATH_STILL;
            }
            if (pe && pe->PlayerAnimSetLowerSeq && !IsChickenPlayer(self))
                pe->PlayerAnimSetLowerSeq(&pi, seq);
            gi.sound(self, 4, SexedSoundIndex(self, sound), 1, ATTN_NORM, 0);
            if (pe && pe->PlayerAnimSetUpperSeq)
                pe->PlayerAnimSetUpperSeq(&pi, 0);
            pi.upper_idle = 1;
            // The record plays the dying sequence; the entity counts as dead
            // so the respawn rules can bring it back.
            pi.dead_state = 1;
            self->dead_state = 2;
        } else if (!was_dead) {
            self->dead_state = 2;
        }
    }
    ClientObituary(self, inflictor, attacker);
    gi.linkentity(self);
}

// Bursts a corpse and leaves an empty, unseen entity in its place, without freeing it.
void player_body_die(edict_s *body, edict_s *, edict_s *, int, const vec3_t)
{
    gi.sound(body, 4, gi.soundindex("misc/fleshbreak.wav"), 1, ATTN_NORM, 0);
    const vec3_t box = {body->box_min[0], body->box_min[1], -30};
    FleshDebris(body, box);
    // The body leaves the world's links before its box shrinks to nothing and goes back in at the
    // end, so the links match the new size.
    gi.unlinkentity(body);
    VectorClear(body->box_min);
    VectorClear(body->box_max);
    body->movetype = PHYSICSTYPE_NONE;
    body->solid = SOLID_NOT;
    body->clip_mask = 0;
    body->takedamage = 0;
    body->materialtype = 10;
    body->health = 0;
    // With the handler gone and takedamage at zero, the same corpse is not burst twice.
    body->die = nullptr;
    body->dead_state = 2;
    body->entstate.modelindex = 0;
    gi.linkentity(body);
}
