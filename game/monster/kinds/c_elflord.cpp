// The elf lord of the scenes: the moves the scripts play by
// scene message, as constant data.
#include "c_elflord.h"
#include "game/monster/m_character.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>

namespace {

// Degrees. Elflord_c_throwhead sets it to 0 and elflord_mist advances it, so two elf lords dying
// at once turn each other's mist further.
float mist_angle;  // shared by every elf lord, as the mist turns

void Elflord_c_throwhead(edict_s *self)
{
    // Makes the death1 mist start from a known heading: its seven puffs, on the odd frames 1 to
    // 13, go out at 35, 70 and so on up to 245 degrees if no other elf lord is puffing. The death2
    // move has no such reset and goes on from the last angle.
    mist_angle = 0;
    vec3_t none = {0, 0, 0};
    ThrowBodyPart(self, none, 0x8, 15, 441);
    gi.sound(self, CHAN_BODY, gi.soundindex("monsters/elflord/death1.wav"), 1, ATTN_IDLE, 0);
}

void Elflord_c_boom(edict_s *self)
{
    // No entity is passed, so the effect is placed by the origin alone and does not depend on the
    // elf lord afterwards.
    gi.CreateEffect(nullptr, FX_FLYING_FIST_EXPLODE, 0, self->entstate.origin, "d", self->move_dir);
}

// The three floats are there only to fit the signature of a frame's move function; the frames pass
// 0 for each.
void elflord_mist(edict_s *self, float, float, float)
{
    // Returning here also leaves the shared angle as it was, so a skipped puff makes no gap in the
    // turn.
    if (self->monsterinfo.aiflags & AIF_NOMELEE)
        return;
    // The wrap keeps the angle within one turn however many puffs are made: after 350 comes 385,
    // which becomes about 25.
    mist_angle = anglemod(mist_angle + 35);
    float  a = mist_angle * static_cast<float>(M_PI / 180);
    // The sideways speed is 200 at any angle and the fall is 100. At 35 degrees this gives about
    // (164, 115, -100).
    vec3_t vel = {200 * std::cos(a), 200 * std::sin(a), -100};
    // The format letters must match the values after them in number and order: v takes vel and b
    // takes 58.
    gi.CreateEffect(nullptr, FX_PLAGUE_MIST, 0, self->entstate.origin, "vb", vel, 58);
}

void Elflord_c_gib(edict_s *self, qmessage_s *)
{
    // The scale goes over as a byte: at the spawned scale of 2 it is 15. The product has to stay
    // below 256, which allows a scale up to about 34.
    gi.CreateEffect(self, FX_SPHERE_EXPLODE, FXF_AT_OWNER, nullptr, "db", self->move_dir,
                    static_cast<byte>(self->entstate.scale * 7.5f));
    gi.sound(self, CHAN_WEAPON, gi.soundindex("weapons/SphereImpact.wav"), 2, ATTN_NORM, 0);
    // Replacing think takes the entity off its animation, and the 0.1 second delay keeps it in
    // place while the effect and the sound that name it are started.
    self->think = G_CB(BecomeDebris);
    self->think_time = level.time + 0.1f;
}

void Elflord_message(edict_s *self, int msg_id)
{
    // Both deaths hide the same two mesh nodes. The flag is only ever added here, so a later idle
    // or action message does not bring them back.
    if (msg_id == SCENE_DEATH1 || msg_id == SCENE_DEATH2) {
        self->entstate.mesh_nodes[6].flags |= MESH_NODE_HIDDEN;
        self->entstate.mesh_nodes[4].flags |= MESH_NODE_HIDDEN;
    }
}

// Sets both scales to the same value, base_scale first; the class record itself gives 0.
// Elflord_c_gib derives the size of its burst from this scale.
void Elflord_spawned(edict_s *self) { self->entstate.scale = self->monsterinfo.base_scale = 2.0f; }

// clang-format off
constexpr auto Elflord_frames_action1 = FrameRun<220>(CF(15));
constexpr auto Elflord_frames_action2 = FrameRun<206>(CF(235));
// Plays the same frames 0 to 14 as death2, but with the head thrown on frame 0 and mist on the odd
// frames.
const animframe_s Elflord_frames_death1[] = {
    CF(0, 0, Elflord_c_throwhead), FM(1, elflord_mist, 0, 0, 0), CF(2), FM(3, elflord_mist, 0, 0, 0), CF(4),
    FM(5, elflord_mist, 0, 0, 0), CF(6), FM(7, elflord_mist, 0, 0, 0), CF(8), FM(9, elflord_mist, 0, 0, 0), CF(10),
    FM(11, elflord_mist, 0, 0, 0), CF(12), FM(13, elflord_mist, 0, 0, 0), CF(14),
};
// Mist on the even frames, eight puffs in all, and a blast on frames 0 and 7. Frame 0 needs both
// functions, so it uses the longer FM form with the blast as last argument.
const animframe_s Elflord_frames_death2[] = {
    FM(0, elflord_mist, 0, 0, 0, nullptr, 0, Elflord_c_boom), CF(1), FM(2, elflord_mist, 0, 0, 0), CF(3),
    FM(4, elflord_mist, 0, 0, 0), CF(5), FM(6, elflord_mist, 0, 0, 0), CF(7, 0, Elflord_c_boom),
    FM(8, elflord_mist, 0, 0, 0), CF(9), FM(10, elflord_mist, 0, 0, 0), CF(11), FM(12, elflord_mist, 0, 0, 0),
    CF(13), FM(14, elflord_mist, 0, 0, 0),
};
constexpr auto Elflord_frames_idle1 = FrameRun<24>(CF(441));
constexpr auto Elflord_frames_idle2 = FrameRun<20>(CF(465));
// clang-format on

const animmove_s Elflord_move_c_action1 = Move(Elflord_frames_action1, ai_c_cycleend);
const animmove_s Elflord_move_c_action2 = Move(Elflord_frames_action2, ai_c_cycleend);
const animmove_s Elflord_move_c_death1 = Move(Elflord_frames_death1, ai_c_cycleend);
const animmove_s Elflord_move_c_death2 = Move(Elflord_frames_death2, ai_c_cycleend);
const animmove_s Elflord_move_c_idle1 = Move(Elflord_frames_idle1, ai_c_cycleend);
const animmove_s Elflord_move_c_idle2 = Move(Elflord_frames_idle2, ai_c_cycleend);

// Animation ids, in the order of the move table.
enum { ANIM_ACTION1, ANIM_ACTION2, ANIM_DEATH1, ANIM_DEATH2, ANIM_IDLE1, ANIM_IDLE2, NUM_ANIMS };

// The moves by animation id, each saved under its name.
const MoveName Elflord_moves[NUM_ANIMS] = {
    {"Elflord_move_c_action1", &Elflord_move_c_action1}, {"Elflord_move_c_action2", &Elflord_move_c_action2},
    {"Elflord_move_c_death1", &Elflord_move_c_death1},   {"Elflord_move_c_death2", &Elflord_move_c_death2},
    {"Elflord_move_c_idle1", &Elflord_move_c_idle1},     {"Elflord_move_c_idle2", &Elflord_move_c_idle2},
};
const classfiles_s Elflord_files("models/monsters/elflord/cinematic/tris.fm", Elflord_moves);

// SCENE_GIB has no row, since it runs a function instead of a move; ElflordCinStaticsInit hooks it
// up.
const c_msg_s Elflord_msgs[] = {
    {SCENE_ACTION1, ANIM_ACTION1, C_FLAG_REPEAT},
    {SCENE_ACTION2, ANIM_ACTION2, C_FLAG_REPEAT},
    {SCENE_DEATH1, ANIM_DEATH1, C_FLAG_REPEAT},
    {SCENE_DEATH2, ANIM_DEATH2, C_FLAG_REPEAT},
    {SCENE_IDLE, ANIM_IDLE1, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
    {SCENE_IDLE2, ANIM_IDLE2, C_FLAG_REPEAT | C_FLAG_NO_IDLE},
};

const c_class_s Elflord_class = {
    .classname = "character_elflord",
    .class_id = CID_C_ELFLORD,
    .start = C_CHARACTER,
    .mins = {-24, -24, -78},
    .maxs = {24, 24, 16},
    .scale = 0,
    .receiver = "Elflord_c_anims",
    .files = &Elflord_files,
    .msgs = Elflord_msgs,
    .fallback_move = ANIM_IDLE1,
    .fallback_flags = C_FLAG_DISTANCE,
    .says_invalid = true,
    .message = Elflord_message,
    .spawned = Elflord_spawned,
};

}  // namespace

void ElflordCinStaticsInit()
{
    C_InitClass(Elflord_class);
    // Written after C_InitClass so that nothing the class setup puts in this slot can replace it.
    classStatics[CID_C_ELFLORD].msgReceivers[SCENE_GIB] = Elflord_c_gib;
}

// Names the functions that frames and the receiver slot hold by pointer. They have internal
// linkage, so the list has to stand in this file, and a new frame function belongs in it too.
G_CALLBACKS(c_elflord, G_CALLBACK(Elflord_c_throwhead), G_CALLBACK(Elflord_c_boom), G_CALLBACK(elflord_mist),
            G_CALLBACK(Elflord_c_gib));
