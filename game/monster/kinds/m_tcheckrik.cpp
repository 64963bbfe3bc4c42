// The tcheckrik, insect warriors of one class in two builds: the male throws
// spears, cuts with his blade and may hunt the trial beast; the female casts
// staff bolts and her glowing globe and otherwise backs away. Both follow
// the moods, take part in scenes and twitch a while once knocked dead.
#include "m_tcheckrik.h"
#include "m_tcheckrik_local.h"
#include "game/monster/m_character.h"
#include "game/save/g_callback_list.h"

#include <cmath>
#include <cstring>

namespace tcheckrik {

// Set by TcheckrikStaticsInit. PlaySlot keeps quiet while it is null, but the male's spawn reads
// its model index without a test, so the statics must be set up before a male spawns.
classresource_s *resources;

namespace {

constexpr const char *MALE_MODEL = "models/monsters/tcheckrik/male/tris.fm";
constexpr const char *FEMALE_MODEL = "models/monsters/tcheckrik/female/tris.fm";
constexpr const char *FIREBALL_SOUND = "monsters/imp/fireball.wav";

// The place in this list is the sound's slot. PlaySlot indexes the loaded sounds by the same SND_
// numbers, so a new name must go in at the place its number has.
constexpr const char *SoundNames[NUM_SOUNDS] = {
    "monsters/insect/painm.wav",      "monsters/insect/painf.wav",     "monsters/insect/deathm.wav",
    "monsters/insect/deathf.wav",     "monsters/insect/gib.wav",       "monsters/insect/swipe.wav",
    "monsters/plagueelf/hookhit.wav", "monsters/insect/swipehitw.wav", "monsters/insect/spellm.wav",
    "monsters/insect/spellm2.wav",    "monsters/insect/splpwrupf.wav", "monsters/insect/spellf.wav",
    "monsters/insect/growlm1.wav",    "monsters/insect/growlm2.wav",   "monsters/insect/growlf1.wav",
    "monsters/insect/growlf2.wav",    "monsters/insect/thud.wav",
};

// The blade's box, traced along the cut.
const vec3_t    TC_WPN_MINS = {-2, -2, -1}, TC_WPN_MAXS = {2, 2, 1};
// Two rules share this distance: nearer than it the beast can make the insect run, and beyond it
// insect_pause turns a seen beast into a target. TakeUpTheHunt writes the same 250 out again for
// the missile range, so change both together.
constexpr float BEAST_NEAR = 250;

// A held insect still gets its orders, but the walk, run, jump and back-off receivers give it the
// delay move instead of one that travels.
bool Fixed(const edict_s *self) { return self->spawnflags & MSF_FIXED; }
// Tests for a null enemy first, so callers may look into the enemy once this has returned true.
bool BeastEnemy(const edict_s *self) { return self->enemy && self->enemy->class_id == CID_TRIAL_BEAST; }

// Facing vectors and a point along them from the origin.
void Along(const edict_s *self, float forward, float right, float up, vec3_t out)
{
    // A negative right goes to the left, and up is added to the world's height whatever the pitch.
    // Facing along x, 72 forward and -16 right gives the origin plus (72, 16, 0).
    vec3_t f, r;
    AngleVectors(self->entstate.angles, f, r, nullptr);
    VectorMA(self->entstate.origin, forward, f, out);
    VectorMA(out, right, r, out);
    out[2] += up;
}

// A beast that has turned on this insect and is close: run from it a while.
bool FleeTheBeast(edict_s *self)
{
    edict_s *beast = self->enemy;
    // The beast pointer may be null until BeastEnemy has passed, so that test has to stay first. A
    // beast busy with someone else does not count here, however near it is.
    if (!BeastEnemy(self) || beast->enemy != self || M_DistanceToTarget(self, beast) >= BEAST_NEAR)
        return false;
    self->monsterinfo.aiflags |= AIF_FLEEING;
    // Three seconds of flight, counted again from now each time this succeeds. insect_pause ends
    // it early once the beast is in sight and far enough off.
    self->monsterinfo.flee_until = level.time + 3;
    return true;
}

// A male strikes with `anim`, unless a near beast that has turned on him
// sends him running.
void MaleAttack(edict_s *self, int anim)
{
    // The run goes through the message queue while the attack is set directly, so insect_run still
    // has its say on a missing target or a held insect.
    if (FleeTheBeast(self))
        M_Order(self, GMSG_RUN);
    else
        SetAnim(self, anim);
}

// ---------------------------------------------------------------------------
// Sounds of frames

void insect_sound(edict_s *self, float channel, float slot, float attenuation)
{
    // Frame tables carry their arguments as floats, so the channel and slot are turned back into
    // whole numbers here. The order is channel, slot, attenuation, as the FM rows give it.
    PlaySlot(self, static_cast<int>(slot), static_cast<chan_t>(channel), attenuation);
}

void insectgrowl(edict_s *self)
{
    // irand takes in both ends, so 0, 1 and 2 out of eleven values let the growl through, about 27
    // times in 100. Moves can therefore name it on every pass without a steady noise.
    if (irand(0, 10) >= 3)
        return;
    const bool first = irand(0, 1) == 0;
    const int  slot = Male(self) ? (first ? SND_GROWLM2 : SND_GROWLM1) : (first ? SND_GROWLF2 : SND_GROWLF1);
    // The spear's cast sound uses the same channel, so a growl from the start of the throw can be
    // cut short by it.
    PlaySlot(self, slot, CHAN_WEAPON, ATTN_IDLE);
}

void insect_random_idle_sound(edict_s *self)
{
    // Unlike insectgrowl this has no chance of silence. The twitch move calls it on its first
    // frame, so every twitch is heard.
    const int slot = Male(self) ? (irand(0, 1) == 1 ? SND_GROWLM1 : SND_GROWLM2)
                                : (irand(0, 1) == 0 ? SND_GROWLF2 : SND_GROWLF1);
    PlaySlot(self, slot, CHAN_VOICE);
}

void insect_random_pain_sound(edict_s *self) { PlaySlot(self, Male(self) ? SND_PAINM : SND_PAINF, CHAN_VOICE); }
void insect_random_death_sound(edict_s *self) { PlaySlot(self, Male(self) ? SND_DEATHM : SND_DEATHF, CHAN_VOICE); }
// Makes no sound, but the first frame of the scene death and the callback list both name it, so it
// can't be taken out alone.
void insectdeathsqueal(edict_s *) {}

// ---------------------------------------------------------------------------
// The mood follow-up, run at the end of most moves

// A hunter takes up the first living trial beast and turns it on itself.
void TakeUpTheHunt(edict_s *self)
{
    // G_Find goes on from the entity it is given, so the loop steps over dead beasts and ends with
    // null when none is alive.
    edict_s *beast = nullptr;
    while ((beast = G_Find(beast, FOFS(classname), "monster_trial_beast")) != nullptr)
        if (beast->health > 0)
            break;
    // The hunter flag stays set in this case, so insect_pause searches again at its next call and
    // a beast that appears later is still found.
    if (!beast)
        return;
    monsterinfo_s &mi = self->monsterinfo;
    self->enemy = beast;
    // The beast's present enemy has to be kept before the next line replaces it.
    beast->oldenemy = beast->enemy;
    beast->enemy = self;
    mi.missile_range = 3000;
    mi.min_missile_range = 250;
    mi.melee_range = 48;
    // Clearing the flag makes the take-up happen once; otherwise each later insect_pause would
    // search again and force the enemy back to the beast.
    self->spawnflags &= ~TSF_HUNTER;
    mi.aiflags &= ~(AIF_NOMELEE | AIF_NOMISSILE);
    // At 0 the first draw in insectCheckLoop can't succeed, since no value from 0 to 100 is below
    // 0. The hunter's repeats then hang on the ready time and the distance alone.
    mi.bypass_missile_chance = 0;
    // The spawn hides the blade of a hunter, so this is where it first appears.
    M_ShowNode(self, NODE_BLADE);
}

// Held in place, it waits where it would jump.
constexpr moodorders_s kMoodOrders{
    .attack = MoodAttack(),
    .navigate = MoodOrder(GMSG_RUN),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .delay = MoodAnim(ANIM_DELAY),
    .wander = MoodOrder(GMSG_WALK),
    .jump = MoodAnim(ANIM_FJUMP, ANIM_DELAY),
    .flee = MoodOrder(GMSG_RUN),
    .backup = MoodOrder(GMSG_FALLBACK),
    .walk = MoodOrder(GMSG_WALK),
};

// Besides ending moves, this runs on each frame of the delay move and nearly every frame of the
// run, so it may replace the current move in mid-stride. The order matters: hunt, then landing,
// then the mood, then the beast's override, and last the order that follows from it.
void insect_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (Male(self) && (self->spawnflags & TSF_HUNTER))
        TakeUpTheHunt(self);
    if (mi.aiflags & AIF_JUMPING) {
        // Nothing is decided in the air, so the jump's own frames keep control until there is
        // ground underfoot.
        if (!self->groundentity)
            return;
        mi.aiflags &= ~AIF_JUMPING;
    }
    M_ThinkMood(self, Fixed(self) && self->anim_id == ANIM_DELAY);

