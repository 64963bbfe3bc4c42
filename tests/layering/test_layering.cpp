// The allowed edges between the modules, as one table: which headers each
// module may include and whose code its objects may call. Includes are read
// from the source tree and resolved the way the build's include folders
// resolve them, whether by a path from the tree root, a relative path, angle
// brackets or a bare name only some folder holds; calls are the undefined
// symbols of each module's objects in the build tree, matched to the object
// that defines them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

using names_t = std::vector<std::string_view>;

// An entry of a row is a folder ("qcommon/"), a file ("game/game.h",
// "qcommon/q_math.cpp") or, for calls only, a symbol ("Sys_Milliseconds").
struct module_s {
    std::string_view folder;    // tree-relative, no slash; a module folder inside another is its own module
    names_t          includes;  // besides its own folder
    names_t          calls;     // besides its own folder
};

names_t Join(names_t a, const names_t &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The core's plain library code, which every module may call directly: the
// shared helpers, vector math, lists, messages between entities, the block
// allocator and the skeleton builders.
const names_t kSharedCode = {"qcommon/q_shared.cpp",       "qcommon/q_math.cpp",    "qcommon/sllist.cpp",
                             "qcommon/message.cpp",        "qcommon/skeletons.cpp", "qcommon/player_mirror.cpp",
                             "qcommon/resourcemanager.cpp"};

// What every part of the game may include: the core, the framework's
// headers, the world's entity and item families, the saved games' and the
// callback registry's. A part includes the families it uses, never all of
// them at once through g_local.h.
const names_t kGameBase = {"qcommon/",
                           "game/game.h",
                           "game/framework/",
                           "game/world/g_entities.h",
                           "game/world/g_items.h",
                           "game/save/g_save.h",
                           "game/save/g_callback_list.h"};

// The folder of the creature kinds.
constexpr std::string_view kKindsFolder = "game/monster/kinds";

// The table. The engine core (qcommon, platform) drives the client and the
// server and is called back by them; the game, the player library, the
// effects library, the renderer and the sound module are reached through
// their tables (qcommon/*_api.h) and call only the core's plain code, the
// renderer also the few engine services its import table leaves out.
const std::vector<module_s> &Modules()
{
    static const std::vector<module_s> rows = {
        {"qcommon", {"qcommon/", "platform/"}, {"qcommon/", "platform/", "client/", "server/"}},
        {"platform", {"qcommon/", "platform/"}, {"qcommon/", "CL_Shutdown"}},
        {"server",
         {"qcommon/", "game/game.h", "game/framework/g_edict.h"},
         {"qcommon/", "platform/", "SCR_DebugGraph", "SCR_BeginLoadingPlaque"}},
        // The game is one library in parts. Its root holds only what the
        // server sees (game.h) and the header of every family (g_local.h).
        {"game", {"qcommon/", "game/framework/", "game/world/g_entities.h", "game/world/g_items.h"}, kSharedCode},
        // The framework: entry and frame, entity records, spawning, messages,
        // physics, damage and commands. Its class and spawn tables name every
        // class, by the entry points each kind's header offers; the frame runs
        // creatures, players and scripts; of the spells only the chicken
        // cheat. It writes whole files safely through the core's writer,
        // which its import table has no slot for.
        {"game/framework",
         Join(kGameBase,
              {"game/world/g_world.h", "game/monster/m_monster.h", "game/player/p_game_local.h",
               "game/player/p_player.h", "script/script.h", "game/monster/m_character.h", "game/monster/kinds/*.h"}),
         Join(kSharedCode, {"game/world/", "game/player/", "game/save/", "game/monster/", "MorphPlayerToChicken",
                            "script/sc_runner.cpp", "qcommon/fs_write.cpp"})},
        // The world's entities: movers, triggers, targets, items, lights,
        // shrines, objects and the rest of the map's furniture. Of the kinds
        // only the harpy's head is theirs to call.
        {"game/world",
         Join(kGameBase, {"game/monster/m_monster.h", "game/player/p_game_local.h", "game/player/p_player.h",
                          "game/spells/spl_local.h"}),
         Join(kSharedCode, {"game/framework/", "game/save/", "game/player/", "game/spells/", "game/monster/*",
                            "game/monster/kinds/m_harpy_head.cpp"})},
        // The player's game side: connection, think, death, HUD and the
        // bridge to the player library's record. It calls no creature kind.
        {"game/player",
         Join(kGameBase, {"game/world/g_world.h", "game/monster/m_monster.h", "game/spells/spl_local.h"}),
         Join(kSharedCode, {"game/framework/", "game/save/", "game/world/", "game/spells/", "game/monster/*"})},
        // Spells and weapon attacks. Of the kinds only the trial beast's
        // strike test is theirs to call.
        {"game/spells", Join(kGameBase, {"game/monster/m_monster.h", "game/player/p_game_local.h"}),
         Join(kSharedCode, {"game/framework/", "game/save/", "game/world/", "game/player/", "game/monster/*",
                            "game/monster/kinds/m_tbeast_snatch.cpp"})},
        // Saving and loading: the files, the save tables and the callback
        // registry; the scripts save their own blocks. It calls no world
        // entity, no spell and no kind.
        {"game/save", Join(kGameBase, {"game/monster/m_monster.h", "game/player/p_game_local.h", "script/script.h"}),
         Join(kSharedCode,
              {"game/framework/", "game/player/", "game/monster/*", "script/sc_save.cpp", "qcommon/fs_write.cpp"})},
        // The creature framework calls no kind, no player and no spell.
        {"game/monster", Join(kGameBase, {"game/world/g_world.h"}),
         Join(kSharedCode, {"game/framework/", "game/save/", "game/world/"})},
        // A creature kind stands on the framework alone: the creature
        // framework's headers, the callback registry's, the core's and the
        // game's families a creature works with, through whatever includes
        // them. The frame, the commands, the world's movers, the player and
        // the spells stay out of its sight.
        {kKindsFolder,
         {"qcommon/", "game/monster/", "game/save/g_callback_list.h", "game/game.h", "game/framework/g_alloc.h",
          "game/framework/g_callback.h", "game/framework/g_class.h", "game/framework/g_combat.h",
          "game/framework/g_edict.h", "game/framework/g_message.h", "game/framework/g_phys.h",
          "game/framework/g_records.h", "game/framework/g_skeletons.h", "game/framework/g_spawn.h",
          "game/framework/g_utils.h"},
         Join(kSharedCode, {"game/"})},
        {"script", {"qcommon/", "game/"}, Join(kSharedCode, {"game/"})},
        {"player", {"qcommon/"}, kSharedCode},
        {"client",
         {"qcommon/", "platform/cdaudio.h", "platform/tarn.h", "ref_soft/ref_soft.h"},
         {"qcommon/", "platform/", "RSW_GetRefAPI", "RSW_SetCinematicSound", "GetSfxAPI", "SV_Shutdown",
          "SV_WipeSavegame"}},
        {"client_effects", {"qcommon/", "client/cl_records.h"}, Join(kSharedCode, {"qcommon/msg.cpp"})},
        {"ref_soft",
         {"qcommon/bytes.h", "qcommon/cmodel.h", "qcommon/q_shared.h", "qcommon/qfiles.h", "qcommon/qfiles_fm.h",
          "qcommon/ref_api.h", "qcommon/references.h", "qcommon/skeletons.h", "qcommon/sys.h", "qcommon/vid_api.h",
          "qcommon/zone.h"},
         Join(kSharedCode, {"Hunk_Begin", "Hunk_Alloc", "Hunk_End", "Hunk_Free", "Sys_Milliseconds"})},
        {"snd_sdl", {"qcommon/"}, kSharedCode},
    };
    return rows;
}

constexpr std::array<std::string_view, 2> kCoreFolders = {"qcommon", "platform"};
// The folders every module's include path holds, in the build's order.
constexpr std::array<std::string_view, 3> kIncludeFolders = {"", "qcommon", "platform"};
constexpr std::array<std::string_view, 5> kSourceKinds = {".h", ".hpp", ".c", ".cpp", ".inl"};

bool IsSource(const fs::path &p)
{
    return std::find(kSourceKinds.begin(), kSourceKinds.end(), p.extension().string()) != kSourceKinds.end();
}

bool Under(const std::string &path, std::string_view folder)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The row a tree-relative file belongs to: the longest module folder holding it.
const module_s *ModuleOf(const std::string &path)
{
    const module_s *best = nullptr;
    for (const module_s &m : Modules())
        if (Under(path, m.folder) && (!best || m.folder.size() > best->folder.size()))
            best = &m;
    return best;
}

// Whether `entry` (a folder with its slash, a folder's own files without the
// module folders inside it as "folder/*", the headers a folder offers, its
// *_local.h internals aside, as "folder/*.h", a file or a symbol) names `path`.
bool Names(std::string_view entry, const std::string &path)
{
    if (entry.ends_with("/*.h"))
        return fs::path(path).parent_path().generic_string() == entry.substr(0, entry.size() - 4) &&
               path.ends_with(".h") && !path.ends_with("_local.h");
    if (entry.ends_with("/*"))
        return fs::path(path).parent_path().generic_string() == entry.substr(0, entry.size() - 2);
    if (!entry.empty() && entry.back() == '/')
        return Under(path, entry.substr(0, entry.size() - 1));
    return path == entry;
}

bool MayReach(const module_s &from, const names_t &entries, const std::string &path)
{
    if (ModuleOf(path) == &from)
        return true;
    return std::any_of(entries.begin(), entries.end(), [&](std::string_view e) { return Names(e, path); });
}

// ---------------------------------------------------------------------------
// Includes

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

bool InsideTheTree(const fs::path &rel) { return !rel.empty() && *rel.begin() != ".."; }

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
        if (!InsideTheTree(rel))
            continue;
        if (fs::exists(root / rel))
            return rel;
        // A path into another module is taken even when the header is
        // missing: the intent is what the check keeps out.
        const module_s *into = ModuleOf(rel.generic_string());
        if (inc.name.find('/') != std::string::npos && into && into != ModuleOf(file.generic_string()))
            return rel;
    }
    // Not found on the include path: a bare name only a module's folder holds
    // would be reached once that folder joins the path.
    for (const module_s &m : Modules()) {
        fs::path rel = (fs::path(m.folder) / inc.name).lexically_normal();
        if (fs::exists(root / rel))
            return rel;
    }
    return std::nullopt;
}

