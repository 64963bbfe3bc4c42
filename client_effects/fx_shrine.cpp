// The shrines' blessings as they play around the player (mana, breath,
// light, reflection, armour, health lightning, staff, ghost, speed and
// power-up), each a short countdown riding the player, and the shrine's own
// sparkling ball with its burst. A kind byte from the stream outside the
// ball table shows nothing.
#include "fx_shrine.h"
#include "fx_local.h"

#include <cmath>

namespace {

// Plays the blessings that have a row in one table through hidden holder entities.
// FXShrineBlessing builds a holder from its row, and BlessingUpdate counts it down and calls the
// row's particle function and then its step function. These share the holder's effect_data words,
// 11 for the countdown, 7 for a height and 2 for an angle, so the spawner must fill them before
// the first update. Light and ghost have spawners of their own and show the halo sprite. The ball
// and its burst pass BallPlace first and then share BallParticles; the ball keeps its kind in word
// 11 instead of a count.
constexpr uint32_t ADDITIVE = RF_ALPHA | RF_BLEND_ADD | RF_BLEND_EXTRA;
constexpr uint32_t GLOWING = ADDITIVE | RF_LIGHT_FULL;
constexpr float    TWO_PI = 6.283185307179586f;
constexpr int      NUM_KINDS = 12;

enum { LENS_HALO, HALO, NUM_SHRINE };
// PreCacheShrine fills these slots. Effects store the address of a slot, not the pointer in it, so
// the enum and ShrineModels must keep the same order.
model_s *shrine_models[NUM_SHRINE];

constexpr const char *ShrineModels[NUM_SHRINE] = {"sprites/lens/halo1.sp2", "sprites/fx/halo.sp2"};

constexpr short BallSprites[NUM_KINDS][2] = {{52, 24}, {33, 31}, {23, 27}, {0, 51},  {33, 33}, {48, 42},
                                             {34, 34}, {38, 49}, {49, 44}, {37, 35}, {27, 22}, {26, 26}};

const byte white[4] = {255, 255, 255, 255};

// The holders' words.
intptr_t &UpdatesLeft(client_entity_s *e) { return e->effect_data[11]; }
float     Height(const client_entity_s *e) { return WordF(e, 7); }
float     Angle(const client_entity_s *e) { return WordF(e, 2); }
intptr_t &Count(client_entity_s *e) { return e->effect_data[3]; }
intptr_t &Life(client_entity_s *e) { return e->effect_data[0]; }

// Makes a particle with its acceleration cleared, so that nothing pulls it unless the caller says
// so. The result is null when no particle can be had, and the callers then stop adding.
client_particle_s *Still(uint32_t type, const byte colour[4], int life)
{
    client_particle_s *p = ClientParticle_new(type, colour, life);
    if (!p)
        return nullptr;
    VectorClear(p->acceleration);
    return p;
}

void RandomDirection(vec3_t out)
{
    VectorSet(out, flrand(-1, 1), flrand(-1, 1), flrand(-1, 1));
    VectorNormalize(out);
}

// Quickly swelling specks about the player.
void Sparkle(client_entity_s *self)
{
    for (int i = 0, n = irand(3, 7); i < n; i++) {
        client_particle_s *p = Still(22, white, 280);
        if (!p)
            break;
        VectorSet(p->origin, flrand(-12, 12), flrand(-12, 12), flrand(-30, 30));
        p->scale = 0.3f;
        p->d_scale = flrand(40, 60);
        AddParticleToList(self, p);
    }
}

// Each blessing's particles for an update that makes them (n updates left).
void ManaParticles(client_entity_s *self, int)
{
    for (int i = 0, n = GetScaledCount(16); i < n; i++) {
        vec3_t d;
        RandomDirection(d);
        VectorScale(d, 100, d);
        client_particle_s *p = ClientParticle_new((i & 1) ? 33 : 31, white, 500);
        if (!p)
            break;
        VectorCopy(d, p->origin);
        p->origin[2] += 32;
        VectorScale(d, -0.125f, p->velocity);
        // The inward speed is only 12.5 at the start, but the pull of 800 soon outweighs it and
        // the particle rushes in. The centre lies 32 above the holder, as the lift goes into the
        // origin alone.
        VectorScale(d, -8, p->acceleration);
        p->scale = 20;
        p->d_scale = -30;
        p->color[3] = 1;
        p->d_alpha = 400;
        AddParticleToList(self, p);
    }
}

void BreathParticles(client_entity_s *self, int)
{
    byte c[4];
    FX_Colour(0xffffff40, c);
    for (int i = 0, n = GetScaledCount(15); i < n; i++) {
        // The small third part keeps the vector from being zero, which has no direction, should
        // both random parts come out as 0. The height itself is replaced by -30 below.
        vec3_t h = {flrand(-1, 1), flrand(-1, 1), 0.01f};
        VectorNormalize(h);
        const float        spread = flrand(1, 20);
        client_particle_s *p = ClientParticle_new(26, c, 450);
        if (!p)
            break;
        VectorSet(p->origin, h[0] * spread, h[1] * spread, -30);
        VectorSet(p->velocity, 0, 0, flrand(10, 40));
        VectorSet(p->acceleration, 0, 0, flrand(300, 1000));
        p->scale = 8;
        AddParticleToList(self, p);
    }
}

// Draws two level rings of radius 20, one at the height and one at its mirror image. The row gives
// 35 drawing updates, with 59 down to 25 left, while ReflectEvery lifts the height from -35 to 33,
// so the rings pass through each other.
void ReflectParticles(client_entity_s *self, int)
{
    const int   c = GetScaledCount(3);
    const float f = 6.28f / float(c), h = Height(self);
    for (int k = 1; k <= c; k++) {
        const float a = Angle(self) + float(k) * f;
        for (float z : {h, -h}) {
            client_particle_s *p = Still(31, white, 450);
            if (!p)
                break;
            VectorSet(p->origin, std::cos(a) * 20, std::sin(a) * 20, z);
            p->scale = 16;
            AddParticleToList(self, p);
        }
    }
    Sparkle(self);
}

void ReflectEvery(client_entity_s *self, int)
{
    SetWordF(self, 7, Height(self) + 2.0f);
    SetWordF(self, 2, Angle(self) + 0.15f);
}

void ArmorParticles(client_entity_s *self, int)
{
    const uint32_t sprite = (self->flags & FXF_OPTION1) ? 55 : 53;  // gold or silver
    for (int i = 0, n = GetScaledCount(30); i < n; i++) {
        client_particle_s *p = Still(sprite, white, 500);
        if (!p)
            break;
        RandomDirection(p->origin);
        VectorScale(p->origin, 35, p->origin);
        p->scale = 30;
        p->d_scale = -60;
        p->color[3] = 1;
        p->d_alpha = 400;
        AddParticleToList(self, p);
    }
}

void StaffParticles(client_entity_s *self, int n)
{
    // The radius grows as the count falls: 29 left gives 0.9, and the last drawing update, with 9
    // left, gives 19.1. Meanwhile the height goes from -30 to 30, so one ring widens going up and
    // its mirror widens going down.
    const float r = float(30 - n) * 0.9090909f, h = Height(self);
    const int   m = GetScaledCount(int(Count(self)));
    const float step = TWO_PI / float(m);
    for (float z : {h, -h})
        for (int k = 0; float(k) * step < TWO_PI; k++) {
            const float        a = float(k) * step;
            const uint32_t     sprite = (self->flags & FXF_OPTION1) ? uint32_t(irand(58, 60)) : 31;
            client_particle_s *p = Still(sprite, self->r.color, int(Life(self)));
            if (!p)
                break;
            VectorSet(p->origin, std::cos(a) * r, std::sin(a) * r, z);
            p->scale = 16;
            p->color[3] = 118;
            AddParticleToList(self, p);
        }
}

void StaffEvery(client_entity_s *self, int)
{
    // White turns yellow, then orange.
    self->r.color[1] = byte(self->r.color[1] > 11 ? self->r.color[1] - 11 : 0);
    // The test before the subtraction stops the byte from wrapping round to a bright value. From
    // 255, blue reaches 0 on the twelfth update, when green still stands at 123.
    self->r.color[2] = byte(self->r.color[2] > 22 ? self->r.color[2] - 22 : 0);
    SetWordF(self, 7, Height(self) + 3.0f);
}

void SpeedParticles(client_entity_s *self, int n)
{
    const int   count = GetScaledCount(20);
    const float step = 6.28f / float(count);
    for (int k = 0; k < count; k++) {
        client_particle_s *p = Still(26, self->r.color, 380);
        if (!p)
            break;
        // The ring stands upright, since the pitch runs through the circle while the yaw is
        // shared. The step of 0.25 below turns this hoop about the vertical from update to update.
        const vec3_t angles = {float(k) * step, Angle(self), 0};
        DirFromAngles(angles, p->origin);
        VectorScale(p->origin, 31, p->origin);
        p->scale = 7.0f;
        // Over the last 17 updates alpha follows the count, from 238 down to 14. Before that the
        // colour's own 255 stands; from 19 upwards the product would no longer fit a byte.
        if (n <= 17)
            p->color[3] = byte(n * 14);
        AddParticleToList(self, p);
    }
    SetWordF(self, 2, Angle(self) + 0.25f);
    if (n > 10)
        Sparkle(self);
}

void PowerUpParticles(client_entity_s *self, int)
{
    const int   n = GetScaledCount(22);
    const float step = 6.28f / float(n), h = Height(self);
    for (int k = 0; k < n; k++) {
        const float        a = float(k) * step;
        client_particle_s *p = Still(33, white, 350);
        if (!p)
            break;
        VectorSet(p->origin, std::cos(a) * 6, std::sin(a) * 6, h);
        VectorSet(p->velocity, std::cos(a) * 150, std::sin(a) * 150, 0);
        p->scale = 12;
        AddParticleToList(self, p);
    }
    Sparkle(self);
}

void PowerUpEvery(client_entity_s *self, int) { SetWordF(self, 7, Height(self) + 6.0f); }

// One forked bolt, a random walk of particles down from `start` to `floor`,
// relative to the holder.
void FXLightningSplit(client_entity_s *self, const vec3_t start, vec3_t v, int odds, float floor)
{
    vec3_t p;
    VectorCopy(start, p);
    // The floor doubles as a mark: -30 is the full depth and gives bright, thick particles. It is
    // handed on unchanged, so the exact comparison holds, and a branch that inherits it counts as
    // a main path too.
    const bool main_path = floor == -30.0f;
    // The walk ends because v[2] is never changed and is copied into the branches, so a caller
    // must pass a negative value. At -0.5 a step, the way from 70 to -30 takes 200 particles.
    while (p[2] > floor) {
        client_particle_s *part =
            Still(24, white, main_path ? int(float(self->update_period) * 0.8333333333333334f) : self->update_period);
        if (!part)
            return;
        VectorCopy(p, part->origin);
        part->scale = main_path ? 1.2f : 0.5f;
        part->color[3] = main_path ? 255 : 108;
        AddParticleToList(self, part);

        // From 60, about one step in sixty forks. Each fork adds 5 to the odds, and past 125 the
        // jump to 100000 all but ends the forking. The branch gets its own copy, so its forks do
        // not slow this path.
        if (irand(0, odds) == 0) {
            v[1] = flrand(-1.3f, 1.3f);
            v[0] = flrand(-1.3f, 1.3f);
            odds += 5;
            if (odds > 125)
                odds = 100000;
            vec3_t branch = {-v[0], -v[1], v[2]};
            // The branch usually stops 25 below the start of this path, not below the fork, so a
            // fork lower than that draws nothing. About one branch in six runs on to this path's
            // own floor.
            FXLightningSplit(self, p, branch, odds, irand(0, 5) ? start[2] - 25 : floor);
        } else {
            v[0] += flrand(-0.15f, 0.15f);
            v[1] += flrand(-0.15f, 0.15f);
            for (int i : {1, 0}) {
                if (v[i] > 0.3f)
                    v[i] -= 0.15f;
                else if (v[i] < -0.3f)
                    v[i] += 0.15f;
            }
        }
        VectorAdd(p, v, p);
    }
}

void FXCreateLightning(client_entity_s *self, clentity_s *owner)
{
    const int b = FX_RefSoft() ? 1 : irand(2, 3);
    for (int i = 0; i < b; i++) {
        const float  a = float(i) * TWO_PI / float(b);
        const vec3_t start = {std::cos(a) * 20, std::sin(a) * 20, Height(self)};
        vec3_t       v = {flrand(-0.15f, 0.15f), flrand(-0.15f, 0.15f), -0.5f};
        FXLightningSplit(self, start, v, 60, -30);
    }
    // The next strike starts 5 lower; the eight strikes go from 70 down to 35.
    SetWordF(self, 7, Height(self) - 5.0f);
    if (owner && owner->current.entity_number == CL().playernum + 1) {
        if (fxi.Activate_Screen_Flash)
            fxi.Activate_Screen_Flash(int(0x80ffd0c0));
        if (fxi.Activate_Screen_Shake)
            fxi.Activate_Screen_Shake(4.0f, 800.0f, float(CL().time), 7);
    }
}

struct blessing_s {
    int      type;
    uint32_t extra;
    int      period, updates, threshold;
    void (*particles)(client_entity_s *, int);  // while the count is above the threshold
    void (*every)(client_entity_s *, int);
    float height;  // starting height word
};

constexpr uint32_t HIDDEN = CEF_NO_DRAW, HIDDEN_ADD = CEF_NO_DRAW | CEF_ADDITIVE_PARTS;
constexpr int      SHRINE_HEALTH = 99, SHRINE_STAFF = 100;

// The threshold stops the drawing early so that the last particles can play out. Mana draws for
// the last time with 5 left and ends five updates of 100 ms later, which is the 500 ms those
// particles live.
constexpr blessing_s Blessings[] = {
    {94, HIDDEN_ADD, 100, 17, 4, ManaParticles, nullptr, 0},
    {95, HIDDEN, 50, 40, 10, BreathParticles, nullptr, 0},
    {97, HIDDEN_ADD, 25, 60, 24, ReflectParticles, ReflectEvery, -35},
    {98, HIDDEN_ADD, 100, 18, 4, ArmorParticles, nullptr, 0},
    {SHRINE_HEALTH, HIDDEN_ADD, 120, 8, 0, nullptr, nullptr, 70},
    {SHRINE_STAFF, HIDDEN_ADD, 50, 30, 8, StaffParticles, StaffEvery, -30},
    {102, HIDDEN, 30, 50, 0, SpeedParticles, nullptr, 0},
    {103, HIDDEN_ADD, 75, 38, 24, PowerUpParticles, PowerUpEvery, -30},
};

const blessing_s *BlessingOf(int type)
{
    for (const blessing_s &b : Blessings)
        if (b.type == type)
            return &b;
    return nullptr;
}

int BlessingUpdate(client_entity_s *self, clentity_s *owner)
{
    const blessing_s *b = BlessingOf(self->effect_id);
    // The test itself lowers the count, so the functions below see what is left after this update.
    // The update that finds 1 ends the holder: 17 updates give 16 that work.
    if (!b || UpdatesLeft(self)-- <= 1)
        return 0;
    const int n = int(UpdatesLeft(self));
    if (b->type == SHRINE_HEALTH) {
        FXCreateLightning(self, owner);
        // The strike comes first because its particles take their life from the period still in
        // force. The new period is the wait for the next strike: 100 ms with 7 left, anything from
        // 100 to 700 with 1 left.
        self->update_period = int(flrand(1, float(8 - n)) * 100);
        return 1;
    }
    // Particles go before the step, so that the first ring appears at the row's starting height.
    if (n > b->threshold && b->particles)
        b->particles(self, n);
    if (b->every)
        b->every(self, n);
    return 1;
}

}  // namespace

