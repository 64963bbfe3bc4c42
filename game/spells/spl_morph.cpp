// The polymorph: a ring of six arrows that turn a creature into a chicken
// for 20 s, and in deathmatch another player for 30 s (one in eleven a super
// chicken). Every change is a fade: out, change while unseen, in. A morphed
// creature is kept out of the world with all its map keys while its chicken
// runs, so what it was comes back whole and is counted once.
#include "spl_local.h"
#include "game/framework/g_cmds.h"
#include "game/player/p_game_local.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/monster/m_monster.h"

#include "game/save/g_callback_list.h"
#include <cmath>
#include <cstring>

namespace {

constexpr float ARROW_SPEED = 400, ARROW_REFLECT_SPEED = 200;
// Both steps are 51 because 255 / 51 is 5, the count put in shrine_type when a creature's fade
// begins. If a step changes, that count must change with it, or the swap happens while the
// creature is still partly visible.
constexpr int   ALPHA_OUT = 51, ALPHA_IN = 51;
constexpr float CHICKEN_SECONDS = 20, PLAYER_CHICKEN_SECONDS = 30;

void MorphMissileThink(edict_s *self)
{
    self->think = nullptr;
    self->server_flags |= SVF_NOCLIENT;
}

void MorphMissileTouch(edict_s *arrow, edict_s *other, plane_s *plane, surface_s *surface);

void create_morph(edict_s *arrow)
{
    SpellProjectileSetup(arrow, "Spell_MorphArrow", 2, G_CB(MorphMissileTouch), G_CB(MorphMissileThink));
    arrow->clip_mask = MASK_MONSTERSOLID;
}

void Burst(edict_s *arrow, const float *dir)
{
    gi.CreateEffect(nullptr, FX_MORPH_EXPLODE, 0, arrow->entstate.origin, "d", dir);
    G_SetToFree(arrow);
}

}  // namespace

// Turns an arrow back by making a new one and giving up the old, so the caller must drop its
// pointer to the old arrow. The reflector becomes the owner and so the enemy of a creature struck
// later. The reflection count drops by one per copy: starting from 8, the ninth reflecting body is
// struck like any other.
edict_s *MorphReflect(edict_s *arrow, edict_s *reflector, const vec3_t velocity)
{
    edict_s *copy = G_Spawn();
    create_morph(copy);
    copy->reflections_left = arrow->reflections_left - 1;
    copy->ring_repel_time = arrow->ring_repel_time;
    copy->owner = reflector;
    copy->enemy = arrow->enemy;
    VectorCopy(arrow->entstate.origin, copy->entstate.origin);
    VectorCopy(velocity, copy->velocity);
    VectorNormalize2(velocity, copy->move_dir);
    AnglesFromDir(copy->move_dir, copy->entstate.angles);
    G_LinkMissile(copy);
    // The factor spreads a full turn in radians, about 6.283, over some 255 steps, so an angle
    // fits in one byte. The mask handles negative angles: -1.5708 is truncated to -63 and sent as
    // 193.
    constexpr float per_radian = 40.58506151422068f;
    gi.CreateEffect(copy, FX_MORPH_MISSILE, FXF_AT_OWNER | FXF_OPTION1, nullptr, "bb",
                    static_cast<int>(copy->entstate.angles[YAW] * per_radian) & 0xff,
                    static_cast<int>(copy->entstate.angles[PITCH] * per_radian) & 0xff);
    G_SetToFree(arrow);
    gi.CreateEffect(copy, FX_LIGHTNING_HIT, FXF_AT_OWNER, nullptr, "t", velocity);
    return copy;
}

