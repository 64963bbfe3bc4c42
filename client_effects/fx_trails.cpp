// Small effects that follow an entity or mark an event: the motes and limb
// wakes around the player while the camera is under water, the puff of a
// corpse being removed, the motes circling a team leader and the glowing
// trails of an entity's feet; and the generic models the hit puffs share.
#include "fx_trails.h"
#include "fx_local.h"
#include "qcommon/references.h"

#include <algorithm>
#include <array>
#include <cmath>

model_s *genfx_models[8];

namespace {

constexpr int wake_particle[6] = {0, 16, 23, 27, 26, 50};

// Whether a generator's motes exist; kept in the generator, so a cleared
// level never leaves a stale mark behind.
intptr_t &MotesMade(client_entity_s *e) { return e->effect_data[0]; }

// The wobble table the motes bob by.
const std::array<float, 256> cl_turbsin = [] {
    // One full sine wave of height 8 in 256 steps: entry 64 is 8, entry 192 is -8, and an index
    // masked with 255 wraps without a seam.
    std::array<float, 256> t{};
    for (int i = 0; i < 256; i++)
        t[size_t(i)] = 8 * std::sin(float(i) * 2 * float(M_PI) / 256);
    return t;
}();

void SetupWaterParticle(client_particle_s *p, bool on_sphere)
{
    const int g = irand(50, 150);
    p->color[0] = p->color[1] = p->color[2] = byte(g);
    p->color[3] = byte(irand(75, 150));
    // Brightness also steers the vertical drift. The bound is (50 * 0.04 - 3.1) * 0.35 = -0.385
    // for the darkest mote, which sinks, and 1.015 for the brightest, which rises; it changes sign
    // near 77.
    VectorSet(p->velocity, flrand(-1, 1), flrand(-1, 1), flrand((float(g) * 0.04f - 3.1f) * 0.35f, 0));
    p->acceleration[2] = 0;
    p->scale = flrand(0.3f, 0.7f);
    vec3_t o = {flrand(-100, 100), flrand(-100, 100), flrand(-100, 100)};
    // New motes fill a cube around the eye; replaced ones go on a sphere of 100, the edge of the
    // range that UpdateWaterParticles keeps, so they do not pop up close to the camera.
    if (on_sphere) {
        VectorNormalize(o);
        VectorScale(o, 100, o);
    }
    VectorAdd(CL().refdef.view_origin, o, p->origin);
}

void UpdateWaterParticles(client_entity_s *gen)
{
    const float *eye = CL().refdef.view_origin;
    const int    now = CL().time;
    for (client_particle_s *p = gen->particles; p; p = p->next) {
        vec3_t d;
        VectorSubtract(p->origin, eye, d);
        // Compares squares, 10000 being 100 squared. Corners of the starting cube lie up to 173
        // away, so motes there are moved onto the sphere by the first update.
        if (DotProduct(d, d) < 10000) {
            // 40.74 is 256 / (2 * pi) and turns radians into table steps: a phase of 3.2 gives
            // 130. The mask brings larger or negative steps back to 0 to 255. The mote's place is
            // part of the phase, so motes apart from each other do not bob in step.
            const int a = int((float(now) * 0.001f + (2.3f * gen->origin[0] + p->origin[1]) * 0.0015f) *
                              40.74366543152521f) &
                          255;
            const int b = int((float(now) * 0.002f + (2.3f * gen->origin[1] + p->origin[0]) * 0.0015f) *
                              40.74366543152521f) &
                          255;
            // The second wave runs twice as fast at half the weight. Together they move a mote by
            // at most 8/128 + 8/256 = 0.094 per update.
            p->origin[2] += cl_turbsin[size_t(a)] * 0.0078125f + cl_turbsin[size_t(b)] * 0.00390625f;
            // Pushes the end of life far ahead again, so that motes last through a long dive.
            p->duration = now + 10000000;
        } else {
            SetupWaterParticle(p, true);
        }
    }
}

void CreateWaterParticles(client_entity_s *gen)
{
    // Detail is cut to a whole number first: 0.9 gives no motes, 2 gives 300.
    for (int i = 0, n = int(fxcv.detail->value) * 150; i < n; i++) {
        client_particle_s *p = ClientParticle_new(PARTICLE_POINT, gen->color, 1000000);
        if (!p)
            break;
        SetupWaterParticle(p, false);
        AddParticleToList(gen, p);
    }
}

bool UnderWater() { return fxcv.camera_under_surface && fxcv.camera_under_surface->value != 0; }

int WaterParticleGeneratorUpdate(client_entity_s *self, clentity_s *)
{
    if (UnderWater()) {
        if (!MotesMade(self)) {
            CreateWaterParticles(self);
            // Set even if no mote could be made, so creation is not tried again on the next
            // update. Surfacing clears it, and the next dive reads the detail afresh.
            MotesMade(self) = 1;
        }
        UpdateWaterParticles(self);
    } else if (MotesMade(self)) {
        FreeParticles(self);
        MotesMade(self) = 0;
    }
    return 1;
}

// Needs an owner whose reference points are valid; BubbleSpawner tests both before calling.
void DoWake(client_entity_s *spawner, clentity_s *owner, int k)
{
    const auto *refs = static_cast<const LERPedReferences_s *>(owner->reference_info);
    vec3_t      m, travel;
    VectorSubtract(refs->references[k].origin, refs->oldReferences[k].origin, m);
    VectorSubtract(owner->lerp_origin, spawner->aux_c, travel);
    VectorAdd(m, travel, m);
    // One particle for each whole unit of the limb's own move plus the owner's travel, 6 at most:
    // 3.7 leaves 3, and less than 1 leaves none.
    const int n = std::min(int(VectorLength(m)), 6);
    matrix3_t rot;
    vec3_t    w, right;
    Matrix3FromAngles(owner->lerp_angles, rot);
    // Reference points are kept in the owner's own axes, so the point is turned by the owner's
    // angles before its position is added.
    Matrix3MultByVec3(rot, refs->references[k].origin, w);
    VectorAdd(w, owner->lerp_origin, w);
    const vec3_t side = {0, 1, 0};
    Matrix3MultByVec3(rot, side, right);
    for (int i = 0; i < n; i++) {
        byte colour[4];
        FX_Colour(0x8cffffc8, colour);
        client_particle_s *p = ClientParticle_new(uint32_t(wake_particle[irand(0, 5)]), colour, irand(1000, 2000));
        if (!p)
            break;
        for (int a = 0; a < 3; a++)
            p->origin[a] = w[a] + flrand(-4, 4);
        p->scale = flrand(0.75f, 1.5f);
        p->color[3] = byte(irand(100, 200));
        VectorSet(p->velocity, flrand(-2, 2), flrand(-2, 2), flrand(-2, 2));
        // A side is picked first, so the push is at least 2 either way and the wake parts instead
        // of hanging in the middle.
        VectorMA(p->velocity, irand(0, 1) ? flrand(-10, -2) : flrand(2, 10), right, p->velocity);
        p->acceleration[2] = 16;
        p->d_scale = flrand(-0.15f, -0.1f);
        AddParticleToList(spawner, p);
    }
}

int BubbleSpawner(client_entity_s *self, clentity_s *owner)
{
    if (!UnderWater() || !owner)
        return 1;
    const vec3_t at = {owner->lerp_origin[0] + flrand(-20, 20), owner->lerp_origin[1] + flrand(-20, 20),
                       owner->lerp_origin[2] + flrand(-20, 20)};
    MakeBubble(at, self);
    // The spawner stays with the player at any detail; only the wakes need more.
    if (fxcv.detail->value >= 2 && RefPointsValid(owner))
        for (int k : {1, 0, 3, 2})
            DoWake(self, owner, k);
    // Saved after the wakes, which measure the owner's travel from it; saved earlier, that travel
    // would be 0. It is not updated above water, so the first wake of a new dive can measure a
    // long way and meet the cap of 6.
    VectorCopy(owner->lerp_origin, self->aux_c);
    return 1;
}

int FXLeaderThink(client_entity_s *self, clentity_s *owner)
{
    if (!owner || (owner->current.render_flags & RF_ALPHA_FROM_LIGHT) || (owner->current.effect_flags & EF_HIDDEN))
        return 1;
    // Slot 2 carries the angle between updates. At 0.17 every 60 ms a full circle takes 37
    // updates, about 2.2 s; adding 3.14 puts the second mote across from the first.
    const float a = WordF(self, 2);
    byte        colour[4];
    FX_Colour(0x7fffffff, colour);
    for (float angle : {a, a + 3.14f}) {
        client_particle_s *p = ClientParticle_new(34, colour, 800);
        if (!p)
            break;
        VectorClear(p->acceleration);
        p->scale = 8;
        VectorSet(p->origin, 12 * std::cos(angle), 12 * std::sin(angle), 4);
        AddParticleToList(self, p);
    }
    SetWordF(self, 2, a + 0.17f);
    return 1;
}

int FXFeetTrailThink(client_entity_s *self, clentity_s *owner)
{
    if (!owner || !RefPointsValid(owner) || (owner->current.render_flags & RF_ALPHA_FROM_LIGHT) ||
        (owner->current.effect_flags & EF_HIDDEN))
        return 1;
    if (!(owner->current.effect_flags & EF_SPEED)) {
        // Keeps the holder for 1.5 s more without laying new puffs, because those already laid
        // hang on it and still have to fade.
        self->update = RemoveSelfAI;
        self->update_period = 1500;
        return 1;
    }
    if (self->ref_point < 0 || self->ref_point >= MAX_REFPOINTS)
        return 0;
    const auto *refs = static_cast<const LERPedReferences_s *>(owner->reference_info);
    matrix3_t   rot;
    vec3_t      foot;
    Matrix3FromAngles(owner->lerp_angles, rot);
    Matrix3MultByVec3(rot, refs->references[self->ref_point].origin, foot);
    VectorAdd(foot, owner->lerp_origin, foot);
    // An origin of zero, as FXFeetTrail sets it, means no earlier foot is known; the first pass
    // then just records the foot.
    if (!VectorCompare(self->origin, vec3_origin)) {
        const int n = GetScaledCount(5);
        vec3_t    step;
        VectorSubtract(self->origin, foot, step);
        VectorScale(step, 1.0f / float(n), step);
        byte colour[4];
        FX_Colour(0xffffff40, colour);
        for (int j = 0; j < n; j++) {
            client_particle_s *p = ClientParticle_new(26, colour, 1000);
            if (!p)
                break;
            // Puffs run from the old foot towards the new one and stop a step short: with n = 5
            // and a move of 10 they lie near 0, 2, 4, 6 and 8. The next update starts at 10, so
            // the joint is not laid twice.
            for (int a = 0; a < 3; a++)
                p->origin[a] = self->origin[a] - step[a] * float(j) + flrand(-2, 2);
            p->scale = 8;
            VectorSet(p->velocity, flrand(-5, 5), flrand(-5, 5), flrand(5, 15));
            p->acceleration[2] = 20;
            p->d_scale = flrand(-10, -5);
            p->d_alpha = flrand(-200, -160);
            // Replaces the 1000 ms with the time alpha needs to fall from 255 to 0: a fade of -170
            // gives 1500 ms.
            p->duration = int(255000 / -p->d_alpha);
            AddParticleToList(self, p);
        }
    }
    VectorCopy(foot, self->origin);
    return 1;
}

}  // namespace

