// Saved games: "game.ssv" (the game record and the players) and one level
// file per visited level (the level record and every live entity). Both are
// written member by member through the save tables and read back from
// outside bytes: every count, index, callback number and move name is
// checked, and a damaged file is refused whole before anything running is
// touched. Files are written through the core's safe writer, so a failed
// write leaves the previous save in place.
#include "g_save.h"
#include "g_callback_list.h"
#include "game/player/p_game_local.h"

#include "game/monster/m_monster.h"
#include "qcommon/bytes.h"
#include "qcommon/files.h"
#include "qcommon/msg_effects.h"
#include "script/script.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each mark is four characters long, because Tag writes exactly four bytes.
constexpr char     GAME_MAGIC[] = "NVSG";
constexpr char     LEVEL_MAGIC[] = "NVSL";
constexpr char     END_MAGIC[] = "END!";
constexpr int      SAVE_VERSION = 3;  // 3: the script blocks
// The writer and the reader share this limit, so a text the writer accepts is not refused for its
// length on loading.
constexpr int      MAX_SAVE_STRING = 4096;
// 64 MiB, checked before any memory is taken for the file.
constexpr long     MAX_SAVE_FILE = 64 << 20;
constexpr uint32_t FNV_BASIS = 2166136261u, FNV_PRIME = 16777619u;

}  // namespace

// FNV-1a over the text, with 0xff mixed in after it as an end mark. Without the mark, "ab" and "c"
// would hash the same as "a" and "bc".
static uint32_t Fnv(uint32_t h, std::string_view s)
{
    for (unsigned char c : s)
        h = (h ^ c) * FNV_PRIME;
    return (h ^ 0xff) * FNV_PRIME;
}

// Carries the hash through a table up to its entry without a name, and into the tables of nested
// structures.
static uint32_t TableSignature(uint32_t h, const savefield_s *t)
{
    for (; t->name; t++) {
        h = Fnv(h, t->name);
        // Type and count go in as one number: type 3 with count 4 gives 3004.
        h = (h ^ static_cast<uint32_t>(t->type * 1000 + t->count)) * FNV_PRIME;
        if (t->sub)
            h = TableSignature(h, t->sub);
    }
    return h;
}

// The callback registry's names in order and the tables together: a file of
// a build whose either one differs cannot be read field for field.
static uint32_t FormatSignature()
{
    uint32_t h = FNV_BASIS;
    // Callback numbers start at 1, since 0 stands for a null pointer.
    for (int n = 1; n <= G_CallbackCount(); n++)
        h = Fnv(h, G_CallbackName(n));
    for (const savefield_s *t : {edict_fields, gameclient_fields, gamestate_fields, levelstate_fields})
        h = TableSignature(h, t);
    return h;
}

// ---------------------------------------------------------------------------
// Writing

namespace {

// Builds the whole file in memory. A refusal does not stop the writing; it is kept in error, and
// WriteFile then declines to open the file. Callers therefore need not check after each field.
struct SaveWriter {
    std::vector<uint8_t> out;
    std::string          error;  // first refusal

