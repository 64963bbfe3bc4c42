// A creature made of the framework alone, for tests and benchmarks: four
// moves over the forged test model's frames (stand, run, melee, death), a
// receiver per message it answers, and a spawn function in the usual
// pattern. It stands until it sees a target, runs at it and strikes within
// reach; killed, it plays its death and stays as a corpse.
#pragma once

#include "game/monster/m_monster.h"

namespace nvtest::creature {

constexpr int         CID_TEST = 54;  // a class id no kind of the game uses
constexpr const char *MODEL = "models/monsters/test/tris.fm";
constexpr float       REACH = 24;  // melee reach beyond the two boxes
constexpr int         STRIKE_DAMAGE = 5;

enum { ANIM_STAND, ANIM_RUN, ANIM_MELEE, ANIM_DEATH, NUM_ANIMS };

// First model frame of each move: the forged model's frames follow the moves.
constexpr int FIRST_STAND = 0, FIRST_RUN = 4, FIRST_MELEE = 10, FIRST_DEATH = 14;

inline void Strike(edict_s *self)
{
    trace_s  tr;
    edict_s *hit = M_CheckMeleeHit(self, self->box_max[0] + REACH, &tr);
    if (hit && hit != self && hit == self->enemy)
        T_Damage(hit, self, self, vec3_origin, tr.endpos, vec3_origin, STRIKE_DAMAGE, 0, DMGF_MELEE, MOD_CREATURE);
}

inline void BackToRun(edict_s *self) { QPostMessage(self, GMSG_RUN, PRI_DIRECTIVE, nullptr); }

// The end of a run cycle: ask the mood and act on it as a kind does.
inline void Pause(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.mood_think)
        mi.mood_think(self);
    switch (mi.ai_mood) {
    case MOOD_ATTACK:
        QPostMessage(self, (mi.ai_mood_flags & MOODF_MISSILE) ? GMSG_MISSILE : GMSG_MELEE, PRI_DIRECTIVE, nullptr);
        break;
    case MOOD_STAND:
    case MOOD_DELAY:
        QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
        break;
    default:  // pursue, navigate, walk, wander, flee: keep running
        break;
    }
}

inline const animframe_s frames_stand[] = {
    {FIRST_STAND + 0, nullptr, 0, 0, 0, ai_stand, 0, nullptr},
    {FIRST_STAND + 1, nullptr, 0, 0, 0, ai_stand, 0, nullptr},
    {FIRST_STAND + 2, nullptr, 0, 0, 0, ai_stand, 0, nullptr},
    {FIRST_STAND + 3, nullptr, 0, 0, 0, ai_stand, 0, nullptr},
};
inline const animframe_s frames_run[] = {
    {FIRST_RUN + 0, nullptr, 0, 0, 0, ai_run, 8, nullptr}, {FIRST_RUN + 1, nullptr, 0, 0, 0, ai_run, 8, nullptr},
    {FIRST_RUN + 2, nullptr, 0, 0, 0, ai_run, 8, nullptr}, {FIRST_RUN + 3, nullptr, 0, 0, 0, ai_run, 8, nullptr},
    {FIRST_RUN + 4, nullptr, 0, 0, 0, ai_run, 8, nullptr}, {FIRST_RUN + 5, nullptr, 0, 0, 0, ai_run, 8, nullptr},
};
inline const animframe_s frames_melee[] = {
    {FIRST_MELEE + 0, nullptr, 0, 0, 0, ai_charge, 0, nullptr},
    {FIRST_MELEE + 1, nullptr, 0, 0, 0, ai_charge, 0, Strike},
    {FIRST_MELEE + 2, nullptr, 0, 0, 0, ai_charge, 0, nullptr},
    {FIRST_MELEE + 3, nullptr, 0, 0, 0, ai_charge, 0, nullptr},
};
inline const animframe_s frames_death[] = {
    {FIRST_DEATH + 0, nullptr, 0, 0, 0, nullptr, 0, nullptr}, {FIRST_DEATH + 1, nullptr, 0, 0, 0, nullptr, 0, nullptr},
    {FIRST_DEATH + 2, nullptr, 0, 0, 0, nullptr, 0, nullptr}, {FIRST_DEATH + 3, nullptr, 0, 0, 0, nullptr, 0, nullptr},
    {FIRST_DEATH + 4, nullptr, 0, 0, 0, nullptr, 0, nullptr}, {FIRST_DEATH + 5, nullptr, 0, 0, 0, nullptr, 0, nullptr},
};

inline const animmove_s move_stand = {4, frames_stand, nullptr};
inline const animmove_s move_run = {6, frames_run, Pause};
inline const animmove_s move_melee = {4, frames_melee, BackToRun};
inline const animmove_s move_death = {6, frames_death, M_EndDeath};

inline const animmove_s *const animations[NUM_ANIMS] = {&move_stand, &move_run, &move_melee, &move_death};
inline const MoveName          move_names[] = {
             {"testcreature_move_stand", &move_stand},
             {"testcreature_move_run", &move_run},
             {"testcreature_move_melee", &move_melee},
             {"testcreature_move_death", &move_death},
};

inline classresource_s resources = {NUM_ANIMS, animations, 0, 0, nullptr};

inline void Stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_STAND); }
inline void Run(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_RUN); }
inline void Melee(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_MELEE); }

inline void Death(edict_s *self, qmessage_s *)
{
    M_StartDeath(self);
    SetAnim(self, ANIM_DEATH);
}

inline void StaticsInit()
{
    msghandler_t *r = classStatics[CID_TEST].msgReceivers;
    r[GMSG_STAND] = Stand;
    r[GMSG_WALK] = Run;
    r[GMSG_RUN] = Run;
    r[GMSG_MELEE] = Melee;
    r[GMSG_DEATH] = Death;
    resources.modelindex = gi.modelindex(MODEL);
    classStatics[CID_TEST].resInfo = &resources;
    M_RegisterMoves(move_names);
}

// Spawns one at `origin` facing `yaw`, as a map would; a search depth
// (`mintel`) makes it navigate by buoys.
inline edict_s *Spawn(const vec3_t origin, float yaw = 0, int mintel = 0)
{
    if (!Cid_init[CID_TEST]) {
        StaticsInit();
        Cid_init[CID_TEST] = 1;
    }
    edict_s *self = G_Spawn();
    self->classname = const_cast<char *>("monster_test");
    self->class_id = CID_TEST;
    VectorCopy(origin, self->entstate.origin);
    self->entstate.angles[YAW] = yaw;
    self->ideal_yaw = yaw;
    if (!walkmonster_start(self))
        return nullptr;
    self->msgHandler = DefaultMsgHandler;
    self->entstate.modelindex = static_cast<byte>(resources.modelindex);
    self->health = MonsterHealth(40);
    self->health_max = self->health;
    self->mass = 100;
    self->movetype = PHYSICSTYPE_STEP;
    self->solid = SOLID_BBOX;
    VectorSet(self->box_min, -16, -16, -24);
    VectorSet(self->box_max, 16, 16, 32);
    self->yaw_speed = 20;
    self->monsterinfo.melee_range = REACH;
    self->monsterinfo.mintel = mintel;
    MG_InitMoods(self);
    QPostMessage(self, GMSG_STAND, PRI_DIRECTIVE, nullptr);
    gi.linkentity(self);
    return self;
}

}  // namespace nvtest::creature
