// The creature dispatcher: one effect row carries many creatures' small
// effects, a sub-type byte choosing each and one vector its parameter. Here
// are the dispatcher with its sub-type table and model slots, and the beams
// and missiles of the seraph guard and the mork. The byte comes from the
// server: one past the table makes nothing and is not reported, and a
// sub-type that follows its owner is never run without one.
#include "fx_meffects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t GLOW_LIT = RF_BLEND_EXTRA | RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;  // 0xc028
constexpr uint32_t GLOW_ADD = RF_BLEND_EXTRA | RF_BLEND_ADD;                             // 0xc000
constexpr uint32_t FADE = RF_BLEND_EXTRA | RF_ALPHA;                                     // 0x8020
constexpr uint32_t ADD_LIT = RF_BLEND_ADD | RF_ALPHA | RF_LIGHT_FULL;                    // 0x4028

const byte blue_light[4] = {0, 0, 255, 255};

// The slots the sub-effects name; the empty ones are never referred to, or
// wait for the sub-effects that fill them.
// clang-format off
constexpr const char *MEffectsModelNames[NUM_MEFFECTS_MODELS] = {
    "sprites/spells/spark_blue.sp2",        //  0 the mork's burst
    "sprites/fx/segment_trail.sp2",         //  1 beams and trails
    "sprites/fx/spark.sp2",                 //  2 a beam's orbiting sparks
    "sprites/fx/lightning.sp2",             //  3 lightning, first piece
    "sprites/fx/mlightning.sp2",            //  4 lightning, second piece
    "sprites/fx/mlightning.sp2",            //  5 lightning, single piece
    nullptr, nullptr, nullptr,
    "sprites/fx/cwstar.sp2",                //  9 the watcher's star
    nullptr, nullptr, nullptr,
    "sprites/fx/fire.sp2",                  // 13 the imp's burst
    "sprites/fx/impfireball.sp2",           // 14 the imp's fireball
    "sprites/fx/segment_trail_wt.sp2",      // 15 the star's trail and plasma
    nullptr,
    "sprites/fx/segment_trail_buoy.sp2",    // 17 a buoy path
    "sprites/fx/moblur.sp2",                // 18 a body's blur
    "models/monsters/assassin/dagger/tris.fm",  // 19 the assassin's dagger
    "sprites/fx/quakering.sp2",             // 20 the quake's rings
    "sprites/fx/bluestreak.sp2",            // 21 a missile's sparks
    "sprites/fx/haloblue.sp2",              // 22 a missile's glow
    "sprites/lens/halo2.sp2",               // 23 a missile's hum and hit (drawn over everything)
    "sprites/fx/core_b.sp2",                // 24 the tracking missile
    "sprites/fx/segment_trail.sp2",         // 25 its trail
    "sprites/fx/steam.sp2",                 // 26 the ssithras' burst: puffs
    "sprites/fx/steamhalf.sp2",             // 27
    "sprites/fx/segment_trail_wt.sp2",      // 28 their streaks and arrow lines
    "models/debris/stone/schunk1/tris.fm",  // 29 rubble
    "models/debris/stone/schunk2/tris.fm",  // 30
    "sprites/fx/halo.sp2",                  // 31 the burst's flash
};
// clang-format on