// Every blessing with a countdown, by its row.
void FXShrineBlessing(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    const blessing_s *b = BlessingOf(type);
    if (!b)
        return;
    client_entity_s *h = ClientEntity_new(type, uint32_t(flags) | b->extra, origin, nullptr, b->period);
    if (!h)
        return;
    h->add_to_view = LinkedEntityUpdatePlacement;
    h->update = BlessingUpdate;
    UpdatesLeft(h) = b->updates;
    SetWordF(h, 7, b->height);
    SetWordF(h, 2, 0);
    if (type == SHRINE_STAFF) {
        const float detail = fxcv.detail->value;
        Count(h) = detail < 1 ? 3 : detail < 2 ? 4 : 6;
        Life(h) = detail < 1 ? 1500 : detail < 2 ? 1900 : 2400;
    } else if (type == 102) {
        const byte c[4] = {64, 64, 96, 255};
        std::memcpy(h->r.color, c, 4);
    }
    AddEffect(owner, h);
    // The first strike comes at once instead of after a period, and needs the height word filled
    // above.
    if (type == SHRINE_HEALTH)
        FXCreateLightning(h, owner);
}

namespace {

// The count starts at 2, so the first update, at 300 ms, turns the rise into a fade and the second
// ends the ghost. Alpha climbs from 0.1 to about 0.4, then sinks to about 0.27.
int GhostFade(client_entity_s *self, clentity_s *)
{
    if (UpdatesLeft(self)-- <= 1)
        return 0;
    self->d_alpha = -0.45f;
    self->d_scale = -1.0f;
    return 1;
}

int GhostUpdate(client_entity_s *self, clentity_s *owner)
{
    if (UpdatesLeft(self)-- <= 1)
        return 0;
    // The limit is drawn again at each test, which gives at least three ghosts and at most five.
    for (int made = 0; made < irand(3, 5); made++) {
        const vec3_t     offset = {flrand(-20, 20), flrand(-20, 20), flrand(-30, 40)};
        client_entity_s *g = ClientEntity_new(FX_SHRINE_GHOST, FXF_AT_OWNER, offset, nullptr, 300);
        if (!g)
            break;
        g->r.model = &shrine_models[LENS_HALO];
        g->r.flags |= GLOWING;
        UpdatesLeft(g) = 2;
        g->add_to_view = OffsetLinkedEntityUpdatePlacement;
        g->d_scale = flrand(0.5f, 2);
        g->r.scale = 0.1f;
        g->alpha = 0.1f;
        g->d_alpha = 1.0f;
        g->update = GhostFade;
        AddEffect(owner, g);
    }
    return 1;
}

// The ball's place in front of the shrine, or false for a kind it lacks.
bool BallPlace(const vec3_t origin, const vec3_t dir, int kind, vec3_t out)
{
    // The kind indexes BallSprites later without another test, so it is checked here before
    // anything is created.
    if (kind < 0 || kind >= NUM_KINDS) {
        FX_DevPrintf("Shrine ball of kind %d refused\n", kind);
        return false;
    }
    VectorSet(out, origin[0] + dir[0] * 25, origin[1] + dir[1] * 25, origin[2] - 10);
    return true;
}

int BallSprite(int kind) { return kind == 7 ? irand(31, 34) : BallSprites[kind][irand(0, 1)]; }

void BallParticles(client_entity_s *self, int kind, int count, int life, float slowing, bool tint_26)
{
    for (int i = 0; i < count; i++) {
        const int sprite = BallSprite(kind);
        byte      c[4];
        FX_Colour(tint_26 && sprite == 26 ? 0xffffff40 : 0xffffffff, c);
        uint32_t   type = uint32_t(sprite);
        const bool plain = sprite == 23 || sprite == 27 || (tint_26 && sprite == 26);
        if (!plain)
            type |= PFL_ADDITIVE;
        client_particle_s *p = ClientParticle_new(type, c, life);
        if (!p)
            break;
        const vec3_t angles = {flrand(0, 360), flrand(0, 360), 0};
        vec3_t       f;
        AngleVectors(angles, f, nullptr, nullptr);
        VectorScale(f, 40, p->velocity);
        // The pull works against the motion. With slowing 1 the speed of 40 is used up in just the
        // sparkle's 1000 ms; the burst's 0.7 leaves about 8 after its 1150 ms.
        VectorScale(f, -40 * slowing, p->acceleration);
        p->scale = 10;
        p->d_scale = -5;
        p->color[3] = 245;
        AddParticleToList(self, p);
    }
}

int BallSparkle(client_entity_s *self, clentity_s *)
{
    // Word 11 is the kind here and is not counted down. The function returns 1 each time, so the
    // ball does not end itself; after the first 20 ms it sparkles every 150 ms.
    BallParticles(self, int(UpdatesLeft(self)), GetScaledCount(4), 1000, 1.0f, true);
    self->update_period = 150;
    return 1;
}

}  // namespace

