// The pages that show rather than set: maps/objectives, the world and region
// maps, objectives, help, the scrolling credits and the quit question.
// Message texts come from the tables on disk; the wrapping works on a
// bounded copy.
#include "cl_local.h"
#include "console.h"
#include "menu.h"
#include "sound.h"

#include <cstring>

namespace {

constexpr int MAX_WRAP = 1023;

// --- maps/objectives page ---

menupage_s info_page;
menuitem_s info_items[3];
char       info_labels[3][64];

void Info_World(menuitem_s *) { Cbuf_AddText("menu_world_map\n"); }
void Info_City(menuitem_s *) { Cbuf_AddText("menu_city_map\n"); }
void Info_Objectives(menuitem_s *) { Cbuf_AddText("menu_objectives\n"); }

constexpr struct {
    int         y;
    const char *label;
    void (*action)(menuitem_s *);
} kInfoItems[3] = {
    {0, "m_banner_worldmap", Info_World},
    {40, "m_banner_citymap", Info_City},
    {80, "m_banner_objectives", Info_Objectives},
};

void        Info_Draw() { M_DrawPageFrame(&info_page, "m_banner_info"); }
const char *Info_Key(int key) { return Default_MenuKey(&info_page, key); }

// --- wrapped text ---

int LineLength() { return viddef.width * 18 / 640 + 8; }

// The break for a line starting at `s` within `len` characters: the first
// line feed, else the last space, "$", "%" or line feed; a stretch with
// none of them breaks at its end.
int GetLine(const char *s, int len)
{
    for (int i = 0; i < len; i++)
        if (s[i] == '\n')
            return i;
    for (int i = len - 1; i > 0; i--)
        if (s[i] == ' ' || s[i] == '$' || s[i] == '%')
            return i;
    return len;
}

void PrintObjectiveHeader(const char *var)
{
    if (!re.Draw_BigFont || !re.BF_Strlen)
        return;
    char text[64];
    M_FormatLabel(text, 3, var);
    re.Draw_BigFont(M_GetMenuX(re.BF_Strlen(text)), 60, text, cls.menu_alpha);
}

// The book's pages are dark and every small glyph has a dark rim, which a
// dark ink runs into: the texts are lettered light, their marked words red,
// as the credits are.
constexpr int TEXT_INK = 31, MARKED_INK = 30;

void PrintObjective(const char *text, int L)
{
    if (!text || !re.Draw_Char || viddef.width <= 0 || L <= 0)
        return;
    char work[MAX_WRAP + 1];
    Q_strncpyz(work, text, sizeof(work));
    struct line_s {
        const char *s;
        int         n;
    } lines[MAX_WRAP];
    int         count = 0;
    const char *s = work;
    while (*s && count < MAX_WRAP) {
        int rest = static_cast<int>(strlen(s));
        if (rest < L) {
            const char *nl = strchr(s, '\n');
            int         n = nl ? static_cast<int>(nl - s) : rest;
            lines[count++] = {s, n};
            s += nl ? n + 1 : n;
            continue;
        }
        int brk = GetLine(s, L);
        lines[count++] = {s, brk};
        // a hard split keeps every character; a break character is dropped
        s += brk < L ? brk + 1 : brk;
    }
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(cls.menu_alpha * 255)) << 24;
    int            colour = TEXT_INK;
    int            y = viddef.height / 6;
    for (int i = 0; i < count; i++, y += 8) {
        int n = lines[i].n;
        int x = M_RealX(M_GetMenuX(n * 5120 / viddef.width));
        for (int c = 0; c < n; c++) {
            char ch = lines[i].s[c];
            if (ch == '$' || ch == '%') {
                colour = ch == '$' ? MARKED_INK : TEXT_INK;
                continue;
            }
            re.Draw_Char(x + 8 * c, y, static_cast<byte>(ch), (Con_PaletteColour(colour) & 0xFFFFFF) | alpha);
        }
    }
}

const char *ClosePageKey(int)
{
    if (menu_state == MS_SHOWN)
        M_PopMenu();
    return nullptr;
}

// --- maps ---

void WorldMap_Draw() { M_Map_Draw_World(); }