void FXWaterParticles(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    if (!owner)
        return;
    const uint32_t   f = uint32_t(flags) | CEF_NO_DRAW | CEF_ABSOLUTE_PARTS | CEF_THINK_IN_VIEW | FXF_AT_OWNER;
    client_entity_s *gen = ClientEntity_new(type, f, origin, nullptr, 100);
    if (!gen)
        return;
    gen->radius = 100;
    gen->add_to_view = LinkedEntityUpdatePlacement;
    gen->update = WaterParticleGeneratorUpdate;
    AddEffect(owner, gen);
    client_entity_s *bubbles = ClientEntity_new(type, f, origin, nullptr, 100);
    if (!bubbles)
        return;
    bubbles->radius = 100;
    bubbles->add_to_view = LinkedEntityUpdatePlacement;
    bubbles->update = BubbleSpawner;
    VectorCopy(owner->lerp_origin, bubbles->aux_c);
    AddEffect(owner, bubbles);
}

void FXWaterParticlesEffect(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    FXWaterParticles(owner, type, flags, origin);
}

void FXCorpseRemove(clentity_s *, int type, int flags, const vec3_t origin)
{
    // The floor of 8 keeps the ring closed at low detail and the divisor of step above 0.
    const int        n = std::clamp(GetScaledCount(20), 8, 20);
    client_entity_s *h = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 600);
    if (!h)
        return;
    h->radius = 10;
    FX_Colour(0xffffffff, h->color);
    const float b = (flags & FXF_OPTION1) ? 60.0f : 120.0f;
    const byte  white[4] = {255, 255, 255, 255};
    auto        ring = [&](client_particle_s *p, float t, float speed) {
        VectorSet(p->velocity, std::cos(t) * speed, std::sin(t) * speed, 0);
        VectorSet(p->acceleration, -0.3f * p->velocity[0], -0.3f * p->velocity[1], 0);
        AddParticleToList(h, p);
    };
    const float step = 2 * float(M_PI) / float(n);
    for (int i = 0; i < n; i++) {
        client_particle_s *p = ClientParticle_new(36, white, 600);
        // Leaves the loop, not the function, so h still reaches AddEffect with the puffs it has.
        if (!p)
            break;
        p->scale = 16;
        p->d_scale = -25;
        ring(p, step * float(i), b);
    }
    byte grey[4];
    FX_Colour(0xff4f4f4f, grey);
    for (int i = 0, m = GetScaledCount(40); i < m; i++) {
        client_particle_s *p = ClientParticle_new(0 | PFL_ADDITIVE | PARTICLE_POINT, grey, 600);
        if (!p)
            break;
        p->scale = 1;
        p->d_scale = -1;
        ring(p, flrand(0, 6.2831855f), flrand(b, 2.5f * b));
    }
    AddEffect(nullptr, h);
}

