// The HUD layout language: the status-bar program from the configstrings and
// the layout the server sends, interpreted every frame against the player's
// statistics. Both texts come from the server, so a statistic number, a
// colour, a picture number or a player slot is checked before it indexes
// anything; a token with a bad operand draws nothing.
#include "cl_local.h"
#include "console.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The renderer's plain picture has no alpha: a dimmed one is drawn stretched
// to its own size. The size is looked up by the file's whole name, while
// drawing takes the name under "pics/" (a leading slash: the whole name).
void DrawPicture(int x, int y, const char *name, float alpha)
{
    if (alpha >= 1 || !re.Draw_GetPicSize || !re.Draw_StretchPic) {
        if (re.Draw_Pic)
            re.Draw_Pic(x, y, name);
        return;
    }
    char full[MAX_QPATH];
    if (name[0] == '/' || name[0] == '\\')
        Q_strncpyz(full, name + 1, sizeof(full));
    else if (snprintf(full, sizeof(full), "pics/%s", name) >= static_cast<int>(sizeof(full)))
        return;  // a cut name could be another picture's
    int w = 0, h = 0;
    re.Draw_GetPicSize(&w, &h, full);
    re.Draw_StretchPic(x, y, w, h, name, alpha, false);
}

constexpr int STAT_HEALTH = 1;
constexpr int STAT_AMMO_ICON = 2;
constexpr int STAT_AMMO = 3;
constexpr int STAT_LAYOUTS = 17;
constexpr int STAT_PUZZLE_COUNT = 22;  // 40-pixel units that "xc" centres
constexpr int STAT_ARMOUR = 35;
constexpr int LAYOUT_DRAW = 0x01;
constexpr int LAYOUT_PICI = 0x04;
constexpr int PALETTE_SIZE = 33;

struct digit_s {
    const char *name;
    int         width;
};

const digit_s sb_nums[21] = {
    {"menu/num_0.m32", 8},    {"menu/num_1.m32", 8},    {"menu/num_2.m32", 8},    {"menu/num_3.m32", 8},
    {"menu/num_4.m32", 8},    {"menu/num_5.m32", 8},    {"menu/num_6.m32", 8},    {"menu/num_7.m32", 8},
    {"menu/num_8.m32", 8},    {"menu/num_9.m32", 8},    {"menu/num_red0.m32", 8}, {"menu/num_red1.m32", 8},
    {"menu/num_red2.m32", 8}, {"menu/num_red3.m32", 8}, {"menu/num_red4.m32", 8}, {"menu/num_red5.m32", 8},
    {"menu/num_red6.m32", 8}, {"menu/num_red7.m32", 8}, {"menu/num_red8.m32", 8}, {"menu/num_red9.m32", 8},
    {"menu/num_neg.m32", 8},
};

// The interpreter's state for one text.
struct layout_s {
    const char          *cursor;
    const playerstate_s *ps;
    int                  x = 0, y = 0;
    int                  width = 3;
    int                  W = 0, H = 0;
};

// A decimal operand; anything else, or a value out of range, reads as 0.
int Number(const char *s)
{
    char *end;
    long  v = strtol(s, &end, 10);
    if (end == s || v < -1000000 || v > 1000000)
        return 0;
    return static_cast<int>(v);
}

int Operand(layout_s &l) { return Number(COM_Parse(&l.cursor)); }

bool StatOk(int s) { return s >= 0 && s < MAX_STATS; }

// The statistic, or nothing when the number is outside the 48.
bool Stat(const layout_s &l, int s, int *value)
{
    if (!StatOk(s)) {
        Com_DPrintf("layout: statistic %i refused\n", s);
        return false;
    }
    *value = l.ps->stats[s];
    return true;
}

// A picture number's name, or null when it is none, outside the picture
// range or empty.
const char *PictureName(int n)
{
    if (n < 0 || n >= MAX_IMAGES) {
        Com_DPrintf("layout: picture %i refused\n", n);
        return nullptr;
    }
    const char *name = cl.configstrings[CS_IMAGES + n];
    return name[0] ? name : nullptr;
}

