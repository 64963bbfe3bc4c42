// The spells in a deathmatch on the arena, through the dedicated server and
// two test clients: every spell lies in the map and is picked up and cast
// with the buttons, unpowered and under the tome; a game is won with
// spells; the ring turns a fist back onto its caster and credits the ring's
// caster; meteors end with their caster; the teleport puts the far clip back;
// the ring turns the magic missile and the sphere; no ball of the mace
// strikes its own caster.
#include "spell_fixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using spelltest::Client;
using spelltest::DemoSpellsTest;
using spelltest::SpellDamageTest;

// Each spell item of the arena, the command that readies it, and what its
// cast leaves: an entity class or an effect the clients receive.
struct spell_case_s {
    const char *item, *use;
    bool        defence;
    const char *cast_class;  // unpowered; null when only an effect shows it
    int         cast_effect;
    const char *powered_class;  // under the tome, null when the same
    int         powered_effect;
    int         cost, powered_cost;  // mana spent; negative: at least that much
};
constexpr spell_case_s kSpells[] = {
    {"item_weapon_magicmissile", "array", false, nullptr, 33, "Spell_MagicMissile", 31, 3, 3},
    {"item_weapon_firewall", "fwall", false, "Spell_FireBlast", 47, "Spell_FireWall", 45, 5, 5},
    {"item_weapon_sphereofannihilation", "sphere", false, "Spell_SphereOfAnnihilation", 26, nullptr, 29, -7, -7},
    {"item_weapon_maceballs", "mace", false, "Spell_Ripper", 48, "Spell_Maceball", 0, 12, 24},
    {"item_defense_ringofrepulsion", "ring", true, "Spell_Ring", 18, nullptr, 0, 5, 0},
    {"item_defense_shield", "lshield", true, nullptr, 25, nullptr, 0, 20, 0},
    {"item_defense_teleport", "tele", true, nullptr, 87, nullptr, 0, 15, 0},
    {"item_defense_meteorbarrier", "meteor", true, "Spell_MeteorBarrier", 19, nullptr, 0, 20, 0},
    {"item_defense_tornado", "tornado", true, "Spell_Tornado_time", 139, nullptr, 0, 30, 0},
    {"item_defense_powerup", "powerup", true, nullptr, 90, nullptr, 0, 60, 0},
};

TEST_F(DemoSpellsTest, EverySpellIsPickedUpInTheArenaAndCastWithTheButtons)
{
    StartArena();
    JoinBoth();
    for (const spell_case_s &c : kSpells) {
        SCOPED_TRACE(c.item);
        edict_s *item = Named(c.item);
        ASSERT_NE(item, nullptr) << "not in the arena";
        ASSERT_NE(item->touch, nullptr);
        item->touch(item, pa, nullptr, nullptr);
        EXPECT_GT(Mana(pa, c.use), 0) << "not picked up";
    }
    for (bool powered : {false, true}) {
        for (const spell_case_s &c : kSpells) {
            SCOPED_TRACE(std::string(c.item) + (powered ? ", powered" : ""));
            if (powered && !c.powered_class && !c.powered_effect)
                continue;
            Place(pa, a, 220, 260, 0);
            Place(pb, b, 700, -700, 90);
            pa->client->playerinfo.powerup_end = powered ? level.time + 60 : 0;
            pa->client->playerinfo.shield_end = 0;
            Mana(pa, "Off-mana") = Mana(pa, "Def-mana") = 100;
            a.effects.clear();
            b.effects.clear();
            a.Command(std::string("use ") + c.use);
            Run(12);
            const char *cls = powered ? c.powered_class : c.cast_class;
            // Watched frame by frame: some casts come at the release, some
            // things they make live only a few frames.
            bool made = false;
            a.cmd.buttons = static_cast<short>(c.defence ? BUTTON_DEFEND : BUTTON_ATTACK);
            for (int frame = 0; frame < 16; frame++) {
                if (frame == 2)
                    a.cmd.buttons = 0;
                Run(1);
                made = made || (cls && Count(cls) > 0);
            }
            if (cls) {
                EXPECT_TRUE(made) << cls << " not made";
            }
            const int effect = powered ? c.powered_effect : c.cast_effect;
            if (effect) {
                EXPECT_TRUE(Received(a, effect) || Received(b, effect)) << "effect " << effect << " not received";
            }
            const int spent = 200 - Mana(pa, "Off-mana") - Mana(pa, "Def-mana");
            const int cost = powered ? c.powered_cost : c.cost;
            if (cost < 0)
                EXPECT_GE(spent, -cost) << "mana spent";
            else
                EXPECT_EQ(spent, cost) << "mana spent";
            Run(40);  // let it play out
            pa->health = pb->health = 100;
        }
    }
}

