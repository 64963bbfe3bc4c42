// Server entities in the view: interpolation and jumps, models of players
// from their client infos, the player-present mask and the player's opacity.
#include "support/fx_fixture.h"

#include <cstring>

using nvtest::FxTest;
using FxServerEnts = nvtest::FxTest;

namespace {

// The variable holds its own address, which gives a non-null model pointer without loading a
// model. The tests compare addresses of the slots that hold it, so its contents do not matter to
// them.
model_s *fake_model = reinterpret_cast<model_s *>(&fake_model);

// Puts the states into the parse ring as the client's current frame.
void Frame(const std::vector<entstate_s> &states)
{
    // Starting at 5 instead of 0 means the reader has to honour parse_entities: state i lies at
    // ring index 5 + i, wrapped by the mask.
    cl.frame.parse_entities = 5;
    cl.frame.num_entities = static_cast<int>(states.size());
    for (size_t i = 0; i < states.size(); i++)
        cl_parse_entities[(5 + i) & (MAX_PARSE_ENTITIES - 1)] = states[i];
    // The view lists are emptied here, so the counts checked after the next AddPacketEntities call
    // belong to that frame and not to an earlier case of a loop.
    cls.r_numentities = cls.r_num_alpha_entities = 0;
}

// Builds a zeroed state with just the fields the tests depend on. The number is narrowed to a
// short and the model to a byte, so 255, used for players below, is the highest model index that
// fits.
entstate_s State(int number, int model, float x)
{
    entstate_s s;
    memset(&s, 0, sizeof(s));
    // These must be set after the memset, which would leave them at 0 instead of -1.
    s.skeleton_type = s.root_joint = s.second_frame = -1;
    s.entity_number = static_cast<short>(number);
    s.modelindex = static_cast<byte>(model);
    s.origin[0] = x;
    s.scale = 1;
    return s;
}

// The entity's previous and current origins along x.
void Move(int number, float from, float to)
{
    // Both states get model 1, whatever model the state passed to Frame carries. A test that needs
    // another field in current, such as the skin, has to set it after this call.
    cl_entities[number].prev = State(number, 1, from);
    cl_entities[number].current = State(number, 1, to);
}

}  // namespace

