// The tcheckrik mother: a huge insect fixed where it stands in the hive. It
// growls, flinches when hurt and bursts into debris when killed; it never
// moves or attacks.
#include "m_mother.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"

namespace {

// Indexes mother_moves, so both must keep the same order.
enum MotherAnim { ANIM_PAIN, ANIM_STAND, NUM_ANIMS };
enum MotherSound { SND_GROWL1, SND_GROWL2, SND_PAIN, SND_GIB, NUM_SOUNDS };

constexpr const char *MOTHER_MODEL = "models/monsters/mother/tris.fm";
constexpr const char *MotherSoundNames[NUM_SOUNDS] = {
    "monsters/insect/growlf1.wav",
    "monsters/insect/growlf2.wav",
    "monsters/insect/painf.wav",
    "monsters/insect/gib.wav",
};

// Filled by MotherStaticsInit, and read without a test when the mother spawns or makes a sound.
classresource_s *mother_resources;

void MotherSound(edict_s *self, int slot)
{
    gi.sound(self, CHAN_BODY, mother_resources->sounds[slot], 1, ATTN_NORM, 0);
}

// Of the three equally likely rolls, 0 stays silent and 1 and 2 pick one growl each.
void mother_growl(edict_s *self)
{
    const int r = irand(0, 2);
    if (r)
        MotherSound(self, r == 1 ? SND_GROWL1 : SND_GROWL2);
}

// Ends both moves. The posted message comes back to mother_stand, which starts the stand move
// afresh, so a flinch also leads back to standing.
void mother_pause(edict_s *self) { QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr); }

constexpr auto mother_frames_pain = FrameRun<10>(F(62), 2);

// Only the first of the 61 frames has the growl as its think, so there is one chance of a growl
// each time the move plays.
constexpr auto mother_frames_stand = Frames(F(0, nullptr, 0, mother_growl), FrameRun<60>(F(1)));

const animmove_s mother_move_pain = Move(mother_frames_pain, mother_pause);
const animmove_s mother_move_stand = Move(mother_frames_stand, mother_pause);

const MoveName mother_moves[NUM_ANIMS] = {
    {"mother_move_pain", &mother_move_pain},
    {"mother_move_stand", &mother_move_stand},
};

const classfiles_s mother_files(MOTHER_MODEL, mother_moves, MotherSoundNames);

void mother_stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_STAND); }

void mother_pain(edict_s *self, qmessage_s *msg)
{
    M_ReadPain(msg);  // read though unused: a message packed amiss is reported
    // The flinch is limited but the cry is not: after a hit at time 10, another at 10.5 only
    // sounds, and one after 11 flinches again. Without the limit, steady fire would hold the
    // mother on the first pain frames.
    if (level.time > self->pain_time) {
        self->pain_time = level.time + 1;
        SetAnim(self, ANIM_PAIN);
    }
    MotherSound(self, SND_PAIN);
}

// The sound starts now and the body bursts one frame later, through think. Taking over think also
// stops the animation.
void mother_gib(edict_s *self, qmessage_s *)
{
    MotherSound(self, SND_GIB);
    self->think = G_CB(BecomeDebris);
    self->think_time = level.time + FRAMETIME;
}

const msgreceiver_s mother_receivers[] = {
    {GMSG_STAND, mother_stand},
    {GMSG_PAIN, mother_pain},
    {GMSG_DEATH, mother_gib},
};

}  // namespace

// Has to run before the first mother spawns, since the spawn function reads the model index from
// the result.
void MotherStaticsInit() { mother_resources = M_ClassStatics(CID_MOTHER, mother_receivers, mother_files); }

void SP_monster_tcheckrik_mothers(edict_s *self)
{
    self->class_id = CID_MOTHER;
    if (!monster_start(self))
        return;
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->think = G_CB(walkmonster_start_go);
    // A health given beforehand is kept, and 50 is the fallback. health_max is copied afterwards
    // so that it matches either way.
    if (!self->health)
        self->health = 50;
    self->health_max = self->health;
    self->yaw_speed = 20;
    self->eye_height = 60;
    VectorClear(self->added_velocity);
    VectorSet(self->box_min, -40, -40, -75);
    VectorSet(self->box_max, 40, 40, 75);
    self->mass = 2000;
    // The static move type keeps her in place, so the mass and the cleared velocity do not set her
    // drifting.
    self->movetype = PHYSICSTYPE_STATIC;
    self->solid = SOLID_BBOX;
    self->entstate.modelindex = static_cast<byte>(mother_resources->modelindex);
    if (!self->entstate.scale) {
        self->monsterinfo.base_scale = 1;
        self->entstate.scale = 1;
    }
    self->materialtype = MAT_INSECT;
    self->server_flags |= SVF_KEEP_BOX;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_mother, G_CALLBACK(mother_growl), G_CALLBACK(mother_pause), G_CALLBACK(SP_monster_tcheckrik_mothers));
