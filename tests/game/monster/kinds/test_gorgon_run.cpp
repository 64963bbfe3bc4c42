// The gorgon's weaving run on a forged room through the real server: the
// weave swings its ideal yaw a little every frame, and a gorgon whose
// steering first finishes a turn still gets going.
#include "game/monster/kinds_fixture.h"

namespace {

using nvtest::KindsTest;

constexpr int G_RUN1 = 18;

class GorgonRunTest : public KindsTest {};

// Turned back from a detour, the steering has the creature finish its turn
// before it walks on; a weaving gorgon finishes it and runs at its enemy,
// whichever way it was facing.
TEST_F(GorgonRunTest, AGorgonThatFinishesATurnRunsOnAtItsEnemy)
{
    StartKindsLevel();
    for (float yaw : {180.0f, 150.0f, 90.0f}) {
        SCOPED_TRACE(yaw);
        const vec3_t at = {200, 0, 24};
        edict_s     *g = Kind("monster_gorgon", at, yaw);
        ASSERT_NE(g, nullptr);
        Frames(2);
        const vec3_t where = {-300, 0, 24};
        edict_s     *p = Player(where);
        p->health = p->health_max = 100000;
        g->enemy = g->goalentity = p;
        g->monsterinfo.awake = 1;
        g->monsterinfo.ai_mood = MOOD_PURSUE;
        g->monsterinfo.dir_change_time = -1;
        SetAnim(g, G_RUN1);
        const float start = g->entstate.origin[0];
        const int   n = FramesUntil([&] { return g->entstate.origin[0] < start - 100; }, 40);
        EXPECT_LT(n, 40) << "ran in place at " << vtos(g->entstate.origin) << ", the turn "
                         << g->monsterinfo.dir_change_time;
        G_FreeEdict(g);
        G_FreeEdict(p);
    }
}

}  // namespace
