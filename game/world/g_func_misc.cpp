// Timers that fire their targets now and then, and the creature spawner
// with its style tables. A style from the map indexes the tables only after
// it has been checked against them.
#include "g_world.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------------------
// Timers

static void func_timer_think(edict_s *self)
{
    G_UseTargets(self, self->activator);
    self->think_time = level.time + self->wait + flrand(-self->random, self->random);
}

static void func_timer_use(edict_s *self, edict_s *, edict_s *activator)
{
    self->activator = activator;
    if (self->think_time != 0) {
        self->think_time = 0;  // running: stop
        return;
    }
    if (self->delay)
        self->think_time = level.time + self->delay;
    else
        func_timer_think(self);
}

void SP_func_timer(edict_s *ent)
{
    if (!ent->wait)
        ent->wait = 1;
    ent->use = G_CB(func_timer_use);
    ent->think = G_CB(func_timer_think);
    if (ent->random >= ent->wait) {
        ent->random = ent->wait - FRAMETIME;
        gi.dprintf("func_timer at %s has random >= wait\n", vtos(ent->entstate.origin));
    }
    if (ent->spawnflags & 1) {
        ent->think_time = level.time + 1 + st.pausetime + ent->delay + ent->wait + flrand(-ent->random, ent->random);
        ent->activator = ent;
    }
    ent->server_flags = SVF_NOCLIENT;
}

// ---------------------------------------------------------------------------
// The creature spawner

// Style 0 names no class the game can spawn; it stays so that maps keep
// the numbers they were made with, and each firing says what is missing.
// clang-format off
const char *const MonsterSpawnerClassname[NUM_SPAWNER_STYLES] = {
    "monster_nothing",          "monster_rat",               "monster_plagueElf",
    "monster_spreader",         "monster_gorgon",            "monster_rat",
    "monster_tcheckrik_male",   "monster_tcheckrik_female",  "monster_plagueElf",
    "monster_highPriestess",    "monster_ogle",              "monster_seraph_overlord",
    "monster_seraph_guard",     "monster_assassin",          "monster_riruravave",
    "character_vodivo",         "monster_plagueElf",         "character_zerorad1",
    "character_ssithra_scout",  "character_ssithra_victim",  "monster_mssithra",
    "monster_harpy",            "monster_fish",              "monster_chicken",
    "monster_ssithra",          "monster_gkrokon",           "monster_rat_giant",
    "monster_palace_plague_guard", "monster_palace_plague_guard_invisible",
};

const int CIDForSpawnerStyle[NUM_SPAWNER_STYLES] = {
    CID_NONE,           CID_RAT,           CID_PLAGUEELF,       CID_SPREADER,        CID_GORGON,
    CID_GKROKON,        CID_TCHECKRIK,     CID_TCHECKRIK,       CID_MOTHER,          CID_HIGHPRIESTESS,
    CID_OGLE,           CID_SERAPH_OVERLORD, CID_SERAPH_GUARD,  CID_ASSASSIN,        CID_RIRURAVAVE,
    CID_C_VODIVO,       CID_PLAGUEELF,     CID_C_ZERORAD1,      CID_C_SSITHRA_SCOUT, CID_C_SSITHRA_VICTIM,
    CID_MSSITHRA,       CID_HARPY,         CID_FISH,            CID_CHICKEN,         CID_PLAGUE_SSITHRA,
    CID_GKROKON,        CID_RAT,           CID_PLAGUEELF,       CID_PLAGUEELF,
};
// clang-format on

// The class id the new creature is measured by before its spawn function
// runs. The spawn table's own id for the class wins over the style table:
// style 5 spawns a rat, and a rat should not be given another class's box.
static int SpawnerClassId(int style)
{
    const spawn_s *s = G_FindSpawn(MonsterSpawnerClassname[style]);
    return s && s->class_id >= 0 ? s->class_id : CIDForSpawnerStyle[style];
}

// The spot of a buoy-teleported creature: a buoy near the goal that the
// goal cannot see and from which a short route leads to the goal's own
// buoy. A level without buoys has no such spot; the creature is not made.
static bool PlaceAtHiddenBuoy(edict_s *spawner, edict_s *creature)
{
    edict_s *goal = spawner->enemy && spawner->enemy->client ? spawner->enemy : level.watched_client;
    if (!goal || level.buoy_count <= 0)
        return false;
    monsterinfo_s &mi = creature->monsterinfo;
    for (int tries = 0; tries < 100; tries++) {
        buoy_s &buoy = level.buoys[irand(0, level.buoy_count - 1)];
        vec3_t  d;
        VectorSubtract(buoy.origin, goal->entstate.origin, d);
        if (DotProduct(d, d) > 250000)
            continue;
        if (creature->class_id != CID_ASSASSIN && visible_pos(goal, buoy.origin))
            continue;
        const int slot = static_cast<int>(goal - g_edicts) - 1;
        int       goal_buoy = slot >= 0 && slot < MAX_CLIENTS ? level.client_buoy[slot] : -1;
        if (!ValidBuoy(goal_buoy))
            goal_buoy = MG_SetFirstBuoy(goal);
        if (goal_buoy < 0)
            return false;
        mi.current_buoy = -1;
        const int mintel = mi.mintel;
        mi.mintel = (mintel + 1) / 2;
        const bool route = find_next_buoy(creature, buoy.id, goal_buoy) != nullptr;
        mi.mintel = std::clamp(mintel, 3, 7);
        if (!route)
            continue;
        creature->clip_mask = MASK_MONSTERSOLID;
        if (MG_MonsterAttemptTeleport(creature, buoy.origin, false)) {
            if (showbuoys && showbuoys->value)
                gi.dprintf("%s monsterspawn-teleported to buoy %s\n", creature->classname,
                           buoy.targetname ? buoy.targetname : "");
            return true;
        }
    }
    return false;
}