    // Without a mood there is no order to pick, so the pass ends with the search for a target.
    if (mi.ai_mood == 0) {
        M_SeekTarget(self, 80);
        return;
    }

    // Overrides the mood just chosen. A beast in sight at 300 units is shot at if it is in front
    // and pursued if it is not; at 250 or nearer the chosen mood stands.
    if (BeastEnemy(self) && visible(self, self->enemy) && M_DistanceToTarget(self, self->enemy) > BEAST_NEAR) {
        if (infront(self, self->enemy)) {
            mi.ai_mood = MOOD_ATTACK;
            mi.ai_mood_flags |= MOODF_MISSILE;
        } else {
            mi.ai_mood = MOOD_PURSUE;
        }
        mi.ai_mood_flags &= ~MOODF_NO_WANDER_ROUTE;
        mi.aiflags &= ~AIF_FLEEING;
        // A time already past, so no flight started by FleeTheBeast or insect_run is left running.
        mi.flee_until = -1;
    }

    M_FollowMood(self, kMoodOrders, Fixed(self));
}

// ---------------------------------------------------------------------------
// Attacks

void insectCut(edict_s *self, float kind)
{
    vec3_t start, end;
    int    damage = 0;
    // The frame table's value picks the cut. Kind 1 needs the spear to be shown; kind 2 works with
    // or without the blade, which changes its height, its sideways sweep and its damage. Other
    // values do nothing.
    if (kind == 1) {
        if (!M_NodeShown(self, NODE_SPEAR))
            return;
        VectorCopy(self->entstate.origin, start);
        Along(self, 72, -16, 0, end);
        damage = irand(5, 15);
    } else if (kind == 2) {
        const bool blade = M_NodeShown(self, NODE_BLADE);
        // The cut starts above the origin and ends level with it, so the box sweeps downwards:
        // with the blade from 18 up and 12 ahead to 72 ahead and 12 to the right.
        Along(self, 12, 0, blade ? 18 : 28, start);
        Along(self, 72, blade ? 12 : 24, 0, end);
        damage = blade ? irand(3, 8) : irand(15, 25);
    } else {
        return;
    }
    trace_s tr;
    gi.trace(start, TC_WPN_MINS, TC_WPN_MAXS, end, self, MASK_BLOW, &tr);
    // A fraction of 1 means the box went the whole way and met nothing, so a miss makes neither
    // sound nor sparks.
    if (tr.fraction >= 1)
        return;
    // A box that starts inside something does no damage, even if that thing could be hurt; it goes
    // on to the sparks as a wall does.
    if (tr.ent && tr.ent->takedamage && !tr.startsolid) {
        PlaySlot(self, SND_HOOKHIT, CHAN_AUTO);
        vec3_t dir;
        VectorSubtract(end, start, dir);
        // The push is twice the damage: a cut of 20 shoves with 40, along the line of the cut.
        T_Damage(tr.ent, self, self, dir, tr.endpos, vec3_origin, damage, damage * 2, DMGF_MELEE, MOD_CREATURE);
        return;
    }
    gi.CreateEffect(nullptr, FX_WALL_SPARKS, 0, tr.endpos, "d", tr.plane.normal);
    PlaySlot(self, SND_SWIPEHITW, CHAN_AUTO);
}

// Throws and cuts repeat while the enemy stays in front and out of reach.
void insectCheckLoop(edict_s *self, float frame)
{
    // The value is an index into the current move's table counted from 0, not a model frame. The
    // spear's 3 goes back to frame 126 and the sword's 1 to frame 152, past the growl. Adding or
    // removing rows before those shifts the target.
    edict_s       *enemy = self->enemy;
    monsterinfo_s &mi = self->monsterinfo;
    if (!enemy || enemy->health <= 0 || !visible(self, enemy) || !infront(self, enemy))
        return;
    ai_charge2(self, 0);
    // Either test lets the move run out. With a chance of 30, the values 0 to 29 of the 101
    // possible ones end the repeats.
    if (irand(0, 100) < mi.bypass_missile_chance || level.time < mi.attack_ready_time)
        return;
    vec3_t d;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, d);
    const float dist = VectorLength(d), reach = self->box_max[0] + enemy->box_max[0];
    // Reach is the two half-widths together. With 16 each it is 32: below 96 units the move ends,
    // from 96 to under 416 it repeats 8 times in 11, and from 416 on it always repeats.
    if (dist >= reach + 64 && (dist >= reach + 384 || irand(0, 10) > 2))
        mi.currframeindex = static_cast<int>(frame);
}

