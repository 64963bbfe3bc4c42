// The plague ssithra's fighting: the claw swipe of its left arm, the bow on
// its right arm with its three arrows (standing, crouched and heavy, and the
// blind shots of a headless one), rising out of the water to shoot, backing
// away and lunging, and ducking or jumping aside when warned of a
// projectile; the arrows' hits, reflections and the heavy arrow's blast.
#include "m_ssithra_local.h"
#include "game/framework/g_combat.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"

#include <cmath>

namespace ssithra {

namespace {

// Turns orders into animations and the deeds of those animations into claw hits and arrows. The
// message handlers choose a sequence; the deeds then check the enemy, the bow arm and the time
// since the last shot before they act. An aimed shot goes through Launch, whose callers link the
// arrow and set its think, and from there the arrow's own touch or think frees, reflects or bursts
// it. Each bow shot sets attack_ready_time, which ssithraArrow obeys, and an evasion sets
// misc_timer, which decides how long a duck lasts.
constexpr const char *ARROW_MODEL = "models/objects/exarrow/tris.fm";
constexpr const char *ARROW_CLASS = "Ssithra_Arrow";
constexpr float       ARROW_SPEED = 450, HEAVY_SPEED = 675, REFLECT_SPEED = 225;
constexpr int         MASK_ARROW = MASK_MELEE_LINE;  // solid, window, creatures and dead creatures
// Both are seconds from launch: an ordinary arrow is freed when its time is up, a heavy one
// bursts.
constexpr float       ARROW_LIFE = 3, HEAVY_FUSE = 5;

bool Chieftain(const edict_s *self) { return self->spawnflags & SSF_CHIEFTAIN; }
bool HasBow(const edict_s *self) { return M_NodeShown(self, NODE_RIGHT_ARM); }

// Leaves height out, so an enemy on a step above or below still counts as near when ssithra_melee
// thinks of backing off.
float HorizontalDistance(const edict_s *a, const edict_s *b)
{
    const float dx = a->entstate.origin[0] - b->entstate.origin[0], dy = a->entstate.origin[1] - b->entstate.origin[1];
    return std::sqrt(dx * dx + dy * dy);
}

// Shows the hit at the arrow's place, with no option for the heavy burst and FXF_OPTION1 for an
// ordinary arrow. It is tied to no entity because the arrow itself is about to go.
void HitEffect(const edict_s *arrow, int flags)
{
    gi.CreateEffect(nullptr, FX_M_EFFECTS, flags, arrow->entstate.origin, "bv", FX_M_MSSITHRA_EXPLODE, arrow->move_dir);
}

// The set-up common to aimed, blind and reflected arrows. Owner, touch, velocity and think are
// left to the caller, and enemy stays null unless the caller sets it.
void create_ssith_arrow(edict_s *arrow)
{
    arrow->classname = const_cast<char *>(ARROW_CLASS);
    arrow->entstate.modelindex = static_cast<byte>(gi.modelindex(ARROW_MODEL));
    arrow->entstate.scale = 0.75f;
    arrow->movetype = PHYSICSTYPE_MISSILE;
    arrow->solid = SOLID_BBOX;
    arrow->clip_mask = MASK_ARROW;
    arrow->entstate.effect_flags |= EF_NODRAW_SHADOW;
    arrow->server_flags |= SVF_ALWAYS_SEND;
    arrow->enemy = nullptr;
}

// Reached from a touch or from the fuse. The blast does 16 to 24 at its centre and half that, in
// whole numbers, at its edge 64 units out: 24 falls to 12, and 17 to 8. The shooter is spared.
void ssithraArrowExplode(edict_s *self)
{
    HitEffect(self, 0);
    const int most = irand(16, 24);
    T_DamageRadius(self, self->owner, self->owner, 64, static_cast<float>(most), static_cast<float>(most / 2),
                   DMGF_SPARE_ATTACKER, MOD_CREATURE);
    G_FreeEdict(self);
}

// Replaces a reflected arrow with a new one that keeps the owner, touch and end time of the old.
// An arrow reflected one second into its three has two left, so reflections cannot prolong its
// life. The scattered direction is scaled to half the normal speed.
void make_arrow_reflect(edict_s *old, edict_s *arrow)
{
    create_ssith_arrow(arrow);
    arrow->entstate.modelindex = old->entstate.modelindex;
    VectorCopy(old->entstate.origin, arrow->entstate.origin);
    arrow->owner = old->owner;
    arrow->enemy = old->enemy;
    arrow->touch = old->touch;
    arrow->think_time = old->think_time;
    arrow->think = G_CB(G_FreeEdict);
    Create_rand_relect_vect(old->velocity, arrow->velocity);
    projectile_face_flight(arrow, false);
    VectorScale(arrow->velocity, REFLECT_SPEED, arrow->velocity);
    G_LinkMissile(arrow);
}

void ssithraArrowTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf)
{
    // The order of the tests matters: the sky takes the arrow without a hit effect, and a
    // reflecting target turns it away before the damage below is reached.
    if (surf && (surf->flags & SURF_SKY)) {
        SkyFly(self);
        return;
    }
    if (other && EntReflecting(other, true, true)) {
        make_arrow_reflect(self, G_Spawn());
        HitEffect(self, FXF_OPTION1);
        G_SetToFree(self);
        return;
    }
    if (other && other->takedamage) {
        const vec3_t up = {0, 0, 1};
        // The fraction is dropped, so the draw from 6 to 8 gives 6 or 7 and hardly ever 8. Without
        // a plane the blow is given an upward normal.
        T_Damage(other, self, self->owner, self->move_dir, self->entstate.origin, plane ? plane->normal : up,
                 static_cast<int>(flrand(6, 8)), 0, 0, MOD_CREATURE);
    }
    HitEffect(self, FXF_OPTION1);
    VectorClear(self->velocity);
    G_FreeEdict(self);
}

// The heavy arrow bursts at once on whatever it can hurt; elsewhere it
// sticks and its fuse burns a while.
void ssithraDuckArrowTouch(edict_s *self, edict_s *other, plane_s *plane, surface_s *surf)
{
    if (surf && (surf->flags & SURF_SKY)) {
        SkyFly(self);
        return;
    }
    // The burst is shown along move_dir, so from here on it faces out of the surface that was
    // struck.
    if (plane)
        VectorCopy(plane->normal, self->move_dir);
    if (other && other->takedamage) {
        ssithraArrowExplode(self);
        return;
    }
    projectile_stick(self, EF_ARROW_STUCK, G_CB(ssithraArrowExplode));
}

// Where an arrow leaves the bow, and the way it flies: the facing, or the
// enemy led at the harder skills.
void Aim(edict_s *self, const vec3_t start, float speed, vec3_t dir)
{
    // Needs an enemy; both functions that come here through Launch have checked for one.
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    if (skill->value <= 1) {
        VectorCopy(forward, dir);
        vec3_t line;
        VectorSubtract(self->enemy->entstate.origin, start, line);
        VectorNormalize(line);
        // At the easier skills the shot keeps the body's facing and takes just its rise or fall
        // from the enemy, without leading. This holds while the enemy is within about 72 degrees
        // of the facing; outside that the arrow flies straight ahead.
        if (DotProduct(dir, line) >= 0.3f)
            dir[2] = line[2];
        return;
    }
    extrapolateFiredir(self, start, speed, self->enemy, 0.3f, dir);
    // A zero direction means that no lead was found, and would leave the arrow hanging without
    // speed, so the facing is used.
    if (VectorCompare(dir, vec3_origin))
        VectorCopy(forward, dir);
}

// Returns the arrow aimed and moving but not yet linked and with no think, so the caller must do
// both. move_dir is taken from the finished velocity, as the damage and effects on a hit read it.
edict_s *Launch(edict_s *self, const vec3_t start, float speed, touchcb_t touch)
{
    edict_s *arrow = G_Spawn();
    create_ssith_arrow(arrow);
    arrow->touch = touch;
    arrow->owner = self;
    arrow->enemy = self->enemy;
    VectorCopy(start, arrow->entstate.origin);
    vec3_t dir;
    Aim(self, start, speed, dir);
    VectorScale(dir, speed, arrow->velocity);
    VectorNormalize2(arrow->velocity, arrow->move_dir);
    projectile_face_flight(arrow, true);
    return arrow;
}

void ssithraDoArrow(edict_s *self)
{
    if (!HasBow(self) || !self->enemy)
        return;
    Sound(self, SND_ARROW1, CHAN_WEAPON);
    self->monsterinfo.attack_ready_time = level.time + 0.4f;
    vec3_t forward, right, start;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    // The arrow starts 16 ahead, 4 to the left and 16 above the origin.
    VectorMA(self->entstate.origin, 16, forward, start);
    VectorMA(start, -4, right, start);
    start[2] += 16;
    edict_s *arrow = Launch(self, start, ARROW_SPEED, G_CB(ssithraArrowTouch));
    gi.CreateEffect(arrow, FX_M_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_M_MSSITHRA_ARROW, arrow->velocity);
    G_LinkMissile(arrow);
    arrow->think = G_CB(G_FreeEdict);
    arrow->think_time = level.time + ARROW_LIFE;
}

void ssithraDoDuckArrow(edict_s *self, float height)
{
    if (!HasBow(self) || !self->enemy)
        return;
    Sound(self, SND_GUNFIRE, CHAN_WEAPON);
    self->monsterinfo.attack_ready_time = level.time + 0.4f;
    // Unlike the height, which the caller gives ready to use, the forward and sideways offsets
    // grow with the creature: at scale 2 the arrow starts 24 ahead and 8 to the right.
    const float scale = self->entstate.scale;
    vec3_t      forward, right, start;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(self->entstate.origin, 12 * scale, forward, start);
    VectorMA(start, 4 * scale, right, start);
    start[2] += height;
    edict_s *arrow = Launch(self, start, HEAVY_SPEED, G_CB(ssithraDuckArrowTouch));
    // Twice the size that create_ssith_arrow gives, so it must be set after Launch.
    arrow->entstate.scale = 1.5f;
    gi.CreateEffect(arrow, FX_M_EFFECTS, FXF_AT_OWNER | FXF_OPTION1, nullptr, "bv", FX_M_MSSITHRA_ARROW,
                    arrow->velocity);
    G_LinkMissile(arrow);
    arrow->think = G_CB(ssithraArrowExplode);
    arrow->think_time = level.time + HEAVY_FUSE;
}

void ssithraJumpEvade(edict_s *self)
{
    vec3_t forward;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    // A forward leap of 200 with 300 upward. The velocity is just stored here, for the jump
    // animation to use.
    VectorScale(forward, 200, self->monsterinfo.jump_velocity);
    self->monsterinfo.jump_velocity[2] += 300;
    SetAnim(self, ANIM_FJUMP);
}

// Duck and jump chances in percent by the hit location a projectile is
// about to strike.
struct evade_s {
    int duck, jump;
};
// The index is the hit location itself, from 1 for the head to 11 for the lower right leg, so the
// order of rows must follow the hl_ values. High hits favour ducking and low ones jumping.
constexpr evade_s EvadeChances[] = {
    {20, 10},            // anything else
    {90, 0},             // head
    {70, 0},  {70, 0},   // torso
    {60, 0},  {20, 30},  // left arm, upper and lower
    {60, 0},  {20, 30},  // right arm
    {0, 50},  {0, 90},   // left leg
    {0, 50},  {0, 90},   // right leg
};

}  // namespace