    void U8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
    // Low byte first, whatever the machine: 0x1234 is written as 34 12.
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void F32(float f)
    {
        // The bits are copied as they are, so the number comes back exactly.
        uint32_t v;
        memcpy(&v, &f, 4);
        U32(v);
    }
    void Raw(const void *p, size_t n) { out.insert(out.end(), (const uint8_t *)p, (const uint8_t *)p + n); }
    void Tag(const char *four) { Raw(four, 4); }
    void Str(const char *s)
    {
        if (!s) {
            // A null pointer gets a length no text can have, which keeps it apart from an empty
            // text of length 0.
            U32(0xffffffffu);
            return;
        }
        // Looks one character past the limit, enough to tell a text that is too long without
        // walking all of it.
        size_t n = strnlen(s, MAX_SAVE_STRING + 1);
        if (n > MAX_SAVE_STRING) {
            Fail("a text of more than %d characters", MAX_SAVE_STRING);
            n = 0;
        }
        U32(static_cast<uint32_t>(n));
        Raw(s, n);
    }
    [[gnu::format(printf, 2, 3)]] void Fail(const char *fmt, ...)
    {
        // The first reason is kept; later ones often follow from it.
        if (!error.empty())
            return;
        char    buf[256];
        va_list args;
        va_start(args, fmt);
        vsnprintf(buf, sizeof(buf), fmt, args);
        va_end(args);
        error = buf;
    }
};

// Copies instead of casting the pointer, so neither alignment nor aliasing rules matter.
template <typename T> T Load(const uint8_t *p)
{
    T v;
    memcpy(&v, p, sizeof(T));
    return v;
}

// The size of one element in memory, which is the step from one array element to the next. Types
// not named here are pointers.
size_t ElementSize(const savefield_s *f)
{
    switch (f->type) {
    case SF_INT:
    case SF_FLOAT:
        return 4;
    case SF_VECTOR:
        return sizeof(vec3_t);
    case SF_SHORT:
        return 2;
    case SF_BYTE:
        return 1;
    case SF_CHARS:
    case SF_USERINFO:
    case SF_STRUCT:
        return f->size;
    default:
        return sizeof(void *);
    }
}

// Walks the table and writes the elements of each field in order. ReadFields must take them in the
// same order and widths, because the file holds no field names. The text in what names the record
// in a refusal.
void WriteFields(SaveWriter &w, const savefield_s *t, const uint8_t *base, const char *what)
{
    for (; t->name; t++) {
        for (int i = 0; i < t->count; i++) {
            const uint8_t *p = base + t->ofs + i * ElementSize(t);
            switch (t->type) {
            case SF_INT:
                w.U32(Load<uint32_t>(p));
                break;
            case SF_FLOAT:
                w.F32(Load<float>(p));
                break;
            case SF_VECTOR:
                for (int k = 0; k < 3; k++)
                    w.F32(Load<float>(p + 4 * k));
                break;
            case SF_SHORT:
                w.U16(Load<uint16_t>(p));
                break;
            case SF_BYTE:
                w.U8(*p);
                break;
            case SF_CHARS:
                w.Raw(p, t->size);
                break;
            case SF_USERINFO: {
                // the password stays with the player, never in a file
                char info[MAX_INFO_STRING];
                memset(info, 0, sizeof(info));
                // Bounded by the smaller of the two sizes, so neither the field nor the buffer is
                // overrun.
                Q_strncpyz(info, reinterpret_cast<const char *>(p), static_cast<int>(std::min(sizeof(info), t->size)));
                Info_RemoveKey(info, "password");
                // only the text up to its end: the removal leaves old bytes behind it
                std::vector<uint8_t> field(t->size, 0);
                // The rest of the field stays zero, and at least one zero ends the text.
                memcpy(field.data(), info, std::min(strlen(info), t->size - 1));
                w.Raw(field.data(), t->size);
                break;
            }
            case SF_LSTRING:
                w.Str(Load<const char *>(p));
                break;
            case SF_EDICT: {
                const edict_s *e = Load<const edict_s *>(p);
                // A pointer is saved as its place in the entity array: &g_edicts[5] becomes 5, and
                // null becomes -1.
                int            n = e ? static_cast<int>(e - g_edicts) : -1;
                if (e && (n < 0 || n >= game.max_entities))
                    w.Fail("%s of %s points outside the entities", t->name, what);
                w.U32(static_cast<uint32_t>(n));
                break;
            }
            case SF_ITEM: {
                const item_s *it = Load<const item_s *>(p);
                // Items go by their index in the player library, with -1 for none.
                w.U32(static_cast<uint32_t>(it ? pe->GetItemIndex(it) : -1));
                break;
            }
            case SF_CLIENT: {
                const gameclient_s *c = Load<const gameclient_s *>(p);
                int                 n = c ? static_cast<int>(c - game.clients) : -1;
                if (c && (n < 0 || n >= game.max_clients))
                    w.Fail("%s of %s is not a player record", t->name, what);
                w.U32(static_cast<uint32_t>(n));
                break;
            }
            case SF_FUNCTION: {
                // Zero means null, and -1 means the registry does not know the function. That
                // refuses the save, because a load could not find it again.
                int n = G_CallbackNumber(Load<void (*)()>(p));
                if (n < 0)
                    w.Fail("the %s callback of %s is not registered", t->name, what);
                w.U32(static_cast<uint32_t>(std::max(n, 0)));
                break;
            }
            case SF_MMOVE: {
                const animmove_s *m = Load<const animmove_s *>(p);
                // A move is saved by name, since its address means nothing in another run.
                const char       *name = m ? M_MoveName(m) : nullptr;
                if (m && !name)
                    w.Fail("the move of %s is not registered", what);
                w.Str(name);
                break;
            }
            case SF_STRUCT:
                // The nested table's offsets count from the start of the nested structure, so p
                // becomes the new base.
                WriteFields(w, t->sub, p, what);
                break;
            default:
                w.Fail("%s has a field of unknown type %d", what, t->type);
                break;
            }
        }
    }
}

// Hands the finished bytes to the safe writer. A refused or short write ends before the commit.
bool WriteFile(const char *path, const SaveWriter &w)
{
    if (!w.error.empty()) {
        gi.cprintf(nullptr, PRINT_HIGH, "Couldn't save: %s.\n", w.error.c_str());
        return false;
    }
    safefile_s sf;
    if (!FS_SafeOpen(&sf, path))
        return false;
    if (fwrite(w.out.data(), 1, w.out.size(), sf.file) != w.out.size()) {
        FS_SafeAbandon(&sf);
        gi.cprintf(nullptr, PRINT_HIGH, "Couldn't write %s.\n", path);
        return false;
    }
    return FS_SafeCommit(&sf);
}

const char *EntityName(const edict_s *e)
{
    // One buffer serves all calls, so the text must be used before the next call overwrites it.
    static char buf[96];
    snprintf(buf, sizeof(buf), "entity %d (%s)", static_cast<int>(e - g_edicts), e->classname ? e->classname : "?");
    return buf;
}

// ---------------------------------------------------------------------------
// Reading

struct SaveReader {
    // Reads on from the current position, while bytes spans the whole file so that a script block
    // can be cut out of it.
    ByteReader               r;
    std::span<const uint8_t> bytes;
    std::string              error;
    // The records being read point at these texts. A deque leaves its elements in place as it
    // grows; a vector would move them and leave the pointers dangling.
    std::deque<std::string>  strings;  // the staged level strings

    // The records the file's numbers point into: the running game's, or,
    // for a check ahead of a load, stand-ins for those of the game the file
    // is for, which the load starts with the saved settings.
    edict_s                  *edicts = g_edicts;
    int                       max_entities = game.max_entities;
    gameclient_s             *clients = game.clients;
    int                       max_clients = game.max_clients;
    bool                      own_counts = false;
    std::vector<edict_s>      stand_in_edicts;
    std::vector<gameclient_s> stand_in_clients;
    const char               *map = nullptr;  // the map a level file must be of

    // Neither the reader nor the span owns the bytes, so the caller's vector must outlive this
    // object.
    explicit SaveReader(std::span<const uint8_t> b) : r(b), bytes(b) {}

