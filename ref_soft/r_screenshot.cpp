// "screenshot": the frame buffer as an uncompressed 16-bit TGA, 5-5-5, bottom
// row first, in the first free "Vemro-NN.tga" of the user folder's
// "scrnshot". The file is created exclusively inside a folder opened without
// following links, so a planted link or an old shot is never written through.
#include "rw_local.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Saving claims a file name on disk first and only then builds the image in memory and writes it,
// so a failure after that point has to remove the new file again. FillImage reads the global vid
// and pixfmt and relies on its caller for the size checks and the buffer. WriteAll only reports
// success; closing and unlinking stay with R_ScreenShot_f.
constexpr int TGA_HEADER = 18;
constexpr int MAX_SHOTS = 100;

// Green loses its lowest bit: 0x7C0 keeps the upper five, then green and red move down one place
// while blue stays, so white 0xFFFF becomes 0x7FFF.
uint16_t To555(uint16_t p) { return (p & 0x1F) | ((p & 0x7C0) >> 1) | ((p & 0xF800) >> 1); }

// The caller must pass a zeroed buffer of header size plus two bytes a pixel, since header bytes
// not set here have to be zero.
void FillImage(std::vector<byte> &out)
{
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<byte>(vid.width & 0xFF);
    // Sizes are stored low byte first in two bytes, so 640 (0x280) becomes 0x80, 0x02.
    out[13] = static_cast<byte>(vid.width >> 8);
    out[14] = static_cast<byte>(vid.height & 0xFF);
    out[15] = static_cast<byte>(vid.height >> 8);
    out[16] = 16;

    byte *o = out.data() + TGA_HEADER;
    for (int y = vid.height - 1; y >= 0; y--) {
        const uint16_t *row = vid.buffer + static_cast<size_t>(y) * static_cast<size_t>(vid.rowpixels);
        for (int x = 0; x < vid.width; x++) {
            uint16_t p = row[x];
            if (pixfmt.is565)
                p = To555(p);
            *o++ = static_cast<byte>(p & 0xFF);
            *o++ = static_cast<byte>(p >> 8);
        }
    }
}

bool WriteAll(int fd, const std::vector<byte> &data)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as failure too, or the loop could spin without progress.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void R_ScreenShot_f()
{
    if (!vid.buffer || vid.width <= 0 || vid.height <= 0 || vid.width > 0xFFFF || vid.height > 0xFFFF) {
        ri.VID_Printf(0, "SCR_ScreenShot_f: no frame buffer to save\n");
        return;
    }

    char folder[MAX_OSPATH];
    int  n = snprintf(folder, sizeof(folder), "%s/scrnshot/", ri.FS_Userdir());
    if (n < 0 || n >= static_cast<int>(sizeof(folder))) {
        ri.VID_Printf(0, "SCR_ScreenShot_f: the user folder's path is too long for screenshots\n");
        return;
    }
    ri.FS_CreatePath(folder);
    // With the slash left on, the lookup would follow a link in the last component in spite of
    // O_NOFOLLOW.
    folder[n - 1] = 0;  // the folder itself, without the slash
    int dir = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        ri.VID_Printf(0, "SCR_ScreenShot_f: cannot open the folder %s: %s\n", folder, strerror(errno));
        return;
    }

    char name[16], path[MAX_OSPATH + 16];
    int  fd = -1;
    for (int i = 0; i < MAX_SHOTS && fd < 0; i++) {
        snprintf(name, sizeof(name), "Vemro-%c%c.tga", '0' + i / 10, '0' + i % 10);
        snprintf(path, sizeof(path), "%s/%s", folder, name);
        fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // A taken name moves on to the next number; any other error ends the search.
        if (fd < 0 && errno != EEXIST) {
            ri.VID_Printf(0, "Error writing %s\n", path);
            close(dir);
            return;
        }
    }
    if (fd < 0) {
        ri.VID_Printf(0, "SCR_ScreenShot_f: Couldn't create a file\n");
        close(dir);
        return;
    }

    std::vector<byte> image;
    try {
        image.assign(TGA_HEADER + static_cast<size_t>(vid.width) * static_cast<size_t>(vid.height) * 2, 0);
    } catch (const std::bad_alloc &) {
        ri.VID_Printf(0, "SCR_ScreenShot_f: Unable to malloc\n");
        close(fd);
        unlinkat(dir, name, 0);
        close(dir);
        return;
    }
    FillImage(image);

    bool ok = WriteAll(fd, image);
    // close can still report a delayed write error, so its result counts.
    if (close(fd) != 0)
        ok = false;
    if (!ok)
        unlinkat(dir, name, 0);
    close(dir);
    ri.VID_Printf(0, ok ? "Wrote %s\n" : "Error writing %s\n", path);
}
