// The spells' and shrines' effects in a running game on the demo maps: each
// drawn when the server sends it, a cast fist seen flying on after its
// entity stops being sent and gone once it bursts, and a shrine's light
// taken on use and put out by death.
#include "fx_drawn.h"
#include "game_acts.h"
#include "client/client_fixture.h"
#include "client_effects/fx_local.h"
#include "server/server.h"

#include <cstring>
#include <string>

using FxSpellsInGame = nvtest::ClientTest;

namespace {

// Edict 0 is the world, so the client with playernum 0 is edict 1.
edict_s *Player() { return EDICT_NUM(cl.playernum + 1); }

// Returns the first edict in use with this class name, or null. The search starts past the world,
// and edicts without a class name are skipped before the comparison.
edict_s *Find(const char *classname)
{
    for (int i = 1; i < ge->entity_count; i++) {
        edict_s *e = EDICT_NUM(i);
        if (e->in_use && e->classname && !strcmp(e->classname, classname))
            return e;
    }
    return nullptr;
}

// Counts the effects of one type in a list; an empty list gives 0.
int CountOfType(const client_entity_s *list, int type)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->effect_id == type;
    return n;
}

// Looks at the client's side of an entity, the effects linked to its number, so it can still
// answer after the server has stopped sending that entity.
bool Owns(int number, int type)
{
    for (const client_entity_s *e = cl_entities[number].effects; e; e = e->next)
        if (e->effect_id == type)
            return true;
    return false;
}

}  // namespace