    // Returns false in every case, so a check can refuse and leave in one statement. The first
    // reason is kept.
    [[gnu::format(printf, 2, 3)]] bool Fail(const char *fmt, ...)
    {
        if (error.empty()) {
            char    buf[256];
            va_list args;
            va_start(args, fmt);
            vsnprintf(buf, sizeof(buf), fmt, args);
            va_end(args);
            error = buf;
        }
        return false;
    }
    // True while no read has run past the end; otherwise it records that as the reason.
    bool Cut() { return r.Ok() || Fail("the file is cut short"); }
};

template <typename T> void Store(uint8_t *p, T v) { memcpy(p, &v, sizeof(T)); }

// The counterpart of WriteFields. It fills staged records, so a refusal halfway leaves the running
// game alone. When a range check fails, r.Ok() decides whether the file is reported as cut short
// or as holding a bad value.
bool ReadFields(SaveReader &s, const savefield_s *t, uint8_t *base, const char *what)
{
    ByteReader &r = s.r;
    for (; t->name; t++) {
        for (int i = 0; i < t->count; i++) {
            uint8_t *p = base + t->ofs + i * ElementSize(t);
            switch (t->type) {
            case SF_INT:
                Store(p, r.U32());
                break;
            case SF_FLOAT:
                Store(p, r.F32());
                break;
            case SF_VECTOR:
                for (int k = 0; k < 3; k++)
                    Store(p + 4 * k, r.F32());
                break;
            case SF_SHORT:
                Store(p, static_cast<uint16_t>(r.U16()));
                break;
            case SF_BYTE:
                *p = static_cast<uint8_t>(r.U8());
                break;
            case SF_CHARS:
            case SF_USERINFO: {
                std::string_view v = r.Fixed(t->size);
                // Clears the field first and copies at most one byte less than its size, so the
                // text has an end even when the file's has none.
                memset(p, 0, t->size);
                if (!v.empty())  // a cut file gives no text at all
                    memcpy(p, v.data(), std::min(v.size(), t->size - 1));
                break;
            }
            case SF_LSTRING: {
                uint32_t n = r.U32();
                if (n == 0xffffffffu) {
                    Store<char *>(p, nullptr);
                    break;
                }
                // The length is checked before the bytes are asked for.
                if (n > MAX_SAVE_STRING)
                    return s.Fail("a text of %s of %s is %u characters long", t->name, what, n);
                std::span<const uint8_t> b = r.Bytes(n);
                if (!r.Ok())
                    return s.Cut();
                s.strings.emplace_back(reinterpret_cast<const char *>(b.data()), n);
                // Cuts the text at its first zero byte, if it has one, so the string's length
                // agrees with what C code sees.
                s.strings.back().resize(strnlen(s.strings.back().c_str(), n));
                // A pointer into the reader's own strings. CommitStrings must replace it before
                // the reader goes.
                Store<char *>(p, s.strings.back().data());
                break;
            }
            case SF_EDICT: {
                int n = r.I32();
                // -1 is null, and otherwise 0 up to one below the count is valid: with 1024
                // entities, 1023 passes and 1024 is refused.
                if (n < -1 || n >= s.max_entities)
                    return r.Ok() ? s.Fail("%s of %s is entity %d of %d", t->name, what, n, s.max_entities) : s.Cut();
                Store<edict_s *>(p, n < 0 ? nullptr : s.edicts + n);
                break;
            }
            case SF_ITEM: {
                int n = r.I32();
                if (n < -1 || n >= game.num_items)
                    return r.Ok() ? s.Fail("%s of %s is item %d of %d", t->name, what, n, game.num_items) : s.Cut();
                Store<item_s *>(p, n < 0 ? nullptr : pe->GetItemByIndex(n));
                break;
            }
            case SF_CLIENT: {
                int n = r.I32();
                if (n < -1 || n >= s.max_clients)
                    return r.Ok() ? s.Fail("%s of %s is player %d of %d", t->name, what, n, s.max_clients) : s.Cut();
                Store<gameclient_s *>(p, n < 0 ? nullptr : s.clients + n);
                break;
            }
            case SF_FUNCTION: {
                int n = r.I32();
                // Zero is a true null and is taken out first, since G_CallbackByNumber also
                // answers null for an unknown number.
                if (n == 0) {
                    Store<void (*)()>(p, nullptr);
                    break;
                }
                void (*fn)() = G_CallbackByNumber(n);
                if (!fn)
                    return r.Ok() ? s.Fail("the %s callback of %s has the unknown number %d", t->name, what, n)
                                  : s.Cut();
                Store(p, fn);
                break;
            }
            case SF_MMOVE: {
                uint32_t n = r.U32();
                if (n == 0xffffffffu) {
                    Store<const animmove_s *>(p, nullptr);
                    break;
                }
                if (n > MAX_SAVE_STRING)
                    return r.Ok() ? s.Fail("the move name of %s is %u characters long", what, n) : s.Cut();
                std::span<const uint8_t> b = r.Bytes(n);
                if (!r.Ok())
                    return s.Cut();
                std::string       name(reinterpret_cast<const char *>(b.data()), n);
                // The name must belong to a registered move, so no address is taken from the file.
                const animmove_s *m = M_MoveByName(name);
                if (!m)
                    return s.Fail("%s has the unknown move \"%.64s\"", what, name.c_str());
                Store(p, m);
                break;
            }
            case SF_STRUCT:
                if (!ReadFields(s, t->sub, p, what))
                    return false;
                break;
            default:
                return s.Fail("%s has a field of unknown type %d", what, t->type);
            }
        }
        // Checked after each table entry, so values read past the end go no further.
        if (!r.Ok())
            return s.Cut();
    }
    return true;
}

// Staged level strings move into the level's memory once the load is sure.
void CommitStrings(const savefield_s *t, uint8_t *base)
{
    for (; t->name; t++) {
        for (int i = 0; i < t->count; i++) {
            uint8_t *p = base + t->ofs + i * ElementSize(t);
            if (t->type == SF_STRUCT) {
                CommitStrings(t->sub, p);
            } else if (t->type == SF_LSTRING) {
                // Still points into the reader's strings, so this must run while the reader lives.
                // The copy includes the closing zero: "abc" takes 4 bytes.
                const char *staged = Load<const char *>(p);
                if (!staged)
                    continue;
                size_t l = strlen(staged) + 1;
                char  *copy = static_cast<char *>(gi.TagMalloc(static_cast<int>(l), TAG_LEVEL_MEM));
                memcpy(copy, staged, l);
                Store(p, copy);
            }
        }
    }
}

bool ReadWholeFile(const char *path, std::vector<uint8_t> &out)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return false;
    bool ok = fseek(f, 0, SEEK_END) == 0;
    long size = ok ? ftell(f) : -1;
    // The size is checked before the vector is sized by it.
    ok = ok && size >= 0 && size <= MAX_SAVE_FILE && fseek(f, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<size_t>(size));
        // An empty file passes here, and ReadHeader then finds it cut short.
        ok = fread(out.data(), 1, out.size(), f) == out.size();
    }
    fclose(f);
    return ok;
}