// The tree-relative source files anywhere under a folder of the tree.
std::vector<fs::path> SourcesUnder(const fs::path &root, std::string_view folder)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(root / folder))
        return files;
    for (const auto &entry : fs::recursive_directory_iterator(root / folder))
        if (entry.is_regular_file() && IsSource(entry.path()))
            files.push_back(entry.path().lexically_relative(root));
    return files;
}

std::string ReadAll(const fs::path &p)
{
    std::ifstream      in(p);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "file:line: #include <name> reaches header" for every include its row does
// not allow.
std::vector<std::string> IncludeViolations(const fs::path &root)
{
    std::vector<std::string> bad;
    for (const module_s &m : Modules()) {
        for (const fs::path &file : SourcesUnder(root, m.folder)) {
            if (ModuleOf(file.generic_string()) != &m)
                continue;  // a module folder inside this one checks its own files
            for (const include_s &inc : Includes(ReadAll(root / file))) {
                std::optional<fs::path> to = Resolve(root, file, inc);
                if (to && !MayReach(m, m.includes, to->generic_string()))
                    bad.push_back(file.generic_string() + ":" + std::to_string(inc.line) + ": #include " +
                                  (inc.angled ? "<" : "\"") + inc.name + (inc.angled ? ">" : "\"") + " reaches " +
                                  to->generic_string());
            }
        }
    }
    std::sort(bad.begin(), bad.end());
    return bad;
}

// ---------------------------------------------------------------------------
// Calls

struct object_s {
    std::string              source;     // tree-relative
    std::vector<std::string> defined;    // demangled, strong definitions only
    std::vector<std::string> undefined;  // demangled
};

// "Name(args)" and "Name" alike give "Name".
std::string BaseName(const std::string &symbol) { return symbol.substr(0, symbol.find('(')); }

// "source calls symbol of definer" for every call its row does not allow.
// Symbols no module defines (the standard library, SDL) are not edges.
std::vector<std::string> CallViolations(const std::vector<object_s> &objects)
{
    std::map<std::string, std::string> definer;
    for (const object_s &o : objects)
        for (const std::string &s : o.defined)
            definer.emplace(s, o.source);

    std::set<std::string> bad;
    for (const object_s &o : objects) {
        const module_s *m = ModuleOf(o.source);
        if (!m)
            continue;
        for (const std::string &s : o.undefined) {
            auto d = definer.find(s);
            if (d == definer.end() || MayReach(*m, m->calls, d->second))
                continue;
            const std::string base = BaseName(s);
            if (std::find(m->calls.begin(), m->calls.end(), base) != m->calls.end())
                continue;
            bad.insert(o.source + " calls " + s + " of " + d->second);
        }
    }
    return {bad.begin(), bad.end()};
}

std::string Run(const std::string &command)
{
    std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
    std::string                            out;
    if (!pipe)
        return out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof(buf), pipe.get())) > 0;)
        out.append(buf, n);
    return out;
}

