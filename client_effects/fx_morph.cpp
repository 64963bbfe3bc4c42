// The polymorph spell: eggs that fly with a green trail, one at a time or
// six in a ring, the green burst when one hits, and the feathers a chicken
// leaves behind. A ring's eggs ride the entities the stream names by
// number; a bad number gets no egg.
#include "fx_morph.h"
#include "fx_local.h"

#include <cmath>

namespace {

constexpr uint32_t GLOWING = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA | RF_LIGHT_FULL;
// A byte of 255 gives the same heading as 0, and 64 gives about 1.58 radians, close to a quarter
// turn.
constexpr float    BYTE_ANGLE = 0.024639941176470587f;  // 2 pi / 255
constexpr uint32_t GREEN = 0xff00ff00;
constexpr int      TRAIL_SPRITE = 33;
constexpr int      FEATHER_LIFE = 170;  // updates of 40 ms

// These values index both tables, so the names in MorphModels must stay in the same order. Effects
// keep the address of a slot in morph_models, not the model itself.
enum { HALO, EGG, FEATHER1, FEATHER2, NUM_MORPH };
model_s *morph_models[NUM_MORPH];

constexpr const char *MorphModels[NUM_MORPH] = {"sprites/lens/halo1.sp2", "models/objects/eggs/chickenegg/tris.fm",
                                                "models/objects/feathers/feather1/tris.fm",
                                                "models/objects/feathers/feather2/tris.fm"};

const byte white[4] = {255, 255, 255, 255};

// A feather's words: updates left, the two rates (swing amounts once it
// floats) and the swing counter.
intptr_t &UpdatesLeft(client_entity_s *e) { return e->effect_data[11]; }
intptr_t &Swing(client_entity_s *e) { return e->effect_data[0]; }
// While a feather tumbles these are radians per update; once it floats they are the x and y reach
// of its swing, from -2.5 to 2.5.
float     YawRate(const client_entity_s *e) { return WordF(e, 5); }
float     PitchRate(const client_entity_s *e) { return WordF(e, 9); }

// Lays one stretch of trail per update, from the egg's present place back to self->origin, which
// holds where the previous stretch began. If no holder can be made the egg flies on and
// self->origin is left alone, so the next stretch covers the gap as well.
int EggTrailUpdate(client_entity_s *self, clentity_s *)
{
    // The undrawn holder carries the particles and at 1000 ms outlasts them, since they live 700
    // ms at most.
    client_entity_s *holder = ClientEntity_new(FX_MORPH_MISSILE, self->flags | CEF_NO_DRAW | CEF_ADDITIVE_PARTS,
                                               self->r.origin, nullptr, 1000);
    if (!holder)
        return 1;
    AddEffect(nullptr, holder);
    const int n = GetScaledCount(7);
    vec3_t    back;
    // The way back is cut into n steps: for a move of 70 units and n of 7, particles sit 0, 10, 20
    // and so on up to 60 units behind the egg, before their scatter.
    VectorSubtract(self->origin, self->r.origin, back);
    VectorScale(back, 1.0f / float(n), back);
    const float detail = fxcv.detail->value;
    const int   life = detail < 1 ? 500 : detail < 2 ? 600 : 700;
    for (int k = 0; k < n; k++) {
        client_particle_s *p = ClientParticle_new(TRAIL_SPRITE, white, life);
        if (!p)
            break;
        VectorClear(p->acceleration);
        const vec3_t o = {flrand(-8, 8), flrand(-8, 8), flrand(-8, 8)};
        // This is an offset from the holder, which already stands at the egg's position, so that
        // position must not be added again.
        VectorMA(o, float(k), back, p->origin);
        // The particles close in on the path.
        VectorMA(vec3_origin, 0.1f, self->velocity, p->velocity);
        VectorSubtract(p->velocity, o, p->velocity);
        p->scale = flrand(3, 6);
        AddParticleToList(holder, p);
    }
    VectorCopy(self->r.origin, self->origin);
    self->r.angles[PITCH] -= 0.7f;  // the egg tumbles
    return 1;
}

// Builds an egg without adding it to the world; the caller passes it to AddEffect with the entity
// it rides. Angles are in radians, and the result is null if no entity could be had.
client_entity_s *Egg(int type, int flags, const vec3_t origin, float yaw, float pitch, float speed, float light)
{
    client_entity_s *egg = ClientEntity_new(type, uint32_t(flags) | FXF_FREE_MOVE, origin, nullptr, 100);
    if (!egg)
        return nullptr;
    egg->r.angles[YAW] = yaw;
    egg->r.angles[PITCH] = pitch;
    DirFromAngles(egg->r.angles, egg->velocity);
    VectorScale(egg->velocity, speed, egg->velocity);
    egg->r.scale = 3.0f;
    // The flight pitch has done its work in the velocity above, so the model can now take its own
    // starting pose. Setting this any earlier would send the egg the wrong way.
    egg->r.angles[PITCH] = -1.57f;
    egg->radius = 32;
    egg->r.model = &morph_models[EGG];
    egg->update = EggTrailUpdate;
    FX_Colour(GREEN, egg->color);
    egg->dlight = CE_DLight_new(egg->color, light, 0);
    return egg;
}

// Pitch is kept within one turn because FeatherUpdate compares it with fixed angles; nothing tests
// yaw, so it may grow freely.
void Tumble(client_entity_s *self)
{
    self->r.angles[YAW] += YawRate(self);
    float &pitch = self->r.angles[PITCH];
    pitch += PitchRate(self);
    if (pitch > 6.28f)
        pitch -= 6.28f;
    else if (pitch < 0)
        pitch += 6.28f;
}

// Takes a feather through three phases: tumbling while it rises, tumbling as it falls until its
// pitch nears 1.2, then floating with the pitch held there. Returning 0 ends it. With 170 updates
// to start from, that is after about 6.8 seconds, and the last nine before it each take 0.1 off
// alpha.
int FeatherUpdate(client_entity_s *self, clentity_s *)
{
    if (--UpdatesLeft(self) <= 0)
        return 0;
    if (UpdatesLeft(self) <= 9)
        self->alpha -= 0.1f;
    if (self->velocity[2] >= 2.0f) {
        Tumble(self);
        return 1;
    }
    // Set afresh on each update from here on, so the fall stays slow and steady while the sideways
    // speed dies away, to about a third after ten updates.
    self->acceleration[2] = -1;
    self->velocity[2] = -13;
    self->velocity[0] *= 0.9f;
    self->velocity[1] *= 0.9f;
    float &pitch = self->r.angles[PITCH];
    // The exact comparison works because the capture below stores this same constant and the
    // floating phase never alters pitch.
    if (pitch == 1.2f) {  // floating: swing from side to side as it sinks
        // The counter runs from 15 down to 1 and starts over, and both swing amounts change sign
        // at that point, so the feather goes back the way it came.
        if (Swing(self)-- == 1) {
            SetWordF(self, 5, -YawRate(self));
            SetWordF(self, 9, -PitchRate(self));
            Swing(self) = 15;
        }
        // The factor is about pi / 15, so one count covers half a sine wave: near 0 at 15, about
        // 0.99 at 7 and 8. The height term therefore runs from -0.7 at the ends of a swing to
        // about +0.69 in its middle.
        const float s = std::sin(float(Swing(self)) * 0.20943733333333334f);
        self->r.origin[0] += s * YawRate(self);
        self->r.origin[1] += s * PitchRate(self);
        self->r.origin[2] += s * 1.4f - 0.7f;
        return 1;
    }
    // A tumble step above 0.2 can jump this window, as from 1.05 to 1.35; the feather then keeps
    // turning and may be caught on a later turn.
    if (pitch > 1.1f && pitch < 1.3f) {
        pitch = 1.2f;
        SetWordF(self, 9, flrand(-2.5f, 2.5f));
        SetWordF(self, 5, flrand(-2.5f, 2.5f));
        Swing(self) = 15;
        return 1;
    }
    Tumble(self);
    return 1;
}

}  // namespace

