// The console's text ring, its line wrap and resize, its drawing (the
// dropped-down console, the notify lines, the input and chat lines) and the
// console commands. It trusts nothing about the text it is given: every
// index into the ring is taken modulo its size, and the line width is held
// inside the colour table and the edit line whatever the screen's width.
#include "console.h"

#include "cl_local.h"
#include "cl_view.h"

#include <cstring>
#include <string>
#include <vector>

// Keeps printed text in a ring of fixed-width lines and draws it as the dropped-down console, the
// short-lived notify lines and the input or chat line. Con_CheckResize sets the line width and
// line count and has to run before text goes in, since a line's slot is its number modulo
// con.totallines. Con_Print then wraps text into the ring and stamps the time of each line it
// starts; Con_DrawNotify reads those times, while Con_DrawConsole walks back from con.display. The
// input drawing shares key_lines, edit_line and key_linepos with the key handling, and
// cls.key_dest decides which of the two lines is shown.
console_s con;

namespace {

cvar_s *con_notifytime;
cvar_s *nextserver;
// Kept across calls of Con_Print, so a "\r" that ends one print takes effect at the first
// character of the next.
bool    cr_pending;  // "\r" was printed: the next character rewrites the line
// Black frames still to draw after nextserver has been emptied.
int     black_frames;

constexpr const char *CON_VERSION = "1.06a";

// A line number's slot in the ring.
int Slot(int line) { return ((line % con.totallines) + con.totallines) % con.totallines; }

char *LineText(int line) { return con.text + Slot(line) * con.linewidth; }

// Wraps any value into 0..31, negatives included: 33 gives 1 and -1 gives 31.
int PaletteIndex(const cvar_s *var) { return ((static_cast<int>(var->value) % 32) + 32) % 32; }

// Leaves con.current, con.display and con.x alone, so after a clear the printing goes on at the
// same line and column.
void Blank()
{
    memset(con.text, ' ', sizeof(con.text));
    memset(con.colours, 0xFF, sizeof(con.colours));
}

// The caret line shown above the input while the text is scrolled back.
const char *ScrollbackMarker()
{
    // Built on the first call and kept. Its 255 characters cover the widest line allowed, with a
    // caret in columns 1, 5, 9 and so on.
    static char line[256];
    if (!line[0]) {
        for (int i = 0; i < 255; i++)
            line[i] = (i & 3) == 1 ? '^' : ' ';
        line[255] = 0;
    }
    return line;
}

// Switches between characters 10 and 11 every 256 ms, which makes the cursor blink.
char CursorChar() { return static_cast<char>(10 + ((cls.realtime >> 8) & 1)); }

void Con_Clear_f() { Blank(); }

void Con_MessageMode_f()
{
    chat_team = false;
    cls.key_dest = key_message;
}

void Con_MessageMode2_f()
{
    chat_team = true;
    cls.key_dest = key_message;
}

// Writes only a bare name under the user folder: the name comes from the
// console, which stuffed text and configuration files reach too.
void Con_Dump_f()
{
    if (Cmd_Argc() != 2) {
        Com_Printf("usage: condump <filename>\n");
        return;
    }
    const char *arg = Cmd_Argv(1);
    if (!CL_BareName(arg)) {
        Com_Printf("condump: \"%s\" is not a bare file name\n", arg);
        return;
    }
    char name[MAX_OSPATH];
    // A path that would be cut short is refused, because the dump would otherwise land under
    // another name.
    if (snprintf(name, sizeof(name), "%s/%s.txt", FS_Userdir(), arg) >= static_cast<int>(sizeof(name))) {
        Com_Printf("condump: the path is too long\n");
        return;
    }
    FS_CreatePath(name);
    safefile_s out;
    if (!FS_SafeOpen(&out, name))
        return;
    // The oldest line the ring still holds; anything before it has been overwritten.
    int  l = con.current - con.totallines + 1;
    auto blank = [](int line) {
        const char *t = LineText(line);
        for (int x = 0; x < con.linewidth; x++)
            if (t[x] != ' ')
                return false;
        return true;
    };
    // Blank lines are skipped only up to the first text; those further down are kept in the dump.
    while (l <= con.current && blank(l))
        l++;
    for (; l <= con.current; l++) {
        std::string line(LineText(l), static_cast<size_t>(con.linewidth));
        // On a blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole line is
        // erased and an empty one is written.
        line.erase(line.find_last_not_of(' ') + 1);
        fprintf(out.file, "%s\n", line.c_str());
    }
    if (FS_SafeCommit(&out))
        Com_Printf("Dumped console text to %s.\n", name);
}

void Con_Chars_f()
{
    // Seven rows of 32 cover the codes 32 to 255; row 0 is left out because it holds the control
    // codes.
    for (int row = 1; row < 8; row++) {
        char line[34];
        line[0] = ':';
        for (int i = 0; i < 32; i++)
            line[1 + i] = static_cast<char>(row * 32 + i);
        line[33] = 0;
        Com_Printf("%s\n", line);
    }
}

}  // namespace

