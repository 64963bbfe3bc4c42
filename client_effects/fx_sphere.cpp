// The sphere of annihilation: the ball growing in the caster's hands with its
// light and trail, the glowing balls streaming from the hands into it, its
// explosion, the powered sphere's beam and the larger explosion whose sparks
// fly out on curving paths. Caster numbers come from the stream and go
// through the one checked lookup; an unknown caster counts as none.
#include "fx_sphere.h"
#include "fx_local.h"

#include "qcommon/references.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the sphere from separate entities: a hidden one that lays the trail and carries the
// light, and a visible body that follows the owner's scale. While the owner is charging, a source
// entity throws glowballs from alternate hands, and each ball steers itself towards the sphere
// kept in its extra field. The explosions and the beam are free entities whose update and
// placement functions work from times and sizes in effect_data. Several spawners call such a
// function once themselves, so the words it reads must be filled before that call. A word's
// meaning depends on the entity: 11 is the hand mode on a source and the size on a player
// explosion.
constexpr uint32_t ADDITIVE_FLAGS = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t BRIGHT_FLAGS = RF_LIGHT_FULL | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t GLOW_FLAGS = RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t BALL_FLAGS = RF_ALPHA | RF_BLEND_ADD;
constexpr int      PARTICLE_SPRITE = 31;
constexpr float    LIGHT_PER_RADIUS = 1.4285714285714286f;  // the light reaches past the glow by 1/0.7
constexpr int      REF_LHAND = 0, REF_RHAND = 1;

enum { TRAIL, BODY, GLOWBALL, CORE, FLASH, BEAM, BEAM_GLOW, SPARK, NUM_SPRITES };
model_s *sphere_models[NUM_SPRITES];

constexpr const char *SphereSprites[NUM_SPRITES] = {
    "sprites/spells/spheretrail.sp2", "sprites/spells/sphere.sp2",      "sprites/spells/glowball.sp2",
    "sprites/spells/spherecore.sp2",  "sprites/spells/sphereflash.sp2", "sprites/spells/spherebeam.sp2",
    "sprites/spells/beamglow.sp2",    "sprites/spells/spherespark.sp2",
};

const byte white[4] = {255, 255, 255, 255};

// Words of effect_data by role.
enum { END_TIME = 1, SPARK_BORN = 3, SPEED = 6, LAST_PLACED = 8, FRAMES = 10, HAND_MODE = 11, SIZE = 11 };

float Detail() { return fxcv.detail->value; }
bool  Charging(const clentity_s *owner) { return owner && (owner->current.effect_flags & EF_SPHERE_CHARGING); }
// The count and the age are kept in colour bytes of entities. The count may wrap, because only its
// lowest bit is used and 255 to 0 still goes from odd to even.
byte &BallCount(client_entity_s *source) { return source->color[1]; }
byte &Age(client_entity_s *ball) { return ball->color[0]; }
int   Word(const client_entity_s *e, int i) { return int(e->effect_data[i]); }

// The record a piece keeps in `extra`: the caster of a source, the sphere of a ball.
clentity_s *Extra(const client_entity_s *e) { return reinterpret_cast<clentity_s *>(e->extra); }

void Forward(const vec3_t angles, vec3_t forward) { AngleVectors(angles, forward, nullptr, nullptr); }

void RandomBallColour(byte c[4])
{
    c[0] = byte(irand(128, 180)), c[1] = byte(irand(128, 180)), c[2] = byte(irand(180, 255)), c[3] = 255;
}

int SphereBodyUpdate(client_entity_s *self, clentity_s *owner)
{
    const float d = Detail();
    if (owner)
        self->r.scale = owner->current.scale * (d == 0 ? 0.7f : d == 1 ? 0.85f : 1.0f);
    return 1;
}