// Each round clears the effects, sends one through the server, lets a few frames run and then asks
// two things: whether the effect arrived, and whether drawing it changed more than 100 pixels. The
// second catches effects that are created but stay invisible.
TEST_F(FxSpellsInGame, EachEffectOfTheseFamiliesIsDrawn)
{
    // Without the map's creatures, whose steps would blur what each effect changes.
    Start({"+set", "nomonsters", "1"});
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    ASSERT_TRUE(fxlib_active);
    ASSERT_NE(vid.buffer, nullptr);

    struct {
        const char *what;
        int         type;
        bool        on_player;   // owned by the player, else set in front of the camera
        // Rows that leave this out get 2 frames. The teleport pad, mana, armour and ghost name
        // longer waits.
        int         frames = 2;  // from sending to looking: those that fade in are looked at later
    } cases[] = {
        {"fist", FX_FLYING_FIST, false},
        {"fist burst", FX_FLYING_FIST_EXPLODE, false},
        {"egg", FX_MORPH_MISSILE, false},
        {"morph burst", FX_MORPH_EXPLODE, false},
        {"hell bolt", FX_HELLBOLT, false},
        {"hell bolt hit", FX_HELLBOLT_EXPLODE, false},
        {"hell laser", FX_HELLSTAFF_POWER, false},
        {"laser burn", FX_HELLSTAFF_POWER_BURN, false},
        {"feathers", FX_CHICKEN_EXPLODE, false},
        {"tornado ball", FX_TORNADO_BALL, false},
        {"tornado burst", FX_TORNADO_BALL_EXPLODE, false},
        {"shrine ball burst", FX_SHRINE_BALL_EXPLODE, false},
        {"teleport pad", FX_TELEPORT_PAD, false, 5},
        {"arriving", FX_PLAYER_TELEPORT_IN, true},
        {"leaving", FX_PLAYER_TELEPORT_OUT, true},
        {"torch", FX_PLAYER_TORCH, true},
        {"tome", FX_TOME_OF_POWER, true},
        {"mana", FX_SHRINE_MANA, true, 5},
        {"breath", FX_SHRINE_LUNGS, true},
        {"light", FX_SHRINE_LIGHT, true},
        {"reflection", FX_SHRINE_REFLECT, true},
        {"armour", FX_SHRINE_ARMOR, true, 4},
        {"health", FX_SHRINE_HEALTH, true},
        {"staff", FX_SHRINE_STAFF, true},
        {"ghost", FX_SHRINE_GHOST, true, 3},
        {"speed", FX_SHRINE_SPEED, true},
        {"power-up", FX_SHRINE_POWERUP, true},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        fxe.Clear();
        Frames(10);  // a shake or flash of the last case dies down

        // The camera is read after the settling frames, since a shake still running would put the
        // effect off the spot being looked at.
        vec3_t forward, right, at;
        AngleVectors(cl.refdef.view_angles, forward, right, nullptr);
        VectorMA(cl.refdef.view_origin, 96.0f, forward, at);
        vec3_t back;
        VectorScale(forward, -1.0f, back);
        const vec3_t up = {0, 0, 1};
        // Turns the view's yaw into a byte angle and adds 64, a quarter of 256, to point it across
        // the view. A yaw of 90 gives 63.75 + 64, cut to 127; the mask wraps negative and large
        // results into 0 to 255.
        const int    yaw = int(cl.refdef.view_angles[YAW] / 360.0f * 255.0f + 64) & 255;  // across the view
        // Reset as late as possible, so that nothing spawned during the settling frames can pass
        // for this case's effect.
        FX_ResetSpawnCounts();
        if (c.on_player)
            PF_WriteEffect(Player(), c.type, FXF_AT_OWNER, nullptr, nullptr);
        else if (c.type == FX_FLYING_FIST)  // rides its missile: the player stands in for it
            PF_WriteEffect(Player(), c.type, FXF_TO_ALL | FXF_OPTION1, at, "t", forward);
        else if (c.type == FX_HELLBOLT)  // away from the camera, slowly, so they stay in view
            PF_WriteEffect(nullptr, c.type, FXF_OPTION1, at, "t", forward);
        else if (c.type == FX_HELLSTAFF_POWER_BURN)
            PF_WriteEffect(nullptr, c.type, 0, at, "t", right);
        else if (c.type == FX_HELLSTAFF_POWER)
            PF_WriteEffect(nullptr, c.type, FXF_OPTION1, at, "tb", right, 8);
        else if (c.type == FX_MORPH_MISSILE)
            PF_WriteEffect(Player(), c.type, FXF_TO_ALL | FXF_OPTION1, at, "bb", yaw, 0);
        else if (c.type == FX_TORNADO_BALL)
            PF_WriteEffect(Player(), c.type, FXF_TO_ALL, at, nullptr);
        else if (c.type == FX_SHRINE_BALL_EXPLODE)
            PF_WriteEffect(nullptr, c.type, 0, at, "db", back, 1);
        else if (c.type == FX_FLYING_FIST_EXPLODE || c.type == FX_MORPH_EXPLODE || c.type == FX_HELLBOLT_EXPLODE)
            PF_WriteEffect(nullptr, c.type, 0, at, "d", up);
        else if (c.type == FX_TELEPORT_PAD) {  // a pad is seen from across the room
            // Set 200 units ahead where the others are at 96.
            vec3_t far_off;
            VectorMA(cl.refdef.view_origin, 200.0f, forward, far_off);
            PF_WriteEffect(nullptr, c.type, 0, far_off, nullptr);
        } else
            PF_WriteEffect(nullptr, c.type, 0, at, nullptr);
        // The effect has to travel from the server to the client and into a drawn frame before it
        // can be checked.
        Frames(c.frames);
        EXPECT_GT(FX_SpawnCount(c.type), 0) << "the server's effect arrived";

        // Everything the library holds is this case's, the world's light styles apart.
        EXPECT_GT(nvtest::PixelsDrawnBy([](const client_entity_s *) { return true; }), 100) << "drawn";
    }
}

