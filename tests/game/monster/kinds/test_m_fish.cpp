// The fish in a forged pool through the real server: its spawn, sleeping
// while no player is near, chasing and biting a swimmer and leaving a player
// on land alone, breaking the surface, pain and its skins, and its death:
// the float to the surface, or debris when the blow was heavy.
#include "game/monster/kinds_fixture.h"

#include <cmath>

namespace {

// These numbers are compared with anim_id and are written out by hand here, so a change in the
// order of the fish's moves has to be carried over to this list.
enum { FISH_BITE = 0, FISH_MELEE = 1, FISH_STAND1 = 8, FISH_PAIN1 = 9, FISH_DEATH = 10 };

// The room's west half is a pool up to z 256, walled off from the dry half.
class FishTest : public nvtest::KindsTest {
protected:
    // Water fills x -512 to 0 up to z 256. The wall stands from x 0 to 16 and ends at z 272, 16
    // above the water, so a point at x -256 lies in the pool and one at x 200 or 400 on dry floor.
    std::string WorldBrushes() const override
    {
        return forge::BoxBrush({-512, -512, 0}, {0, 512, 256}, "demo/water", forge::kContentsWater) +
               forge::BoxBrush({0, -512, 0}, {16, 512, 272});
    }

    // A player in slot 1, swimming at the given depth (0 on land), whom the
    // fish's distance check counts as in the game.
    edict_s *Swimmer(const vec3_t at, int depth)
    {
        edict_s *p = Player(at);
        // The depth is written into the edict, not worked out from the position, so a row can put
        // a player inside the pool and still give him depth 0.
        p->water_depth = depth;
        // The lambda captures nothing and looks slot 1 up afresh at each call, so its answer
        // follows the player as he moves and turns false once in_use is cleared. A distance equal
        // to dist does not count as near.
        gi.CheckDistances = [](const vec3_t origin, float dist) -> qboolean {
            const edict_s *c = &g_edicts[1];
            vec3_t         d;
            VectorSubtract(c->entstate.origin, origin, d);
            return c->in_use && VectorLength(d) < dist;
        };
        return p;
    }

    edict_s *Fish(const vec3_t at, float yaw = 0) { return Kind("monster_fish", at, yaw); }
};

TEST_F(FishTest, AFishSpawnsWithItsHealthBoxSkinAndBubblesAndNotInDeathmatch)
{
    StartKindsLevel();
    const vec3_t at = {-256, 0, 100};
    // Scale and skin may differ from one spawn to the next, so eight fish are sampled. The box has
    // to follow the scale: at 0.75, box_max[0] is 12 and box_min[2] is -6.
    for (int i = 0; i < 8; i++) {
        edict_s *f = Fish(at);
        ASSERT_NE(f, nullptr);
        SCOPED_TRACE(i);
        EXPECT_EQ(f->health, MonsterHealth(50));
        EXPECT_EQ(f->mass, 120);
        const float s = f->entstate.scale;
        EXPECT_GE(s, 0.5f);
        EXPECT_LE(s, 1.0f);
        EXPECT_FLOAT_EQ(f->box_max[0], 16 * s);
        EXPECT_FLOAT_EQ(f->box_min[2], -8 * s);
        EXPECT_TRUE(f->entstate.skinnum == 0 || f->entstate.skinnum == 2);
        EXPECT_GT(f->persistent_fx, 0) << "its bubbles";
        EXPECT_EQ(f->anim_id, FISH_STAND1);
        EXPECT_EQ(f->water_depth, 3);
        G_FreeEdict(f);
    }

    // The cvar is shared by the whole program. The check below is an EXPECT, so the line that puts
    // the value back runs even when it fails.
    deathmatch->value = 1;
    EXPECT_EQ(Fish(at), nullptr) << "deathmatch removes it at once";
    deathmatch->value = 0;
}

TEST_F(FishTest, WithNoPlayerNearItSleepsAndStandsStill)
{
    StartKindsLevel();
    const vec3_t at = {-256, 0, 100};
    edict_s     *f = Fish(at);
    ASSERT_NE(f, nullptr);
    // At ten frames a second this is three seconds, longer than the 2 s sleep, so the fish has had
    // time to look around again and go back to sleep.
    Frames(30);
    EXPECT_FLOAT_EQ(f->entstate.origin[0], -256) << "no client is in the game";
    EXPECT_FLOAT_EQ(VectorLength(f->velocity), 0);
    EXPECT_GT(f->think_time - level.time, 1) << "it looks again in 2 s";
}

// A swimmer is chased and bitten for 5 to 10 at a time; a player on land
// is never taken for an enemy, though he keeps the fish awake.
TEST_F(FishTest, AFishChasesAndBitesASwimmerAndLeavesAPlayerOnLandAlone)
{
    // The third row differs from the first in depth alone, which shows that the water depth, not
    // the place, decides whether the fish attacks.
    struct row_s {
        const char *what;
        float       x, z;
        int         depth;
        bool        bitten;
    } rows[] = {
        {"a swimmer", -100, 100, 3, true},
        {"a player on land", 200, 24, 0, false},
        {"a swimmer who climbs out", -100, 100, 0, false},
    };
    StartKindsLevel();
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        const vec3_t fish_at = {-350, 0, 100}, player_at = {r.x, 0, r.z};
        edict_s     *f = Fish(fish_at);
        ASSERT_NE(f, nullptr);
        edict_s *p = Swimmer(player_at, r.depth);
        p->health = p->health_max = 1000;
        // The extremes start out of range so that the first bite sets both: a bite of 7 makes
        // least 7 and most 7.
        int       health = p->health, bites = 0, least = 100, most = 0;
        const int limit = 600;
        // The loop stops at the third bite. A row without bites runs all 600 frames, a full minute
        // in which the fish could have attacked.
        for (int n = 0; n < limit && bites < 3; n++) {
            // Renewed before each frame, because a drowning player would lose health and the loop
            // below would count that as a bite.
            p->air_until = level.time + 20;  // he holds his breath
            G_RunFrame();
            if (p->health != health) {
                const int b = health - p->health;
                least = std::min(least, b), most = std::max(most, b);
                bites++;
                health = p->health;
            }
        }
        if (r.bitten) {
            ASSERT_GT(bites, 0) << "the fish at " << f->entstate.origin[0] << " " << f->entstate.origin[1] << " "
                                << f->entstate.origin[2] << " never bit";
            EXPECT_GE(least, 5);
            EXPECT_LE(most, 10);
            EXPECT_GT(Played(f, "monsters/fish/meleehit"), 0);
        } else {
            EXPECT_EQ(bites, 0);
            EXPECT_EQ(f->enemy, nullptr);
            EXPECT_NE(f->think, nullptr) << "still awake";
        }
        G_FreeEdict(f);
        // Clearing in_use makes the distance check fail, and unlinking takes the player out of the
        // world before the next row places him again.
        p->in_use = false;
        gi.unlinkentity(p);
        Frames(1);
    }
}

