// Map entities without a body: the ambient sounds of each region, the
// remote camera that takes over players' views, and the fire sparker. An
// ambient style from the map indexes its region's table and is refused
// outside it; a camera's viewer counts never drop below zero, because a
// non-zero count keeps the player from taking damage.
#include "game/framework/g_alloc.h"
#include "game/framework/g_edict.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include "qcommon/msg_effects.h"
#include <array>
#include <cmath>
#include <cstring>

namespace {

// These two bits are tested on ambient sounds alone; the camera flags below reuse the values 1 and
// 2 with other meanings, so a bit has to be read together with the entity's class.
constexpr unsigned AMBIENT_AT_WORLD = 0x1;
constexpr unsigned AMBIENT_START_OFF = 0x2;
constexpr unsigned CAMERA_ONE_VIEWER = 0x1;
constexpr unsigned CAMERA_UNTIL_USED = 0x2;
constexpr unsigned CAMERA_KEEP = 0x4;

// Entries a table leaves out are filled with 0, so a style past the end of a region's list but
// below 40 yields id 0 instead of being refused, as style 12 does in the swamp table.
constexpr int NUM_AMBIENT_STYLES = 40;
using SoundIds = std::array<byte, NUM_AMBIENT_STYLES>;

// Styles up to 16 keep their number here; 17 becomes id 24 and 18 becomes id 39.
constexpr SoundIds SilverSpringSoundID = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 39};
constexpr SoundIds SwampCanyonSoundID = {0, 22, 23, 25, 27, 29, 30, 31, 32, 33, 34, 35};
constexpr SoundIds AndoriaSoundID = {0, 17, 18, 19, 20, 21};
constexpr SoundIds HiveSoundID = {0, 26, 29, 30, 31, 32, 33, 34, 35};
constexpr SoundIds MineSoundID = {0, 27, 28, 29, 32, 36, 37, 38};
constexpr SoundIds CloudSoundID = {0, 24, 29, 30, 31, 32, 33, 34, 35};

struct loopsound_s {
    int         id;
    const char *sound;
};

// The ids that loop; every other id is played now and then by the client.
const loopsound_s LoopSounds[] = {
    {1, "ambient/fireplace.wav"},       {2, "ambient/waterlap.wav"},        {4, "ambient/ocean.wav"},
    {17, "ambient/smallfountain.wav"},  {18, "ambient/fountainloop.wav"},   {19, "ambient/sewerflow.wav"},
    {20, "ambient/river.wav"},          {24, "ambient/cauldronbubble.wav"}, {25, "ambient/hugewaterfall.wav"},
    {27, "ambient/mudpool.wav"},        {29, "ambient/windeerie.wav"},      {30, "ambient/windnoisy.wav"},
    {31, "ambient/windsofthi.wav"},     {32, "ambient/windsoftlow.wav"},    {33, "ambient/windstrong1.wav"},
    {34, "ambient/windstrong2.wav"},    {35, "ambient/windwhistle.wav"},    {36, "objects/conveyor.wav"},
    {37, "objects/bucketconveyor.wav"}, {39, "objects/spit.wav"},
};

// soundambient_think takes null to mean "not a loop" and sends the sound as a client effect
// instead; id 21 from the Andoria table goes that way.
const char *LoopSound(int id)
{
    for (const loopsound_s &l : LoopSounds)
        if (l.id == id)
            return l.sound;
    return nullptr;
}

// The region's id for the entity's style; false (with a message) for a
// style outside the table, which is then removed.
bool Translate(edict_s *self, const SoundIds &table)
{
    if (self->style < 0 || self->style >= NUM_AMBIENT_STYLES) {
        gi.dprintf("%s at %s: ambient style %d is outside its table\n", self->classname, vtos(self->entstate.origin),
                   self->style);
        G_SetToFree(self);
        return false;
    }
    // The style is overwritten by its id, so this must run once per entity: a second pass would
    // look up the id as if it were a style.
    self->style = table[self->style];
    return true;
}

