// What creatures need of scene characters: reading a scene message into the
// scene fields, the scene moves' step, and the end of a scene move's cycle.
#include "m_monster.h"
#include "game/g_save.h"

#include <cmath>

namespace {

constexpr int SCENE_IDLE = 73;
enum { C_MOVE = 1, C_REPEAT = 2, C_END = 4, C_LOOP = 8 };

}  // namespace

// The parameters are distance, turn, repeat count, callback and target. The turn is relative to
// the present yaw: facing 350 with a turn of 20 gives an ideal yaw of 10.
void ai_c_readmessage(edict_s *self, qmessage_s *msg)
{
    monsterinfo_s &mi = self->monsterinfo;
    int            dist = 0, turn = 0, repeat = 0;
    void          *callback = nullptr;
    edict_s       *target = nullptr;
    ParseMsgParms(msg, "iiige", &dist, &turn, &repeat, &callback, &target);
    mi.c_dist = dist;
    self->ideal_yaw = anglemod(self->entstate.angles[YAW] + static_cast<float>(turn));
    mi.c_repeat = repeat;
    mi.c_callback = reinterpret_cast<think_t>(callback);
    mi.c_target = target;
}

void ai_c_move(edict_s *self, float dist, float, float)
{
    monsterinfo_s &mi = self->monsterinfo;
    M_ChangeYaw(self);
    if (!dist)
        return;
    // Never further than the scene asked for, in either direction.
    const float left = static_cast<float>(std::abs(mi.c_dist));
    // With 10 units left and a `dist` of 16 the step is 10. The count goes down whether or not the
    // walk succeeds, so a blocked character still finishes its move.
    const float step = std::fmin(std::fabs(dist), left);
    if (step > 0) {
        MG_WalkMove(self, self->entstate.angles[YAW], dist < 0 ? -step : step);
        mi.c_dist = mi.c_dist < 0 ? mi.c_dist + static_cast<int>(step) : mi.c_dist - static_cast<int>(step);
    }
    if ((mi.c_flags & C_MOVE) && mi.c_dist == 0)
        ai_c_cycleend(self);
}

// Returns early while the move or the repeats are unfinished. A c_repeat of 3 lets two cycle ends
// pass and finishes on the third.
void ai_c_cycleend(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.c_flags & C_MOVE) {
        if (mi.c_dist != 0 || !EqualAngle(self->entstate.angles[YAW], self->ideal_yaw, 1))
            return;
    } else if (mi.c_flags & C_REPEAT) {
        if (--mi.c_repeat > 0)
            return;
    }
    if (mi.c_flags & C_END) {
        self->think = nullptr;
        self->think_time = -1;
        if (mi.c_callback)
            mi.c_callback(self);
        return;
    }
    if (mi.c_callback) {
        think_t callback = mi.c_callback;
        // Cleared before the call so that it fires once and the callback can install a successor.
        mi.c_callback = nullptr;
        callback(self);
    } else if (!(mi.c_flags & C_LOOP)) {
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
    }
}

G_CALLBACKS(m_scene, G_CALLBACK(ai_c_cycleend));