int SphereTrailUpdate(client_entity_s *self, clentity_s *owner)
{
    if (Detail() == 0 || !owner)
        return 1;
    vec3_t p, d;
    VectorCopy(owner->lerp_origin, p);
    VectorSubtract(owner->prev_lerp_origin, p, d);
    float length = VectorNormalize(d);
    // A sphere that has not moved would give a length of 0 and the loop below would not run; the
    // added 2 makes it lay one piece.
    if (length < 0.001f)
        length += 2;
    const int life = Detail() == 1 ? 400 : 500;
    for (int n = 0; length > 0 && n < 39; n++) {
        // Clearing the two flags makes the piece visible and leaves it behind in the world. Pieces
        // lie 600 apart from the present position back towards the previous one, so a move of 1000
        // gives two; 39 is the limit.
        client_entity_s *t = ClientEntity_new(FX_SPHERE, self->flags & ~(CEF_NO_DRAW | FXF_AT_OWNER), p, nullptr, life);
        if (!t)
            break;
        t->r.model = &sphere_models[TRAIL];
        t->r.flags |= ADDITIVE_FLAGS;
        t->alpha = 0.7f;
        t->d_alpha = -1.0f;
        t->d_scale = Detail() < 1 ? -1.0f : -0.5f;
        t->radius = 70.0f;
        AddEffect(nullptr, t);
        length -= 600;
        VectorMA(p, 600, d, p);
    }
    return 1;
}

int GlowballUpdate(client_entity_s *self, clentity_s *)
{
    clentity_s *owner = Extra(self);
    // Age rises only while the sphere is charging. It is 2 after the spawner's own call, trail
    // pieces begin at 4, and at 16 the ball ends, which is 14 more updates of 50 ms, or 700 ms.
    if (Charging(owner))
        Age(self)++;
    const int        life = Detail() == 0 ? 300 : Detail() == 1 ? 400 : 500;
    client_entity_s *t = nullptr;
    if (Age(self) > 3 &&
        (t = ClientEntity_new(FX_SPHERE, self->flags & ~FXF_AT_OWNER, self->r.origin, nullptr, life))) {
        t->r.model = &sphere_models[GLOWBALL];
        t->r.flags = BALL_FLAGS;
        RandomBallColour(t->r.color);
        t->radius = 20.0f;
        t->d_scale = -1.5f;
        AddEffect(nullptr, t);
    }
    if (Age(self) > 15)
        return 0;
    // Each update keeps about 80 percent of the velocity and adds 1.59 times the distance to the
    // sphere, so the ball curves in. At rest and 100 units away, it would get a speed of 159.
    if (owner)
        for (int i = 0; i < 3; i++)
            self->velocity[i] = (self->velocity[i] * 3 + (owner->lerp_origin[i] - self->r.origin[i]) * 6) * 0.265f;
    return 1;
}

// Where a ball starts: the caster's hand in hand mode, turning from right to
// left, else just before the caster; near the source without a caster.
void BallStart(client_entity_s *source, const clentity_s *caster, vec3_t out)
{
    if (!caster) {
        for (int i = 0; i < 3; i++)
            out[i] = source->r.origin[i] + flrand(-10, 10);
        return;
    }
    vec3_t offset;
    // An even count takes the left hand and an odd one the right. The points are read without a
    // test, so the caller must have checked RefPointsValid for this caster, as
    // GlowballSourceUpdate does.
    if (Word(source, HAND_MODE)) {
        const auto &refs = *static_cast<const LERPedReferences_s *>(caster->reference_info);
        matrix3_t   m;
        Matrix3FromAngles(caster->lerp_angles, m);
        Matrix3MultByVec3(m, refs.references[(BallCount(source) & 1) ? REF_RHAND : REF_LHAND].origin, offset);
    } else {
        // The forward vector is already in the world: it is not turned again.
        Forward(caster->current.angles, offset);
        VectorScale(offset, 16.0f, offset);
    }
    VectorAdd(caster->lerp_origin, offset, out);
}