// Runs either as the delayed think set at spawn or straight from sound_ambient_use.
void soundambient_think(edict_s *self)
{
    const int a = static_cast<int>(self->attenuation);
    const int v = static_cast<int>(self->volume * 255);
    // Volume sits in the top five bits and attenuation in the low three; attenuation is not
    // masked, so it has to stay within 0 to 7. The defaults 0.5 and 1 give 127, cut to 120, then
    // 121 with the attenuation added.
    self->entstate.loop_sound_data = static_cast<byte>((v & ~7) | a);
    if (const char *loop = LoopSound(self->style))
        self->entstate.loop_sound = static_cast<byte>(gi.soundindex(loop));
    else
        gi.CreatePersistantEffect(self, FX_SOUND, FXF_AT_OWNER | FXF_TO_ALL, self->entstate.origin, "bbbb",
                                  self->style & 0xff, a & 0xff, v & 0xff, static_cast<int>(self->wait) & 0xff);
    self->count = 1;
    // Clearing the think also cancels the delayed start when a use got here first, so the sound is
    // not started a second time.
    self->think = nullptr;
}

void sound_ambient_use(edict_s *self, edict_s *, edict_s *)
{
    // A sound still waiting out its spawn delay has count 0, so using it then starts it at once
    // instead of switching it off.
    if (!self->count) {
        soundambient_think(self);
        return;
    }
    self->count = 0;
    gi.RemoveEffects(self, 0);
    self->entstate.loop_sound = 0;  // switched off means silent, the loop too
}

// false when the entity was removed.
bool sound_ambient_init(edict_s *self)
{
    VectorSet(self->box_min, -4, -4, -4);
    VectorSet(self->box_max, 4, 4, 4);
    self->movetype = PHYSICSTYPE_NONE;
    // Values near zero count as unset, here and for the volume, so a map that asks for volume 0
    // gets 0.5.
    if (self->attenuation <= 0.01f)
        self->attenuation = 1.0f;
    if (self->volume <= 0.01f)
        self->volume = 0.5f;
    if (self->wait < 1)
        self->wait = 10;
    self->entstate.effect_flags |= 0x40;
    // A sound that starts off gets no think and keeps count 0, which makes its first use the one
    // that starts it.
    if (!(self->spawnflags & AMBIENT_START_OFF)) {
        self->think = G_CB(soundambient_think);
        self->think_time = level.time + 2.5f;
    }
    // What the style holds here depends on the caller: swamp style 12 has already become 0 and is
    // removed, while Andoria style 6 passes as 6 and turns into 0 afterwards.
    if (!self->style) {
        gi.dprintf("Bogus ambient sound at x:%f y:%f z:%f\n", self->entstate.origin[0], self->entstate.origin[1],
                   self->entstate.origin[2]);
        G_SetToFree(self);
        return false;
    }
    // Done after the message above, which prints the map position, and before linking, so that the
    // entity is linked at the world origin.
    if (self->spawnflags & AMBIENT_AT_WORLD)
        VectorClear(self->entstate.origin);
    self->use = G_CB(sound_ambient_use);
    gi.linkentity(self);
    return true;
}

// Two regions translate first; the others check the map's own value and
// translate afterwards, so a style whose entry is 0 plays client sound 0.
void TranslateThenInit(edict_s *self, const SoundIds &table)
{
    if (Translate(self, table))
        sound_ambient_init(self);
}

void InitThenTranslate(edict_s *self, const SoundIds &table)
{
    // sound_ambient_init does not check the range, so it is checked first; Translate is called
    // here just for its message and the removal.
    if (self->style < 0 || self->style >= NUM_AMBIENT_STYLES) {
        Translate(self, table);
        return;
    }
    // The think is 2.5 seconds away, so the id is in place before soundambient_think reads it.
    if (sound_ambient_init(self))
        self->style = table[self->style];
}

// ---------------------------------------------------------------------------
// The remote camera

template <typename F> void ForEachViewer(edict_s *self, F f)
{
    // This mode relies on the activator, so Use_misc_remote_camera stores it before its first walk
    // over the viewers.
    if (self->spawnflags & CAMERA_ONE_VIEWER) {
        if (self->activator && self->activator->client)
            f(self->activator->client);
        return;
    }
    // Clients occupy entity slots 1 to max_clients, slot 0 being the world, hence the inclusive
    // bound.
    for (int i = 1; i <= game.max_clients; i++)
        if (g_edicts[i].in_use && g_edicts[i].client)
            f(g_edicts[i].client);
}

