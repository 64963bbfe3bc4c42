// The operator's "sv" command and the address filters it keeps: which
// addresses may connect, listed, added, removed and written to listip.cfg in
// the user folder, where "exec" finds it. Filter texts come from the console
// and addresses from the network; both are read digit by digit, never trusted
// to be well formed.
#include "game/framework/g_svcmds.h"
#include "game/framework/g_records.h"
#include "qcommon/files.h"  // listip.cfg is written whole

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int      MAX_IPFILTERS = 1024;
constexpr unsigned FREE_FILTER = 0xffffffffu;  // the compare word of a free slot
constexpr int      FILTER_DIGITS = 127;

// Address bytes in address order, the first in the lowest byte.
struct ipfilter_s {
    unsigned mask;
    unsigned compare;
};

ipfilter_s ipfilters[MAX_IPFILTERS];
int        numipfilters;

bool IsFree(const ipfilter_s &f) { return f.compare == FREE_FILTER; }

int FilterBan() { return static_cast<int>(gi.cvar("filterban", "1", 0)->value); }

qboolean SV_ParseFilter(const char *s, ipfilter_s *f)
{
    byte b[4] = {}, m[4] = {};
    for (int i = 0; i < 4; i++) {
        if (!isdigit(static_cast<unsigned char>(*s))) {
            gi.cprintf(nullptr, PRINT_HIGH, "Bad filter address: %s\n", s);
            return false;
        }
        char num[FILTER_DIGITS + 1];
        int  j = 0;
        while (isdigit(static_cast<unsigned char>(*s))) {
            if (j == FILTER_DIGITS) {
                gi.cprintf(nullptr, PRINT_HIGH, "Bad filter address: a part is longer than %i digits\n", FILTER_DIGITS);
                return false;
            }
            num[j++] = *s++;
        }
        num[j] = 0;
        // Only the low byte counts, however long the number.
        unsigned value = 0;
        for (const char *d = num; *d; d++)
            value = (value * 10 + static_cast<unsigned>(*d - '0')) & 0xff;
        b[i] = static_cast<byte>(value);
        if (b[i])
            m[i] = 255;
        if (!*s)
            break;
        s++;
    }
    unsigned compare = b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24;
    if (compare == FREE_FILTER) {
        // That word marks a free slot; the broadcast address never connects anyway.
        gi.cprintf(nullptr, PRINT_HIGH, "Bad filter address: 255.255.255.255 is not an address\n");
        return false;
    }
    f->mask = m[0] | m[1] << 8 | m[2] << 16 | static_cast<unsigned>(m[3]) << 24;
    f->compare = compare;
    return true;
}

}  // namespace

void SV_ClearIPFilters()
{
    memset(ipfilters, 0, sizeof(ipfilters));
    numipfilters = 0;
}

qboolean SV_FilterPacket(const char *from)
{
    // The local player is never filtered.
    if (!strcmp(from, "loopback"))
        return false;
    byte        b[4] = {};
    const char *p = from;
    for (int i = 0; i < 4 && *p && *p != ':'; i++) {
        while (isdigit(static_cast<unsigned char>(*p)))
            b[i] = static_cast<byte>(b[i] * 10 + (*p++ - '0'));
        if (!*p || *p == ':')
            break;
        p++;
    }
    unsigned in = b[0] | b[1] << 8 | b[2] << 16 | static_cast<unsigned>(b[3]) << 24;
    int      ban = FilterBan();
    for (int i = 0; i < numipfilters; i++) {
        const ipfilter_s &f = ipfilters[i];
        if (!IsFree(f) && (in & f.mask) == f.compare)
            return ban;
    }
    return !ban;
}

namespace {

void Svcmd_Test_f() { gi.cprintf(nullptr, PRINT_HIGH, "Svcmd_Test_f()\n"); }

void SVCmd_AddIP_f()
{
    if (gi.argc() < 3) {
        gi.cprintf(nullptr, PRINT_HIGH, "Usage:  addip <ip-mask>\n");
        return;
    }
    int i;
    for (i = 0; i < numipfilters; i++)
        if (IsFree(ipfilters[i]))
            break;
    if (i == numipfilters) {
        if (numipfilters == MAX_IPFILTERS) {
            gi.cprintf(nullptr, PRINT_HIGH, "IP filter list is full\n");
            return;
        }
        numipfilters++;
    }
    if (!SV_ParseFilter(gi.argv(2), &ipfilters[i]))
        ipfilters[i] = ipfilter_s{0, FREE_FILTER};
}

void SVCmd_RemoveIP_f()
{
    if (gi.argc() < 3) {
        gi.cprintf(nullptr, PRINT_HIGH, "Usage:  sv removeip <ip-mask>\n");
        return;
    }
    ipfilter_s f;
    if (!SV_ParseFilter(gi.argv(2), &f))
        return;
    for (int i = 0; i < numipfilters; i++) {
        if (ipfilters[i].mask == f.mask && ipfilters[i].compare == f.compare) {
            memmove(&ipfilters[i], &ipfilters[i + 1], sizeof(ipfilters[0]) * (numipfilters - i - 1));
            numipfilters--;
            gi.cprintf(nullptr, PRINT_HIGH, "Removed.\n");
            return;
        }
    }
    gi.cprintf(nullptr, PRINT_HIGH, "Didn't find %s.\n", gi.argv(2));
}

void SVCmd_ListIP_f()
{
    gi.cprintf(nullptr, PRINT_HIGH, "Filter list:\n");
    for (int i = 0; i < numipfilters; i++) {
        unsigned c = ipfilters[i].compare;
        gi.cprintf(nullptr, PRINT_HIGH, "%3i.%3i.%3i.%3i\n", c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
    }
}

// Free slots are left out: written back they would come back as filters.
void SVCmd_WriteIP_f()
{
    char name[MAX_OSPATH];
    if (snprintf(name, sizeof(name), "%s/listip.cfg", gi.FS_Userdir()) >= static_cast<int>(sizeof(name))) {
        gi.cprintf(nullptr, PRINT_HIGH, "Couldn't open listip.cfg: the user folder's path is too long\n");
        return;
    }
    gi.cprintf(nullptr, PRINT_HIGH, "Writing %s.\n", name);
    std::string text = "set filterban " + std::to_string(FilterBan()) + "\n";
    for (int i = 0; i < numipfilters; i++) {
        if (IsFree(ipfilters[i]))
            continue;
        unsigned c = ipfilters[i].compare;
        char     line[40];
        snprintf(line, sizeof(line), "sv addip %u.%u.%u.%u\n", c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff, c >> 24);
        text += line;
    }
    FS_WriteWholeFile(name, text);
}

struct svcmd_s {
    const char *name;
    void (*run)();
};

const svcmd_s svcmds[] = {
    {"test", Svcmd_Test_f},     {"addip", SVCmd_AddIP_f},     {"removeip", SVCmd_RemoveIP_f},
    {"listip", SVCmd_ListIP_f}, {"writeip", SVCmd_WriteIP_f},
};

}  // namespace

void ServerCommand()
{
    const char *cmd = gi.argv(1);
    for (const svcmd_s &c : svcmds) {
        if (!Q_stricmp(cmd, c.name)) {
            c.run();
            return;
        }
    }
    gi.cprintf(nullptr, PRINT_HIGH, "Unknown server command \"%s\"\n", cmd);
}