intptr_t &SparkAngle(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &Reach(client_entity_s *e) { return e->effect_data[0]; }
intptr_t &HumCount(client_entity_s *e) { return e->effect_data[0]; }

// A line piece of lightning; the two-piece form adds a wider, longer-lived
// glow over the first and returns that.
client_entity_s *MorkMakeLightningPiece(const vec3_t start, const vec3_t end, float radius, int lifetime, int single)
{
    const float      length = Distance(start, end);
    client_entity_s *e = ClientEntity_new(-1, FXF_FREE_MOVE, start, nullptr, lifetime);
    if (!e)
        return nullptr;
    if (single) {
        e->alpha = 2.55f;
        e->r.model = &MEffectsModels[5];
        e->r.frame = 2;
    } else {
        e->alpha = 0.95f;
        e->r.model = &MEffectsModels[3];
    }
    e->r.scale = 6.0f;
    e->r.flags |= GLOW_ADD;
    e->r.tile_count = length * 0.03125f;
    e->radius = radius;
    e->d_alpha = -4.0f;
    MSetLine(e, start, end);
    AddEffect(nullptr, e);
    if (single)
        return e;

    client_entity_s *glow = ClientEntity_new(-1, FXF_FREE_MOVE, start, nullptr, 2 * lifetime);
    if (!glow)
        return nullptr;
    glow->r.model = &MEffectsModels[4];
    glow->r.frame = irand(0, 1);
    glow->r.scale = 8.0f;
    glow->radius = radius;
    glow->r.tile_count = 1.0f;
    glow->alpha = 0.5f;
    glow->d_alpha = -1.25f;
    glow->r.flags |= GLOW_ADD;
    MSetLine(glow, start, end);
    AddEffect(nullptr, glow);
    return glow;
}

int FXMShrinkUpdate10(client_entity_s *self, clentity_s *)
{
    if (self->alpha < 0.1f || self->r.scale <= 0)
        return 0;
    self->r.scale -= 0.1f;
    return 1;
}

// Each spark circles the beam's axis at 54 degrees an update on a radius of
// 12 and leaves lightning behind it.
int FXMBeamSparkUpdate(client_entity_s *self, clentity_s *owner)
{
    SparkAngle(self) = (SparkAngle(self) + 54) % 360;
    const vec3_t angles = {self->r.angles[PITCH], self->r.angles[YAW], float(SparkAngle(self))};
    vec3_t       up;
    AngleVectors(angles, nullptr, nullptr, up);
    VectorMA(owner->current.origin, 12.0f, up, self->r.origin);
    MorkMakeLightningPiece(self->aux_a, self->r.origin, 2000, 1000, 0);
    VectorCopy(self->r.origin, self->aux_a);
    return 1;
}

client_entity_s *BeamSegment(const vec3_t from, const vec3_t to, float alpha, float scale)
{
    client_entity_s *s = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE, to, nullptr, 17);
    if (!s)
        return nullptr;
    s->radius = 2000;
    s->r.tile_count = 1.0f;
    s->alpha = alpha;
    s->r.scale = scale;
    s->r.flags |= FADE;
    s->r.model = &MEffectsModels[1];
    MSetLine(s, from, to);
    s->update = FXMShrinkUpdate10;
    return s;
}

// The beam's core lays two fading segments from where it was to where its
// owner is, with motes rising off them.
int FXMBeamUpdate(client_entity_s *self, clentity_s *owner)
{
    const float     *p = owner->lerp_origin;
    client_entity_s *a = BeamSegment(self->aux_a, p, 2.0f, 1.0f);
    if (!a)
        return 1;
    a->d_alpha = -1.0f;
    a->d_scale = -0.1f;
    AddEffect(nullptr, a);

    client_entity_s *b = BeamSegment(self->aux_a, p, 1.0f, 4.0f);
    if (!b)
        return 1;
    const byte violet[4] = {100, 75, 250, 255};
    memcpy(b->r.color, violet, 4);
    b->d_alpha = -0.6f;
    b->d_scale = -0.5f;
    AddEffect(nullptr, b);
    VectorCopy(p, self->aux_a);

    static constexpr uint32_t sprites[5] = {0, 22, 50, 31, 43};
    const int                 n = std::min(int(std::floor(float(irand(6, 9)) * self->r.scale)), 500);
    for (int i = 0; i < n; i++) {
        client_particle_s *m = ClientParticle_new(sprites[irand(0, 4)], self->r.color, 20);
        if (!m)
            break;
        m->scale = flrand(1, 2);
        m->d_scale = flrand(-1, -1.5f);
        m->color[0] = m->color[1] = m->color[2] = 255;
        m->color[3] = byte(irand(100, 200));
        m->d_alpha = flrand(-60, -42);
        m->duration = int(flrand(1500, 3000));
        VectorSet(m->acceleration, 0, 0, flrand(10, 20));
        for (float &c : m->origin)
            c = flrand(-10, 10);
        AddParticleToList(b, m);
    }
    return 1;
}

// Sub-type 0: a blue-lit core on the owner and three sparks about it.
void FXMBeam(clentity_s *owner, int type, int, const vec3_t origin, const vec3_t angles)
{
    client_entity_s *core = ClientEntity_new(type, CEF_NO_DRAW | FXF_FREE_MOVE | FXF_AT_OWNER, origin, nullptr, 20);
    if (!core)
        return;
    VectorCopy(owner->current.origin, core->r.origin);
    core->dlight = CE_DLight_new(blue_light, 150, 0);
    core->radius = 500;
    core->r.flags |= GLOW_LIT;
    core->update = FXMBeamUpdate;
    core->add_to_view = LinkedEntityUpdatePlacement;
    VectorCopy(owner->lerp_origin, core->aux_a);
    AddEffect(owner, core);
    FXMBeamUpdate(core, owner);

    for (int start : {0, 120, 240}) {
        client_entity_s *spark = ClientEntity_new(type, 0, origin, nullptr, 20);
        if (!spark)
            break;
        VectorCopy(owner->current.origin, spark->r.origin);
        spark->radius = 500;
        spark->r.scale = 0.5f;
        spark->r.model = &MEffectsModels[2];
        spark->r.flags |= GLOW_LIT;
        SparkAngle(spark) = start;
        VectorCopy(owner->lerp_origin, spark->aux_a);
        VectorCopy(angles, spark->r.angles);
        spark->update = FXMBeamSparkUpdate;
        AddEffect(owner, spark);
        FXMBeamSparkUpdate(spark, owner);
    }
}

