// What each spell sends its clients, as the test clients receive it: every
// effect a cast, a flight, a hit or a reflection makes, with its flags, who
// it belongs to and the length of its parameters.
#include "spell_fixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace {

using spelltest::Client;
using spelltest::SpellDamageTest;

// Casts each spell of a table from one player near another and checks that the listed effects
// reached at least one of the two test clients. For each row the test faces the players, clears
// what was recorded before, schedules the cast with CastInFrame and steps the server with Watch,
// which also notes the entity classes seen. Find then compares the recorded effects with the row,
// using Owns to resolve the owner. Effects that no row lists are ignored, and so is the order in
// which effects arrive.
constexpr int AT_OWNER = FXF_AT_OWNER, TO_ALL = FXF_TO_ALL, OPT1 = FXF_OPTION1, OPT2 = FXF_OPTION2, OPT3 = FXF_OPTION3;

// Whose an effect is on the wire: nobody's, the caster's, the target's, or an
// entity the spell made (of the class named).
enum class owner_e { none, caster, target, made };

// One expected effect. Type, flags, owner and parameter length must all match, while parameter
// values are compared only through tail. A row with owner_e::made must also set made, since Owns
// looks that name up.
struct sent_s {
    int         type = 0;  // 0 ends a row's list
    int         flags = 0;
    owner_e     owner = owner_e::none;
    const char *made = nullptr;
    // Only the total length counts: each letter stands for a number of bytes, and the sum is
    // compared with the size of the received parameters.
    const char *format = "";
    int         loose = 0;           // flag bits that depend on what was hit (the scorch mark)
    // A negative first value turns the check off. Otherwise the last two received bytes must equal
    // both values in order, so {8, 0} needs 8 followed by 0.
    int         tail[2] = {-1, -1};  // the last parameter bytes, where fixed
};

class SpellEffectsTest : public SpellDamageTest {
public:
    // Frames one by one, noting every class each entity number has held, so
    // an effect can be traced to a spell entity freed since.
    void Watch(int frames)
    {
        // Classes are sampled after every single frame, since an entity may be freed and its
        // number reused before the effects are examined. Names are added and never replaced, so a
        // number that held two spell entities in turn matches either.
        for (int i = 0; i < frames; i++) {
            Run(1);
            for (int n = 1; n < ge->entity_count; n++)
                if (EDICT_NUM(n)->in_use && EDICT_NUM(n)->classname)
                    classes[n].insert(EDICT_NUM(n)->classname);
        }
    }

    bool Owns(const sent_s &s, int owner) const
    {
        switch (s.owner) {
        case owner_e::none:
            // An effect without an owner may carry zero or a negative number, so both are
            // accepted.
            return owner <= 0;
        case owner_e::caster:
            return owner == NUM_FOR_EDICT(pa);
        case owner_e::target:
            return owner == NUM_FOR_EDICT(pb);
        case owner_e::made:
            // The count test comes first because at() throws for an entity number that was never
            // noted.
            return classes.count(owner) && classes.at(owner).count(s.made);
        }
        return false;
    }

    // The first effect of the type that matches in every respect, or why none did.
    std::string Find(const sent_s &s) const
    {
        int bytes = 0;
        for (const char *f = s.format; *f; f++)
            bytes += testclient::EffectArgBytes(*f);
        std::string seen;
        // A match in either client's list is enough; the test does not ask that both received the
        // effect.
        for (const Client *c : {&a, &b})
            for (const testclient::effect_s &fx : c->effects) {
                if (fx.type != s.type)
                    continue;
                // The owner-size bit and the row's loose bits are dropped before comparing. For
                // the missile's effect 32, OPT1 is loose, so AT_OWNER alone and AT_OWNER with OPT1
                // both match. A bit must not be both in flags and in loose, or the row could never
                // match.
                const int  flags = fx.flags & ~FXF_OWNER_SHORT & ~s.loose;
                const int  n = static_cast<int>(fx.args.size());
                const bool tail = s.tail[0] < 0 ||
                                  (n >= 2 && fx.args[n - 2] == s.tail[0] && fx.args[n - 1] == s.tail[1]);
                if (flags == s.flags && Owns(s, fx.owner) && n == bytes && tail)
                    return "";
                // Each near miss adds one bracket, so counting brackets limits the message to
                // four. The flags shown are the raw ones, before masking.
                if (std::count(seen.begin(), seen.end(), '[') < 4)
                    seen += " [flags " + std::to_string(fx.flags) + " owner " + std::to_string(fx.owner) + " bytes " +
                            std::to_string(n) + "]";
            }
        // An empty result means success to the caller, so both failure texts are non-empty.
        return seen.empty() ? "not received" : "received only as" + seen;
    }

