// The game's common toolbox: searches by name, box, radius and contact,
// random targets, firing targets, move directions, the trigger-touch pass and
// clearing a spawn spot; then aiming, the players in view, knock-back,
// animations, hit locations and decals.
#include "game/framework/g_utils.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_cmds.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/save/g_callback_list.h"
#include "qcommon/dmflags.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// ---------------------------------------------------------------------------
// Searches

edict_s *G_Find(edict_s *from, int fieldofs, const char *match)
{
    // A null match ends the search at once, so a caller can pass an unset target name and simply
    // find nothing.
    if (!match)
        return nullptr;
    // The search resumes one slot past the entity it last returned, so a caller loops by feeding
    // each result back in; null starts at slot 0, the world.
    int i = from ? G_EntityNumber(from) + 1 : 0;
    for (; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!e->in_use)
            continue;
        // fieldofs is a byte offset such as FOFS(targetname) and must name a char pointer member,
        // since the bytes there are read as a pointer. Names match case-blind.
        const char *s = *reinterpret_cast<char *const *>(reinterpret_cast<const byte *>(e) + fieldofs);
        if (s && !Q_stricmp(s, match))
            return e;
    }
    return nullptr;
}

// The area search in progress: started by passing no entity, continued by
// passing the one it last returned.
constexpr int   MAX_AREA_LIST = 1024;
// One list serves every search made through findinbounds, findradius and findinblocking. Starting
// a second search refills it, so a loop over one of them must not begin another before it ends.
static edict_s *area_list[MAX_AREA_LIST];
static int      area_count, area_next;

// Only whether `from` is null matters here: the place in the list is kept in area_next, not worked
// out from the entity passed in.
edict_s *findinbounds(edict_s *from, const vec3_t mins, const vec3_t maxs)
{
    if (!from) {
        area_count = gi.BoxEdicts(mins, maxs, area_list, MAX_AREA_LIST, AREA_SOLID);
        area_next = 0;
    }
    while (area_next < area_count) {
        edict_s *e = area_list[area_next++];
        // Checked as each entry is handed out, not when the list is filled, because the caller may
        // have freed a later entry while handling an earlier one.
        if (e->in_use)
            return e;
    }
    return nullptr;
}

// Gathers the cube around the sphere, then keeps the entities whose box centre lies within the
// radius. With rad 100, a centre 80 off on both x and y is in the cube, but 12800 exceeds 10000
// and it is passed over. Squares are compared to save a root.
edict_s *findradius(edict_s *from, const vec3_t org, float rad)
{
    vec3_t mins, maxs;
    for (int j = 0; j < 3; j++) {
        mins[j] = org[j] - rad;
        maxs[j] = org[j] + rad;
    }
    while ((from = findinbounds(from, mins, maxs)) != nullptr) {
        vec3_t centre, d;
        GetEdictCenter(from, centre);
        VectorSubtract(centre, org, d);
        if (DotProduct(d, d) <= rad * rad)
            return from;
    }
    return nullptr;
}

// Walks the entity slots instead of the shared area list, so it can run inside an area search or
// have one run inside it. Results come in slot order, and the place is taken from the entity
// passed in.
edict_s *oldfindradius(edict_s *from, const vec3_t org, float rad)
{
    int i = from ? G_EntityNumber(from) + 1 : 0;
    for (; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!e->in_use || e->solid == SOLID_NOT)
            continue;
        vec3_t centre, d;
        GetEdictCenter(e, centre);
        VectorSubtract(centre, org, d);
        if (VectorLength(d) > rad)
            continue;
        return e;
    }
    return nullptr;
}

// Finds what overlaps the entity's own box at its present origin, leaving out the entity itself.
// It continues the shared area search, so the same rule against nested searches holds.
edict_s *findinblocking(edict_s *from, edict_s *checkent)
{
    vec3_t mins, maxs;
    VectorAdd(checkent->entstate.origin, checkent->box_min, mins);
    VectorAdd(checkent->entstate.origin, checkent->box_max, maxs);
    while ((from = findinbounds(from, mins, maxs)) != nullptr)
        if (from != checkent)
            return from;
    return nullptr;
}

constexpr int MAXCHOICES = 8;