void WriteViewOrigin(edict_s *self, bool check_number)
{
    const int me = G_EntityNumber(self);
    ForEachViewer(self, [&](gameclient_s *cl) {
        // A viewer whom a later camera has taken over carries that camera's number and is left to
        // it.
        if (check_number && cl->camera_ent != me)
            return;
        // The view origin is kept in eighths of a unit: 100.5 is stored as 804.
        for (int i = 0; i < 3; i++)
            cl->ps.remote_view_origin[i] = self->entstate.origin[i] * 8;
    });
}

void AimAtTarget(edict_s *self)
{
    // The target is looked up on each call, so the aim follows one that moves; if it is gone,
    // viewers keep their last angles.
    self->team_chain = self->target ? G_Find(nullptr, FOFS(targetname), self->target) : nullptr;
    if (!self->team_chain)
        return;
    vec3_t d;
    VectorSubtract(self->team_chain->entstate.origin, self->entstate.origin, d);
    vectoangles(d, self->entstate.angles);
    // The view angles need the opposite pitch sign from the one vectoangles returns.
    self->entstate.angles[PITCH] = -self->entstate.angles[PITCH];
    const int me = G_EntityNumber(self);
    ForEachViewer(self, [&](gameclient_s *cl) {
        if (cl->camera_ent == me)
            VectorCopy(self->entstate.angles, cl->ps.remote_view_angles);
    });
}

void remove_camera(edict_s *self)
{
    ForEachViewer(self, [](gameclient_s *cl) {
        // A client who joined after the camera started was not counted by it, so the count may
        // already be zero here.
        if (cl->camera_count > 0)
            cl->camera_count--;
    });
    self->think = nullptr;
    if (!(self->spawnflags & CAMERA_KEEP)) {
        G_FreeEdict(self);
        return;
    }
    // A kept camera is inactive again: the counts it raised are given back,
    // and the next use starts it anew.
    self->count = 0;
}

void misc_remote_camera_think(edict_s *self)
{
    // Searching again each time means a path entity that has been removed gives null here, not a
    // stale pointer.
    if (self->pathtarget)
        self->enemy = G_Find(nullptr, FOFS(targetname), self->pathtarget);
    if (self->enemy) {
        VectorCopy(self->enemy->entstate.origin, self->entstate.origin);
        WriteViewOrigin(self, true);
    } else if (self->spawnflags & CAMERA_UNTIL_USED) {
        WriteViewOrigin(self, true);
    }
    // Aiming comes after the move because the direction is measured from the camera's new origin.
    AimAtTarget(self);
    if (!(self->spawnflags & CAMERA_UNTIL_USED)) {
        // The delay is a countdown in seconds, taken down a tenth per think; the camera ends once
        // it drops below zero.
        self->delay -= 0.1f;
        if (self->delay < 0) {
            remove_camera(self);
            // remove_camera may have freed the entity, so the think time below must not be
            // written.
            return;
        }
    }
    self->think_time = level.time + 0.1f;
}

void Use_misc_remote_camera(edict_s *self, edict_s *, edict_s *activator)
{
    // While the camera runs, another use ends one marked to run until used and is ignored by a
    // timed one.
    if (self->count == 1) {
        if (self->spawnflags & CAMERA_UNTIL_USED)
            remove_camera(self);
        return;
    }
    // Refusing before count is set leaves the camera ready for a later use by a player.
    if ((self->spawnflags & CAMERA_ONE_VIEWER) && !(activator && activator->client))
        return;  // nobody to look for
    self->count = 1;
    self->activator = activator;
    const int me = G_EntityNumber(self);
    ForEachViewer(self, [&](gameclient_s *cl) {
        // The count adds up over overlapping cameras while camera_ent holds the latest one, so a
        // player taken by two has a count of 2 and follows the second.
        cl->camera_count++;
        cl->camera_ent = me;
    });

    // A camera without a path stands still. The number check can be skipped because the same
    // viewers were given this camera's number just above.
    if (!self->pathtarget) {
        self->enemy = nullptr;
        WriteViewOrigin(self, false);
    } else {
        self->enemy = G_Find(nullptr, FOFS(targetname), self->pathtarget);
        if (self->enemy)
            VectorCopy(self->enemy->entstate.origin, self->entstate.origin);
        // If the path entity is not found, a timed camera leaves the view origin unwritten, while
        // one that runs until used shows its own position.
        if (self->enemy || (self->spawnflags & CAMERA_UNTIL_USED))
            WriteViewOrigin(self, true);
    }
    AimAtTarget(self);
    self->think = G_CB(misc_remote_camera_think);
    self->think_time = level.time + 0.1f;
}