    // Casts from inside the next server frame, where the game casts: a
    // spell entity made between frames would think once before it is first
    // sent, and some hide at their first think.
    void CastInFrame(void (*cast)(SpellEffectsTest &))
    {
        // A think callback receives only its edict, so the cast and the test object travel through
        // static members. They hold one cast at a time: a second call before the first has run
        // would replace it.
        pending = cast;
        current = this;
        edict_s *caster = G_Spawn();
        caster->classname = const_cast<char *>("test_caster");
        caster->think = G_CB(CastNow);
        // Due one tenth of a second on, so a call at level time 12.0 casts at 12.1, during the
        // frames that Watch steps.
        caster->think_time = level.time + 0.1f;
        gi.linkentity(caster);
    }

    // Equips the caster with a defence spell and fills its mana, setting the ammo index along with
    // the item so that the two agree.
    void Defence(const char *item)
    {
        pa->client->playerinfo.persistent.defence = pe->FindItem(item);
        pa->client->playerinfo.defence_ammo_index = pe->GetItemIndex(pe->FindItem("Def-mana"));
        Mana(pa, "Def-mana") = 100;
    }

    std::map<int, std::set<std::string>> classes;
    static void                          CastNow(edict_s *self)
    {
        // The helper is freed before the cast, so it is already gone when the spell runs.
        G_FreeEdict(self);
        pending(*current);
    }
    static inline void (*pending)(SpellEffectsTest &) = nullptr;
    static inline SpellEffectsTest *current = nullptr;
};

// A table row; gap goes to Face and frames to Watch. Unused entries of sent keep type 0 and end
// the list, while a row that fills all six, such as the meteor barrier, ends at the array's bound.
// Casts are lambdas without captures, as a plain function pointer requires.
struct effect_case_s {
    const char *what;
    float       gap;
    void (*cast)(SpellEffectsTest &t);
    int    frames;
    sent_s sent[6];
};

void Powered(SpellEffectsTest &t) { t.pa->client->playerinfo.powerup_end = level.time + 30; }

