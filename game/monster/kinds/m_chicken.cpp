// The chicken: a small harmless creature that wanders, clucks, pecks at the
// ground and bites barrels and whoever attacks it. A chicken made by the
// morph remembers the creature it was and, when its time comes, fades out
// and gives that creature back. A map's "map" key may only name a creature.
#include "m_chicken.h"
#include "game/monster/m_monster.h"
#include "qcommon/fx_ids.h"

#include "game/save/g_callback_list.h"
#include "qcommon/msg_effects.h"

#include <algorithm>

namespace {

// Runs the chicken as a loop of messages and animations. A posted message reaches a receiver,
// which picks an animation; its frames move the chicken, bite and watch the morph clock, and the
// function at the move's end posts the next message. When the clock runs out, chicken_check takes
// over the entity's think and MorphChickenOut fades it away, then MorphOriginalIn fades the
// returned creature in, both counting their steps in shrine_type. ChickenStaticsInit has to run
// before a chicken spawns, because it fills the shared resources pointer. The animation ids index
// chicken_moves, so the two must keep the same order.
enum { ANIM_STAND1, ANIM_WALK, ANIM_RUN, ANIM_CLUCK, ANIM_ATTACK, ANIM_EAT, ANIM_JUMP, NUM_ANIMS };

// Sound slots; 2 and 8 hold nothing, and a step asking for slot 2 plays nothing.
enum {
    // These values index kSoundFiles, so a slot added or moved here needs the same change there;
    // both hold 14 entries.
    SND_CLUCK1,
    SND_CLUCK2,
    SND_STEP,
    SND_PAIN1,
    SND_PAIN2,
    SND_DIE,
    SND_BITE1,
    SND_BITE2,
    SND_UNUSED,
    SND_PECK1,
    SND_PECK2,
    SND_JUMP1,
    SND_JUMP2,
    SND_JUMP3,
    NUM_SOUNDS
};
constexpr const char *kSoundFiles[NUM_SOUNDS] = {
    "monsters/chicken/cluck1.wav", "monsters/chicken/cluck2.wav", nullptr,
    "monsters/chicken/pain1.wav",  "monsters/chicken/pain2.wav",  "monsters/chicken/die.wav",
    "monsters/chicken/bite1.wav",  "monsters/chicken/bite2.wav",  nullptr,
    "monsters/chicken/peck1.wav",  "monsters/chicken/peck2.wav",  "monsters/chicken/jump1.wav",
    "monsters/chicken/jump2.wav",  "monsters/chicken/jump3.wav",
};
// Null until ChickenStaticsInit sets it; Sound hands it on and SP_monster_chicken reads the model
// index through it.
classresource_s *resources;  // this level's, from chicken_files

void Sound(edict_s *self, chan_t channel, int slot, float attenuation = ATTN_NORM)
{
    M_ClassSound(self, resources, slot, channel, 1, attenuation);
}

// Called from the FM frames, whose numbers 4, 2, 1 arrive as channel, slot and attenuation. They
// come as floats and are cast back before use.
void chickenSound(edict_s *self, float channel, float slot, float attenuation)
{
    Sound(self, static_cast<chan_t>(channel), static_cast<int>(slot), attenuation);
}

void Post(edict_s *self, int msg) { QPostMessage(self, msg, PRI_DIRECTIVE, nullptr); }

// Declared early because chicken_check both compares think with it and schedules it.
void MorphChickenOut(edict_s *self);

// Only a chicken with something to turn back into checks its time: one a map
// placed without a "map" key stays a chicken.
void chicken_check(edict_s *self)
{
    if (!self->morph_original && !(self->map && self->map[0]))
        return;
    // Once the fade is scheduled a further check must do nothing, or it would restart the effect
    // and the step count.
    if (level.time < self->time || self->think == MorphChickenOut)
        return;
    gi.CreateEffect(self, FX_PLAYER_TELEPORT_OUT, FXF_AT_OWNER, nullptr, "");
    // Replacing think hands the entity over to the fade, which reschedules itself every 0.1
    // seconds until it frees the chicken.
    self->think = G_CB(MorphChickenOut);
    self->think_time = level.time + 0.1f;
    VectorClear(self->velocity);
    self->touch = nullptr;
    // Five steps of 51 take the alpha from 255 to exactly 0; change this count and the step
    // together.
    self->shrine_type = 5;
}

// Runs on the fifth frame of the attack move, so the enemy may have gone or stepped away since the
// bite was chosen; both are checked again here, and a miss makes no sound.
void chicken_bite(edict_s *self)
{
    edict_s *enemy = self->enemy;
    if (!enemy)
        return;
    vec3_t d;
    VectorSubtract(enemy->entstate.origin, self->entstate.origin, d);
    // The reach is measured between origins, so both half widths are added to a gap of 24. For a
    // chicken of 12 and an enemy of 16 that gives 52 units.
    if (VectorLength(d) > self->box_max[0] + enemy->box_max[0] + 24)
        return;
    static const vec3_t ahead = {20, 0, 5};
    vec3_t              at;
    // The hit point lies 20 units ahead and 5 up, turned by the yaw alone.
    VectorGetOffsetOrigin(ahead, self->entstate.origin, self->entstate.angles[YAW], at);
    T_Damage(enemy, self, self, vec3_origin, at, vec3_origin, 1, 0, 0, MOD_CREATURE);
    Sound(self, CHAN_VOICE, irand(0, 1) ? SND_BITE2 : SND_BITE1);
}

// Past its attack and its odd look round or peck: the rest of its moods.
constexpr moodorders_s kMoodOrders{
    .navigate = MoodOrder(GMSG_WALK),
    .stand = MoodOrder(GMSG_STAND),
    .pursue = MoodOrder(GMSG_RUN),
    .eat = MoodOrder(GMSG_EAT),
};

// Ends most moves by choosing the next one. The mood is worked out afresh first; having none or
// wanting to attack settles the matter at once, and only the other moods leave room for a random
// cluck or peck.
void chicken_pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    M_ThinkMood(self, false);
    switch (mi.ai_mood) {
    case 0:
        M_SeekTarget(self, 60);
        return;
    case MOOD_ATTACK:
        Post(self, GMSG_MELEE);
        return;
    default:
        break;
    }
    // Eleven equal values: one gives a cluck and one a peck, so in 9 of 11 cases the mood is
    // followed.
    int r = irand(0, 10);
    if (r == 0) {
        Post(self, GMSG_WATCH);
        return;
    }
    if (r == 1) {
        Post(self, GMSG_EAT);
        return;
    }
    if (!M_FollowMood(self, kMoodOrders) && mi.ai_mood == MOOD_JUMP) {
        // The velocity takes move_dir at its full length, so the copy must come before the
        // normalising, which would cut the leap to one unit per second.
        VectorCopy(self->move_dir, self->velocity);
        VectorNormalize(self->move_dir);
        // The animation is set directly, not through GMSG_JUMP, so a leap made from this mood does
        // not play the sound in chicken_jump.
        SetAnim(self, ANIM_JUMP);
    }
}