bool ColourOk(int c)
{
    if (c >= 0 && c < PALETTE_SIZE)
        return true;
    Com_DPrintf("layout: colour %i refused\n", c);
    return false;
}

// Slots from the server index the client infos; the slot check drops the
// connection, as a bad slot means the server is not ours to trust.
void CheckSlot(int slot)
{
    if (slot < 0 || slot >= MAX_CLIENTS)
        Com_Error(ERR_DROP, "client >= MAX_CLIENTS");
}

int GetDigit(char c, bool red)
{
    if (c == '-')
        return 20;
    return (c - '0') + (red ? 10 : 0);
}

void SCR_DrawField(int x, int y, int width, int value, bool red)
{
    if (width <= 0)
        return;
    if (width > 3)
        width = 3;
    char num[16];
    snprintf(num, sizeof(num), "%i", value);
    int n = static_cast<int>(strlen(num));
    if (n > width)
        n = width;
    int total = 0;
    for (int i = 0; i < n; i++)
        total += sb_nums[GetDigit(num[i], red)].width;
    int x0 = x - 30 + 19 * width - total, y0 = y + 16;
    SCR_AddDirtyPoint(x0, y0);
    SCR_AddDirtyPoint(x0 + total, y0 + 8);
    for (int i = 0; i < n; i++) {
        const digit_s &d = sb_nums[GetDigit(num[i], red)];
        DrawPicture(x0, y0, d.name, 1.0f);
        x0 += d.width;
    }
}

void DrawGenericPic(const layout_s &l, int s, bool dim)
{
    int v;
    if (!Stat(l, s, &v) || !v)
        return;
    float       alpha = dim && !(v & 0x8000) ? 0.5f : 1.0f;
    const char *name = PictureName(v & 0x7FFF);
    if (!name)
        return;
    SCR_AddDirtyPoint(l.x, l.y);
    SCR_AddDirtyPoint(l.x + 31, l.y + 31);
    DrawPicture(l.x, l.y, name, alpha);
}

// The part of a bar left empty at a percentage, worked in doubles since the
// server's sizes and percentages multiplied may not fit an int.
int BarCut(int size, int percent)
{
    double d = size - static_cast<double>(percent) * size * 0.01;
    return d < -1e9 ? -1000000000 : d > 1e9 ? 1000000000 : static_cast<int>(d);
}

void DrawManaBar(const layout_s &l, int w, int h, int s)
{
    if (!StatOk(s) || !StatOk(s + 2)) {
        Com_DPrintf("layout: bar statistics from %i refused\n", s);
        return;
    }
    int fill = l.ps->stats[s], frame = l.ps->stats[s + 1], p = l.ps->stats[s + 2];
    SCR_AddDirtyPoint(l.x, l.y - 3);
    SCR_AddDirtyPoint(l.x + w, l.y + h + 3);
    if (p < 0) {
        p = -p;
        w *= 2;
    }
    const char *fill_name = PictureName(fill);
    if (!fill_name)
        return;
    const char *frame_name = frame >= 0 && frame < MAX_IMAGES ? PictureName(frame) : nullptr;
    if (h > w) {
        if (frame_name)
            re.Draw_StretchPic(l.x, l.y - 3, w, h + 6, frame_name, 1.0f, false);
        int d = BarCut(h, p);
        re.Draw_StretchPic(l.x, l.y + d, w, h - d, fill_name, 1.0f, false);
    } else {
        if (frame_name)
            re.Draw_StretchPic(l.x - 3, l.y, w + 6, h, frame_name, 1.0f, false);
        int d = BarCut(w, p);
        re.Draw_StretchPic(l.x, l.y, w - d, h, fill_name, 1.0f, false);
    }
}

void DrawTeamInfo(layout_s &l)
{
    int         X = Operand(l);
    int         Y = Operand(l);
    int         score = Operand(l);
    std::string name = COM_Parse(&l.cursor);
    int         bx = (l.W >> 1) - 160 + X + 32, by = (l.H >> 1) - 120 + Y;
    DrawString(bx, by, va("Team %s ", name.c_str()), Con_PaletteColour(23));
    DrawString(bx, by + 8, va("Score %i", score), Con_PaletteColour(7));
}