void insectStaff(edict_s *self)
{
    vec3_t start;
    Along(self, 12, 4, 0, start);
    // The spear move calls this on frames 125 to 128, so a plain male throws four spears in one
    // pass.
    if (!(self->spawnflags & TSF_SPECIAL)) {
        SpellCastInsectSpear(self, start, self->entstate.angles, 0);
        PlaySlot(self, SND_SPELLM, CHAN_WEAPON);
        return;
    }
    // The special cast answers only one of those four frames, which keeps it to one volley a pass.
    // insectCheckLoop's index leads back to this very frame, so a repeat brings another volley;
    // keep the two in step.
    if (self->entstate.frame != 126)
        return;
    // On skill 0 one spear flies, of a kind drawn from 1 to 3. Skill 1 sends kinds 1 and 2
    // together, and higher skills add kind 3.
    if (skill->value == 0) {
        SpellCastInsectSpear(self, start, self->entstate.angles, irand(1, 3));
    } else {
        SpellCastInsectSpear(self, start, self->entstate.angles, 1);
        SpellCastInsectSpear(self, start, self->entstate.angles, 2);
        if (skill->value > 1)
            SpellCastInsectSpear(self, start, self->entstate.angles, 3);
    }
    PlaySlot(self, SND_SPELLM2, CHAN_WEAPON);
}

void insectSpell(edict_s *self, float kind)
{
    // The spell rows put this function where other rows have ai_charge, so it has to do the charge
    // itself. In a scene that is left out.
    if (!(self->spawnflags & TSF_SCENE))
        ai_charge(self, 0);
    vec3_t forward, start;
    AngleVectors(self->entstate.angles, forward, nullptr, nullptr);
    const bool staff = M_NodeShown(self, NODE_STAFF);
    if (kind == 1) {
        Along(self, 16, 0, 12, start);
        SpellCastInsectStaff(self, start, self->entstate.angles, forward, false);
        PlaySlot(self, SND_SPELLF, CHAN_AUTO);
    } else if (kind == 2) {
        if (staff) {
            // The last spell left this at 1, so it has to be back at 0 before a new globe is cast.
            GlobeRelease(self) = 0;
            // Undoes what insectReleaseSpell, pain or an earlier cast has set, so that the globe
            // can show again.
            self->entstate.effect_flags &= ~(EF_NO_GLOBE | EF_INSECT_GLOW);
            SpellCastGlobeOfOuchiness(self, self->entstate.origin, self->entstate.angles, forward);
            PlaySlot(self, SND_SPLPWRUPF, CHAN_ITEM);
        } else {
            // With no staff shown there is no globe, and kind 2 becomes one more ordinary bolt.
            Along(self, 8, 2, 6, start);
            SpellCastInsectStaff(self, start, self->entstate.angles, forward, false);
            PlaySlot(self, SND_SPELLF, CHAN_WEAPON);
        }
    } else if (kind == 3) {
        Along(self, 16, 0, 12, start);
        // The last argument is true only while the staff is shown, and the sound follows the same
        // test. Kinds 1 and 2 pass false.
        SpellCastInsectStaff(self, start, self->entstate.angles, forward, staff);
        if (staff)
            gi.sound(self, CHAN_AUTO, gi.soundindex(FIREBALL_SOUND), 1, ATTN_NORM, 0);
        else
            PlaySlot(self, SND_SPELLF, CHAN_AUTO);
    }
}

void insectReleaseSpell(edict_s *self)
{
    // Called near the end of the long spell, on frame 146. A spell broken off earlier by pain or
    // death never gets here, so insect_pain and insect_death remove these effects themselves.
    gi.RemoveEffects(self, FX_I_EFFECTS);
    GlobeRelease(self) = 1.0f;
    self->entstate.effect_flags |= EF_NO_GLOBE | EF_INSECT_GLOW;
}

// ---------------------------------------------------------------------------
// Jumps, the knock-back and the twitching corpse

void insect_go_inair(edict_s *self) { SetAnim(self, ANIM_INAIR); }
// The loop for moods' jumps: it only waits to land, while ANIM_INAIR after an ordered jump also
// steers through MG_InAirMove.
void insect_go_finair(edict_s *self) { SetAnim(self, ANIM_FINAIR); }
void insect_flyback_loop(edict_s *self) { SetAnim(self, ANIM_KNOCK1_LOOP); }

// Called from the start, the loop and most frames of the landing, so one test carries the body
// through the whole flight. The trace is filled in but not looked at here.
void insect_flyback_move(edict_s *self)
{
    trace_s tr;
    M_HurledLanding(self, ANIM_KNOCK1_GO, ANIM_KNOCK1_END, 1.1f, &tr);
}

// The shared end of both deaths: the fall reaches it through insect_dead and the knock-back
// through insect_wait_twitch.
void CorpseDone(edict_s *self)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    self->dead_state = 2;
    self->entstate.effect_flags |= EF_NO_GLOBE;
    M_EndDeath(self);
}

void insect_wait_twitch(edict_s *self)
{
    // After the knock-back half the bodies twitch on the next frame, 1 in 12 is done and 5 in 12
    // twitch later. Once twitching, the first test fails before any draw, so each round ends the
    // corpse 1 time in 6.
    if (self->anim_id != ANIM_TWITCH && irand(0, 1) == 0) {
        SetAnim(self, ANIM_TWITCH);
        self->think_time = level.time + FRAMETIME;
    } else if (irand(0, 5) == 0) {
        CorpseDone(self);
        // Cleared after CorpseDone, so nothing that M_EndDeath may have put there runs on.
        // insect_dead_pain has to set a think again to wake the body.
        self->think = nullptr;
    } else {
        SetAnim(self, ANIM_TWITCH);
        // A wait of 0.2 to 10 seconds, so that bodies lying together don't move in step.
        self->think_time = level.time + flrand(0.2f, 10);
    }
}