// Two players, the first to one kill wins: the ripper's strike and its
// balls kill, the kill is scored for the caster and the level ends.
TEST_F(DemoSpellsTest, ADeathmatchIsWonWithSpells)
{
    StartArena({"+set", "fraglimit", "1"});
    JoinBoth();
    edict_s *mace = Named("item_weapon_maceballs");
    ASSERT_NE(mace, nullptr);
    mace->touch(mace, pa, nullptr, nullptr);
    a.Command("use mace");
    Run(12);
    for (int volley = 0; volley < 20 && pa->client->resp.score < 1; volley++) {
        Place(pa, a, 220, 260, 0);
        Place(pb, b, 420, 260, 180);
        Mana(pa, "Off-mana") = 100;
        Press(a, BUTTON_ATTACK, 6, 6);
    }
    EXPECT_EQ(pa->client->resp.score, 1);
    EXPECT_LE(pb->client->resp.score, 0);
    Run(3);
    EXPECT_NE(level.intermission_time, 0) << "the frag limit did not end the game";
}

// A fist thrown at a ring's caster comes back and kills its thrower; the
// ring's push kills too. Both kills are the ring caster's.
TEST_F(DemoSpellsTest, TheRingTurnsAFistBackOntoItsThrowerAndCreditsTheRingsCaster)
{
    StartArena();
    JoinBoth();
    Place(pa, a, 220, 260, 0);
    Place(pb, b, 520, 260, 180);
    Run(2);
    pb->health = 5;
    // Level with the ring's centre, so the mirror sends it straight back.
    vec3_t start = {pb->entstate.origin[0] - 20, pb->entstate.origin[1], pa->entstate.origin[2]};
    vec3_t aim = {0, 180, 0}, forward;
    AngleVectors(aim, forward, nullptr, nullptr);
    SpellCastFlyingFist(pb, start, aim, forward, 0);
    SpellCastBlueRing(pa);
    bool turned = false;
    for (int i = 0; i < 12 && pb->health > 0; i++) {
        Run(1);
        for (edict_s *f = Named("Spell_FlyingFist"); f; f = Named("Spell_FlyingFist", f))
            turned = turned || f->owner == pa;
    }
    EXPECT_TRUE(turned) << "the fist was not turned back";
    EXPECT_LE(pb->health, 0) << "the turned fist did not strike its thrower";
    EXPECT_EQ(pa->client->resp.score, 1);

    Run(40);  // the thrower respawns, and his spawn protection runs out
    b.cmd.buttons = BUTTON_ATTACK;
    Run(3);
    b.cmd.buttons = 0;
    Run(40);
    Place(pa, a, 220, 260, 0);
    Place(pb, b, 260, 260, 180);
    Run(1);
    pb->health = 1;
    SpellCastBlueRing(pa);
    Run(3);
    EXPECT_LE(pb->health, 0) << "the ring's push did not hurt";
    EXPECT_EQ(pa->client->resp.score, 2) << "the ring's own kill was not credited to its caster";
}

// The meteors' orbit effects the server keeps for clients that join later.
int OrbitEffects()
{
    int n = 0;
    for (const persistent_effect_s &fx : Persistant_Effects_Array)
        n += fx.in_use && fx.fx_type >= 19 && fx.fx_type <= 22;
    return n;
}

