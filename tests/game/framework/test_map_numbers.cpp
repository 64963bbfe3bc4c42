// Every class of the spawn table given every number key at the ends of what
// a map can write, on a forged room through the real server: numbers past
// what their uses hold (a health times ten, a scale into an eye height, a
// range into a random distance) are held where the map is read, so each
// class spawns, is hurt, falls and runs its frames without an integer
// wrapping round. The sanitizer build stops at any that would.
#include "game/monster/kinds_fixture.h"

#include <climits>
#include <string>

namespace {

// Bit masks are no numbers to overflow, and a frame is whatever the map's
// model has; the origin places the entity.
bool Skipped(const field_s *f)
{
    for (const char *key : {"spawnflags", "spawnflags2", "offensive", "defensive", "frame", "origin"})
        if (!Q_stricmp(f->key, key))
            return true;
    return (f->flags & FFL_NOSPAWN) ||
           (f->type != F_INT && f->type != F_FLOAT && f->type != F_VECTOR && f->type != F_ANGLEHACK);
}

// One map block: the class at `origin` and every number key at one end.
std::string Block(const char *classname, const vec3_t origin, bool high)
{
    std::string text = std::string("\"classname\" \"") + classname + "\"\n";
    char        at[64];
    snprintf(at, sizeof(at), "%g %g %g", origin[0], origin[1], origin[2]);
    text += std::string("\"origin\" \"") + at + "\"\n";
    const char *whole = high ? "2147483647" : "-2147483648";
    const char *real = high ? "1e30" : "-1e30";
    for (const field_s *f = fields; f->key; f++) {
        if (Skipped(f))
            continue;
        std::string value = f->type == F_INT      ? whole
                            : f->type == F_VECTOR ? std::string(real) + " " + real + " " + real
                                                  : real;
        text += std::string("\"") + f->key + "\" \"" + value + "\"\n";
    }
    return text + "}\n";
}

// Classes that are brushes of the map: without their model they are no
// test of numbers.
bool BrushClass(const char *classname)
{
    for (const char *prefix : {"func_", "trigger_", "breakable_brush", "worldspawn", "misc_update_spawner",
                               "misc_teleporter", "obj_rope", "obj_riruravave_barrier"})
        if (!strncmp(classname, prefix, strlen(prefix)))
            return true;
    return false;
}

class MapNumberTest : public nvtest::KindsTest {
protected:
    // Every class spawned from its block, then hurt, dropped and run.
    void RunEveryClass(bool high)
    {
        StartKindsLevel();
        const vec3_t stand = {0, 0, 8};
        edict_s     *player = Player(stand);
        int          spawned = 0, rats = 0;
        float        x = -448, y = -448;
        for (const spawn_s &s : G_SpawnTable()) {
            if (!s.spawn || BrushClass(s.classname))
                continue;
            SCOPED_TRACE(s.classname);
            const vec3_t at = {x, y, 8};
            if ((x += 64) > 448) {
                x = -448;
                y += 64;
            }
            edict_s *e = G_Spawn();
            ED_ParseEdict(Block(s.classname, at, high).c_str(), e);
            ED_CallSpawn(e);
            if (!e->in_use)
                continue;
            spawned++;
            if (!strcmp(s.classname, "monster_rat")) {
                rats++;
                // a scale of 100 at most, half the rat's height of 16
                EXPECT_GE(e->eye_height, 0);
                EXPECT_LE(e->eye_height, 800);
            }
        }
        EXPECT_GT(spawned, 100);
        EXPECT_EQ(rats, 1);

        Frames(10);
        for (int i = 1; i < globals.entity_count; i++) {
            edict_s *e = &g_edicts[i];
            if (!e->in_use || e == player || !e->takedamage)
                continue;
            T_Damage(e, player, player, vec3_origin, e->entstate.origin, vec3_origin, 5, 5, 0, MOD_CREATURE);
            if (e->in_use && (e->server_flags & SVF_MONSTER))
                VectorSet(e->velocity, 0, 0, -1000);  // a hard landing: impact damage
        }
        Frames(30);
    }
};

TEST_F(MapNumberTest, EveryClassRunsWithItsNumberKeysAtTheHighestEnd) { RunEveryClass(true); }

TEST_F(MapNumberTest, EveryClassRunsWithItsNumberKeysAtTheLowestEnd) { RunEveryClass(false); }

}  // namespace