void DrawClientBlock(layout_s &l)
{
    int X = Operand(l);
    int Y = Operand(l);
    int slot = Operand(l);
    int score = Operand(l);
    int ping = Operand(l);
    int time = Operand(l);
    int bx = (l.W >> 1) - 160 + X, by = (l.H >> 1) - 120 + Y;
    SCR_AddDirtyPoint(bx, by);
    SCR_AddDirtyPoint(bx + 159, by + 31);
    CheckSlot(slot);
    DrawString(bx + 32, by, cl.clientinfo[slot].name, Con_PaletteColour(32));
    DrawString(bx + 32, by + 8, "Score: ", Con_PaletteColour(25));
    DrawString(bx + 88, by + 8, va("%i", score), Con_PaletteColour(26));
    DrawString(bx + 32, by + 16, va("Ping:  %i", ping), Con_PaletteColour(25));
    DrawString(bx + 32, by + 24, va("Time:  %i", time), Con_PaletteColour(25));
}

void DrawAltClientBlock(layout_s &l)
{
    int X = Operand(l);
    int Y = Operand(l);
    int colour = Operand(l);
    int slot = Operand(l);
    int score = Operand(l);
    int ping = Operand(l);
    int time = Operand(l);
    int bx = (l.W >> 1) - 160 + X, by = (l.H >> 1) - 120 + Y;
    SCR_AddDirtyPoint(bx, by);
    SCR_AddDirtyPoint(bx + 159, by + 31);
    CheckSlot(slot);
    if (!ColourOk(colour))
        return;
    char line[128];
    snprintf(line, sizeof(line), "%-12.12s    %3d   %3d   %3d", cl.clientinfo[slot].name, score, ping, time);
    DrawString(bx, by, line, Con_PaletteColour(colour));
}

// "string" and "hstring": a position, a colour and a text.
void DrawText(layout_s &l, bool centred)
{
    int X = Operand(l);
    int Y = Operand(l);
    int colour = Operand(l);
    l.x = centred ? (l.W >> 1) - 160 + X : X;
    l.y = centred ? (l.H >> 1) - 120 + Y : Y;
    const char *text = COM_Parse(&l.cursor);
    if (ColourOk(colour))
        DrawString(l.x, l.y, text, Con_PaletteColour(colour));
}

void StatString(layout_s &l)
{
    int s = Operand(l);
    if (!StatOk(s))
        Com_Error(ERR_DROP, "Bad stat_string index");
    int index = l.ps->stats[s];
    if (index < 0 || index >= MAX_CONFIGSTRINGS)
        Com_Error(ERR_DROP, "Bad stat_string index");
    DrawString(l.x, l.y, cl.configstrings[index], Con_PaletteColour(7), MAX_CONFIGSTRING_CHARS);
}

// Skips to the first "endif" (no nesting) or the end of the text.
void SkipToEndif(layout_s &l)
{
    while (l.cursor) {
        const char *token = COM_Parse(&l.cursor);
        if (!strcmp(token, "endif"))
            return;
    }
}

using layoutop_t = void (*)(layout_s &l);

struct layoutword_s {
    const char *word;
    layoutop_t  op;
};

