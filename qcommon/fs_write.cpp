// Files the program writes whole (configuration, filter lists, console dumps,
// demos, saved games). A full disk or a failed write must never leave a cut
// file in place of a good one: the text goes to a temporary file in the
// target's folder, and only a file whose every write and close worked is
// renamed over the old one, which is atomic within one file system.
#include "common.h"
#include "files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

bool FS_SafeOpen(safefile_s *sf, const char *path)
{
    *sf = {};
    // a name from outside inside the path must not lead it elsewhere
    if (FS_PathClimbs(path)) {
        Com_Printf("Couldn't write %s: the path has a \"..\" component.\n", path);
        return false;
    }
    if (snprintf(sf->path, sizeof(sf->path), "%s", path) >= static_cast<int>(sizeof(sf->path)) ||
        snprintf(sf->temp, sizeof(sf->temp), "%s.XXXXXX", path) >= static_cast<int>(sizeof(sf->temp))) {
        Com_Printf("Couldn't write %s.\n", path);
        *sf = {};
        return false;
    }
    int fd = mkstemp(sf->temp);
    if (fd < 0) {
        Com_Printf("Couldn't write %s.\n", path);
        *sf = {};
        return false;
    }
    // the temporary file is made private; the finished one gets the usual rights
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    sf->file = fdopen(fd, "wb");
    if (!sf->file) {
        close(fd);
        unlink(sf->temp);
        Com_Printf("Couldn't write %s.\n", path);
        *sf = {};
        return false;
    }
    return true;
}

void FS_SafeAbandon(safefile_s *sf)
{
    if (!sf->file)
        return;
    fclose(sf->file);
    unlink(sf->temp);
    *sf = {};
}

bool FS_SafeCommit(safefile_s *sf)
{
    if (!sf->file)
        return false;
    bool ok = !ferror(sf->file);
    ok &= fflush(sf->file) == 0;
    ok &= fsync(fileno(sf->file)) == 0;
    ok &= fclose(sf->file) == 0;
    sf->file = nullptr;
    if (ok && rename(sf->temp, sf->path) == 0) {
        *sf = {};
        return true;
    }
    unlink(sf->temp);
    Com_Printf("Couldn't write %s.\n", sf->path);
    *sf = {};
    return false;
}

bool FS_WriteWholeFile(const char *path, std::string_view text)
{
    safefile_s sf;
    if (!FS_SafeOpen(&sf, path))
        return false;
    if (!text.empty() && fwrite(text.data(), 1, text.size(), sf.file) != text.size()) {
        FS_SafeAbandon(&sf);
        Com_Printf("Couldn't write %s.\n", path);
        return false;
    }
    return FS_SafeCommit(&sf);
}