TEST_F(DemoSpellsTest, MeteorsAndTheirEffectsEndWhenTheCasterDiesOrLeaves)
{
    StartArena();
    JoinBoth();
    Place(pa, a, 220, 260, 0);
    Place(pb, b, 700, -700, 90);
    pa->client->playerinfo.persistent.defence = pe->FindItem("meteor");
    pa->client->playerinfo.defence_ammo_index = pe->GetItemIndex(pe->FindItem("Def-mana"));
    Mana(pa, "Def-mana") = 12;
    SpellCastMeteorBarrier(pa, pa->entstate.origin);
    EXPECT_EQ(Count("Spell_MeteorBarrier"), 2) << "mana for two meteors";
    EXPECT_EQ(Mana(pa, "Def-mana"), 2);
    EXPECT_EQ(pa->client->playerinfo.meteor_bits, 3);
    EXPECT_EQ(OrbitEffects(), 2);
    Run(3);
    EXPECT_TRUE(Received(b, 19) || Received(a, 19)) << "the orbit effect";

    const vec3_t up = {0, 0, 1};
    pa->client->means_of_death = MOD_STAFF;
    T_Damage(pa, pb, pb, up, pa->entstate.origin, vec3_origin, 1000, 0, 0, MOD_STAFF);
    Run(2);
    EXPECT_EQ(Count("Spell_MeteorBarrier"), 0) << "the caster died";
    EXPECT_EQ(pa->client->playerinfo.meteor_bits, 0);
    EXPECT_EQ(OrbitEffects(), 0);

    // Back in the game, cast again, then leave.
    a.cmd.buttons = BUTTON_ATTACK;
    Run(3);
    a.cmd.buttons = 0;
    Run(10);
    ASSERT_GT(pa->health, 0);
    pa->client->playerinfo.persistent.defence = pe->FindItem("meteor");
    pa->client->playerinfo.defence_ammo_index = pe->GetItemIndex(pe->FindItem("Def-mana"));
    Mana(pa, "Def-mana") = 100;
    SpellCastMeteorBarrier(pa, pa->entstate.origin);
    EXPECT_EQ(Count("Spell_MeteorBarrier"), 4)
        << "health " << pa->health << " bits " << int(pa->client->playerinfo.meteor_bits);
    SV_DropClient(Slot(0));
    Run(3);
    EXPECT_EQ(Count("Spell_MeteorBarrier"), 0) << "the caster left";
    EXPECT_EQ(OrbitEffects(), 0);
}

TEST_F(DemoSpellsTest, ATeleportMovesThePlayerToASpawnPointAndPutsTheFarClipBack)
{
    StartArena();
    JoinBoth();
    Cvar_Set("r_farclipdist", "1500");
    Place(pa, a, 220, 260, 0);
    Run(1);
    SpellCastTeleport(pa);
    bool far_clip_opened = false;
    for (int i = 0; i < 14; i++) {
        Run(1);
        far_clip_opened = far_clip_opened || Cvar_VariableValue("r_farclipdist") == 4096;
    }
    EXPECT_TRUE(far_clip_opened);
    EXPECT_FLOAT_EQ(Cvar_VariableValue("r_farclipdist"), 1500) << "not put back";
    vec3_t d = {pa->entstate.origin[0] - 220, pa->entstate.origin[1] - 260, 0};
    EXPECT_GT(VectorLength(d), 100) << "not moved";
    EXPECT_EQ(pa->client->playerinfo.player_flags & 0x10000, 0) << "still teleporting";
    EXPECT_EQ(pa->entstate.color[3], 255);
}

}  // namespace