void insect_dead(edict_s *self) { CorpseDone(self); }

void insect_c_reallydead(edict_s *self)
{
    // Ends a scene death by stopping all thinking, which leaves the body on its last frame.
    self->think_time = level.time;
    self->think = nullptr;
}

// ---------------------------------------------------------------------------
// Moves: model frame numbers, with the action and deed of each frame

constexpr animframe_s Charge(int frame, think_t think = nullptr) { return F(frame, ai_charge, 0, think); }

// Negative steps move it away while ai_charge keeps it on the enemy. One pass gives about 136
// units of ground.
const animframe_s frames_back[] = {
    F(24, ai_charge, -18), F(25, ai_charge, -16), F(26, ai_charge, -12), F(27, ai_charge, -8),  F(28, ai_charge, -16),
    F(29, ai_charge, -12), F(30, ai_charge, -20), F(31, ai_charge, -18), F(32, ai_charge, -10), F(33, ai_charge, -6),
};
// The body slides back 62 units in four frames and then falls 26 forward. It stops blocking at
// frame 18, before it lies still, and the last row hands over to insect_dead because the move has
// no end function.
const animframe_s frames_deathfr[] = {
    F(1, ai_move, -24),
    F(2, ai_move, -18),
    F(3, ai_move, -12),
    F(4, ai_move, -8),
    F(5),
    F(6),
    F(7),
    F(8),
    F(9),
    F(10),
    F(11),
    F(12),
    F(13),
    F(14),
    F(15),
    F(16),
    F(17, ai_move, 4),
    F(18, ai_move, 6, MG_NoBlocking),
    F(19, ai_move, 12),
    FM(20, insect_sound, CHAN_BODY, SND_THUD, ATTN_NORM, ai_move, 4),
    F(21),
    F(22, nullptr, 0, insect_dead),
};
// Fifty frames, 34 to 83, with three chances to growl. Only the end of the move asks for a new
// mood.
constexpr auto    frames_idle = Frames(FrameRun<8>(F(34, ai_stand)), F(42, ai_stand, 0, insectgrowl),
                                       FrameRun<14>(F(43, ai_stand)), F(57, ai_stand, 0, insectgrowl),
                                       FrameRun<20>(F(58, ai_stand)), F(78, ai_stand, 0, insectgrowl),
                                       FrameRun<5>(F(79, ai_stand)));
const animframe_s frames_land[] = {
    FM(94, insect_sound, CHAN_BODY, SND_THUD, ATTN_NORM), F(95), F(96), F(97), F(98), F(99),
};
// One frame that repeats until MG_CheckLanded finds ground and starts the landing, whose animation
// id travels in the row's distance value.
const animframe_s frames_inair[] = {FM(93, MG_InAirMove, 50, 0, 0, MG_CheckLanded, ANIM_LAND)};
// The push comes on the fourth frame, after the crouch. Landing isn't tested until frame 90, so
// the two frames after the push can't end the jump.
const animframe_s frames_forcedjump[] = {
    Charge(84),
    Charge(85),
    Charge(86),
    Charge(87, MG_ApplyJump),
    F(88),
    F(89),
    FM(90, MG_InAirMove, 50, 0, 0, MG_CheckLanded, ANIM_LAND),
    FM(91, MG_InAirMove, 50, 0, 0, MG_CheckLanded, ANIM_LAND),
    FM(92, MG_InAirMove, 50, 0, 0, MG_CheckLanded, ANIM_LAND),
};
const animframe_s frames_finair[] = {F(93, MG_CheckLanded, ANIM_LAND)};
const animframe_s frames_fjump[] = {
    Charge(84),
    Charge(85),
    Charge(86),
    Charge(87, MG_ApplyJump),
    F(88),
    F(89),
    F(90, MG_CheckLanded, ANIM_LAND),
    F(91, MG_CheckLanded, ANIM_LAND),
    F(92, MG_CheckLanded, ANIM_LAND),
};
constexpr auto    frames_paina = FrameRun<7>(F(100));
constexpr auto    frames_painc = FrameRun<6>(F(100));
// The mood is asked for on every frame but the first, so a runner can attack, turn away or stop
// without finishing its stride.
const animframe_s frames_run[] = {
    F(113, ai_run, 12, insectgrowl),  F(114, ai_run, 13, insect_pause), F(115, ai_run, 14, insect_pause),
    F(116, ai_run, 14, insect_pause), F(117, ai_run, 14, insect_pause), F(118, ai_run, 14, insect_pause),
    F(119, ai_run, 14, insect_pause), F(120, ai_run, 11, insect_pause), F(121, ai_run, 14, insect_pause),
    F(122, ai_run, 14, insect_pause), F(122, ai_run, 14, insect_pause),
};
const animframe_s frames_spear[] = {
    Charge(123, insectgrowl),
    Charge(124),
    Charge(125, insectStaff),
    Charge(126, insectStaff),
    Charge(127, insectStaff),
    Charge(128, insectStaff),
    F(129, insectCheckLoop, 3),
    Charge(130),
    Charge(131),
    Charge(132),
    Charge(133),
};
// The blow itself falls on frame 155, three frames after the swish. A repeat from frame 158 starts
// again at the swish, so each further cut is heard too.
const animframe_s frames_sword[] = {
    Charge(151, insectgrowl),
    FM(152, insect_sound, CHAN_WEAPON, SND_SWIPE, ATTN_NORM, ai_charge, 0),
    Charge(153),
    Charge(154),
    F(155, insectCut, 2),
    Charge(156),
    Charge(157),
    F(158, insectCheckLoop, 1),
    Charge(159),
};
// One pass casts kind 2 once and kind 1 four times: with the staff, a globe and four bolts. The
// globe made on frame 134 is let go on frame 146, after the last bolt.
const animframe_s frames_spell[] = {
    F(134, insectSpell, 2),
    Charge(135),
    F(136, insectSpell, 1),
    Charge(137),
    Charge(138),
    F(139, insectSpell, 1),
    Charge(140),
    Charge(141),
    F(142, insectSpell, 1),
    Charge(143),
    Charge(144),
    F(145, insectSpell, 1),
    Charge(146, insectReleaseSpell),
    Charge(147),
    Charge(148),
    Charge(149),
    Charge(150),
};
// A shorter pass over the same model frames, skipping some of them, with a single cast of kind 3
// on frame 146.
const animframe_s frames_spell2[] = {
    Charge(134), Charge(136), Charge(138), Charge(139), Charge(141), Charge(143), Charge(145), F(146, insectSpell, 3),
    Charge(147), Charge(148), Charge(149), Charge(150),
};
constexpr auto    frames_walk = Frames(F(160, ai_walk, 6, insectgrowl), FrameRun<19>(F(161, ai_walk, 6)));
// Shows the same frames as the idle but asks for the mood on each one, so a waiting insect reacts
// at once where an idle one may take fifty frames.
constexpr auto    frames_delay = FrameRun<50>(F(34, nullptr, 0, insect_pause));
const animframe_s frames_knock1_go[] = {F(180, nullptr, 0, insect_flyback_move)};
const animframe_s frames_knock1_loop[] = {F(181, nullptr, 0, insect_flyback_move)};
// Frame 194 is listed twice: the first row stops the body from blocking, the second decides about
// the twitch. insect_dead_pain looks for that frame number, so a change here has to be made there
// too.
const animframe_s frames_knock1_end[] = {
    FM(182, insect_sound, CHAN_BODY, SND_THUD, ATTN_NORM, ai_move, -4, insect_flyback_move),
    F(183, ai_move, -3, insect_flyback_move),
    F(184, ai_move, -3, insect_flyback_move),
    F(185, ai_move, -3, insect_flyback_move),
    F(186, ai_move, -2, insect_flyback_move),
    F(187, ai_move, -2, insect_flyback_move),
    F(188, ai_move, -2, insect_flyback_move),
    F(189, ai_move, -1, insect_flyback_move),
    F(190, ai_move, -1, insect_flyback_move),
    F(191, ai_move, 0, insect_flyback_move),
    F(192, ai_move, 0, insect_flyback_move),
    F(193, ai_move, 0, insect_flyback_move),
    F(194, ai_move, 0, MG_NoBlocking),
    F(194, nullptr, 0, insect_wait_twitch),
};
// The last row asks insect_wait_twitch again, so the twitch repeats until that function ends it.
const animframe_s frames_twitch[] = {
    F(195, nullptr, 0, insect_random_idle_sound), F(196), F(197), F(198), F(198, nullptr, 0, insect_wait_twitch),
};