namespace {

bool TeamsOn()
{
    int flags = static_cast<int>(dmflags->value);
    return (flags & 0x300) && !(flags & 0x1000);
}

// Whether an arrow may change what it struck.
bool Qualifies(const edict_s *other)
{
    // A boss, or a creature with c_mode set, falls through to the player test and fails it for
    // want of a client. Outside deathmatch a player fails it too, and the arrow merely bursts.
    if ((other->server_flags & SVF_MONSTER) && !(other->server_flags & SVF_BOSS) && !other->monsterinfo.c_mode)
        return true;
    return other->client && deathmatch->value;
}

void MorphMissileTouch(edict_s *arrow, edict_s *other, plane_s *plane, surface_s *)
{
    if (other && arrow->reflections_left && EntReflecting(other, true, true)) {
        vec3_t v;
        Create_rand_relect_vect(arrow->velocity, v);
        VectorScale(v, ARROW_REFLECT_SPEED, v);
        MorphReflect(arrow, other, v);
        return;
    }
    if (!other || !Qualifies(other)) {
        Burst(arrow, plane ? plane->normal : arrow->move_dir);
        return;
    }
    if (other->client) {
        bool resists = (other->entity_flags & FL_SUPER_CHICKEN) ||
                       (deathmatch->value && TeamsOn() && arrow->owner && OnSameTeam(other, arrow->owner));
        if (resists) {
            gi.sound(other, CHAN_WEAPON, gi.soundindex("misc/null.wav"), 1, ATTN_NORM, 0);
            Burst(arrow, arrow->move_dir);
            return;
        }
        MorphPlayerToChicken(other);
    } else {
        // The fade takes over the creature's think without saving the old one, because
        // MorphSpawnOriginal later rebuilds the creature with a fresh spawn instead of resuming
        // it.
        other->think = G_CB(MorphFadeOut);
        other->touch = nullptr;
        // Another arrow may strike during the fade. It puts the count back to 5 while the alpha
        // goes on from where it was, so the swap comes later but still at alpha 0.
        other->shrine_type = 5;
        other->think_time = level.time + 0.1f;
        VectorClear(other->velocity);
        other->enemy = arrow->owner;
        gi.CreateEffect(other, FX_PLAYER_TELEPORT_OUT, FXF_AT_OWNER | FXF_OPTION1, nullptr, "");
    }
    gi.sound(other, CHAN_VOICE, gi.soundindex("weapons/crow.wav"), 1, deathmatch->value ? 0.0f : ATTN_NORM, 0);
    gi.sound(other, CHAN_WEAPON, gi.soundindex("misc/null.wav"), 1, ATTN_NORM, 0);
    Burst(arrow, arrow->move_dir);
}

// A player's fade set-up, the same for both directions of the change.
void StartPlayerFade(edict_s *player)
{
    gameclient_s *cl = player->client;
    // This flag is what Fading looks for: it shuts out a second change until CleanUpMorph takes it
    // off.
    cl->playerinfo.player_flags |= PLAYER_FLAG_MORPHING;
    cl->tele_count = 5;
    cl->protect_until = level.time + 10;
    cl->teleport_fx_option = 1;
    VectorClear(player->velocity);
    cl->ps.pmove.move_time = 50;
    player->entity_flags |= FL_FROZEN;
    for (int i = 0; i < 3; i++)
        player->entstate.color[i] = 255;
    player->entstate.color[3] = 255;
    player->entstate.render_flags |= RF_FADING;
    // tele_dest is zero on the way out, and FadeInPhase sets its three parts to -1 while
    // tele_count goes from 5 to 4, so the two halves of a change can be told apart.
    VectorClear(cl->tele_dest);
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_OUT, FXF_AT_OWNER | FXF_OPTION1, nullptr, "");
    gi.sound(player, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
}

bool Fading(const edict_s *player)
{
    return (player->client->playerinfo.player_flags & (PLAYER_FLAG_TELEPORT | PLAYER_FLAG_MORPHING)) != 0;
}

// Looks ten times a second whether the chicken's time is up. For a player shrine_type holds a
// level time, not the step count it is for a creature. If the change back is refused because a
// teleport is under way, think stays in place and the next look tries again.
void watch_chicken(edict_s *player)
{
    if (player->client && player->shrine_type <= level.time)
        MorphChickenToPlayer(player);
    player->think_time = level.time + 0.1f;
}

// The mid-point steps run inside the player library's frame: whatever the
// library mirrors (flags, effects, box, mesh nodes) is set on its record too,
// since the record is written back over the entity afterwards.
void RequestBox(edict_s *player, const vec3_t mins, const vec3_t maxs)
{
    VectorCopy(mins, player->intent_min);
    VectorCopy(maxs, player->intent_max);
    player->physics_flags |= PHF_RESIZE_BOX;
}

void FadeInPhase(edict_s *player)
{
    gi.CreateEffect(player, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER | FXF_TO_ALL | FXF_OPTION1, player->entstate.origin,
                    "");
    player->client->tele_count = 4;
    VectorSet(player->client->tele_dest, -1, -1, -1);
}

}  // namespace