uint32_t Con_PaletteColour(int index)
{
    if (index < 0 || index >= 33)
        index = PRINT_DEFAULT_COLOUR;
    // The first byte goes into the lowest bits whatever the machine's byte order: bytes 1, 2, 3, 4
    // give 0x04030201.
    const byte *c = TextPalette[index];
    return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16 |
           static_cast<uint32_t>(c[3]) << 24;
}

void DrawString(int x, int y, const char *text, uint32_t colour, unsigned count)
{
    if (!text || !re.Draw_Char)
        return;
    // The cast to byte keeps characters above 127 as 128 to 255 instead of negative numbers.
    for (unsigned i = 0; i < count && text[i]; i++, x += 8)
        re.Draw_Char(x, y, static_cast<byte>(text[i]), colour);
}

void Key_ClearTyping()
{
    // Index 0 holds the prompt, so the text starts at 1 and the next character goes there.
    key_lines[edit_line][1] = 0;
    key_linepos = 1;
}

void Con_ClearNotify()
{
    for (float &t : con.times)
        t = 0;
}

void Con_ToggleConsole_f()
{
    // The order of these tests matters: a frozen cinematic takes the key first, then a running
    // cinematic or a load swallows it, and only after that may the key stop the attract loop or
    // open a menu or the console.
    if (CL_CurrentPlayerState().cinematic_freeze) {
        cls.cinematic_skip = true;  // the next command carries it as the action button
        return;
    }
    if (cl.cinematictime > 0 || SCR_Loading())
        return;
    SCR_EndLoadingPlaque();
    if (cl.attractloop) {
        Cbuf_AddText("killserver\n");
        return;
    }
    // Without a connection the key leads to the main menu first; the console itself opens only
    // from within a menu.
    if (cls.state == ca_disconnected && cls.key_dest != key_menu) {
        Cbuf_AddText("menu_main\n");
        return;
    }
    Key_ClearTyping();
    Con_ClearNotify();
    if (cls.key_dest == key_console) {
        M_ForceMenuOff();
        cls.key_dest = key_game;
        Cvar_Set("paused", "0");
        return;
    }
    M_ForceMenuOff();
    cls.key_dest = key_console;
    // Opening pauses the game only for a single player with a local server running. Closing sets
    // paused to 0 in any case.
    if (Cvar_VariableValue("maxclients") == 1 && Com_ServerState())
        Cvar_Set("paused", "1");
}

void Con_ToggleChat_f()
{
    Key_ClearTyping();
    if (cls.key_dest != key_console) {
        // With the console already open, it closes only in an active game; otherwise it stays and
        // just the typed line and notify lines are cleared.
        cls.key_dest = key_console;
    } else if (cls.state == ca_active) {
        M_ForceMenuOff();
        Key_ClearStates();
        cls.key_dest = key_game;
    }
    Con_ClearNotify();
}

void Con_CheckResize()
{
    // Two columns are left as margin: 640 pixels give 80 - 2 = 78 characters, hence 32768 / 78 =
    // 420 lines. A screen under 24 pixels wide is taken as not set up and also gets 78.
    int w = (viddef.width >> 3) - 2;
    if (viddef.width >= 24)
        w = w < CON_MIN_WIDTH ? CON_MIN_WIDTH : w > CON_MAX_WIDTH ? CON_MAX_WIDTH : w;
    else
        w = 78;
    if (w == con.linewidth)
        return;

    // First call: there is no older text to carry over, and a modulo by the old line count would
    // divide by zero.
    if (con.linewidth <= 0 || con.totallines <= 0) {
        con.linewidth = w;
        con.totallines = CON_TEXTSIZE / w;
        Blank();
    } else {
        // The text is copied out first because old and new lines overlap in the same buffer.
        std::vector<char>     old_text(con.text, con.text + CON_TEXTSIZE);
        std::vector<uint32_t> old_colours(con.colours, con.colours + CON_MAXLINES);
        int                   old_width = con.linewidth, old_total = con.totallines;
        con.linewidth = w;
        con.totallines = CON_TEXTSIZE / w;
        int n = old_total < con.totallines ? old_total : con.totallines;
        int c = old_width < con.linewidth ? old_width : con.linewidth;
        Blank();
        // Newest line first, into the last slot and downwards. Going from 78 to 38 columns, the
        // 420 old lines land in slots 861 down to 442, each cut to 38 characters, not wrapped
        // again.
        for (int i = 0; i < n; i++) {
            int from = (((con.current - i) % old_total) + old_total) % old_total;
            int to = con.totallines - 1 - i;
            memcpy(con.text + to * con.linewidth, old_text.data() + from * old_width, static_cast<size_t>(c));
            con.colours[to] = old_colours[from];
        }
        // Notify times are found by line number, and the lines are about to be renumbered.
        Con_ClearNotify();
    }
    // Matches the copy above: the newest line sits in the last slot, so its number must be
    // totallines - 1.
    con.current = con.display = con.totallines - 1;
    Key_ClearTyping();
}