// Scene moves: the scene's mover steps each frame by the value given.
constexpr auto c_action1 = FrameRun<9>(CF(259, 4));
constexpr auto c_action2 = FrameRun<60>(CF(268));
constexpr auto c_action3 = FrameRun<10>(CF(332));
constexpr auto c_action4 = FrameRun<60>(CF(342));
constexpr auto c_attack1 = FrameRun<11>(CF(123));
constexpr auto c_attack2 = FrameRun<17>(CF(134));
constexpr auto c_attack3 = FrameRun<9>(CF(151));
constexpr auto c_idle1 = FrameRun<50>(CF(34));
constexpr auto c_idle2 = FrameRun<4>(CF(328));
constexpr auto c_idle3 = FrameRun<60>(CF(199));
constexpr auto c_pain1 = FrameRun<7>(CF(100));
constexpr auto c_walk = FrameRun<20>(CF(160, 4));

const animframe_s frames_c_backpedal[] = {
    CF(24, -10), CF(25, -12), CF(26, -10), CF(27, -12), CF(28, -10),
    CF(29, -12), CF(30, -10), CF(31, -12), CF(32, -10), CF(33, -12),
};
const animframe_s frames_c_death1[] = {
    CF(1, -24, insectdeathsqueal),
    CF(2, -18),
    CF(3, -12),
    CF(4, -8),
    CF(5),
    CF(6),
    CF(7),
    CF(8),
    CF(9),
    CF(10),
    CF(11),
    CF(12),
    CF(13),
    CF(14),
    CF(15),
    CF(16),
    CF(17),
    CF(18),
    CF(19),
    CF(20),
    CF(21),
    FM(22, insect_sound, CHAN_BODY, SND_THUD, ATTN_NORM),
};
const animframe_s frames_c_run[] = {
    CF(113, 12), CF(114, 13), CF(115, 14), CF(116, 14), CF(117, 14),
    CF(118, 14), CF(119, 14), CF(120, 11), CF(121, 14), CF(122, 14),
};

// The second argument runs when the last frame is over. A move with nullptr there has to be left
// from within its frames, by landing, by the flyback test, by insect_wait_twitch or by
// insect_dead; take that call out and the body stays in the move.
const animmove_s insect_move_back = Move(frames_back, insect_pause);
const animmove_s insect_move_deathfr = Move(frames_deathfr, nullptr);
const animmove_s insect_move_idle = Move(frames_idle, insect_pause);
const animmove_s insect_move_land = Move(frames_land, insect_pause);
const animmove_s insect_move_inair = Move(frames_inair, nullptr);
const animmove_s insect_move_forcedjump = Move(frames_forcedjump, insect_go_inair);
const animmove_s insect_move_finair = Move(frames_finair, nullptr);
const animmove_s insect_move_fjump = Move(frames_fjump, insect_go_finair);
const animmove_s insect_move_paina = Move(frames_paina, insect_pause);
const animmove_s insect_move_painc = Move(frames_painc, insect_pause);
const animmove_s insect_move_run = Move(frames_run, insect_pause);
const animmove_s insect_move_spear = Move(frames_spear, insect_pause);
const animmove_s insect_move_sword = Move(frames_sword, insect_pause);
const animmove_s insect_move_spell = Move(frames_spell, insect_pause);
const animmove_s insect_move_spell2 = Move(frames_spell2, insect_pause);
const animmove_s insect_move_walk = Move(frames_walk, insect_pause);
const animmove_s insect_delay = Move(frames_delay, insect_pause);
const animmove_s insect_move_knock1_go = Move(frames_knock1_go, insect_flyback_loop);
const animmove_s insect_move_knock1_loop = Move(frames_knock1_loop, nullptr);
const animmove_s insect_move_knock1_end = Move(frames_knock1_end, nullptr);
const animmove_s insect_move_twitch = Move(frames_twitch, nullptr);
const animmove_s insect_move_c_action1 = Move(c_action1, ai_c_cycleend);
const animmove_s insect_move_c_action2 = Move(c_action2, ai_c_cycleend);
const animmove_s insect_move_c_action3 = Move(c_action3, ai_c_cycleend);
const animmove_s insect_move_c_action4 = Move(c_action4, ai_c_cycleend);
const animmove_s insect_move_c_attack1 = Move(c_attack1, ai_c_cycleend);
const animmove_s insect_move_c_attack2 = Move(c_attack2, ai_c_cycleend);
const animmove_s insect_move_c_attack3 = Move(c_attack3, ai_c_cycleend);
const animmove_s insect_move_c_backpedal = Move(frames_c_backpedal, ai_c_cycleend);
const animmove_s insect_move_c_death1 = Move(frames_c_death1, insect_c_reallydead);
const animmove_s insect_move_c_idle1 = Move(c_idle1, ai_c_cycleend);
const animmove_s insect_move_c_idle2 = Move(c_idle2, ai_c_cycleend);
const animmove_s insect_move_c_idle3 = Move(c_idle3, ai_c_cycleend);
const animmove_s insect_move_c_pain1 = Move(c_pain1, ai_c_cycleend);
const animmove_s insect_move_c_run = Move(frames_c_run, ai_c_cycleend);
const animmove_s insect_move_c_walk = Move(c_walk, ai_c_cycleend);

