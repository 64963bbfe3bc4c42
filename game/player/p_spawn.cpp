// Putting a player into the world: the map's spawn-point classes and the
// choice among them, the full set-up of the player entity and its client
// record, the effects a fresh player carries, the coop level items, the
// deathmatch leader mark, respawning, and the queue of bodies left behind.
#include "p_game_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/snd_channels.h"

#include <algorithm>
#include <cstring>

// The box is used twice: PutClientInServer gives it to the entity, and SelectSpawnPoint uses its
// bottom to set the player on the floor.
const vec3_t player_mins = {PLAYER_BOX_MIN[0], PLAYER_BOX_MIN[1], PLAYER_BOX_MIN[2]};
const vec3_t player_maxs = {PLAYER_BOX_MAX[0], PLAYER_BOX_MAX[1], PLAYER_BOX_MAX[2]};

// Nothing to set up: the entity only has to stay in the world, where SelectSpawnPoint finds it by
// class name.
void SP_info_player_start(edict_s *) {}

// Outside deathmatch the spot gives its entity back, as the coop spots do outside coop.
void SP_info_player_deathmatch(edict_s *ent)
{
    if (!deathmatch->value)
        G_FreeEdict(ent);
}

void SP_info_player_coop(edict_s *ent)
{
    if (!coop->value)
        G_FreeEdict(ent);
}

void SP_info_player_intermission(edict_s *) {}

// Distance from the spot to the nearest living player, or 9999999 when there is none. Clients
// occupy entities 1 to max_clients, so the loop starts at 1.
float PlayersRangeFromSpot(edict_s *spot)
{
    float best = 9999999;
    for (int n = 1; n <= game.max_clients; n++) {
        edict_s *player = &g_edicts[n];
        if (!player->in_use || player->health <= 0)
            continue;
        vec3_t d;
        VectorSubtract(spot->entstate.origin, player->entstate.origin, d);
        float len = VectorLength(d);
        if (len < best)
            best = len;
    }
    return best;
}

// Takes the spot whose nearest player is farthest away. Ranges of 300, 800 and 800 give the second
// spot, since a tie keeps the earlier one; with nobody alive the first spot wins. Null means the
// map has no such spot.
edict_s *SelectFarthestDeathmatchSpawnPoint()
{
    edict_s *best = nullptr, *first = nullptr;
    float    best_range = 0;
    for (edict_s *spot = nullptr; (spot = G_Find(spot, FOFS(classname), "info_player_deathmatch"));) {
        if (!first)
            first = spot;
        float range = PlayersRangeFromSpot(spot);
        if (range > best_range) {
            best_range = range;
            best = spot;
        }
    }
    return best ? best : first;
}

edict_s *SelectCoopSpawnPoint(edict_s *ent)
{
    // The first client gets n = 0 and no coop spot, so SelectSpawnPoint sends it to
    // info_player_start. The second takes the first spot whose targetname matches
    // game.spawn_point, the third the second, and a client beyond the last match gets null.
    int n = G_EntityNumber(ent) - 1;
    if (n <= 0)
        return nullptr;
    int count = 0;
    for (edict_s *spot = nullptr; (spot = G_Find(spot, FOFS(classname), "info_player_coop"));) {
        const char *name = spot->targetname ? spot->targetname : "";
        if (Q_stricmp(game.spawn_point, name))
            continue;
        if (++count == n)
            return spot;
    }
    return nullptr;
}

void SelectSpawnPoint(edict_s *ent, vec3_t origin, vec3_t angles)
{
    edict_s *spot = nullptr;
    if (deathmatch->value)
        spot = SelectFarthestDeathmatchSpawnPoint();
    else if (coop->value)
        spot = SelectCoopSpawnPoint(ent);

    // Reached in single player, and when the mode's own search found nothing. A requested spawn
    // name must match a start's targetname, ignoring case; with no name requested, a start without
    // a name is preferred.
    if (!spot) {
        for (edict_s *s = nullptr; (s = G_Find(s, FOFS(classname), "info_player_start"));) {
            bool named = s->targetname && s->targetname[0];
            if (game.spawn_point[0] ? (named && !Q_stricmp(game.spawn_point, s->targetname)) : !named) {
                spot = s;
                break;
            }
        }
        // With no name requested, any start will do. A requested name that matches nothing is an
        // error instead, and the code below relies on gi.error not returning.
        if (!spot && !game.spawn_point[0])
            spot = G_Find(nullptr, FOFS(classname), "info_player_start");
        if (!spot)
            gi.error("Couldn't find spawn point %s\n", game.spawn_point);
    }

    vec3_t  down, zero = {0, 0, 0};
    trace_s tr;
    VectorCopy(spot->entstate.origin, down);
    down[2] -= 1000;
    // A line trace finds the floor up to 1000 units below the spot, and the origin is then raised
    // by the depth of the box below it. If that depth were 24, a floor at height 0 would give an
    // origin at 24.
    gi.trace(spot->entstate.origin, zero, zero, down, nullptr, static_cast<int>(0x82010003u), &tr);
    VectorCopy(tr.endpos, origin);
    origin[2] -= player_mins[2];
    VectorCopy(spot->entstate.angles, angles);
}

