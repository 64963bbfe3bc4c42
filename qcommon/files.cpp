// The file system: game data by relative name from a list of folders and
// numbered pack files, matched without regard to case; the user folder where
// the program writes; and name redirection ("links").
#include "files.h"
#include "bytes.h"
#include "cmd.h"
#include "common.h"
#include "cvar.h"
#include "sys.h"
#include "zone.h"
#include "platform/tarn.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int MAX_NAME_CHARS = 255;  // longest name FS_FOpenFile takes
// FS_Read asks for at most this many bytes per call, so a request of 150000 bytes goes out as
// 65536, 65536 and 18928.
constexpr int READ_BLOCK = 65536;

}  // namespace

// One usable directory entry of a pack. FS_LoadPackFile fills it only after checking that the name
// is a plain relative path and that filepos and filelen lie inside the file.
struct packfile_s {
    char name[MAX_QPATH];
    int  filepos;
    int  filelen;
};

// What identifies the file a pack's directory was read from: a pack
// replaced (by rename) or rewritten in place since then no longer matches.
struct packstamp_s {
    dev_t     dev;
    ino_t     ino;
    long long size;
    long long mtime_ns;
    bool      operator==(const packstamp_s &) const = default;
};

struct pack_s {
    char        filename[MAX_OSPATH];
    // Stays open until FreePack, though entries are read through streams of their own. While it is
    // open the system cannot give the pack's inode number to another file, which keeps the stamp's
    // dev and ino telling.
    FILE       *handle;
    int         numfiles;
    // Sorted by Q_stricmp order; FindInPack's binary search depends on it.
    packfile_s *files;
    packstamp_s stamp;
};

// A node of the search list, either a folder or a pack. New nodes go in at the head, so whatever
// was added last is searched first. A folder node may also have an empty filename, and the lookups
// pass over it.
struct searchpath_s {
    char          filename[MAX_OSPATH];  // empty for a pack entry
    pack_s       *pack;
    searchpath_s *next;
};

// A redirection of every name that begins with `from`: that prefix is replaced by `to` and the
// rest of the name is kept. The node owns both strings.
struct filelink_s {
    filelink_s *next;
    char       *from;
    // Kept so that each lookup can compare the prefix without measuring it again; it must match
    // the length of `from`.
    int         fromlength;
    char       *to;
};

// Cleared at the start of every FS_FOpenFile call, so read it before the next one. FS_LoadGameFile
// does not touch it and reports through its own from_pack instead.
qboolean file_from_pak;

// The full path of the folder added last, or the one FS_SetGamedir chose; empty until start-up has
// added one.
static char          fs_gamedir[MAX_OSPATH];
static cvar_s       *fs_basedir;
static cvar_s       *fs_cddir;
static cvar_s       *fs_gamedirvar;
static cvar_s       *fs_userdir;
static searchpath_s *fs_searchpaths;
static searchpath_s *fs_base_searchpaths;  // everything above belongs to the modification folder
static filelink_s   *fs_links;

// ---------------------------------------------------------------------------
// Folders

const char *FS_Gamedir() { return fs_gamedir[0] ? fs_gamedir : "base"; }

// Until start-up has created the "userdir" variable, or when it is empty, the platform's
// preference folder stands in.
const char *FS_Userdir()
{
    if (fs_userdir && fs_userdir->string[0])
        return fs_userdir->string;
    return tarn_getprefpath();
}