void PreCacheMorph()
{
    for (int i = 0; i < NUM_MORPH; i++)
        morph_models[i] = FX_Model(MorphModels[i]);
}

// One egg, steered by two angle bytes and attached to the owner. FXF_OPTION1 halves its speed.
void FXMorphMissile(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte yaw = 0, pitch = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &yaw, &pitch);
    client_entity_s *egg = Egg(type, flags, origin, float(yaw) * BYTE_ANGLE, float(pitch) * BYTE_ANGLE,
                               (flags & FXF_OPTION1) ? 200.0f : 400.0f, 150);
    if (!egg)
        return;
    AddEffect(owner, egg);
    FX_PlaySound("weapons/OvumFire.wav", egg->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
}

// The parameters are read before anything can return, so the stream is left at the next effect
// whatever the detail level. The owner serves that read alone; the eggs go to their carriers.
void FXMorphMissile_initial(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte  yaw = 0;
    short e[6] = {};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &yaw, &e[0], &e[1], &e[2], &e[3], &e[4], &e[5]);
    client_entity_s *last = nullptr;
    for (int i = 0; i < 6; i++) {
        clentity_s *carrier = FX_EntityByNumber(e[i]);
        if (!carrier)
            continue;
        // The angle comes from i, a sixth of a turn apiece, so a missing carrier leaves a gap and
        // the other eggs keep their headings: with yaw 0 the third still flies at about 2.09
        // radians.
        last = Egg(type, flags, origin, float(yaw) * BYTE_ANGLE + float(i) * 1.0471975f, 0, 400, 110);
        AddEffect(carrier, last);
    }
    // One sound serves the whole ring, and a ring without carriers is silent.
    if (last)
        FX_PlaySound("weapons/OvumFire.wav", last->r.origin, 1.0f, 1, -1, CHAN_WEAPON);
    if (fxcv.detail->value < 2)
        return;
    client_entity_s *flash = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 800);
    if (!flash)
        return;
    flash->r.model = &morph_models[HALO];
    flash->r.flags |= GLOWING;
    FX_Colour(GREEN, flash->color);
    FX_Colour(GREEN, flash->r.color);
    flash->dlight = CE_DLight_new(flash->color, 255, -255);
    flash->d_scale = 1.8f;
    flash->r.scale = 0.5f;
    flash->d_alpha = -1.0f;
    AddEffect(nullptr, flash);
}