// ---------------------------------------------------------------------------
// Decisions

void ssithra_melee(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    // The claw is not used in water; the order is turned into a shot, which ssithra_missile
    // handles there.
    if (ssithraCheckInWater(self)) {
        M_Order(self, GMSG_MISSILE);
        return;
    }
    monsterinfo_s &mi = self->monsterinfo;
    // The nearer the enemy, the likelier it backs away, so long as it may shoot and is not fixed.
    // With a melee range of 64 and the enemy 48 away, the draw must beat 32, an even chance; at 16
    // or less it is all but certain.
    if (!(mi.aiflags & AIF_NOMISSILE) && !Fixed(self) &&
        flrand(0, mi.melee_range) > HorizontalDistance(self, self->enemy) - 16) {
        SetAnim(self, ANIM_BACKPEDAL1);
        return;
    }
    const bool close = M_DistanceToTarget(self, self->enemy) <= 2 * mi.melee_range;
    // Within twice the melee range it strikes where it stands. A fixed one does so at any
    // distance, as the other swipe is for closing in.
    SetAnim(self, close || Fixed(self) ? ANIM_MELEEST : ANIM_MELEE1);
}

void ssithra_missile(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    if (ssithraCheckInWater(self)) {
        // In water a distant enemy is shot at right away. A near one first makes a swimming
        // ssithra rise out of the water, and otherwise starts the water shot.
        if (M_DistanceToTarget(self, self->enemy) >= self->monsterinfo.melee_range)
            ssithraArrow(self);
        else
            SetAnim(self, self->anim_id == ANIM_SWIMFORWARD1 ? ANIM_TRANSUP : ANIM_WATER_SHOOT1);
        return;
    }
    // The chance of the heavy crouched shot grows with skill. At skill 0 the draw is 0 and it
    // stays standing; at skill 1 the draw runs to 100, so an ordinary one crouches about one time
    // in five and a tough one about four in five.
    const int threshold = (self->spawnflags & SSF_TOUGH) ? 20 : 80;
    SetAnim(self, irand(0, static_cast<int>(skill->value * 100)) > threshold ? ANIM_DUCKSHOOT1 : ANIM_SHOOT1);
}