namespace {

struct damage_case_s {
    const char *what;
    float       gap;
    void (*cast)(SpellDamageTest &t, edict_s *caster);
    int frames, low, high;
};

TEST_F(SpellDamageTest, EachSpellHurtsAPlayerInFrontByItsDeathmatchDamage)
{
    static const damage_case_s cases[] = {
        {"blast: five rays of 7 to 11", 100,
         [](SpellDamageTest &t, edict_s *p) {
             t.Wield("array");
             WeaponThink_Blast(p);
         },
         1, 35, 55},
        {"one magic missile: 15 to 20 and up to 20 splash", 100,
         [](SpellDamageTest &t, edict_s *p) {
             vec3_t start, f;
             t.Hand(start);
             AngleVectors(p->client->aimangles, f, nullptr, nullptr);
             SpellCastMagicMissile(p, start, p->client->aimangles, f);
         },
         3, 15, 40},
        {"ripper strike: 40 to 50, and its balls", 100,
         [](SpellDamageTest &t, edict_s *p) {
             vec3_t start;
             t.Hand(start);
             SpellCastRipper(p, start, p->client->aimangles);
         },
         3, 40, 40 + 50 + 8 * 20},
        {"fire blast: 48, less 3 a think", 100,
         [](SpellDamageTest &, edict_s *p) { SpellCastWall(p, p->entstate.origin, p->client->aimangles); }, 5, 32, 48},
        {"fire wall: one of two waves, 75 less 3 a think, and the worm's 30", 100,
         [](SpellDamageTest &, edict_s *p) {
             p->client->playerinfo.powerup_end = level.time + 30;
             SpellCastWall(p, p->entstate.origin, p->client->aimangles);
         },
         15, 80, 105},
        {"sphere released at once: 100, spared by its shell", 100,
         [](SpellDamageTest &, edict_s *p) {
             p->client->playerinfo.sphere_charging = 0;
             SpellCastSphereOfAnnihilation(p, p->client->aimangles);
         },
         8, 100, 100},
        {"powered sphere: two beams, one stamp, 100 once", 100,
         [](SpellDamageTest &, edict_s *p) {
             p->client->playerinfo.powerup_end = level.time + 30;
             p->client->playerinfo.sphere_charging = 0;
             SpellCastSphereOfAnnihilation(p, p->client->aimangles);
         },
         3, 100, 100},
        {"flying fist in deathmatch: 10 to 12", 100,
         [](SpellDamageTest &t, edict_s *p) {
             t.Wield("fball");
             vec3_t start, f;
             t.Hand(start);
             AngleVectors(p->client->aimangles, f, nullptr, nullptr);
             SpellCastFlyingFist(p, start, p->client->aimangles, f, 0);
         },
         5, 10, 12},
        {"hellbolt: 7 to 10", 100,
         [](SpellDamageTest &t, edict_s *p) {
             vec3_t start, aim;
             t.Hand(start);
             VectorCopy(p->client->aimangles, aim);
             SpellCastHellstaff(p, start, aim, 0);
         },
         3, 7, 10},
        {"powered hellstaff beam: 11 to 14", 100,
         [](SpellDamageTest &t, edict_s *p) {
             p->client->playerinfo.powerup_end = level.time + 30;
             vec3_t start, aim;
             t.Hand(start);
             VectorCopy(p->client->aimangles, aim);
             SpellCastHellstaff(p, start, aim, 0);
         },
         1, 11, 14},
        {"ring at 40: 4", 40, [](SpellDamageTest &, edict_s *p) { SpellCastBlueRing(p); }, 3, 4, 4},
        {"tornado on him: 20 a pass", 100,
         [](SpellDamageTest &t, edict_s *) { SpellCastDropTornado(t.pa, t.pb->entstate.origin); }, 7, 20, 40},
    };
    for (const damage_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Face(c.gap);
        c.cast(*this, pa);
        Run(c.frames);
        const int dealt = 1000 - pb->health;
        EXPECT_GE(dealt, c.low);
        EXPECT_LE(dealt, c.high);
        EXPECT_EQ(pa->health, 100) << "the caster was hurt";
    }
}

// A wave that strikes a floor at a glancing angle goes on along it as a new
// wave with one slide fewer: three slides, then it stops where it strikes.
TEST_F(SpellDamageTest, AFireWaveSlidesAlongAFloorThreeTimesAndNoMore)
{
    for (bool powered : {false, true}) {
        SCOPED_TRACE(powered ? "fire wall" : "fire blast");
        const char *classname = powered ? "Spell_FireWall" : "Spell_FireBlast";
        Face(300);
        if (powered)
            pa->client->playerinfo.powerup_end = level.time + 30;
        SpellCastWall(pa, pa->entstate.origin, pa->client->aimangles);
        std::vector<edict_s *> seen;
        for (edict_s *e = Named(classname); e; e = Named(classname, e))
            seen.push_back(e);
        ASSERT_FALSE(seen.empty());
        edict_s         *wave = seen.back();
        std::vector<int> slides_left = {wave->health};
        for (int strike = 0; strike < 5 && wave; strike++) {
            trace_s tr{};
            tr.fraction = 0.5f;
            tr.ent = EDICT_NUM(0);
            VectorCopy(wave->entstate.origin, tr.endpos);
            VectorSet(tr.plane.normal, 0, 0, 1);
            VectorSet(wave->move_dir, 0.8f, 0, -0.6f);  // down onto the floor, 37 degrees
            wave->isBlocked(wave, &tr);
            wave = nullptr;
            for (edict_s *e = Named(classname); e; e = Named(classname, e))
                if (std::find(seen.begin(), seen.end(), e) == seen.end()) {
                    wave = e;
                    seen.push_back(e);
                    slides_left.push_back(e->health);
                    EXPECT_NEAR(e->move_dir[0], 1, 0.001f) << "it goes on along the floor";
                    EXPECT_NEAR(e->move_dir[2], 0, 0.001f);
                }
        }
        EXPECT_EQ(slides_left, (std::vector<int>{3, 2, 1, 0}));
        Run(10);  // the waves burn out
    }
}

// The maceball crushes a player for 1000; a holder of the teleport with the
// mana for it is carried away instead and pays for it.
TEST_F(SpellDamageTest, TheMaceballCrushesAPlayerUnlessHeTeleportsAway)
{
    for (bool teleports : {false, true}) {
        SCOPED_TRACE(teleports ? "with the teleport" : "without");
        Face(120);
        playerinfo_s &vi = pb->client->playerinfo;
        vi.persistent.defence = teleports ? pe->FindItem("tele") : nullptr;
        Mana(pb, "tele") = teleports ? 1 : 0;
        Mana(pb, "Def-mana") = 20;
        vec3_t start;
        Hand(start);
        SpellCastMaceball(pa, start, pa->client->aimangles);
        ASSERT_EQ(Count("Spell_Maceball"), 1);
        for (int i = 0; i < 60 && pb->health == 1000 && !(vi.player_flags & 0x10000); i++)
            Run(1);
        if (teleports) {
            EXPECT_EQ(pb->health, 1000);
            EXPECT_TRUE(vi.player_flags & 0x10000) << "not teleported";
            EXPECT_EQ(Mana(pb, "Def-mana"), 5);
        } else {
            EXPECT_LE(pb->health, 0) << "not crushed";
        }
        Run(40);
    }
}

// Neither ball of the mace strikes its caster: a ripper cast into a wall at
// point blank bursts at his feet and its balls cut a player beside him but
// not him; maceballs thrown at a near wall come back through him.
struct own_ball_case_s {
    const char *what;
    bool        ripper;
    float       gap, side;  // to the east wall; the bystander's offset
};

TEST_F(SpellDamageTest, NoBallOfTheMaceStrikesItsCaster)
{
    static const own_ball_case_s cases[] = {
        {"ripper into the wall, a player 40 to the side", true, 2, 40},
        {"ripper 10 from the wall, a player 40 to the side", true, 10, 40},
        {"ripper 10 from the wall, a player 50 to the side", true, 10, 50},
        {"maceballs at a wall 20 away", false, 20, 0},
        {"maceballs at a wall 60 away", false, 60, 0},
        {"maceballs at a wall 160 away", false, 160, 0},
    };
    for (const own_ball_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Face(100);
        const float x = 1024 - 16 - c.gap;
        Place(pa, a, x, 300, 0);
        Place(pb, b, c.side ? x - 10 : -700, c.side ? 300 + c.side : -700, 0);
        Run(3);
        pa->health = pb->health = 1000;
        pa->client->playerinfo.powerup_end = c.ripper ? 0 : level.time + 30;
        Wield("mace");
        for (int cast = 0; cast < (c.ripper ? 1 : 4); cast++) {
            WeaponThink_Maceballs(pa);
            Mana(pa, "Off-mana") = 100;
            Run(c.ripper ? 10 : 12);
        }
        if (!c.ripper)
            Run(60);  // the balls bounce to and fro until they burst
        EXPECT_EQ(pa->health, 1000) << "the caster was struck";
        if (c.side) {
            EXPECT_LT(pb->health, 1000) << "the player beside him was not cut";
        }
    }
}

// A ring cast as a shot comes in turns the magic missile and the sphere back
// toward their thrower: the copy is the ring caster's, and so is the kill.
// The sphere flies above the ring's centre, so its mirror sends it up over
// the thrower's head.
struct ring_turn_case_s {
    const char *what, *classname;
    float       gap;
    bool        kills;
    void (*throw_at)(edict_s *thrower);
};

TEST_F(SpellDamageTest, TheRingTurnsTheMissileAndTheSphereBackAndCreditsTheKill)
{
    static const ring_turn_case_s cases[] = {
        {"magic missile", "Spell_MagicMissile", 600, true,
         [](edict_s *p) {
             vec3_t start = {p->entstate.origin[0] - 20, p->entstate.origin[1], p->entstate.origin[2]}, f;
             AngleVectors(p->client->aimangles, f, nullptr, nullptr);
             SpellCastMagicMissile(p, start, p->client->aimangles, f);
         }},
        {"sphere released at once", "Spell_SphereOfAnnihilation", 250, false,
         [](edict_s *p) {
             p->client->playerinfo.sphere_charging = 0;
             SpellCastSphereOfAnnihilation(p, p->client->aimangles);
         }},
    };
    for (const ring_turn_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Face(c.gap);
        pb->health = 1;
        const int score = pa->client->resp.score;
        c.throw_at(pb);
        SpellCastBlueRing(pa);
        bool turned = false;
        for (int i = 0; i < 20 && pb->health > 0 && !(turned && !c.kills); i++) {
            Run(1);
            for (edict_s *e = Named(c.classname); e; e = Named(c.classname, e))
                turned = turned || (e->owner == pa && e->velocity[0] > 0);
        }
        EXPECT_TRUE(turned) << "not turned back toward its thrower";
        EXPECT_EQ(pa->health, 100);
        if (!c.kills)
            continue;
        EXPECT_LE(pb->health, 0) << "the turned shot did not strike its thrower";
        EXPECT_EQ(pa->client->resp.score, score + 1) << "the kill is not the ring caster's";
    }
}

// The shield strikes a player in deathmatch, now and then, for 15 to 20;
// the meteors home in on him for half their 35 to 40.
TEST_F(SpellDamageTest, TheShieldAndTheMeteorsStrikeAPlayerNearby)
{
    Face(60);
    int i = 0;
    for (; i < 40 && pb->health == 1000; i++)
        SpellLightningShieldAttack(pa);
    EXPECT_LT(i, 40) << "never struck";
    EXPECT_GE(1000 - pb->health, 15);
    EXPECT_LE(1000 - pb->health, 20);

    Face(150);
    pa->client->playerinfo.persistent.defence = pe->FindItem("meteor");
    pa->client->playerinfo.defence_ammo_index = pe->GetItemIndex(pe->FindItem("Def-mana"));
    Mana(pa, "Def-mana") = 5;
    SpellCastMeteorBarrier(pa, pa->entstate.origin);
    for (i = 0; i < 300 && pb->health == 1000; i++)
        Run(1);
    EXPECT_GE(1000 - pb->health, 17);
    EXPECT_LE(1000 - pb->health, 20);
}

// A shot thrown at a player under the reflection shrine is turned off him in
// a random direction: the copy is his, so whatever it strikes is scored for
// him, and he is not hurt.
struct reflect_case_s {
    const char *what, *classname;
    void (*throw_shot)(edict_s *thrower, const vec3_t start, const vec3_t aim);
};

TEST_F(SpellDamageTest, AShotTurnedByTheReflectionShrineBelongsToTheReflector)
{
    static const reflect_case_s cases[] = {
        {"flying fist", "Spell_FlyingFist",
         [](edict_s *p, const vec3_t s, const vec3_t aim) {
             vec3_t f;
             AngleVectors(aim, f, nullptr, nullptr);
             SpellCastFlyingFist(p, s, aim, f, 0);
         }},
        {"magic missile", "Spell_MagicMissile",
         [](edict_s *p, const vec3_t s, const vec3_t aim) {
             vec3_t f;
             AngleVectors(aim, f, nullptr, nullptr);
             SpellCastMagicMissile(p, s, aim, f);
         }},
    };
    for (const reflect_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        Face(300);
        pa->client->playerinfo.reflect_end = level.time + 5;
        const vec3_t start = {pb->entstate.origin[0] - 20, pb->entstate.origin[1], pa->entstate.origin[2]};
        const vec3_t aim = {0, 180, 0};
        c.throw_shot(pb, start, aim);
        edict_s *turned = nullptr;
        for (int i = 0; i < 10 && !turned; i++) {
            Run(1);
            for (edict_s *e = Named(c.classname); e; e = Named(c.classname, e))
                if (e->owner == pa)
                    turned = e;
        }
        ASSERT_NE(turned, nullptr) << "not turned";
        EXPECT_EQ(turned->enemy, pb);
        EXPECT_EQ(turned->reflections_left, 7);
        EXPECT_EQ(pa->health, 100);
        pa->client->playerinfo.reflect_end = 0;
    }
}

}  // namespace