TEST_F(FxSpellsInGame, ACastFistIsSeenFlyingAfterItsEntityGoesAndEndsAtItsBurst)
{
    Start();
    ASSERT_TRUE(PlayMap("tworooms"));
    Frames(10);
    edict_s *player = Player();
    ASSERT_NE(player, nullptr);

    vec3_t       forward;
    // Only the yaw is taken from the player, so forward is level and the flight is measured along
    // the ground.
    const vec3_t aim = {0, player->entstate.angles[YAW], 0};
    AngleVectors(aim, forward, nullptr, nullptr);
    FX_ResetSpawnCounts();
    edict_s *fist = nvtest::CastFistAhead(player);
    ASSERT_NE(fist, nullptr);
    // The number is kept because the client's effects are looked up by it, also after the entity
    // has gone.
    const int number = NUM_FOR_EDICT(fist);

    ASSERT_TRUE(FramesUntil([&] { return Owns(number, FX_FLYING_FIST); }, 5)) << "the ball arrived with its entity";
    const client_entity_s *ball = cl_entities[number].effects;
    vec3_t                 was;
    // The position is copied: ball points at the live effect, which the next frame moves.
    VectorCopy(ball->r.origin, was);
    Frames(1);
    // With this flag set the server leaves the entity out of its frames, so the movement measured
    // below is the effect's own and not taken from an entity update.
    EXPECT_TRUE(fist->server_flags & SVF_NOCLIENT) << "the entity is no longer sent";
    // This must come before ball is read again, because the pointer is good only while the effect
    // is still linked to its entity.
    ASSERT_TRUE(Owns(number, FX_FLYING_FIST));
    vec3_t moved;
    VectorSubtract(ball->r.origin, was, moved);
    // The dot product keeps the part of the movement along the aim: more than 50 units in a single
    // frame.
    EXPECT_GT(DotProduct(moved, forward), 50) << "it flies on by itself";
    // The puffs are not linked to the fist's entity but stand in the free list, under the same
    // effect type as the ball.
    EXPECT_GT(CountOfType(clientEnts, FX_FLYING_FIST), 0) << "shedding its puffs";
    EXPECT_GT(nvtest::PixelsDrawnBy(nvtest::EffectId(FX_FLYING_FIST)), 100) << "and drawn";

    ASSERT_TRUE(FramesUntil([] { return FX_SpawnCount(FX_FLYING_FIST_EXPLODE) > 0; }, 40)) << "it bursts on a wall";
    // Removal reaches the client some frames after the burst, so up to 10 are allowed for it.
    EXPECT_TRUE(FramesUntil([&] { return !Owns(number, FX_FLYING_FIST); }, 10)) << "and the ball goes with its entity";
}

TEST_F(FxSpellsInGame, AShrinesLightStartsOnUseAndEndsWithThePlayersDeath)
{
    Start();
    ASSERT_TRUE(PlayMap("gallery"));
    Frames(10);
    edict_s *player = Player();
    edict_s *shrine = Find("light shrine touch");
    ASSERT_NE(shrine, nullptr);
    ASSERT_NE(shrine->touch, nullptr);
    const int number = cl.playernum + 1;
    // Checked beforehand, so that the torch seen later is known to come from the shrine.
    EXPECT_FALSE(Owns(number, FX_PLAYER_TORCH));

    // Calling touch directly spares walking the player to the shrine. No plane or surface is
    // passed.
    shrine->touch(shrine, player, nullptr, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return Owns(number, FX_PLAYER_TORCH); }, 40)) << "the torch circles the player";
    // Ten more frames tell a lasting light from one that shows briefly and goes out.
    Frames(10);
    EXPECT_TRUE(Owns(number, FX_PLAYER_TORCH)) << "while the light lasts";

    // The console's kill command runs the player's ordinary death, so the torch must end through
    // that and not through a timeout.
    Run("kill\n");
    EXPECT_TRUE(FramesUntil([&] { return !Owns(number, FX_PLAYER_TORCH); }, 10)) << "death puts it out";
}

// With a null buffer FS_LoadFile returns the length without loading the data. A missing file gives
// -1 and an empty one 0, and both fail the check.
TEST_F(FxSpellsInGame, EverySoundTheseFamiliesPlayIsInTheDemoData)
{
    Start();
    for (const char *name : {"weapons/OvumFire.wav", "weapons/FlyingFistImpact.wav", "weapons/FireballPowerImpact.wav",
                             "weapons/HellHit.wav"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(FS_LoadFile((std::string("sound/") + name).c_str(), nullptr), 0);
    }
}