void FXMorkMissileExplode(clentity_s *owner, int, int, const vec3_t, const vec3_t direction)
{
    FXMBurst(owner, direction, 0);
}

void FXMorkBeam2Place(client_entity_s *self, clentity_s *owner)
{
    LinkedEntityUpdatePlacement(self, owner);
    MSetLineEnd(self, self->r.origin);
}

// Sub-type 12: a beam from a fixed point to its owner, for as long as the owner's effects last.
void FXMorkBeam2(clentity_s *owner, int, int, const vec3_t, const vec3_t end)
{
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE | FXF_AT_OWNER, owner->lerp_origin, nullptr, 17);
    if (!e)
        return;
    e->radius = 1024;
    e->r.scale = 8.0f;
    e->alpha = 1.0f;
    e->r.model = &MEffectsModels[1];
    MSetLine(e, end, owner->lerp_origin);
    e->update = KeepSelfAI;
    e->add_to_view = FXMorkBeam2Place;
    AddEffect(owner, e);
}

int FXMorkMissileSparkUpdate(client_entity_s *self, clentity_s *)
{
    if (Reach(self) < 24)
        Reach(self)++;
    return 1;
}

// The sparks crackle about the missile, reaching further as it grows.
void FXMorkMissileSparkPlace(client_entity_s *self, clentity_s *owner)
{
    LinkedEntityUpdatePlacement(self, owner);
    VectorCopy(self->r.origin, self->r.prev_origin);
    for (float &c : self->direction)
        c += flrand(-1, 1);
    VectorNormalize(self->direction);
    const int reach = int(Reach(self));
    vec3_t    end;
    VectorMA(self->r.prev_origin, float(irand(reach / 4, reach)), self->direction, end);
    MSetLineEnd(self, end);
    self->r.scale = flrand(1, 2);
}

int FXMorkMissileGlowUpdate(client_entity_s *self, clentity_s *)
{
    if (self->alpha < 0.25f)
        self->alpha += 0.1f;
    if (self->r.scale < 3.0f)
        self->r.scale += 0.1f;
    if (self->dlight && self->dlight->intensity <= 200)
        self->dlight->intensity += 10;
    return 1;
}

int FXMorkMissileHumUpdate(client_entity_s *self, clentity_s *)
{
    if (self->alpha < 0.5f)
        self->alpha += 0.1f;
    if (self->r.scale < 1.0f)
        self->r.scale += 0.1f;
    if (HumCount(self) > irand(15, 20)) {
        FX_PlaySound("monsters/elflord/weld.wav", self->r.origin, 0.5f, 2);
        HumCount(self) = 0;
    }
    HumCount(self)++;
    return 1;
}

client_entity_s *MissileGrowth(clentity_s *owner, const vec3_t position, int slot, ce_update_t update)
{
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE | FXF_AT_OWNER, position, nullptr, 100);
    if (!e)
        return nullptr;
    e->alpha = 0.1f;
    e->r.scale = 0.1f;
    e->r.model = &MEffectsModels[slot];
    e->r.flags |= ADD_LIT;
    e->update = update;
    e->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, e);
    return e;
}

// Sub-type 13: crackling sparks, a growing blue glow and a humming core.
void FXMorkMissile(clentity_s *owner, int, int, const vec3_t, const vec3_t position)
{
    for (int i = 0, n = GetScaledCount(8); i < n; i++) {
        client_entity_s *s = ClientEntity_new(FX_M_EFFECTS, FXF_AT_OWNER, position, nullptr, 17);
        if (!s)
            break;
        s->radius = 1024;
        s->r.flags |= ADD_LIT;
        s->r.model = &MEffectsModels[21];
        s->alpha = 1.0f;
        s->r.scale = float(irand(0, 1));
        VectorSet(s->direction, flrand(-1, 1), flrand(-1, 1), flrand(-1, 1));
        vec3_t end;
        VectorMA(position, float(irand(4, 16)), s->direction, end);
        MSetLine(s, position, end);
        s->r.end_scale = 0.1f;
        s->update = FXMorkMissileSparkUpdate;
        s->add_to_view = FXMorkMissileSparkPlace;
        AddEffect(owner, s);
    }
    client_entity_s *glow = MissileGrowth(owner, position, 22, FXMorkMissileGlowUpdate);
    if (!glow)
        return;
    const byte pale_blue[4] = {128, 128, 255, 255};
    glow->dlight = CE_DLight_new(pale_blue, 10, 0);
    MissileGrowth(owner, position, 23, FXMorkMissileHumUpdate);
}