namespace {

// The edges of the casts: the ripper's star starts an eighth of a half turn
// right of the aim; a tornado near a player start fizzles; a full barrier
// costs nothing and plays nothing; the dead do not teleport.
TEST_F(SpellDamageTest, TheRipperStarTheTornadoNearAStartAFullBarrierAndADeadTeleport)
{
    Face(2000);  // nobody in the way: the strike meets the wall
    vec3_t start;
    Hand(start);
    SpellCastRipper(pa, start, pa->client->aimangles);
    std::vector<edict_s *> balls;
    for (edict_s *e = Named("Spell_Ripper"); e; e = Named("Spell_Ripper", e))
        balls.push_back(e);
    ASSERT_EQ(balls.size(), 8u);
    for (size_t i = 0; i < balls.size(); i++) {
        SCOPED_TRACE(i);
        const float want = static_cast<float>(16 * 0.02454369260617026 + 0.7853981633974483 * static_cast<double>(i));
        EXPECT_NEAR(std::atan2(balls[i]->move_dir[1], balls[i]->move_dir[0]), std::remainder(want, 6.283185307179586f),
                    1e-4);
        EXPECT_NEAR(VectorLength(balls[i]->velocity), 500, 0.5f);
    }

    edict_s *spot = Named("info_player_deathmatch");
    ASSERT_NE(spot, nullptr);
    SpellCastDropTornado(pa, spot->entstate.origin);
    Run(2);
    EXPECT_EQ(Count("Spell_Tornado_time"), 0) << "dropped by a player start";
    EXPECT_EQ(Count("Spell_Tornado"), 0);

    Face(300);
    playerinfo_s &pi = pa->client->playerinfo;
    pi.persistent.defence = pe->FindItem("meteor");
    pi.defence_ammo_index = pe->GetItemIndex(pe->FindItem("Def-mana"));
    Mana(pa, "Def-mana") = 100;
    SpellCastMeteorBarrier(pa, pa->entstate.origin);
    EXPECT_EQ(Mana(pa, "Def-mana"), 80);
    SpellCastMeteorBarrier(pa, pa->entstate.origin);
    EXPECT_EQ(Mana(pa, "Def-mana"), 80) << "every slot was full";
    EXPECT_EQ(Count("Spell_MeteorBarrier"), 4);

    pb->dead_state = 2;
    SpellCastTeleport(pb);
    EXPECT_EQ(pb->client->playerinfo.player_flags & 0x10000, 0) << "the dead teleported";
    pb->dead_state = 0;
}

}  // namespace