void PreCacheShrine()
{
    for (int i = 0; i < NUM_SHRINE; i++)
        shrine_models[i] = FX_Model(ShrineModels[i]);
}

// The game sends it with a byte that nothing uses; reading the byte keeps
// the stream in step.
void FXShrinePlayerEffect(clentity_s *owner, int type, int flags, const vec3_t)
{
    DummyEffectParams(owner, flags, type);
}

void FXShrineLightEffect(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *halo = ClientEntity_new(type, uint32_t(flags), origin, nullptr, 2000);
    if (!halo)
        return;
    halo->r.model = &shrine_models[LENS_HALO];
    halo->r.flags |= GLOWING;
    halo->r.scale = 0.1f;
    halo->d_scale = 5.0f;
    // The halo has no update function and plays by its rates alone: in 2000 ms alpha falls from 1
    // to 0.1 and the scale grows from 0.1 to 10.1.
    halo->alpha = 1.0f;
    halo->d_alpha = -0.45f;
    halo->add_to_view = LinkedEntityUpdatePlacement;
    AddEffect(owner, halo);
}

void FXShrineGhostEffect(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    client_entity_s *h = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW, origin, nullptr, 70);
    if (!h)
        return;
    UpdatesLeft(h) = 20;
    h->update = GhostUpdate;
    AddEffect(owner, h);
}

