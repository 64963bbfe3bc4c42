// Keeps the core below the modules it serves: no file of qcommon/ or
// platform/ may include a header of server/, client/, game/, player/,
// client_effects/, ref_soft/, snd_sdl/ or script/, whether by a path from the
// tree root, a relative path, angle brackets or a bare name only such a
// folder holds.
// Includes are resolved the way the build's include folders resolve them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 2> kCoreFolders = {"qcommon", "platform"};
constexpr std::array<std::string_view, 8> kUpperFolders = {"server",         "client",   "game",    "player",
                                                           "client_effects", "ref_soft", "snd_sdl", "script"};
// The folders every module's include path holds, in the build's order.
constexpr std::array<std::string_view, 3> kIncludeFolders = {"", "qcommon", "platform"};

struct include_s {
    int         line;
    std::string name;
    bool        angled;
};

std::vector<include_s> Includes(const std::string &text)
{
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::vector<include_s>  found;
    std::istringstream      in(text);
    std::string             row;
    for (int line = 1; std::getline(in, row); ++line) {
        std::smatch m;
        if (std::regex_search(row, m, directive))
            found.push_back({line, m[2].str(), m[1].str() == "<"});
    }
    return found;
}

bool InFolder(const fs::path &rel, std::string_view folder) { return !rel.empty() && *rel.begin() == fs::path(folder); }

bool InUpperFolder(const fs::path &rel)
{
    return std::any_of(kUpperFolders.begin(), kUpperFolders.end(),
                       [&](std::string_view f) { return InFolder(rel, f); });
}

// The tree-relative path an include of `file` (tree-relative) reaches, or
// nothing when it lands outside the tree (a system or library header).
std::optional<fs::path> Resolve(const fs::path &root, const fs::path &file, const include_s &inc)
{
    std::vector<fs::path> candidates;
    if (!inc.angled)
        candidates.push_back(file.parent_path() / inc.name);
    for (std::string_view folder : kIncludeFolders)
        candidates.push_back(fs::path(folder) / inc.name);

    for (const fs::path &c : candidates) {
        fs::path rel = c.lexically_normal();
        // A path that climbs into a module above is refused even when the
        // header is missing: the intent is what the check keeps out.
        if (InUpperFolder(rel) || fs::exists(root / rel))
            return rel;
    }
    // Not found on the include path: a bare name only an upper folder holds
    // would be reached once that folder joins the path.
    for (std::string_view folder : kUpperFolders) {
        fs::path rel = (fs::path(folder) / inc.name).lexically_normal();
        if (fs::exists(root / rel))
            return rel;
    }
    return std::nullopt;
}

// "file:line: #include <name> reaches header" for every include that breaks
// the layering.
std::vector<std::string> Violations(const fs::path &root)
{
    static const std::array<std::string_view, 5> kSourceKinds = {".h", ".hpp", ".c", ".cpp", ".inl"};
    std::vector<std::string>                     bad;
    for (std::string_view folder : kCoreFolders) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                std::find(kSourceKinds.begin(), kSourceKinds.end(), ext) == kSourceKinds.end())
                continue;
            std::ifstream      in(entry.path());
            std::ostringstream text;
            text << in.rdbuf();
            const fs::path file = entry.path().lexically_relative(root);
            for (const include_s &inc : Includes(text.str())) {
                std::optional<fs::path> to = Resolve(root, file, inc);
                if (to && InUpperFolder(*to))
                    bad.push_back(file.generic_string() + ":" + std::to_string(inc.line) + ": #include " +
                                  (inc.angled ? "<" : "\"") + inc.name + (inc.angled ? ">" : "\"") + " reaches " +
                                  to->generic_string());
            }
        }
    }
    std::sort(bad.begin(), bad.end());
    return bad;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += "  " + l + "\n";
    return all;
}

// A small source tree in a fresh temporary folder, removed afterwards.
class ScratchTree {
public:
    ScratchTree()
    {
        std::string pattern = (fs::temp_directory_path() / "nv_layering_XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            ADD_FAILURE() << "cannot make a temporary folder";
        root_ = pattern;
    }
    ~ScratchTree()
    {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path &Root() const { return root_; }
    void            Write(const fs::path &rel, const std::string &text) const
    {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }

private:
    fs::path root_;
};

TEST(Layering, TheCoreIncludesNoHeaderOfTheModulesAboveIt)
{
    const fs::path root = NV_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "qcommon")) << root;
    const std::vector<std::string> bad = Violations(root);
    EXPECT_TRUE(bad.empty()) << "the core reaches up into the modules:\n" << Joined(bad);
}

TEST(Layering, EveryFormOfIncludeThatReachesAModuleAboveIsFound)
{
    struct Case {
        const char *what;
        const char *file;  // the including file, tree-relative
        const char *text;
        bool        bad;
    };
    const Case cases[] = {
        {"a path from the tree root", "qcommon/a.cpp", "#include \"game/g_local.h\"\n", true},
        {"a relative path that climbs", "qcommon/a.cpp", "#include \"../server/server.h\"\n", true},
        {"a climb to a header that is missing", "platform/a.cpp", "#include \"../client/none.h\"\n", true},
        {"angle brackets", "qcommon/a.h", "#include <player/player.h>\n", true},
        {"spaces around the hash", "qcommon/a.cpp", "  #  include \"ref_soft/r_local.h\"\n", true},
        {"a bare name only an upper folder holds", "qcommon/a.cpp", "#include \"g_local.h\"\n", true},
        {"a bare name only an upper folder holds, from platform", "platform/a.cpp", "#include \"client_effects.h\"\n",
         true},
        {"a core header by bare name", "qcommon/a.cpp", "#include \"q_shared.h\"\n", false},
        {"a core header by path, from platform", "platform/a.cpp", "#include \"qcommon/q_shared.h\"\n", false},
        {"a platform header from the core", "qcommon/a.cpp", "#include \"platform/tarn.h\"\n", false},
        {"a name in both the core and a module resolves to the core", "qcommon/a.cpp", "#include \"shared_name.h\"\n",
         false},
        {"a system header", "qcommon/a.cpp", "#include <cstring>\n", false},
        {"an include in a line comment", "qcommon/a.cpp", "// #include \"game/g_local.h\"\n", false},
        {"an upper module including another", "server/a.cpp", "#include \"game/g_local.h\"\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchTree tree;
        tree.Write("qcommon/q_shared.h", "");
        tree.Write("qcommon/shared_name.h", "");
        tree.Write("platform/tarn.h", "");
        tree.Write("game/g_local.h", "");
        tree.Write("game/shared_name.h", "");
        tree.Write("server/server.h", "");
        tree.Write("player/player.h", "");
        tree.Write("client_effects/client_effects.h", "");
        tree.Write("ref_soft/r_local.h", "");
        tree.Write(c.file, "// a file\n" + std::string(c.text));

        const std::vector<std::string> bad = Violations(tree.Root());
        EXPECT_EQ(!bad.empty(), c.bad) << Joined(bad);
        if (c.bad && !bad.empty()) {
            EXPECT_NE(bad[0].find(std::string(c.file) + ":2:"), std::string::npos) << bad[0];
        }
    }
}

}  // namespace