// Rebuilds the entity and wipes its client record, so whatever must outlive the wipe is copied out
// first and put back after it. The position and box are set before the entity is linked, and the
// player library starts only once the record is whole again.
void PutClientInServer(edict_s *ent)
{
    vec3_t origin, angles;
    SelectSpawnPoint(ent, origin, angles);
    int           n = G_EntityNumber(ent) - 1;
    gameclient_s *cl = ent->client;

    // The level comes from the low byte of the world entity's skinnum, capped at 2: a byte of 1
    // stays 1, and 5 becomes 2. Deathmatch leaves the player's level alone.
    if (!deathmatch->value)
        cl->playerinfo.plague_level = static_cast<byte>(g_edicts[0].entstate.skinnum & 0xff) > 2
                                          ? 2
                                          : static_cast<byte>(g_edicts[0].entstate.skinnum & 0xff);

    clientresp_s resp;
    char         userinfo[MAX_INFO_STRING];
    // The text is copied because its source lies inside the persistent record, which
    // InitClientPersistant sets up again in deathmatch.
    Q_strncpyz(userinfo, cl->playerinfo.persistent.user_info, sizeof(userinfo));
    if (deathmatch->value) {
        resp = cl->resp;
        InitClientPersistant(ent);
        ClientUserinfoChanged(ent, userinfo);
    } else if (coop->value) {
        resp = cl->resp;
        ClientUserinfoChanged(ent, userinfo);
        // The coop score is only raised here, never lowered.
        if (resp.score > cl->playerinfo.persistent.coop_score)
            cl->playerinfo.persistent.coop_score = resp.score;
    } else {
        ClientUserinfoChanged(ent, userinfo);
        memset(&resp, 0, sizeof(resp));
    }
    // Read before the wipe below, which would clear it; respawn sets it just before calling.
    int complete_reset = deathmatch->value ? 1 : cl->complete_reset;

    byte         plague = cl->playerinfo.plague_level;
    clientpers_s saved = cl->playerinfo.persistent;
    char         address[sizeof(cl->address)];
    Q_strncpyz(address, cl->address, sizeof(address));
    // Clears the whole client record. The persistent data, address, resp and plague level come
    // back from the copies; the rest starts at zero, and later lines count on that.
    memset(cl, 0, sizeof(*cl));
    cl->playerinfo.persistent = saved;
    Q_strncpyz(cl->address, address, sizeof(cl->address));
    // No saved health means there is no life to carry on, so the persistent data is started
    // afresh.
    if (saved.saved_health <= 0)
        InitClientPersistant(ent);
    cl->resp = resp;
    FetchClientEntData(ent);

    ent->groundentity = nullptr;
    ent->client = cl;
    ent->entstate.scale = 1.0f;
    // Counted from 0, while entity numbers for clients start at 1.
    ent->entstate.client_index = static_cast<short>(n);
    ent->takedamage = 2;
    ent->materialtype = MAT_FLESH;
    ent->movetype = PHYSICSTYPE_STEP;
    ent->eye_height = 0;
    ent->in_use = true;
    ent->classname = const_cast<char *>("player");
    ent->mass = 200;
    ent->solid = SOLID_BBOX;
    ent->dead_state = 0;
    ent->air_until = level.time + 20;
    ent->clip_mask = MASK_PLAYER_SOLID;
    ent->leader_fx = 0;
    cl->playerinfo.player_flags &= ~PLAYER_FLAG_BLOCKED;
    memset(ent->entstate.color, 0, sizeof(ent->entstate.color));
    ent->model = const_cast<char *>("players/male/tris.fm");
    ent->pain = G_CB(player_pain);
    ent->die = G_CB(player_die_callback);
    ent->water_depth = 0;
    ent->water_contents = 0;
    ent->entity_flags &= ~FL_NO_KNOCKBACK;
    ent->server_flags &= ~SVF_DEADMONSTER;
    VectorCopy(player_mins, ent->box_min);
    VectorCopy(player_maxs, ent->box_max);
    VectorCopy(player_mins, ent->intent_min);
    VectorCopy(player_maxs, ent->intent_max);
    VectorClear(ent->velocity);

    // The movement code holds positions in eighths of a unit: 100.5 is stored as 804.
    for (int i = 0; i < 3; i++)
        cl->ps.pmove.origin[i] = static_cast<short>(static_cast<int>(origin[i] * 8));
    int fov = atoi(Info_ValueForKey(cl->playerinfo.persistent.user_info, "fov"));
    // A missing or unreadable fov becomes 0 through atoi and so takes the default of 75; anything
    // above 160 is cut to 160.
    cl->ps.fov = static_cast<float>(fov < 1 ? 75 : fov > 160 ? 160 : fov);
    VectorClear(cl->ps.extra_angles);
    for (int i = 0; i < 3; i++) {
        // The offset makes up the difference between the client's last command angles and the
        // spot's, so the view starts facing the spot's way. A full turn is 65536: 90 against 30
        // gives 10922. The cast to short wraps larger turns to the same direction. It needs resp
        // to be restored already.
        cl->ps.pmove.angle_offsets[i] = static_cast<short>(
            static_cast<int>((angles[i] - cl->resp.cmd_angles[i]) * 65536 / 360));
        cl->ps.pmove.camera_angle_offsets[i] = 0;
    }
    cl->ps.remote_id = -1;

    ent->entstate.frame = 0;
    ent->entstate.modelindex = 255;
    VectorCopy(origin, ent->entstate.origin);
    // One unit of lift keeps the box from starting in the floor. prev_origin is set to the same
    // place, so no trace of the old position remains.
    ent->entstate.origin[2] += 1;
    VectorCopy(ent->entstate.origin, ent->entstate.prev_origin);
    VectorSet(ent->entstate.angles, 0, angles[YAW], 0);
    VectorCopy(ent->entstate.angles, cl->ps.view_angles);
    VectorCopy(ent->entstate.angles, cl->v_angle);

    // Works from the origin and box set above, and comes before the player is linked into the
    // world at the new place.
    KillBox(ent);
    ent->entstate.effect_flags = EF_CREATURE | EF_PLAYER_MODEL | EF_PLAYER_PARTS;
    ent->entstate.skeleton_type = 5;
    gi.linkentity(ent);

    cl->playerinfo.plague_level = plague;
    clientpers_s &p = cl->playerinfo.persistent;
    // The indexes stay 0 from the wipe when an item uses no ammo or the player library is not
    // there to look it up.
    if (p.weapon && p.weapon->ammo && pe && pe->FindItem)
        cl->playerinfo.weapon_ammo_index = pe->GetItemIndex(pe->FindItem(p.weapon->ammo));
    if (p.defence && p.defence->ammo && pe && pe->FindItem)
        cl->playerinfo.defence_ammo_index = pe->GetItemIndex(pe->FindItem(p.defence->ammo));

    VectorCopy(origin, cl->playerinfo.origin);
    VectorClear(cl->playerinfo.velocity);
    ClientSetSkinType(ent, Info_ValueForKey(p.user_info, "skin"));

    if (deathmatch->value || coop->value) {
        ResetPlayerBaseNodes(ent);  // a new body: no wounds and no lost limbs
        gi.RemoveEffects(ent, FX_FIRE_ON_ENTITY);
        // In single player this stays 0 from the wipe.
        cl->protect_until = level.time + 3.3f;
    }

    InitPlayerinfo(ent);
    SetupPlayerinfo(ent);
    // The library gets the playerinfo only after it has been filled, and WritePlayerinfo follows
    // so that it sees what PlayerInit changed.
    if (pe && pe->PlayerInit)
        pe->PlayerInit(&cl->playerinfo, complete_reset);
    WritePlayerinfo(ent);

    SpawnInitialPlayerEffects(ent);
    // Comes after the persistent record has been rebuilt, so the items land in the inventory the
    // player keeps.
    if (coop->value)
        GiveLevelItems(ent);
    if ((static_cast<int>(dmflags->value) & DF_BLADE_ONLY) && pe && pe->FindItem) {
        p.new_weapon = pe->FindItem("staff");
        cl->playerinfo.switch_ready_kind = WEAPON_READY_SWORDSTAFF;
    }
}

