// Water and environment entities that start a lasting client effect (drips,
// fountains, the foam under a waterfall, mist, bubbles) and the waving flag.
// A drip switched off removes its stored effect too, so restarts never pile
// records up in the server's table.
#include "g_obj.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include "game/save/g_callback_list.h"

namespace {

// Each spawn function prepares its entity and asks the server for a persistent effect, packing the
// map's numbers into a few bytes. The drip and the fountain keep the returned handle in
// persistent_fx, so that their use functions can remove the effect and later start a new one.
// Mist, bubbles and the waterfall base create theirs once and keep no handle. The flag has no such
// effect: its think function steps the model's frames.
constexpr unsigned DRIP_OPTION = 0x1;
constexpr unsigned FOUNTAIN_OFF = 0x20;

void waterdrip_go(edict_s *self)
{
    // The count travels as one byte: 20 arrives as 20, but 300 would arrive as 44.
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_DRIPPER, FXF_TO_ALL, self->entstate.origin, "bb",
                                                    self->count & 0xff, (self->spawnflags & DRIP_OPTION) ? 1 : 0);
    // When a use starts the drip early, this also cancels the start still pending from the spawn,
    // so a second effect is not created.
    self->think = nullptr;
}

void waterdrip_use(edict_s *self, edict_s *, edict_s *)
{
    // A zero handle means the drip is not running. The handle alone decides which way the switch
    // goes.
    if (!self->persistent_fx) {
        waterdrip_go(self);
        return;
    }
    gi.RemoveEffects(self, 0);
    gi.RemovePersistantEffect(self->persistent_fx, 0);
    // Must be cleared after the removal, or the next use would try to stop the drip again instead
    // of starting it.
    self->persistent_fx = 0;
}

void StartFountain(edict_s *self)
{
    // The delay is sent negated, in eighths, as a short: 2 becomes -16, and 1.3 becomes -10 after
    // truncation.
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_FOUNTAIN, FXF_TO_ALL, self->entstate.origin, "vsb",
                                                    self->entstate.angles,
                                                    static_cast<short>(static_cast<int>(-self->delay * 8.0f)), 0);
    self->entstate.loop_sound = static_cast<byte>(gi.soundindex("ambient/fountainloop.wav"));
    self->entstate.loop_sound_data = LOOP_FULL_ATTN3;
}

void fountain_use(edict_s *self, edict_s *, edict_s *)
{
    // The map's start-off flag doubles as the running state, so it is cleared on starting and set
    // on stopping.
    if (self->spawnflags & FOUNTAIN_OFF) {
        StartFountain(self);
        self->spawnflags &= ~FOUNTAIN_OFF;
        return;
    }
    if (self->persistent_fx)
        gi.RemovePersistantEffect(self->persistent_fx, 8);
    // The old handle is forgotten once its effect is gone, so a later stop cannot remove it twice.
    self->persistent_fx = 0;
    gi.RemoveEffects(self, FX_FOUNTAIN);
    self->spawnflags |= FOUNTAIN_OFF;
    self->entstate.loop_sound = 0;
}

void flag_think(edict_s *self)
{
    // Frames run from 0 to 10 and then wrap, so a full wave of eleven frames at 0.1 seconds lasts
    // 1.1 seconds.
    self->entstate.frame = static_cast<short>(self->entstate.frame + 1 > 10 ? 0 : self->entstate.frame + 1);
    self->think_time = level.time + 0.1f;
}

void MakeSolidObject(edict_s *self, const char *model, const vec3_t mins, const vec3_t maxs)
{
    VectorCopy(mins, self->box_min);
    VectorCopy(maxs, self->box_max);
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_BBOX;
    gi.setmodel(self, model);
    // Linking comes last so that it sees the finished box and solidity.
    gi.linkentity(self);
}

}  // namespace

void SP_env_water_drip(edict_s *self)
{
    if (!self->count)
        self->count = 20;
    self->use = G_CB(waterdrip_use);
    self->solid = SOLID_NOT;
    self->entstate.effect_flags |= 0x40;
    gi.linkentity(self);
    // The drip starts by itself four seconds after spawning, unless a use starts it sooner.
    self->think = G_CB(waterdrip_go);
    self->think_time = level.time + 4.0f;
}

void SP_env_water_fountain(edict_s *self)
{
    // An unnamed fountain gets no use callback, so one that is also flagged off stays off.
    if (self->targetname)
        self->use = G_CB(fountain_use);
    self->entstate.effect_flags |= 0x840;
    gi.linkentity(self);
    if (!(self->spawnflags & FOUNTAIN_OFF))
        StartFountain(self);
}

void SP_env_waterfall_base(edict_s *self)
{
    self->server_flags = 0;
    self->entstate.effect_flags |= 0x840;
    gi.linkentity(self);
    // The map's angles carry the effect's three parameters.
    const vec3_t &a = self->entstate.angles;
    // Pitch and roll are cut to whole bytes, while yaw is scaled so that a full turn is 256 steps:
    // 90 degrees gives 64, and -90 gives 192.
    gi.CreatePersistantEffect(self, FX_WATERFALL_BASE, FXF_TO_ALL, self->entstate.origin, "bbb",
                              static_cast<int>(a[PITCH]) & 0xff, static_cast<int>(a[ROLL]) & 0xff,
                              static_cast<int>(a[YAW] * 256 / 360) & 0xff);
}

void SP_env_mist(edict_s *self)
{
    self->entstate.effect_flags |= 0x800;
    VectorSet(self->box_min, -5, -5, -5);
    VectorSet(self->box_max, 5, 5, 5);
    // The scale is sent in tenths within one byte, so 1.5 becomes 15 and the largest value that
    // fits is 25.5.
    gi.CreatePersistantEffect(self, FX_MIST, FXF_TO_ALL, self->entstate.origin, "b",
                              static_cast<int>(self->entstate.scale * 10) & 0xff);
    gi.linkentity(self);
}

void SP_env_bubbler(edict_s *self)
{
    // The default of 120 fits the single byte the count is sent in.
    if (!self->count)
        self->count = 120;
    VectorSet(self->box_min, -5, -5, -5);
    VectorSet(self->box_max, 5, 5, 5);
    self->entstate.effect_flags |= 0x800;
    gi.CreatePersistantEffect(self, FX_BUBBLER, FXF_TO_ALL, self->entstate.origin, "b", self->count & 0xff);
    gi.linkentity(self);
}

void SP_misc_flag(edict_s *self)
{
    // The box rises from z 0 to 80, so the entity's origin sits at the foot of the pole.
    const vec3_t mins = {-10, -10, 0}, maxs = {10, 10, 80};
    MakeSolidObject(self, "models/rj5/tris.fm", mins, maxs);
    // Flags start out of step with each other.
    self->think = G_CB(flag_think);
    // Only the first step is random. After it flag_think keeps a fixed 0.1 second beat, so the
    // offset between flags lasts.
    self->think_time = level.time + flrand(0, 1);
}

G_CALLBACKS(g_water, G_CALLBACK(waterdrip_go), G_CALLBACK(waterdrip_use), G_CALLBACK(StartFountain),
            G_CALLBACK(fountain_use), G_CALLBACK(flag_think), G_CALLBACK(MakeSolidObject),
            G_CALLBACK(SP_env_water_drip), G_CALLBACK(SP_env_water_fountain), G_CALLBACK(SP_env_waterfall_base),
            G_CALLBACK(SP_env_mist), G_CALLBACK(SP_env_bubbler), G_CALLBACK(SP_misc_flag));