// Sprays green particles about the direction read from the stream, with detail setting their size
// and life.
void FXMorphExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 1};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir);
    vec3_t v;
    VectorScale(dir, 160, v);
    const int   n = GetScaledCount(40);
    const float detail = fxcv.detail->value;
    const float largest = detail >= 2 ? 10.0f : detail >= 1 ? 8.0f : 7.0f;
    const int   life = detail >= 2 ? 600 : detail >= 1 ? 500 : 400;

    // The holder is given the same life as its particles, so they run out together.
    client_entity_s *holder = ClientEntity_new(-1, CEF_NO_DRAW | CEF_NO_MOTION | CEF_ADDITIVE_PARTS, origin, nullptr,
                                               life);
    if (!holder)
        return;
    byte green[4];
    FX_Colour(GREEN, green);
    holder->dlight = CE_DLight_new(green, 110, 100);
    AddEffect(nullptr, holder);
    for (int i = 0; i < n; i++) {
        const byte         r = byte(irand(25, 50));
        const byte         c[4] = {r, byte(irand(200, 255)), r, 255};
        client_particle_s *p = ClientParticle_new(TRAIL_SPRITE, c, life);
        if (!p)
            break;
        // The scatter on each axis is as large as the push. With the direction straight up, z lies
        // between 0 and 320 and nothing starts downwards; a slanted direction lets some particles
        // start backwards.
        VectorSet(p->velocity, v[0] + flrand(-160, 160), v[1] + flrand(-160, 160), v[2] + flrand(-160, 160));
        p->scale = flrand(3, largest);
        AddParticleToList(holder, p);
    }
}

// Reads no parameters from the stream. FXF_OPTION1 sheds one or two feathers in place of the full
// burst of 20, which is not scaled by detail.
void FXChickenExplode(clentity_s *, int type, int flags, const vec3_t origin)
{
    const bool few = (flags & FXF_OPTION1) != 0;
    const int  count = few ? irand(1, 2) : 20;
    for (int i = 0; i < count; i++) {
        // The feathers are added without an owner, so the flag that ties an effect to one is
        // removed. The 40 ms here is the update interval that FEATHER_LIFE counts in.
        client_entity_s *f = ClientEntity_new(type, uint32_t(flags & ~FXF_AT_OWNER), origin, nullptr, 40);
        if (!f)
            break;
        f->radius = 5;
        f->r.model = &morph_models[irand(0, 1) ? FEATHER1 : FEATHER2];
        f->r.flags = RF_ALPHA;
        f->update = FeatherUpdate;
        UpdatesLeft(f) = FEATHER_LIFE;
        if (few) {
            f->acceleration[2] = float(irand(-119, -85));
            VectorSet(f->velocity, flrand(-100, 100), flrand(-100, 100), flrand(50, 150));
            f->r.scale = flrand(0.5f, 1.5f);
            SetWordF(f, 9, flrand(0.05f, 0.2f));
            SetWordF(f, 5, flrand(-0.2f, 0.2f));
        } else {
            f->acceleration[2] = -85;
            VectorSet(f->velocity, flrand(-50, 50), flrand(-50, 50), flrand(80, 140));
            f->r.scale = flrand(0.5f, 2.5f);
            SetWordF(f, 9, flrand(0.1f, 0.3f));
            SetWordF(f, 5, flrand(-0.3f, 0.3f));
        }
        AddEffect(nullptr, f);
    }
}