// ---------------------------------------------------------------------------
// The fire sparker

void fire_spark_think(edict_s *self)
{
    // A delay of zero keeps the sparks going until the entity is used again.
    if (!self->delay || level.time <= self->delay) {
        self->think_time = level.time + 0.1f;
        return;
    }
    G_FreeEdict(self);
}

void fire_spark_gone(edict_s *self, edict_s *, edict_s *)
{
    self->use = nullptr;
    gi.RemoveEffects(self, FX_WALL_SPARKS);
    G_FreeEdict(self);
}

void fire_spark_use(edict_s *self, edict_s *, edict_s *)
{
    const vec3_t up = {0, 0, 1};
    gi.CreateEffect(self, FX_WALL_SPARKS, FXF_OPTION1 | FXF_OPTION2 | FXF_OPTION3, self->entstate.origin, "d", up);
    // The use callback holds the on/off state: the first use starts the sparks and installs
    // fire_spark_gone, so the second removes the effect and the entity.
    self->use = G_CB(fire_spark_gone);
    self->think = G_CB(fire_spark_think);
    self->think_time = level.time + 0.1f;
}

}  // namespace

void SP_sound_ambient_silverspring(edict_s *self) { TranslateThenInit(self, SilverSpringSoundID); }
void SP_sound_ambient_swampcanyon(edict_s *self) { TranslateThenInit(self, SwampCanyonSoundID); }
void SP_sound_ambient_andoria(edict_s *self) { InitThenTranslate(self, AndoriaSoundID); }
void SP_sound_ambient_hive(edict_s *self) { InitThenTranslate(self, HiveSoundID); }
void SP_sound_ambient_mine(edict_s *self) { InitThenTranslate(self, MineSoundID); }
void SP_sound_ambient_cloudfortress(edict_s *self) { InitThenTranslate(self, CloudSoundID); }

// Without a target there is nothing to aim at, so the entity is freed. Otherwise it gets no think
// and stays idle until used.
void SP_misc_remote_camera(edict_s *self)
{
    self->team_chain = nullptr;
    self->enemy = nullptr;
    if (!self->target) {
        gi.dprintf("Object 'misc_remote_camera' without a target.\n");
        G_FreeEdict(self);
        return;
    }
    VectorSet(self->box_min, -4, -4, -4);
    VectorSet(self->box_max, 4, 4, 4);
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->count = 0;
    self->use = G_CB(Use_misc_remote_camera);
    gi.linkentity(self);
}

void SP_misc_fire_sparker(edict_s *self)
{
    if (self->spawnflags & 1)
        self->entstate.effect_flags = 0x80;
    self->server_flags |= SVF_ALWAYS_SEND;
    self->solid = SOLID_NOT;
    self->movetype = PHYSICSTYPE_NOCLIP;
    self->clip_mask = 0;
    self->use = G_CB(fire_spark_use);
}

// Each function handed to an entity through G_CB above has its entry here, and a new think or use
// needs one as well.
G_CALLBACKS(g_ambient, G_CALLBACK(soundambient_think), G_CALLBACK(sound_ambient_use), G_CALLBACK(sound_ambient_init),
            G_CALLBACK(remove_camera), G_CALLBACK(misc_remote_camera_think), G_CALLBACK(Use_misc_remote_camera),
            G_CALLBACK(fire_spark_think), G_CALLBACK(fire_spark_gone), G_CALLBACK(fire_spark_use),
            G_CALLBACK(SP_sound_ambient_silverspring), G_CALLBACK(SP_sound_ambient_swampcanyon),
            G_CALLBACK(SP_sound_ambient_andoria), G_CALLBACK(SP_sound_ambient_hive), G_CALLBACK(SP_sound_ambient_mine),
            G_CALLBACK(SP_sound_ambient_cloudfortress), G_CALLBACK(SP_misc_remote_camera),
            G_CALLBACK(SP_misc_fire_sparker));