void FXShrineBall(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 0};
    byte   kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &kind);
    vec3_t at;
    if (!BallPlace(origin, dir, kind, at))
        return;
    client_entity_s *ball = ClientEntity_new(type, uint32_t(flags) | CEF_NO_DRAW | CEF_THINK_IN_VIEW, at, nullptr, 20);
    if (!ball)
        return;
    ball->radius = 100;
    UpdatesLeft(ball) = kind;  // the kind, in the same word
    ball->update = BallSparkle;
    AddEffect(owner, ball);
}

void FXShrineBallExplode(clentity_s *owner, int type, int flags, const vec3_t origin)
{
    vec3_t dir = {0, 0, 0};
    byte   kind = 0;
    FX_GetEffect(owner, flags, clientEffectSpawners[type].format, dir, &kind);
    vec3_t at;
    if (!BallPlace(origin, dir, kind, at))
        return;
    client_entity_s *holder = ClientEntity_new(type, uint32_t(flags) | CEF_NEEDS_OWNER | CEF_NO_DRAW, at, nullptr,
                                               1200);
    if (!holder)
        return;
    holder->radius = 100;
    AddEffect(owner, holder);
    BallParticles(holder, kind, GetScaledCount(20), 1150, 0.7f, false);

    client_entity_s *flash = ClientEntity_new(-1, uint32_t(flags), at, nullptr, 250);
    if (!flash)
        return;
    flash->radius = 64;
    flash->r.scale = 1.0f;
    // The scale falls from 1 by 4 a second and so reaches 0 just as the 250 ms are over, with
    // alpha dropping at the same rate. Without an owner the flash stays where the burst was.
    flash->d_alpha = -4.0f;
    flash->d_scale = -4.0f;
    flash->r.model = &shrine_models[HALO];
    flash->r.flags |= ADDITIVE;
    flash->r.frame = 1;
    AddEffect(nullptr, flash);
}