const effect_case_s kCases[] = {
    {"blast",
     100,
     [](SpellEffectsTest &t) {
         t.Wield("array");
         WeaponThink_Blast(t.pa);
     },
     2,
     {{33, 0, owner_e::none, nullptr, "sssssss"}}},
    {"magic missile",
     100,
     [](SpellEffectsTest &t) {
         vec3_t start, f;
         t.Hand(start);
         AngleVectors(t.pa->client->aimangles, f, nullptr, nullptr);
         SpellCastMagicMissile(t.pa, start, t.pa->client->aimangles, f);
     },
     4,
     {{31, AT_OWNER, owner_e::made, "Spell_MagicMissile", "ss"},
      {32, AT_OWNER, owner_e::made, "Spell_MagicMissile", "d", OPT1}}},
    {"magic missile turned by a reflecting target",
     100,
     [](SpellEffectsTest &t) {
         // Reflection is switched on for five seconds of level time; the test sets it back to 0
         // before each row, so it does not carry over to the next.
         t.pb->client->playerinfo.reflect_end = level.time + 5;
         vec3_t start, f;
         t.Hand(start);
         AngleVectors(t.pa->client->aimangles, f, nullptr, nullptr);
         SpellCastMagicMissile(t.pa, start, t.pa->client->aimangles, f);
     },
     4,
     {{31, AT_OWNER | OPT1, owner_e::made, "Spell_MagicMissile", "ss"},
      {129, AT_OWNER, owner_e::made, "Spell_MagicMissile", "t"}}},
    {"maceball: bounces and its end",
     120,
     [](SpellEffectsTest &t) {
         vec3_t start;
         t.Hand(start);
         SpellCastMaceball(t.pa, start, t.pa->client->aimangles);
     },
     30,
     {{38, 0, owner_e::none, nullptr, "d"}, {39, 0, owner_e::none, nullptr, "d"}}},
    {"ripper",
     100,
     [](SpellEffectsTest &t) {
         vec3_t start;
         t.Hand(start);
         SpellCastRipper(t.pa, start, t.pa->client->aimangles);
     },
     3,
     {{48, AT_OWNER, owner_e::made, "Spell_Ripper", "vbssssssss"}}},
    {"ring",
     40,
     [](SpellEffectsTest &t) { SpellCastBlueRing(t.pa); },
     3,
     {{18, AT_OWNER, owner_e::caster, nullptr, ""}}},
    {"ring taking over a maceball",
     180,
     [](SpellEffectsTest &t) {
         // The ball starts 20 units to the negative x side of the target and, with a yaw of 180,
         // flies further that way. The ring is cast in the same callback, right after it.
         vec3_t       start = {t.pb->entstate.origin[0] - 20, t.pb->entstate.origin[1], t.pb->entstate.origin[2]};
         const vec3_t aim = {0, 180, 0};
         SpellCastMaceball(t.pb, start, aim);
         SpellCastBlueRing(t.pa);
     },
     6,
     {{129, AT_OWNER, owner_e::made, "Spell_Maceball", "t"}}},
    {"meteor barrier: orbits, seeking and the hit",
     300,
     [](SpellEffectsTest &t) {
         t.Defence("meteor");
         SpellCastMeteorBarrier(t.pa, t.pa->entstate.origin);
     },
     120,
     {{19, AT_OWNER | TO_ALL, owner_e::caster, nullptr, ""},
      {20, AT_OWNER | TO_ALL | OPT1, owner_e::caster, nullptr, ""},
      {21, AT_OWNER | TO_ALL | OPT2, owner_e::caster, nullptr, ""},
      {22, AT_OWNER | TO_ALL | OPT1 | OPT2, owner_e::caster, nullptr, ""},
      {23, AT_OWNER | TO_ALL, owner_e::made, "Spell_MeteorBarrier", ""},
      {24, TO_ALL | OPT1, owner_e::none, nullptr, "d"}}},
    {"tome",
     100,
     [](SpellEffectsTest &t) { SpellCastPowerup(t.pa); },
     2,
     {{90, AT_OWNER, owner_e::caster, nullptr, ""}}},
    {"lightning shield and its strikes",
     60,
     [](SpellEffectsTest &t) { SpellCastShield(t.pa); },
     60,
     {{25, AT_OWNER | TO_ALL, owner_e::caster, nullptr, ""},
      {115, 0, owner_e::none, nullptr, "vbb", 0, {8, 0}},
      {129, AT_OWNER, owner_e::target, nullptr, "t"}}},
    {"sphere",
     100,
     [](SpellEffectsTest &t) {
         t.pa->client->playerinfo.sphere_charging = 0;
         SpellCastSphereOfAnnihilation(t.pa, t.pa->client->aimangles);
     },
     8,
     {{26, AT_OWNER, owner_e::made, "Spell_SphereOfAnnihilation", "s", 0, {1, 0}},
      {27, AT_OWNER, owner_e::made, "Spell_SphereOfAnnihilation", "s", 0, {1, 0}},
      {30, AT_OWNER, owner_e::made, "Spell_SphereOfAnnihilation", "db"},
      {129, AT_OWNER, owner_e::target, nullptr, "t"}}},
    {"powered sphere: the two beams",
     100,
     [](SpellEffectsTest &t) {
         // The power-up must be set before the cast. The two expected effects differ only in OPT3,
         // which is not loose, so one received effect cannot satisfy both entries.
         Powered(t);
         t.pa->client->playerinfo.sphere_charging = 0;
         SpellCastSphereOfAnnihilation(t.pa, t.pa->client->aimangles);
     },
     3,
     {{29, OPT2, owner_e::none, nullptr, "xbb", OPT1}, {29, OPT2 | OPT3, owner_e::none, nullptr, "xbb", OPT1}}},
    {"teleport",
     100,
     [](SpellEffectsTest &t) { SpellCastTeleport(t.pa); },
     8,
     {{87, AT_OWNER | OPT1, owner_e::caster, nullptr, ""},
      {10, AT_OWNER | TO_ALL | OPT1, owner_e::caster, nullptr, ""}}},
    {"tornado: the drop, the storm, its hits and bolts",
     100,
     [](SpellEffectsTest &t) { SpellCastDropTornado(t.pa, t.pb->entstate.origin); },
     40,
     {{139, AT_OWNER, owner_e::made, "Spell_Tornado_time", ""},
      {138, AT_OWNER | TO_ALL, owner_e::made, "Spell_Tornado", ""},
      {129, AT_OWNER, owner_e::target, nullptr, "t"},
      {115, 0, owner_e::none, nullptr, "vbb", 0, {6, 0}}}},
    {"tornado by a player start",
     100,
     [](SpellEffectsTest &t) {
         // Finds the player start nearest to the caster and drops the tornado exactly there; on a
         // tie the earlier one stays.
         edict_s *near = nullptr;
         for (edict_s *s = nullptr; (s = G_Find(s, FOFS(classname), "info_player_deathmatch"));)
             if (!near || SpellDistance(s->entstate.origin, t.pa->entstate.origin) <
                              SpellDistance(near->entstate.origin, t.pa->entstate.origin))
                 near = s;
         SpellCastDropTornado(t.pa, near->entstate.origin);
     },
     2,
     {{140, 0, owner_e::none, nullptr, ""}}},
    {"fire blast",
     100,
     [](SpellEffectsTest &t) { SpellCastWall(t.pa, t.pa->entstate.origin, t.pa->client->aimangles); },
     5,
     {{47, AT_OWNER, owner_e::made, "Spell_FireBlast", "ss"}, {92, AT_OWNER, owner_e::target, nullptr, ""}}},
    {"fire wall: two waves, the flare and the worm",
     100,
     [](SpellEffectsTest &t) {
         Powered(t);
         SpellCastWall(t.pa, t.pa->entstate.origin, t.pa->client->aimangles);
     },
     15,
     {{45, AT_OWNER | OPT1 | OPT3, owner_e::made, "Spell_FireWall", "ss"},
      {45, AT_OWNER | OPT2 | OPT3, owner_e::made, "Spell_FireWall", "ss"},
      {92, AT_OWNER, owner_e::target, nullptr, ""},
      {46, 0, owner_e::none, nullptr, "t"}}},
};

TEST_F(SpellEffectsTest, EachSpellSendsEveryEffectWithItsFlagsOwnerAndParameters)
{
    for (const effect_case_s &c : kCases) {
        SCOPED_TRACE(c.what);
        Face(c.gap);
        pb->client->playerinfo.reflect_end = 0;
        a.effects.clear();
        b.effects.clear();
        // Entity numbers are reused between rows, so a class left from an earlier spell could
        // wrongly account for an effect's owner.
        classes.clear();
        CastInFrame(c.cast);
        Watch(c.frames);
        for (const sent_s &s : c.sent) {
            if (!s.type)
                break;
            EXPECT_EQ(Find(s), "") << "effect " << s.type << " flags " << s.flags;
        }
        // Forty more frames let leftover entities finish before the next row; effects they send
        // meanwhile are cleared there.
        Run(40);  // what the spell left plays out
    }
}

}  // namespace
