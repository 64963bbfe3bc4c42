// Debris by material and blood level, against the game's own import table:
// which effect a breaking entity sends, how many pieces, which flags, which
// break sound, and that the entity is gone two seconds later; body parts and
// sprays from wounds.
#include "game/game_fixture.h"
#include "game/monster/m_monster.h"
#include "qcommon/fx_ids.h"

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

namespace {

using nvtest::GameTest;

struct SentEffect {
    int              type, flags;
    std::vector<int> bytes;  // the effect's byte and short arguments in order
};

// Plain globals, since the hooks are captureless functions that cannot reach the fixture. They
// outlive a test, so Begin empties them before the next one records anything.
std::vector<SentEffect>  sent;
std::vector<std::string> sounds, registered;

// Walks the format letter by letter, taking one argument for each. Bytes and shorts arrive
// promoted to int and floats to double, so they must be read as those types; a letter other than
// b, s, i or f is taken as a pointer to a vector.
int CaptureEffect(edict_s *, int type, int flags, const vec3_t, const char *format, ...)
{
    SentEffect e{type, flags, {}};
    va_list    args;
    va_start(args, format);
    // A null format reads no arguments and still records the effect's type and flags.
    for (const char *f = format; f && *f; f++) {
        if (*f == 'b' || *f == 's' || *f == 'i')
            e.bytes.push_back(va_arg(args, int));
        else if (*f == 'f')
            va_arg(args, double);
        else
            va_arg(args, const float *);
    }
    va_end(args);
    sent.push_back(e);
    return 0;
}

class DebrisTest : public GameTest {
protected:
    void Begin()
    {
        StartGame();
        Clear();
        gi.CreateEffect = CaptureEffect;
        // Returns the list's size after the push, so indexes start at 1: the first name gets 1 and
        // is found again at registered[0]. A name asked for twice gets two indexes, both leading
        // to the same text.
        gi.soundindex = [](const char *name) {
            registered.emplace_back(name);
            return static_cast<int>(registered.size());
        };
        // The index must have been handed out since the last Clear, because the lookup is not
        // bounds checked.
        gi.sound = [](edict_s *, chan_t, int index, float, float, float) { sounds.push_back(registered[index - 1]); };
    }

    static void Clear()
    {
        sent.clear();
        sounds.clear();
        registered.clear();
    }

    // A box prop of 20 x 20 x 20 at (100, 0, 0) of the given material.
    edict_s *Prop(int material, int solid = SOLID_BBOX)
    {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>("obj_test");
        e->class_id = 6;
        e->materialtype = material;
        e->solid = solid;
        e->mass = 10;
        VectorSet(e->entstate.origin, 100, 0, 0);
        VectorSet(e->box_min, -10, -10, -10);
        VectorSet(e->box_max, 10, 10, 10);
        // Set by hand to agree with the corners above. Its length, the square root of 3 x 20 x 20,
        // is the 34.64 from which the expected piece counts follow.
        VectorSet(e->box_size, 20, 20, 20);
        // Not zero, so that a later check for 0 shows the model was really taken away.
        e->entstate.modelindex = 3;
        return e;
    }
};

TEST_F(DebrisTest, AnEntityBreaksIntoItsMaterialsPiecesWithItsSoundAndIsGoneTwoSecondsLater)
{
    // |size| = 34.64: a box entity throws 3 x that worth (10 pieces), a brush 9 x (31).
    struct Case {
        // The pieces are a tenth of the worth, cut to a whole number: 3 x 34.64 = 103.9 gives 10
        // for a box, 9 x 34.64 = 311.8 gives 31 for a brush.
        const char *what, *blood;
        int         material, solid;
        int         effect, flags, pieces, material_sent;  // material_sent -1: a flesh effect has none
        const char *sound;
    } cases[] = {
        {"stone", "2", MAT_STONE, SOLID_BBOX, 54, 0, 10, MAT_STONE, "misc/breakstone.wav"},
        {"wood brush", "2", MAT_WOOD, SOLID_BSP, 54, 0, 31, MAT_WOOD, "misc/breakwood.wav"},
        {"glass", "2", MAT_GLASS, SOLID_BBOX, 54, 0, 10, MAT_GLASS, "misc/glassbreak2.wav"},
        {"flesh bleeds", "2", MAT_FLESH, SOLID_BBOX, 55, 0, 10, -1, "misc/fleshbreak.wav"},
        {"flesh at blood 4 doubles", "4", MAT_FLESH, SOLID_BBOX, 55, 0, 20, -1, "misc/fleshbreak.wav"},
        {"flesh without blood is stone, a tenth as many", "0", MAT_FLESH, SOLID_BBOX, 54, 0, 1, MAT_NONE,
         "misc/fleshbreak.wav"},
        {"insect blood, no sound", "2", MAT_INSECT, SOLID_BBOX, 55, 0x80, 10, -1, nullptr},
        {"a material outside the table breaks as none", "2", 99, SOLID_BBOX, 54, 0, 10, MAT_NONE,
         "misc/breakstone.wav"},
    };
    Begin();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Cvar_Set("blood_level", c.blood);
        Clear();
        // Level time runs on from case to case, so the limits below count from here and not from
        // zero.
        const float start = level.time;
        edict_s    *e = Prop(c.material, c.solid);
        BecomeDebris(e);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].type, c.effect);
        EXPECT_EQ(sent[0].flags, c.flags);
        ASSERT_FALSE(sent[0].bytes.empty());
        EXPECT_EQ(sent[0].bytes[0], c.pieces);
        if (c.material_sent >= 0) {
            ASSERT_GE(sent[0].bytes.size(), 2u);
            EXPECT_EQ(sent[0].bytes[1], c.material_sent);
        }
        // Comparing the whole list demands exactly one sound, not just that the right one is among
        // them.
        if (c.sound)
            EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
        else
            EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(e->entstate.modelindex, 0);
        EXPECT_EQ(e->solid, SOLID_NOT);
        EXPECT_EQ(e->msgHandler, DeadMsgHandler);
        // The two limits bracket the two seconds, leaving some room for the length of a frame.
        RunUntil(start + 1.9f);
        EXPECT_TRUE(e->in_use) << "freed early";
        RunUntil(start + 2.2f);
        EXPECT_FALSE(e->in_use) << "not freed two seconds on";
    }
}