// Bits are cleared before others are set, so a bit named in both ends up set. Flags 6 with set 1
// and clear 2 give 5.
void SetFlags(edict_s *player, unsigned set, unsigned clear)
{
    playerinfo_s &pi = player->client->playerinfo;
    player->entity_flags = (player->entity_flags & ~clear) | set;
    pi.flags = static_cast<int>((static_cast<unsigned>(pi.flags) & ~clear) | set);
}

void SetLooks(edict_s *player, unsigned effects_set, unsigned effects_clear, unsigned render_set, unsigned render_clear)
{
    playerinfo_s &pi = player->client->playerinfo;
    for (unsigned *word : {&player->entstate.effect_flags, reinterpret_cast<unsigned *>(&pi.effects)})
        *word = (*word & ~effects_clear) | effects_set;
    for (unsigned *word : {&player->entstate.render_flags, reinterpret_cast<unsigned *>(&pi.render_flags)})
        *word = (*word & ~render_clear) | render_set;
}

void SpellCastMorph(edict_s *caster, const vec3_t start, const vec3_t aim_angles)
{
    int numbers[6] = {};
    for (int i = 0; i < 6; i++) {
        edict_s *arrow = G_Spawn();
        VectorCopy(start, arrow->entstate.origin);
        // The pitch is zero, so the ring lies flat however the caster looks up or down. With an
        // aim yaw of 30 the arrows leave at 30, 90, 150, 210, 270 and 330 degrees.
        vec3_t angles = {0, aim_angles[YAW] + 60.0f * static_cast<float>(i), 0}, dir;
        AngleVectors(angles, dir, nullptr, nullptr);
        VectorScale(dir, ARROW_SPEED, arrow->velocity);
        VectorCopy(dir, arrow->move_dir);
        create_morph(arrow);
        arrow->reflections_left = 8;
        arrow->owner = caster;
        G_LinkMissile(arrow);
        numbers[i] = G_EntityNumber(arrow);
    }
    // One effect on the caster names the six arrows by entity number, so it has to follow the
    // loop. The yaw goes as a byte with 360 degrees as 255 steps: 90 gives 63, and -90 gives 193
    // after the mask.
    gi.CreateEffect(caster, FX_MORPH_MISSILE_INITIAL, FXF_AT_OWNER, nullptr, "bssssss",
                    static_cast<int>(aim_angles[YAW] * 0.7083333333f) & 0xff, numbers[0], numbers[1], numbers[2],
                    numbers[3], numbers[4], numbers[5]);
}

void MorphPlayerToChicken(edict_s *player)
{
    if (!player || !player->client || Fading(player))
        return;
    if (pe && pe->TurnOffPlayerEffects)
        pe->TurnOffPlayerEffects(&player->client->playerinfo);
    PlayerKillShrineFX(player);
    StartPlayerFade(player);
    // The cast drops the fraction: a player struck at 12.7 turns back from 42 on, not 42.7. The
    // clock starts at the hit, so the fade out is part of the time.
    player->shrine_type = static_cast<int>(level.time + PLAYER_CHICKEN_SECONDS);
}