int GlowballSourceUpdate(client_entity_s *self, clentity_s *owner)
{
    clentity_s *caster = Extra(self);
    if (caster && !RefPointsValid(caster))
        return 1;
    // Charging is false for a null owner, so the code below can use owner freely. Returning 1
    // keeps the source waiting, ready for when the charging starts.
    if (!Charging(owner))
        return 1;
    const float     *p = caster ? caster->lerp_origin : self->r.origin;
    client_entity_s *b = ClientEntity_new(FX_SPHERE_GLOWBALLS,
                                          (self->flags & ~(CEF_NO_DRAW | FXF_AT_OWNER)) | FXF_FREE_MOVE, p, nullptr,
                                          50);
    if (!b)
        return 1;
    BallStart(self, caster, b->r.origin);

    const bool odd = (BallCount(self) & 1) != 0;
    vec3_t     f;
    Forward(owner->current.angles, f);
    // Odd and even balls leave on opposite sides: with the owner facing along x, even ones start
    // at about 175 and odd ones at about -175.
    b->velocity[0] = (flrand(-25, 25) + f[0] * 175) * (odd ? -1 : 1);
    b->velocity[1] = (flrand(-25, 25) + f[1] * 175) * (odd ? 1 : -1);
    b->velocity[2] = flrand(-200, 100);

    b->r.model = &sphere_models[GLOWBALL];
    b->r.flags = BALL_FLAGS;
    RandomBallColour(b->r.color);
    b->radius = 20.0f;
    Age(b) = 1;
    b->extra = reinterpret_cast<intptr_t>(owner);
    b->update = GlowballUpdate;
    AddEffect(owner, b);
    // The first update runs at once, so the ball already turns towards the sphere and does not fly
    // straight for 50 ms. It reads extra and the age, which must therefore be set first.
    GlowballUpdate(b, owner);
    // The count goes up last, because BallStart and the choice of side must both see the same
    // value.
    BallCount(self)++;
    return 1;
}

int SphereExplodeUpdate(client_entity_s *self, clentity_s *)
{
    // Time is counted in tenths of a second, and the explosion lasts size minus one of them. A
    // size of 11 gives 10 frames, or one second, with the fade at 0.5 halfway. Sizes 0 and 1
    // return before the division by frames.
    float t = float(CL().time - self->start_time) * 0.01f;
    if (WordF(self, SPEED) > 0)
        t *= WordF(self, SPEED);
    const int frames = Word(self, FRAMES) - 1;
    if (std::floor(t) >= float(frames))
        return 0;
    self->r.angles[PITCH] += 0.09817477042468103f;
    self->r.angles[YAW] += 0.11635528346628862f;
    // The radius follows the drawn scale, and the light is worked out from it, so this must come
    // before the light's intensity is set.
    self->radius = self->r.scale * 89;
    const float fade = 1 - t / float(frames);
    if (self->dlight) {
        self->dlight->intensity = self->radius * LIGHT_PER_RADIUS;
        const byte c = byte(std::clamp(255 * fade, 0.0f, 255.0f));
        self->dlight->color[0] = self->dlight->color[1] = self->dlight->color[2] = c;
    }
    self->alpha = fade;
    return 1;
}

int SpherePlayerExplodeUpdate(client_entity_s *self, clentity_s *)
{
    const int now = CL().time, end = Word(self, END_TIME);
    if (now <= end) {
        if (self->dlight)
            self->dlight->intensity = self->r.scale * 151.3f;
        return 1;
    }
    // Once the end time has passed, alpha falls by 5 a second and is gone in 0.2 s. The entity
    // itself goes with the first update more than a second after the end.
    self->d_alpha = -5.0f;
    if (self->dlight)
        self->dlight->d_intensity = -2 * self->radius;
    return now - end > 1000 ? 0 : 1;
}

void SpherePlayerExplodeSpin(client_entity_s *self, clentity_s *)
{
    // This turns by the time that has really passed, so the speed does not depend on the frame
    // rate. 50 ms gives 0.098 and 0.116 radians, the same as one update of SphereExplodeUpdate.
    // The spawner must set LAST_PLACED, or the first step would span the whole clock.
    const float dt = float(CL().time - Word(self, LAST_PLACED));
    self->r.angles[PITCH] += dt * 0.001963495408493621f;
    self->r.angles[YAW] += dt * 0.0023271056693257726f;
    self->effect_data[LAST_PLACED] = CL().time;
}