// The objects of every module library in the build tree, with the symbols nm
// reports for them. CMake keeps an object at <library>.dir/<source>.o; one
// whose source is no longer in the tree is left over from an older layout.
std::vector<object_s> BuiltObjects(const fs::path &build, const fs::path &root)
{
    std::vector<object_s>             objects;
    std::map<std::string, object_s *> by_path;
    std::string                       paths;
    std::set<std::string_view>        libraries;
    for (const module_s &m : Modules())
        libraries.insert(m.folder.substr(0, m.folder.find('/')));
    for (std::string_view lib : libraries) {
        const fs::path dir = build / lib / "CMakeFiles" / (std::string(lib) + ".dir");
        if (!fs::is_directory(dir))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(dir)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".o")
                continue;
            fs::path rel = entry.path().lexically_relative(dir);
            rel.replace_extension();  // x.cpp.o -> x.cpp
            if (!fs::exists(root / lib / rel))
                continue;
            objects.push_back({(fs::path(lib) / rel).generic_string(), {}, {}});
            paths += " '" + entry.path().string() + "'";
        }
    }
    if (objects.empty())
        return objects;
    for (object_s &o : objects)
        by_path[o.source] = &o;

    // "path: [address] kind name", one symbol a line.
    auto parse = [&](const std::string &text, bool defined) {
        std::istringstream in(text);
        std::string        line;
        while (std::getline(in, line)) {
            size_t colon = line.find(".o:");
            if (colon == std::string::npos)
                continue;
            fs::path obj = fs::path(line.substr(0, colon + 2));
            for (const module_s &m : Modules()) {
                std::string_view lib = m.folder.substr(0, m.folder.find('/'));
                fs::path         dir = build / lib / "CMakeFiles" / (std::string(lib) + ".dir");
                fs::path         rel = obj.lexically_relative(dir);
                if (rel.empty() || *rel.begin() == "..")
                    continue;
                rel.replace_extension();
                auto it = by_path.find((fs::path(lib) / rel).generic_string());
                if (it == by_path.end())
                    break;
                std::istringstream fields(line.substr(colon + 3));
                std::string        first, kind, name;
                fields >> first;
                if (defined)
                    fields >> kind;
                else
                    kind = first;
                std::getline(fields >> std::ws, name);
                if (defined && kind.size() == 1 && std::string("TDBRG").find(kind[0]) != std::string::npos)
                    it->second->defined.push_back(name);
                else if (!defined && kind == "U")
                    it->second->undefined.push_back(name);
                break;
            }
        }
    };
    parse(Run("nm -A -C --defined-only -g" + paths + " 2>/dev/null"), true);
    parse(Run("nm -A -C -u" + paths + " 2>/dev/null"), false);
    return objects;
}

std::string Joined(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += "  " + l + "\n";
    return all;
}

// The modules the build links into the program (NV_MODULES in the top
// CMakeLists.txt).
std::vector<std::string> BuildModules(const fs::path &root)
{
    static const std::regex  list(R"(set\(NV_MODULES([^)]*)\))");
    std::smatch              m;
    const std::string        text = ReadAll(root / "CMakeLists.txt");
    std::vector<std::string> names;
    if (!std::regex_search(text, m, list))
        return names;
    std::istringstream in(m[1].str());
    for (std::string n; in >> n;)
        names.push_back(n);
    return names;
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

TEST(Layering, EveryModuleOfTheBuildAndEverySourceFolderInsideOneHasARow)
{
    const fs::path                 root = NV_SOURCE_DIR;
    const std::vector<std::string> built = BuildModules(root);
    ASSERT_FALSE(built.empty()) << "no NV_MODULES list in " << root / "CMakeLists.txt";
    for (const std::string &name : built) {
        bool known = std::any_of(Modules().begin(), Modules().end(),
                                 [&](const module_s &m) { return m.folder == name; });
        EXPECT_TRUE(known) << "module " << name << " has no row in the layering table";
    }
    for (const module_s &m : Modules()) {
        for (const fs::path &file : SourcesUnder(root, m.folder)) {
            const std::string dir = file.parent_path().generic_string();
            const module_s   *own = ModuleOf(file.generic_string());
            EXPECT_TRUE(own && own->folder == dir) << "source folder " << dir << " has no row of its own";
        }
    }
}

// A bare include, a search or a stack trace that names a file lands on one
// file: no two sources of the modules share a name (the player library and
// the game's player side once held two p_local.h and two p_weapon.cpp).
std::vector<std::string> SharedNames(const fs::path &root)
{
    std::map<std::string, std::vector<std::string>> by_name;
    for (const module_s &m : Modules())
        for (const fs::path &file : SourcesUnder(root, m.folder))
            if (ModuleOf(file.generic_string()) == &m)
                by_name[file.filename().string()].push_back(file.generic_string());
    std::vector<std::string> shared;
    for (auto &[name, files] : by_name) {
        if (files.size() < 2)
            continue;
        std::sort(files.begin(), files.end());
        std::string line = name + ":";
        for (const std::string &f : files)
            line += " " + f;
        shared.push_back(line);
    }
    return shared;
}

TEST(Layering, NoTwoSourcesOfTheModulesShareAName)
{
    const std::vector<std::string> shared = SharedNames(NV_SOURCE_DIR);
    EXPECT_TRUE(shared.empty()) << "sources that share a name:\n" << Joined(shared);

    ScratchTree tree;
    for (const char *f : {"player/p_local.h", "game/player/p_local.h", "game/player/p_game_local.h", "qcommon/a.cpp"})
        tree.Write(f, "");
    const std::vector<std::string> found = SharedNames(tree.Root());
    ASSERT_EQ(found.size(), 1u) << Joined(found);
    EXPECT_EQ(found[0], "p_local.h: game/player/p_local.h player/p_local.h");
}

TEST(Layering, TheCoreIncludesNoHeaderOfTheModulesAboveIt)
{
    const fs::path root = NV_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(root / "qcommon")) << root;
    for (const module_s &m : Modules()) {
        if (std::find(kCoreFolders.begin(), kCoreFolders.end(), m.folder) == kCoreFolders.end())
            continue;
        for (std::string_view e : m.includes)
            EXPECT_TRUE(e == "qcommon/" || e == "platform/") << m.folder << " may include " << e;
    }
    std::vector<std::string> core;
    for (const std::string &v : IncludeViolations(root))
        if (v.rfind("qcommon/", 0) == 0 || v.rfind("platform/", 0) == 0)
            core.push_back(v);
    EXPECT_TRUE(core.empty()) << "the core reaches up into the modules:\n" << Joined(core);
}

TEST(Layering, EveryModuleIncludesOnlyTheHeadersItsRowAllows)
{
    const fs::path                 root = NV_SOURCE_DIR;
    const std::vector<std::string> bad = IncludeViolations(root);
    EXPECT_TRUE(bad.empty()) << "includes outside the layering table:\n" << Joined(bad);
}