// The cuts a creature's dismember callback was given, and who last hurt a
// prop.
int      cuts;
edict_s *hurt_by;
// Its checks run inside the call to BecomeDebris, so each cut is tested as it is made and not only
// the total.
void     CountCut(edict_s *, int damage, int hl)
{
    EXPECT_GE(damage, 80);
    EXPECT_LE(damage, 160);
    EXPECT_TRUE(hl & 0x10);
    cuts++;
}
void NoteHurt(edict_s *, edict_s *attacker, float, int) { hurt_by = attacker; }

TEST_F(DebrisTest, ACreatureLosesLimbsFirstAndAnExplosivePropCreditsItsOwner)
{
    Begin();
    Cvar_Set("blood_level", "2");
    cuts = 0;
    edict_s *creature = Prop(MAT_FLESH);
    creature->server_flags |= SVF_MONSTER;
    // Together with the monster flag this makes the first BecomeDebris call the callback and send
    // no effect; the same entity has to be passed again to burst.
    creature->monsterinfo.dismember = G_CB(CountCut);
    BecomeDebris(creature);
    EXPECT_GE(cuts, 3);
    EXPECT_LE(cuts, 10);
    EXPECT_TRUE(sent.empty()) << "the first pass only cuts";
    BecomeDebris(creature);
    ASSERT_EQ(sent.size(), 1u);
    // 100 x 34.64 = 3464, and a tenth of that is 346, still past the 255 a byte can hold.
    EXPECT_EQ(sent[0].bytes[0], 255) << "a creature throws 100 x its size, clamped to a byte";

    // A prop with spawn flag 4 blasts what stands near, for its owner.
    edict_s *owner = G_Spawn();
    edict_s *victim = Prop(MAT_STONE);
    victim->takedamage = 1;
    victim->health = 100;
    // 30 from the barrel at x 100: with half-widths of 10 the two boxes stand 10 apart.
    VectorSet(victim->entstate.origin, 130, 0, 0);
    victim->movetype = PHYSICSTYPE_STEP;
    hurt_by = nullptr;
    victim->pain = G_CB(NoteHurt);
    edict_s *barrel = Prop(MAT_WOOD);
    barrel->spawnflags = 4;
    barrel->dmg = 40;
    // A separate entity from the barrel, so the check on hurt_by can tell the owner's credit from
    // the prop's own.
    barrel->owner = owner;
    gi.BoxEdicts = nvtest::FakeBoxEdicts;
    victim->solid = SOLID_BBOX;
    BecomeDebris(barrel);
    EXPECT_LT(victim->health, 100) << "the blast did not reach";
    EXPECT_EQ(hurt_by, owner) << "the blast is the owner's";
}