void SpawnInitialPlayerEffects(edict_s *ent)
{
    PlayerRestartShrineFX(ent);
    // The player's standing effects (shadows, crosshair, underwater motes):
    // one stored effect, replaced at every spawn.
    if (ent->standing_fx)
        gi.RemovePersistantEffect(ent->standing_fx, 14);
    // A failed request answers below zero and is stored as 0, so the next spawn has nothing to
    // remove. The number lives on the entity, so wiping the client record does not lose it.
    ent->standing_fx = std::max(0, gi.CreatePersistantEffect(ent, FX_PLAYER_PERSISTANT,
                                                             CEF_OWNERS_ORIGIN | CEF_BROADCAST, nullptr, ""));
    if (deathmatch->value || coop->value)
        player_leader_effect();
}

// One pass finds the best score, a second gives or takes the mark. The search starts at 1, so a
// player without a positive score never leads.
void player_leader_effect()
{
    if (!(static_cast<int>(dmflags->value) & DF_SHOW_LEADER))
        return;
    int best = 1, ties = 0, players = 0;
    for (int n = 1; n <= game.max_clients; n++) {
        edict_s *e = &g_edicts[n];
        if (!e->client || !e->in_use)
            continue;
        players++;
        int score = e->client->resp.score;
        if (score == best) {
            // The player who raises the best score is not counted, only those who match it: scores
            // 5, 5 and 3 give ties = 1, and both fives are marked.
            ties++;
        } else if (score > best) {
            ties = 0;
            best = score;
        }
    }
    // Five players sharing a score above 1 give ties = 4, and then nobody leads. 999999 stands for
    // a score no player is expected to have, so the second pass takes down every mark.
    if (ties > 3 || ties == players)
        best = 999999;
    for (int n = 1; n <= game.max_clients; n++) {
        edict_s *e = &g_edicts[n];
        if (!e->client)
            continue;
        // A leader who already carries the mark is left alone, so repeated calls do not stack
        // effects. A client no longer in use loses it like one who was overtaken.
        if (e->in_use && e->client->resp.score == best) {
            if (!e->leader_fx) {
                // A full table answers -1: nothing is kept, so nothing is
                // later removed in its name.
                int fx = gi.CreatePersistantEffect(e, FX_LEADER, CEF_OWNERS_ORIGIN | CEF_BROADCAST, nullptr, "");
                e->leader_fx = fx > 0 ? fx : 0;
            }
        } else if (e->leader_fx) {
            gi.RemovePersistantEffect(e->leader_fx, 3);
            gi.RemoveEffects(e, FX_LEADER);
            e->leader_fx = 0;
        }
    }
}