void MorphChickenToPlayer(edict_s *player)
{
    if (!player || !player->client || Fading(player))
        return;
    StartPlayerFade(player);
    // Stops watch_chicken from asking again during the fade. reset_morph_to_elf later puts back
    // the think saved in oldthink.
    player->think = nullptr;
}

void Perform_Morph(edict_s *player)
{
    playerinfo_s &pi = player->client->playerinfo;
    player->entstate.modelindex = static_cast<byte>(gi.modelindex("models/monsters/chicken2/tris.fm"));
    player->model = const_cast<char *>("models/monsters/chicken2/tris.fm");
    SetLooks(player, EF_CHICKEN, EF_PLAYER_PARTS, RF_CHICKEN, 0);
    player->entstate.skeleton_type = -1;

    bool super = false;
    if (irand(0, 10) == 0) {
        static const vec3_t mins = {-16, -16, -36}, maxs = {16, 16, 36};
        vec3_t              at;
        VectorCopy(player->entstate.origin, at);
        at[2] += 2;
        trace_s tr;
        // Start and end are the same point, so the trace asks just whether a larger body has room
        // here. When it has not, a lucky roll still gives the small chicken.
        gi.trace(at, mins, maxs, at, player, MASK_PLAYER_SOLID, &tr);
        super = tr.fraction >= 1 && !tr.allsolid && !tr.startsolid;
    }
    if (super) {
        player->yaw_speed = 30;
        player->gravity_scale = 1.0f;
        player->monsterinfo.base_scale = player->entstate.scale = 2.5f;
        VectorSet(player->box_min, -16, -16, -48);
        VectorSet(player->box_max, 16, 16, 64);
        VectorCopy(player->box_min, pi.mins);
        VectorCopy(player->box_max, pi.maxs);
        player->health = 999;
        player->mass = 3000;
        SetFlags(player, FL_SUPER_CHICKEN, 0);
    } else {
        static const vec3_t mins = {-8, -8, -12}, maxs = {8, 8, 12};
        player->yaw_speed = 20;
        player->gravity_scale = 0.6f;
        player->monsterinfo.base_scale = 0.25f;
        RequestBox(player, mins, maxs);
        player->health = 1;
        player->mass = 30;
        SetFlags(player, FL_CHICKEN, 0);
    }
    VectorClear(player->added_velocity);
    player->movetype = pi.movetype = PHYSICSTYPE_STEP;
    player->entstate.skinnum = 0;
    pi.skinnum = 0;
    player->entstate.client_index = pi.client_num = static_cast<short>(G_EntityNumber(player) - 1);
    // Must be saved before watch_chicken replaces it, as reset_morph_to_elf reads it back.
    player->oldthink = player->think;
    player->think = G_CB(watch_chicken);
    player->think_time = level.time + 0.1f;
    player->physics_flags |= PHF_RESIZE_BOX;
    for (int i = 0; i < MAX_MESH_NODES; i++) {
        player->entstate.mesh_nodes[i].flags &= ~0x10;
        pi.mesh_nodes[i].flags &= ~0x10;
    }
    if (pe && pe->PlayerAnimSetLowerSeq)
        pe->PlayerAnimSetLowerSeq(&pi, 64);
    FadeInPhase(player);
}

