// A creature made of the framework alone, for tests and benchmarks: four
// moves over the forged test model's frames (stand, run, melee, death), a
// receiver per message it answers, and a spawn function in the usual
// pattern. It stands until it sees a target, runs at it and strikes within
// reach; killed, it plays its death and stays as a corpse.
#pragma once

#include "game/monster/m_monster.h"

namespace nvtest::creature {

constexpr int         CID_TEST = 17;  // the class id no class of the game uses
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

// Pursuing, navigating, walking, wandering or fleeing, it keeps running.
inline constexpr moodorders_s mood_orders{
    .attack = MoodAttack(),
    .stand = MoodOrder(GMSG_STAND),
    .delay = MoodOrder(GMSG_STAND),
};

// The end of a run cycle: ask the mood and act on it as a kind does.
inline void Pause(edict_s *self)
{
    if (self->monsterinfo.mood_think)
        self->monsterinfo.mood_think(self);
    M_FollowMood(self, mood_orders);
}

inline const animframe_s frames_stand[] = {
    F(FIRST_STAND + 0, ai_stand),
    F(FIRST_STAND + 1, ai_stand),
    F(FIRST_STAND + 2, ai_stand),
    F(FIRST_STAND + 3, ai_stand),
};
inline const animframe_s frames_run[] = {
    F(FIRST_RUN + 0, ai_run, 8), F(FIRST_RUN + 1, ai_run, 8), F(FIRST_RUN + 2, ai_run, 8),
    F(FIRST_RUN + 3, ai_run, 8), F(FIRST_RUN + 4, ai_run, 8), F(FIRST_RUN + 5, ai_run, 8),
};
inline const animframe_s frames_melee[] = {
    F(FIRST_MELEE + 0, ai_charge),
    F(FIRST_MELEE + 1, ai_charge, 0, Strike),
    F(FIRST_MELEE + 2, ai_charge),
    F(FIRST_MELEE + 3, ai_charge),
};
inline const animframe_s frames_death[] = {
    F(FIRST_DEATH + 0), F(FIRST_DEATH + 1), F(FIRST_DEATH + 2),
    F(FIRST_DEATH + 3), F(FIRST_DEATH + 4), F(FIRST_DEATH + 5),
};

inline const animmove_s move_stand = Move(frames_stand, nullptr);
inline const animmove_s move_run = Move(frames_run, Pause);
inline const animmove_s move_melee = Move(frames_melee, BackToRun);
inline const animmove_s move_death = Move(frames_death, M_EndDeath);

// The moves by animation id, each saved under its name.
inline const MoveName move_names[NUM_ANIMS] = {
    {"testcreature_move_stand", &move_stand},
    {"testcreature_move_run", &move_run},
    {"testcreature_move_melee", &move_melee},
    {"testcreature_move_death", &move_death},
};
inline const classfiles_s files(MODEL, move_names);

inline void Stand(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_STAND); }
inline void Run(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_RUN); }
inline void Melee(edict_s *self, qmessage_s *) { SetAnim(self, ANIM_MELEE); }

inline void Death(edict_s *self, qmessage_s *)
{
    M_StartDeath(self);
    SetAnim(self, ANIM_DEATH);
}

inline const msgreceiver_s receivers[] = {
    {GMSG_STAND, Stand}, {GMSG_WALK, Run}, {GMSG_RUN, Run}, {GMSG_MELEE, Melee}, {GMSG_DEATH, Death},
};

inline void StaticsInit() { M_ClassStatics(CID_TEST, receivers, files); }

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
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->entstate.modelindex = static_cast<byte>(classStatics[CID_TEST].resInfo->modelindex);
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
