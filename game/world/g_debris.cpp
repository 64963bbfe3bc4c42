// What something breakable leaves: the material table with its break
// sounds, the conversion of a dying entity into debris, and the effect
// writers for wounds and severed parts. The client effects make and move the
// pieces; the server only names them. Counts and materials come from maps and
// callers: every table index is range-checked and every count clamped to a
// byte here.
#include "game/monster/m_monster.h"
#include "game/player/p_game_local.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <algorithm>
#include <cstring>

namespace {

// The debris effects' options: chunks on fire, a tcheckrik's skin, insect flesh.
constexpr int DEBRIS_BURNING = FXF_OPTION1, DEBRIS_TCHECKRIK = FXF_OPTION2, DEBRIS_INSECT = FXF_OPTION3;

// Level 1 and below replaces flesh with plain debris, 2 is the normal amount, and above that
// counts are multiplied by the level less 2, so 3 changes nothing and 4 doubles them. Without the
// variable the level is 2.
int BloodLevel() { return blood_level ? static_cast<int>(blood_level->value) : 2; }

bool Burning(const edict_s *self) { return !LevelTimeReached(self->burn_time) || (self->server_flags & SVF_BURNING); }

// Clamping before the cast keeps large sizes from wrapping, and the lower bound of 1 means at
// least one piece: 0.3 gives 1, 800 gives 255.
int ByteClamp(float v) { return static_cast<int>(std::clamp(v, 1.0f, 255.0f)); }

bool Bleeds(int material) { return material == MAT_FLESH || material == MAT_INSECT; }

bool IsTcheckrik(const edict_s *self)
{
    return self->classname && !Q_stricmp(self->classname, "monster_tcheckrik_male");
}

// The offset is added as it is, without turning it by the entity's angles.
void BodyPartSpot(const edict_s *self, const vec3_t offset, vec3_t spot)
{
    VectorAdd(self->entstate.origin, offset, spot);
}

}  // namespace

// Indexed by material number, so the order has to match the MAT_ values; a null entry breaks
// without a sound.
const char *const DebrisSound[NUM_MAT] = {
    "misc/breakstone.wav", "misc/breakstone.wav", "misc/tearcloth.wav",   "misc/metalbreak.wav",
    "misc/fleshbreak.wav", "misc/potbreak.wav",   "misc/glassbreak2.wav", "misc/breakstone.wav",
    "misc/breakwood.wav",  "misc/breakstone.wav", "misc/bushbreak.wav",   nullptr,
};

// Returns the material without storing it: SpawnDebris writes the result back to the entity,
// SprayDebris keeps it local.
int CheckedMaterial(const edict_s *self, int fallback)
{
    if (self->materialtype >= 0 && self->materialtype < NUM_MAT)
        return self->materialtype;
    gi.dprintf("%s at %s: material %d is not a material, using %d\n", self->classname ? self->classname : "entity",
               vtos(self->entstate.origin), self->materialtype, fallback);
    return fallback;
}

void SpawnDebris(edict_s *self, float size, const vec3_t spot)
{
    const int level_of_blood = BloodLevel();
    int       count = ByteClamp(size * 0.1f);
    vec3_t    half;
    VectorScale(self->box_size, 0.5f, half);
    const int magnitude = ByteClamp(VectorLength(half));
    int       flags = Burning(self) ? DEBRIS_BURNING : 0;
    // Stored because the sound table below is indexed with this field.
    self->materialtype = CheckedMaterial(self, MAT_NONE);

    if (Bleeds(self->materialtype)) {
        // With blood turned down the creature leaves neutral chunks, and a tenth as many: size
        // 1000 gives 10 instead of 100.
        if (level_of_blood <= 1) {
            gi.CreateEffect(nullptr, FX_DEBRIS, flags, spot, "bbdb", ByteClamp(size * 0.1f * 0.1f), MAT_NONE, half,
                            magnitude);
        } else {
            if (level_of_blood > 2)
                count = (count * (level_of_blood - 2)) & 0xff;
            if (self->materialtype == MAT_INSECT)
                flags |= DEBRIS_INSECT;
            if (IsTcheckrik(self))
                flags |= DEBRIS_TCHECKRIK;
            gi.CreateEffect(nullptr, FX_FLESH_DEBRIS, flags, spot, "bdb", count, half, magnitude);
        }
    } else {
        // FX_DEBRIS uses the same option bit for reflection that the flesh effect uses for
        // insects.
        if (self->entstate.render_flags & RF_REFLECTION)
            flags |= DEBRIS_INSECT;
        gi.CreateEffect(nullptr, FX_DEBRIS, flags, spot, "bbdb", count, self->materialtype, half, magnitude);
    }

    // The larva's eggs break like pots whatever the map made them.
    if (self->class_id == CID_OBJECT && self->classname &&
        (!strcmp(self->classname, "obj_larvabrokenegg") || !strcmp(self->classname, "obj_larvaegg")))
        self->materialtype = MAT_POTTERY;

    // The change to pottery comes after the effect was sent, so for the eggs it alters the sound
    // and not the chunks.
    if (const char *sound = DebrisSound[self->materialtype])
        gi.sound(self, CHAN_VOICE, gi.soundindex(sound), 2.0f, ATTN_NORM, 0);
}

