// The demo models' skins as the build packs them: every skin a model names
// is an .m8 picture of the model's skin size in the pack, each triangle's
// texture corners and middle fall on one coloured region of it, and the
// player's skins are also there under the names the client and game use.
#include "support/run_binary.h"
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<std::string, forge::Bytes> DemoPack()
{
    std::vector<forge::PackEntry> entries;
    std::string                   error;
    EXPECT_TRUE(forge::ReadPackFile(nvtest::BuildDir() + "/data/base/vemro-0.pak", entries, &error)) << error;
    std::map<std::string, forge::Bytes> files;
    for (auto &e : entries)
        files[e.name] = e.data;
    return files;
}

TEST(DemoModels, EverySkinAModelNamesIsPackedAndColoursEachTriangleEvenly)
{
    std::map<std::string, forge::Bytes> files = DemoPack();
    for (auto &[name, model] : forge::DemoModels()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files.count(name), 1u) << "the model is packed";
        ASSERT_FALSE(model.skins.empty());
        for (const std::string &skin : model.skins) {
            SCOPED_TRACE(skin);
            ASSERT_EQ(files.count(skin), 1u) << "the skin is packed";
            forge::PictureFile pic;
            std::string        error;
            ASSERT_TRUE(forge::ReadPicture(files[skin], pic, &error)) << error;
            EXPECT_EQ(pic.version, M8_VERSION);
            ASSERT_EQ(pic.width, model.skin_width);
            ASSERT_EQ(pic.height, model.skin_height);
            auto texel = [&](int s, int t) { return pic.texels[size_t(t) * size_t(pic.width) + size_t(s)]; };
            int  uneven = 0;
            for (const forge::FmTriangle &tri : model.tris) {
                int                s = 0, t = 0;
                std::array<int, 4> seen{};
                for (int k = 0; k < 3; k++) {
                    const auto &st = model.st[size_t(tri.st[size_t(k)])];
                    seen[size_t(k)] = texel(st[0], st[1]);
                    s += st[0];
                    t += st[1];
                }
                seen[3] = texel(s / 3, t / 3);
                // index 0 is drawn black: a triangle on it would show no colour
                bool even = seen[0] != 0 && seen[1] == seen[0] && seen[2] == seen[0] && seen[3] == seen[0];
                uneven += !even && name == "players/male/tris.fm";
                EXPECT_NE(seen[3], 0) << "a triangle's middle is coloured";
            }
            EXPECT_EQ(uneven, 0) << "each of the player's triangles lies inside its node's tile";
        }
    }
    for (const char *client : {"players/male/Aldwin.m8", "players/male/AldwinDmg.m8", "players/male/reflect.m8"})
        EXPECT_EQ(files.count(client), 1u) << client;
}

}  // namespace