const layoutword_s layout_words[] = {
    {"xl", [](layout_s &l) { l.x = Operand(l); }},
    {"xr", [](layout_s &l) { l.x = l.W + Operand(l); }},
    {"xv", [](layout_s &l) { l.x = (l.W >> 1) - 160 + Operand(l); }},
    {"xc", [](layout_s &l) { l.x = ((l.W - 40 * l.ps->stats[STAT_PUZZLE_COUNT]) >> 1) + Operand(l); }},
    {"yt", [](layout_s &l) { l.y = Operand(l); }},
    {"yb", [](layout_s &l) { l.y = l.H + Operand(l); }},
    {"yv", [](layout_s &l) { l.y = (l.H >> 1) - 120 + Operand(l); }},
    {"yp", [](layout_s &l) { l.y += Operand(l); }},
    {"pic", [](layout_s &l) { DrawGenericPic(l, Operand(l), false); }},
    {"pici",
     [](layout_s &l) {
         // with the flag clear the operand stays, to be read as a token of its own
         if (l.ps->stats[STAT_LAYOUTS] & LAYOUT_PICI)
             DrawGenericPic(l, Operand(l), true);
     }},
    {"tm", DrawTeamInfo},
    {"client", DrawClientBlock},
    {"aclient", DrawAltClientBlock},
    {"picn",
     [](layout_s &l) {
         const char *name = COM_Parse(&l.cursor);
         SCR_AddDirtyPoint(l.x, l.y);
         SCR_AddDirtyPoint(l.x + 32, l.y + 32);
         DrawPicture(l.x, l.y, name, 1.0f);
     }},
    {"num",
     [](layout_s &l) {
         l.width = Operand(l);
         int v;
         if (Stat(l, Operand(l), &v))
             SCR_DrawField(l.x, l.y, l.width, v, v <= 0);
     }},
    {"hnum",
     [](layout_s &l) {
         int v = l.ps->stats[STAT_HEALTH];
         SCR_DrawField(l.x, l.y, l.width, v < -99 ? -99 : v, v <= 25);
     }},
    {"arm",
     [](layout_s &l) {
         int v = l.ps->stats[STAT_ARMOUR];
         if (v)
             SCR_DrawField(l.x, l.y, l.width, v < -99 ? -99 : v, v <= 25);
     }},
    {"am",
     [](layout_s &l) {
         int v = l.ps->stats[STAT_AMMO];
         if (l.ps->stats[STAT_AMMO_ICON])
             SCR_DrawField(l.x, l.y, l.width, v < 0 ? 0 : v, v <= 10);
     }},
    {"bar",
     [](layout_s &l) {
         int s = Operand(l);
         l.width = Operand(l);
         int h = Operand(l);
         DrawManaBar(l, l.width, h, s);
     }},
    {"gbar",
     [](layout_s &l) {
         int s = Operand(l);
         if (!StatOk(s) || !StatOk(s + 4)) {
             Com_DPrintf("layout: bar statistics from %i refused\n", s);
             return;
         }
         l.width = l.ps->stats[s];
         DrawManaBar(l, l.width, l.ps->stats[s + 1], s + 2);
     }},
    {"stat_string", StatString},
    {"hstring", [](layout_s &l) { DrawText(l, true); }},
    {"string", [](layout_s &l) { DrawText(l, false); }},
    {"if",
     [](layout_s &l) {
         int v;
         // a refused statistic counts as 0: what it guards stays hidden
         if (!Stat(l, Operand(l), &v) || !v)
             SkipToEndif(l);
     }},
};

}  // namespace

void SCR_ExecuteLayoutString(const char *text, const playerstate_s &ps)
{
    if (cls.state != ca_active || !cl.refresh_prepared || !text || !text[0])
        return;
    layout_s l;
    l.cursor = text;
    l.ps = &ps;
    l.W = viddef.width;
    l.H = viddef.height;
    while (l.cursor) {
        const char *token = COM_Parse(&l.cursor);
        for (const layoutword_s &w : layout_words) {
            if (!strcmp(token, w.word)) {
                w.op(l);
                break;
            }
        }
    }
}

void SCR_DrawStats(const playerstate_s &ps)
{
    static cvar_s *scr_statbar = Cvar_Get("scr_statbar", "1", 0);
    if (!scr_statbar->value || ps.cinematic_freeze)
        return;
    // The program runs on through the following slots; the copy stops at the
    // table's end even if the last slot is full.
    const char *start = cl.configstrings[CS_STATUSBAR];
    size_t      room = sizeof(cl.configstrings) - CS_STATUSBAR * sizeof(cl.configstrings[0]);
    std::string program(start, strnlen(start, room));
    SCR_ExecuteLayoutString(program.c_str(), ps);
}

void SCR_DrawLayout(const playerstate_s &ps)
{
    if (!(ps.stats[STAT_LAYOUTS] & LAYOUT_DRAW))
        return;
    std::string layout(cl.layout, strnlen(cl.layout, sizeof(cl.layout)));
    SCR_ExecuteLayoutString(layout.c_str(), ps);
}