// The moves by animation id, each saved under its name.
const MoveName insect_moves[NUM_ANIMS] = {
    {"insect_move_back", &insect_move_back},
    {"insect_move_deathfr", &insect_move_deathfr},
    {"insect_move_idle", &insect_move_idle},
    {"insect_move_land", &insect_move_land},
    {"insect_move_inair", &insect_move_inair},
    {"insect_move_forcedjump", &insect_move_forcedjump},
    {"insect_move_finair", &insect_move_finair},
    {"insect_move_fjump", &insect_move_fjump},
    {"insect_move_paina", &insect_move_paina},
    {"insect_move_painc", &insect_move_painc},
    {"insect_move_run", &insect_move_run},
    {"insect_move_spear", &insect_move_spear},
    {"insect_move_sword", &insect_move_sword},
    {"insect_move_spell", &insect_move_spell},
    {"insect_move_spell2", &insect_move_spell2},
    {"insect_move_walk", &insect_move_walk},
    {"insect_delay", &insect_delay},
    {"insect_move_knock1_go", &insect_move_knock1_go},
    {"insect_move_knock1_loop", &insect_move_knock1_loop},
    {"insect_move_knock1_end", &insect_move_knock1_end},
    {"insect_move_twitch", &insect_move_twitch},
    {"insect_move_c_action1", &insect_move_c_action1},
    {"insect_move_c_action2", &insect_move_c_action2},
    {"insect_move_c_action3", &insect_move_c_action3},
    {"insect_move_c_action4", &insect_move_c_action4},
    {"insect_move_c_attack1", &insect_move_c_attack1},
    {"insect_move_c_attack2", &insect_move_c_attack2},
    {"insect_move_c_attack3", &insect_move_c_attack3},
    {"insect_move_c_backpedal", &insect_move_c_backpedal},
    {"insect_move_c_death1", &insect_move_c_death1},
    {"insect_move_c_idle1", &insect_move_c_idle1},
    {"insect_move_c_idle2", &insect_move_c_idle2},
    {"insect_move_c_idle3", &insect_move_c_idle3},
    {"insect_move_c_pain1", &insect_move_c_pain1},
    {"insect_move_c_run", &insect_move_c_run},
    {"insect_move_c_walk", &insect_move_c_walk},
};

// Only the male's model is listed here. The female looks hers up when she spawns, and both share
// the moves and sounds.
const classfiles_s insect_files(MALE_MODEL, insect_moves, SoundNames);

// ---------------------------------------------------------------------------
// Message receivers

void insect_stand(edict_s *self, qmessage_s *)
{
    // In the delay mood it takes the move that asks again on each frame, so the end of the wait is
    // noticed at once.
    SetAnim(self, self->monsterinfo.ai_mood == MOOD_DELAY ? ANIM_DELAY : ANIM_IDLE);
}

void insect_walk(edict_s *self, qmessage_s *) { SetAnim(self, Fixed(self) ? ANIM_DELAY : ANIM_WALK); }

void insect_run(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    edict_s *beast = self->enemy;
    if (BeastEnemy(self) && beast->enemy != self && M_DistanceToTarget(self, beast) < BEAST_NEAR) {
        self->monsterinfo.aiflags |= AIF_FLEEING;
        self->monsterinfo.flee_until = level.time + 3;
    }
    SetAnim(self, Fixed(self) ? ANIM_DELAY : ANIM_RUN);
}

void insect_jump(edict_s *self, qmessage_s *)
{
    if (Fixed(self)) {
        SetAnim(self, ANIM_DELAY);
        return;
    }
    SetAnim(self, ANIM_FORCED_JUMP);
    // Stays set until insect_pause finds ground underfoot or insect_pain clears it, and holds back
    // every mood change meanwhile.
    self->monsterinfo.aiflags |= AIF_JUMPING;
}

void insect_melee(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    if (Male(self)) {
        MaleAttack(self, ANIM_SWORD);
        return;
    }
    const bool may = !(self->monsterinfo.aiflags & AIF_NOMELEE) || Fixed(self);
    // A female spawns with AIF_NOMELEE, so while that holds she backs away unless fixed in place.
    // When casting is allowed she does so 1 time in 6.
    SetAnim(self, irand(0, 5) == 0 && may ? ANIM_SPELL : ANIM_BACK);
}

void insect_missile(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    if (Male(self)) {
        MaleAttack(self, ANIM_SPEAR);
        return;
    }
    SetAnim(self, (self->spawnflags & TSF_SPECIAL) ? ANIM_SPELL2 : ANIM_SPELL);
}

