// The creature kinds on a forged room through the real server: their forged
// models in the data, a spawn by class name as a map would, and a log of the
// sounds played by name.
#pragma once

#include "qcommon/name_tokens.h"
#include "support/creature_world.h"

#include <filesystem>
#include <string>
#include <vector>

namespace nvtest {

class KindsTest : public CreatureTest {
protected:
    static inline std::vector<std::pair<const edict_s *, std::string>> played;

    void SetUp() override
    {
        CreatureTest::SetUp();
        for (auto &[name, model] : forge::DemoCreatureModels()) {
            forge::Bytes image;
            ASSERT_TRUE(forge::WriteFlexModel(model, image));
            const auto path = data / "base" / name;
            std::filesystem::create_directories(path.parent_path());
            ASSERT_TRUE(forge::WriteFile(path.string(), image));
        }
    }

    void StartKindsLevel(std::vector<std::string> extra = {})
    {
        StartCreatureLevel(std::move(extra));
        played.clear();
        gi.sound = [](edict_s *ent, chan_t, int index, float, float, float) {
            played.emplace_back(ent, SoundName(index));
        };
    }

    static std::string SoundName(int index)
    {
        char cs[MAX_CONFIGSTRING_CHARS];
        Q_strncpyz(cs, sv.configstrings[CS_SOUNDS + index], sizeof(cs));
        NameTokens_Decode(cs, sizeof(cs), NAMETOKEN_SOUND);
        return cs;
    }

    // How many sounds `ent` played whose name starts with `prefix`.
    static int Played(const edict_s *ent, const std::string &prefix)
    {
        int n = 0;
        for (const auto &[who, name] : played)
            n += who == ent && name.rfind(prefix, 0) == 0;
        return n;
    }

    // A creature of `classname` at `origin`, spawned through its spawn
    // function as the map's entity would be (keys set before).
    // A spawn function given spawns a class the spawn table does not list.
    edict_s *Kind(const char *classname, const vec3_t origin, float yaw = 0, unsigned spawnflags = 0,
                  void (*spawn)(edict_s *) = nullptr, int class_id = 3)
    {
        edict_s *e = G_Spawn();
        e->classname = const_cast<char *>(classname);
        VectorCopy(origin, e->entstate.origin);
        e->entstate.angles[YAW] = yaw;
        e->ideal_yaw = yaw;
        e->spawnflags = spawnflags;
        if (spawn) {
            if (!Cid_init[class_id] && G_classStaticsInits[class_id]) {
                G_classStaticsInits[class_id]();
                Cid_init[class_id] = 1;
            }
            e->class_id = class_id;
            spawn(e);
        } else {
            ED_CallSpawn(e);
        }
        return e->in_use ? e : nullptr;
    }

    static void Hurt(edict_s *target, int damage, int dflags = DMGF_NO_KNOCKBACK, edict_s *by = g_edicts)
    {
        T_Damage(target, by, by, vec3_origin, target->entstate.origin, vec3_origin, damage, 0, dflags, 0);
        ProcessMessages(target);
    }
};

}  // namespace nvtest