void CityMap_Draw()
{
    const levelmap_s *row = M_WorldMapRow();
    if (row && row->region_book) {
        if (re.Draw_BookPic)
            re.Draw_BookPic(viddef.width, viddef.height, row->region_book, cls.menu_zoom);
        return;
    }
    M_DrawBackground();
    if (cls.menu_alpha == 0)
        return;
    PrintObjectiveHeader("m_item_nomap");
    if (row && row->objective)
        PrintObjective(CL_GetGameString(static_cast<unsigned>(row->objective)), LineLength());
}

// --- objectives and help ---

// Voices start once per opening rather than on every drawn frame.
bool voices_started;

void StartVoice(const char *wav)
{
    if (wav && *wav && !voices_started)
        S_StartLocalSound(wav);
}

// The player state carries the two objectives as level message numbers.
void Objectives_Draw()
{
    M_DrawBackground();
    if (cls.menu_alpha == 0)
        return;
    const playerstate_s &ps = CL_CurrentPlayerState();
    const unsigned       numbers[2] = {static_cast<uint16_t>(ps.view_short_1), static_cast<uint16_t>(ps.view_short_2)};
    bool                 shown = false, voiced = false;
    for (int i = 0; i < 2; i++) {
        const char *text = numbers[i] ? CL_GetLevelString(numbers[i]) : nullptr;
        if (text && *text) {
            PrintObjectiveHeader("m_banner_objectives");
            PrintObjective(text, LineLength());
            shown = true;
        }
        const char *wav = numbers[i] ? CL_GetLevelWav(numbers[i]) : nullptr;
        if (wav && *wav && !voiced) {
            StartVoice(wav);
            voiced = true;
        }
        m_display_menudepth ^= 1;
    }
    if (!shown) {
        PrintObjectiveHeader("m_banner_objectives");
        PrintObjective(Cvar_VariableString("m_item_none"), LineLength());
    }
    voices_started = true;
}

void Help_Draw()
{
    M_DrawBackground();
    if (cls.menu_alpha == 0)
        return;
    PrintObjectiveHeader("m_item_helpscreen");
    PrintObjective(CL_GetGameString(331), LineLength());
    StartVoice(CL_GetGameWav(331));
    m_display_menudepth ^= 1;
    PrintObjective(CL_GetGameString(332), LineLength());
    StartVoice(CL_GetGameWav(332));
    m_display_menudepth ^= 1;
    voices_started = true;
}

// --- credits ---

constexpr const char *kCredits[] = {
    "+Nightveil",
    "",
    "+Engine and server",
    "The Nightveil team",
    "",
    "+Client, menus and sound",
    "The Nightveil team",
    "",
    "+Creatures and scenes",
    "The Nightveil team",
    "",
    "+Pictures, sounds and maps",
    "Made by the Nightveil forge",
    "",
    "+Thanks for playing",
    nullptr,
};

int credits_start;

void Credits_Draw()
{
    M_DrawBackground();
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(cls.menu_alpha * 255)) << 24;
    int            y = viddef.height - static_cast<int>(static_cast<float>(cls.realtime - credits_start) * 0.025f);
    for (int i = 0; kCredits[i]; i++, y += 10) {
        if (y >= viddef.height)
            return;
        if (y <= -8)
            continue;
        const char *line = kCredits[i];
        bool        heading = line[0] == '+';
        if (heading)
            line++;
        int n = static_cast<int>(strlen(line));
        DrawString((viddef.width - 8 * n) / 2, y, line,
                   (Con_PaletteColour(heading ? MARKED_INK : TEXT_INK) & 0xFFFFFF) | alpha);
    }
    if (y < 0 && menu_state == MS_SHOWN)
        M_PopMenu();
}

const char *Credits_Key(int key)
{
    if (key == K_ESCAPE && menu_state == MS_SHOWN)
        M_PopMenu();
    return nullptr;
}

// --- quit ---

menupage_s quit_page;
menuitem_s quit_items[2];

void Quit_Yes(menuitem_s *)
{
    cls.key_dest = key_console;
    CL_Disconnect();
    Com_Quit();
}

