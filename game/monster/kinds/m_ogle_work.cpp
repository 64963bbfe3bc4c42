// The ogle at work: the blows of its tools, pushing its gang's cart, resting
// and wiping its brow, the song its gang sings, and the mood that turns it
// on an overseer grown weak.
#include "m_ogle_local.h"
#include "game/save/g_callback_list.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

namespace ogle {

namespace {

constexpr float REST_EVERY = 45;      // seconds of work at least between two rests
constexpr int   OVERSEER_WEAK = 124;  // an overseer this hurt is turned on
constexpr float CART_REACH = 64;      // how far ahead a cart is pushed from
constexpr int   MASK_CART = MASK_MONSTERSOLID;

// The test is a span of ids, so the rest animations between these two must stay side by side in
// the enum, with no working move among them. ogle_pause leaves the choice of the next move to
// ogle_rest while this holds.
bool Resting(const edict_s *self) { return self->anim_id >= ANIM_REST1_TRANS && self->anim_id <= ANIM_REST3_WIPE; }

// Takes null and freed slots, so ogle_mood_think can pass on whatever M_OgleOverseer returned. The
// class is checked as well, since a freed slot can be given to another entity.
bool LivingOverseer(const edict_s *e) { return e && e->in_use && e->health > 0 && e->class_id == CID_SERAPH_OVERLORD; }

// The song's steps: who sings (the chorus or the lead), what, and the pause
// before the next step.
struct songstep_s {
    bool  chorus;
    int   slot;
    float next;
};
// One round lasts 16 + 4 + 3 + 4 + 4 = 31 seconds and then begins again at the first step.
constexpr songstep_s Song[] = {
    {true, SND_CHORUS1, 16}, {false, SND_SOLO2, 4},  {true, SND_CHORUS3, 3},
    {false, SND_SOLO4, 4},   {true, SND_CHORUS5, 4},
};
constexpr int   SONG_STEPS = static_cast<int>(sizeof(Song) / sizeof(Song[0]));
constexpr float CHORUS_VOLUME = 0.25f;

// Sings one step per call and books the next: misc_count is the index into Song, jump_time the
// moment the next step is due. At time 100 and step 0 the chorus sounds, jump_time becomes 116 and
// misc_count 1. An awake ogle returns before either field changes.
void ogle_sing(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.awake)
        return;
    if (mi.misc_count < 0 || mi.misc_count >= SONG_STEPS)
        mi.misc_count = 0;
    const songstep_s &step = Song[mi.misc_count];
    if (step.chorus) {
        // Slot 0 is the world, so the walk over the entities starts at 1.
        for (edict_s *e = g_edicts + 1; e < g_edicts + globals.entity_count; e++)
            if (e->in_use && e->class_id == CID_OGLE && e->health > 0 && !e->monsterinfo.awake && SameGang(self, e))
                Play(e, step.slot, CHAN_VOICE, CHORUS_VOLUME);
    } else {
        Play(self, step.slot, CHAN_VOICE);
    }
    mi.jump_time = level.time + step.next;
    mi.misc_count = (mi.misc_count + 1) % SONG_STEPS;
}

void WipeBrow(edict_s *self, chan_t channel) { Play(self, SND_WIPEBROW, channel, 1, ATTN_IDLE); }

// Where a tool strikes the rock, ahead of the ogle by its work.
struct toolblow_s {
    int   anim;
    float forward, right, up;
};
constexpr toolblow_s ToolBlows[] = {
    {ANIM_WORK4, 42, 4, 8},
    {ANIM_WORK3, 38, 6, -4},
    {ANIM_WORK5, 42, 2, -24},
};
// Its id of -1 matches no animation; ogle_pick_dust starts from this entry and keeps it when no
// row of ToolBlows fits.
constexpr toolblow_s OtherBlow = {-1, 32, 4, 22};

}  // namespace

// ---------------------------------------------------------------------------
// The pause at the end of its moves