static void monsterspawner_go(edict_s *self)
{
    if (self->count <= 0) {
        self->think = nullptr;
        return;
    }

    // Nothing is made while the spot is taken; a scheduled spawner tries
    // again next frame.
    vec3_t below;
    VectorCopy(self->entstate.origin, below);
    below[2] -= 8;
    trace_s tr;
    gi.trace(self->entstate.origin, self->box_min, self->box_max, below, self, MASK_MONSTERSOLID, &tr);
    if (tr.fraction != 1.0f)
        return;

    const int style = self->style;
    if (style < 0 || style >= NUM_SPAWNER_STYLES) {
        self->think = nullptr;  // a style changed after spawning
        return;
    }
    edict_s *creature = G_Spawn();
    creature->classname = ED_NewString(MonsterSpawnerClassname[style]);
    creature->class_id = SpawnerClassId(style);
    const int cid = creature->class_id >= 0 && creature->class_id < NUM_CLASSIDS ? creature->class_id : 0;
    creature->monsterinfo.mintel = (self->monsterinfo.mintel ? self->monsterinfo.mintel : MaxBuoysForClass[cid]) & 0xff;
    creature->monsterinfo.melee_range = self->monsterinfo.melee_range;
    creature->monsterinfo.missile_range = self->monsterinfo.missile_range;
    creature->monsterinfo.min_missile_range = self->monsterinfo.min_missile_range;
    creature->monsterinfo.bypass_missile_chance = self->monsterinfo.bypass_missile_chance;
    creature->monsterinfo.jump_chance = self->monsterinfo.jump_chance;
    creature->monsterinfo.wakeup_distance = self->monsterinfo.wakeup_distance;
    creature->entstate.scale = self->entstate.scale;
    const float scale = self->entstate.scale ? self->entstate.scale : 1;
    VectorScale(STDMinsForClass[cid], scale, creature->box_min);
    VectorScale(STDMaxsForClass[cid], scale, creature->box_max);

    if (self->attenuation) {
        // A point on a vertical circle round the spawner.
        const vec3_t a = {flrand(0, 360), 0, 0};
        vec3_t       forward;
        AngleVectors(a, forward, nullptr, nullptr);
        VectorMA(self->entstate.origin, self->attenuation, forward, creature->entstate.origin);
    } else if (self->spawnflags & 2) {
        if (!PlaceAtHiddenBuoy(self, creature)) {
            G_FreeEdict(creature);
            return;
        }
    } else {
        VectorCopy(self->entstate.origin, creature->entstate.origin);
    }

    VectorCopy(self->entstate.angles, creature->entstate.angles);
    ED_CallSpawn(creature);

    self->count--;
    if (self->count > 0 && creature->in_use)
        creature->owner = self;

    if (self->enemy && !(self->spawnflags & 1)) {
        if (self->enemy->client && creature->in_use)
            creature->enemy = self->enemy;
        self->enemy = nullptr;
    }
    if (self->count > 0 && !(self->spawnflags & 1)) {
        self->think = G_CB(monsterspawner_go);
        self->think_time = level.time + self->wait;
    } else {
        self->think = nullptr;
    }
}

static void monsterspawner_use(edict_s *self, edict_s *, edict_s *activator)
{
    self->enemy = activator;
    monsterspawner_go(self);
}

void SP_func_monsterspawner(edict_s *ent)
{
    ent->solid = SOLID_NOT;
    if (ent->style < 0 || ent->style >= NUM_SPAWNER_STYLES) {
        gi.dprintf("func_monsterspawner with a bad style of %d at %s\n", ent->style, vtos(ent->entstate.origin));
        G_FreeEdict(ent);
        return;
    }
    if (ent->style == 0)
        gi.dprintf("func_monsterspawner with a style of 0 at %s\n", vtos(ent->entstate.origin));
    if (!ent->count)
        ent->count = 1;
    if (!ent->wait)
        ent->wait = 10;
    if (!ent->entstate.scale)
        ent->entstate.scale = 1;
    if (ent->targetname) {
        ent->use = G_CB(monsterspawner_use);
    } else {
        ent->think = G_CB(monsterspawner_go);
        ent->think_time = level.time + ent->wait;
    }
    ent->enemy = nullptr;
    ent->attenuation = static_cast<float>(st.distance);
    gi.linkentity(ent);
}

void SP_character_sidhe_guard(edict_s *ent)
{
    ent->style = 16;
    ent->solid = SOLID_NOT;
    if (!ent->entstate.scale)
        ent->entstate.scale = 1;
    monsterspawner_go(ent);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_func_misc, G_CALLBACK(func_timer_think), G_CALLBACK(func_timer_use), G_CALLBACK(SP_func_timer),
            G_CALLBACK(monsterspawner_go), G_CALLBACK(monsterspawner_use), G_CALLBACK(SP_func_monsterspawner),
            G_CALLBACK(SP_character_sidhe_guard));