// The mid-point of the way back. It relies on Perform_Morph having run, since it takes the
// player's think from oldthink. Health goes to the maximum, not to what it was before the change:
// a player morphed at 20 of 100 returns with 100.
void reset_morph_to_elf(edict_s *player)
{
    playerinfo_s &pi = player->client->playerinfo;
    player->takedamage = 2;
    player->movetype = pi.movetype = PHYSICSTYPE_STEP;
    player->eye_height = 0;
    pi.viewheight = 0;
    player->mass = 200;
    player->dead_state = pi.dead_state = 0;
    player->health = player->health_max;
    player->entstate.scale = 1.0f;
    player->gravity_scale = 1.0f;
    player->model = const_cast<char *>("models/player/aldette/tris.fm");
    player->pain = G_CB(player_pain);
    player->die = G_CB(player_die_callback);
    SetFlags(player, 0, FL_TEAMSLAVE | FL_CHICKEN | FL_SUPER_CHICKEN);
    player->air_until = level.time + 20;
    // Both words are assigned outright, not edited as SetLooks does, so the effect bits left from
    // the chicken go in one step.
    player->entstate.effect_flags = static_cast<unsigned>(pi.effects = EF_CREATURE | EF_PLAYER_MODEL | EF_PLAYER_PARTS);
    player->entstate.frame = 0;
    pi.frame = 0;
    player->entstate.skinnum = 0;
    pi.skinnum = 0;
    player->entstate.client_index = pi.client_num = static_cast<short>(G_EntityNumber(player) - 1);
    player->entstate.modelindex = 255;
    player->entstate.skeleton_type = 5;
    SetLooks(player, 0, 0, 0, RF_CHICKEN);
    RequestBox(player, PLAYER_BOX_MIN, PLAYER_BOX_MAX);
    player->think = player->oldthink;
    player->think_time = level.time + 0.1f;
    if (pe && pe->PlayerBasicAnimReset)
        pe->PlayerBasicAnimReset(&pi);
    pi.upper_frame = pi.lower_frame = 43;
    if (pe && pe->PlayerUpdateModelAttributes)
        pe->PlayerUpdateModelAttributes(&pi);
    if (pe && pe->PlayerAnimSetLowerSeq) {
        pe->PlayerAnimSetLowerSeq(&pi, 0);
        pe->PlayerAnimSetLowerSeq(&pi, 245);
    }
    FadeInPhase(player);
}

// Ends a change in either direction. With the morphing flag off, Fading no longer refuses a new
// morph or the timed return, and the protection given for ten seconds is cut short by a time
// already past.
void CleanUpMorph(edict_s *player)
{
    gameclient_s *cl = player->client;
    VectorClear(cl->tele_dest);
    cl->tele_count = 0;
    SetFlags(player, 0, FL_FROZEN);
    SetLooks(player, 0, 0, 0, RF_FADING);
    cl->playerinfo.player_flags &= ~PLAYER_FLAG_MORPHING;
    cl->protect_until = level.time - 1;
    player->entstate.color[3] = 255;
}