void ssithra_backup(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    if (Fixed(self))
        SetAnim(self, ANIM_DELAY);
    else if (ssithraCheckInWater(self))
        SetAnim(self, ANIM_WATER_SHOOT1);
    else
        SetAnim(self, ANIM_BACKPEDAL1);
}

void ssithra_evade(edict_s *self, qmessage_s *msg)
{
    edict_s *projectile = nullptr;
    int      location = 0;
    float    eta = 0;
    ParseMsgParms(msg, "eif", &projectile, &location, &eta);
    // A location outside the table falls back to the first row, which also serves when the message
    // gave none.
    const evade_s &chance = location >= 1 && location < static_cast<int>(std::size(EvadeChances))
                                ? EvadeChances[location]
                                : EvadeChances[0];
    // Jumping is tried first and ducking only if that fails, so the duck chance applies to what is
    // left. For a lower arm, 30 percent jump and 20 percent of the remaining 70 duck, about 14 in
    // all. A fixed one can only duck.
    if (!Fixed(self) && irand(0, 100) < chance.jump) {
        ssithraJumpEvade(self);
        return;
    }
    if (irand(0, 100) < chance.duck) {
        // The duck is to last until the projectile should have arrived; ssithraCheckUnDuck
        // compares against this time.
        self->monsterinfo.misc_timer = level.time + eta;
        ssithraCrouch(self);
    }
}