void SphereSparkPlacement(client_entity_s *self, clentity_s *)
{
    const float dt = float(CL().time - Word(self, LAST_PLACED)) * 0.001f;
    self->direction[PITCH] += dt * self->velocity2[PITCH];
    self->direction[YAW] += dt * self->velocity2[YAW];
    // The distance comes from the spark's age, 130 units a second, and not from adding up steps.
    // The position is then measured from the fixed origin along the turning direction, which bends
    // the path into a curve.
    self->radius = float(CL().time - Word(self, SPARK_BORN)) * 0.13f;
    vec3_t f;
    Forward(self->direction, f);
    VectorMA(self->origin, self->radius, f, self->r.origin);
    self->effect_data[LAST_PLACED] = CL().time;
}

int SphereSparkEnd(client_entity_s *self, clentity_s *)
{
    // Alpha is gone in 0.2 s, well within the 1000 ms before RemoveSelfAI takes over. Placement
    // goes on meanwhile, so the spark keeps moving as it fades.
    self->d_alpha = -5.0f;
    self->update_period = 1000;
    self->update = RemoveSelfAI;
    return 1;
}

// A turn rate of 90 to 180 degrees a second, either way.
float TurnRate()
{
    // Adding 90 on the side of the sign leaves out slow turns, which would look like straight
    // lines: 10 becomes 100 and -10 becomes -100.
    const float r = flrand(-90, 90);
    return r < 0 ? r - 90 : r + 90;
}

void Glow(client_entity_s *e, float radius)
{
    e->r.model = &sphere_models[BEAM_GLOW];
    e->radius = radius;
    e->r.frame = 0;
    e->r.flags |= ADDITIVE_FLAGS;
}

}  // namespace

void PreCacheSphere()
{
    for (int i = 0; i < NUM_SPRITES; i++)
        sphere_models[i] = FX_Model(SphereSprites[i]);
}

void FXSphereOfAnnihilation(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short caster = -1;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &caster);
    const int period = Detail() >= 1 ? 100 : 125;

    client_entity_s *trail = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, period);
    if (!trail)
        return;
    if (Detail() != 0) {
        const byte blue[4] = {0, 0, 255, 255};
        trail->dlight = CE_DLight_new(blue, 150, 0);
    }
    trail->update = SphereTrailUpdate;
    trail->extra = reinterpret_cast<intptr_t>(FX_EntityByNumber(caster));
    trail->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, trail);
    // Called once by hand so that the trail starts now and not one period later.
    SphereTrailUpdate(trail, owner);

    client_entity_s *body = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 100);
    if (!body)
        return;
    body->r.model = &sphere_models[BODY];
    body->r.flags |= RF_ALPHA;
    body->r.scale = owner ? owner->current.scale : 1.0f;
    body->radius = 70.0f;
    body->update = SphereBodyUpdate;
    body->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, body);
}

void FXSphereOfAnnihilationGlowballs(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    short caster = -1;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, &caster);
    const int        period = Detail() < 1 ? 250 : 100;
    client_entity_s *s = ClientEntity_new(type, uint32_t(flags) | CEF_THINK_IN_VIEW | CEF_NO_DRAW, origin, nullptr,
                                          period);
    if (!s)
        return;
    BallCount(s) = 0;
    s->update = GlowballSourceUpdate;
    s->add_to_view = LinkedEntityUpdatePlacement;
    // Without the option, balls start at the hands; with it, they start 16 units in front of the
    // caster.
    s->effect_data[HAND_MODE] = (flags & FXF_OPTION1) ? 0 : 1;
    s->extra = reinterpret_cast<intptr_t>(FX_EntityByNumber(caster));
    AddEffect(owner, s);
}

void FXSphereOfAnnihilationExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t d = {0, 0, 1};
    byte   size = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, d, &size);
    if (flags & FXF_OPTION1) {
        vec3_t at;
        VectorCopy(origin, at);
        FXClientScorchmark(at, d);
    }

    client_entity_s *core = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, origin, nullptr, 50);
    if (!core)
        return;
    core->r.scale = 0.01f;
    core->d_scale = 2.5f;
    core->r.model = &sphere_models[CORE];
    core->r.flags |= BRIGHT_FLAGS;
    core->radius = 0.89f;
    // The speed and the frame count must be in place before SphereExplodeUpdate is called below,
    // as they decide whether the explosion lives at all.
    SetWordF(core, SPEED, 1.0f);
    core->effect_data[FRAMES] = size;
    core->dlight = CE_DLight_new(white, 0.89f * LIGHT_PER_RADIUS, 0);
    core->update = SphereExplodeUpdate;
    // Too small to last a tenth of a second: it goes before it is seen.
    if (!SphereExplodeUpdate(core, nullptr)) {
        // The core has not been handed to AddEffect yet, so it must be deleted here. A size of 1
        // ends up here, as it leaves 0 frames.
        ClientEntity_delete(core, nullptr);
        return;
    }
    AddEffect(nullptr, core);

    for (int i = GetScaledCount(40); i > 0; i--) {
        client_particle_s *p = ClientParticle_new(PARTICLE_SPRITE, white, 600);
        if (!p)
            break;
        // The push along d equals the random range, so for a d straight up the vertical speed lies
        // between 0 and 280 and no particle goes down.
        for (int k = 0; k < 3; k++)
            p->velocity[k] = d[k] * 140 + flrand(-140, 140);
        p->scale = flrand(16, 32);
        AddParticleToList(core, p);
    }
}

void FXSphereOfAnnihilationPower(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t d = {1, 0, 0};
    byte   size = 0, length_byte = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, d, &size, &length_byte);
    const float length = float(length_byte) * 8;
    vec3_t      angles, f, r, u, end;
    vectoangles(d, angles);
    angles[PITCH] = -angles[PITCH];
    AngleVectors(angles, f, r, u);
    VectorMA(origin, length, f, end);

    // The glow and the beam swing out sideways and back.
    const float      side = (flags & FXF_OPTION3) ? -1.0f : 1.0f;
    client_entity_s *glow = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, origin, nullptr, 500);
    if (!glow)
        return;
    Glow(glow, 128.0f);
    glow->d_alpha = -4.0f;
    glow->r.scale = 0.25f;
    glow->d_scale = -0.5f;
    VectorScale(r, 128 * side, glow->velocity);
    // The sideways speed of 128 is cut by 320 a second: it is down to 64 after 200 ms, when the
    // beam ends. The beam copies both vectors, so the two move together.
    VectorScale(r, -320 * side, glow->acceleration);
    AddEffect(nullptr, glow);

    client_entity_s *beam = ClientEntity_new(-1, FXF_FREE_MOVE, origin, nullptr, 200);
    if (!beam)
        return;
    beam->r.model = &sphere_models[BEAM];
    beam->r.root_joint = SPRITE_LINE;
    beam->r.flags |= GLOW_FLAGS;
    beam->r.scale = 6.0f * float(size) - 18;
    beam->radius = 256.0f;
    beam->alpha = 0.95f;
    beam->d_alpha = -5.0f;
    VectorCopy(origin, beam->r.prev_origin);
    // A line sprite takes its start from prev_origin and its end from these three fields, with
    // prev_weight holding the y value.
    beam->r.end_x = end[0], beam->r.prev_weight = end[1], beam->r.end_z = end[2];
    VectorCopy(glow->velocity, beam->velocity);
    VectorCopy(glow->acceleration, beam->acceleration);
    AddEffect(nullptr, beam);

    const float spread = 0.4f * float(size);
    // A larger size gives more particles and a wider scatter: size 5 makes 37 before scaling, up
    // to 2 units off the axis each way.
    for (int i = GetScaledCount(int(float(size) * 2.5f + 25)); i > 0; i--) {
        client_particle_s *p = ClientParticle_new(PARTICLE_SPRITE, white, 666);
        if (!p)
            break;
        p->scale = (flrand(8, 24) + 2 * float(size)) * 0.4f;
        p->acceleration[2] = 0;
        // From a full 255 the alpha is used up in about 332 ms, half of the particle's life.
        p->d_alpha = -768;
        VectorScale(f, flrand(0, length), p->origin);
        VectorMA(p->origin, flrand(-spread, spread), r, p->origin);
        VectorMA(p->origin, flrand(-spread, spread), u, p->origin);
        VectorScale(r, flrand(-15, 15), p->velocity);
        VectorMA(p->velocity, flrand(-15, 15), u, p->velocity);
        AddParticleToList(glow, p);
    }

    if (flags & FXF_OPTION1) {
        client_entity_s *e = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, end, nullptr, 500);
        if (!e)
            return;
        Glow(e, 128.0f);
        e->r.scale = 1.0f;
        e->d_scale = 1.0f;
        e->d_alpha = -2.0f;
        AddEffect(nullptr, e);
    }
}

void FXSpherePlayerExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t d = {0, 0, 1};
    byte   size = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, d, &size);
    // The growing phase, in milliseconds, is shared by the core and the sparks so that they start
    // to fade together; size 4 gives 500.
    const int now = CL().time, grow = (int(size) + 1) * 100;

    client_entity_s *core = ClientEntity_new(type, uint32_t(flags) | CEF_ADDITIVE_PARTS, origin, nullptr, 50);
    if (!core)
        return;
    core->r.scale = 0.01f;
    core->alpha = 1.0f;
    core->d_alpha = 0;
    core->d_scale = 1.5f;
    core->r.model = &sphere_models[CORE];
    core->r.flags |= BRIGHT_FLAGS;
    core->effect_data[SIZE] = size;
    core->radius = 14.0f * float(size) + 48;
    core->dlight = CE_DLight_new(white, core->radius * LIGHT_PER_RADIUS, 0);
    core->add_to_view = SpherePlayerExplodeSpin;
    core->update = SpherePlayerExplodeUpdate;
    core->update_period = grow;
    core->effect_data[END_TIME] = now + grow;
    core->effect_data[LAST_PLACED] = now;
    AddEffect(nullptr, core);
    // Sets the light from the tiny starting scale at once, about 1.5, in place of the full radius
    // it was created with. It needs END_TIME, or it would take the growing phase for over.
    SpherePlayerExplodeUpdate(core, nullptr);

    for (int i = GetScaledCount(40); i > 0; i--) {
        client_entity_s *s = ClientEntity_new(type, uint32_t(flags) & ~FXF_AT_OWNER, origin, nullptr, 5000);
        if (!s)
            break;
        s->alpha = 1.0f;
        s->d_alpha = 0;
        s->r.scale = 1.0f;
        s->d_scale = 3.0f;
        s->r.model = &sphere_models[SPARK];
        s->r.flags |= BRIGHT_FLAGS;
        s->add_to_view = SphereSparkPlacement;
        s->update = SphereSparkEnd;
        s->effect_data[SPARK_BORN] = s->effect_data[LAST_PLACED] = now;
        // This replaces the first update time, so SphereSparkEnd comes exactly when the growing
        // phase ends. The 5000 ms given above would let the sparks fly on long after the core.
        s->next_think_time = now + grow;
        VectorSet(s->direction, flrand(0, 360), flrand(0, 360), 0);
        s->velocity2[YAW] = TurnRate();
        s->velocity2[PITCH] = TurnRate();
        AddEffect(nullptr, s);
    }

    client_entity_s *flash = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 250);
    if (!flash)
        return;
    flash->radius = 128.0f;
    flash->d_alpha = -4.0f;
    flash->r.scale = 1.0f;
    // The scale falls from 1 to 0 in the 250 ms that the flash lasts.
    flash->d_scale = -4.0f;
    flash->r.model = &sphere_models[FLASH];
    flash->r.flags |= ADDITIVE_FLAGS;
    flash->r.frame = 1;
    AddEffect(nullptr, flash);
}
