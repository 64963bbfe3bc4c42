// What a save taken with shots in the air must give back: the entities a
// maker spawned, with the callbacks and course each had when it was saved.
#pragma once

#include "game/g_local.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nvtest {

struct shot_s {
    int         slot;
    std::string classname;
    touch_t     touch;
    think_t     think;
    float       think_time;
    vec3_t      origin, velocity;
    int         owner;
};

// Every entity in use spawned since `since`, but `maker`.
inline std::vector<shot_s> ShotsMadeSince(float since, const edict_s *maker = nullptr)
{
    std::vector<shot_s> out;
    for (int i = game.max_clients + 1; i < globals.entity_count; i++) {
        const edict_s *e = &g_edicts[i];
        if (!e->in_use || e == maker || e->spawn_time < since)
            continue;
        shot_s s{i, e->classname ? e->classname : "", e->touch, e->think, e->think_time, {}, {}, -1};
        VectorCopy(e->entstate.origin, s.origin);
        VectorCopy(e->velocity, s.velocity);
        s.owner = e->owner ? G_EntityNumber(e->owner) : -1;
        out.push_back(s);
    }
    return out;
}

// After a load, each shot is back in its slot as it was saved.
inline void ExpectShotsBack(const std::vector<shot_s> &made)
{
    for (const shot_s &s : made) {
        SCOPED_TRACE(s.classname + " in slot " + std::to_string(s.slot));
        const edict_s *e = EDICT_NUM(s.slot);
        ASSERT_TRUE(e->in_use) << "not loaded";
        EXPECT_EQ(e->classname ? e->classname : "", s.classname);
        EXPECT_EQ(e->touch, s.touch);
        EXPECT_EQ(e->think, s.think);
        EXPECT_FLOAT_EQ(e->think_time, s.think_time);
        EXPECT_TRUE(VectorCompare(e->entstate.origin, s.origin));
        EXPECT_TRUE(VectorCompare(e->velocity, s.velocity));
        EXPECT_EQ(e->owner ? G_EntityNumber(e->owner) : -1, s.owner);
    }
}

}  // namespace nvtest