void chicken_eat_again(edict_s *self)
{
    // Two of the three values ask for another peck, so on average two more follow before
    // chicken_pause is called. The cluck move ends here too, which is why pecking often follows
    // clucking.
    if (irand(0, 2))
        Post(self, GMSG_EAT);
    else
        chicken_pause(self);
}

// A move notices the end of the morph only on frames that name chicken_check. Here that is every
// third frame, so the delay stays short without a test on each one.
const animframe_s frames_stand1[] = {
    F(169, ai_stand, 0, chicken_check), F(170, ai_stand), F(171, ai_stand),
    F(172, ai_stand, 0, chicken_check), F(173, ai_stand), F(174, ai_stand),
};
const animframe_s frames_walk[] = {
    FM(175, nullptr, 4, 2, 1, ai_walk, 32, chicken_check),
    FM(176, nullptr, 4, 2, 1, ai_walk, 32),
    FM(177, chickenSound, 4, 2, 1, ai_walk, 32, chicken_check),
    FM(178, nullptr, 4, 2, 1, ai_walk, 32),
    FM(179, nullptr, 4, 2, 1, ai_walk, 32),
    FM(180, nullptr, 4, 2, 1, ai_walk, 32),
    FM(181, chickenSound, 4, 2, 1, ai_walk, 32, chicken_check),
    FM(182, nullptr, 4, 2, 1, ai_walk, 32),
};
const animframe_s frames_run[] = {
    FM(163, nullptr, 4, 2, 1, ai_run, 64, chicken_check),
    FM(164, nullptr, 4, 2, 1, ai_run, 64),
    FM(165, chickenSound, 4, 2, 1, ai_run, 64),
    FM(166, nullptr, 4, 2, 1, ai_run, 64, chicken_check),
    FM(167, nullptr, 4, 2, 1, ai_run, 64),
    FM(168, chickenSound, 4, 2, 1, ai_run, 64),
};
const animframe_s frames_cluck[] = {
    F(7, ai_stand, 0, chicken_check),  F(8, ai_stand),  F(9, ai_stand),
    F(10, ai_stand, 0, chicken_check), F(11, ai_stand), F(12, ai_stand),
    F(13, ai_stand, 0, chicken_check), F(14, ai_stand), F(15, ai_stand),
    F(16, ai_stand, 0, chicken_check), F(17, ai_stand), F(18, ai_stand),
    F(19, ai_stand, 0, chicken_check), F(20, ai_stand), F(21, ai_stand),
    F(22, ai_stand, 0, chicken_check), F(23, ai_stand), F(24, ai_stand),
    F(25, ai_stand, 0, chicken_check),
};
// A frame has room for one action, so the bite takes the fifth frame and the clock is checked on
// the frames around it.
const animframe_s frames_attack[] = {
    F(1, ai_stand, 0, chicken_check), F(2, ai_stand),
    F(3, ai_stand, 0, chicken_check), F(4, ai_stand),
    F(5, ai_stand, 0, chicken_bite),  F(6, ai_stand, 0, chicken_check),
};
const animframe_s frames_eat[] = {
    F(128, ai_stand, 0, chicken_check), F(129, ai_stand), F(130, ai_stand),
    F(131, ai_stand, 0, chicken_check), F(132, ai_stand), F(133, ai_stand),
    F(134, ai_stand, 0, chicken_check), F(135, ai_stand), F(136, ai_stand),
    F(137, ai_stand, 0, chicken_check), F(138, ai_stand), F(139, ai_stand),
    F(140, ai_stand, 0, chicken_check), F(141, ai_stand), F(142, ai_stand),
    F(143, ai_stand, 0, chicken_check), F(144, ai_stand), F(145, ai_stand),
    F(146, ai_stand, 0, chicken_check), F(147, ai_stand), F(148, ai_stand),
    F(149, ai_stand, 0, chicken_check), F(150, ai_stand), F(151, ai_stand),
    F(152, ai_stand, 0, chicken_check), F(153, ai_stand), F(154, ai_stand),
    F(155, ai_stand, 0, chicken_check), F(156, ai_stand),
};
// Frames 116 to 121, with no chicken_check: a morph that runs out in mid leap waits for the next
// move.
constexpr auto frames_jump = FrameRun<6>(F(116, ai_walk, 8));