void BecomeDebris(edict_s *self)
{
    const int  level_of_blood = BloodLevel();
    const bool creature = (self->server_flags & SVF_MONSTER) != 0;
    // A creature that can be dismembered takes two calls. The first throws parts, sets SVF_GIBBED
    // and returns with the think a tenth of a second away; with that flag set, the next call goes
    // on to the debris.
    if (level_of_blood > 1 && !(self->server_flags & SVF_GIBBED) && self->monsterinfo.dismember) {
        int passes = irand(3, 10);
        if (level_of_blood > 2)
            passes *= level_of_blood - 2;
        for (int i = 0; i < passes; i++)
            if (creature) {
                // C++ leaves the order of argument evaluation open, so drawing the damage in its
                // own statement fixes the order of the random numbers.
                const int damage = static_cast<int>(flrand(80, 160));  // drawn before the part
                self->monsterinfo.dismember(self, damage, irand(1, 11) | 0x10);
            }
        self->server_flags |= SVF_GIBBED;
        self->think_time = level.time + 0.1f;
        return;
    }

    // The handler is changed before the blast below, so messages that arrive from here on go to
    // the dead one.
    self->msgHandler = G_CB(DeadMsgHandler);

    if ((self->spawnflags & 4) && !creature) {
        // The damage is credited to the owner when there is one, otherwise to the object itself.
        edict_s *attacker = self->owner ? self->owner : self;
        T_DamageRadius(self, attacker, self, 60.0f, static_cast<float>(self->dmg), static_cast<float>(self->dmg / 2),
                       DMGF_NO_ARMOR, 40);
    }

    if (self->mass < 0)
        gi.dprintf("ERROR: %s needs a mass to generate debris\n", self->classname ? self->classname : "entity");

    float size;
    if (creature && self->class_id != CID_MOTHER) {
        // With a diagonal of 80 this gives 8000, which SpawnDebris takes to 800 and clamps to 255
        // pieces.
        size = VectorLength(self->box_size) * 100;
    } else {
        // Brush entities usually keep their origin at zero and their place in the box, so the
        // centre of the box becomes the origin for the debris and its sound.
        if (VectorCompare(self->entstate.origin, vec3_origin))
            VectorMA(self->abs_min, 0.5f, self->box_size, self->entstate.origin);
        size = VectorLength(self->box_size) * 3;
        // A diagonal of 100 gives size 300 and 30 pieces; a brush model gives 900 and 90.
        if (self->solid == SOLID_BSP)
            size *= 3;
        else if (self->class_id == CID_MOTHER)
            size *= 10;
        if (!self->mass)
            self->mass = static_cast<int>(size * 0.1f);
    }
    SpawnDebris(self, size, self->entstate.origin);

    self->entstate.modelindex = 0;
    self->solid = SOLID_NOT;
    self->dead_state = 2;
    G_SetToFree(self);
    // Set after G_SetToFree so that the removal waits two seconds.
    self->think_time = level.time + 2.0f;
}

void SprayDebris(edict_s *self, const vec3_t spot, int count)
{
    int magnitude = ByteClamp(VectorLength(self->box_min));
    int material = CheckedMaterial(self, MAT_NONE);
    int level_of_blood = BloodLevel();
    if (Bleeds(material)) {
        // With the material changed, the second test below fails and the spray goes out as plain
        // debris.
        if (level_of_blood <= 1)
            material = MAT_NONE;
        else if (level_of_blood > 2)
            count = (count * (level_of_blood - 2)) & 0xff;
    }
    if (Bleeds(material)) {
        int flags = 0;
        if (material == MAT_INSECT) {
            flags |= DEBRIS_INSECT;
            if (IsTcheckrik(self))
                flags |= DEBRIS_TCHECKRIK;
        }
        if (Burning(self))
            flags |= DEBRIS_BURNING;
        gi.CreateEffect(nullptr, FX_FLESH_DEBRIS, flags, spot, "bdb", count & 0xff, self->box_min, magnitude);
        return;
    }
    // The division is on integers and the clamp raises 0 to 1: 250 gives 2 pieces, 5 gives 1.
    gi.CreateEffect(nullptr, FX_DEBRIS, 0, spot, "bbdb", ByteClamp(static_cast<float>(count / 100)), material,
                    self->box_min, magnitude);
}