edict_s *G_PickTarget(const char *targetname)
{
    if (!targetname)
        return nullptr;
    edict_s *choice[MAXCHOICES];
    int      num = 0;
    // The count is tested before the search, so only the first eight matches in slot order are
    // candidates; a ninth entity of that name is never picked.
    for (edict_s *e = nullptr; num < MAXCHOICES && (e = G_Find(e, FOFS(targetname), targetname)) != nullptr;)
        choice[num++] = e;
    if (!num)
        return nullptr;
    return choice[irand(0, num - 1)];
}

// ---------------------------------------------------------------------------
// Targets

void Think_Delay(edict_s *ent)
{
    // This is the temporary entity made by G_UseTargets, which copies the targets and messages to
    // it but not the delay. A delay set here would put the firing off again instead of carrying it
    // out.
    G_UseTargets(ent, ent->activator);
    G_FreeEdict(ent);
}

// Doors open the area portals they name themselves.
static bool PortalOfDoor(const edict_s *target, const edict_s *user)
{
    return target->classname && !Q_stricmp(target->classname, "func_areaportal") && user->classname &&
           (!Q_stricmp(user->classname, "func_door") || !Q_stricmp(user->classname, "func_door_rotating"));
}

// The entities whose targets are being fired, outermost first. A use that
// comes back to one of them is a loop in the map (two relays naming each
// other): followed, it would fire for ever until the stack ran out.
static std::vector<const edict_s *> firing;

namespace {

// Holds an entity in the firing list for the life of a scope, so the early return in G_UseTargets
// takes it off too. Copying is forbidden because each copy would pop an entry it never pushed.
struct firing_s {
    explicit firing_s(const edict_s *ent) { firing.push_back(ent); }
    ~firing_s() { firing.pop_back(); }
    firing_s(const firing_s &) = delete;
    firing_s &operator=(const firing_s &) = delete;
};

// Compares pointers only and never reads through them, so an entry whose entity has been freed
// meanwhile does no harm to the search.
bool Firing(const edict_s *ent) { return std::find(firing.begin(), firing.end(), ent) != firing.end(); }

}  // namespace

// Works in a fixed order: a delay puts everything off, then come the messages, then the kill
// targets, then the uses. An entity named by both killtarget and target is therefore sent its
// death message before the target pass looks for it.
void G_UseTargets(edict_s *ent, edict_s *activator)
{
    // Messages and kill targets wait along with the targets. The strings are shared with the
    // original entity, not copied. A loop of relays that passes through a delay is not stopped by
    // the firing list, as this returns before joining it; each round starts from a later think,
    // with the stack unwound.
    if (ent->delay) {
        edict_s *t = G_Spawn();
        t->classname = const_cast<char *>("DelayedUse");
        t->movetype = PHYSICSTYPE_NONE;
        t->think = G_CB(Think_Delay);
        t->think_time = level.time + ent->delay;
        t->activator = activator;
        t->message = ent->message;
        t->text_msg = ent->text_msg;
        t->target = ent->target;
        t->killtarget = ent->killtarget;
        return;
    }

    // Text is shown only to an activator that is not a creature; a trigger set off by a monster
    // still fires its targets, silently.
    bool to_player = activator && !(activator->server_flags & SVF_MONSTER);
    if (ent->message && to_player) {
        // The message key holds a number in text form, the index of a level message, while
        // text_msg is printed as it stands.
        gi.levelmsg_centerprintf(activator, static_cast<short>(atoi(ent->message)));
        if (ent->use_sound)
            gi.sound(activator, CHAN_AUTO, ent->use_sound, 1, ATTN_NORM, 0);
    }
    if (ent->text_msg && to_player)
        gi.centerprintf(activator, "%s", ent->text_msg);

    if (ent->killtarget) {
        for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), ent->killtarget)) != nullptr;) {
            // The kill is a death message carrying 100000 damage, not a direct free, so each class
            // handles its own end.
            QPostMessage(t, GMSG_DEATH, PRI_DIRECTIVE, "eeei", t, ent, activator, 100000);
            if (!ent->in_use)
                return;
        }
    }

    if (ent->target) {
        // Joined only for the target pass, and left when this block ends, so the same entity can
        // be fired again later.
        firing_s chain(ent);
        for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), ent->target)) != nullptr;) {
            if (t == ent || PortalOfDoor(t, ent))
                continue;
            // With relays A and B naming each other, A fires B, B finds A still in the list,
            // reports it and skips it, then goes on with its other targets. Only the looping link
            // is cut.
            if (t->use && Firing(t)) {
                gi.dprintf("%s at %s fires %s \"%s\", which is already firing its targets: skipped\n",
                           ent->classname ? ent->classname : "an entity", vtos(ent->entstate.origin),
                           t->classname ? t->classname : "an entity", ent->target);
                continue;
            }
            if (t->use)
                t->use(t, ent, activator);
            // A use function can free the entity that is firing. The loop reads ent->target again
            // for each search, so it must stop as soon as the entity is gone.
            if (!ent->in_use)
                return;
        }
    }
}

