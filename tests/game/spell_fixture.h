// The spell tests' fixtures: a deathmatch on the arena through the dedicated
// server with two test clients, and a target standing before the caster.
#pragma once

#include "game/spells/spl_local.h"
#include "game/world/g_world.h"
#include "server/protocol_fixture.h"

#include <cstring>

namespace spelltest {

using testclient::Client;

class DemoSpellsTest : public nvtest::ProtocolTest {
protected:
    void StartArena(std::vector<std::string> extra = {})
    {
        StartServer(std::move(extra));
        SV_SpawnServer("arena", "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
    }

    void JoinBoth()
    {
        ASSERT_TRUE(Join(a, "\\name\\alder")) << a.error;
        ASSERT_TRUE(Join(b, "\\name\\birch")) << b.error;
        Frames(40, {&a, &b});  // past the spawn protection
        pa = EDICT_NUM(1);
        pb = EDICT_NUM(2);
        ASSERT_TRUE(pa->client && pb->client);
    }

    void Run(int frames) { Frames(frames, {&a, &b}); }

    static edict_s *Named(const char *classname, edict_s *after = nullptr)
    {
        for (int i = after ? NUM_FOR_EDICT(after) + 1 : 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e->in_use && e->classname && !strcmp(e->classname, classname))
                return e;
        }
        return nullptr;
    }

    static int Count(const char *classname)
    {
        int n = 0;
        for (edict_s *e = Named(classname); e; e = Named(classname, e))
            n++;
        return n;
    }

    // Puts a player at a point of the open floor, looking along the yaw.
    static void Place(edict_s *p, Client &c, float x, float y, float yaw)
    {
        const vec3_t at = {x, y, 40};
        VectorCopy(at, p->entstate.origin);
        VectorCopy(at, p->client->playerinfo.origin);
        VectorClear(p->velocity);
        VectorClear(p->client->playerinfo.velocity);
        for (int i = 0; i < 3; i++) {
            p->client->ps.pmove.origin[i] = static_cast<short>(at[i] * 8);
            p->client->ps.pmove.velocity[i] = 0;
        }
        gi.linkentity(p);
        for (int i = 0; i < 3; i++)
            c.cmd.camera_origin[i] = static_cast<short>(at[i] * 8);
        c.cmd.angles[YAW] = c.cmd.aim_angles[YAW] = static_cast<short>(static_cast<int>(yaw * 65536 / 360));
        c.cmd.angles[PITCH] = c.cmd.aim_angles[PITCH] = 0;
    }

    static int &Mana(edict_s *p, const char *kind)
    {
        return p->client->playerinfo.persistent.inventory[pe->GetItemIndex(pe->FindItem(kind))];
    }

    static bool Received(const Client &c, int type)
    {
        for (const testclient::effect_s &fx : c.effects)
            if (fx.type == type)
                return true;
        return false;
    }

    // Presses the button for some frames, then lets go and lets it play out.
    void Press(Client &c, int button, int held, int after)
    {
        c.cmd.buttons = static_cast<short>(button);
        Run(held);
        c.cmd.buttons = 0;
        Run(after);
    }

public:
    Client   a{2401}, b{2402};
    edict_s *pa = nullptr, *pb = nullptr;
};

// A target standing 100 units before the caster, at a skill where players
// take the damage as dealt.
class SpellDamageTest : public DemoSpellsTest {
protected:
    void SetUp() override
    {
        DemoSpellsTest::SetUp();
        StartArena({"+set", "skill", "2"});
        JoinBoth();
    }

public:
    void Face(float gap)
    {
        Run(20);               // what the last case left plays out
        if (pb->dead_state) {  // back in the game, past the spawn protection
            b.cmd.buttons = BUTTON_ATTACK;
            Run(2);
            b.cmd.buttons = 0;
            Run(40);
        }
        Place(pa, a, 220, 260, 0);
        Place(pb, b, 220 + gap, 260, 180);
        Run(3);  // landed
        pa->health = 100;
        pb->health = 1000;
        pb->burn_time = 0;  // the fire spells set him alight
        pb->damage_stamp = 0;
        pa->client->playerinfo.powerup_end = 0;
    }

    void Wield(const char *weapon)
    {
        playerinfo_s &pi = pa->client->playerinfo;
        pi.persistent.weapon = pe->FindItem(weapon);
        pi.weapon_ammo_index = pe->GetItemIndex(pe->FindItem("Off-mana"));
        Mana(pa, "Off-mana") = 100;
    }

    // The caster's hand height, straight ahead.
    void Hand(vec3_t start) const
    {
        VectorCopy(pa->entstate.origin, start);
        start[0] += 20;
        start[2] += static_cast<float>(pa->eye_height) - 14;
    }
};

}  // namespace spelltest