// Compares whole components only: "a/../b" climbs, while "a/..b" and "a..b" do not.
bool FS_PathClimbs(std::string_view path)
{
    for (size_t start = 0; start < path.size();) {
        size_t end = std::min(path.find_first_of("/\\", start), path.size());
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}

// True when the path names something inside the user folder, with no ".."
// step that could climb out of it.
static bool InUserdir(const char *path)
{
    const char *user = FS_Userdir();
    size_t      ulen = strlen(user);
    while (ulen > 1 && user[ulen - 1] == '/')
        ulen--;
    // The character after the prefix must be a separator. With "/home/u" as the user folder,
    // "/home/u2/x" shares the prefix but is outside, and "/home/u" itself does not count as inside
    // either.
    if (!ulen || strncmp(path, user, ulen) || (path[ulen] != '/' && path[ulen] != '\\'))
        return false;
    return !FS_PathClimbs(path + ulen);
}

// Creates the folders that lead to a file, not the file. For "/home/u/save/a.sav" it tries
// "/home", "/home/u" and "/home/u/save"; the last component is created as a folder only if a
// separator follows it.
void FS_CreatePath(const char *path)
{
    if (!InUserdir(path)) {
        Com_Printf("FS_CreatePath: refusing %s, it is not inside the user folder\n", path);
        return;
    }
    char buf[MAX_OSPATH];
    if (strlen(path) >= sizeof(buf)) {
        Com_Printf("FS_CreatePath: path too long, refused\n");
        return;
    }
    Q_strncpyz(buf, path, sizeof(buf));
    // Starts at the second character so that a leading slash does not give an empty folder name.
    // Each separator is cut to a terminator for the call and then put back, so the path grows by
    // one component per step.
    for (char *ofs = buf + 1; *ofs; ofs++) {
        if (*ofs == '/' || *ofs == '\\') {
            char c = *ofs;
            *ofs = 0;
            Sys_Mkdir(buf);
            *ofs = c;
        }
    }
}

// ---------------------------------------------------------------------------
// Opening and reading

FILE *fcaseopen(const char *path, const char *mode)
{
    // Only the last component is matched without regard to case; the folder part must be spelled
    // as on disk. When the folder cannot be listed or holds no match, the path is opened as given,
    // which lets a write mode create a new file.
    std::string real = path;
    size_t      slash = real.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : real.substr(0, slash);
    std::string base = slash == std::string::npos ? real : real.substr(slash + 1);

    if (!base.empty()) {
        if (DIR *d = opendir(dir.c_str())) {
            std::string found;
            while (struct dirent *e = readdir(d)) {
                // An exact match ends the scan and wins over one that differs in case. Without an
                // exact match, the first name that readdir happens to deliver is kept.
                if (!strcmp(e->d_name, base.c_str())) {
                    found = base;
                    break;
                }
                if (found.empty() && !Q_stricmp(e->d_name, base.c_str()))
                    found = e->d_name;
            }
            closedir(d);
            if (!found.empty())
                real = (slash == std::string::npos ? std::string() : real.substr(0, slash + 1)) + found;
        }
    }

    FILE *f = fopen(real.c_str(), mode);
    if (f) {
        // a folder opens as a file here, and reading it fails much later
        struct stat st;
        if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
            fclose(f);
            errno = EISDIR;
            return nullptr;
        }
    }
    return f;
}

// Measures by seeking to the end, then puts the position back, so it can be called on a stream
// that is already partly read. For a stream opened inside a pack this is the size of the whole
// pack, not of the entry.
int FS_filelength(FILE *f)
{
    long pos = ftell(f);
    fseek(f, 0, SEEK_END);
    long end = ftell(f);
    fseek(f, pos, SEEK_SET);
    return static_cast<int>(end);
}

void FS_FCloseFile(FILE *f)
{
    if (f)
        fclose(f);
}

// Opens "folder/name"; a path that does not fit is not tried (cutting it
// short would name some other file).
static FILE *OpenInFolder(const char *folder, const char *name)
{
    char path[MAX_OSPATH];
    if (snprintf(path, sizeof(path), "%s/%s", folder, name) >= static_cast<int>(sizeof(path)))
        return nullptr;
    return fcaseopen(path, "rb");
}