TEST_F(FishTest, AFishThatBreaksTheSurfaceSplashesOnceAndDivesAgain)
{
    StartKindsLevel();
    // The fish starts 4 units under the surface at 256. The player stands beyond the wall, where
    // he keeps it awake without becoming its prey.
    const vec3_t at = {-256, 0, 252}, far = {400, 0, 24};
    edict_s     *f = Fish(at);
    ASSERT_NE(f, nullptr);
    Swimmer(far, 0);
    Frames(3);
    ASSERT_LT(f->water_depth, 3);
    EXPECT_EQ(Played(f, "player/breaststroke.wav"), 1);
    EXPECT_EQ(f->count, 6);
    // The pitch may be stored as 0 to 360, so values over 180 are brought below zero first: 340
    // becomes -20 and passes, while 10 stays 10 and fails.
    EXPECT_LT(f->move_dir[PITCH] > 180 ? f->move_dir[PITCH] - 360 : f->move_dir[PITCH], -14) << "it dives";
    FramesUntil([&] { return f->water_depth == 3; }, 100);
    ASSERT_EQ(f->water_depth, 3);
    Frames(1);
    EXPECT_EQ(f->count, 0) << "ready to splash at the next surfacing";
    EXPECT_EQ(Played(f, "player/breaststroke.wav"), 1);
}

TEST_F(FishTest, AHurtFishWrithesAndItsSkinDarkensOnceAtMost)
{
    StartKindsLevel();
    const vec3_t at = {-256, 0, 100}, far = {400, 0, 24};
    edict_s     *f = Fish(at);
    ASSERT_NE(f, nullptr);
    Swimmer(far, 0);
    const int first = f->entstate.skinnum;
    f->health = 10000;
    for (int i = 0; i < 30; i++) {
        // The message is posted and handled at once with no server frame between, so the checks
        // see what the pain handler itself did.
        QPostMessage(f, GMSG_PAIN, PRI_DIRECTIVE, "eeiii", f, g_edicts, 1, 5, 0);
        ProcessMessages(f);
        EXPECT_EQ(f->anim_id, FISH_PAIN1);
        EXPECT_EQ(f->dead_state, 1) << "steering held";
        // The fish starts with skin 0 or 2, and its hurt skin is one higher. From 0 only 1 is
        // allowed, since a second step would give 2, the other unhurt skin.
        EXPECT_LE(f->entstate.skinnum, first + 1);
    }
    Frames(10);
    EXPECT_EQ(f->dead_state, 0) << "the pain move ended";
}

TEST_F(FishTest, ADeadFishFloatsToTheSurfaceAndAHeavyBlowBreaksItUp)
{
    StartKindsLevel();
    const vec3_t at = {-256, 0, 100}, far = {400, 0, 24};
    edict_s     *f = Fish(at);
    ASSERT_NE(f, nullptr);
    Swimmer(far, 0);
    Frames(3);
    // Ten more than its health leaves it at -10, an ordinary death. The second fish below is taken
    // to -70 and breaks up.
    Hurt(f, f->health + 10);
    EXPECT_EQ(f->anim_id, FISH_DEATH);
    EXPECT_EQ(f->dead_state, 2);
    Frames(40);
    EXPECT_EQ(f->persistent_fx, 0) << "its bubbles are gone";
    float top = f->entstate.origin[2];
    for (int i = 0; i < 300; i++) {
        G_RunFrame();
        top = std::max(top, f->entstate.origin[2]);
        // The rise is held to 20 units a second, with a little room for rounding. At 2 units a
        // frame the 130 units from z 100 to 230 take 65 frames, so 300 are ample.
        EXPECT_LE(f->velocity[2], 20.01f);
    }
    EXPECT_GT(top, 230) << "it rose to the surface";
    EXPECT_LT(f->entstate.origin[2], 270) << "and bobs there";
    EXPECT_TRUE(f->in_use);

    edict_s *g = Fish(at);
    ASSERT_NE(g, nullptr);
    Frames(3);
    Hurt(g, g->health + 70);
    EXPECT_EQ(Played(g, "monsters/fish/gib.wav"), 1);
    EXPECT_EQ(g->entstate.modelindex, 0) << "debris";
}

}  // namespace