TEST(Layering, EveryModuleCallsOnlyTheCodeItsRowAllows)
{
    const std::vector<object_s> objects = BuiltObjects(NV_BUILD_DIR, NV_SOURCE_DIR);
    ASSERT_FALSE(objects.empty()) << "no module objects under " << NV_BUILD_DIR;
    size_t symbols = 0;
    for (const object_s &o : objects)
        symbols += o.defined.size();
    ASSERT_GT(symbols, 0u) << "nm reported no symbols";
    const std::vector<std::string> bad = CallViolations(objects);
    EXPECT_TRUE(bad.empty()) << "calls outside the layering table:\n" << Joined(bad);
}

TEST(Layering, EveryFormOfIncludeThatLeavesItsRowIsFound)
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
        {"a bare name only a module folder holds", "qcommon/a.cpp", "#include \"g_local.h\"\n", true},
        {"a bare name only a module folder holds, from platform", "platform/a.cpp", "#include \"client_effects.h\"\n",
         true},
        {"the client taking the game's header", "client/a.cpp", "#include \"game/game.h\"\n", true},
        {"the effects library taking all of the client", "client_effects/a.cpp", "#include \"client/client.h\"\n",
         true},
        {"the effects library taking the client's records", "client_effects/a.cpp",
         "#include \"client/cl_records.h\"\n", false},
        {"the renderer taking the engine's printing", "ref_soft/a.cpp", "#include \"qcommon/common.h\"\n", true},
        {"the renderer taking its import table", "ref_soft/a.cpp", "#include \"qcommon/ref_api.h\"\n", false},
        {"the server taking the game's internals", "server/a.cpp", "#include \"game/g_local.h\"\n", true},
        {"the server taking the records it shares with the game", "server/a.cpp",
         "#include \"game/framework/g_edict.h\"\n", false},
        {"the creature framework taking every family at once", "game/monster/a.cpp", "#include \"game/g_local.h\"\n",
         true},
        {"the creature framework taking one family", "game/monster/a.cpp", "#include \"game/framework/g_edict.h\"\n",
         false},
        {"the world taking the creature framework", "game/world/a.cpp", "#include \"game/monster/m_monster.h\"\n",
         false},
        {"the framework taking a spell's header", "game/framework/a.cpp", "#include \"game/spells/spl_local.h\"\n",
         true},
        {"the framework taking the world's movers", "game/framework/a.cpp", "#include \"game/world/g_world.h\"\n",
         false},
        {"the framework taking a kind's entry points", "game/framework/a.cpp",
         "#include \"game/monster/kinds/m_rat.h\"\n", false},
        {"the framework taking a kind's internals", "game/framework/a.cpp",
         "#include \"game/monster/kinds/m_rat_local.h\"\n", true},
        {"the framework taking a kind's code", "game/framework/a.cpp", "#include \"game/monster/kinds/m_rat.cpp\"\n",
         true},
        {"the world taking a kind's entry points", "game/world/a.cpp", "#include \"game/monster/kinds/m_rat.h\"\n",
         true},
        {"the creature framework taking the player's header", "game/monster/a.cpp",
         "#include \"game/player/p_game_local.h\"\n", true},
        {"a creature kind taking the world's header", "game/monster/kinds/a.cpp", "#include \"game/world/g_world.h\"\n",
         true},
        {"a creature kind taking the world's entity families", "game/monster/kinds/a.cpp",
         "#include \"game/world/g_entities.h\"\n", true},
        {"a creature kind taking the framework's combat", "game/monster/kinds/a.cpp",
         "#include \"game/framework/g_combat.h\"\n", false},
        {"the game's player side taking the player library's header by its bare name", "game/player/a.cpp",
         "#include \"p_local.h\"\n", true},
        {"the game's root header taking a creature's", "game/a.h", "#include \"game/monster/m_monster.h\"\n", true},
        {"the player library taking the game", "player/a.cpp", "#include \"game/g_local.h\"\n", true},
        {"a test's header from a module", "server/a.cpp", "#include \"tests/support/x.h\"\n", true},
        {"a core header by bare name", "qcommon/a.cpp", "#include \"q_shared.h\"\n", false},
        {"a core header by path, from platform", "platform/a.cpp", "#include \"qcommon/q_shared.h\"\n", false},
        {"a platform header from the core", "qcommon/a.cpp", "#include \"platform/tarn.h\"\n", false},
        {"a name in both the core and a module resolves to the core", "qcommon/a.cpp", "#include \"shared_name.h\"\n",
         false},
        {"a system header", "qcommon/a.cpp", "#include <cstring>\n", false},
        {"an include in a line comment", "qcommon/a.cpp", "// #include \"game/g_local.h\"\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchTree tree;
        for (const char *f : {"qcommon/q_shared.h",
                              "qcommon/shared_name.h",
                              "qcommon/common.h",
                              "qcommon/ref_api.h",
                              "platform/tarn.h",
                              "game/g_local.h",
                              "game/game.h",
                              "game/framework/g_edict.h",
                              "game/shared_name.h",
                              "game/monster/m_monster.h",
                              "game/monster/kinds/m_rat.h",
                              "game/monster/kinds/m_rat_local.h",
                              "game/monster/kinds/m_rat.cpp",
                              "game/world/g_world.h",
                              "game/world/g_entities.h",
                              "game/framework/g_combat.h",
                              "game/spells/spl_local.h",
                              "game/player/p_game_local.h",
                              "player/p_local.h",
                              "server/server.h",
                              "player/player.h",
                              "client/client.h",
                              "client/cl_records.h",
                              "client_effects/client_effects.h",
                              "ref_soft/r_local.h",
                              "tests/support/x.h"})
            tree.Write(f, "");
        tree.Write(c.file, "// a file\n" + std::string(c.text));

        const std::vector<std::string> bad = IncludeViolations(tree.Root());
        EXPECT_EQ(!bad.empty(), c.bad) << Joined(bad);
        if (c.bad && !bad.empty()) {
            EXPECT_NE(bad[0].find(std::string(c.file) + ":2:"), std::string::npos) << bad[0];
        }
    }
}