// Kind, version and signature are asked in that order, so the player hears the plainest reason: a
// file of an older version is told so, not that it comes from another build.
bool ReadHeader(SaveReader &s, const char *magic)
{
    if (!s.r.Tag(magic))
        return s.r.Ok() ? s.Fail("it is not a saved game") : s.Cut();
    int version = s.r.I32();
    if (version != SAVE_VERSION)
        return s.r.Ok() ? s.Fail("it has version %d, this game reads %d", version, SAVE_VERSION) : s.Cut();
    if (s.r.U32() != FormatSignature())
        return s.r.Ok() ? s.Fail("it comes from another build of the game") : s.Cut();
    return true;
}

bool ReadEnd(SaveReader &s)
{
    if (!s.r.Tag(END_MAGIC))
        return s.r.Ok() ? s.Fail("its end mark is missing") : s.Cut();
    // Bytes after the end mark mean the file was not read the way it was written.
    return s.r.Left() == 0 || s.Fail("it has %d bytes after its end", static_cast<int>(s.r.Left()));
}

// ---------------------------------------------------------------------------
// The staged game and level

struct StagedGame {
    gamestate_s               game{};
    std::vector<gameclient_s> clients;
    // A view into the file's bytes, not a copy, so those bytes must last until CommitScripts has
    // run.
    std::span<const uint8_t>  scripts;  // the global script variables
};

// A script block is checked whole where it lies, and read again once the
// rest of its file has replaced the running game.
bool ParseScripts(SaveReader &s, bool globals, std::span<const uint8_t> &block)
{
    std::string why;
    size_t      used = 0;
    // With false the scripts are only checked. used tells how long the block is, since the file
    // does not say, and the reader skips that far.
    if (!LoadScripts(s.bytes.subspan(s.r.Pos()), globals, false, why, used))
        return s.Fail("%s", why.c_str());
    block = s.bytes.subspan(s.r.Pos(), used);
    s.r.Skip(used);
    return true;
}

// The counts must be settled before the players are read, because the entity and player numbers in
// their records are checked against them.
bool ParseGame(SaveReader &s, StagedGame &g)
{
    if (!ReadHeader(s, GAME_MAGIC))
        return false;
    if (!ReadFields(s, gamestate_fields, reinterpret_cast<uint8_t *>(&g.game), "the game"))
        return false;
    if (s.own_counts) {
        const int clients = g.game.max_clients, entities = g.game.max_entities;
        // Entity 0 is the world and the players follow it, so there must be more entities than
        // players: 4 players need at least 5.
        if (clients < 1 || clients > MAX_CLIENTS || entities <= clients || entities > MAX_NETWORKABLE_EDICTS)
            return s.Fail("it is for %d players and %d entities", clients, entities);
        // Empty records that give the file's numbers something to point at. Their sizes have
        // passed the limits above.
        s.stand_in_clients.assign(clients, gameclient_s{});
        s.stand_in_edicts.assign(entities, edict_s{});
        s.clients = s.stand_in_clients.data();
        s.edicts = s.stand_in_edicts.data();
        s.max_clients = clients;
        s.max_entities = entities;
    } else if (g.game.max_clients != game.max_clients) {
        return s.Fail("it is for %d players, this server has %d", g.game.max_clients, game.max_clients);
    } else if (g.game.max_entities != game.max_entities) {
        return s.Fail("it is for %d entities, this server has %d", g.game.max_entities, game.max_entities);
    }
    // Item numbers and inventories hold only for the same item list.
    if (g.game.num_items != game.num_items)
        return s.Fail("it has %d items, this game has %d", g.game.num_items, game.num_items);
    g.clients.assign(s.max_clients, gameclient_s{});
    for (int i = 0; i < s.max_clients; i++)
        if (!ReadFields(s, gameclient_fields, reinterpret_cast<uint8_t *>(&g.clients[i]), "a player"))
            return false;
    if (!ParseScripts(s, true, g.scripts))
        return false;
    return ReadEnd(s);
}