TEST_F(DebrisTest, BodyPartsAndSpraysNameTheirPieces)
{
    Begin();
    Cvar_Set("blood_level", "2");
    edict_s     *e = Prop(MAT_INSECT);
    const vec3_t up = {0, 0, 20};
    ThrowBodyPart(e, up, 0x30, 400, 7);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, FX_BODY_PART);
    EXPECT_EQ(sent[0].flags, 0x80) << "insect";
    // The last argument, 7, is sent first, then the parts, then the damage cut from 400 to 255.
    EXPECT_EQ(sent[0].bytes, (std::vector<int>{7, 0x30, 255, 3, G_EntityNumber(e)})) << "damage capped at 255";
    EXPECT_EQ(sounds, std::vector<std::string>{"misc/fleshbreak.wav"});

    // Only the effects are cleared. The registered names stay, so sound indexes already handed out
    // can still be looked up.
    sent.clear();
    ThrowWeapon(e, up, 0x40, 10, 2);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, FX_WEAPON_PART);
    // The entity is still of insect material here, yet a weapon part does not carry the 0x80 flag.
    EXPECT_EQ(sent[0].flags, 0);

    sent.clear();
    // Changed from insect so that the spray goes out as FX_DEBRIS with a material as its second
    // byte.
    e->materialtype = MAT_WOOD;
    SprayDebris(e, e->entstate.origin, 350);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type, FX_DEBRIS);
    // 350 / 100 = 3.5, cut to 3.
    EXPECT_EQ(sent[0].bytes[0], 3) << "a hundredth of the count";
    EXPECT_EQ(sent[0].bytes[1], MAT_WOOD);
}

TEST_F(DebrisTest, AWaitingHarpyTakesItsVictimsHeadAndDropsItWhenItDies)
{
    Begin();
    edict_s *victim = Prop(MAT_FLESH);
    edict_s *other = Prop(MAT_FLESH);
    edict_s *harpy = G_Spawn();
    harpy->health = 50;
    VectorSet(harpy->entstate.origin, 0, 0, 300);
    // The two globals work as a pair: who waits for a head, and whose head it is. Both must be set
    // before the part is thrown, and the hand-over resets both to null.
    give_head_to_harpy = harpy;
    take_head_from = victim;

    const vec3_t up = {0, 0, 20};
    // Has to leave the pair untouched, or the victim's throw below would find no harpy waiting.
    ThrowBodyPart(other, up, 0x8, 30, 4);
    ASSERT_EQ(sent.size(), 1u) << "another's part flies as ever";
    EXPECT_EQ(sent[0].type, FX_BODY_PART);

    sent.clear();
    ThrowBodyPart(victim, up, 0x8, 30, 4);
    EXPECT_EQ(give_head_to_harpy, nullptr) << "the hand-over is done";
    EXPECT_EQ(take_head_from, nullptr);
    ASSERT_EQ(sent.size(), 2u) << "the carried head and a spray at the wound";
    EXPECT_EQ(sent[0].type, FX_BODY_PART);
    // The third value is 0 although 30 was passed in, unlike the ordinary body part above, which
    // sends its damage.
    EXPECT_EQ(sent[0].bytes, (std::vector<int>{4, 0x8, 0, 3, G_EntityNumber(victim)}));
    EXPECT_EQ(sent[1].type, FX_DEBRIS);
    EXPECT_FLOAT_EQ(harpy->velocity[2], 20) << "off it flies";

    edict_s *head = nullptr;
    // The head is found by its class name among the entities in use. The name is tested for null
    // before strcmp, which cannot take one.
    for (int i = 0; i < globals.entity_count && !head; i++)
        if (g_edicts[i].in_use && g_edicts[i].classname && !strcmp(g_edicts[i].classname, "harpy_head"))
            head = &g_edicts[i];
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->owner, harpy);
    EXPECT_EQ(head->solid, SOLID_NOT);
    // Called directly, without running frames, so the harpy is still at height 300 and the head
    // belongs at 292.
    head->think(head);
    EXPECT_FLOAT_EQ(head->entstate.origin[2], 300 - 8) << "carried below the harpy";
    // The death is set by hand; the head notices it at its next think, lets go and clears its own
    // think.
    harpy->health = 0;
    harpy->dead_state = 1;
    head->think(head);
    EXPECT_EQ(head->think, nullptr);
    EXPECT_EQ(head->solid, SOLID_BBOX) << "it drops";
    EXPECT_EQ(head->movetype, PHYSICSTYPE_STEP);
    EXPECT_NE(head->die, nullptr) << "and can be broken";
}

}  // namespace