namespace {

// A maceball that enters a ring works for the ring's caster from then on,
// on the same course; a chicken who reads the tome is changed back and gains
// no powered time.
TEST_F(SpellDamageTest, ARingTakesOverAMaceballAndTheTomeEndsAChickensForm)
{
    Face(180);
    pa->health = 5000;
    vec3_t       start = {pb->entstate.origin[0] - 20, pb->entstate.origin[1], pb->entstate.origin[2]};
    const vec3_t aim = {0, 180, 0};
    SpellCastMaceball(pb, start, aim);
    edict_s *ball = Named("Spell_Maceball");
    ASSERT_NE(ball, nullptr);
    SpellCastBlueRing(pa);
    for (int i = 0; i < 6 && ball->owner != pa; i++)
        Run(1);
    EXPECT_EQ(ball->owner, pa) << "not taken over";
    EXPECT_EQ(ball->enemy, pb);
    EXPECT_LT(ball->velocity[0], 0) << "its course changed";

    Face(300);
    playerinfo_s &pi = pa->client->playerinfo;
    pa->entity_flags |= FL_CHICKEN;
    pa->shrine_type = static_cast<int>(level.time + 30);
    SpellCastPowerup(pa);
    EXPECT_LE(pa->shrine_type, level.time) << "the chicken's form goes on";
    EXPECT_LE(pi.powerup_end, level.time) << "a chicken gained powered time";
    pa->entity_flags &= ~FL_CHICKEN;
    SpellCastPowerup(pa);
    EXPECT_FLOAT_EQ(pi.powerup_end, level.time + 30);
}

}  // namespace