void insect_pain(edict_s *self, qmessage_s *msg)
{
    const pain_s pain = M_ReadPain(msg);
    const bool   force = pain.forced;
    const int    damage = pain.damage;
    // The weaker the insect, the likelier it flinches: at 200 health a blow of 50 counts about one
    // time in four, at 50 health or less practically always. Forced pain skips the draw.
    if (!force && static_cast<float>(damage) < flrand(0, static_cast<float>(self->health)))
        return;
    // A hit that counts breaks off the spell and the glow and brings a cry, even when the time
    // test below holds the flinch back.
    gi.RemoveEffects(self, FX_I_EFFECTS);
    self->entstate.effect_flags |= EF_NO_GLOBE;
    insect_random_pain_sound(self);
    self->monsterinfo.aiflags &= ~AIF_JUMPING;
    if (!force && level.time <= self->pain_time)
        return;
    // Leaves at least a second between flinches, so quick light hits can't keep it from acting.
    // Forced pain gets past this as well.
    self->pain_time = level.time + 1;
    SetAnim(self, irand(0, 1) == 0 ? ANIM_PAINC : ANIM_PAINA);
}

void insect_death(edict_s *self, qmessage_s *)
{
    // A held insect only starts the fall here. The dead handler and dead state come later, when
    // frame 22 calls insect_dead, and no weapons are dropped on this path.
    if (self->monsterinfo.aiflags & AIF_HELD) {
        SetAnim(self, ANIM_DEATHFR);
        return;
    }
    self->msgHandler = G_CB(DeadMsgHandler);
    // A second death message stops here, so weapons are dropped and sounds played once.
    if (self->dead_state == 2)
        return;
    gi.RemoveEffects(self, FX_I_EFFECTS);
    self->entstate.effect_flags |= EF_NO_GLOBE;
    self->dead_state = 2;
    insect_dropweapon(self, WEAPON_SPEAR);
    insect_dropweapon(self, WEAPON_STAFF);
    // Three ends by remaining health: -80 or lower bursts, -21 to -79 is thrown back, and -20 or
    // higher just falls. A blow of 225 at 200 health leaves -25 and throws the body.
    if (self->health < -79) {
        PlaySlot(self, SND_GIB, CHAN_BODY);
        self->think = G_CB(BecomeDebris);
        self->think_time = level.time + FRAMETIME;
        return;
    }
    insect_random_death_sound(self);
    if (self->health >= -20) {
        SetAnim(self, ANIM_DEATHFR);
        return;
    }
    // Thrown back by the blow, turning to face where it came from.
    SetAnim(self, ANIM_KNOCK1_GO);
    VectorClear(self->added_velocity);
    M_HurlBack(self, self->velocity, 16, 300, 150, 250);
}

void insect_backpedal(edict_s *self, qmessage_s *)
{
    if (M_StandWithoutTarget(self))
        return;
    SetAnim(self, Fixed(self) ? ANIM_DELAY : ANIM_BACK);
}

void insect_check_mood(edict_s *self, qmessage_s *msg)
{
    // The sender's mood is written straight into the monster, and insect_pause then acts on it
    // without waiting for the current move to end.
    ParseMsgParms(msg, "i", &self->monsterinfo.ai_mood);
    insect_pause(self);
}

void insect_dead_pain(edict_s *self, qmessage_s *msg)
{
    if (!(self->server_flags & SVF_GIBBED))
        MG_parse_dismember_msg(self, msg);
    // Tested after the dismembering, so a body freed by it is left alone. Only the last knock-back
    // frame passes; bodies that just fell rest on frame 22 and never twitch.
    if (!self->in_use || self->entstate.frame != 194)
        return;
    if (self->anim_id == ANIM_TWITCH || self->dead_state == 2) {
        // insect_wait_twitch may have cleared the think for good. Without setting it again the new
        // move would never run.
        self->think = G_CB(M_MoveFrame);
        SetAnim(self, ANIM_TWITCH);
        self->think_time = level.time + FRAMETIME;
    }
}

// Read twice: TcheckrikStaticsInit registers a receiver for each id, and insect_c_anims looks up
// the move and its flag. A new scene message needs only a row here. Back-off, run and walk are
// measured by distance.
constexpr c_msg_s SceneAnims[] = {
    {SCENE_ACTION1, ANIM_C_ACTION1, C_FLAG_REPEAT}, {SCENE_ACTION2, ANIM_C_ACTION2, C_FLAG_REPEAT},
    {SCENE_ACTION3, ANIM_C_ACTION3, C_FLAG_REPEAT}, {SCENE_ACTION4, ANIM_C_ACTION4, C_FLAG_REPEAT},
    {SCENE_ATTACK1, ANIM_C_ATTACK1, C_FLAG_REPEAT}, {SCENE_ATTACK2, ANIM_C_ATTACK2, C_FLAG_REPEAT},
    {SCENE_ATTACK3, ANIM_C_ATTACK3, C_FLAG_REPEAT}, {SCENE_BACKPEDAL1, ANIM_C_BACKPEDAL, C_FLAG_DISTANCE},
    {SCENE_DEATH1, ANIM_C_DEATH1, C_FLAG_REPEAT},   {SCENE_IDLE, ANIM_C_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_C_IDLE2, C_FLAG_REPEAT},     {SCENE_IDLE3, ANIM_C_IDLE3, C_FLAG_REPEAT},
    {SCENE_PAIN1, ANIM_C_PAIN1, C_FLAG_REPEAT},     {SCENE_RUN, ANIM_C_RUN, C_FLAG_DISTANCE},
    {SCENE_WALK1, ANIM_C_WALK, C_FLAG_DISTANCE},
};

void insect_c_anims(edict_s *self, qmessage_s *msg)
{
    C_StartSceneMove(self, msg, {SceneAnims, ANIM_C_IDLE1, C_FLAG_DISTANCE, "insect_c_anims", nullptr});
}

// ---------------------------------------------------------------------------
// Spawning

// What both builds share once the creature start has taken the entity.
bool InsectStart(edict_s *self, int mass)
{
    M_TakeMapWander(self, TSF_WANDER);
    self->class_id = CID_TCHECKRIK;
    // When this fails the rest is left undone, and both spawn functions return at once without
    // touching the entity again.
    if (!monster_start(self))
        return false;
    monsterinfo_s &mi = self->monsterinfo;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->think = G_CB(walkmonster_start_go);
    mi.dismember = G_CB(insect_dismember);
    self->touch = G_CB(M_Touch);
    M_StartHealth(self, 200);
    self->yaw_speed = 20;
    VectorClear(self->added_velocity);
    self->mass = mass;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    M_ClassBox(self);
    // A scale of 0 means none was given, and the model would have no size. A scale from the map is
    // kept.
    if (!self->entstate.scale) {
        self->entstate.scale = 1;
        mi.base_scale = 1;
        mi.move_scale = 1;
    }
    self->materialtype = MAT_INSECT;
    mi.rival_classname = const_cast<char *>("monster_rat");
    return true;
}