// ---------------------------------------------------------------------------
// Frame deeds

void ssithraCrouch(edict_s *self)
{
    // Lowers the top of the box to the origin so that high shots pass over, and links again to
    // make the new box count. The animation it starts is the heavy crouched shot, so it can answer
    // while it ducks.
    self->box_max[2] = 0;
    self->eye_height = -6;
    gi.linkentity(self);
    SetAnim(self, ANIM_DUCKSHOOT1);
}

void ssithraUnCrouch(edict_s *self)
{
    // Rebuilds the height from the class size and the creature's scale rather than from a saved
    // value, so it does no harm when it was not crouching. The eyes sit at 80 percent of it: a top
    // of 40 gives 32.
    self->box_max[2] = STDMaxsForClass[CID_PLAGUE_SSITHRA][2] * self->entstate.scale;
    gi.linkentity(self);
    self->eye_height = static_cast<int>(self->box_max[2] * 0.8f);
}

void ssithraCheckUnDuck(edict_s *self)
{
    SetAnim(self, LevelTimePassed(self->monsterinfo.misc_timer) ? ANIM_UNDUCK : ANIM_DUCKLOOP);
}

void ssithraSwipe(edict_s *self)
{
    // The claw sweeps from high on the left to low in front, along a thin box 4 units wide.
    const vec3_t start = {16, -16, 24}, end = {50, 0, -8}, mins = {-2, -2, -2}, maxs = {2, 2, 2};
    trace_s      tr;
    vec3_t       dir;
    edict_s     *hit = M_CheckMeleeLineHit(self, start, end, mins, maxs, &tr, dir);
    if (!hit || hit == self)
        return;
    Sound(self, SND_SWIPEHIT, CHAN_WEAPON);
    // This is the start of the swipe minus its end, 16 - 50, -16 - 0 and 24 + 8, so it points back
    // along the stroke. It must be changed together with those two points.
    vec3_t normal = {-34, -16, 32};
    VectorNormalize(normal);
    const bool chief = Chieftain(self);
    T_Damage(hit, self, self, dir, tr.endpos, normal, chief ? irand(7, 9) : irand(6, 8), chief ? 10 : 0, 0,
             MOD_CREATURE);
}

void ssithraArrow(edict_s *self)
{
    if (!self->enemy || self->enemy->health <= 0) {
        self->enemy = nullptr;
        ssithra_decide_stand(self);
        return;
    }
    // The 0.4 seconds set by the last shot must be over; a call that comes too early does nothing.
    if (!LevelTimeReached(self->monsterinfo.attack_ready_time))
        return;
    // A chieftain shoots the heavy arrow even when standing, from 80 percent of its height.
    if (Chieftain(self))
        ssithraDoDuckArrow(self, self->box_max[2] * 0.8f);
    else
        ssithraDoArrow(self);
}