// With lerpfrac at 0.5 a move from 0 to 99 is drawn halfway, at 49.5, while a move from 0 to 101
// is drawn at 101 at once. The two cases sit on either side of the distance at which interpolation
// gives way to a jump.
TEST_F(FxServerEnts, EntitiesOfASnapshotAppearInterpolatedOrJump)
{
    cl.model_draw[1] = fake_model;
    cl.lerpfrac = 0.5f;
    struct Case {
        const char *what;
        float       from, to, want;
    } cases[] = {
        {"moves 99 units", 0, 99, 49.5f},
        {"moves 101 units", 0, 101, 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Move(20, c.from, c.to);
        Frame({State(20, 1, c.to)});
        fxe.AddPacketEntities(&cl.frame);
        ASSERT_EQ(cls.r_numentities, 1);
        EXPECT_FLOAT_EQ(cls.r_entities[0]->origin[0], c.want);
        EXPECT_FLOAT_EQ(cl_entities[20].lerp_origin[0], c.want);
        // The drawn entity points at the model_draw slot, not at the model inside it, so the
        // address of the slot is compared.
        EXPECT_EQ(cls.r_entities[0]->model, &cl.model_draw[1]);
    }
}

TEST_F(FxServerEnts, AModelIsDrawnWithTheSkinItsStateNames)
{
    cl.model_draw[1] = fake_model;
    for (int skin : {0, 2}) {
        SCOPED_TRACE(skin);
        Move(20, 0, 0);
        entstate_s s = State(20, 1, 0);
        s.skinnum = skin;
        // Move has just reset current to skin 0, so the skin is written there as well as into the
        // frame's state.
        cl_entities[20].current.skinnum = skin;
        Frame({s});
        fxe.AddPacketEntities(&cl.frame);
        ASSERT_EQ(cls.r_numentities, 1);
        EXPECT_EQ(cls.r_entities[0]->skin, nullptr);
        EXPECT_EQ(cls.r_entities[0]->skin_index, skin);
    }
}

// Entity 30 has model 0 but carries one waiting effect; entity 31 has a model. The effect must
// start although its entity is not drawn, and entity 31 must then take the first place in the view
// list, with no gap left for 30.
TEST_F(FxServerEnts, AnEntityWithoutAModelStartsItsEffectsAndLeavesItsSlot)
{
    cl.model_draw[1] = fake_model;
    Move(30, 0, 0);
    Move(31, 50, 50);
    clentity_s &hidden = cl_entities[30];
    ASSERT_TRUE(ParseBuffer(&hidden, {}, 0));  // allocator primed
    effects_buffer_s &fx = hidden.current.effect_buffer;
    fx.data = static_cast<byte *>(ResMngr_AllocateResource(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
    fx.data[0] = 130;  // the null effect at its owner
    fx.data[1] = 0x80;
    fx.data[2] = FXF_AT_OWNER;
    // The three bytes above make up one effect: size counts bytes and count counts effects.
    fx.size = 3;
    fx.count = 1;
    Frame({State(30, 0, 0), State(31, 1, 50)});
    fxe.AddPacketEntities(&cl.frame);
    EXPECT_EQ(FX_SpawnCount(FX_NULL_EFFECT), 1);
    // The pointer is cleared once the effects have been started, so a later pass over this state
    // does not find the same bytes again.
    EXPECT_EQ(hidden.current.effect_buffer.data, nullptr);
    ASSERT_EQ(cls.r_numentities, 1);
    EXPECT_EQ(cl_entities[31].entity, cls.r_entities[0]);
}

TEST_F(FxServerEnts, PlayerModelsComeFromTheirClientInfoOrTheBaseOne)
{
    // Both variables hold the same value, yet their addresses differ. The view entity stores a
    // pointer to such a variable, which is how the checks tell the player's model from the base
    // one.
    static model_s *player_model = fake_model, *base_model = fake_model;
    static byte     skin_storage[3][8];
    cl.clientinfo[2].model = &player_model;
    cl.clientinfo[2].skin = reinterpret_cast<image_s *>(skin_storage[0]);
    cl.baseclientinfo.model = &base_model;
    cl.baseclientinfo.skin = reinterpret_cast<image_s *>(skin_storage[1]);
    strcpy(cl.configstrings[CS_MAXCLIENTS], "4");
    struct Case {
        const char *what;
        int         client;
        unsigned    skin;
        model_s   **model;
        image_s    *want_skin;
    } cases[] = {
        {"its own slot", 2, 0, &player_model, reinterpret_cast<image_s *>(skin_storage[0])},
        {"skin 5 is skin 0", 2, 5, &player_model, reinterpret_cast<image_s *>(skin_storage[0])},
        {"an empty slot", 1, 0, &base_model, reinterpret_cast<image_s *>(skin_storage[1])},
        {"a client number beyond the slots", 4000, 0, &base_model, reinterpret_cast<image_s *>(skin_storage[1])},
        {"a negative client number", -3, 0, &base_model, reinterpret_cast<image_s *>(skin_storage[1])},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Model index 255 makes the model come from the client info picked by client_index. Slot 2
        // is filled in; slot 1 has no model, and 4000 and -3 are no slots at all, so those three
        // cases fall back to baseclientinfo.
        entstate_s s = State(3, 255, 0);
        s.client_index = static_cast<short>(c.client);
        s.skinnum = c.skin;
        Move(3, 0, 0);
        Frame({s});
        fxe.AddPacketEntities(&cl.frame);
        ASSERT_EQ(cls.r_numentities, 1);
        EXPECT_EQ(cls.r_entities[0]->model, c.model);
        EXPECT_EQ(cls.r_entities[0]->skin, c.want_skin);
    }
}

// Entity n sets bit n - 1: entity 4 gives 0x8 and entity 32 gives 0x80000000. Entity 40 has no bit
// in a 32-bit mask and must leave it unchanged. A count of 4 leaves out entity 32, while the
// unusable counts 999 and -5 both admit players up to 32.
TEST_F(FxServerEnts, ThePlayerPresentMaskStaysWithinTheServersPlayerCount)
{
    cl.model_draw[1] = fake_model;
    struct Case {
        const char *maxclients;
        unsigned    want;
    } cases[] = {{"4", 0x1u | 0x8u},
                 {"1", 0x1u},
                 {"999", 0x1u | 0x8u | 0x80000000u},
                 {"-5", 0x1u | 0x8u | 0x80000000u}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxclients);
        strcpy(cl.configstrings[CS_MAXCLIENTS], c.maxclients);
        for (int n : {1, 4, 32, 40})
            Move(n, 0, 0);
        Frame({State(1, 1, 0), State(4, 1, 0), State(32, 1, 0), State(40, 1, 0)});
        fxe.AddPacketEntities(&cl.frame);
        EXPECT_EQ(cl.player_present, c.want);
    }
}

// Entity 1 is the local player because playernum is 0. Its alpha of 255 times 0.5 is 127.5, stored
// as 127, and an entity that is not opaque goes to the alpha list. PlayerEntPtr must follow it
// there.
TEST_F(FxServerEnts, TheLocalPlayerAtHalfOpacityGoesToTheAlphaList)
{
    cl.model_draw[1] = fake_model;
    cl.playernum = 0;
    PlayerAlpha = 0.5f;
    Move(1, 0, 0);
    entstate_s s = State(1, 1, 0);
    s.color[0] = s.color[1] = s.color[2] = s.color[3] = 255;
    Frame({s});
    fxe.AddPacketEntities(&cl.frame);
    ASSERT_EQ(cls.r_num_alpha_entities, 1);
    EXPECT_EQ(cls.r_alpha_entities[0]->color[3], 127);
    EXPECT_EQ(PlayerEntPtr, cls.r_alpha_entities[0]);
    // PlayerAlpha is a global, so it is set back to opaque for the tests that run later.
    PlayerAlpha = 1;
}

// Numbers 100 to 229 make 130 entities against a limit of 128. The last two are dropped, and the
// message names both figures.
TEST_F(FxServerEnts, MoreThanOneHundredAndTwentyEightEntitiesAreCutWithAMessage)
{
    cl.model_draw[1] = fake_model;
    std::vector<entstate_s> states;
    for (int n = 100; n < 230; n++) {
        Move(n, 0, 0);
        states.push_back(State(n, 1, 0));
    }
    Frame(states);
    // The capture has to exist before the call, or the message would be printed unseen.
    nvtest::Capture cap;
    fxe.AddPacketEntities(&cl.frame);
    EXPECT_NE(cap.Text().find("Too many (130 : 128)"), std::string::npos);
    EXPECT_EQ(cls.r_numentities, 128);
}

TEST_F(FxServerEnts, TumbleWinsOverSpin)
{
    cl.model_draw[1] = fake_model;
    cl.time = 7000;
    Move(50, 0, 0);
    entstate_s s = State(50, 1, 0);
    s.effect_flags = 0x1 | 0x10000;
    Frame({s});
    fxe.AddPacketEntities(&cl.frame);
    ASSERT_EQ(cls.r_numentities, 1);
    // 7000 / 700 is 10 degrees, about 0.1745 radians. The tumble turns the first angle by twice
    // that, about 0.349, and the second by the plain value. Going through anglemod here repeats
    // its rounding, which the 1e-5 tolerance would otherwise notice.
    const float tumble = anglemod(7000 / 700.0f) * 0.017453292f;
    EXPECT_NEAR(cls.r_entities[0]->angles[0], 2 * tumble, 1e-5);
    EXPECT_NEAR(cls.r_entities[0]->angles[1], tumble, 1e-5);
}
