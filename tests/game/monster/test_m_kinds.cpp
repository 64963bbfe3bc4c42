// The class table and every kind it lists, walked row by row: each row's
// initialiser fills its own class statics and no other, no class name or id
// is listed twice, and every registered creature's moves name frames its
// forged model has, next moves it has, and functions a saved game can name.
#include "game/monster/kinds_fixture.h"
#include "game/save/g_callback_list.h"
#include "qcommon/name_tokens.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace {

using nvtest::KindsTest;

// Compares raw bytes over the whole struct, so one non-zero byte anywhere makes it false, and a
// field added later is covered without a change here.
bool Zero(const classstatics_s &s)
{
    static const classstatics_s zero{};
    return !memcmp(&s, &zero, sizeof(s));
}

TEST(ClassTable, NoClassIdAndNoClassNameIsListedTwice)
{
    std::set<int> ids;
    // Starting at 0 makes the first row's id at least 1. As each row must then exceed the one
    // before, ids 3, 5, 3 fail both the set insert and the order check.
    int           last = 0;
    for (const classrow_s &row : G_ClassTable()) {
        SCOPED_TRACE(row.class_id);
        EXPECT_GT(row.class_id, CID_NONE);
        EXPECT_LT(row.class_id, NUM_CLASSIDS);
        EXPECT_NE(row.class_id, 17) << "17 belongs to no class";
        EXPECT_TRUE(ids.insert(row.class_id).second) << "a second row for the id";
        EXPECT_GT(row.class_id, last) << "rows stand in class id order";
        last = row.class_id;
        for (const classspawn_s &s : row.spawns)
            if (s.spawn) {
                // A row may leave its statics null only while none of its spawns has a spawn
                // function.
                EXPECT_NE(row.statics, nullptr) << s.classname << " spawns a class without statics";
            }
    }
    std::map<std::string, int> names;
    // A name's count starts at 0, so its first listing gives 1 and passes; a second gives 2 and
    // fails.
    for (const spawn_s &s : G_SpawnTable())
        EXPECT_EQ(++names[s.classname], 1) << s.classname << " is listed twice";
    // Entries with a negative class id are left out; the others must match an id gathered from the
    // class table above.
    for (const spawn_s &s : G_SpawnTable())
        if (s.class_id >= 0) {
            EXPECT_TRUE(ids.count(s.class_id)) << s.classname << " has class " << s.class_id << " without a row";
        }
}

TEST_F(KindsTest, EachRowsInitialiserFillsItsOwnClassStaticsAndNoOther)
{
    StartKindsLevel();
    std::set<int> rows;
    for (const classrow_s &row : G_ClassTable())
        rows.insert(row.class_id);
    for (int cid = 0; cid < NUM_CLASSIDS; cid++)
        if (!rows.count(cid)) {
            EXPECT_EQ(G_classStaticsInits[cid], nullptr) << "class " << cid << " has an initialiser outside the table";
        }
    for (const classrow_s &row : G_ClassTable()) {
        SCOPED_TRACE(row.class_id);
        // Compared before the null check, so a row without an initialiser must have an empty slot
        // too.
        EXPECT_EQ(G_classStaticsInits[row.class_id], row.statics);
        if (!row.statics)
            continue;
        // Every slot is wiped before each row, or what the previous row's initialiser wrote would
        // be blamed on this one.
        for (classstatics_s &s : classStatics)
            s = classstatics_s{};
        row.statics();
        for (int cid = 0; cid < NUM_CLASSIDS; cid++)
            if (cid != row.class_id) {
                EXPECT_TRUE(Zero(classStatics[cid])) << "the initialiser wrote class " << cid;
            }
    }
}

// The frame count of every forged model, by its file name.
std::map<std::string, int> ForgedFrameCounts()
{
    std::map<std::string, int> counts;
    for (auto &[name, model] : forge::DemoModels())
        counts[name] = static_cast<int>(model.frames.size());
    return counts;
}

// The config string is copied first because decoding rewrites its buffer in place, and the
// server's own string must stay as it is. The result has to match a key of ForgedFrameCounts.
std::string ModelName(int index)
{
    char cs[MAX_CONFIGSTRING_CHARS];
    Q_strncpyz(cs, sv.configstrings[CS_MODELS + index], sizeof(cs));
    NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_MODEL);
    return cs;
}

// A null pointer passes, as there is no function to name. The cast only gives the lookup one
// common pointer type; nothing is called through it. The template below takes the function types
// that are not think_t.
bool                    Saveable(think_t fn) { return !fn || G_CallbackNumber(reinterpret_cast<void (*)()>(fn)) > 0; }
template <class F> bool Saveable(F fn) { return !fn || G_CallbackNumber(reinterpret_cast<void (*)()>(fn)) > 0; }