// Runs every 0.1 s. From a count of 5 and full alpha it goes through 204, 153, 102, 51 and 0; the
// fifth run finds the count at 1 and makes the chicken. The lower bound keeps the byte from
// wrapping round.
void MorphFadeOut(edict_s *self)
{
    self->entstate.color[3] = static_cast<byte>(std::max(0, self->entstate.color[3] - ALPHA_OUT));
    self->think_time = level.time + 0.1f;
    if (self->shrine_type-- != 1)
        return;

    edict_s *chicken = G_Spawn();
    chicken->classname = const_cast<char *>("monster_chicken");
    VectorCopy(self->entstate.origin, chicken->entstate.origin);
    if (self->box_min[2] == 0)
        chicken->entstate.origin[2] += 16;
    VectorCopy(self->entstate.angles, chicken->entstate.angles);
    chicken->enemy = self->enemy;
    chicken->target = self->target;
    // The class name is kept on the chicken as well, so MorphSpawnOriginal still knows what to
    // make if the stored creature's slot is no longer in use.
    chicken->map = self->classname;
    chicken->time = level.time + CHICKEN_SECONDS;
    ED_CallSpawn(chicken);
    if (!chicken->in_use)
        return;              // no creatures in this game: the creature stays what it was
    level.creature_total--;  // it stands for a creature already counted
    for (int i = 0; i < 3; i++)
        chicken->entstate.color[i] = 255;
    chicken->entstate.color[3] = 0;
    chicken->shrine_type = 5;
    chicken->oldthink = chicken->think;
    chicken->think = G_CB(MorphFadeIn);
    gi.CreateEffect(chicken, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER | FXF_OPTION1, nullptr, "");
    gi.sound(chicken, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
    MorphKeepOriginal(self, chicken);
}

// The fade out in reverse, 0 to 255 in five steps. On the fifth the think passes to
// walkmonster_start_go, which runs 0.1 s later because think_time is already set.
void MorphFadeIn(edict_s *self)
{
    self->entstate.color[3] = static_cast<byte>(std::min(255, self->entstate.color[3] + ALPHA_IN));
    self->think_time = level.time + 0.1f;
    if (self->shrine_type-- == 1)
        self->think = G_CB(walkmonster_start_go);
}

// The creature leaves the world but keeps its slot and every key it was
// spawned with; its chicken holds on to it.
void MorphKeepOriginal(edict_s *creature, edict_s *chicken)
{
    gi.unlinkentity(creature);
    ClearMessageQueue(creature);
    gi.RemoveEffects(creature, 0);
    creature->think = nullptr;
    creature->touch = nullptr;
    creature->use = nullptr;
    creature->msgHandler = nullptr;
    creature->takedamage = 0;
    creature->solid = SOLID_NOT;
    creature->movetype = PHYSICSTYPE_NONE;
    // Assigned, not added to, so SVF_MONSTER goes too and tests for that flag, such as Qualifies,
    // pass this creature over. in_use is left alone, which is what holds the slot.
    creature->server_flags = SVF_NOCLIENT;
    creature->entstate.effect_flags = 0;
    creature->enemy = nullptr;
    chicken->morph_original = creature;
}

// What a morphed chicken turns back into: its own creature, given back its
// map keys and its item and counted once, or for a chicken placed with a
// "map" key a new creature of that class. Null when nothing can come back.
edict_s *MorphSpawnOriginal(edict_s *chicken)
{
    edict_s *kept = chicken->morph_original;
    // Taken off the chicken first, so a second call cannot free the same creature twice.
    chicken->morph_original = nullptr;
    const char *classname = kept && kept->in_use ? kept->classname : chicken->map;
    if (!G_IsCreatureClass(classname)) {
        gi.dprintf("%s at %s cannot become '%s'\n", chicken->classname, vtos(chicken->entstate.origin),
                   classname ? classname : "");
        if (kept && kept->in_use)
            G_FreeEdict(kept);
        level.creature_total--;
        return nullptr;
    }
    edict_s *back = G_Spawn();
    // Copied before the fields below are set, so the chicken's present place, angles and enemy win
    // over the map's.
    if (kept && kept->in_use)
        G_CopyMapKeys(kept, back);
    back->classname = const_cast<char *>(classname);
    VectorCopy(chicken->entstate.origin, back->entstate.origin);
    VectorCopy(chicken->entstate.angles, back->entstate.angles);
    back->enemy = chicken->enemy;
    ED_CallSpawn(back);
    level.creature_total--;  // counted already, as the chicken or before it
    if (kept && kept->in_use) {
        // Done after the spawn call, so that the spawn cannot replace the item. The stored
        // creature is freed after this last read, whether or not the spawn worked.
        if (back->in_use)
            back->item_record = kept->item_record;
        G_FreeEdict(kept);
    }
    return back->in_use ? back : nullptr;
}

// Callbacks a saved game may name.
G_CALLBACKS(spl_morph, G_CALLBACK(MorphMissileThink), G_CALLBACK(MorphMissileTouch), G_CALLBACK(watch_chicken),
            G_CALLBACK(MorphFadeOut), G_CALLBACK(MorphFadeIn));
