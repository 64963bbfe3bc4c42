// The console: the scroll-back ring that everything printed lands in, its
// notify lines, the dropped-down and notify drawing, and the 8-pixel string
// drawer the screen, HUD and menus share. Draws only through `re`; main
// thread only.
#pragma once

#include "qcommon/q_shared.h"

#include <cstdint>

constexpr int CON_TEXTSIZE = 32768;
constexpr int CON_MAXLINES = 870;  // line colours kept
constexpr int CON_NUM_TIMES = 8;   // notify lines
// The line width is held so that the lines fit the colour table (32768 / 38
// = 862 lines) and the padded input line fits the 256-byte edit line.
constexpr int CON_MIN_WIDTH = 38;
constexpr int CON_MAX_WIDTH = 255;

struct console_s {
    qboolean initialized;
    char     text[CON_TEXTSIZE];
    int      current;  // line being written; only grows
    int      x;        // column of the next character
    int      display;  // bottom line shown
    int      linewidth;
    int      totallines;
    uint32_t colours[CON_MAXLINES];  // per line slot, RGBA bytes
    int      vislines;
    float    times[CON_NUM_TIMES];  // real time each notify line started; 0 none
};

extern console_s con;

// A text palette entry as the renderer takes it; a bad index gives the
// default print colour.
uint32_t Con_PaletteColour(int index);

void Con_Init();
void Con_CheckResize();
void Con_Linefeed();
void Con_ClearNotify();
void Con_DrawConsole(float fraction);
void Con_DrawNotify();
void Con_DrawInput();
// PgUp, PgDn, Home and End move the scroll-back; false for any other key.
bool Con_ScrollKey(int key);
void Con_ToggleChat_f();

// Characters from x rightwards, 8 pixels apart, until the text ends or
// `count` are drawn (0 draws nothing, the largest count has no limit).
void DrawString(int x, int y, const char *text, uint32_t colour, unsigned count = ~0u);

// Empties the console's edit line: only the prompt stays.
void Key_ClearTyping();