// Shows the charge at the bow while the heavy shot is prepared. No arrow exists yet;
// ssithraCheckDuckArrow decides later whether one is loosed.
void ssithraStartDuckArrow(edict_s *self)
{
    const float scale = self->entstate.scale;
    vec3_t      forward, right, point;
    AngleVectors(self->entstate.angles, forward, right, nullptr);
    VectorMA(self->entstate.origin, 18 * scale, forward, point);
    VectorMA(point, 4 * scale, right, point);
    Sound(self, SND_GUNCHARGE, CHAN_WEAPON);
    gi.CreateEffect(nullptr, FX_M_EFFECTS, 0, self->entstate.origin, "bv", FX_M_MSSITHRA_ARROW_CHARGE, point);
}

void ssithraCheckDuckArrow(edict_s *self)
{
    // The enemy may have died or moved behind it during the charge, and then the shot is dropped.
    // The height of -18 suits the crouch.
    if (M_ValidTarget(self, self->enemy) && ahead(self, self->enemy))
        ssithraDoDuckArrow(self, -18);
}

// The blind shots of a headless ssithra; without its bow it has no more to
// give.
void ssithraPanicArrow(edict_s *self)
{
    if (!HasBow(self)) {
        // The kill is limited to the two headless animations; in any other, a missing bow just
        // means no shot.
        if (self->anim_id == ANIM_HEADLESS || self->anim_id == ANIM_HEADLESSLOOP)
            ssithraKillSelf(self);
        return;
    }
    Sound(self, SND_ARROW2, CHAN_WEAPON);
    self->monsterinfo.attack_ready_time = level.time + 0.4f;
    edict_s *arrow = G_Spawn();
    create_ssith_arrow(arrow);
    arrow->touch = G_CB(ssithraArrowTouch);
    arrow->owner = self;
    vec3_t angles, dir;
    // No enemy is consulted: the arrow goes where the body and its facing offset point, and its
    // enemy stays null.
    VectorAdd(self->entstate.angles, self->monsterinfo.facing_offset, angles);
    AngleVectors(angles, dir, nullptr, nullptr);
    VectorMA(self->entstate.origin, 12, dir, arrow->entstate.origin);
    VectorScale(dir, ARROW_SPEED, arrow->velocity);
    projectile_face_flight(arrow, false);
    VectorNormalize2(arrow->velocity, arrow->move_dir);
    gi.CreateEffect(arrow, FX_SSITHRA_ARROW, FXF_AT_OWNER, nullptr, "bv", 0, arrow->velocity);
    G_LinkMissile(arrow);
    arrow->think = G_CB(G_FreeEdict);
    arrow->think_time = level.time + ARROW_LIFE;
}

// The standing shot again while the enemy stays in sight and in front; a
// close one is struck or lunged at instead.
void ssithraCheckLoop(edict_s *self)
{
    edict_s *enemy = self->enemy;
    // Returning without touching the frame index lets the animation run out and so ends the
    // volley. The last test does this at random, by a chance in percent.
    if (!enemy || !visible(self, enemy) || !infront(self, enemy) ||
        irand(0, 100) < self->monsterinfo.bypass_missile_chance)
        return;
    // Both boxes are added so that the limits below measure the gap between the bodies. With
    // half-widths of 16 each, melee is ordered under 96, and from there to 160 a draw of 0 to 2
    // makes it lunge.
    const float d = M_DistanceToTarget(self, enemy), r = self->box_max[0] + enemy->box_max[0];
    if (d < r + 64) {
        M_Order(self, GMSG_MELEE);
        return;
    }
    if (d < r + 128 && irand(0, 10) < 3) {
        vec3_t &jv = self->monsterinfo.jump_velocity;
        // The leap is three times the way to the enemy plus a lift of 150: an enemy 120 ahead on
        // level ground gives 360 forward and 150 up.
        VectorSubtract(enemy->entstate.origin, self->entstate.origin, jv);
        VectorScale(jv, 3, jv);
        jv[2] += 150;
        SetAnim(self, ANIM_LUNGE);
        return;
    }
    // Steps the animation back two frames so that the shot is played again.
    self->monsterinfo.currframeindex -= 2;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ssithra_fight, G_CALLBACK(ssithraArrowExplode), G_CALLBACK(ssithraArrowTouch),
            G_CALLBACK(ssithraDuckArrowTouch), G_CALLBACK(ssithraCrouch), G_CALLBACK(ssithraUnCrouch),
            G_CALLBACK(ssithraCheckUnDuck), G_CALLBACK(ssithraSwipe), G_CALLBACK(ssithraArrow),
            G_CALLBACK(ssithraStartDuckArrow), G_CALLBACK(ssithraCheckDuckArrow), G_CALLBACK(ssithraPanicArrow),
            G_CALLBACK(ssithraCheckLoop));

}  // namespace ssithra