// Sub-type 14: a flash that swells as it fades, and the blast's sound.
void FXMorkMissileHit(clentity_s *, int, int, const vec3_t origin, const vec3_t)
{
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE | FXF_AT_OWNER, origin, nullptr, 2000);
    if (!e)
        return;
    e->r.scale = 1.0f;
    e->alpha = 0.5f;
    e->d_alpha = -1.0f;
    e->d_scale = 16.0f;
    e->r.model = &MEffectsModels[23];
    e->r.flags |= GLOW_LIT | RF_DEPTH_OFF;
    AddEffect(nullptr, e);
    FX_PlaySound("monsters/mork/ppexplode.wav", origin, 1.0f, 2);
}

int FXMorkTrackingTrailUpdate(client_entity_s *self, clentity_s *)
{
    if (self->alpha < 0.1f || self->r.scale <= 0)
        return 0;
    self->r.scale -= 0.1f;
    self->r.end_scale -= 0.1f;
    return 1;
}

// The tracking missile flickers and lays a fading trail from where its
// owner was.
int FXMorkTrackingMissileUpdate(client_entity_s *self, clentity_s *owner)
{
    const float *p = owner->prev_lerp_origin;
    self->r.scale = flrand(0.35f, 0.65f);
    client_entity_s *t = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE, p, nullptr, 17);
    if (!t)
        return 1;
    t->radius = 500;
    t->r.tile_count = 1.0f;
    t->alpha = 0.5f;
    t->r.flags |= FADE;
    t->r.model = &MEffectsModels[25];
    t->r.scale = 2.0f;
    MSetLine(t, self->aux_a, p);
    t->d_alpha = -2.5f;
    t->d_scale = 0;
    t->update = FXMorkTrackingTrailUpdate;
    AddEffect(nullptr, t);
    VectorCopy(p, self->aux_a);
    return 1;
}

// Sub-type 15: a warp flash, then a blue-lit core that trails its owner.
void FXMorkTrackingMissile(clentity_s *owner, int, int, const vec3_t origin, const vec3_t)
{
    FXHPMissileCreateWarp(owner, FX_M_EFFECTS, 0, origin);
    client_entity_s *e = ClientEntity_new(FX_M_EFFECTS, FXF_FREE_MOVE | FXF_AT_OWNER, origin, nullptr, 20);
    if (!e)
        return;
    e->dlight = CE_DLight_new(blue_light, 150, 0);
    e->radius = 500;
    e->r.scale = 1.0f;
    e->r.model = &MEffectsModels[24];
    e->r.flags |= GLOW_LIT;
    e->add_to_view = LinkedEntityUpdatePlacement;
    VectorCopy(origin, e->aux_a);
    e->update = FXMorkTrackingMissileUpdate;
    AddEffect(owner, e);
    FXMorkTrackingMissileUpdate(e, owner);
}

}  // namespace

model_s *MEffectsModels[NUM_MEFFECTS_MODELS];