void ThrowBodyPart(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame)
{
    // A damage of 0 throws the part without the sound, as HarpyBehead does.
    if (damage) {
        damage = std::min(damage, 255);
        gi.sound(self, CHAN_VOICE, gi.soundindex("misc/fleshbreak.wav"), 1, ATTN_NORM, 0);
    }
    vec3_t spot;
    BodyPartSpot(self, offset, spot);
    int flags = (Burning(self) ? DEBRIS_BURNING : 0) | (self->materialtype == MAT_INSECT ? DEBRIS_INSECT : 0);
    // While HarpyBehead is at work on this entity, the part goes to the harpy with a small spray
    // instead of becoming a client effect.
    if (give_head_to_harpy && take_head_from == self) {
        harpy_take_head(give_head_to_harpy, self, node_mask, frame, flags);
        SprayDebris(self, spot, 5);
        return;
    }
    gi.CreateEffect(nullptr, FX_BODY_PART, flags, spot, "ssbbb", frame, node_mask, damage & 0xff,
                    static_cast<int>(self->entstate.modelindex), G_EntityNumber(self) & 0xff);
}

// A creature kind whose own cut leaves the head on loses it as a player
// does: the kind's head node is hidden and thrown, and then it dies.
bool HarpyBehead(edict_s *harpy, edict_s *victim)
{
    // These two globals tell ThrowBodyPart who gets the part, since the calls in between,
    // player_decap and the creature's dismember, do not carry the harpy.
    give_head_to_harpy = harpy;
    take_head_from = victim;
    if (victim->client) {
        victim->health = 1;
        player_decap(victim, harpy);
    } else {
        if (victim->monsterinfo.dismember)
            victim->monsterinfo.dismember(victim, 9999999, hl_Head | HL_SEVERING);
        // Class ids outside the table and kinds without a head node give 0, which leaves head
        // null.
        const int   node = victim->class_id > 0 && victim->class_id < NUM_CLASSIDS
                               ? classStatics[victim->class_id].hooks.head_node
                               : 0;
        meshnode_s *head = node > 0 && node < MAX_MESH_NODES ? &victim->entstate.mesh_nodes[node] : nullptr;
        // Entered when the creature's own cut gave the harpy nothing, the victim still exists and
        // its head is still showing.
        if (give_head_to_harpy && victim->in_use && head && !(head->flags & MESH_NODE_HIDDEN)) {
            head->flags |= MESH_NODE_HIDDEN;
            const vec3_t up = {0, 0, victim->box_max[2] * 0.75f};
            // Nodes count from 1 but mask bits from 0: node 3 gives mask 4.
            ThrowBodyPart(victim, up, 1 << (node - 1), 0, 0);
        }
        // A victim that survived the cut is dealt exactly its remaining health, with the harpy as
        // attacker.
        if (victim->in_use && victim->health > 0)
            T_Damage(victim, harpy, harpy, vec3_origin, victim->entstate.origin, vec3_origin, victim->health, 0,
                     DMGF_NO_KNOCKBACK, MOD_CREATURE);
    }
    // A cleared harpy pointer is the sign that the head was handed over, so it is read before both
    // globals are reset. Left set, they would send this victim's later parts to the harpy.
    const bool taken = !give_head_to_harpy;
    give_head_to_harpy = take_head_from = nullptr;
    return taken;
}

// Unlike ThrowBodyPart this makes no sound, ignores burning and does not look at the harpy's
// globals.
void ThrowWeapon(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame)
{
    vec3_t spot;
    BodyPartSpot(self, offset, spot);
    gi.CreateEffect(nullptr, FX_WEAPON_PART, 0, spot, "ssbbb", frame, node_mask, std::min(damage, 255) & 0xff,
                    static_cast<int>(self->entstate.modelindex), G_EntityNumber(self) & 0xff);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_debris, G_CALLBACK(SpawnDebris), G_CALLBACK(BecomeDebris), G_CALLBACK(SprayDebris),
            G_CALLBACK(ThrowBodyPart), G_CALLBACK(ThrowWeapon));
