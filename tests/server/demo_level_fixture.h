// A demo level played over the network by one test client that takes no
// damage: each start spawns the level anew with the last start's player gone,
// and the helpers find, place and aim at what the level holds.
#pragma once

#include "server/protocol_fixture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace nvtest {

class DemoLevelTest : public ProtocolTest {
protected:
    // Successive starts number their clients from `first_client_port`; the
    // server's extra settings count only at the first start. A `light` of -1
    // leaves the client's reported light as it is.
    void StartLevel(const char *map, int first_client_port, std::vector<std::string> server_extra = {}, int light = -1)
    {
        if (!port) {
            StartServer(std::move(server_extra));
            Cvar_ForceSet("deathmatch", "0");  // creatures stay out of deathmatch
        }
        if (client) {  // the last level's player leaves, freeing his slot
            client->Command("disconnect");
            Frames(2, {client.get()});
        }
        client = std::make_unique<testclient::Client>(first_client_port + levels++);
        SV_SpawnServer(map, "", ss_game, false, false);
        port = NET_SocketPort(NS_SERVER);
        client->cmd.msec = 100;
        if (light >= 0)
            client->cmd.light_level = static_cast<byte>(light);
        ASSERT_TRUE(Join(*client)) << client->error;
        me = EDICT_NUM(client->player_num + 1);
        me->entity_flags |= FL_NO_DAMAGE;
    }

    enum find_e : unsigned { FIND_ANY = 0, FIND_CREATURES = 1, FIND_LIVING = 2 };

    // The entities of a class in use, by entity number.
    static std::vector<edict_s *> Find(const char *classname, unsigned need = FIND_ANY)
    {
        std::vector<edict_s *> out;
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (!e->in_use || !e->classname || strcmp(e->classname, classname))
                continue;
            if ((need & FIND_CREATURES) && !(e->server_flags & SVF_MONSTER))
                continue;
            if ((need & FIND_LIVING) && e->health <= 0)
                continue;
            out.push_back(e);
        }
        return out;
    }

    // Leaves `keep` the only creature of the level.
    static void OnlyCreature(const edict_s *keep)
    {
        for (int i = 1; i < ge->entity_count; i++) {
            edict_s *e = EDICT_NUM(i);
            if (e != keep && e->in_use && (e->server_flags & SVF_MONSTER))
                G_FreeEdict(e);
        }
    }

    // A player is moved in his movement state too, or his next move puts him back.
    static void Place(edict_s *e, float x, float y, float z, float yaw, bool set_ideal_yaw = true)
    {
        VectorSet(e->entstate.origin, x, y, z);
        e->entstate.angles[YAW] = yaw;
        if (set_ideal_yaw)
            e->ideal_yaw = yaw;
        VectorClear(e->velocity);
        if (e->client) {
            VectorCopy(e->entstate.origin, e->client->playerinfo.origin);
            VectorClear(e->client->playerinfo.velocity);
            for (int i = 0; i < 3; i++)
                e->client->ps.pmove.origin[i] = static_cast<short>(e->entstate.origin[i] * 8);
        }
        gi.linkentity(e);
    }

    // The view and the aim at a point, in every move.
    void LookAt(const vec3_t to)
    {
        vec3_t from, d, ang;
        VectorCopy(me->entstate.origin, from);
        from[2] += static_cast<float>(me->eye_height);
        VectorSubtract(to, from, d);
        vectoangles(d, ang);
        const float aim[3] = {-ang[PITCH], ang[YAW], 0};  // a direction's pitch looks up, an aim's down
        for (int i = 0; i < 3; i++) {
            auto s = static_cast<short>(static_cast<int>(aim[i] * 65536.0f / 360.0f) & 0xffff);
            client->cmd.aim_angles[i] = s;
            client->cmd.angles[i] = static_cast<short>(s - me->client->ps.pmove.angle_offsets[i]);
        }
    }

    // ... at the middle of an entity's box.
    void LookAt(const edict_s *e)
    {
        vec3_t centre;
        for (int i = 0; i < 3; i++)
            centre[i] = e->entstate.origin[i] + (e->box_min[i] + e->box_max[i]) * 0.5f;
        LookAt(centre);
    }

    // From the player; `level_only` leaves the height out.
    float Distance(const edict_s *e, bool level_only = false) const
    {
        vec3_t d;
        VectorSubtract(e->entstate.origin, me->entstate.origin, d);
        if (level_only)
            d[2] = 0;
        return VectorLength(d);
    }

    std::unique_ptr<testclient::Client> client;
    edict_s                            *me = nullptr;
    int                                 levels = 0;
};

}  // namespace nvtest