struct StagedEntity {
    int     index;
    // Whether the entity was linked into the world when saved; ReadLevel links only those again.
    int     linked;
    edict_s ent;
};

struct StagedLevel {
    std::unique_ptr<levelstate_s>                         level = std::make_unique<levelstate_s>();
    std::vector<StagedEntity>                             entities;
    std::vector<persistent_effect_s>                      effects;
    std::span<const uint8_t>                              scripts;
    // Pairs an entity's index with its messages in their saved order.
    std::vector<std::pair<int, std::vector<queuedmsg_s>>> messages;
};

// The server's persistent effects go with the level. Which clients had them
// means nothing after a load, when every client is sent them again, so the
// masks are written as a fresh record has them and a level saved twice is
// the same file.
void WritePersistentEffects(SaveWriter &w)
{
    const persistent_effect_s *table = gi.Persistant_Effects_Array;
    for (int i = 0; i < MAX_PERSISTANT_EFFECTS; i++) {
        const persistent_effect_s &fx = table[i];
        // The order and widths here must match ReadPersistentEffects, which takes the members one
        // by one rather than through a table.
        w.Raw(fx.data, sizeof(fx.data));
        w.U32(static_cast<uint32_t>(fx.size));
        w.U32(static_cast<uint32_t>(fx.reserved));
        w.U32(fx.in_use ? 1 : 0);
        // This and the next number are sent_mask and demo_mask.
        w.U32(0);
        w.U32(0xffffffffu);
        w.U32(static_cast<uint32_t>(fx.fx_type));
    }
}

bool ReadPersistentEffects(SaveReader &s, std::vector<persistent_effect_s> &out)
{
    out.assign(MAX_PERSISTANT_EFFECTS, persistent_effect_s{});
    for (int i = 0; i < MAX_PERSISTANT_EFFECTS; i++) {
        persistent_effect_s     &fx = out[i];
        std::span<const uint8_t> data = s.r.Bytes(sizeof(fx.data));
        fx.size = s.r.I32();
        fx.reserved = s.r.I32();
        uint32_t in_use = s.r.U32();
        fx.sent_mask = s.r.U32();
        fx.demo_mask = s.r.U32();
        fx.fx_type = s.r.I32();
        // Tested before the copy below, because a cut file may give fewer bytes than the copy
        // takes.
        if (!s.r.Ok())
            return s.Cut();
        memcpy(fx.data, data.data(), sizeof(fx.data));
        // ReadLevel copies these records into the server's own table, so the size must fit the
        // data block and the type must be a known effect.
        if (in_use > 1 || fx.size < 0 || fx.size > ENTITY_FX_BUF_BLOCK_SIZE || fx.fx_type < 0 ||
            fx.fx_type >= NUM_EFFECT_TYPES)
            return s.Fail("persistent effect %d is damaged", i);
        fx.in_use = in_use;
    }
    return true;
}

// The next index of an increasing list of entity indexes ended by -1;
// `index` is -1 at its end, and false means the list is damaged.
bool NextIndex(SaveReader &s, int &last, int &index, const char *what)
{
    index = s.r.I32();
    if (!s.r.Ok())
        return s.Cut();
    if (index == -1)
        return true;
    // Indexes must rise, which rules out one entity appearing twice: 3, 7, 7 is refused. last
    // starts at -1, so 0 may come first.
    if (index <= last || index >= s.max_entities)
        return s.Fail("it has %s %d after %d (of %d)", what, index, last, s.max_entities);
    last = index;
    return true;
}

// Messages posted and not yet handled (a scene's order to a character, a
// creature's next move) go with the level. A vector travels by address,
// which no save can keep: such a message is left out, with a word.
void WriteMessages(SaveWriter &w)
{
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (!e->in_use)
            continue;
        std::vector<queuedmsg_s> msgs = G_QueuedMessages(e);
        // Works on a copy of the queue, so the running game still handles the messages left out
        // here.
        std::erase_if(msgs, [e](const queuedmsg_s &m) {
            bool by_address = m.format.find('v') != std::string::npos;
            if (by_address)
                gi.dprintf("Message %d to %s is not saved: it holds a vector\n", m.id, EntityName(e));
            return by_address;
        });
        // An entity without messages to save takes no room, not even its index.
        if (msgs.empty())
            continue;
        w.U32(static_cast<uint32_t>(i));
        w.U32(static_cast<uint32_t>(msgs.size()));
        for (const queuedmsg_s &m : msgs) {
            w.U32(static_cast<uint32_t>(m.id));
            w.U32(static_cast<uint32_t>(m.priority));
            w.U8(static_cast<uint32_t>(m.format.size()));
            w.Raw(m.format.data(), m.format.size());
            // One value per letter of the format, in order; the letter alone tells the reader how
            // to take it.
            for (size_t k = 0; k < m.format.size(); k++) {
                const SinglyLinkedListType_t &v = m.parms[k];
                switch (m.format[k]) {
                case 'f':
                    w.F32(v.t_float);
                    break;
                case 'c':
                case 'e': {
                    auto *ent = static_cast<edict_s *>(v.t_void_p);
                    // A pointer outside the entity array, null among them, is written as -1 and
                    // comes back as null.
                    bool  ours = ent >= g_edicts && ent < g_edicts + game.max_entities;
                    w.U32(ours ? static_cast<uint32_t>(ent - g_edicts) : 0xffffffffu);
                    break;
                }
                case 'g': {
                    int n = G_CallbackNumber(reinterpret_cast<void (*)()>(v.t_void_p));
                    if (n < 0)
                        w.Fail("Couldn't save: message %d to %s names a callback that is not registered.", m.id,
                               EntityName(e));
                    w.U32(static_cast<uint32_t>(n));
                    break;
                }
                default:
                    w.U32(static_cast<uint32_t>(v.t_int));
                    break;
                }
            }
        }
    }
    // Read as a signed number this is -1, the end of the list for NextIndex.
    w.U32(0xffffffffu);
}