// Binary search over the sorted directory. It must compare with the same function that
// FS_LoadPackFile sorts with. With five entries the first probe is index 2; an empty pack starts
// with hi at -1 and gives nullptr at once.
static const packfile_s *FindInPack(const pack_s *pak, const char *name)
{
    int lo = 0, hi = pak->numfiles - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int c = Q_stricmp(name, pak->files[mid].name);
        if (!c)
            return &pak->files[mid];
        if (c < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return nullptr;
}

// Folds the time into one number of nanoseconds, so that a rewrite within the same second still
// shows where the file system records it: 5 seconds and 7 nanoseconds become 5000000007.
static packstamp_s StampOf(const struct stat &st)
{
    return {st.st_dev, st.st_ino, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// The pack's file opened anew at the entry. The directory read at start-up
// says where the entry lies only in that file: a pack the forge (or anyone)
// has replaced or rewritten since is refused, never read at the old places.
// Null when refused, or when the pack is gone and `gone_is_fatal` is false.
static FILE *ReopenPackAt(const pack_s *pak, const packfile_s *entry, bool gone_is_fatal)
{
    FILE *f = fopen(pak->filename, "rb");
    if (!f) {
        if (gone_is_fatal)
            Com_Error(ERR_FATAL, "Couldn't reopen %s", pak->filename);
        return nullptr;
    }
    struct stat st;
    // The check is made on the stream just opened, not on the path, so it describes the very file
    // that will be read even if the path is replaced a moment later.
    if (fstat(fileno(f), &st) != 0 || !(StampOf(st) == pak->stamp)) {
        fclose(f);
        Com_Printf("WARNING: %s changed on disk after it was opened; %s is not read from it (restart to use the new "
                   "pack)\n",
                   pak->filename, entry->name);
        return nullptr;
    }
    if (fseek(f, entry->filepos, SEEK_SET)) {
        fclose(f);
        return nullptr;
    }
    // The caller owns this stream and must close it. Its position is separate from that of the
    // pack's own handle and of other open entries.
    return f;
}

// Why a game name may not be looked up, or nullptr when it may. Game names
// come from maps, scripts, saves and servers; each is a path below a search
// folder, and "\\" separates its components as "/" does.
static const char *NameRefusal(std::string_view name)
{
    if (name.empty())
        return "it is empty";
    if (name.front() == '/' || name.front() == '\\')
        return "it is an absolute path";
    // Runs while start <= size so that a trailing separator is caught: for "a/" the second round
    // starts at 2, equal to the size, and finds an empty component. A "." component passes.
    for (size_t start = 0; start <= name.size();) {
        size_t           end = std::min(name.find_first_of("/\\", start), name.size());
        std::string_view part = name.substr(start, end - start);
        if (part.empty())
            return "it has an empty component";
        if (part == "..")
            return "it has a \"..\" component";
        // Any colon in the first component counts as a drive, so "c:/x" and "a:b" are refused,
        // while "maps/a:b" passes.
        if (start == 0 && part.find(':') != std::string_view::npos)
            return "it starts with a drive";
        start = end + 1;
    }
    return nullptr;
}

// The name folded for the search: "\\" as "/", lower case, trailing blanks
// gone; false, with a developer note, for a name that is refused.
static bool SearchName(const char *name, char (&search)[MAX_NAME_CHARS + 1])
{
    // The length is checked before anything is copied, since `search` has room for exactly
    // MAX_NAME_CHARS characters and a terminator.
    size_t namelen = strlen(name);
    if (namelen > MAX_NAME_CHARS) {
        Com_DPrintf("FindFile: a name of %i characters is too long\n", static_cast<int>(namelen));
        return false;
    }
    // Goes up to and including namelen, so the terminator is copied too.
    for (size_t i = 0; i <= namelen; i++) {
        char c = name[i];
        search[i] = c == '\\' ? '/' : static_cast<char>(tolower(static_cast<unsigned char>(c)));
    }
    for (size_t n = namelen; n > 0 && search[n - 1] == ' '; n--)
        search[n - 1] = 0;
    // Both forms are checked: the later passes open the name as written.
    const char *why = NameRefusal(name);
    // The folded form can fail where the written one passes: ".. " is not a \"..\" component until
    // its trailing blank is cut, and a name of blanks only becomes empty.
    if (!why)
        why = NameRefusal(search);
    if (why) {
        Com_DPrintf("FindFile: refused %s: %s\n", name, why);
        return false;
    }
    return true;
}

// Looks through the links, then the search list with the folded name, then the folders with the
// name as written, and last the user folder. Returns the length and a stream the caller must
// close, or -1 with *file null. For a pack entry the stream stands at its first byte but runs on
// into the rest of the pack, so the caller must stop after the returned length.
int FS_FOpenFile(const char *filename, FILE **file)
{
    *file = nullptr;
    file_from_pak = 0;

    char search[MAX_NAME_CHARS + 1];
    if (!SearchName(filename, search))
        return -1;

    // The prefix is compared with the name as written, so case and separators count here. With a
    // link from "maps/" to "/data/m/", "maps/a.bsp" opens "/data/m/a.bsp". The newest link is
    // tried first.
    for (filelink_s *link = fs_links; link; link = link->next) {
        if (strncmp(filename, link->from, link->fromlength))
            continue;
        char netpath[MAX_OSPATH];
        if (snprintf(netpath, sizeof(netpath), "%s%s", link->to, filename + link->fromlength) <
            static_cast<int>(sizeof(netpath)))
            *file = fcaseopen(netpath, "rb");
        // The first link that matches settles the lookup: if its target cannot be opened, the
        // search list is not tried.
        if (!*file)
            return -1;
        Com_DPrintf("link file: %s\n", netpath);
        return FS_filelength(*file);
    }

    for (searchpath_s *s = fs_searchpaths; s; s = s->next) {
        if (s->pack) {
            const packfile_s *entry = FindInPack(s->pack, search);
            if (!entry)
                continue;
            // A refused entry is not looked for further down: an older copy would mix two versions.
            if (!(*file = ReopenPackAt(s->pack, entry, true)))
                return -1;
            file_from_pak = 1;
            return entry->filelen;
        }
        if (s->filename[0] && (*file = OpenInFolder(s->filename, search)) != nullptr)
            return FS_filelength(*file);
    }

    // the name as written, case and separators kept
    for (searchpath_s *s = fs_searchpaths; s; s = s->next)
        if (!s->pack && s->filename[0] && (*file = OpenInFolder(s->filename, filename)) != nullptr)
            return FS_filelength(*file);

    if ((*file = OpenInFolder(FS_Userdir(), filename)) != nullptr)
        return FS_filelength(*file);

    Com_DPrintf("FindFile: can't find %s\n", search);
    return -1;
}

// Returns only when all len bytes have arrived; a read error or a file that ends early is fatal. A
// len of zero or less reads nothing.
void FS_Read(void *buffer, int len, FILE *f)
{
    byte *buf = static_cast<byte *>(buffer);
    bool  tried = false;
    while (len > 0) {
        size_t block = len > READ_BLOCK ? READ_BLOCK : static_cast<size_t>(len);
        size_t read = fread(buf, 1, block, f);
        if (read == 0) {
            if (ferror(f))
                Com_Error(ERR_FATAL, "FS_Read: -1 bytes read");
            // One empty read is forgiven in the whole call, not one per block, because `tried` is
            // never reset.
            if (tried)
                Com_Error(ERR_FATAL, "FS_Read: 0 bytes read");
            // the disc may be busy playing music
            tried = true;
            CDAudio_Stop();
            // Clears the end-of-file mark; with it set, the second attempt could return nothing
            // without trying the file again.
            clearerr(f);
            continue;
        }
        buf += read;
        len -= static_cast<int>(read);
    }
}

// Loads a whole file into zone memory, to be released with FS_FreeFile. An empty file gives length
// 0 and a valid buffer, so only -1 and a null buffer mean that it was not found. With `buffer`
// null only the length is looked up.
int FS_LoadFile(const char *path, void **buffer)
{
    FILE *h;
    int   len = FS_FOpenFile(path, &h);
    if (!h) {
        if (buffer)
            *buffer = nullptr;
        return -1;
    }
    if (!buffer) {
        fclose(h);
        return len;
    }
    // One byte more than the file, set to zero, so that text can be parsed as a C string; the
    // returned length leaves it out.
    byte *buf = static_cast<byte *>(Z_Malloc(len + 1));
    buf[len] = 0;
    *buffer = buf;
    FS_Read(buf, len, h);
    fclose(h);
    return len;
}

void FS_FreeFile(void *buffer) { Z_Free(buffer); }

// Unlike FS_LoadFile it uses the folded name only, with no second pass for the name as written,
// and a pack that has vanished gives -1 instead of a fatal error.
int FS_LoadGameFile(const char *path, void **buffer, qboolean *from_pack)
{
    *buffer = nullptr;
    if (from_pack)
        *from_pack = false;

    char search[MAX_NAME_CHARS + 1];
    if (!SearchName(path, search))
        return -1;

    // The game folders and their packs only: no links, no user folder.
    for (searchpath_s *s = fs_searchpaths; s; s = s->next) {
        FILE *f = nullptr;
        int   len = -1;
        if (s->pack) {
            const packfile_s *entry = FindInPack(s->pack, search);
            if (!entry)
                continue;
            // As in FS_FOpenFile, a pack that lists the name but cannot be read ends the search,
            // so an older copy further down is not taken in its place.
            if (!(f = ReopenPackAt(s->pack, entry, false)))
                return -1;
            len = entry->filelen;
            if (from_pack)
                *from_pack = true;
        } else if (s->filename[0] && (f = OpenInFolder(s->filename, search)) != nullptr) {
            len = FS_filelength(f);
        } else {
            continue;
        }
        // Folder files and pack entries meet here. For a pack entry, len is what keeps the read
        // from running into the data that follows it.
        byte *buf = static_cast<byte *>(Z_Malloc(len + 1));
        buf[len] = 0;
        FS_Read(buf, len, f);
        fclose(f);
        *buffer = buf;
        return len;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Pack files

// Why a directory name cannot be looked up as a relative path, or nullptr
// when it can. A name may fill its field with no terminator.
static const char *BadPackName(std::string_view name)
{
    if (name.empty())
        return "it is empty";
    if (name.front() == '/' || name.back() == '/')
        return "it starts or ends with /";
    for (unsigned char c : name) {
        if (c < 32 || c == 127)
            return "it holds a control character";
        if (c == '\\')
            return "it holds a backslash";  // lookups fold backslashes to /
    }
    // The same walk as in NameRefusal, but \".\" is refused too: pack names are compared as text,
    // so \"maps/./a\" would never equal \"maps/a\".
    for (size_t start = 0; start <= name.size();) {
        size_t           end = std::min(name.find('/', start), name.size());
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return "it has an empty, \".\" or \"..\" component";
        start = end + 1;
    }
    return nullptr;
}

// Returns nullptr when the pack cannot be opened as a regular file, which FS_AddGameDirectory
// takes as a gap in the numbering. A file that is there but has a bad header or directory is a
// fatal error, while single bad entries are skipped with a warning. The result owns the open
// stream and the entry array.
pack_s *FS_LoadPackFile(const char *packfile)
{
    if (strlen(packfile) >= sizeof(pack_s::filename))
        return nullptr;
    FILE *f = fopen(packfile, "rb");
    if (!f)
        return nullptr;
    struct stat st;
    // Taken from the open stream, so the size used in the checks below and the stamp kept for
    // later both belong to the file whose directory is read.
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        fclose(f);
        return nullptr;
    }
    long long filesize = st.st_size;

    byte       header_bytes[PACK_HEADER_SIZE];
    // A file shorter than a header is not treated apart: the reader is given only the bytes that
    // arrived, and header.Ok() is tested together with the identifier.
    size_t     got = fread(header_bytes, 1, sizeof(header_bytes), f);
    ByteReader header(header_bytes, got);
    bool       ident = header.Tag(PACK_IDENT);
    int        dirofs = header.I32();
    int        dirlen = header.I32();
    if (!header.Ok() || !ident) {
        fclose(f);
        Com_Error(ERR_FATAL, "%s is not a packfile", packfile);
    }
    // Whole entries only; bytes left over after the last full one are ignored.
    int numpackfiles = dirlen / PACK_ENTRY_SIZE;
    if (dirlen < 0 || numpackfiles > MAX_FILES_IN_PACK) {
        fclose(f);
        Com_Error(ERR_FATAL, "%s has %i files", packfile, numpackfiles);
    }

    std::vector<byte> dir(static_cast<size_t>(numpackfiles) * PACK_ENTRY_SIZE);
    // The sum is made in long long, since an offset and a length that each fit an int can add up
    // to more than an int holds.
    if (dirofs < 0 || dirofs + static_cast<long long>(dir.size()) > filesize || fseek(f, dirofs, SEEK_SET) ||
        fread(dir.data(), 1, dir.size(), f) != dir.size()) {
        fclose(f);
        Com_Error(ERR_FATAL, "%s: its directory lies outside the file", packfile);
    }

    // One element more than needed, so a pack with no entries still asks for a block of nonzero
    // size.
    auto      *files = static_cast<packfile_s *>(Z_Malloc(static_cast<int>(sizeof(packfile_s)) * (numpackfiles + 1)));
    int        count = 0;
    ByteReader entries(dir.data(), dir.size());
    for (int i = 0; i < numpackfiles; i++) {
        // All three fields are read before any check, so that skipping an entry leaves the reader
        // at the start of the next one.
        std::string_view name = entries.Fixed(PACK_NAME_SIZE);
        int              pos = entries.I32();
        int              len = entries.I32();
        if (const char *why = BadPackName(name)) {
            Com_Printf("WARNING: %s: entry %i skipped: its name is not a usable path (%s)\n", packfile, i, why);
            continue;
        }
        if (pos < 0 || len < 0 || static_cast<long long>(pos) + len > filesize) {
            Com_Printf("WARNING: %s: entry %i (%.*s) skipped: its data lies outside the file\n", packfile, i,
                       static_cast<int>(name.size()), name.data());
            continue;
        }
        // count moves on only for accepted entries, so the array has no gaps and numfiles may be
        // lower than the directory's own count.
        packfile_s &out = files[count++];
        static_assert(PACK_NAME_SIZE < sizeof(out.name), "a full pack name and its terminator fit");
        memcpy(out.name, name.data(), name.size());
        out.name[name.size()] = 0;
        out.filepos = pos;
        out.filelen = len;
    }
    // The directory may be in any order on disk; FindInPack needs it sorted with this same
    // comparison.
    std::sort(files, files + count,
              [](const packfile_s &a, const packfile_s &b) { return Q_stricmp(a.name, b.name) < 0; });

    auto *pack = static_cast<pack_s *>(Z_Malloc(sizeof(pack_s)));
    Q_strncpyz(pack->filename, packfile, sizeof(pack->filename));
    pack->handle = f;
    pack->stamp = StampOf(st);
    pack->numfiles = count;
    pack->files = files;
    Com_Printf("Added packfile %s (%i files)\n", packfile, count);
    return pack;
}

// The pack's searchpath_s must be unlinked and freed by the caller, as FS_SetGamedir does; the
// entry array belongs to the pack and goes with it.
static void FreePack(pack_s *pack)
{
    fclose(pack->handle);
    Z_Free(pack->files);
    Z_Free(pack);
}

// ---------------------------------------------------------------------------
// The search list

static void PushFolder(const char *folder)
{
    auto *s = static_cast<searchpath_s *>(Z_Malloc(sizeof(searchpath_s)));
    Q_strncpyz(s->filename, folder, sizeof(s->filename));
    s->pack = nullptr;
    s->next = fs_searchpaths;
    fs_searchpaths = s;
}

static void PushPack(pack_s *pack)
{
    auto *s = static_cast<searchpath_s *>(Z_Malloc(sizeof(searchpath_s)));
    s->filename[0] = 0;
    s->pack = pack;
    s->next = fs_searchpaths;
    fs_searchpaths = s;
}

// Pushes in reverse order of priority, as each push goes in front. With packs 0 and 1 present, the
// search order is folder, pack 1, pack 0, disc; with "pakfirst" set it is pack 1, pack 0, folder,
// disc.
static void FS_AddGameDirectory(const char *dir)
{
    if (strlen(dir) >= sizeof(fs_gamedir)) {
        Com_Printf("WARNING: game folder path too long, not searched: %s\n", dir);
        return;
    }
    Q_strncpyz(fs_gamedir, dir, sizeof(fs_gamedir));

    const char *disc = tarn_getcdrompath();
    // A disc path that is too long becomes an empty record, which the lookups skip.
    PushFolder(strlen(disc) < MAX_OSPATH ? disc : "");

    cvar_s *pakfirst = Cvar_Get("pakfirst", "0", CVAR_ARCHIVE);
    if (pakfirst->value)
        PushFolder(dir);

    // A missing number does not end the loop, so packs 0 and 3 may exist without 1 and 2. The
    // higher number is pushed later and overrides the lower.
    for (int i = 0; i < 10; i++) {
        char pakfile[MAX_OSPATH];
        if (snprintf(pakfile, sizeof(pakfile), "%s/vemro-%i.pak", dir, i) >= static_cast<int>(sizeof(pakfile))) {
            Com_Printf("WARNING: %s: pack path too long, packs not searched\n", dir);
            // The path has the same length for each single digit, so the remaining numbers would
            // not fit either.
            break;
        }
        if (pack_s *pak = FS_LoadPackFile(pakfile))
            PushPack(pak);
    }

    if (!pakfirst->value)
        PushFolder(dir);
}

static void AddGameDirectoryIn(const char *root, const char *name)
{
    char dir[MAX_OSPATH];
    if (snprintf(dir, sizeof(dir), "%s/%s", root, name) >= static_cast<int>(sizeof(dir))) {
        Com_Printf("WARNING: game folder path too long, not searched: %s/%s\n", root, name);
        return;
    }
    FS_AddGameDirectory(dir);
}

// Swaps the modification folder. All checks come before the first change, so a refused name leaves
// the list and variables as they were. An empty name or "base" returns to the base folders alone.
// Before start-up has set fs_basedir it does nothing.
void FS_SetGamedir(const char *name)
{
    if (strstr(name, "..") || strchr(name, '/') || strchr(name, '\\') || strchr(name, ':')) {
        Com_Printf("Gamedir should be a single filename, not a path\n");
        return;
    }
    if (!fs_basedir)
        return;
    // a copy: the name may be the string of "game", which is replaced below
    char dir[MAX_OSPATH];
    char newdir[MAX_OSPATH];
    if (strlen(name) >= sizeof(dir) || snprintf(newdir, sizeof(newdir), "%s/%s", fs_basedir->string,
                                                name[0] ? name : "base") >= static_cast<int>(sizeof(newdir))) {
        Com_Printf("Gamedir name too long\n");
        return;
    }
    Q_strncpyz(dir, name, sizeof(dir));

    // Frees from the head down to the marker set at start-up, so the base folders and packs
    // survive each switch. Pointers into the freed records, such as those FS_NextPath returned,
    // are dead afterwards.
    while (fs_searchpaths && fs_searchpaths != fs_base_searchpaths) {
        searchpath_s *next = fs_searchpaths->next;
        if (fs_searchpaths->pack)
            FreePack(fs_searchpaths->pack);
        Z_Free(fs_searchpaths);
        fs_searchpaths = next;
    }

    cvar_s *ded = Cvar_FindVar("dedicated");
    if (ded && !ded->value)
        Cbuf_AddText("vid_restart\nsnd_restart\n");

    // Set here because the return to base adds no folder, and FS_AddGameDirectory would otherwise
    // be the one to set it.
    Q_strncpyz(fs_gamedir, newdir, sizeof(fs_gamedir));

    if (!strcmp(dir, "base") || !dir[0]) {
        Cvar_FullSet("gamedir", "", CVAR_SERVERINFO | CVAR_NOSET);
        Cvar_FullSet("game", "", CVAR_SERVERINFO | CVAR_LATCH);
        return;
    }

    Cvar_FullSet("gamedir", dir, CVAR_SERVERINFO | CVAR_NOSET);
    // The cddir folder goes first so that the one under basedir, pushed after it, is searched
    // before it.
    if (fs_cddir && fs_cddir->string[0])
        AddGameDirectoryIn(fs_cddir->string, dir);
    AddGameDirectoryIn(fs_basedir->string, dir);
}

// The file is only tested for here, directly under basedir; the command is queued when it exists,
// and nothing is read yet.
void FS_ExecAutoexec()
{
    const char *dir = Cvar_VariableString("gamedir");
    char        name[MAX_OSPATH];
    if (snprintf(name, sizeof(name), "%s/%s/autoexec.cfg", Cvar_VariableString("basedir"), dir[0] ? dir : "base") >=
        static_cast<int>(sizeof(name)))
        return;
    struct stat st;
    if (stat(name, &st) == 0)
        Cbuf_AddText("exec autoexec.cfg\n");
}

// Walks the folders, leaving out packs and empty records: null gives the game folder, each result
// passed back gives the next, and null ends the walk. Pass back the returned pointer itself, not a
// copy of its text, and do not change the search list in between.
const char *FS_NextPath(const char *prevpath)
{
    if (!fs_gamedir[0])
        return nullptr;  // no search folders before start-up
    if (!prevpath)
        return fs_gamedir;
    // the folders are told apart by their records, not their text: the game
    // folder usually has the same text as the first folder entry
    const char *prev = fs_gamedir;
    for (searchpath_s *s = fs_searchpaths; s; s = s->next) {
        if (s->pack || !s->filename[0])
            continue;
        if (prevpath == prev)
            return s->filename;
        // Remembers the folder just passed, so the match on the next round returns the one after
        // it. For folders A and B the walk gives the game folder, A, B, then null.
        prev = s->filename;
    }
    return nullptr;
}

// Returns the folder that holds the name, not the joined path; the text belongs to the file system
// and must not be freed. Packs are not searched, and the name is tested exactly as written, with
// no folding of case.
const char *FS_GetPath(const char *name)
{
    if (const char *why = NameRefusal(name)) {
        Com_DPrintf("FS_GetPath: refused %s: %s\n", name, why);
        return nullptr;
    }
    for (const char *dir = FS_NextPath(nullptr); dir; dir = FS_NextPath(dir)) {
        char path[MAX_OSPATH];
        if (snprintf(path, sizeof(path), "%s/%s", dir, name) >= static_cast<int>(sizeof(path)))
            continue;
        if (access(path, F_OK) == 0)
            return dir;
    }
    return nullptr;
}

char **FS_ListFiles(const char *findname, int *numfiles, unsigned musthave, unsigned canthave)
{
    *numfiles = 0;
    std::vector<std::string> found;
    for (const char *s = Sys_FindFirst(findname, musthave, canthave); s; s = Sys_FindNext(musthave, canthave)) {
        size_t n = strlen(s);
        // Drops the "." and ".." entries, and with them any other name that ends in a dot.
        if (n && s[n - 1] == '.')
            continue;
        found.emplace_back(s);
    }
    Sys_FindClose();
    if (found.empty())
        return nullptr;

    // The list and its strings come from malloc and strdup, not from the zone, so they must go
    // back through FS_FreeList rather than FS_FreeFile. The extra slot holds the closing null.
    char **list = static_cast<char **>(malloc((found.size() + 1) * sizeof(char *)));
    if (!list)
        Com_Error(ERR_FATAL, "FS_ListFiles: out of memory");
    for (size_t i = 0; i < found.size(); i++) {
        list[i] = strdup(found[i].c_str());
        if (!list[i])
            Com_Error(ERR_FATAL, "FS_ListFiles: out of memory");
    }
    list[found.size()] = nullptr;
    *numfiles = static_cast<int>(found.size()) + 1;
    return list;
}

void FS_FreeList(char **list, int nfiles)
{
    if (!list)
        return;
    // Stops at the closing null as well as at the count, so it works whether or not nfiles
    // includes that null.
    for (int i = 0; i < nfiles && list[i]; i++)
        free(list[i]);
    free(list);
}

// ---------------------------------------------------------------------------
// Commands

static void FS_Path_f()
{
    Com_Printf("Current search path:\n");
    for (searchpath_s *s = fs_searchpaths; s; s = s->next) {
        // The rule is printed just before the first base entry, so what stands above it belongs to
        // the modification folder.
        if (s == fs_base_searchpaths)
            Com_Printf("----------\n");
        if (s->pack)
            Com_Printf("%s (%i files)\n", s->pack->filename, s->pack->numfiles);
        else
            Com_Printf("%s\n", s->filename);
    }
    Com_Printf("\nLinks:\n");
    for (filelink_s *l = fs_links; l; l = l->next)
        Com_Printf("%s : %s\n", l->from, l->to);
}

static void FS_Link_f()
{
    if (Cmd_Argc() != 3) {
        Com_Printf("USAGE: link <from> <to>\n");
        return;
    }
    // Walks by the address of the pointer that leads to each node, so removing the first link
    // needs no special case. An existing link is changed in place and keeps its turn in the
    // search; an empty <to> removes it.
    for (filelink_s **prev = &fs_links; *prev; prev = &(*prev)->next) {
        filelink_s *l = *prev;
        if (strcmp(l->from, Cmd_Argv(1)))
            continue;
        Z_Free(l->to);
        if (!Cmd_Argv(2)[0]) {
            *prev = l->next;
            Z_Free(l->from);
            Z_Free(l);
            return;
        }
        l->to = CopyString(Cmd_Argv(2));
        return;
    }
    auto *l = static_cast<filelink_s *>(Z_Malloc(sizeof(filelink_s)));
    l->next = fs_links;
    fs_links = l;
    l->from = CopyString(Cmd_Argv(1));
    l->fromlength = static_cast<int>(strlen(l->from));
    l->to = CopyString(Cmd_Argv(2));
}

void FS_Game_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("USAGE: game <gamedir>\n");
        return;
    }
    FS_SetGamedir(Cmd_Argv(1));
}

void FS_Dir_f()
{
    const char *wildcard = Cmd_Argc() != 1 ? Cmd_Argv(1) : "*.*";
    for (const char *path = FS_NextPath(nullptr); path; path = FS_NextPath(path)) {
        char findname[MAX_OSPATH];
        if (snprintf(findname, sizeof(findname), "%s/%s", path, wildcard) >= static_cast<int>(sizeof(findname)))
            continue;
        // The pattern may be typed with backslashes; they are turned into "/" before the folder is
        // listed.
        for (char *p = findname; *p; p++)
            if (*p == '\\')
                *p = '/';
        Com_Printf("Directory of %s\n", findname);
        Com_Printf("----\n");
        int    ndirs;
        char **dirnames = FS_ListFiles(findname, &ndirs, 0, 0);
        if (dirnames) {
            // Stops one short because the count from FS_ListFiles includes the closing null.
            for (int i = 0; i < ndirs - 1; i++) {
                const char *slash = strrchr(dirnames[i], '/');
                Com_Printf("%s\n", slash ? slash + 1 : dirnames[i]);
            }
            FS_FreeList(dirnames, ndirs);
        }
        Com_Printf("\n");
    }
}

// ---------------------------------------------------------------------------
// Start-up

void FS_InitFilesystem()
{
    Cmd_AddCommand("path", FS_Path_f);
    Cmd_AddCommand("link", FS_Link_f);

    Cvar_Get("pakfirst", "0", CVAR_ARCHIVE);
    // The switch decides both ways: without it the value is put back to 0. FS_AddGameDirectory
    // reads the variable each time it adds a folder.
    Cvar_Set("pakfirst", COM_CheckParm("-pakfirst") ? "1" : "0");

    // COM_CheckParm's result serves as both the test and the position: zero means the switch is
    // absent, otherwise its value is the next argument.
    int i = COM_CheckParm("-basedir");
    fs_basedir = Cvar_Get("basedir", i ? COM_Argv(i + 1) : tarn_getdatapath(), CVAR_NOSET);
    i = COM_CheckParm("-cddir");
    fs_cddir = Cvar_Get("cddir", i ? COM_Argv(i + 1) : tarn_getcdrompath(), CVAR_NOSET);

    if (fs_cddir->string[0])
        AddGameDirectoryIn(fs_cddir->string, "base");
    AddGameDirectoryIn(fs_basedir->string, "base");
    // Marks where the base part begins. It must be set before FS_SetGamedir runs, since that frees
    // everything above the marker and, with a null marker, would free the base folders too.
    fs_base_searchpaths = fs_searchpaths;

    i = COM_CheckParm("-game");
    fs_gamedirvar = Cvar_Get("game", i ? COM_Argv(i + 1) : "", CVAR_LATCH | CVAR_SERVERINFO);
    if (fs_gamedirvar->string[0])
        FS_SetGamedir(fs_gamedirvar->string);

    // Like basedir, chosen on the command line only. It is where saves are
    // deleted and config.cfg is written, and it names the host's home: write
    // protected from here on and kept out of the server info, whatever flags
    // a "+set" gave it.
    i = COM_CheckParm("-userdir");
    fs_userdir = Cvar_Get("userdir", i ? COM_Argv(i + 1) : tarn_getprefpath(), CVAR_NOSET);
    fs_userdir->flags = CVAR_NOSET;
}