// True when any entity named by the lock's target carries this very item record. Records are
// compared by address, so the caller must pass the table's own record, not a copy.
qboolean PossessCorrectItem(edict_s *ent, item_s *item)
{
    edict_s *lock = ent->target_entity;
    if (!lock || !lock->target)
        return false;
    for (edict_s *t = nullptr; (t = G_Find(t, FOFS(targetname), lock->target)) != nullptr;) {
        if (PortalOfDoor(t, lock))
            continue;
        if (t->item_record == item)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Vectors

void G_SetMovedir(vec3_t angles, vec3_t movedir)
{
    // Yaw -1 and -2 are codes for straight up and straight down, not real angles, and must match
    // exactly; anything else is turned into its forward vector.
    static const vec3_t VEC_UP = {0, -1, 0}, VEC_DOWN = {0, -2, 0};
    static const vec3_t MOVEDIR_UP = {0, 0, 1}, MOVEDIR_DOWN = {0, 0, -1};
    if (VectorCompare(angles, VEC_UP))
        VectorCopy(MOVEDIR_UP, movedir);
    else if (VectorCompare(angles, VEC_DOWN))
        VectorCopy(MOVEDIR_DOWN, movedir);
    else
        AngleVectors(angles, movedir, nullptr, nullptr);
    // The angles are used up here, so the entity itself is not left turned by them. A second call
    // on the same entity would see zero angles and give the direction (1, 0, 0).
    VectorClear(angles);
}

// Yaw in degrees from 0 up to 360. A vector with no horizontal part has no yaw and gives 0. For
// (0, -1), atan2 gives -90, which becomes 270.
float vectoyaw(const vec3_t vec)
{
    if (vec[0] == 0 && vec[1] == 0)
        return 0;
    float yaw = static_cast<float>(std::atan2(vec[1], vec[0]) * 180.0 / M_PI);
    if (yaw < 0)
        yaw += 360;
    return yaw;
}

// Vectors printed come from maps and scripts too: held to the integers, and
// not-a-number printed as 0.
static int PrintedInt(float f)
{
    // Only not-a-number differs from itself.
    if (!(f == f))
        return 0;
    // Converting a float beyond the integer range is undefined, so the ends are tested first.
    // 2147483647.0f rounds up to 2147483648, which makes >= the right test: every float below it
    // fits.
    return f >= 2147483647.0f ? INT32_MAX : f <= -2147483648.0f ? INT32_MIN : static_cast<int>(f);
}

const char *vtos(const vec3_t v)
{
    // Eight buffers are used in turn, so one print call can hold up to eight vectors; the ninth
    // call overwrites the first result. The text must be used soon and never kept.
    static char buffers[8][32];
    static int  index;
    char       *s = buffers[index++ & 7];
    snprintf(s, sizeof(buffers[0]), "(%i %i %i)", PrintedInt(v[0]), PrintedInt(v[1]), PrintedInt(v[2]));
    return s;
}

// distance is forward, right and up, with up taken along the world's z, not the view's. With
// forward (1, 0, 0), right (0, -1, 0) and distance (24, 8, -8), the result is point + (24, -8,
// -8).
void G_ProjectSource(const vec3_t point, const vec3_t distance, const vec3_t forward, const vec3_t right, vec3_t result)
{
    for (int i = 0; i < 3; i++)
        result[i] = point[i] + forward[i] * distance[0] + right[i] * distance[1];
    result[2] += distance[2];
}

// ---------------------------------------------------------------------------
// Touching and clearing

void G_TouchTriggers(edict_s *ent)
{
    // Dead players and creatures set off no triggers. Things that are neither, such as missiles,
    // pass whatever their health.
    if ((ent->client || (ent->server_flags & SVF_MONSTER)) && ent->health <= 0)
        return;

    // A list of its own: a touch may start an area search.
    edict_s *touch[MAX_AREA_LIST];
    int      num = gi.BoxEdicts(ent->abs_min, ent->abs_max, touch, MAX_AREA_LIST, AREA_TRIGGERS);
    for (int i = 0; i < num; i++) {
        edict_s *hit = touch[i];
        // The list was made before any touch ran, and an earlier touch may have freed a later
        // entry or cleared its touch function.
        if (!hit->in_use || !hit->touch)
            continue;
        hit->touch(hit, ent, nullptr, nullptr);
    }
}

// Damage flags of the spawn-spot clearing.
constexpr int DAMAGE_KILLBOX_FLAGS = 0x50010;

// Deals 100000 damage to every other damageable entity in the box. The result is true in every
// case, so it does not tell whether anything is still standing there.
qboolean KillBox(edict_s *ent)
{
    vec3_t mins, maxs;
    VectorAdd(ent->entstate.origin, ent->box_min, mins);
    VectorAdd(ent->entstate.origin, ent->box_max, maxs);

    // A local list, because damage can run death code that starts an area search and would refill
    // the shared one.
    edict_s *touch[MAX_AREA_LIST];
    int      num = gi.BoxEdicts(mins, maxs, touch, MAX_AREA_LIST, AREA_SOLID);
    for (int i = 0; i < num; i++) {
        edict_s *hit = touch[i];
        if (hit == ent || !hit->in_use || !hit->takedamage)
            continue;
        T_Damage(hit, ent, ent, vec3_origin, ent->entstate.origin, vec3_origin, 100000, 0, DAMAGE_KILLBOX_FLAGS,
                 MOD_TELEFRAG);
    }
    return true;
}

// The solid value from before the link is put back afterwards, whatever linkentity does to it.
void G_LinkMissile(edict_s *ent)
{
    int solid = ent->solid;
    gi.linkentity(ent);
    ent->solid = solid;
}

// ---------------------------------------------------------------------------
// Centres, think times, animations

void GetEdictCenter(const edict_s *ent, vec3_t out)
{
    // The box is used unturned: an origin at z 100 with a box from -24 to 32 has its centre at
    // 104.
    for (int i = 0; i < 3; i++)
        out[i] = ent->entstate.origin[i] + (ent->box_min[i] + ent->box_max[i]) * 0.5f;
}

// A think time of zero, or up to 0.01, means that no think is set, so it never comes due.
qboolean ThinkTime(const edict_s *ent) { return ent->think_time > 0.01f && LevelTimeReached(ent->think_time); }

// An unknown class, a class without animations or an index out of range leaves the current
// animation running.
void SetAnim(edict_s *self, int anim)
{
    if (self->class_id < 0 || self->class_id >= NUM_CLASSIDS)
        return;
    classresource_s *res = classStatics[self->class_id].resInfo;
    if (!res || !res->animations || anim < 0 || anim >= res->numAnims)
        return;
    self->monsterinfo.currentmove = res->animations[anim];
    // The frames restart only on a change, so code that sets the same animation on every think
    // does not hold it at its first frame.
    if (anim != self->anim_id) {
        self->monsterinfo.currframeindex = 0;
        self->monsterinfo.nextframeindex = 0;
    }
    // Setting the same animation again makes both ids equal, so prev_anim_id is the animation of
    // the last call, not the last different one.
    self->prev_anim_id = self->anim_id;
    self->anim_id = anim;
}

// Compares the move itself, not anim_id, so it also holds for another index that shares the same
// move.
bool PlayingAnim(const edict_s *self, int anim)
{
    if (self->class_id < 0 || self->class_id >= NUM_CLASSIDS)
        return false;
    const classresource_s *res = classStatics[self->class_id].resInfo;
    return res && res->animations && anim >= 0 && anim < res->numAnims &&
           self->monsterinfo.currentmove == res->animations[anim];
}

// ---------------------------------------------------------------------------
// Angles in radians

float NormalizeAngle(float angle)
{
    // fmod leaves less than one full turn of either sign, so a single correction brings the angle
    // within half a turn: 7 becomes 0.717 and 4 becomes -2.283.
    angle = std::fmod(angle, static_cast<float>(2 * M_PI));
    if (angle > M_PI)
        angle -= static_cast<float>(2 * M_PI);
    else if (angle < -M_PI)
        angle += static_cast<float>(2 * M_PI);
    return angle;
}

// Both angles must already be within half a turn of zero. Angles of opposite sign cannot leave
// that range, so only like signs are wrapped: 3 + 1 gives 4, which becomes -2.283.
float AddNormalizedAngles(float a, float b)
{
    float sum = a + b;
    if (a >= 0 && b >= 0 && sum >= M_PI)
        return sum - static_cast<float>(2 * M_PI);
    if (a < 0 && b < 0 && sum < -M_PI)
        return sum + static_cast<float>(2 * M_PI);
    return sum;
}

// ---------------------------------------------------------------------------
// Aiming

// Server flags of targets the automatic aim may and may not pick.
// Deathmatch flags read here.

static bool Ghosted(const edict_s *ent) { return ent->client && !LevelTimeReached(ent->client->playerinfo.ghost_end); }

// After the common refusals the game mode decides: in deathmatch only players qualify; in
// cooperative play a player does only if friends may be hurt; in single play no player does. Other
// entities need one of the two server flags.
qboolean ok_to_autotarget(edict_s *shooter, edict_s *target)
{
    if (!target->in_use || target->solid == SOLID_NOT || target->health <= 0 || target == shooter ||
        target == shooter->owner || (target->server_flags & SVF_NO_AUTOTARGET))
        return false;
    if (deathmatch->value)
        return target->client != nullptr;
    if (target->client)
        return coop->value && (static_cast<int>(dmflags->value) & DF_HURT_FRIENDS);
    return (target->server_flags & (SVF_MONSTER | SVF_ALLOW_AUTO_TARGET)) != 0;
}

// A clear box trace from `from` to `to`, both in one potentially visible set.
static bool ClearShot(const vec3_t from, const vec3_t to, const vec3_t mins, const vec3_t maxs, edict_s *skip)
{
    // The visibility test is cheap and settles many cases without a trace.
    if (!gi.inPVS(from, to))
        return false;
    trace_s tr;
    gi.trace(from, mins, maxs, to, skip, CONTENTS_SOLID, &tr);
    // A trace that starts inside something solid does not count as clear, whatever its fraction.
    return tr.fraction == 1.0f && !tr.startsolid;
}

// angles are in degrees, but both fields of view are in radians. The horizontal field is centred
// on the yaw; the vertical one is centred on the horizon, as the pitch is not read.
edict_s *FindNearestVisibleActorInFrustum(edict_s *finder, const vec3_t angles, float nearDist, float farDist,
                                          float h_fov, float v_fov, int flags, const vec3_t LOSStartPos,
                                          const vec3_t bbMin, const vec3_t bbMax)
{
    float    best_dist2 = farDist * farDist;
    float    near_dist2 = nearDist * nearDist;
    float    yaw = NormalizeAngle(angles[YAW] * DEG_TO_RAD);
    edict_s *best = nullptr;

    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *it = &g_edicts[i];
        if (!ok_to_autotarget(finder, it) || Ghosted(it))
            continue;
        vec3_t centre, d;
        GetEdictCenter(it, centre);
        VectorSubtract(centre, finder->entstate.origin, d);
        float dist2 = DotProduct(d, d);
        // best_dist2 starts at the far limit and shrinks to the best target so far, so farther
        // ones drop out before the angle tests and the trace.
        if (dist2 < near_dist2 || dist2 > best_dist2)
            continue;

        // The wrap matters when the view points backwards along x: with a yaw of 170 degrees and a
        // target at -170, the difference of -340 becomes 20.
        float h = AddNormalizedAngles(std::atan2(d[1], d[0]), -yaw);
        if (h < -h_fov * 0.5f || h > h_fov * 0.5f)
            continue;
        float len = std::sqrt(dist2);
        // Rounding can push the ratio just past 1, where asin gives not-a-number, which would pass
        // both comparisons below. A target exactly at the finder's origin counts as level.
        float v = len > 0 ? std::asin(Clamp(d[2] / len, -1, 1)) : 0;
        if (v < -v_fov * 0.5f || v > v_fov * 0.5f)
            continue;

        // The costliest test comes last, and a null start position leaves it out.
        if (LOSStartPos && !ClearShot(LOSStartPos, centre, bbMin, bbMax, finder))
            continue;
        best = it;
        best_dist2 = dist2;
    }
    return best;
}

edict_s *FindSpellTargetInRadius(edict_s *searchent, float radius, const vec3_t searchpos, const vec3_t mins,
                                 const vec3_t maxs)
{
    float    best_dist2 = radius * radius;
    edict_s *best = nullptr;
    int      flags = static_cast<int>(dmflags->value);
    bool     teams = deathmatch->value && (flags & DF_TEAMPLAY) && !(flags & DF_HURT_FRIENDS);

    // This runs on the shared area list, so nothing in the loop body may start another area
    // search.
    for (edict_s *it = nullptr; (it = findradius(it, searchpos, radius)) != nullptr;) {
        if (it == searchent || it == searchent->owner)
            continue;
        if (!it->takedamage && it->health <= 0)
            continue;
        if (!ok_to_autotarget(searchent, it) || Ghosted(it))
            continue;
        // The searcher is usually something a player owns, so the team is judged by its owner;
        // with no owner there is no team test.
        if (teams && searchent->owner && OnSameTeam(searchent->owner, it))
            continue;
        vec3_t centre, d;
        GetEdictCenter(it, centre);
        VectorSubtract(centre, searchpos, d);
        float dist2 = DotProduct(d, d);
        if (dist2 > best_dist2 || !ClearShot(searchpos, centre, mins, maxs, searchent))
            continue;
        best = it;
        best_dist2 = dist2;
    }
    return best;
}

void CalculatePIV(edict_s *player)
{
    gameclient_s *cl = player->client;
    if (!cl)
        return;
    if (deathmatch->value && (static_cast<int>(dmflags->value) & DF_NO_PIV)) {
        cl->players_in_view = 0;
        return;
    }
    // Each player's set is refreshed on one frame in eight, staggered by entity number to spread
    // the traces: entity 1 on frames 0, 8 and 16, entity 2 on 1, 9 and 17. Between them the old
    // set stands.
    if ((level.frame_count & 7) != ((player->entstate.entity_number - 1) & 7))
        return;

    vec3_t eye, view, forward;
    for (int i = 0; i < 3; i++) {
        // The movement code keeps positions in eighths of a unit, so 800 there is 100 in the
        // world.
        eye[i] = cl->ps.pmove.origin[i] * 0.125f;
        view[i] = cl->v_angle[i];
    }
    AngleVectors(view, forward, nullptr, nullptr);
    // Both vectors compared with this are of unit length, so a smaller dot product means outside
    // the cone. A field of view of 90 gives the cosine of 45 degrees, 0.707.
    float  limit = std::cos(cl->ps.fov * 0.5f * DEG_TO_RAD);
    vec3_t mins, maxs;
    VectorScale(player->box_min, 0.25f, mins);
    VectorScale(player->box_max, 0.25f, maxs);

    unsigned set = 0;
    for (int i = 1; i <= game.max_clients && i < globals.entity_count; i++) {
        edict_s *other = &g_edicts[i];
        if (other == player || !other->in_use || (other->entstate.render_flags & RF_GHOST) || other->seen_light <= 15)
            continue;
        vec3_t centre, dir;
        GetEdictCenter(other, centre);
        VectorSubtract(centre, eye, dir);
        float dist = VectorNormalize(dir);
        if (dist > 1024 || DotProduct(dir, forward) < limit || !gi.inPVS(eye, centre))
            continue;
        trace_s tr;
        gi.trace(eye, mins, maxs, centre, player, MASK_PLAYER_SOLID, &tr);
        // The trace has to strike the other player, so anyone standing in between hides them.
        // Entity 1 is bit 0 of the set.
        if (tr.ent == other)
            set |= 1u << (i - 1);
    }
    cl->players_in_view = set;
}

void CalculateKnockBack(const vec3_t dir, float knockback, int flags, int mass, vec3_t vel)
{
    if (flags & KNOCKBACK_HEAVY)
        knockback *= 2;
    // A mass of zero or less stands for something all but immovable, and keeps the division
    // defined. A knockback of 50 gives speed 250 to a mass of 200, but 0.005 here.
    float m = mass <= 0 ? 10000000.0f : static_cast<float>(mass);
    VectorScale(dir, knockback * 1000.0f / m, vel);
    if (flags & KNOCKBACK_HEAVY)
        vel[2] *= 1.25f;
}

// The velocity is worked out now from the present mass, but sent as a message, so the target's
// class decides how to take it.
void PostKnockBack(edict_s *target, const vec3_t dir, float knockback, int flags)
{
    vec3_t vel;
    CalculateKnockBack(dir, knockback, flags, target->mass, vel);
    QPostMessage(target, GMSG_KNOCKBACK, PRI_PHYSICS, "fffi", vel[0], vel[1], vel[2], flags);
}

void GetAimVelocity(edict_s *enemy, const vec3_t org, float speed, const vec3_t AimAngles, vec3_t out)
{
    if (enemy) {
        // out first holds an aim point relative to the enemy's origin, then the vector from org to
        // it, then the velocity.
        for (int i = 0; i < 3; i++)
            out[i] = (enemy->box_min[i] + enemy->box_max[i]) * 0.5f;
        if (static_cast<int>(skill->value) == 0) {
            // On the lowest skill the aim is always high: a box from -24 to 32 gives 4 + 16, or 20
            // above the origin. Higher skills scatter around the centre instead.
            out[2] += enemy->box_max[2] * 0.5f;
        } else {
            float a = 0.75f * enemy->box_max[0];
            out[0] += flrand(-a, a);
            out[1] += flrand(-a, a);
            float b = 0.5f * enemy->box_max[2];
            out[2] += flrand(-b, b);
        }
        for (int i = 0; i < 3; i++)
            out[i] = enemy->entstate.origin[i] + out[i] - org[i];
        VectorNormalize(out);
    } else {
        AngleVectors(AimAngles, out, nullptr, nullptr);
    }
    VectorScale(out, speed, out);
}

// ---------------------------------------------------------------------------
// Decals

qboolean IsDecalApplicable(edict_s *owner, edict_s *target, const vec3_t origin, surface_s *surface,
                           const vec3_t normal, vec3_t planeDir)
{
    if (deathmatch->value || !surface || !normal || VectorCompare(normal, vec3_origin))
        return false;
    // Decals go only on the world itself, slot 0, since nothing here would move a mark along with
    // another entity.
    if (!target || target != g_edicts || target->takedamage)
        return false;
    if (surface->flags & SURF_SKY)
        return false;
    int contents = gi.pointcontents(origin);
    if (contents & MASK_LIQUID)
        return false;
    if (target->solid == SOLID_BSP && (contents & 0x10000000))
        return false;
    // planeDir may be null, and is written only when the answer is true.
    if (planeDir)
        VectorCopy(normal, planeDir);
    return true;
}

// ---------------------------------------------------------------------------
// Hit locations

const char *const HitLocName[17] = {
    "NonSpecific",   "Head",          "TorsoFront",   "TorsoBack",    "ArmUpperLeft",  "ArmLowerLeft",
    "ArmUpperRight", "ArmLowerRight", "LegUpperLeft", "LegLowerLeft", "LegUpperRight", "LegLowerRight",
    "BipedPoints",   "WingedPoints",  "extra14",      "extra15",      "MeleeHit",
};

// By up zone, forward zone, right zone; entries 18 and above are coin tosses.
static const byte HitLocationForVFLZone[5][5][5] = {
    {{9, 9, 18, 11, 11}, {9, 9, 18, 11, 11}, {9, 9, 18, 11, 11}, {9, 9, 18, 11, 11}, {9, 9, 18, 11, 11}},
    {{8, 8, 19, 10, 10}, {8, 8, 19, 10, 10}, {8, 8, 20, 10, 10}, {8, 8, 19, 10, 10}, {8, 8, 19, 10, 10}},
    {{28, 3, 3, 3, 27}, {5, 3, 3, 3, 7}, {5, 20, 20, 20, 7}, {5, 2, 2, 2, 7}, {24, 2, 2, 2, 23}},
    {{26, 3, 3, 3, 25}, {4, 3, 3, 3, 6}, {4, 20, 20, 20, 6}, {4, 2, 2, 2, 6}, {22, 2, 2, 2, 21}},
    {{26, 3, 3, 3, 25}, {4, 1, 1, 1, 6}, {4, 1, 1, 1, 6}, {4, 1, 1, 1, 6}, {22, 2, 2, 2, 21}},
};

// Row n belongs to zone entry 18 + n, so entry 18 picks between 9 and 10, and 28 between 3 and 5.
// A new entry in the zone table needs its row here.
static const byte CoinToss[11][2] = {
    {9, 10}, {8, 11}, {2, 3}, {2, 6}, {2, 4}, {2, 7}, {2, 5}, {3, 6}, {3, 4}, {3, 7}, {3, 5},
};

// Cuts the range from -1 to 1 into five nearly equal bands, 0 falling in the middle one, 2.
static int Zone(float d)
{
    if (d > 0.666f)
        return 4;
    if (d > 0.333f)
        return 3;
    if (d > -0.333f)
        return 2;
    if (d > -0.666f)
        return 1;
    return 0;
}

int T_GetHitLocation(edict_s *target, edict_s *inflictor, const vec3_t point)
{
    return MG_GetHitLocation(target, inflictor, point, nullptr);
}

int MG_GetHitLocation(edict_s *target, edict_s *inflictor, const vec3_t point, const vec3_t dir)
{
    vec3_t angles;
    // A player's pitch is where they look, not how the body leans, so only the yaw turns the
    // zones.
    if (target->client)
        VectorSet(angles, 0, target->entstate.angles[YAW], 0);
    else
        VectorCopy(target->entstate.angles, angles);
    vec3_t forward, right, up;
    AngleVectors(angles, forward, right, up);

    vec3_t centre;
    for (int i = 0; i < 3; i++)
        centre[i] = (target->abs_min[i] + target->abs_max[i]) * 0.5f;
    // The mean of the four horizontal extents: a box of 16 to each side gives 16.
    float radius = (std::fabs(target->box_min[0]) + std::fabs(target->box_min[1]) + std::fabs(target->box_max[0]) +
                    std::fabs(target->box_max[1])) *
                   0.25f;

    vec3_t p;
    // A point at the world's origin counts as not given, and the inflictor's place is used
    // instead.
    if (point && !VectorCompare(point, vec3_origin))
        VectorCopy(point, p);
    else if (inflictor)
        VectorCopy(inflictor->entstate.origin, p);
    else
        return hl_NonSpecific;

    vec3_t u = {0, 0, 0};
    if (dir && !VectorCompare(dir, vec3_origin)) {
        VectorCopy(dir, u);
    } else if (inflictor) {
        // With no direction given, the inflictor's last movement serves; if it did not move, the
        // level line from it to the target does.
        VectorSubtract(inflictor->entstate.origin, inflictor->entstate.prev_origin, u);
        if (VectorCompare(u, vec3_origin)) {
            VectorSubtract(target->entstate.origin, inflictor->entstate.origin, u);
            u[2] = 0;
        }
    }
    VectorNormalize(u);

    // Moves the point along the blow to about the target's side. With a distance of 40 and a
    // radius of 16 it goes 24 forward; at a distance of 10 it goes back 6.
    VectorMA(p, vhlen(p, centre) - radius, u, p);
    vec3_t v;
    VectorSubtract(p, centre, v);
    VectorNormalize(v);

    // The unit vector from the centre is measured along the target's own axes. Straight up gives
    // zones 4, 2, 2 and entry 1, the head; straight ahead gives 2, 4, 2 and entry 2, the front of
    // the torso.
    int entry =
        HitLocationForVFLZone[Zone(DotProduct(v, up))][Zone(DotProduct(v, forward))][Zone(DotProduct(v, right))];
    // Corners between two body parts are settled by chance: zones 2, 4, 4 hold 23, whose row 5
    // gives either 2, the front of the torso, or 7, the lower right arm.
    if (entry >= 18)
        entry = CoinToss[entry - 18][irand(0, 1)];
    return entry;
}

// Callbacks a saved game may name.
G_CALLBACKS(g_utils, G_CALLBACK(Think_Delay), G_CALLBACK(G_UseTargets), G_CALLBACK(PossessCorrectItem),
            G_CALLBACK(G_TouchTriggers), G_CALLBACK(KillBox), G_CALLBACK(G_LinkMissile), G_CALLBACK(SetAnim),
            G_CALLBACK(ok_to_autotarget), G_CALLBACK(CalculatePIV), G_CALLBACK(PostKnockBack),
            G_CALLBACK(GetAimVelocity), G_CALLBACK(IsDecalApplicable));