TEST(Layering, ACallThatLeavesItsRowIsFound)
{
    const std::vector<object_s> engine = {
        {"qcommon/common.cpp", {"Com_Printf(char const*, ...)", "Com_Error(int, char const*, ...)"}, {}},
        {"qcommon/q_math.cpp", {"VectorNormalize(float*)"}, {}},
        {"qcommon/zone.cpp", {"Hunk_Alloc(int)", "Z_Malloc(int)"}, {}},
        {"platform/sys_linux.cpp", {"Sys_Milliseconds()", "Sys_Quit()"}, {}},
        {"ref_soft/r_main.cpp", {"RSW_GetRefAPI(ref_import_s)"}, {}},
        {"game/framework/g_edict.cpp", {"G_Spawn()"}, {}},
        {"game/world/g_func.cpp", {"Move_Calc(edict_s*)"}, {}},
        {"game/player/p_client.cpp", {"KnockDownPlayer(edict_s*)"}, {}},
        {"game/spells/spl_morph.cpp", {"MorphPlayerToChicken(edict_s*, edict_s*)", "SpellCastMorph(edict_s*)"}, {}},
        {"game/monster/m_move.cpp", {"M_walkmove(edict_s*, float, float)"}, {}},
        {"game/monster/kinds/m_rat.cpp", {"rat_bite(edict_s*)"}, {}},
        {"client/cl_main.cpp", {"CL_Shutdown()"}, {}},
    };
    struct Case {
        const char *what;
        object_s    caller;
        bool        bad;
    };
    const Case cases[] = {
        {"the renderer printing with the engine's own entry",
         {"ref_soft/r_x.cpp", {}, {"Com_Printf(char const*, ...)"}},
         true},
        {"the renderer raising the engine's error",
         {"ref_soft/r_x.cpp", {}, {"Com_Error(int, char const*, ...)"}},
         true},
        {"the renderer reading the clock", {"ref_soft/r_x.cpp", {}, {"Sys_Milliseconds()"}}, false},
        {"the renderer taking model memory", {"ref_soft/r_x.cpp", {}, {"Hunk_Alloc(int)"}}, false},
        {"the renderer taking zone memory", {"ref_soft/r_x.cpp", {}, {"Z_Malloc(int)"}}, true},
        {"the renderer's vector math", {"ref_soft/r_x.cpp", {}, {"VectorNormalize(float*)"}}, false},
        {"the game printing past its import table",
         {"game/framework/g_x.cpp", {}, {"Com_Printf(char const*, ...)"}},
         true},
        {"the creature framework calling the game's framework", {"game/monster/m_x.cpp", {}, {"G_Spawn()"}}, false},
        {"the creature framework calling a kind", {"game/monster/m_x.cpp", {}, {"rat_bite(edict_s*)"}}, true},
        {"the creature framework calling the player",
         {"game/monster/m_x.cpp", {}, {"KnockDownPlayer(edict_s*)"}},
         true},
        {"a creature kind calling the player",
         {"game/monster/kinds/m_x.cpp", {}, {"KnockDownPlayer(edict_s*)"}},
         false},
        {"the world calling the creature framework",
         {"game/world/g_x.cpp", {}, {"M_walkmove(edict_s*, float, float)"}},
         false},
        {"the world calling a creature kind", {"game/world/g_x.cpp", {}, {"rat_bite(edict_s*)"}}, true},
        {"the framework calling a spell", {"game/framework/g_x.cpp", {}, {"SpellCastMorph(edict_s*)"}}, true},
        {"the framework's chicken cheat",
         {"game/framework/g_x.cpp", {}, {"MorphPlayerToChicken(edict_s*, edict_s*)"}},
         false},
        {"saving calling a mover", {"game/save/g_x.cpp", {}, {"Move_Calc(edict_s*)"}}, true},
        {"the server calling into the game", {"server/sv_x.cpp", {}, {"G_Spawn()"}}, true},
        {"the client starting the built-in renderer", {"client/cl_x.cpp", {}, {"RSW_GetRefAPI(ref_import_s)"}}, false},
        {"the platform asking the client to shut down", {"platform/x.cpp", {}, {"CL_Shutdown()"}}, false},
        {"the platform calling the game", {"platform/x.cpp", {}, {"G_Spawn()"}}, true},
        {"a call no module answers", {"ref_soft/r_x.cpp", {}, {"memcpy"}}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<object_s> objects = engine;
        objects.push_back(c.caller);
        const std::vector<std::string> bad = CallViolations(objects);
        EXPECT_EQ(!bad.empty(), c.bad) << Joined(bad);
    }
}

// ---------------------------------------------------------------------------
// What a creature kind sees

// "file reaches header (a -> b -> header)" for every header a creature kind
// reaches, through its own includes and theirs, that its row does not allow:
// a kind stands on the framework's headers alone, whatever they include.
std::vector<std::string> KindReachViolations(const fs::path &root)
{
    const module_s *kinds = nullptr;
    for (const module_s &m : Modules())
        if (m.folder == kKindsFolder)
            kinds = &m;
    std::vector<std::string> bad;
    if (!kinds)
        return bad;
    for (const fs::path &file : SourcesUnder(root, kinds->folder)) {
        std::map<std::string, std::string> from;  // header -> the file that includes it
        std::vector<fs::path>              todo = {file};
        while (!todo.empty()) {
            const fs::path f = todo.back();
            todo.pop_back();
            for (const include_s &inc : Includes(ReadAll(root / f))) {
                std::optional<fs::path> to = Resolve(root, f, inc);
                if (!to || !fs::exists(root / *to) || *to == file ||
                    !from.emplace(to->generic_string(), f.generic_string()).second)
                    continue;
                todo.push_back(*to);
            }
        }
        for (const auto &[header, _] : from) {
            if (MayReach(*kinds, kinds->includes, header))
                continue;
            std::string chain = header;
            for (std::string at = from.at(header); at != file.generic_string(); at = from.at(at))
                chain = at + " -> " + chain;
            bad.push_back(file.generic_string() + " reaches " + header + " (" + chain + ")");
        }
    }
    std::sort(bad.begin(), bad.end());
    return bad;
}

TEST(Layering, ACreatureKindReachesOnlyTheFrameworksHeaders)
{
    const std::vector<std::string> bad = KindReachViolations(NV_SOURCE_DIR);
    EXPECT_TRUE(bad.empty()) << "headers a creature kind reaches past the framework:\n" << Joined(bad);
}

TEST(Layering, AHeaderAKindReachesThroughAnotherIsFound)
{
    struct Case {
        const char *what;
        const char *monster;  // game/monster/m_monster.h
        const char *kind;     // game/monster/kinds/m_x.cpp
        const char *found;    // the one line expected, or null
    };
    const Case cases[] = {
        {"the framework's header taking the whole game", "#include \"game/g_local.h\"\n",
         "#include \"game/monster/m_monster.h\"\n",
         "game/monster/kinds/m_x.cpp reaches game/g_local.h (game/monster/m_monster.h -> game/g_local.h)"},
        {"two steps down, by a relative path", "#include \"m_local.h\"\n", "#include \"../m_monster.h\"\n",
         "game/monster/kinds/m_x.cpp reaches game/framework/g_main.h (game/monster/m_monster.h -> "
         "game/monster/m_local.h -> game/framework/g_main.h)"},
        {"the framework's families", "#include \"game/framework/g_combat.h\"\n",
         "#include \"game/monster/m_monster.h\"\n", nullptr},
        {"a kind's own header", "", "#include \"m_x.h\"\n", nullptr},
        {"headers that include each other", "#include \"game/monster/m_monster.h\"\n",
         "#include \"game/monster/m_monster.h\"\n", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ScratchTree tree;
        tree.Write("game/g_local.h", "");
        tree.Write("game/framework/g_main.h", "");
        tree.Write("game/framework/g_combat.h", "#include \"g_message.h\"\n");
        tree.Write("game/framework/g_message.h", "");
        tree.Write("game/monster/m_local.h", "#include \"game/framework/g_main.h\"\n");
        tree.Write("game/monster/kinds/m_x.h", "");
        tree.Write("game/monster/m_monster.h", c.monster);
        tree.Write("game/monster/kinds/m_x.cpp", c.kind);
        const std::vector<std::string> bad = KindReachViolations(tree.Root());
        if (c.found) {
            ASSERT_EQ(bad.size(), 1u) << Joined(bad);
            EXPECT_EQ(bad[0], c.found);
        } else {
            EXPECT_TRUE(bad.empty()) << Joined(bad);
        }
    }
}

// ---------------------------------------------------------------------------
// Shared numbers

// Every family of shared numbers has one home beside its interface; no other
// file of a module may define a name of the family.
struct constantfamily_s {
    std::string_view prefix;
    std::string_view home;
};
constexpr constantfamily_s kConstantHomes[] = {
    {"CID_", "game/framework/g_class.h"},     {"CHAN_", "qcommon/snd_channels.h"},
    {"ATTN_", "qcommon/snd_channels.h"},      {"SVF_", "game/framework/g_edict.h"},
    {"FL_", "qcommon/entity_state.h"},        {"EF_", "qcommon/entity_state.h"},
    {"RF_", "qcommon/entity_state.h"},        {"MAT_", "qcommon/materials.h"},
    {"FXF_", "qcommon/msg_effects.h"},        {"ASEQ_", "qcommon/player_api.h"},
    {"PLAYER_FLAG_", "qcommon/player_api.h"}, {"DF_", "qcommon/dmflags.h"},
    {"AIF_", "game/framework/g_edict.h"},     {"AI_", "game/framework/g_edict.h"},
    {"MOODF_", "game/monster/m_monster.h"},   {"AMF_", "game/monster/m_monster.h"},
    {"PMF_", "qcommon/pmove_state.h"},        {"SWIMF_", "qcommon/pmove_state.h"},
    {"PMEV_", "qcommon/pmove_state.h"},
};

// The creature's flag words, whose bits once had two names each: a bit has
// one name, of the word's own prefix, with its value written out.
struct flagword_s {
    std::string_view home, prefix, stray;  // `stray`: a prefix the word's bits must not be named by
};
constexpr flagword_s kFlagWords[] = {
    {"game/framework/g_edict.h", "AIF_", "AI_"},
    {"game/monster/m_monster.h", "MOODF_", "AMF_"},
};

// "NAME: why" for every name of the word in `text` that is a second name of
// a bit, an alias of another name or of the stray prefix.
std::vector<std::string> FlagWordViolations(const flagword_s &w, const std::string &text)
{
    const std::regex                     definition("\\b((?:" + std::string(w.prefix) + "|" + std::string(w.stray) +
                                                    ")[A-Z0-9_]+)\\s*=\\s*([^;,]+)[;,]");
    std::map<unsigned long, std::string> by_value;
    std::vector<std::string>             bad;
    for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
        const std::string name = (*it)[1].str(), value = (*it)[2].str();
        if (name.rfind(w.prefix, 0) != 0) {
            bad.push_back(name + ": not named " + std::string(w.prefix) + "...");
            continue;
        }
        char               *rest = nullptr;
        const unsigned long bits = std::strtoul(value.c_str(), &rest, 0);
        if (rest == value.c_str() || (*rest && !std::isspace(static_cast<unsigned char>(*rest)))) {
            bad.push_back(name + ": an alias of " + value);
            continue;
        }
        auto [at, fresh] = by_value.emplace(bits, name);
        if (!fresh)
            bad.push_back(name + ": a second name of " + at->second);
    }
    return bad;
}

// "file:line: NAME" for every definition of a family's name outside its home:
// a constant, a macro or an enumerator, alone or in a list.
std::vector<std::string> ConstantViolations(const std::string &file, const std::string &text)
{
    std::string prefixes;
    for (const constantfamily_s &f : kConstantHomes)
        prefixes += (prefixes.empty() ? "" : "|") + std::string(f.prefix);
    const std::regex         declaration(R"(^\s*(?:static\s+|inline\s+)*(?:constexpr|const)\b)");
    const std::regex         assigned("\\b((?:" + prefixes + ")[A-Z0-9_]+)\\s*=(?!=)");
    const std::regex         macro("^\\s*#\\s*define\\s+((?:" + prefixes + ")[A-Z0-9_]+)\\b");
    const std::regex         enumerator("^\\s*((?:" + prefixes + ")[A-Z0-9_]+)\\s*(?:=(?!=)|,\\s*(?://.*)?$|$)");
    const std::regex         opens_enum(R"(^\s*(?:typedef\s+)?enum\b)");
    std::vector<std::string> bad;
    std::istringstream       in(text);
    std::string              row;
    bool                     in_enum = false, in_list = false;  // inside an enum; a list of constants goes on
    for (int line = 1; std::getline(in, row); ++line) {
        std::vector<std::string> names;
        std::smatch              m;
        if (std::regex_search(row, opens_enum))
            in_enum = true;
        if (std::regex_search(row, m, macro) || (in_enum && std::regex_search(row, m, enumerator)))
            names.push_back(m[1].str());
        else if (in_list || std::regex_search(row, declaration))
            for (std::sregex_iterator it(row.begin(), row.end(), assigned), end; it != end; ++it)
                names.push_back((*it)[1].str());
        if (std::regex_search(row, declaration) || in_list)
            in_list = row.find(';') == std::string::npos;
        if (row.find('}') != std::string::npos)
            in_enum = false;
        for (const std::string &name : names) {
            for (const constantfamily_s &f : kConstantHomes)
                if (name.rfind(f.prefix, 0) == 0 && file != f.home)
                    bad.push_back(file + ":" + std::to_string(line) + ": " + name + " belongs in " +
                                  std::string(f.home));
        }
    }
    return bad;
}

TEST(Layering, EveryFamilyOfSharedNumbersIsDefinedInItsHomeAlone)
{
    const fs::path           root = NV_SOURCE_DIR;
    std::vector<std::string> bad;
    for (const module_s &m : Modules())
        for (const fs::path &file : SourcesUnder(root, m.folder))
            if (ModuleOf(file.generic_string()) == &m)
                for (std::string &v : ConstantViolations(file.generic_string(), ReadAll(root / file)))
                    bad.push_back(std::move(v));
    EXPECT_TRUE(bad.empty()) << "shared numbers defined away from their home:\n" << Joined(bad);
}

TEST(Layering, EveryBitOfTheCreatureFlagWordsHasOneName)
{
    const fs::path root = NV_SOURCE_DIR;
    for (const flagword_s &w : kFlagWords) {
        SCOPED_TRACE(w.home);
        const std::vector<std::string> bad = FlagWordViolations(w, ReadAll(root / w.home));
        EXPECT_TRUE(bad.empty()) << Joined(bad);
    }
}

TEST(Layering, ASecondNameOfAFlagBitIsFound)
{
    struct Case {
        const char *what;
        const char *text;
        bool        bad;
    };
    const Case cases[] = {
        {"distinct bits", "constexpr unsigned AIF_A = 0x1;\nconstexpr unsigned AIF_B = 0x2;  // b\n", false},
        {"two names of a bit", "constexpr unsigned AIF_A = 0x1;\nconstexpr unsigned AIF_B = 0x1;\n", true},
        {"the same bit in decimal", "constexpr unsigned AIF_A = 0x10;\nconstexpr unsigned AIF_B = 16;\n", true},
        {"an alias", "constexpr unsigned AIF_A = 0x1;\nconstexpr unsigned AIF_B = AIF_A;\n", true},
        {"the stray prefix", "constexpr unsigned AI_A = 0x4;\n", true},
        {"one of a list", "constexpr unsigned AIF_A = 0x1, AIF_B = 0x1;\n", true},
        {"another word's name", "constexpr unsigned SVF_A = 0x1;\nconstexpr unsigned AIF_A = 0x1;\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> bad = FlagWordViolations(kFlagWords[0], c.text);
        EXPECT_EQ(!bad.empty(), c.bad) << Joined(bad);
    }
}

TEST(Layering, ASecondDefinitionOfASharedNumberIsFoundInEveryForm)
{
    struct Case {
        const char *what;
        const char *file;
        const char *text;
        bool        bad;
    };
    const Case cases[] = {
        {"a constant", "game/g_x.cpp", "constexpr int CHAN_BODY = 4;\n", true},
        {"one of a list", "game/g_x.cpp", "constexpr unsigned FL_FLY = 0x1, SVF_GIBBED = 0x10;\n", true},
        {"a list's second line", "game/g_x.cpp", "constexpr int A_B = 0,\n              MAT_STONE = 1;\n", true},
        {"a plain const", "client/cl_x.cpp", "static const float ATTN_IDLE = 2;\n", true},
        {"a macro", "ref_soft/r_x.cpp", "#define RF_ALPHA 0x20\n", true},
        {"an enumerator with a value", "game/monster/m_x.cpp", "enum {\n    CID_RAT = 1,\n};\n", true},
        {"an enumerator without one", "player/p_x.h", "enum {\n    ASEQ_NONE,\n    ASEQ_RUN\n};\n", true},
        {"the family's own home", "qcommon/materials.h", "enum {\n    MAT_NONE = 0,\n};\n", false},
        {"a use in an assignment", "game/g_x.cpp", "    self->flags = EF_ON_FIRE;\n", false},
        {"a comparison", "game/g_x.cpp", "    if (x == EF_ON_FIRE)\n", false},
        {"a local alias of another name", "game/g_x.cpp", "constexpr int DEBRIS_INSECT = FXF_OPTION3;\n", false},
        {"a name that only ends alike", "game/g_x.cpp", "constexpr int MY_MAT_COUNT = 3;\n", false},
        {"a use on a line of its own", "game/g_x.cpp", "const row_s r = {\"a\",\n    CID_RAT,\n    0};\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> bad = ConstantViolations(c.file, c.text);
        EXPECT_EQ(!bad.empty(), c.bad) << Joined(bad);
    }
}

// ---------------------------------------------------------------------------
// Numbers by name

// A number whose family has names is written by its name where it is used:
// a class id where an entity's class is set or compared and where a class's
// statics are indexed, a sound channel where a number would be cast to one,
// a deathmatch flag where the flags are tested, and a bit of an entity's
// flag words where it is set, cleared or tested, the same on the player
// library's copies of them and on the movement flags it shares with the game
// and the client, a material and a player sequence where they are set or
// compared. A record a codec carries holds any bits, and no flags at all is 0.
// String literals and comments are left out of the reading.
struct rawform_s {
    const char *family;
    std::regex  form;
};

const std::vector<rawform_s> &RawForms()
{
    static const std::vector<rawform_s> forms = {
        {"class id", std::regex(R"(\bclass_id\s*(?:==|!=|=)\s*-?(?:0x)?[0-9])")},
        {"class id",
         std::regex(R"(\b(?:classStatics|ce_classStatics|Cid_init|G_classStaticsInits)\s*\[\s*(?:0x)?[0-9])")},
        {"sound channel", std::regex(R"(\bchan_t\s*>?\s*\(\s*(?:0x)?[0-9])")},
        {"sound channel", std::regex(R"(\(\s*chan_t\s*\)\s*(?:0x)?[0-9])")},
        {"deathmatch flag", std::regex(R"(\bdm_?flags\b(?:->value\))?\s*[&|]\s*\(?\s*(?:0x)?[0-9])")},
        {"entity flag",
         std::regex(
             R"((?:->|\bentstate\.|\bcurrent\.|\bps\.)(?:effect_flags|render_flags|server_flags|entity_flags)\s*(?:\|=|&=|==|!=|=|&|\|)\s*~?\(?\s*(?:0x[0-9a-fA-F]+|[1-9][0-9]*))")},
        {"entity flag",
         std::regex(
             R"(\b(?:pi|playerinfo|cl_predictinfo)(?:->|\.)(?:flags|effects|render_flags)\s*(?:\|=|&=|==|!=|=|&|\|)\s*~?\(?\s*(?:0x[0-9a-fA-F]+|[1-9][0-9]*))")},
        {"movement flag",
         std::regex(
             R"((?:\bpi(?:->|\.)(?:pm_flags|w_flags)|\b(?:state|pmove)\.(?:move_flags|swim_flags|move_events))\s*(?:\|=|&=|==|!=|&|\|)\s*~?\(?\s*(?:0x[0-9a-fA-F]+|[1-9][0-9]*))")},
        {"material", std::regex(R"(\bmaterialtype\s*(?:==|!=|=)\s*[1-9])")},
        {"player sequence", std::regex(R"(\b(?:upper_seq|lower_seq|player_sequence)\s*(?:==|!=|=)\s*[1-9])")},
    };
    return forms;
}

std::string Uncommented(const std::string &row)
{
    static const std::regex quoted(R"("(?:[^"\\]|\\.)*"|'(?:[^'\\]|\\.)*')");
    std::string             code = std::regex_replace(row, quoted, "\"\"");
    const size_t            comment = code.find("//");
    return comment == std::string::npos ? code : code.substr(0, comment);
}

// "file:line: family" for every raw number where a name belongs.
std::vector<std::string> RawNumberViolations(const std::string &file, const std::string &text)
{
    std::vector<std::string> bad;
    std::istringstream       in(text);
    std::string              row;
    for (int line = 1; std::getline(in, row); ++line) {
        const std::string code = Uncommented(row);
        for (const rawform_s &f : RawForms())
            if (std::regex_search(code, f.form))
                bad.push_back(file + ":" + std::to_string(line) + ": a raw " + f.family + ": " + row);
    }
    return bad;
}

TEST(Layering, EveryNumberWithANameIsWrittenByItsNameInTheModulesAndTheirTests)
{
    const fs::path           root = NV_SOURCE_DIR;
    std::vector<std::string> folders = {"tests", "bench", "fuzz"};
    for (const module_s &m : Modules())
        folders.emplace_back(m.folder);
    std::set<fs::path> files;
    for (const std::string &folder : folders)
        for (const fs::path &file : SourcesUnder(root, folder))
            files.insert(file);
    std::vector<std::string> bad;
    for (const fs::path &file : files)
        for (std::string &v : RawNumberViolations(file.generic_string(), ReadAll(root / file)))
            bad.push_back(std::move(v));
    EXPECT_TRUE(bad.empty()) << "numbers written raw where their names belong:\n" << Joined(bad);
}

TEST(Layering, ARawNumberWhereANameBelongsIsFoundInEveryForm)
{
    struct Case {
        const char *what;
        const char *text;
        bool        bad;
    };
    const Case cases[] = {
        {"a class set by number", "    ent->class_id = 13;\n", true},
        {"a class compared by number", "    if (ent->class_id == 16)\n", true},
        {"a class told apart by number", "    if (e->class_id != 9 && x)\n", true},
        {"no class as a number", "    chicken->class_id = 0;\n", true},
        {"a default argument", "void Spawn(edict_s *e, int class_id = 3);\n", true},
        {"a class's statics by number", "    classStatics[8].msgReceivers[GMSG_SUSPEND] = f;\n", true},
        {"a class's set-up mark by number", "    Cid_init[27] = 1;\n", true},
        {"a channel cast from a number", "    Sound(self, static_cast<chan_t>(4), SND_DIE);\n", true},
        {"a channel made from a number", "    Sound(self, chan_t(2), SND_DIE);\n", true},
        {"a channel cast the old way", "    Sound(self, (chan_t)2, SND_DIE);\n", true},
        {"an effect class by number", "    ce_classStatics[0][MSG_COLLISION] = f;\n", true},
        {"a deathmatch flag by number", "    if (static_cast<int>(dmflags->value) & 0x800)\n", true},
        {"the library's copy by number", "    if (pi->dm_flags & (0x100 | 0x200))\n", true},
        {"an effect flag set by number", "    self->entstate.effect_flags |= 0x840;\n", true},
        {"an effect flag cleared by number", "    sphere->entstate.effect_flags &= ~0x80u;\n", true},
        {"a drawn entity's flag tested by number", "    if (owner->current.effect_flags & 0x800)\n", true},
        {"a server flag by number", "    EXPECT_TRUE(g->server_flags & 0x20);\n", true},
        {"an entity flag in a list by number", "    ent->entity_flags &= ~(0x4u | FL_FLY);\n", true},
        {"a render flag by number", "    ent->entstate.render_flags |= 0x2;\n", true},
        {"the library's entity flags by number", "    bool super = (pi->flags & 0x20000) != 0;\n", true},
        {"the library's effect flags cleared by number", "    pi->effects &= ~(0x1000 | EF_HANDS_BURN);\n", true},
        {"the library's effect flags set by number", "    pi.effects = 0x80000;\n", true},
        {"the game's copy of the library's flags by number", "    if (ent->client->playerinfo.flags & 0x8000)\n", true},
        {"a player state's entity flags by number", "    ps.entity_flags |= 0x8000;\n", true},
        {"the library's movement flags by number", "    pi->pm_flags |= 0x40;\n", true},
        {"the library's swim flags by number", "    if (pi->w_flags & (0x04 | SWIMF_UNDER))\n", true},
        {"a movement state's flags by number", "    bool hold = (pm.state.move_flags & 0x40) != 0;\n", true},
        {"a player state's movement flags by number", "    cl->ps.pmove.move_flags &= ~0x80;\n", true},
        {"a movement state's events by number", "    if (pm.state.move_events & 0x1)\n", true},
        {"the library's flags by name", "    pi->flags |= FL_FROZEN | FL_FLY;\n", false},
        {"the library's movement flags by name", "    pi->pm_flags = row.switch2 ? (pi->pm_flags | PMF_HOLD) : 0;\n",
         false},
        {"a movement record the codec carries", "    p.pmove.move_flags = 0x44;\n", false},
        {"another record's flags", "    if (row.flags & 0xffff)\n", false},
        {"a material by number", "    body->materialtype = 10;\n", true},
        {"a material compared by number", "    return e->materialtype == 11 ? FXF_OPTION3 : 0;\n", true},
        {"a player sequence by number", "    bool flip = pi->lower_seq == 206;\n", true},
        {"an item's sequence by number", "    if (item->player_sequence == 29)\n", true},
        {"a class by name", "    ent->class_id = CID_FUNC_ROTATE;\n", false},
        {"a material by name", "    body->materialtype = MAT_BUSH;\n", false},
        {"a sequence by name", "    pi.upper_seq = ASEQ_WSWORD_STD2;\n", false},
        {"flags by name", "    self->entstate.effect_flags |= EF_ALWAYS_ADDTOVIEW | EF_WORLD_EFFECTS;\n", false},
        {"no flags at all", "    ent->entstate.effect_flags = 0;\n", false},
        {"a record's copy the codec carries", "    t.effect_flags = 0x80000001u;\n", false},
        {"a deathmatch flag by name", "    if (static_cast<int>(dmflags->value) & DF_FORCE_RESPAWN)\n", false},
        {"a class's statics by name", "    classStatics[CID_TRIGGER].msgReceivers[GMSG_SUSPEND] = f;\n", false},
        {"a class's range checked", "    if (e->class_id >= 0 && e->class_id < NUM_CLASSIDS)\n", false},
        {"a class at most nothing", "    if (c.class_id <= 0)\n", false},
        {"a channel cast from a frame's float", "    Sound(self, static_cast<chan_t>(channel), SND_DIE);\n", false},
        {"a number in a comment", "    ent->class_id = CID_TRIGGER;  // class_id = 8 before\n", false},
        {"a number in a string", "    Log(\"class_id = 8\");\n", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> bad = RawNumberViolations("game/g_x.cpp", c.text);
        EXPECT_EQ(!bad.empty(), c.bad) << Joined(bad);
    }
}

}  // namespace