TEST_F(KindsTest, EveryRegisteredCreaturesMovesNameItsFramesItsMovesAndSaveableFunctions)
{
    StartKindsLevel();
    const std::map<std::string, int> frames = ForgedFrameCounts();
    int                              walked = 0;
    for (const classrow_s &row : G_ClassTable()) {
        if (!row.statics)
            continue;
        Cid_init[row.class_id] = 0;
        row.statics();
        const classresource_s *res = classStatics[row.class_id].resInfo;
        // Classes without resources or animations are passed over before the count, so walked
        // holds only those whose moves are really checked.
        if (!res || !res->numAnims)
            continue;
        SCOPED_TRACE(row.class_id);
        walked++;
        const std::string model = ModelName(res->modelindex);
        // Must stop the test rather than just record a failure, since frames.at below throws on an
        // unknown model.
        ASSERT_TRUE(frames.count(model)) << model << " is not forged";
        const int count = frames.at(model);
        for (int a = 0; a < res->numAnims; a++) {
            const animmove_s *mv = res->animations[a];
            ASSERT_NE(mv, nullptr) << "animation " << a << " has no move";
            const char *name = M_MoveName(mv);
            ASSERT_NE(name, nullptr) << "animation " << a << " is not registered by name";
            SCOPED_TRACE(name);
            EXPECT_GT(mv->numframes, 0);
            EXPECT_TRUE(Saveable(mv->endfunc)) << "its end function is not in the callback registry";
            for (int i = 0; i < mv->numframes; i++) {
                const animframe_s &f = mv->frame[i];
                // Only the low 16 bits are compared with the model's frame count, so 0x10005 is
                // checked as frame 5.
                EXPECT_LT(f.framenum & 0xffff, count) << "frame " << i << " is past the model's frames";
                // The mask above can hide a negative number: -65533 masks to 3 and would pass
                // there, so the sign is checked on the whole value.
                EXPECT_GE(f.framenum, 0);
                EXPECT_TRUE(Saveable(f.movefunc)) << "frame " << i << "'s move function";
                EXPECT_TRUE(Saveable(f.actionfunc)) << "frame " << i << "'s action";
                EXPECT_TRUE(Saveable(f.thinkfunc)) << "frame " << i << "'s think";
                // A landing check's value is the move it goes on to.
                if (f.actionfunc == MG_CheckLanded) {
                    EXPECT_GE(f.var4, 0) << "frame " << i;
                    EXPECT_LT(f.var4, res->numAnims) << "frame " << i << " goes on to a move the kind lacks";
                }
            }
        }
    }
    // Guards against a hollow pass: if the skips above dropped nearly every row, no check in the
    // loop would fail.
    EXPECT_GE(walked, 20) << "the rat, the plague elf, the chicken, the bee and the scene characters";
}

// What a boss's death fired, by the name it was fired through.
std::map<std::string, int> rung;

void Ring(edict_s *self, edict_s *, edict_s *) { rung[self->targetname]++; }

// The name is stored as a pointer, not copied, so it must outlive the entity; the callers pass
// string literals.
edict_s *Bell(const char *name)
{
    edict_s *b = G_Spawn();
    b->classname = const_cast<char *>("test_bell");
    b->targetname = const_cast<char *>(name);
    b->use = G_CB(Ring);
    return b;
}

// A boss arena's way out waits for the boss's death: every boss, killed by
// blows or ended by the level's second use of it (the beast's pillars),
// fires its target and its death target once. The one who never dies fires
// neither as he falls.
TEST_F(KindsTest, EveryBossKilledFiresItsTargetAndDeathTargetOnce)
{
    StartKindsLevel();
    const vec3_t at = {300, 0, 40}, player_at = {-300, 0, 24};
    edict_s     *player = Player(player_at);
    Bell("bell");
    Bell("knell");
    std::set<std::string> killed, ended;
    for (const spawn_s &s : G_SpawnTable()) {
        if (!G_IsCreatureClass(s.classname))
            continue;
        // Each way of dying gets a freshly spawned creature. One that is missing or no boss breaks
        // out at once, as the second way could not apply either.
        for (const bool by_use : {false, true}) {
            edict_s *e = Kind(s.classname, at, 180);
            if (!e || !(e->server_flags & SVF_BOSS)) {
                if (e)
                    G_FreeEdict(e);
                break;
            }
            SCOPED_TRACE(std::string(s.classname) + (by_use ? ", ended by the level" : ", killed by blows"));
            e->target = const_cast<char *>("bell");
            e->deathtarget = const_cast<char *>("knell");
            // Cleared for each run, so the counts below belong to this boss and this way of dying
            // alone.
            rung.clear();
            Frames(2);
            bool died = false;
            if (by_use) {
                if (e->use) {
                    e->use(e, player, player);  // wakes it
                    Frames(2);
                    e->use(e, player, player);  // ends it, if the level may
                }
                // Still alive after two uses means the level cannot end this boss that way, so it
                // is freed and nothing is asked of the bells.
                if (!e->dead_state) {
                    G_FreeEdict(e);
                    continue;
                }
                died = true;
                ended.insert(s.classname);
            } else {
                // At most 20 blows of 5000, 100000 in all. A boss still standing after that counts
                // as not killed, and then neither bell may have rung.
                for (int blow = 0; blow < 20 && e->in_use && e->health > 0 && !e->dead_state; blow++)
                    Hurt(e, 5000);
                died = !e->in_use || e->health <= 0 || e->dead_state;
                if (died)
                    killed.insert(s.classname);
            }
            // Gives the death up to 60 frames to play out, so that a target fired late, or a
            // second time, is still counted.
            for (int i = 0; i < 60 && e->in_use; i++)
                Frames(1);
            EXPECT_EQ(rung["bell"], died ? 1 : 0) << "its target";
            EXPECT_EQ(rung["knell"], died ? 1 : 0) << "its death target";
            if (e->in_use)
                G_FreeEdict(e);
        }
    }
    // Names the bosses that must have died by blows, since the loop alone would also pass if none
    // of them had spawned or fallen.
    for (const char *boss : {"monster_mssithra", "monster_high_priestess", "monster_trial_beast", "monster_elflord"})
        EXPECT_TRUE(killed.count(boss)) << boss << " was not killed";
    EXPECT_TRUE(ended.count("monster_trial_beast"));
}

}  // namespace