bool ReadMessages(SaveReader &s, std::vector<std::pair<int, std::vector<queuedmsg_s>>> &out)
{
    int last = -1;
    for (;;) {
        int index;
        if (!NextIndex(s, last, index, "messages for entity"))
            return false;
        if (index == -1)
            return true;
        uint32_t count = s.r.U32();
        if (!s.r.Ok())
            return s.Cut();
        // A message takes at least 9 bytes, for its id, priority and format length, so a count
        // above the bytes left cannot be true. This keeps a damaged count from starting a huge
        // loop.
        if (count > s.r.Left())
            return s.Fail("entity %d has %u messages", index, count);
        auto &msgs = out.emplace_back(index, std::vector<queuedmsg_s>()).second;
        for (uint32_t n = 0; n < count; n++) {
            queuedmsg_s &m = msgs.emplace_back();
            m.id = s.r.I32();
            m.priority = s.r.I32();
            uint32_t                 len = s.r.U8();
            std::span<const uint8_t> f = s.r.Bytes(len);
            if (!s.r.Ok())
                return s.Cut();
            m.format.assign(reinterpret_cast<const char *>(f.data()), f.size());
            // The format steers the reading below, so it is checked first. A zero byte inside it
            // is refused because the check through c_str would see just the part in front.
            if (m.id < 0 || m.id >= NUM_MESSAGES || m.format.find('\0') != std::string::npos ||
                !G_ValidMessageFormat(m.format.c_str()) || m.format.find('v') != std::string::npos)
                return s.Fail("message %u of entity %d is damaged", n, index);
            for (char letter : m.format) {
                SinglyLinkedListType_t v = SLList_Value(0);
                if (letter == 'f') {
                    v.t_float = s.r.F32();
                } else if (letter == 'c' || letter == 'e') {
                    int e = s.r.I32();
                    if (e < -1 || e >= s.max_entities)
                        return s.Fail("a message names entity %d", e);
                    v.t_void_p = e < 0 ? nullptr : &s.edicts[e];
                } else if (letter == 'g') {
                    int cb = s.r.I32();
                    // 0 is allowed and gives a null callback.
                    if (cb < 0 || cb > G_CallbackCount())
                        return s.Fail("a message names the callback %d", cb);
                    v.t_void_p = reinterpret_cast<void *>(G_CallbackByNumber(cb));
                } else {
                    v.t_int = s.r.I32();
                }
                // Values are added in the order of the format's letters, as WriteMessages wrote
                // them.
                m.parms.push_back(v);
            }
            if (!s.r.Ok())
                return s.Cut();
        }
    }
}

// Reads the level, the entities, the effects, the messages and the scripts in the order WriteLevel
// wrote them, all into staged records.
bool ParseLevel(SaveReader &s, StagedLevel &l)
{
    if (!ReadHeader(s, LEVEL_MAGIC))
        return false;
    *l.level = {};
    if (!ReadFields(s, levelstate_fields, reinterpret_cast<uint8_t *>(l.level.get()), "the level"))
        return false;
    // A level file of this build may still be another map's: its entities
    // stand in that map's rooms and name its models.
    if (s.map && Q_stricmp(l.level->map_name, s.map))
        return s.Fail("it is a level of the map \"%s\", not of \"%s\"", l.level->map_name, s.map);
    // The count must fit the level's buoy array before anything walks it.
    if (l.level->buoy_count < 0 || l.level->buoy_count > MAX_MAP_BUOYS)
        return s.Fail("it has %d buoys", l.level->buoy_count);
    int last = -1;
    for (;;) {
        int index;
        if (!NextIndex(s, last, index, "entity"))
            return false;
        if (index == -1)
            break;
        StagedEntity &e = l.entities.emplace_back();
        e.index = index;
        e.linked = s.r.I32();
        e.ent = {};
        char what[32];
        snprintf(what, sizeof(what), "entity %d", index);
        if (!ReadFields(s, edict_fields, reinterpret_cast<uint8_t *>(&e.ent), what))
            return false;
        if (index >= 1 && index <= s.max_clients && e.ent.client != s.clients + index - 1)
            return s.Fail("player entity %d is not tied to its player record", index);
        // The class number indexes classStatics and the arrays beside it once the level is in
        // place.
        if (e.ent.class_id < 0 || e.ent.class_id >= NUM_CLASSIDS)
            return s.Fail("entity %d has the class %d", index, e.ent.class_id);
    }
    if (!ReadPersistentEffects(s, l.effects))
        return false;
    if (!ReadMessages(s, l.messages))
        return false;
    if (!ParseScripts(s, false, l.scripts))
        return false;
    return ReadEnd(s);
}

// The block was read whole once already; a second read differs only in
// where the entities it names now stand.
void CommitScripts(std::span<const uint8_t> block, bool globals)
{
    std::string why;
    size_t      used = 0;
    // By now the old state has been replaced, so there is nothing to go back to, and a failure is
    // just reported.
    if (!LoadScripts(block, globals, true, why, used))
        gi.dprintf("The saved scripts could not be restored: %s\n", why.c_str());
}

// Loads the file and makes the reader, but parses nothing yet. The caller owns the reader and must
// keep bytes alive as long as it; on failure s is left untouched.
bool LoadAndParse(const char *path, SaveReader *&s, std::vector<uint8_t> &bytes)
{
    if (!ReadWholeFile(path, bytes)) {
        gi.cprintf(nullptr, PRINT_HIGH, "Couldn't open %s\n", path);
        return false;
    }
    s = new SaveReader(bytes);
    return true;
}