// It runs only at an enemy; its rest is its own.
constexpr moodorders_s kMoodOrders{
    .attack = MoodOrder(GMSG_MELEE),
    .navigate = MoodOrderAtEnemy(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrderAtEnemy(GMSG_RUN),
    .flee = MoodOrderAtEnemy(GMSG_RUN),
    .walk = MoodOrder(GMSG_WALK),
};

// Without an enemy it first settles the song and the working move, then lets the mood be thought
// out, so an order from M_FollowMood has the last word. Only an ogle in MOOD_REST that is not
// resting yet gets as far as choosing a rest.
void ogle_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if ((mi.misc_flags & OF_LEAD_SINGER) && !self->enemy && level.time >= mi.jump_time)
        ogle_sing(self);
    if (!self->enemy) {
        // Every pain ends back at work, or the ogle would writhe for good.
        if (self->anim_id >= ANIM_PAIN1 && self->anim_id <= ANIM_PAIN3)
            SetAnim(self, ANIM_WORK4);
        else if (self->anim_id == ANIM_WORK1 || self->anim_id == ANIM_WORK2)
            SetAnim(self, irand(1, 10) < 8 ? ANIM_WORK1 : ANIM_WORK2);
    }
    M_ThinkMood(self, false);

    if (M_FollowMood(self, kMoodOrders) || mi.ai_mood != MOOD_REST || Resting(self))
        return;
    // Rolls of 30 to 59 lead into the first rest, 60 to 100 into the fourth, and 0 to 29 give a
    // mere wipe of the brow. The wipe clears the mood at once because ogle_rest sends it straight
    // back to work, while the longer rests keep MOOD_REST.
    if (self->anim_id == ANIM_WORK4 || self->anim_id == ANIM_WORK5) {
        const int r = irand(0, 100);
        if (r >= 30) {
            SetAnim(self, r < 60 ? ANIM_REST1_TRANS : ANIM_REST4_TRANS);
        } else {
            WipeBrow(self, CHAN_BODY);
            SetAnim(self, ANIM_REST2_WIPE);
            mi.ai_mood = 0;
        }
    } else if (self->anim_id == ANIM_WORK1 || self->anim_id == ANIM_WORK2) {
        WipeBrow(self, CHAN_BODY);
        SetAnim(self, ANIM_REST3_WIPE);
        mi.ai_mood = 0;
    }
}

void ogle_rest(edict_s *self)
{
    const int r = irand(0, 100);
    // This may change the move, and the switch reads anim_id only afterwards. If an enemy has just
    // set it running, no case matches and the new move stands.
    ogle_pause(self);
    switch (self->anim_id) {
    case ANIM_REST1_TRANS:
    case ANIM_REST1_WIPE:
        SetAnim(self, ANIM_REST1);
        break;
    case ANIM_REST1:
    case ANIM_SCENE_REST:
        if (r < 20)
            SetAnim(self, ANIM_REST1_WIPE);
        break;
    // Each wipe returns to the kind of work it broke off: the second to ANIM_WORK4, the third to
    // ANIM_WORK2.
    case ANIM_REST2_WIPE:
        SetAnim(self, ANIM_WORK4);
        break;
    case ANIM_REST3_WIPE:
        SetAnim(self, ANIM_WORK2);
        break;
    case ANIM_REST4_TRANS:
        SetAnim(self, ANIM_REST4);
        break;
    default:  // rest4 and its second way in repeat
        break;
    }
}

// ---------------------------------------------------------------------------
// Its mood

void ogle_mood_think(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    // This branch returns on every path, so turning on the overseer and taking a rest are
    // considered only without an enemy.
    if (edict_s *enemy = self->enemy) {
        if (mi.ai_mood == MOOD_WANDER)
            mi.ai_mood = MOOD_PURSUE;
        if (mi.aiflags & AIF_COWARD)
            mi.ai_mood = MOOD_FLEE;
        if (!MG_CheckClearPathToEnemy(self) || (mi.aiflags & AIF_NOMELEE) || mi.ai_mood == MOOD_FLEE) {
            MG_Pathfind(self, false);
            return;
        }
        mi.ai_mood_flags &= ~MOODF_NAVIGATE;
        vec3_t d;
        VectorSubtract(enemy->entstate.origin, self->entstate.origin, d);
        // Height counts only when the ogle stands more than 40 above its enemy. Standing 100 above
        // and 30 away it measures about 104, but at 40 above just the 30.
        if (self->entstate.origin[2] - enemy->entstate.origin[2] <= 40)
            d[2] = 0;
        // The enemy's half width is taken off, so reach is measured to its side: 60 away with a
        // box_max of 16 counts as 44.
        if (VectorLength(d) - enemy->box_max[0] <= mi.melee_range) {
            mi.ai_mood = MOOD_ATTACK;
            mi.ai_mood_flags = (mi.ai_mood_flags | MOODF_MELEE) & ~MOODF_MISSILE;
        } else {
            mi.ai_mood = MOOD_PURSUE;
        }
        return;
    }

    edict_s *overseer = M_OgleOverseer(self);
    // An overseer at 124 health is turned on, one at 125 is not unless it flees. Once it is the
    // enemy, the next think takes the branch above.
    if (LivingOverseer(overseer) && (overseer->health <= OVERSEER_WEAK || overseer->monsterinfo.ai_mood == MOOD_FLEE)) {
        Play(self, irand(0, 1) ? SND_ENRAGE2 : SND_ENRAGE1, CHAN_BODY);
        self->enemy = overseer;
        mi.ai_mood = MOOD_PURSUE;
        return;
    }
    // The clock starts when a rest is chosen, not when it ends, and attack_finished holds it. Only
    // an ogle with no mood set is considered, and about half of the tries pass.
    if (mi.ai_mood == 0 && irand(0, 100) > 50 && level.time > mi.attack_finished) {
        mi.ai_mood = MOOD_REST;
        mi.attack_finished = level.time + REST_EVERY;
    }
}

// ---------------------------------------------------------------------------
// Singing: one lead a gang