void GiveLevelItems(edict_s *ent)
{
    if (!pe || !pe->FindItem)
        return;
    // The order matters: entry i belongs to bit i of the level's mask. An offensive mask of 10 has
    // bits 1 and 3 set and gives "fball" and "array".
    static const char *const offensive[] = {"staff",  "fball", "hell", "array", "rain",
                                            "sphere", "phoen", "mace", "fwall"};
    static const char *const defensive[] = {"ring", "lshield", "tele", "morph", "meteor"};
    clientpers_s            &p = ent->client->playerinfo.persistent;
    for (int i = 0; i < 9; i++) {
        if (!(level.offensive_weapons & (1u << i)))
            continue;
        int idx = pe->GetItemIndex(pe->FindItem(offensive[i]));
        // Only an item the player lacks is added, so calling this at every coop spawn never raises
        // a count.
        if (idx > 0 && !p.inventory[idx])
            p.inventory[idx] = 1;
    }
    for (int i = 0; i < 5; i++) {
        if (!(level.defensive_weapons & (1u << i)))
            continue;
        int idx = pe->GetItemIndex(pe->FindItem(defensive[i]));
        if (idx > 0 && !p.inventory[idx])
            p.inventory[idx] = 1;
    }
    ClientSetSkinType(ent, nullptr);
}