// Reports the reader's reason and returns false, so a load can refuse in one statement.
bool Refuse(const char *path, const SaveReader &s)
{
    gi.cprintf(nullptr, PRINT_HIGH, "Savegame %s can't be loaded: %s.\n", path, s.error.c_str());
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The game's save entries

qboolean WriteGame(const char *filename, qboolean autosave)
{
    // Must come first, because the player records are written from what it leaves behind.
    SaveClientData();
    SaveWriter w;
    w.Tag(GAME_MAGIC);
    w.U32(SAVE_VERSION);
    w.U32(FormatSignature());
    // Set just while the record is written, so the mark is in the file but not in the running
    // game.
    game.autosaved = autosave;
    WriteFields(w, gamestate_fields, reinterpret_cast<const uint8_t *>(&game), "the game");
    game.autosaved = 0;
    for (int i = 0; i < game.max_clients; i++)
        WriteFields(w, gameclient_fields, reinterpret_cast<const uint8_t *>(&game.clients[i]), "a player");
    SaveScripts(w.out, true);
    w.Tag(END_MAGIC);
    return WriteFile(filename, w);
}

qboolean ReadGame(const char *filename)
{
    // Declared before the reader and the staged game, so it is destroyed after them; both hold
    // views into it.
    std::vector<uint8_t> bytes;
    SaveReader          *raw = nullptr;
    if (!LoadAndParse(filename, raw, bytes))
        return false;
    std::unique_ptr<SaveReader> s(raw);
    StagedGame                  g;
    if (!ParseGame(*s, g))
        return Refuse(filename, *s);

    // The array belongs to this run, so its pointer is put back after the saved record overwrites
    // it.
    gameclient_s *clients = game.clients;
    game = g.game;
    game.clients = clients;
    game.autosaved = 0;
    // ParseGame has checked that both games have the same number of players, so the staged records
    // fit the array.
    for (int i = 0; i < game.max_clients; i++)
        game.clients[i] = g.clients[i];
    CommitScripts(g.scripts, true);
    return true;
}

qboolean WriteLevel(const char *filename)
{
    // These settings live in the engine's variables. They are copied into the level record so that
    // ReadLevel can set them again.
    level.far_clip = gi.cvar("r_farclipdist", "4096.0", 0)->value;
    level.fog = gi.cvar("r_fog", "0", 0)->value;
    level.fog_density = gi.cvar("r_fog_density", "0", 0)->value;

    SaveWriter w;
    w.Tag(LEVEL_MAGIC);
    w.U32(SAVE_VERSION);
    w.U32(FormatSignature());
    WriteFields(w, levelstate_fields, reinterpret_cast<const uint8_t *>(&level), "the level");
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        // A player's slot is saved even when nobody uses it, since it still has a player record.
        if (!e->in_use && !e->client)
            continue;
        w.U32(static_cast<uint32_t>(i));
        // An entity linked into the world has neighbours in its area list; a null prev means it is
        // not linked.
        w.U32(e->area_link.prev ? 1 : 0);
        // Link counts start again in the next run: the file holds only
        // whether the ground has moved since the entity stood on it.
        edict_s saved = *e;
        saved.ground_link_count = e->groundentity && e->groundentity->link_count != e->ground_link_count;
        WriteFields(w, edict_fields, reinterpret_cast<const uint8_t *>(&saved), EntityName(e));
    }
    w.U32(0xffffffffu);
    WritePersistentEffects(w);
    WriteMessages(w);
    SaveScripts(w.out, false);
    w.Tag(END_MAGIC);
    return WriteFile(filename, w);
}