void ogle_check_leadsong(edict_s *self)
{
    // A gang member that finds another lead leaves without a change. The lead itself, old or new,
    // starts the song from the top, and a jump_time of 0 makes the first step due at its next
    // pause without an enemy.
    monsterinfo_s &mi = self->monsterinfo;
    if (!(mi.misc_flags & OF_LEAD_SINGER)) {
        for (edict_s *e = g_edicts + 1; e < g_edicts + globals.entity_count; e++)
            if (e != self && e->in_use && e->class_id == CID_OGLE && (e->monsterinfo.misc_flags & OF_LEAD_SINGER) &&
                SameGang(self, e))
                return;
        mi.misc_flags |= OF_LEAD_SINGER;
    }
    mi.misc_count = 0;
    mi.jump_time = 0;
}

// ---------------------------------------------------------------------------
// Work

void ogle_pick_dust(edict_s *self)
{
    const toolblow_s *blow = &OtherBlow;
    for (const toolblow_s &b : ToolBlows)
        if (b.anim == self->anim_id)
            blow = &b;
    vec3_t forward, right, up, point, dir;
    AngleVectors(self->entstate.angles, forward, right, up);
    // The offsets run along the ogle's own axes, so the point turns with it: ANIM_WORK5 strikes 42
    // ahead, 2 to the right and 24 below its origin.
    VectorMA(self->entstate.origin, blow->forward, forward, point);
    VectorMA(point, blow->right, right, point);
    VectorMA(point, blow->up, up, point);
    const bool down = self->anim_id == ANIM_WORK5;  // the blow at its feet throws the dust up
    const int  flags = down ? FXF_OPTION1 : 0;
    if (down)
        VectorCopy(up, dir);
    else
        VectorScale(forward, -1, dir);

    if (irand(0, 20) == 0)
        gi.CreateEffect(nullptr, FX_WALL_SPARKS, FXF_OPTION1, point, "d", up);
    gi.CreateEffect(nullptr, FX_OGLE_HIT_PUFF, flags, point, "v", dir);

    // The roll of 0 or 1 is added to the first slot, so the two sounds of each tool must be
    // neighbours in the enum. The tool is told by the model node that is shown, with the hammer as
    // the fallback.
    const int second = irand(0, 1);
    if (M_NodeShown(self, NODE_SPIKE))
        Play(self, SND_SPIKE1 + second, CHAN_WEAPON, 1, ATTN_IDLE);
    else if (M_NodeShown(self, NODE_PICK))
        Play(self, SND_PICK1 + second, CHAN_WEAPON, 1, ATTN_IDLE);
    else
        Play(self, SND_HAMMER1 + second, CHAN_WEAPON, 1, ATTN_IDLE);
}

// The gang's cart: the first prop its target names. A creature or a player
// is never pushed as one.
edict_s *ogle_cart(const edict_s *self)
{
    if (!self->target)
        return nullptr;
    for (edict_s *e = nullptr; (e = G_Find(e, FOFS(targetname), self->target));)
        if (e != self && !e->client && !(e->server_flags & SVF_MONSTER) && e->solid != SOLID_BSP &&
            e->solid != SOLID_NOT)
            return e;
    return nullptr;
}

// Moves cart and ogle together by dist, but only if the trace meets the very cart that ogle_cart
// names. With nothing there or something else in the way it goes into the fourth rest; if the cart
// is stuck it wipes its brow.
void ogle_push(edict_s *self, float dist)
{
    monsterinfo_s &mi = self->monsterinfo;
    edict_s       *cart = ogle_cart(self);
    vec3_t         forward, end;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    VectorMA(self->entstate.origin, CART_REACH, forward, end);
    trace_s tr;
    gi.trace(self->entstate.origin, vec3_origin, vec3_origin, end, self, MASK_CART, &tr);
    if (cart && tr.ent == cart) {
        const float yaw = self->entstate.angles[YAW] * static_cast<float>(M_PI) / 180;
        // With a yaw of 90 and a dist of 4 the step is 0, 4, 0; the slope is left to SV_movestep.
        vec3_t      move = {std::cos(yaw) * dist, std::sin(yaw) * dist, 0};
        // The cart goes first to make room, since the ogle stands right behind it. If the cart
        // cannot move, the ogle does not step either.
        if (SV_movestep(cart, move, true)) {
            pitch_roll_for_slope(cart, nullptr);
            M_walkmove(self, self->entstate.angles[YAW], dist);
            return;
        }
        WipeBrow(self, CHAN_VOICE);
        SetAnim(self, ANIM_REST1_WIPE);
    } else {
        SetAnim(self, ANIM_REST4_TRANS);
    }
    mi.ai_mood = MOOD_REST;
    mi.mood_think = G_CB(ogle_mood_think);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_ogle_work, G_CALLBACK(ogle_pause), G_CALLBACK(ogle_rest), G_CALLBACK(ogle_mood_think),
            G_CALLBACK(ogle_check_leadsong), G_CALLBACK(ogle_pick_dust), G_CALLBACK(ogle_push), G_CALLBACK(ogle_sing));

}  // namespace ogle
