// Building a level from the map's entity string: the field table that drives
// map parsing (and saving and scripts), the spawn table with class ids, the
// spawn temporaries, mover groups and the world entity's spawn function.
#include "game/framework/g_spawn.h"
#include "game/monster/kinds/m_riruravave.h"
#include "game/monster/kinds/m_ssithra.h"
#include "game/monster/m_monster.h"
#include "game/player/p_player.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "game/world/g_items.h"
#include "game/world/g_world.h"
#include "script/script.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

// Turns the map's entity string into live entities. SpawnEntities clears the last level, then for
// each brace block takes a slot, lets ED_ParseEdict fill it through the field table, drops it if
// the mode or skill excludes it, and otherwise passes it to ED_CallSpawn, which finds the spawn
// function by classname. Keys with no member in the entity land in the shared st, which is wiped
// for each block, so a spawn function has to read them before the next block is parsed. Teams are
// linked last, when all blocks are in.
spawntemp_s st;

// clang-format off
const field_s fields[] = {
    {"classname", FOFS(classname), F_LSTRING, 0},
    {"origin", FOFS(entstate.origin), F_VECTOR, 0},
    {"model", FOFS(model), F_LSTRING, 0},
    {"spawnflags", FOFS(spawnflags), F_INT, 0},
    {"speed", FOFS(speed), F_FLOAT, 0},
    {"accel", FOFS(accel), F_FLOAT, 0},
    {"decel", FOFS(decel), F_FLOAT, 0},
    {"target", FOFS(target), F_LSTRING, 0},
    {"targetname", FOFS(targetname), F_LSTRING, 0},
    {"scripttarget", FOFS(scripttarget), F_LSTRING, 0},
    {"pathtarget", FOFS(pathtarget), F_LSTRING, 0},
    {"jumptarget", FOFS(jumptarget), F_LSTRING, 0},
    {"deathtarget", FOFS(deathtarget), F_LSTRING, 0},
    {"killtarget", FOFS(killtarget), F_LSTRING, 0},
    {"message", FOFS(message), F_LSTRING, 0},
    {"text_msg", FOFS(text_msg), F_LSTRING, 0},
    {"team", FOFS(team), F_LSTRING, 0},
    {"wait", FOFS(wait), F_FLOAT, 0},
    {"delay", FOFS(delay), F_FLOAT, 0},
    {"time", FOFS(time), F_FLOAT, 0},
    {"random", FOFS(random), F_FLOAT, 0},
    {"style", FOFS(style), F_INT, 0},
    {"count", FOFS(count), F_INT, 0},
    {"health", FOFS(health), F_INT, 0},
    {"skinnum", FOFS(entstate.skinnum), F_INT, 0},
    {"sounds", FOFS(sounds), F_INT, 0},
    {"light", 0, F_IGNORE, 0},
    {"dmg", FOFS(dmg), F_INT, 0},
    {"angles", FOFS(entstate.angles), F_VECTOR, 0},
    {"angle", FOFS(entstate.angles), F_ANGLEHACK, 0},
    {"mass", FOFS(mass), F_INT, 0},
    {"volume", FOFS(volume), F_FLOAT, 0},
    {"attenuation", FOFS(attenuation), F_FLOAT, 0},
    {"map", FOFS(map), F_LSTRING, 0},
    {"materialtype", FOFS(materialtype), F_INT, 0},
    {"scale", FOFS(entstate.scale), F_FLOAT, 0},
    {"color", FOFS(entstate.color), F_RGBA, 0},
    {"absLight", FOFS(entstate.absLight), F_RGB, 0},
    {"frame", FOFS(entstate.frame), F_INT, FFL_SHORT},
    {"mintel", FOFS(monsterinfo.mintel), F_INT, 0},
    {"melee_range", FOFS(monsterinfo.melee_range), F_FLOAT, 0},
    {"missile_range", FOFS(monsterinfo.missile_range), F_FLOAT, 0},
    {"min_missile_range", FOFS(monsterinfo.min_missile_range), F_FLOAT, 0},
    {"bypass_missile_chance", FOFS(monsterinfo.bypass_missile_chance), F_INT, 0},
    {"jump_chance", FOFS(monsterinfo.jump_chance), F_INT, 0},
    {"wakeup_distance", FOFS(monsterinfo.wakeup_distance), F_FLOAT, 0},
    {"c_mode", FOFS(monsterinfo.c_mode), F_INT, 0},
    {"homebuoy", FOFS(monsterinfo.homebuoy), F_LSTRING, 0},
    {"wakeup_target", FOFS(monsterinfo.wakeup_target), F_LSTRING, 0},
    {"pain_target", FOFS(monsterinfo.pain_target), F_LSTRING, 0},
    {"goalentity", FOFS(goalentity), F_EDICT, FFL_NOSPAWN},
    {"movetarget", FOFS(movetarget), F_EDICT, FFL_NOSPAWN},
    {"enemy", FOFS(enemy), F_EDICT, FFL_NOSPAWN},
    {"oldenemy", FOFS(oldenemy), F_EDICT, FFL_NOSPAWN},
    {"activator", FOFS(activator), F_EDICT, FFL_NOSPAWN},
    {"groundentity", FOFS(groundentity), F_EDICT, FFL_NOSPAWN},
    {"owner", FOFS(owner), F_EDICT, FFL_NOSPAWN},
    {"mynoise", FOFS(mynoise), F_EDICT, FFL_NOSPAWN},
    {"mynoise2", FOFS(mynoise2), F_EDICT, FFL_NOSPAWN},
    {"chain", FOFS(chain), F_EDICT, FFL_NOSPAWN},
    {"lip", STOFS(lip), F_INT, FFL_SPAWNTEMP},
    {"distance", STOFS(distance), F_INT, FFL_SPAWNTEMP},
    {"height", STOFS(height), F_INT, FFL_SPAWNTEMP},
    {"noise", STOFS(noise), F_LSTRING, FFL_SPAWNTEMP},
    {"pausetime", STOFS(pausetime), F_FLOAT, FFL_SPAWNTEMP},
    {"item", STOFS(item), F_LSTRING, FFL_SPAWNTEMP},
    {"gravity", STOFS(gravity), F_LSTRING, FFL_SPAWNTEMP},
    {"sky", STOFS(sky), F_LSTRING, FFL_SPAWNTEMP},
    {"skyrotate", STOFS(skyrotate), F_FLOAT, FFL_SPAWNTEMP},
    {"skyaxis", STOFS(skyaxis), F_VECTOR, FFL_SPAWNTEMP},
    {"minyaw", STOFS(minyaw), F_FLOAT, FFL_SPAWNTEMP},
    {"maxyaw", STOFS(maxyaw), F_FLOAT, FFL_SPAWNTEMP},
    {"minpitch", STOFS(minpitch), F_FLOAT, FFL_SPAWNTEMP},
    {"maxpitch", STOFS(maxpitch), F_FLOAT, FFL_SPAWNTEMP},
    {"nextmap", STOFS(nextmap), F_LSTRING, FFL_SPAWNTEMP},
    {"rotate", STOFS(rotate), F_INT, FFL_SPAWNTEMP},
    {"target2", FOFS(monsterinfo.target2), F_LSTRING, 0},
    {"pathtargetname", FOFS(deathtarget), F_LSTRING, 0},
    {"zangle", STOFS(zangle), F_FLOAT, FFL_SPAWNTEMP},
    {"file", STOFS(file), F_LSTRING, FFL_SPAWNTEMP},
    {"radius", STOFS(radius), F_INT, FFL_SPAWNTEMP},
    {"offensive", STOFS(offensive), F_INT, FFL_SPAWNTEMP},
    {"defensive", STOFS(defensive), F_INT, FFL_SPAWNTEMP},
    {"spawnflags2", STOFS(spawnflags2), F_INT, FFL_SPAWNTEMP},
    {"cooptimeout", STOFS(cooptimeout), F_INT, FFL_SPAWNTEMP},
    {"script", STOFS(script), F_LSTRING, FFL_SPAWNTEMP},
    {"parm1", STOFS(parms[0]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm2", STOFS(parms[1]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm3", STOFS(parms[2]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm4", STOFS(parms[3]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm5", STOFS(parms[4]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm6", STOFS(parms[5]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm7", STOFS(parms[6]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm8", STOFS(parms[7]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm9", STOFS(parms[8]), F_LSTRING, FFL_SPAWNTEMP},
    {"parm10", STOFS(parms[9]), F_LSTRING, FFL_SPAWNTEMP},
    {nullptr, 0, 0, 0},
};

namespace {

// Keys that hold flag bits accept the whole int range, so a parsed int is not altered by the hold.
// A double represents each 32-bit int exactly, which keeps the comparisons at both ends exact.
constexpr double BITS_LO = INT_MIN, BITS_HI = INT_MAX;
// The common bound for plain numbers, applied on both sides of zero. A key with no row in the
// table below is stored without a range check.
constexpr double N = MAP_NUMBER_LIMIT;

// clang-format off
constexpr keyrange_s key_ranges[] = {
    {"origin", -N, N}, {"angles", -N, N}, {"angle", -N, N}, {"skyaxis", -N, N},
    {"speed", -N, N}, {"accel", -N, N}, {"decel", -N, N},
    {"wait", -N, N}, {"delay", -N, N}, {"time", -N, N}, {"random", -N, N}, {"pausetime", -N, N},
    {"volume", -N, N}, {"attenuation", -N, N},
    // a model and its box are grown or shrunk, never turned inside out
    {"scale", 0, 100},
    {"melee_range", -N, N}, {"missile_range", -N, N}, {"min_missile_range", -N, N}, {"wakeup_distance", -N, N},
    {"skyrotate", -N, N}, {"minyaw", -N, N}, {"maxyaw", -N, N}, {"minpitch", -N, N}, {"maxpitch", -N, N},
    {"zangle", -N, N},
    {"spawnflags", BITS_LO, BITS_HI}, {"spawnflags2", BITS_LO, BITS_HI},
    {"offensive", BITS_LO, BITS_HI}, {"defensive", BITS_LO, BITS_HI},
    {"frame", BITS_LO, BITS_HI},  // its 16 bits are kept, as they always were
    {"style", -N, N}, {"count", -N, N}, {"health", -N, N}, {"skinnum", -N, N}, {"sounds", -N, N},
    {"dmg", -N, N}, {"mass", -N, N}, {"materialtype", -N, N},
    {"mintel", -N, N}, {"bypass_missile_chance", -N, N}, {"jump_chance", -N, N}, {"c_mode", -N, N},
    {"lip", -N, N}, {"distance", -N, N}, {"height", -N, N}, {"rotate", -N, N},
    {"radius", -N, N}, {"cooptimeout", -N, N},
};
// clang-format on

// The value held to the key's range; whether it had to be.
template <typename T> bool Hold(const keyrange_s *r, T &v)
{
    // Both ends of the range are allowed values. A null range means no limit, so callers can pass
    // the result of ED_KeyRange unchecked.
    if (!r || (v >= r->lo && v <= r->hi))
        return false;
    // For "scale", with its range of 0 to 100, -2 becomes 0 and 250 becomes 100. A NaN fails both
    // comparisons above and would come out as the upper bound.
    v = static_cast<T>(v < r->lo ? r->lo : r->hi);
    return true;
}

}  // namespace

// Matches without regard to case, as ED_FindField does, so a key finds its field and its range
// under the same spelling rules. Null means the key has no limits, which Hold takes as leave
// alone.
const keyrange_s *ED_KeyRange(const char *key)
{
    for (const keyrange_s &r : key_ranges)
        if (!Q_stricmp(r.key, key))
            return &r;
    return nullptr;
}

// The world's classes, in the order the maps' classes were numbered; the
// creature kinds and scene characters are rows of the class table and come
// after these. A class without code has no spawn function and is reported
// as unknown.
namespace {

// A row gives the classname, the spawn function and a class id. An id of -1 means the class has no
// statics to set up, and ED_CallSpawn then stores 0 in the entity. Many names share one function,
// such as SP_object or SP_light_fixture. Names are compared with case, so "trigger_Damage" must be
// spelled just so in the map.
constexpr spawn_s world_spawns[] = {
    {"info_player_start", SP_info_player_start, -1},
    {"info_player_deathmatch", SP_info_player_deathmatch, -1},
    {"info_player_coop", SP_info_player_coop, -1},
    {"info_player_intermission", SP_info_player_intermission, -1},
    {"func_plat", SP_func_plat, -1},
    {"func_button", SP_func_button, CID_BUTTON},
    {"func_door", SP_func_door, CID_FUNC_DOOR},
    {"func_door_secret", SP_func_door_secret, -1},
    {"func_door_rotating", SP_func_door_rotating, CID_FUNC_ROTATE},
    {"func_rotating", SP_func_rotating, CID_FUNC_ROTATE},
    {"func_train", SP_func_train, -1},
    {"func_water", SP_func_water, -1},
    {"func_areaportal", SP_func_areaportal, -1},
    {"func_monsterspawner", SP_func_monsterspawner, -1},
    {"func_wall", SP_func_wall, -1},
    {"func_object", SP_func_object, -1},
    {"func_timer", SP_func_timer, -1},
    {"trigger_Activate", SP_trigger_Activate, CID_TRIGGER},
    {"trigger_always", SP_trigger_always, CID_TRIGGER},
    {"trigger_Damage", SP_trigger_Damage, CID_TRIG_DAMAGE},
    {"trigger_Deactivate", SP_trigger_Deactivate, CID_TRIGGER},
    {"trigger_counter", SP_trigger_counter, CID_TRIGGER},
    {"trigger_elevator", SP_trigger_elevator, CID_TRIGGER},
    {"trigger_fogdensity", SP_trigger_fogdensity, CID_TRIGGER},
    {"trigger_Gravity", SP_trigger_Gravity, -1},
    {"trigger_lightning", SP_trigger_lightning, CID_TRIGGER},
    {"trigger_mappercentage", SP_trigger_mappercentage, CID_TRIGGER},
    {"trigger_quit_to_menu", SP_trigger_quit_to_menu, CID_TRIGGER},
    {"trigger_mission_give", SP_trigger_mission_give, CID_TRIGGER},
    {"trigger_mission_take", SP_trigger_mission_take, CID_TRIGGER},
    {"trigger_MonsterJump", SP_trigger_MonsterJump, -1},
    {"trigger_goto_buoy", SP_trigger_goto_buoy, -1},
    {"trigger_multiple", SP_trigger_multiple, CID_TRIGGER},
    {"trigger_playerpushbutton", SP_trigger_playerpushbutton, CID_TRIGGER},
    {"trigger_playerpushlever", SP_trigger_playerpushlever, CID_TRIGGER},
    {"trigger_playerusepuzzle", SP_trigger_playerusepuzzle, CID_TRIGGER},
    {"trigger_push", SP_trigger_push, CID_TRIG_PUSH},
    {"trigger_puzzle", SP_trigger_puzzle, CID_TRIGGER},
    {"trigger_once", SP_trigger_once, CID_TRIGGER},
    {"trigger_quake", SP_trigger_quake, CID_TRIGGER},
    {"trigger_relay", SP_trigger_relay, CID_TRIGGER},
    {"trigger_farclip", SP_trigger_farclip, CID_TRIGGER},
    {"trigger_endgame", SP_trigger_endgame, CID_TRIGGER},
    {"choose_CDTrack", SP_choose_CDTrack, -1},
    {"target_explosion", SP_target_explosion, -1},
    {"target_changelevel", SP_target_changelevel, -1},
    {"target_crosslevel_trigger", SP_target_crosslevel_trigger, -1},
    {"target_crosslevel_target", SP_target_crosslevel_target, -1},
    {"target_lightramp", SP_target_lightramp, -1},
    {"target_earthquake", SP_target_earthquake, -1},
    {"worldspawn", SP_worldspawn, -1},
    {"light", SP_light, -1},
    {"info_null", SP_info_null, -1},
    {"func_group", SP_info_null, -1},
    {"info_notnull", SP_info_notnull, -1},
    {"path_corner", SP_path_corner, -1},
    {"point_combat", SP_point_combat, -1},
    {"misc_teleporter", SP_misc_teleporter, CID_TELEPORTER},
    {"misc_teleporter_dest", SP_misc_teleporter_dest, -1},
    {"misc_update_spawner", misc_update_spawner, CID_TRIGGER},
    {"misc_remote_camera", SP_misc_remote_camera, -1},
    {"misc_magic_portal", SP_misc_magic_portal, -1},
    {"misc_fire_sparker", SP_misc_fire_sparker, -1},
    {"misc_flag", SP_misc_flag, -1},
    {"breakable_brush", SP_breakable_brush, CID_BREAKABLE},
    {"light_walltorch", SP_light_fixture, CID_LIGHT},
    {"light_floortorch", SP_light_fixture, CID_LIGHT},
    {"light_torch1", SP_light_fixture, CID_LIGHT},
    {"light_gem2", SP_light_fixture, CID_LIGHT},
    {"light_chandelier1", SP_light_fixture, CID_LIGHT},
    {"light_chandelier2", SP_light_fixture, CID_LIGHT},
    {"light_chandelier3", SP_light_fixture, CID_LIGHT},
    {"light_lantern1", SP_light_fixture, CID_LIGHT},
    {"light_lantern2", SP_light_fixture, CID_LIGHT},
    {"light_lantern3", SP_light_fixture, CID_LIGHT},
    {"light_lantern4", SP_light_fixture, CID_LIGHT},
    {"light_lantern5", SP_light_fixture, CID_LIGHT},
    {"light_buglight", SP_light_fixture, CID_LIGHT},
    {"env_fire", SP_env_fire, CID_OBJECT},
    {"env_dust", SP_env_dust, CID_OBJECT},
    {"env_smoke", SP_env_smoke, CID_OBJECT},
    {"env_mist", SP_env_mist, CID_OBJECT},
    {"env_bubbler", SP_env_bubbler, CID_OBJECT},
    {"env_water_drip", SP_env_water_drip, CID_OBJECT},
    {"env_water_fountain", SP_env_water_fountain, CID_OBJECT},
    {"env_waterfall_base", SP_env_waterfall_base, CID_OBJECT},
    {"env_sun1", SP_env_sun1, CID_OBJECT},
    {"env_muck", SP_env_muck, CID_OBJECT},
    {"sound_ambient_silverspring", SP_sound_ambient_silverspring, -1},
    {"sound_ambient_swampcanyon", SP_sound_ambient_swampcanyon, -1},
    {"sound_ambient_andoria", SP_sound_ambient_andoria, -1},
    {"sound_ambient_hive", SP_sound_ambient_hive, -1},
    {"sound_ambient_mine", SP_sound_ambient_mine, -1},
    {"sound_ambient_cloudfortress", SP_sound_ambient_cloudfortress, -1},
    {"obj_andwallhanging", SP_object, CID_OBJECT},
    {"obj_banner", SP_object, CID_OBJECT},
    {"obj_banneronpole", SP_object, CID_OBJECT},
    {"obj_barrel", SP_object, CID_OBJECT},
    {"obj_barrel_explosive", SP_object, CID_OBJECT},
    {"obj_barrel_metal", SP_object, CID_OBJECT},
    {"obj_basket", SP_object, CID_OBJECT},
    {"obj_bench", SP_object, CID_OBJECT},
    {"obj_bigcrystal", SP_object, CID_OBJECT},
    {"obj_biotank", SP_object, CID_OBJECT},
    {"obj_bloodsplat", SP_object, CID_OBJECT},
    {"obj_bookclosed", SP_object, CID_OBJECT},
    {"obj_bookopen", SP_object, CID_OBJECT},
    {"obj_bottle1", SP_object, CID_OBJECT},
    {"obj_broom", SP_object, CID_OBJECT},
    {"obj_bucket", SP_object, CID_OBJECT},
    {"obj_bush1", SP_object, CID_OBJECT},
    {"obj_bush2", SP_object, CID_OBJECT},
    {"obj_cactus", SP_object, CID_OBJECT},
    {"obj_cactus3", SP_object, CID_OBJECT},
    {"obj_cactus4", SP_object, CID_OBJECT},
    {"obj_cauldron", SP_object, CID_OBJECT},
    {"obj_chair1", SP_object, CID_OBJECT},
    {"obj_chair2", SP_object, CID_OBJECT},
    {"obj_chair3", SP_object, CID_OBJECT},
    {"obj_chest1", SP_object, CID_OBJECT},
    {"obj_chest2", SP_object, CID_OBJECT},
    {"obj_chest3", SP_object, CID_OBJECT},
    {"obj_choppeddude", SP_object, CID_OBJECT},
    {"obj_claybowl", SP_object, CID_OBJECT},
    {"obj_clayjar", SP_object, CID_OBJECT},
    {"obj_cocoon", SP_object, CID_OBJECT},
    {"obj_cocoonopen", SP_object, CID_OBJECT},
    {"obj_cog1", SP_object, CID_OBJECT},
    {"obj_corpse1", SP_object, CID_OBJECT},
    {"obj_corpse2", SP_object, CID_OBJECT},
    {"obj_corpse_ogle", SP_object, CID_OBJECT},
    {"obj_corpse_ssithra", SP_obj_corpse_ssithra, CID_OBJECT},
    {"obj_dying_elf", SP_object, CID_OBJECT},
    {"obj_eggpan", SP_object, CID_OBJECT},
    {"obj_eyeball_jar", SP_object, CID_OBJECT},
    {"obj_firepot", SP_object, CID_OBJECT},
    {"obj_fishhead1", SP_object, CID_OBJECT},
    {"obj_fishhead2", SP_object, CID_OBJECT},
    {"obj_fishtrap", SP_object, CID_OBJECT},
    {"obj_flagonpole", SP_object, CID_OBJECT},
    {"obj_floor_candelabrum", SP_object, CID_OBJECT},
    {"obj_fountain_fish", SP_object, CID_OBJECT},
    {"obj_frypan", SP_object, CID_OBJECT},
    {"obj_gascan", SP_object, CID_OBJECT},
    {"obj_gorgonbones", SP_object, CID_OBJECT},
    {"obj_grass", SP_object, CID_OBJECT},
    {"obj_hangingdude", SP_object, CID_OBJECT},
    {"obj_hanging_ogle", SP_object, CID_OBJECT},
    {"obj_hivepriestessssymbol", SP_object, CID_OBJECT},
    {"obj_jawbone", SP_object, CID_OBJECT},
    {"obj_jug1", SP_object, CID_OBJECT},
    {"obj_kettle", SP_object, CID_OBJECT},
    {"obj_lab_parts_container", SP_object, CID_OBJECT},
    {"obj_lab_tray", SP_object, CID_OBJECT},
    {"obj_larva", SP_object, CID_OBJECT},
    {"obj_larvabrokenegg", SP_object, CID_OBJECT},
    {"obj_larvaegg", SP_object, CID_OBJECT},
    {"obj_lever1", SP_object, CID_LEVER},
    {"obj_lever2", SP_object, CID_LEVER},
    {"obj_lever3", SP_object, CID_LEVER},
    {"obj_metalchunk1", SP_object, CID_OBJECT},
    {"obj_metalchunk2", SP_object, CID_OBJECT},
    {"obj_metalchunk3", SP_object, CID_OBJECT},
    {"obj_minecart", SP_object, CID_OBJECT},
    {"obj_minecart2", SP_object, CID_OBJECT},
    {"obj_minecart3", SP_object, CID_OBJECT},
    {"obj_moss1", SP_object, CID_OBJECT},
    {"obj_moss2", SP_object, CID_OBJECT},
    {"obj_moss3", SP_object, CID_OBJECT},
    {"obj_moss4", SP_object, CID_OBJECT},
    {"obj_moss5", SP_object, CID_OBJECT},
    {"obj_nest", SP_object, CID_OBJECT},
    {"obj_pick", SP_object, CID_OBJECT},
    {"obj_pipe1", SP_object, CID_OBJECT},
    {"obj_pipe2", SP_object, CID_OBJECT},
    {"obj_pipewheel", SP_object, CID_OBJECT},
    {"obj_plant1", SP_object, CID_OBJECT},
    {"obj_plant2", SP_object, CID_OBJECT},
    {"obj_plant3", SP_object, CID_OBJECT},
    {"obj_pot1", SP_object, CID_OBJECT},
    {"obj_pot2", SP_object, CID_OBJECT},
    {"obj_pottedplant", SP_object, CID_OBJECT},
    {"obj_pushcart", SP_object, CID_OBJECT},
    {"obj_queenthrone", SP_object, CID_OBJECT},
    {"obj_queenchair", SP_object, CID_OBJECT},
    {"obj_ring_plaque2", SP_object, CID_OBJECT},
    {"obj_rocks1", SP_object, CID_OBJECT},
    {"obj_rocks2", SP_object, CID_OBJECT},
    {"obj_rope", SP_obj_rope, CID_OBJECT},
    {"obj_ropechain", SP_object, CID_OBJECT},
    {"obj_scroll", SP_object, CID_OBJECT},
    {"obj_seasonglobe", SP_object, CID_OBJECT},
    {"obj_shovel", SP_object, CID_OBJECT},
    {"obj_shrine", SP_object, CID_OBJECT},
    {"obj_sign1", SP_object, CID_OBJECT},
    {"obj_sign4", SP_object, CID_OBJECT},
    {"obj_skullpole", SP_object, CID_OBJECT},
    {"obj_spellbook", SP_object, CID_OBJECT},
    {"obj_stalactite1", SP_object, CID_OBJECT},
    {"obj_stalactite2", SP_object, CID_OBJECT},
    {"obj_stalactite3", SP_object, CID_OBJECT},
    {"obj_stalagmite1", SP_object, CID_OBJECT},
    {"obj_stalagmite2", SP_object, CID_OBJECT},
    {"obj_stalagmite3", SP_object, CID_OBJECT},
    {"obj_statue_boulderfish", SP_object, CID_OBJECT},
    {"obj_statue_aldwin", SP_object, CID_OBJECT},
    {"obj_statue_dolphin1", SP_object, CID_OBJECT},
    {"obj_statue_dolphin2", SP_object, CID_OBJECT},
    {"obj_statue_dolphin3", SP_object, CID_OBJECT},
    {"obj_statue_dolphin4", SP_object, CID_OBJECT},
    {"obj_statue_dragon", SP_object, CID_OBJECT},
    {"obj_statue_dragonhead", SP_object, CID_OBJECT},
    {"obj_statue_duckbill1", SP_object, CID_OBJECT},
    {"obj_statue_duckbill2", SP_object, CID_OBJECT},
    {"obj_statue_guardian", SP_object, CID_OBJECT},
    {"obj_statue_saraphbust", SP_object, CID_OBJECT},
    {"obj_statue_sariph", SP_object, CID_OBJECT},
    {"obj_statue_sithraguard", SP_object, CID_OBJECT},
    {"obj_statue_tchecktrik_bust", SP_object, CID_OBJECT},
    {"obj_statue_techeckrikleft", SP_object, CID_OBJECT},
    {"obj_statue_techeckrikright", SP_object, CID_OBJECT},
    {"obj_statue_techeckriktomb", SP_object, CID_OBJECT},
    {"obj_stein", SP_object, CID_OBJECT},
    {"obj_swampflat_top", SP_object, CID_OBJECT},
    {"obj_swampflat_bottom", SP_object, CID_OBJECT},
    {"obj_table1", SP_object, CID_OBJECT},
    {"obj_table2", SP_object, CID_OBJECT},
    {"obj_tapper", SP_object, CID_OBJECT},
    {"obj_throne", SP_object, CID_OBJECT},
    {"obj_torture_bed", SP_object, CID_OBJECT},
    {"obj_torture_ironmaiden", SP_object, CID_OBJECT},
    {"obj_torture_rack", SP_object, CID_OBJECT},
    {"obj_torture_table", SP_object, CID_OBJECT},
    {"obj_torture_wallring", SP_object, CID_OBJECT},
    {"obj_tree", SP_object, CID_OBJECT},
    {"obj_tree2", SP_object, CID_OBJECT},
    {"obj_tree3", SP_object, CID_OBJECT},
    {"obj_treefallen", SP_object, CID_OBJECT},
    {"obj_treestump", SP_object, CID_OBJECT},
    {"obj_treetall", SP_object, CID_OBJECT},
    {"obj_treetop", SP_object, CID_OBJECT},
    {"obj_urn", SP_object, CID_OBJECT},
    {"obj_venusflytrap", SP_object, CID_OBJECT},
    {"obj_wallringplaque", SP_object, CID_OBJECT},
    {"obj_web", SP_object, CID_OBJECT},
    {"obj_wheelbarrow", SP_object, CID_OBJECT},
    {"obj_wheelbarrowdamaged", SP_object, CID_OBJECT},
    {"obj_woodpile", SP_object, CID_OBJECT},
    {"obj_riruravave_barrier", SP_obj_riruravave_barrier, CID_OBJECT},
    {"flamethrower", SP_flamethrower, CID_FLAMETHROWER},
    {"item_spitter", SP_item_spitter, -1},
    {"info_buoy", SP_info_buoy, -1},
    {"shrine_heal", SP_shrine, CID_TRIGGER},
    {"shrine_armor", SP_shrine, CID_TRIGGER},
    {"shrine_staff", SP_shrine, CID_TRIGGER},
    {"shrine_lung", SP_shrine, CID_TRIGGER},
    {"shrine_armor_gold", SP_shrine, CID_TRIGGER},
    {"shrine_light", SP_shrine, CID_TRIGGER},
    {"shrine_mana", SP_shrine, CID_TRIGGER},
    {"shrine_ghost", SP_shrine, CID_TRIGGER},
    {"shrine_reflect", SP_shrine, CID_TRIGGER},
    {"shrine_powerup", SP_shrine, CID_TRIGGER},
    {"shrine_speed", SP_shrine, CID_TRIGGER},
    {"shrine_random", SP_shrine, CID_TRIGGER},
    {"script_runner", SP_script_runner, CID_TRIGGER},
};

}  // namespace

// Joins the world's rows and the class table's rows into one list on the first call and keeps it
// for the rest of the run. The vector is not changed after that, so the span and the row pointers
// G_FindSpawn hands out stay valid.
std::span<const spawn_s> G_SpawnTable()
{
    static const std::vector<spawn_s> table = [] {
        // The world's rows go in first, so if a name appeared in both sources the search would
        // find the world's row.
        std::vector<spawn_s> rows(std::begin(world_spawns), std::end(world_spawns));
        // A class can have several classnames, each with its own spawn function but all with the
        // class's one id. Unused name slots are null and are left out, since the search passes
        // each name to strcmp.
        for (const classrow_s &c : G_ClassTable())
            for (const classspawn_s &sp : c.spawns)
                if (sp.classname)
                    rows.push_back({sp.classname, sp.spawn, c.class_id});
        return rows;
    }();
    return table;
}

// A linear search, case-sensitive unlike the key lookups, in which the first match wins. The name
// must not be null; ED_CallSpawn and G_IsCreatureClass test for that before calling. A row that is
// found can still have a null spawn function, so callers check both.
const spawn_s *G_FindSpawn(const char *classname)
{
    for (const spawn_s &s : G_SpawnTable())
        if (!strcmp(s.classname, classname))
            return &s;
    return nullptr;
}

// clang-format on

// ---------------------------------------------------------------------------
// Parsing the entity string

char *ED_NewString(const char *text)
{
    // The copy is sized for the text as given, terminator included. Turning two characters into
    // one can only shorten it, so the buffer always suffices.
    size_t l = strlen(text) + 1;
    // Level memory is released in one sweep by SpawnEntities, so nobody frees these strings one by
    // one, and no pointer to one may be kept across a level change.
    char  *copy = static_cast<char *>(gi.TagMalloc(static_cast<int>(l), TAG_LEVEL_MEM));
    // The zero fill also ends the string: the loop below writes no terminator. For a, backslash,
    // n, b the text is 4 characters, 5 bytes are allocated, 3 are written and the rest stay zero.
    memset(copy, 0, l);

    // "\n" is a line break. Any other backslash is text: a map's folder
    // names and the like keep both characters.
    char *out = copy;
    for (size_t i = 0; i < l - 1; i++) {
        // Looking one character ahead stays inside the text, because the last i is followed by the
        // terminator. A backslash at the very end is therefore copied as it is.
        if (text[i] == '\\' && text[i + 1] == 'n') {
            *out++ = '\n';
            // Skips the n, which belongs to the pair just replaced.
            i++;
        } else {
            *out++ = text[i];
        }
    }
    return copy;
}

// Searches up to the row with the null key, ignoring case. It also returns rows a map may not set
// and rows that live in st, so the caller has to look at the flags before it uses the offset.
const field_s *ED_FindField(const char *key)
{
    for (const field_s *f = fields; f->key; f++)
        if (!Q_stricmp(f->key, key))
            return f;
    return nullptr;
}

// Writes one typed value into the member the field row points at, holding numbers to the key's
// range first. The caller must fill the part of the value that matches the field's type. False
// means the type has no case here, as with the entity pointers, and nothing was written.
bool ED_StoreField(const field_s *f, edict_s *ent, const fieldvalue_s &given)
{
    // Offsets of rows marked FFL_SPAWNTEMP count from st, all others from the entity. Using the
    // wrong base would write into an unrelated member.
    byte *b = (f->flags & FFL_SPAWNTEMP) ? reinterpret_cast<byte *>(&st) : reinterpret_cast<byte *>(ent);
    byte *member = b + f->ofs;

    // The caller's value is const, so the hold works on a copy.
    fieldvalue_s      value = given;
    const keyrange_s *range = ED_KeyRange(f->key);
    bool              held = false;
    // Which part of the value is held follows the field's type. Strings and colours are not
    // ranged. For a vector each component is held on its own, and the |= makes sure that the later
    // ones are still held after the first has been cut.
    if (f->type == F_INT)
        held = Hold(range, value.i);
    else if (f->type == F_FLOAT || f->type == F_ANGLEHACK)
        held = Hold(range, value.f);
    else if (f->type == F_VECTOR)
        for (float &c : value.v)
            held |= Hold(range, c);
    // Hold returns true only when it was given a range, so range is not null here. The value is
    // stored all the same, after being cut.
    if (held)
        gi.dprintf("Key \"%s\" is past what its uses can hold; it is held to %g to %g\n", f->key, range->lo, range->hi);

    switch (f->type) {
    case F_INT:
        // The member is 16 bits wide, so a full int write would spill into its neighbour. The low
        // 16 bits are kept: 70000 is stored as 4464.
        if (f->flags & FFL_SHORT)
            *reinterpret_cast<short *>(member) = static_cast<short>(value.i);
        else
            *reinterpret_cast<int *>(member) = value.i;
        break;
    case F_FLOAT:
        *reinterpret_cast<float *>(member) = value.f;
        break;
    // The member gets its own copy, because the parser's value buffer is overwritten by the next
    // key. A key given twice simply replaces the pointer; the earlier copy waits for the level
    // memory to be freed.
    case F_LSTRING:
        *reinterpret_cast<char **>(member) = ED_NewString(value.s);
        break;
    case F_VECTOR:
        VectorCopy(value.v, reinterpret_cast<float *>(member));
        break;
    // One number stands for a turn about the vertical axis: "angle" "90" stores 0, 90, 0. It
    // shares its member with "angles", so if a block has both keys the later one decides.
    case F_ANGLEHACK: {
        float *a = reinterpret_cast<float *>(member);
        a[0] = 0;
        a[1] = value.f;
        a[2] = 0;
        break;
    }
    // All four bytes are written here, while F_RGB writes three and leaves the byte after them
    // untouched.
    case F_RGBA:
        memcpy(member, value.c, 4);
        break;
    case F_RGB:
        memcpy(member, value.c, 3);
        break;
    // Counts as handled, so the key is accepted without a report even though nothing is stored.
    case F_IGNORE:
        break;
    default:
        return false;
    }
    return true;
}

// Converts the text of one key to the field's type and hands it to ED_StoreField. Keys without a
// row are skipped in silence, and so are the entity-pointer rows, since a map's text cannot supply
// a pointer.
void ED_ParseField(const char *key, const char *value, edict_s *ent)
{
    const field_s *f = ED_FindField(key);
    if (!f || (f->flags & FFL_NOSPAWN))
        return;
    // A number that is not finite is not stored: the member keeps what the
    // spawn function takes for its default.
    fieldvalue_s v{};
    // The conversion happens inside the test, so once past it v already holds the number or
    // vector. That is why the switch below has no case for those types.
    if (((f->type == F_FLOAT || f->type == F_ANGLEHACK) && !Q_ParseFinite(value, &v.f)) ||
        (f->type == F_VECTOR && !Q_ParseFiniteVector(value, v.v))) {
        gi.dprintf("Map key \"%s\" \"%s\" is not a finite number; the default is kept\n", key, value);
        return;
    }
    // Full ints are needed because sscanf writes ints for %i. Components that are absent from the
    // text stay 0: "255 128" gives 255, 128, 0, 0.
    int c[4] = {0, 0, 0, 0};
    switch (f->type) {
    case F_INT:
        v.i = Q_ParseSaturatedInt(value);
        break;
    case F_LSTRING:
        v.s = value;
        break;
    case F_RGBA:
    case F_RGB:
        // %i also reads hexadecimal with 0x and octal with a leading 0. For the three-number form
        // the fourth pointer is passed but not used.
        sscanf(value, f->type == F_RGBA ? "%i %i %i %i" : "%i %i %i", &c[0], &c[1], &c[2], &c[3]);
        // Only the low 8 bits survive the cast, so 256 becomes 0 rather than 255.
        for (int i = 0; i < 4; i++)
            v.c[i] = static_cast<byte>(c[i]);
        break;
    default:
        break;
    }
    // Reached with a false result only when a field's type has no case in ED_StoreField, which
    // points to a row whose type was added to the table but not to that switch.
    if (!ED_StoreField(f, ent, v))
        gi.cprintf(nullptr, PRINT_HIGH, "enumeration value not handled in ED_ParseField: %d\n", f->type);
}

// One word of the entity string, by the console parser's rules (blanks,
// "//" comments, quoted words). False at the end of the text. A word longer
// than a token is map data gone wrong: the level is not built on a cut or
// empty word.
static bool ReadWord(const char **data, char *out, const char *where, const char *what)
{
    // Read as unsigned, because plain char may be signed and bytes of 128 and up would then be
    // negative and slip past the comparisons below.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(*data);
    out[0] = 0;
    // A null position is what the end of the text leaves behind, so a further call just reports
    // the end again.
    if (!p)
        return false;
    for (;;) {
        // Control characters, spaces and bytes from 128 up all count as blanks between words.
        while (*p && (*p <= ' ' || *p >= 128))
            p++;
        if (!*p) {
            *data = nullptr;
            return false;
        }
        // A comment runs to the end of its line, after which blanks are skipped again, so several
        // comment lines in a row are handled. It is recognised only where a word would start: a//b
        // is one word.
        if (p[0] == '/' && p[1] == '/') {
            while (*p && *p != '\n')
                p++;
            continue;
        }
        break;
    }

    int  len = 0;
    // Inside quotes blanks, braces and slashes are ordinary text. An empty pair of quotes is a
    // real word of length 0 and returns true, which is how a key can have an empty value.
    bool quoted = *p == '"';
    if (quoted)
        p++;
    // An unquoted word ends only at a blank or at the end of the text. Braces are not split off,
    // so they stand alone only when blanks surround them.
    while (*p && (quoted ? *p != '"' : !(*p <= ' ' || *p >= 128))) {
        // Tested before the store, so that one place in the buffer is left for the terminator.
        if (len >= MAX_TOKEN_CHARS - 1)
            gi.error("%s: %s longer than %d characters", where, what, MAX_TOKEN_CHARS - 1);
        out[len++] = static_cast<char>(*p++);
    }
    // Steps over the closing quote so the next call does not take it for an opening one. If the
    // text ended first there is nothing to step over.
    if (quoted && *p == '"')
        p++;
    out[len] = 0;
    *data = reinterpret_cast<const char *>(p);
    return true;
}

// Reads key and value pairs up to the closing brace into ent and st, and returns the position just
// after that brace. The caller has already consumed the opening brace. Running out of text inside
// a block is an error, not an end.
const char *ED_ParseEdict(const char *data, edict_s *ent)
{
    // A key left out of this block must read as zero or null, not as the previous entity's value.
    // SP_worldspawn relies on that when it tests st.nextmap, st.sky and st.gravity.
    memset(&st, 0, sizeof(st));

    bool init = false;
    char key[MAX_TOKEN_CHARS];
    char value[MAX_TOKEN_CHARS];
    for (;;) {
        if (!ReadWord(&data, key, "ED_ParseEntity", "key"))
            gi.error("ED_ParseEntity: EOF without closing brace");
        // Tested only where a key is due. A brace in the place of a value means that a key has
        // lost its value, which is the error further down.
        if (key[0] == '}')
            break;
        if (!ReadWord(&data, value, "ED_ParseEntity", "value"))
            gi.error("ED_ParseEntity: EOF without closing brace");
        if (value[0] == '}')
            gi.error("ED_ParseEntity: closing brace without data");

        // Set before the underscore test, so a block made up of nothing but skipped keys still
        // counts as having content.
        init = true;
        // Skipped only after its value has been read, so that keys and values stay in step.
        if (key[0] == '_')
            continue;
        ED_ParseField(key, value, ent);
    }

    // A block without keys describes a blank slot. One already in use (handed
    // out by G_Spawn, or a player) keeps its record; the queue's nodes belong
    // to the shared list allocator and are never dropped with it.
    if (!init && !ent->in_use) {
        SinglyLinkedList_s queue = ent->msg_queue;
        memset(ent, 0, sizeof(*ent));
        ent->msg_queue = queue;
    }
    return data;
}

// Items are looked up first, so an item's classname does not need a row in the spawn table.
// Otherwise the table row supplies the class id and the function to run. An entity with no
// classname or no spawn function is reported and left as it was parsed.
void ED_CallSpawn(edict_s *ent)
{
    if (!ent->classname) {
        gi.cprintf(nullptr, PRINT_HIGH, "ED_CallSpawn: NULL classname\n");
        return;
    }

    if (item_s *item = IsItem(ent)) {
        SpawnItem(ent, item);
        return;
    }

    const spawn_s *s = G_FindSpawn(ent->classname);
    if (!s || !s->spawn) {
        gi.cprintf(nullptr, PRINT_HIGH, "%s doesn't have a spawn function\n", ent->classname);
        return;
    }

    // A class's shared data is set up once per level, by the first entity of that class, and
    // before its spawn function runs. Cid_init remembers this and is cleared by SpawnEntities. The
    // range test keeps -1 and oversized ids out of the arrays.
    if (s->class_id >= 0 && s->class_id < NUM_CLASSIDS && !Cid_init[s->class_id]) {
        if (G_classStaticsInits[s->class_id])
            G_classStaticsInits[s->class_id]();
        // Marked even when the class has no set-up function, so that the lookup is not repeated
        // for each of its entities.
        Cid_init[s->class_id] = 1;
    }
    // Stored before the spawn function is called, so that function can already read it. Classes
    // without an id all get 0.
    ent->class_id = s->class_id >= 0 ? s->class_id : 0;
    s->spawn(ent);
}

// True needs both the prefix, 8 characters long, and a row with a spawn function. A creature name
// that is known but has no code therefore gives false. Null is accepted and gives false.
bool G_IsCreatureClass(const char *classname)
{
    if (!classname || strncmp(classname, "monster_", 8))
        return false;
    const spawn_s *s = G_FindSpawn(classname);
    return s && s->spawn;
}

// Copies the members a map can set from one entity to another, using the field table as the list
// of what to copy. A new map key is covered as soon as it has a row, provided its type has a size
// below. Strings are copied as pointers, so both entities then share the same level-memory text.
void G_CopyMapKeys(const edict_s *from, edict_s *to)
{
    const byte *src = reinterpret_cast<const byte *>(from);
    byte       *dst = reinterpret_cast<byte *>(to);
    for (const field_s *f = fields; f->key; f++) {
        // Rows for st have offsets that mean nothing inside an entity, and entity links belong to
        // the source alone.
        if (f->flags & (FFL_SPAWNTEMP | FFL_NOSPAWN))
            continue;
        // The target keeps its own class, place and facing. Comparing offsets rather than names
        // also rules out "angle", which shares the member of "angles".
        if (f->ofs == FOFS(classname) || f->ofs == FOFS(entstate.origin) || f->ofs == FOFS(entstate.angles))
            continue;
        size_t size = 0;
        switch (f->type) {
        case F_INT:
            // Must agree with the width ED_StoreField writes, or the member next to a short would
            // be copied as well.
            size = (f->flags & FFL_SHORT) ? sizeof(short) : sizeof(int);
            break;
        case F_FLOAT:
            size = sizeof(float);
            break;
        case F_LSTRING:
            size = sizeof(char *);
            break;
        case F_VECTOR:
            size = sizeof(vec3_t);
            break;
        case F_RGBA:
            size = 4;
            break;
        case F_RGB:
            size = 3;
            break;
        // Leaves the size at 0, so nothing is copied. That matters for "light", whose offset of 0
        // would otherwise name the start of the entity.
        default:
            break;
        }
        if (size)
            memcpy(dst + f->ofs, src + f->ofs, size);
    }
}

// Links entities with the same team name into a chain behind the one with the lowest index. If
// slots 3, 7 and 9 share a name, 3 becomes the master of all three, the chain runs 3, 7, 9, and 7
// and 9 are marked as slaves. Slot 0, the world, takes no part.
void G_FindTeams()
{
    for (int i = 1; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        // Slaves are already in a chain begun by an earlier slot; starting again from one would
        // overwrite its master.
        if (!e->in_use || !e->team || (e->entity_flags & FL_TEAMSLAVE))
            continue;
        // Tracks the tail of the chain, so that members are appended in slot order. An entity
        // alone in its team becomes its own master.
        edict_s *chain = e;
        e->team_master = e;
        for (int j = i + 1; j < globals.entity_count; j++) {
            edict_s *e2 = &g_edicts[j];
            if (!e2->in_use || !e2->team || (e2->entity_flags & FL_TEAMSLAVE))
                continue;
            if (strcmp(e->team, e2->team))
                continue;
            chain->team_chain = e2;
            e2->team_master = e;
            e2->entity_flags |= FL_TEAMSLAVE;
            chain = e2;
        }
    }
}

// Whether the current game mode and skill leave the entity out.
static bool Inhibited(const edict_s *ent, int skill_level)
{
    // Deathmatch looks at its own bit alone and returns, so the skill bits below have no effect
    // there.
    if (deathmatch->value)
        return (ent->spawnflags & 0x800) != 0;
    // In coop this bit is an extra reason to leave an entity out; the skill bits still apply after
    // it.
    if (coop->value && (ent->spawnflags & 0x1000))
        return true;
    if (skill_level == 0 && (ent->spawnflags & 0x100))
        return true;
    if (skill_level == 1 && (ent->spawnflags & 0x200))
        return true;
    // Skills 2 and 3 share one bit, so a map cannot tell them apart here.
    if (skill_level >= 2 && (ent->spawnflags & 0x400))
        return true;
    return false;
}

// Replaces the current level with the one described by the entity string. The order matters: what
// must outlive the level is saved first, whatever refers to old entities is shut down or cleared
// next, then the arrays are wiped, and only then are new entities made.
void SpawnEntities(const char *mapname, const char *entities, const char *spawnpoint, qboolean loadgame)
{
    // The skill becomes a whole number from 0 to 3: 2.7 gives 2, 9 gives 3 and -1 gives 0. A value
    // that is not finite gives 1, since it could not be floored and cast to an int sensibly.
    float want = Q_Finite(skill->value) ? std::floor(skill->value) : 1;
    if (want < 0)
        want = 0;
    if (want > 3)
        want = 3;
    // Written back so that other readers of the variable see the same skill as the filter here. A
    // NaN compares unequal to any number, so it is replaced too.
    if (want != skill->value)
        gi.cvar_forceset("skill", va("%f", want));
    int skill_level = static_cast<int>(want);

    // Has to come before the entity array is wiped further down.
    SaveClientData();
    ShutdownScripts(false);
    // A scene cut short by the level change must not keep the new level
    // frozen; a loaded level freezes again if it was saved in a scene.
    if (cinematicfreeze && cinematicfreeze->value)
        gi.cvar_set("sv_cinematicfreeze", "0");
    give_head_to_harpy = take_head_from = nullptr;  // they named the last level's entities
    // Releases the strings ED_NewString made for the last level. Until the entities are zeroed
    // below, their string members point at freed memory and must not be read.
    gi.FreeTags(TAG_LEVEL_MEM);

    // The old level's queues give their nodes back before the slots are
    // wiped.
    if (game.entities_constructed) {
        ClearMessageQueues();
        // The node pointers live in the entities, so wiping the array first would lose them.
        // Entities whose queue is empty are passed over.
        for (int i = 0; i < game.max_entities; i++)
            if (g_edicts[i].msg_queue.front)
                SLList_Des(&g_edicts[i].msg_queue);
        game.entities_constructed = 0;
    }

    // Zero is the starting state for all of these: no entity or joint in use, and no class set up.
    // Clearing Cid_init together with classStatics makes ED_CallSpawn fill in the class data again
    // for this level.
    memset(&level, 0, sizeof(level));
    memset(g_edicts, 0, game.max_entities * sizeof(edict_s));
    memset(g_skeletalJoints, 0, sizeof(g_skeletalJoints));
    memset(g_jointNodes, 0, sizeof(g_jointNodes));
    memset(classStatics, 0, sizeof(classStatics));
    memset(Cid_init, 0, sizeof(Cid_init));
    // Has to follow the wipe of level, which left 0 in these entries where -1 is wanted.
    for (int c = 0; c < MAX_CLIENTS; c++)
        level.client_buoy[c] = level.client_last_buoy[c] = -1;

    // A null name or spawn point is stored as an empty string.
    Q_strncpyz(level.map_name, mapname ? mapname : "", sizeof(level.map_name));
    Q_strncpyz(game.spawn_point, spawnpoint ? spawnpoint : "", sizeof(game.spawn_point));
    // Slot 0 is the world and the slots from 1 to max_clients belong to the players. Their client
    // pointers were lost in the wipe and are set again before any spawn function runs.
    for (int i = 0; i < game.max_clients; i++)
        g_edicts[i + 1].client = game.clients + i;

    const char *data = entities;
    edict_s    *ent = nullptr;
    char        token[MAX_TOKEN_CHARS];
    // One pass per entity block. ReadWord takes the opening brace and ED_ParseEdict the rest
    // through the closing one, so each pass starts between blocks.
    while (ReadWord(&data, token, "ED_LoadFromFile", "word")) {
        if (token[0] != '{')
            gi.error("ED_LoadFromFile: found %s when expecting {", token);

        // The first block is the world and goes to slot 0 without G_Spawn; the null ent tells the
        // first pass from the later ones.
        ent = ent ? G_Spawn() : g_edicts;
        data = ED_ParseEdict(data, ent);

        // The world is exempt from the filters and keeps its spawnflags whole.
        if (ent != g_edicts) {
            // Matches "monster_" anywhere in the classname, not just at the front as
            // G_IsCreatureClass does.
            bool nomonster = gi.cvar_variablevalue("nomonsters") && ent->classname &&
                             strstr(ent->classname, "monster_");
            // Dropped before ED_CallSpawn, so an excluded entity runs no spawn function and does
            // not set up its class.
            if (Inhibited(ent, skill_level) || nomonster) {
                G_FreeEdict(ent);
                continue;
            }
            // 0x1F00 covers the five bits Inhibited tests, 0x100 to 0x1000. They have done their
            // work, and a spawn function sees only the remaining flags: 0x0F01 becomes 0x0001.
            ent->spawnflags &= ~0x1F00u;
        }
        // Called straight after the parse, while st still holds this entity's keys.
        ED_CallSpawn(ent);
    }

    // Waits until all blocks are read, because members of a team can be anywhere in the map.
    G_FindTeams();
}

// SP_worldspawn sets the same variable from the map's key, so the zero for a level visited before
// lasts only if it is written after the world has spawned.
void CheckCoopTimeout(qboolean been_here_before)
{
    if (been_here_before)
        gi.cvar_setvalue("sv_cooptimeout", 0);
}

// ---------------------------------------------------------------------------
// The world

// The sound environment of the levels that have one.
static const struct {
    // Compared without case against the level's map name in SP_worldspawn. A row here takes
    // precedence over the number given by the world's "scale" key.
    const char *map;
    int         eax;
} eax_levels[] = {
    {"ssdocks", 3},       {"sswarehouse", 3},   {"sstown", 4},       {"sspalace", 4},    {"dmireswamp", 3},
    {"andhealer", 3},     {"andplaza", 3},      {"andslums", 3},     {"andacademic", 3}, {"kellcaves", 1},
    {"canyon", 1},        {"hive1", 1},         {"hive2", 1},        {"gauntlet", 1},    {"hivetrialpit", 2},
    {"hivepriestess", 1}, {"oglemine1", 1},     {"oglemine2", 1},    {"dungeon", 4},     {"cloudhub", 4},
    {"cloudlabs", 4},     {"cloudquarters", 4}, {"cloudsanctum", 4}, {"tutorial", 4},    {"tutorial2", 4},
    {"dmandoria", 4},     {"dmhive", 1},        {"dmcanyon", 1},     {"dmcloud", 4},
};

// The position in the list is the style number, so new patterns belong at the end; one put in the
// middle would renumber those after it. By the engine's convention each letter is one step of
// brightness, from a for dark to z for brightest, and the pattern repeats.
static const char *const light_styles[] = {
    "m",
    "mmnmmommommnonmmonqnmmo",
    "abcdefghijklmnopqrstuvwxyzyxwvutsrqponmlkjihgfedcba",
    "mmmmmaaaaammmmmaaaaaabcdefgabcdefg",
    "mamamamamama",
    "jklmnopqrstuvwxyzyxwvutsrqponmlkj",
    "nmonqnmomnmomomno",
    "mmmaaaabcdefgmmmmaaaammmaamm",
    "mmmaaammmaaammmabcdefaaaammmmabcdefmmmaaaa",
    "aaaaaaaazzzzzzzz",
    "mmamammmmammamamaaamammma",
    "abcdefghijklmnopqrrqponmlkjihgfedcba",
};

// The text of a level message, or "" for a number the table does not hold.
static const char *LevelMessageText(int n)
{
    // Number 0 is refused along with negative ones. It is also what atoi gives for text that is
    // not a number, so such a message ends up with an empty name. The result is never null and can
    // be copied directly.
    if (n <= 0 || n >= MAX_MESSAGESTRINGS || !message_text[n].text)
        return "";
    return message_text[n].text;
}

// Runs for the first block of the map, with st holding the world's own keys. It sets up the world
// entity and then publishes the level's settings as config strings and console variables.
void SP_worldspawn(edict_s *ent)
{
    ent->movetype = PHYSICSTYPE_PUSH;
    ent->solid = SOLID_BSP;
    ent->in_use = true;
    ent->entstate.modelindex = 1;  // the world model

    InitBodyQue();
    // Set after InitBodyQue so that -1 is the value that remains. The flag has no effect in single
    // player.
    if ((ent->spawnflags & 0x1) && (deathmatch->value || coop->value))
        level.body_queue = -1;  // no player corpses are kept

    SetItemNames();

    // Null when the map has no such key, in which case next_map keeps the empty string left by the
    // level wipe.
    if (st.nextmap)
        Q_strncpyz(level.next_map, st.nextmap, sizeof(level.next_map));

    // The world's message is a number written as text, an index into the message table. The text
    // itself goes to CS_LEVEL_NUMBER, and the table's entry becomes the level's name.
    if (ent->message && ent->message[0]) {
        int number = atoi(ent->message);
        gi.configstring(CS_LEVEL_NUMBER, ent->message);
        gi.configstring(CS_NAME, LevelMessageText(number));
        Q_strncpyz(level.level_name, LevelMessageText(number), sizeof(level.level_name));
        gi.dprintf("Unique Level Index : %d\n", number);
    } else {
        // Without a number, the shown name comes from text_msg if the map has one, while
        // level_name falls back to the map's file name, which SpawnEntities has already stored.
        if (ent->text_msg)
            gi.configstring(CS_NAME, ent->text_msg);
        Q_strncpyz(level.level_name, level.map_name, sizeof(level.level_name));
        gi.cprintf(nullptr, PRINT_HIGH, "Warning : No Unique Level Index\n");
    }

    // The world has no use for a model scale, so its "scale" key carries the sound environment for
    // maps that are not in the table.
    float eax = ent->entstate.scale;
    for (const auto &row : eax_levels) {
        if (!Q_stricmp(row.map, level.map_name)) {
            eax = static_cast<float>(row.eax);
            break;
        }
    }
    gi.cvar_setvalue("EAX_default", eax);
    // Cleared once read, so that the number is not taken for the size of the world model.
    ent->entstate.scale = 0;

    // A missing key and an empty one both choose the default sky.
    gi.configstring(CS_SKY, st.sky && st.sky[0] ? st.sky : "desert");
    // Without the keys the rotation and the axis are sent as zeros, since st was wiped before the
    // parse.
    gi.configstring(CS_SKYROTATE, va("%f", st.skyrotate));
    gi.configstring(CS_SKYAXIS, va("%f %f %f", st.skyaxis[0], st.skyaxis[1], st.skyaxis[2]));
    // For the world the "sounds" key holds the number of the music track.
    gi.configstring(CS_CDTRACK, va("%i", ent->sounds));
    gi.configstring(CS_MAXCLIENTS, va("%i", static_cast<int>(maxclients->value)));
    gi.configstring(CS_STATUSBAR, deathmatch->value ? dm_statusbar : single_statusbar);

    // Bit sets, which is why their keys accept the full int range. The cast keeps the bit pattern:
    // -1 becomes all bits set.
    level.offensive_weapons = static_cast<unsigned>(st.offensive);
    level.defensive_weapons = static_cast<unsigned>(st.defensive);
    // A map without the key sets this to 0, so the value of the previous level does not carry
    // over.
    gi.cvar_setvalue("sv_cooptimeout", static_cast<float>(st.cooptimeout));
    // Gravity is kept as text so that a missing key, which is null, can be told from an explicit
    // "0". Writing the default also undoes the gravity of the level before.
    gi.cvar_set("sv_gravity", st.gravity ? st.gravity : "675");
    sv_friction = gi.cvar("sv_friction", "1600.0", 0);

    // The count is taken from the array, so an added pattern is sent without a change here. The
    // twelve present ones fill styles 0 to 11.
    for (int i = 0; i < static_cast<int>(sizeof(light_styles) / sizeof(light_styles[0])); i++)
        gi.configstring(CS_LIGHTS + i, light_styles[i]);
    // Style 63 lies outside the list and is set on its own, to constant darkness.
    gi.configstring(CS_LIGHTS + 63, "a");
}

// Callbacks a saved game may name.
G_CALLBACKS(g_spawn, G_CALLBACK(ED_CallSpawn), G_CALLBACK(SP_worldspawn));