void InsectMoods(edict_s *self)
{
    MG_InitMoods(self);
    // One insect in three gets this flag. It is added after MG_InitMoods so that setting up the
    // moods can't overwrite it.
    if (irand(0, 2) == 0)
        self->monsterinfo.ai_mood_flags |= MOODF_PREDICT;
}

void ReadyRefs(edict_s *self)
{
    gi.CreateEffect(self, FX_I_EFFECTS, FXF_AT_OWNER, nullptr, "bv", FX_I_READY_REFS, vec3_origin);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared helpers

void PlaySlot(edict_s *self, int slot, chan_t channel, float attenuation)
{
    // A slot out of range, a class not yet set up or a sound that didn't load all end in silence,
    // so callers needn't test.
    if (slot < 0 || slot >= NUM_SOUNDS || !resources || !resources->sounds[slot])
        return;
    gi.sound(self, channel, resources->sounds[slot], 1, attenuation, 0);
}
// A name for the general-purpose misc_float. It hands back a reference, so writing to the result
// changes the monster, and no other use may be made of that field here.
float &GlobeRelease(edict_s *self) { return self->monsterinfo.misc_float; }

// Callbacks a saved game may name.
G_CALLBACKS(m_tcheckrik, G_CALLBACK(insect_sound), G_CALLBACK(insectgrowl), G_CALLBACK(insect_random_idle_sound),
            G_CALLBACK(insectdeathsqueal), G_CALLBACK(insect_pause), G_CALLBACK(insectCut), G_CALLBACK(insectCheckLoop),
            G_CALLBACK(insectStaff), G_CALLBACK(insectSpell), G_CALLBACK(insectReleaseSpell),
            G_CALLBACK(insect_go_inair), G_CALLBACK(insect_go_finair), G_CALLBACK(insect_flyback_loop),
            G_CALLBACK(insect_flyback_move), G_CALLBACK(insect_wait_twitch), G_CALLBACK(insect_dead),
            G_CALLBACK(insect_c_reallydead));

}  // namespace tcheckrik

using namespace tcheckrik;

// The messages it answers.
const msgreceiver_s insect_receivers[] = {
    {GMSG_STAND, insect_stand},
    {GMSG_WALK, insect_walk},
    {GMSG_RUN, insect_run},
    {GMSG_JUMP, insect_jump},
    {GMSG_MELEE, insect_melee},
    {GMSG_MISSILE, insect_missile},
    {GMSG_PAIN, insect_pain},
    {GMSG_DEATH, insect_death},
    {GMSG_FALLBACK, insect_backpedal},
    {GMSG_CHECK_MOOD, insect_check_mood},
    {GMSG_DISMEMBER, MG_parse_dismember_msg},
    {GMSG_DEATH_PAIN, insect_dead_pain},
};

void TcheckrikStaticsInit()
{
    // The class statics come first, since the loop below adds to the receiver table they fill.
    // Every scene message gets the same handler, which tells them apart by id.
    resources = M_ClassStatics(CID_TCHECKRIK, insect_receivers, insect_files);
    msghandler_t *r = classStatics[CID_TCHECKRIK].msgReceivers;
    for (const c_msg_s &s : SceneAnims)
        r[s.id] = insect_c_anims;
}

// The draw only adds the flag, so a male the map has marked special stays special.
void SP_monster_tcheckrik_male(edict_s *self)
{
    // Half the males come with spear volleys and homing spears.
    if (irand(0, 1) == 1)
        self->spawnflags |= TSF_SPECIAL;
    if (!InsectStart(self, MALE_MASS))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    // The eyes sit at four fifths of the box's top, cut to a whole number: a top of 38 gives 30.
    // The female uses two fifths.
    self->eye_height = static_cast<int>(self->box_max[2] * 0.8f);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    self->entstate.skinnum = (self->spawnflags & TSF_SPECIAL) ? 2 : 0;
    // These numbers and the female's don't overlap, and together they cover 3 to 14, so each build
    // hides what the other leaves shown.
    for (int n : {5, 8, 10, 11, 13, 14})
        M_HideNode(self, n);
    // Hidden until TakeUpTheHunt finds a living beast and shows it.
    if (self->spawnflags & TSF_HUNTER)
        M_HideNode(self, NODE_BLADE);
    // Set before the moods fill the rest from the class row: the male cuts
    // with his blade at arm's length rather than backing away.
    if (!mi.bypass_missile_chance)
        mi.bypass_missile_chance = 30;
    if (!mi.melee_range)
        mi.melee_range = 48;
    InsectMoods(self);

    // Wandering comes before the scene flag, so a male with both walks and never enters scene mode
    // here.
    if (self->spawnflags & MSF_WANDER) {
        M_Order(self, GMSG_WALK);
    } else if (self->spawnflags & TSF_SCENE) {
        mi.c_mode = 1;
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
    } else {
        M_Order(self, GMSG_STAND);
    }
    ReadyRefs(self);
}

void SP_monster_tcheckrik_female(edict_s *self)
{
    if (!InsectStart(self, FEMALE_MASS))
        return;
    monsterinfo_s &mi = self->monsterinfo;
    if (self->spawnflags & TSF_SPECIAL) {
        // Only the special female is tinted; the male shows the same flag by another skin.
        const byte tint[4] = {250, 150, 100, 255};
        memcpy(self->entstate.color, tint, sizeof(tint));
    }
    self->eye_height = static_cast<int>(self->box_max[2] * 0.4f);
    self->entstate.modelindex = static_cast<byte>(gi.modelindex(FEMALE_MODEL));
    self->entstate.skinnum = 0;
    for (int n : {3, 4, 6, 7, 9, 12})
        M_HideNode(self, n);
    InsectMoods(self);
    M_Order(self, (self->spawnflags & MSF_WANDER) ? GMSG_WALK : GMSG_STAND);
    // insect_melee reads this, and it is what makes her back away from a close enemy. It is set
    // after InsectMoods, so the mood setup can't undo it.
    mi.aiflags |= AIF_NOMELEE;
    ReadyRefs(self);
    self->server_flags |= SVF_KEEP_BOX;
}

// A list of its own, as the spawn functions stand outside the namespace and after the first list.
G_CALLBACKS(m_tcheckrik_spawn, G_CALLBACK(SP_monster_tcheckrik_male), G_CALLBACK(SP_monster_tcheckrik_female));
