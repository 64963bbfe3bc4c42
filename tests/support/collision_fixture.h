// Forged maps for the collision and movement tests: compile a map source,
// write it under the test's data folder, load it, and corrupt its lumps.
#pragma once

#include "qcommon/cmodel.h"
#include "support/engine_fixture.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace nvtest {

using forge::Vec3;

// Field access into a compiled map image (little-endian).
inline int32_t GetInt(const forge::Bytes &b, size_t pos)
{
    return static_cast<int32_t>(b[pos] | b[pos + 1] << 8 | b[pos + 2] << 16 | static_cast<uint32_t>(b[pos + 3]) << 24);
}
inline void SetInt(forge::Bytes &b, size_t pos, int32_t v)
{
    for (int i = 0; i < 4; i++)
        b[pos + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
inline void SetShort(forge::Bytes &b, size_t pos, int v)
{
    b[pos] = static_cast<uint8_t>(v);
    b[pos + 1] = static_cast<uint8_t>(v >> 8);
}
inline int  LumpOfs(const forge::Bytes &b, int lump) { return GetInt(b, 8 + 8 * lump); }
inline int  LumpLen(const forge::Bytes &b, int lump) { return GetInt(b, 12 + 8 * lump); }
inline void SetLump(forge::Bytes &b, int lump, int ofs, int len)
{
    SetInt(b, 8 + 8 * lump, ofs);
    SetInt(b, 12 + 8 * lump, len);
}
// Byte position of record i of a lump of records of the given size.
inline size_t RecordPos(const forge::Bytes &b, int lump, int recsize, int i)
{
    return static_cast<size_t>(LumpOfs(b, lump)) + static_cast<size_t>(recsize) * i;
}

// Map sources
inline std::string World(const std::string &brushes, const forge::KeyValues &extra = {})
{
    forge::KeyValues keys = {{"classname", "worldspawn"}};
    keys.insert(keys.end(), extra.begin(), extra.end());
    return forge::Entity(keys, brushes);
}
inline std::string PlayerStart(const Vec3 &at)
{
    return forge::Entity({{"classname", "info_player_start"}, {"origin", forge::VecText(at)}});
}

// The box room every test starts from: inside (-256,-256,0)..(256,256,256).
constexpr double   ROOM = 256;
inline std::string RoomBrushes() { return forge::HollowRoom({-ROOM, -ROOM, 0}, {ROOM, ROOM, ROOM}, 16); }

constexpr int HULL_MASK = MASK_PLAYER_SOLID;
constexpr int POINT_MASK = MASK_PLAYER_SOLID | MASK_LIQUID;

class CollisionTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartEngine();
    }

    // Compiles a map and writes it as maps/<name>.bsp in the data folder.
    forge::Bytes Forge(const std::string &name, const std::string &source, const forge::MapOptions &opt = {})
    {
        forge::MapResult m = forge::CompileMap(source, name, opt);
        EXPECT_TRUE(m.ok) << m.Log();
        WriteMap(name, m.bsp);
        return m.bsp;
    }
    void WriteMap(const std::string &name, const forge::Bytes &bytes)
    {
        std::filesystem::create_directories(data / "base/maps");
        std::string err;
        ASSERT_TRUE(forge::WriteFile((data / "base/maps" / (name + ".bsp")).string(), bytes, &err)) << err;
    }
    static std::string Path(const std::string &name) { return "maps/" + name + ".bsp"; }

    inlinemodel_s *Load(const std::string &name, bool client = false)
    {
        unsigned       sum = 0;
        inlinemodel_s *m = CM_LoadMap(Path(name).c_str(), client, &sum);
        checksum = sum;
        return m;
    }
    // Loads a map that must fail; returns the drop message.
    std::string LoadFails(const std::string &name)
    {
        Capture  cap;
        unsigned sum;
        try {
            CM_LoadMap(Path(name).c_str(), false, &sum);
        } catch (const abortframe_s &e) {
            EXPECT_EQ(e.kind, ERR_DROP);
            return cap.Text();
        }
        ADD_FAILURE() << name << " loaded";
        return "";
    }
    // Runs f, which must drop; returns what was printed.
    template <typename F> std::string Drops(F f)
    {
        Capture cap;
        try {
            f();
        } catch (const abortframe_s &e) {
            EXPECT_EQ(e.kind, ERR_DROP);
            return cap.Text();
        }
        ADD_FAILURE() << "no drop";
        return "";
    }

    static trace_s Trace(const vec3_t start, const vec3_t end, const vec3_t mins, const vec3_t maxs,
                         int mask = HULL_MASK, int headnode = 0)
    {
        trace_s tr;
        CM_BoxTrace(start, end, mins, maxs, headnode, mask, &tr);
        return tr;
    }

    unsigned checksum = 0;
};

}  // namespace nvtest