void Con_Init()
{
    // No real width equals -1, so Con_CheckResize cannot return early and sets up the ring.
    con.linewidth = -1;
    Con_CheckResize();
    Com_Printf("Console initialized.\n");
    con_notifytime = Cvar_Get("con_notifytime", "3", 0);

    static const struct {
        const char *name;
        xcommand_t  function;
    } commands[] = {
        {"toggleconsole", Con_ToggleConsole_f},
        {"togglechat", Con_ToggleChat_f},
        {"messagemode", Con_MessageMode_f},
        {"messagemode2", Con_MessageMode2_f},
        {"clear", Con_Clear_f},
        {"condump", Con_Dump_f},
        {"conchars", Con_Chars_f},
    };
    for (const auto &c : commands)
        Cmd_AddCommand(c.name, c.function);
    Cvar_Get("con_alpha", "0.7", CVAR_ARCHIVE);
    nextserver = Cvar_Get("nextserver", "", 0);
    // Until this is set, Con_Print drops what it is given.
    con.initialized = true;
}

void Con_Linefeed()
{
    con.x = 0;
    // The view follows new text only while it stands at the bottom; scrolled back, it stays on the
    // same line.
    if (con.display == con.current)
        con.display++;
    con.current++;
    // The slot still holds the ring's oldest line, which is lost here.
    memset(LineText(con.current), ' ', static_cast<size_t>(con.linewidth));
}

void Con_Print(const char *text)
{
    if (!con.initialized || !text)
        return;
    uint32_t colour = Con_PaletteColour(con_text_colour);
    bool     word_start = true;
    for (; *text; text++) {
        char c = *text;
        // Measured where a word starts only: measured again inside a word
        // as long as the line, the rest would move on mid-word.
        if (word_start) {
            // With 78 columns and con.x at 75, a five-letter word would end at 80 and moves to a
            // new line; at 73 it just fits. A word that fills a whole line or more is not moved,
            // but broken at the edge. Characters above 127 are negative here and count as breaks.
            int l = 0;
            while (l<con.linewidth &&static_cast<signed char>(text[l])> ' ')
                l++;
            if (l != con.linewidth && con.x + l > con.linewidth)
                con.x = 0;
        }
        word_start = static_cast<signed char>(c) <= ' ';

        // Steps back one line so that the Con_Linefeed below returns to the same number and blanks
        // it. The old text thus stays visible until something replaces it.
        if (cr_pending) {
            con.current--;
            cr_pending = false;
        }
        // A line is started only when a character needs it, so a closing "\n" leaves no empty row
        // at the bottom, while "\n\n" does give a blank line.
        if (!con.x) {
            Con_Linefeed();
            if (con.current >= 0)
                con.times[con.current % CON_NUM_TIMES] = static_cast<float>(cls.realtime);
        }
        switch (c) {
        case '\n':
            con.x = 0;
            break;
        case '\r':
            con.x = 0;
            cr_pending = true;
            break;
        default:
            LineText(con.current)[con.x] = c;
            // One colour per line: the last text printed on a line recolours all of it.
            con.colours[Slot(con.current)] = colour;
            if (++con.x >= con.linewidth)
                con.x = 0;
            break;
        }
    }
}

bool Con_ScrollKey(int key)
{
    switch (key) {
    case K_PGUP:
        con.display -= 2;
        return true;
    case K_PGDN:
        con.display += 2;
        if (con.display > con.current)
            con.display = con.current;
        return true;
    case K_HOME:
        // Leaves the ten oldest lines in view, from current - totallines + 10 down to current -
        // totallines + 1.
        con.display = con.current - con.totallines + 10;
        return true;
    case K_END:
        con.display = con.current;
        return true;
    default:
        return false;
    }
}