void FXLeader(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ADDITIVE_PARTS, origin, nullptr,
                                          60);
    if (!e)
        return;
    VectorClear(e->origin);
    SetWordF(e, 2, 0);
    e->update = FXLeaderThink;
    e->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, e);
}

void FXFeetTrail(clentity_s *owner, int type, int flags, const vec3_t)
{
    const vec3_t zero = {0, 0, 0};
    // Each foot gets an entity of its own, since the entity's origin holds that foot's last place.
    for (int point : {2, 3}) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_ABSOLUTE_PARTS | FXF_AT_OWNER,
                                              zero, nullptr, fxcv.detail->value <= 1 ? 75 : 50);
        if (!e)
            break;
        VectorClear(e->origin);
        e->radius = 40;
        e->update = FXFeetTrailThink;
        e->add_to_view = LinkedEntityUpdatePlacement;
        e->ref_point = short(point);
        FX_Colour(0xe5007fff, e->color);
        AddEffect(owner, e);
    }
}

// The hit puffs' models: a soft puff, four small stones and a flash; the
// motes' flare in slot 6.
void PreCacheGenericModels()
{
    genfx_models[0] = FX_Model("sprites/fx/steam.sp2");
    for (int i = 1; i <= 4; i++) {
        char name[MAX_QPATH];
        Com_sprintf(name, sizeof(name), "models/debris/stone/schunk%d/tris.fm", i);
        genfx_models[i] = FX_Model(name);
    }
    genfx_models[5] = FX_Model("sprites/fx/halo.sp2");
}

void PreCacheWaterParticles()
{
    // Fills slots 0 to 5, so this one call readies the whole range up to the flare.
    PreCacheGenericModels();
    genfx_models[6] = FX_Model("sprites/lens/flare3.sp2");
}