// clang-format off
constexpr std::array<fx_kind_row_s, NUM_M_EFFECTS> MEffectsSubtypes = FX_KindsById<NUM_M_EFFECTS>({
    FX_Kind(FX_M_BEAM, FXMBeam, FX_OWNER_PASSING, "beam"),
    FX_Kind(FX_M_MORK_MISSILE_EXPLODE, FXMorkMissileExplode, FX_OWNER_NEEDED, "FXMorkMissileExplode"),
    FX_Kind(FX_M_IMP_FIREBALL, FXImpFireBall, FX_OWNER_PASSING, "imp fireball"),
    FX_Kind(FX_M_IMP_FIREBALL_EXPLODE, FXImpFireBallExplode, FX_OWNER_NEEDED, "ImpFireBallExplode"),
    FX_Kind(FX_M_CW_STARS, FXCWStarsSub, FX_OWNER_PASSING, "FXCWStars"),
    FX_Kind(FX_M_BUOY, FXBuoySub, FX_OWNER_NEEDED, "FXBuoy"),  // it counts its buoy's routes; without one it would last for ever
    FX_Kind(FX_M_BUOY_PATH, FXBuoyPathSub, FX_OWNER_OPTIONAL, "FXBuoyPath"),
    FX_Kind(FX_M_MOBLUR, FXMMoBlurSub, FX_OWNER_NEEDED, "FXMMoBlur"),
    FX_Kind(FX_M_ASS_DAGGER, FXAssDaggerSub, FX_OWNER_PASSING, "FXAssDagger"),
    FX_Kind(FX_M_UNDERWATER_WAKE, FXUnderWaterWakeSub, FX_OWNER_NEEDED, "FXUnderWaterWake"),
    FX_Kind(FX_M_QUAKE_RING, FXQuakeRingSub, FX_OWNER_OPTIONAL, "FXQuakeRing"),
    FX_Kind(FX_M_GROUND_ATTACK, FXGroundAttackSub, FX_OWNER_OPTIONAL, "FXGroundAttack"),
    FX_Kind(FX_M_MORK_BEAM, FXMorkBeam2, FX_OWNER_PASSING, "FXMorkBeam2"),
    FX_Kind(FX_M_MORK_MISSILE, FXMorkMissile, FX_OWNER_PASSING, "FXMorkMissile"),
    FX_Kind(FX_M_MORK_MISSILE_HIT, FXMorkMissileHit, FX_OWNER_OPTIONAL, "FXMorkMissileHit"),
    FX_Kind(FX_M_MORK_TRACKING_MISSILE, FXMorkTrackingMissile, FX_OWNER_PASSING, "FXMorkTrackingMissile"),
    FX_Kind(FX_M_MSSITHRA_EXPLODE, FXMSsithraExplodeSub, FX_OWNER_OPTIONAL, "FXMSsithraExplode"),
    FX_Kind(FX_M_MSSITHRA_ARROW, FXMSsithraArrowSub, FX_OWNER_PASSING, "FXMSsithraArrow"),
    FX_Kind(FX_M_MSSITHRA_ARROW_CHARGE, FXMSsithraArrowChargeSub, FX_OWNER_OPTIONAL, "FXMSsithraArrowCharge"),
});
// clang-format on

void MSetLine(client_entity_s *e, const vec3_t start, const vec3_t end)
{
    e->r.root_joint = SPRITE_LINE;
    VectorCopy(start, e->r.prev_origin);
    MSetLineEnd(e, end);
    e->r.end_scale = e->r.scale;
}

void MSetLineEnd(client_entity_s *e, const vec3_t end)
{
    e->r.end_x = end[0];
    e->r.prev_weight = end[1];
    e->r.end_z = end[2];
}

int FXMShrinkUpdate15(client_entity_s *self, clentity_s *)
{
    if (self->alpha < 0.1f || self->r.scale <= 0)
        return 0;
    self->r.scale -= 0.15f;
    return 1;
}

void FXMBurst(clentity_s *owner, const vec3_t direction, int slot)
{
    vec3_t fling;
    VectorScale(direction, 32, fling);
    const int n = GetScaledCount(irand(12, 16));
    for (int i = 0; i < n; i++) {
        client_entity_s *p = ClientEntity_new(FX_M_EFFECTS, 0, owner->lerp_origin, nullptr, i == n - 1 ? 500 : 1500);
        if (!p)
            break;
        p->r.model = &MEffectsModels[slot];
        p->r.scale = flrand(0.5f, 1);
        p->d_scale = -2.0f;
        p->r.flags |= GLOW_LIT;
        p->r.frame = 0;
        VectorRandomCopy(fling, p->velocity, flrand(16, 64));
        VectorSet(p->acceleration, flrand(-400, 400), flrand(-400, 400), flrand(-40, -60));
        p->d_alpha = -0.4f;
        p->radius = 20;
        AddEffect(nullptr, p);
    }
}

void PreCacheMEffects()
{
    for (int i = 0; i < NUM_MEFFECTS_MODELS; i++)
        MEffectsModels[i] = MEffectsModelNames[i] ? FX_Model(MEffectsModelNames[i]) : nullptr;
}

void FXMEffects(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    byte   sub = 0;
    vec3_t v = {0, 0, 0};
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &sub, v);
    if (sub >= NUM_M_EFFECTS)
        return;  // read whole, and nothing to show or say
    FX_StartKind(clientEffectSpawners[type], sub, owner, flags, origin, v);
}