void Con_DrawInput()
{
    if (cls.key_dest == key_menu)
        return;
    if (cls.key_dest != key_console && !(cls.key_dest == key_game && cls.state != ca_active))
        return;
    char *text = key_lines[edit_line];
    int   pos = key_linepos < 1 ? 1 : key_linepos > 255 ? 255 : key_linepos;
    text[pos] = CursorChar();
    // Spaces overwrite the terminator's place and beyond, so drawing is bounded by the count and
    // not by a zero. Both loop and cursor stay inside the 256 bytes since the width is at most
    // 255.
    for (int i = pos + 1; i < con.linewidth; i++)
        text[i] = ' ';
    // Shows the end of a long line: at width 78 and position 100 it starts at 23, which puts the
    // cursor in the last column.
    const char *start = pos >= con.linewidth ? text + pos - con.linewidth + 1 : text;
    DrawString(8, con.vislines - 16, start, Con_PaletteColour(7), static_cast<unsigned>(con.linewidth));
    // Takes the cursor out again, so that it never becomes part of the typed command.
    text[pos] = 0;
}

void Con_DrawNotify()
{
    int y = 0;
    for (int i = con.current - (CON_NUM_TIMES - 1); i <= con.current; i++) {
        if (i < 0)
            continue;
        int t = static_cast<int>(con.times[i % CON_NUM_TIMES]);
        // Skipped lines do not advance y, so those still fresh close up at the top of the screen.
        // The default of 3 means 3000 ms.
        if (!t || static_cast<float>(cls.realtime - t) > con_notifytime->value * 1000)
            continue;
        DrawString(8, y, LineText(i), con.colours[Slot(i)], static_cast<unsigned>(con.linewidth));
        y += 8;
    }

    if (cls.key_dest == key_message) {
        int         colour = PaletteIndex(chat_team ? colour_teamchat : colour_chat);
        const char *label = chat_team ? "say_team:" : "say:";
        int         x = chat_team ? 88 : 40;
        int         s = chat_team ? 11 : 5;
        DrawString(8, y, label, Con_PaletteColour(colour));
        // Columns after the label, less one for the cursor. At 640 pixels "say:" leaves 80 - 6 =
        // 74, and longer text loses its beginning, not its end.
        int         room = (viddef.width >> 3) - (s + 1);
        size_t      len = strlen(chat_buffer);
        const char *shown = chat_buffer;
        if (room < 0)
            room = 0;
        if (len > static_cast<size_t>(room))
            shown += len - static_cast<size_t>(room);
        std::string line = shown;
        line += CursorChar();
        DrawString(x, y, line.c_str(), Con_PaletteColour(colour));
        y += 8;
    }
    if (y) {
        SCR_AddDirtyPoint(0, 0);
        SCR_AddDirtyPoint(viddef.width - 1, y);
    }
}

void Con_DrawConsole(float fraction)
{
    bool black = false;
    if (!developer || !developer->value) {
        // While nextserver is set, and for five frames after, the screen is black, which hides the
        // gap between two servers' scenes; a nonzero developer turns this off.
        if (nextserver && nextserver->string[0]) {
            black_frames = 5;
            black = true;
        } else if (black_frames > 0) {
            black_frames--;
            black = true;
        }
    }
    if (black) {
        re.Draw_Fill(0, 0, viddef.width, viddef.height, 0, 0, 0);
        return;
    }

    // The picture is placed in 640 by 480 units and the text in real pixels. With fraction 0.5 on
    // a 960-pixel-high screen, lines is 240, the picture starts at -240 and h is 480.
    int lines = static_cast<int>(fraction * 480);
    if (lines < 1)
        return;
    if (lines > 480)
        lines = 480;
    re.Draw_StretchPic(0, lines - 480, 640, 480, "misc/conback.m8", 1.0f, true);

    int h = lines * viddef.height / 480;
    SCR_AddDirtyPoint(0, 0);
    SCR_AddDirtyPoint(viddef.width - 1, h - 1);

    char version[64];
    snprintf(version, sizeof(version), "Nightveil: %s", CON_VERSION);
    DrawString(viddef.width - 8 * static_cast<int>(strlen(version)) - 8, h - 12, version, Con_PaletteColour(24));

    // Con_DrawInput places its line from this, so it must be set before the call below.
    con.vislines = h;
    int rows = (h - 8) >> 3;
    int y = h - 24;
    // The caret line takes the lowest text row, so the text moves up by one and has one row fewer.
    if (con.display != con.current) {
        DrawString(8, y, ScrollbackMarker(), Con_PaletteColour(7), static_cast<unsigned>(con.linewidth));
        rows--;
        y = h - 32;
    }
    // Stops at lines already overwritten in the ring, which would show newer text under an old
    // number.
    for (int row = 0, line = con.display; row < rows && line >= 0 && con.current - line < con.totallines;
         row++, line--, y -= 8)
        DrawString(8, y, LineText(line), con.colours[Slot(line)], static_cast<unsigned>(con.linewidth));

    Con_DrawInput();
}