qboolean ReadLevel(const char *filename)
{
    std::vector<uint8_t> bytes;
    SaveReader          *raw = nullptr;
    if (!LoadAndParse(filename, raw, bytes))
        return false;
    std::unique_ptr<SaveReader> s(raw);
    // The level record must already name the map being started, because ParseLevel refuses a file
    // of another one.
    s->map = level.map_name;  // the level being started
    StagedLevel l;
    // Up to here a refusal leaves the running level untouched. From here on there is no way back.
    if (!ParseLevel(*s, l))
        return Refuse(filename, *s);

    // The file is whole: the level it holds replaces the running one.
    ClearMessageQueues();
    // Unlinked before the wipe below, which would destroy the links the world's lists run through.
    for (int i = 0; i < game.max_entities; i++)
        if (g_edicts[i].in_use)
            gi.unlinkentity(&g_edicts[i]);
    for (int i = 0; i < game.max_entities; i++) {
        edict_s           *e = &g_edicts[i];
        // The effect buffer and the message queue belong to this run's entity slots, so they are
        // carried over the wipe.
        effects_buffer_s   fx = e->entstate.effect_buffer;
        SinglyLinkedList_s queue = e->msg_queue;
        *e = {};
        e->entstate.effect_buffer = fx;
        e->msg_queue = queue;
    }

    // The level's texts move into level memory before the record is copied, so no pointer into the
    // reader's strings reaches the running level.
    CommitStrings(levelstate_fields, reinterpret_cast<uint8_t *>(l.level.get()));
    level = *l.level;
    // The saved list pointers are addresses of another run, so the alerts start empty.
    level.alert_head = level.alert_tail = nullptr;
    level.alert_count = 0;
    memset(level.alerts, 0, sizeof(level.alerts));
    level.current_entity = nullptr;

    // The world and the players count even when the file ends before them: 4 players give at least
    // 5, and a last index of 120 gives 121.
    int count = game.max_clients + 1;
    for (StagedEntity &se : l.entities) {
        edict_s *e = &g_edicts[se.index];
        CommitStrings(edict_fields, reinterpret_cast<uint8_t *>(&se.ent));
        // The slot's own buffer and queue go into the staged record first, so that copying it does
        // not replace them with the file's.
        se.ent.entstate.effect_buffer = e->entstate.effect_buffer;
        se.ent.msg_queue = e->msg_queue;
        *e = se.ent;
        count = std::max(count, se.index + 1);
    }
    // Done for all players, because a slot the file does not list was wiped above.
    for (int i = 0; i < game.max_clients; i++)
        g_edicts[i + 1].client = game.clients + i;
    globals.entity_count = count;
    // ReadPersistentEffects fills exactly MAX_PERSISTANT_EFFECTS records, the number the writer
    // reads from this table.
    std::copy(l.effects.begin(), l.effects.end(), gi.Persistant_Effects_Array);
    gi.ClearPersistantEffects();

    // A second pass, because linking and the class functions can look at other entities, which
    // must all be in place by now.
    for (StagedEntity &se : l.entities) {
        edict_s *e = &g_edicts[se.index];
        // linked before, so its first link here keeps its previous origin
        if (e->in_use)
            e->link_count = 1;
        if (se.linked && e->in_use) {
            if (e->movetype == PHYSICSTYPE_MISSILE && e->solid == SOLID_BBOX)
                G_LinkMissile(e);
            else
                gi.linkentity(e);
        }
        int cid = e->class_id;
        // Runs a class's setup once, for the first entity of that class; Cid_init remembers it. It
        // stands before SetAnim, which needs the class's resources.
        if (cid > 0 && cid < NUM_CLASSIDS && !Cid_init[cid] && G_classStaticsInits[cid]) {
            G_classStaticsInits[cid]();
            Cid_init[cid] = 1;
        }
        // The class's own move for its animation wins over the one the
        // file named; players keep theirs, the player library resets it below.
        if (e->classname && strcmp(e->classname, "player") != 0 && cid > 0 && cid < NUM_CLASSIDS &&
            classStatics[cid].resInfo && e->anim_id != 0)
            SetAnim(e, e->anim_id);
    }

    // A pass of its own, because linking changes link counts and must be finished first.
    for (StagedEntity &se : l.entities) {
        edict_s *e = &g_edicts[se.index];
        // Turns the saved yes or no into a count again. With the ground at 8, an unmoved ground
        // gives 8 and a moved one gives 7, which differs and so shows the move.
        if (e->groundentity)
            e->ground_link_count = e->groundentity->link_count - (e->ground_link_count ? 1 : 0);
    }

    gi.cvar_set("r_farclipdist", va("%f", level.far_clip));
    gi.cvar_set("r_fog", va("%f", level.fog));
    gi.cvar_set("r_fog_density", va("%f", level.fog_density));
    gi.cvar_set("sv_cinematicfreeze", level.cinematic_script_active ? "1" : "0");

    for (int i = 0; i < game.max_clients; i++) {
        edict_s *ent = &g_edicts[i + 1];
        // Marks the players as not connected yet; their animation state is set up below only for
        // slots in use.
        ent->client->playerinfo.persistent.connected = 0;
        if (!ent->in_use)
            continue;
        InitPlayerinfo(ent);
        SetupPlayerinfo(ent);
        pe->PlayerBasicAnimReset(&ent->client->playerinfo);
    }
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        // The wait starts over with the load: a delay of 2 at time 30 makes it think at 32.
        if (e->in_use && e->classname && !strcmp(e->classname, "target_crosslevel_target"))
            e->think_time = level.time + e->delay;
    }
    // Queued after the entities are in place and before the loaded hooks, so a hook finds its
    // entity's messages waiting.
    for (auto &[index, msgs] : l.messages)
        if (g_edicts[index].in_use)
            G_RequeueMessages(&g_edicts[index], msgs);
    // The hooks come after all entities, links and messages are restored, so a hook may look at
    // any of them.
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        int      cid = e->class_id;
        if (e->in_use && cid > 0 && cid < NUM_CLASSIDS && classStatics[cid].hooks.loaded)
            classStatics[cid].hooks.loaded(e);
    }
    // Last, because the scripts name entities that must stand in their final places.
    CommitScripts(l.scripts, false);
    return true;
}

qboolean CheckSavedGame(const char *game_path, const char *level_path, const char *map)
{
    // Checked against the game the load will start (the save's own number
    // of players and entities), not the one that runs now.
    std::vector<uint8_t> bytes;
    SaveReader          *raw = nullptr;
    if (!LoadAndParse(game_path, raw, bytes))
        return false;
    std::unique_ptr<SaveReader> g_reader(raw);
    g_reader->own_counts = true;
    StagedGame g;
    if (!ParseGame(*g_reader, g))
        return Refuse(game_path, *g_reader);
    // Without a level path the game file alone decides.
    if (!level_path)
        return true;

    std::vector<uint8_t> level_bytes;
    // raw can be used again, since g_reader already owns the first reader.
    if (!LoadAndParse(level_path, raw, level_bytes))
        return false;
    std::unique_ptr<SaveReader> s(raw);
    s->edicts = g_reader->edicts;
    s->max_entities = g_reader->max_entities;
    s->clients = g_reader->clients;
    s->max_clients = g_reader->max_clients;
    s->map = map;
    StagedLevel l;
    if (!ParseLevel(*s, l))
        return Refuse(level_path, *s);
    return true;
}