const animmove_s chicken_move_stand1 = Move(frames_stand1, chicken_pause);
const animmove_s chicken_move_walk = Move(frames_walk, chicken_pause);
const animmove_s chicken_move_run = Move(frames_run, chicken_pause);
const animmove_s chicken_move_cluck = Move(frames_cluck, chicken_eat_again);
const animmove_s chicken_move_attack = Move(frames_attack, chicken_pause);
const animmove_s chicken_move_eat = Move(frames_eat, chicken_eat_again);
const animmove_s chicken_move_jump = Move(frames_jump, chicken_pause);

// The moves by animation id, each saved under its name.
const MoveName chicken_moves[NUM_ANIMS] = {
    {"chicken_move_stand1", &chicken_move_stand1}, {"chicken_move_walk", &chicken_move_walk},
    {"chicken_move_run", &chicken_move_run},       {"chicken_move_cluck", &chicken_move_cluck},
    {"chicken_move_attack", &chicken_move_attack}, {"chicken_move_eat", &chicken_move_eat},
    {"chicken_move_jump", &chicken_move_jump},
};

const classfiles_s chicken_files("models/monsters/chicken2/tris.fm", chicken_moves, kSoundFiles);

void chicken_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_STAND1); }
void chicken_walk(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_WALK); }
void chicken_run(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_RUN); }
void chicken_attack(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_ATTACK); }

void chicken_jump(edict_s *self, qmessage_s *)
{
    // Each sound has one chance in three: the first draw gives a third to SND_JUMP1, and the
    // second splits the other two thirds evenly.
    Sound(self, CHAN_VOICE, irand(0, 2) == 0 ? SND_JUMP1 : (irand(0, 1) ? SND_JUMP3 : SND_JUMP2));
    SetAnim(self, ANIM_JUMP);
}

void chicken_cluck(edict_s *self, qmessage_s *)
{
    Sound(self, CHAN_VOICE, irand(0, 1) ? SND_CLUCK2 : SND_CLUCK1);
    SetAnim(self, ANIM_CLUCK);
}

void chicken_eat(edict_s *self, qmessage_s *)
{
    Sound(self, CHAN_VOICE, irand(0, 1) ? SND_PECK2 : SND_PECK1);
    SetAnim(self, ANIM_EAT);
}