void respawn(edict_s *ent)
{
    // Single player has no respawn: the load menu is opened and the player is left as it is.
    if (!deathmatch->value && !coop->value) {
        gi.AddCommandString("menu_loadgame\n");
        return;
    }
    // The body must be copied before PutClientInServer resets the entity it is copied from.
    // Players in either chicken form leave none.
    if (!(ent->entity_flags & (FL_CHICKEN | FL_SUPER_CHICKEN)) && !gi.cvar_variablevalue("dm_no_bodies"))
        CopyToBodyQue(ent);
    // Every client drops the effects the old body carried.
    gi.CreatePersistantEffect(ent, FX_REMOVE_EFFECTS, CEF_OWNERS_ORIGIN | CEF_BROADCAST, nullptr, "s", 0);
    // Coop passes 0 to the library's PlayerInit this way; deathmatch gets 1 in PutClientInServer
    // whatever is stored here.
    ent->client->complete_reset = deathmatch->value ? 1 : 0;
    PutClientInServer(ent);
    gi.sound(ent, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
    gi.CreateEffect(ent, FX_PLAYER_TELEPORT_IN, CEF_OWNERS_ORIGIN, ent->entstate.origin, "");
    // Set after PutClientInServer, whose wipe would clear it.
    ent->client->ps.pmove.move_time = 50;
}

// CopyToBodyQue finds bodies by number, directly after the clients, so these entities must be
// spawned before any other takes those slots.
void InitBodyQue()
{
    level.body_queue = 0;
    for (int i = 0; i < BODY_QUEUE_SIZE; i++) {
        edict_s *ent = G_Spawn();
        ent->classname = const_cast<char *>("bodyque");
    }
}

static void CorpseRemoveAt(const edict_s *e)
{
    vec3_t at;
    VectorCopy(e->entstate.origin, at);
    // Places the effect 8 units above the top of the body's box.
    at[2] += e->box_max[2] + 8;
    gi.CreateEffect(nullptr, FX_CORPSE_REMOVE, 0, at, "");
}

void CopyToBodyQue(edict_s *ent)
{
    if (!ent->entstate.modelindex)
        return;
    // With -1 there is no queue to use, so the player leaves only the removal effect.
    if (level.body_queue == -1) {
        CorpseRemoveAt(ent);
        return;
    }
    // The queue is a ring: with 8 clients and body_queue at 2 the body is entity 11. After the
    // last slot it returns to 0, so the oldest body is replaced first.
    edict_s *body = &g_edicts[game.max_clients + 1 + level.body_queue];
    level.body_queue = (level.body_queue + 1) % BODY_QUEUE_SIZE;

    gi.unlinkentity(ent);
    // Shown where the old body lies, so it has to come before its state is overwritten.
    if (body->in_use && body->entstate.modelindex)
        CorpseRemoveAt(body);
    gi.unlinkentity(body);

    body->entstate = ent->entstate;
    // The copied state carries the player's entity number, so the body's own is put back.
    body->entstate.entity_number = static_cast<short>(G_EntityNumber(body));
    // The body drops the player's skeleton and joints, and the cleared effect buffer below keeps
    // it from sharing the player's effects.
    body->entstate.skeleton_type = -1;
    body->entstate.root_joint = -1;
    body->entstate.second_frame = -1;
    body->entstate.effect_flags &= ~EF_PLAYER_PARTS;
    memset(&body->entstate.effect_buffer, 0, sizeof(body->entstate.effect_buffer));

    body->owner = ent->owner;
    body->server_flags = ent->server_flags | SVF_DEADMONSTER;
    // The box is halved, so a side at -16 moves to -8, and its top is lowered to 10 to suit
    // something lying down.
    VectorScale(ent->box_min, 0.5f, body->box_min);
    body->box_max[0] = ent->box_max[0] * 0.5f;
    body->box_max[1] = ent->box_max[1] * 0.5f;
    body->box_max[2] = 10;
    body->movetype = PHYSICSTYPE_STEP;
    body->solid = SOLID_BBOX;
    body->clip_mask = MASK_PLAYER_SOLID;
    body->takedamage = 1;
    body->materialtype = MAT_FLESH;
    // With 25 health and damage enabled, a body can still be destroyed, which ends in
    // player_body_die.
    body->health = 25;
    body->dead_state = 0;
    body->die = G_CB(player_body_die);
    body->in_use = true;
    gi.linkentity(body);
}

// Callbacks a saved game may name.
G_CALLBACKS(p_spawn, G_CALLBACK(SP_info_player_deathmatch), G_CALLBACK(SP_info_player_coop),
            G_CALLBACK(SelectSpawnPoint), G_CALLBACK(PutClientInServer), G_CALLBACK(SpawnInitialPlayerEffects),
            G_CALLBACK(GiveLevelItems), G_CALLBACK(respawn), G_CALLBACK(CopyToBodyQue),
            G_CALLBACK(SP_info_player_start), G_CALLBACK(SP_info_player_intermission));