void Quit_No(menuitem_s *) { M_PopMenu(); }

void Quit_Draw() { M_DrawPageFrame(&quit_page, "m_banner_quit", false); }

const char *Quit_Key(int key)
{
    if (menu_state != MS_SHOWN)
        return nullptr;
    switch (key) {
    case 'Y':
    case 'y':
        Quit_Yes(nullptr);
        return nullptr;
    case 'N':
    case 'n':
        M_PopMenu();
        return nullptr;
    case K_TAB:
    case K_DOWNARROW:
    case K_KP_DOWNARROW:
    case K_UPARROW:
    case K_KP_UPARROW:
    case K_ENTER:
    case K_KP_ENTER:
    case K_ESCAPE:
        return Default_MenuKey(&quit_page, key);
    default:
        return nullptr;
    }
}

template <size_t N> void BuildActions(menupage_s &page, menuitem_s (&items)[N], const int *ys, char (*labels)[64])
{
    page.count = 0;
    for (size_t i = 0; i < N; i++) {
        items[i].kind = MIK_ACTION;
        items[i].y = ys[i];
        items[i].name = labels[i];
        items[i].width = re.BF_Strlen ? re.BF_Strlen(labels[i]) : 0;
        items[i].flags = 0;
        Menu_AddItem(&page, &items[i]);
    }
    Menu_Center(&page);
}

void M_Menu_World_Map_f() { M_PushMenu(WorldMap_Draw, ClosePageKey); }
void M_Menu_City_Map_f() { M_PushMenu(CityMap_Draw, ClosePageKey); }
void M_Menu_Objectives_f()
{
    voices_started = false;
    M_PushMenu(Objectives_Draw, ClosePageKey);
}

void M_Menu_Help_f()
{
    voices_started = false;
    M_PushMenu(Help_Draw, ClosePageKey);
}

}  // namespace

void M_Menu_Info_f()
{
    int ys[3];
    for (int i = 0; i < 3; i++) {
        M_FormatLabel(info_labels[i], 2, kInfoItems[i].label);
        ys[i] = kInfoItems[i].y;
        info_items[i].callback = kInfoItems[i].action;
    }
    BuildActions(info_page, info_items, ys, info_labels);
    M_PushMenu(Info_Draw, Info_Key);
}

// The end of the game asks for the credits right after it lets the film's
// server go, with nothing behind them: a page a key began to open meanwhile
// gives way to them, and when they close the player is back at the main
// menu over the attract demo, as after a bare start.
void M_Menu_Credits_f()
{
    credits_start = cls.realtime;
    const bool nothing_behind = cls.state == ca_disconnected;
    if (nothing_behind && M_PageSettling())
        M_ForceMenuOff();
    const bool alone = nothing_behind && M_MenuDepth() == 0;
    M_PushMenu(Credits_Draw, Credits_Key);
    if (alone && M_MenuDepth() == 1)
        M_WhenMenusClose("demo_loop\n");
    Cbuf_AddText("cd loop 2\n");
    Cbuf_Execute();
}

void M_Menu_Quit_f()
{
    static char labels[2][64];
    M_FormatLabel(labels[0], 2, "m_generic_yes");
    M_FormatLabel(labels[1], 2, "m_generic_no");
    const int ys[2] = {0, 20};
    quit_items[0].callback = Quit_Yes;
    quit_items[1].callback = Quit_No;
    BuildActions(quit_page, quit_items, ys, labels);
    M_PushMenu(Quit_Draw, Quit_Key);
}

void M_InitInfoPages()
{
    static const struct {
        const char *name;
        void (*f)();
    } commands[] = {
        {"menu_info", M_Menu_Info_f},         {"menu_world_map", M_Menu_World_Map_f},
        {"menu_city_map", M_Menu_City_Map_f}, {"menu_objectives", M_Menu_Objectives_f},
        {"menu_help", M_Menu_Help_f},         {"menu_credits", M_Menu_Credits_f},
        {"menu_quit", M_Menu_Quit_f},
    };
    for (const auto &c : commands)
        Cmd_AddCommand(c.name, c.f);
}