// Ends the chicken for good. The message handler is swapped first, so later messages go to
// DeadMsgHandler instead of the receivers here.
void chicken_death(edict_s *self, qmessage_s *)
{
    self->msgHandler = G_CB(DeadMsgHandler);
    Sound(self, CHAN_BODY, SND_DIE);
    self->dead_state = 2;
    gi.CreateEffect(self, FX_CHICKEN_EXPLODE, FXF_AT_OWNER, nullptr, "");
    // The stored creature is freed along with the chicken, but only if its slot is still in use.
    // The pointer is then cleared so nothing can follow it to a freed entity.
    if (self->morph_original && self->morph_original->in_use)
        G_FreeEdict(self->morph_original);  // it died as a chicken
    self->morph_original = nullptr;
    BecomeDebris(self);
}

void MorphOriginalIn(edict_s *self)
{
    // The sum is made as an int and capped before the cast, so the byte cannot wrap: 230 + 51
    // would give 281 and is stored as 255.
    self->entstate.color[3] = static_cast<byte>(std::min(255, self->entstate.color[3] + 51));
    self->think_time = level.time + 0.1f;
    // The test reads the value before the decrement, so a count of 5 gives five steps. The last
    // one puts back the think that MorphChickenOut saved.
    if (self->shrine_type-- == 1)
        self->think = self->oldthink;
}

// Fades the chicken by one step per call and, on the fifth, swaps it for its creature. From 255
// the alpha goes 204, 153, 102, 51, 0.
void MorphChickenOut(edict_s *self)
{
    self->entstate.color[3] = static_cast<byte>(std::max(0, self->entstate.color[3] - 51));
    self->think_time = level.time + 0.1f;
    if (self->shrine_type-- != 1)
        return;

    edict_s *back = MorphSpawnOriginal(self);
    // With no creature returned, the swap is skipped and the chicken is still freed below.
    if (back) {
        for (int i = 0; i < 3; i++)
            back->entstate.color[i] = 255;
        back->entstate.color[3] = 0;
        // The creature's own think must be saved before it is replaced, since MorphOriginalIn
        // restores it from oldthink.
        back->oldthink = back->think;
        back->think = G_CB(MorphOriginalIn);
        back->think_time = level.time + 0.1f;
        back->shrine_type = 5;
        back->target = self->target;
        // It appears in the chicken's small box and grows once there is room.
        VectorCopy(back->box_min, back->intent_min);
        // The full size goes into intent_min and intent_max before the box is overwritten; in the
        // other order it would be lost.
        VectorCopy(back->box_max, back->intent_max);
        VectorCopy(self->box_min, back->box_min);
        VectorCopy(self->box_max, back->box_max);
        back->physics_flags |= PHF_RESIZE_BOX;
        gi.linkentity(back);
        gi.sound(back, CHAN_WEAPON, gi.soundindex("weapons/teleport.wav"), 1, ATTN_NORM, 0);
        gi.CreateEffect(back, FX_PLAYER_TELEPORT_IN, FXF_AT_OWNER, nullptr, "");
    }
    // Comes last, because the target and the box are still read from the chicken above.
    G_FreeEdict(self);
}

const msgreceiver_s chicken_receivers[] = {
    {GMSG_STAND, chicken_stand},  {GMSG_WALK, chicken_walk},   {GMSG_RUN, chicken_run}, {GMSG_JUMP, chicken_jump},
    {GMSG_MELEE, chicken_attack}, {GMSG_WATCH, chicken_cluck}, {GMSG_EAT, chicken_eat}, {GMSG_DEATH, chicken_death},
};

}  // namespace

void ChickenStaticsInit() { resources = M_ClassStatics(CID_CHICKEN, chicken_receivers, chicken_files); }

void SP_monster_chicken(edict_s *self)
{
    // A refused start leaves before any field is set.
    if (!walkmonster_start(self))
        return;
    self->health = 10;
    self->health_max = 10;
    self->mass = 30;
    self->materialtype = MAT_FLESH;
    self->yaw_speed = 20;
    VectorSet(self->box_min, -12, -12, -16);
    VectorSet(self->box_max, 12, 12, 16);
    self->monsterinfo.base_scale = 0.25f;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    VectorClear(self->added_velocity);
    self->monsterinfo.rival_classname = const_cast<char *>("obj_barrel");
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->entstate.modelindex = static_cast<byte>(resources->modelindex);
    MG_InitMoods(self);
    // Posted once the handler and moods are in place; chicken_stand answers it by setting the
    // first animation.
    Post(self, GMSG_STAND);
    gi.linkentity(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(m_chicken, G_CALLBACK(chicken_check), G_CALLBACK(chickenSound), G_CALLBACK(chicken_bite),
            G_CALLBACK(chicken_pause), G_CALLBACK(chicken_eat_again), G_CALLBACK(MorphChickenOut),
            G_CALLBACK(MorphOriginalIn), G_CALLBACK(ChickenStaticsInit), G_CALLBACK(SP_monster_chicken));
