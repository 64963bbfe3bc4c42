// Menu items: the list a page holds, moving its cursor, and the drawing and
// keys of each item kind. Labels and texts are copied into fixed buffers
// before drawing, so a long variable text is cut, never overrun.
#include "cl_local.h"
#include "console.h"
#include "menu.h"

#include <cmath>
#include <cstring>

namespace {

// Draws the rows of a menu page and carries out what keys do to them. Menu_InitItem fills a
// record, Menu_AddItem puts it on a page and Menu_Center places the page once its rows are in.
// Menu_Draw then picks a drawing function by the item's kind, and Menu_SelectItem, Menu_SlideItem
// and Field_Key change the item or call its callback. The slider, field and spin records begin
// with the common record, so a page holds one pointer type and the kind decides the cast. Renderer
// functions are tested before use, so without them nothing is drawn and widths are 0.
uint32_t SmallColour() { return static_cast<uint32_t>(static_cast<int>(M_GetMenuAlpha() * 255)) << 24 | 0xFFFFFF; }

int BigWidth(const char *text) { return re.BF_Strlen ? re.BF_Strlen(text) : 0; }

// A text wider than its half of the page starts at the screen's edge: the
// font skips a glyph that begins off the screen, and all that follow it.
int OnScreenX(int x) { return x < 0 ? 0 : x; }

void DrawCentred(int y, const char *text, bool selected)
{
    Draw_MenuString(OnScreenX(M_GetMenuX(BigWidth(text))), y, text, M_GetMenuAlpha(), selected);
}

// A two-sided item is split at its first line feed: the first part goes on this side of the page,
// the second on the other. Each part is measured by itself, since item->width covers the label as
// a whole. The side is flipped back at the end so that the next item starts where this one did.
void Action_Draw_BF(menuitem_s *item, int y, bool selected)
{
    char        label[64];
    const char *name = item->name ? item->name : "";
    Q_strncpyz(label, name, sizeof(label));
    char *brk = (item->flags & MIF_TWO_SIDED) ? strchr(label, '\n') : nullptr;
    if (!brk) {
        Draw_MenuString(OnScreenX(M_GetMenuX(item->width)), y, label, M_GetMenuAlpha(), selected);
        return;
    }
    *brk = 0;
    DrawCentred(y, label, selected);
    m_display_menudepth ^= 1;
    // the second part keeps the first part's font
    char rest[64];
    rest[0] = label[0] == 2 || label[0] == 3 ? label[0] : 2;
    Q_strncpyz(rest + 1, brk + 1, 63);
    DrawCentred(y, rest, selected);
    m_display_menudepth ^= 1;
}

// The track is ten 8-pixel cells with an end piece on each side. The knob travels 72 pixels, not
// 80, so that its own cell stays on the track: at half range it is drawn 36 pixels in.
void Slider_DrawItem(slideritem_s *s, int y, bool selected)
{
    Draw_MenuString(M_GetMenuX(s->generic.width), y, s->generic.name ? s->generic.name : "", M_GetMenuAlpha(),
                    selected);
    if (!re.Draw_Char || viddef.width <= 0)
        return;
    // The 80-pixel track is turned into 640-wide units for centring, then the result back into
    // pixels: 80 units at a width of 640, 40 at 1280.
    int      x = M_RealX(M_GetMenuX(51200 / viddef.width));
    int      by = M_RealY(y + 10);
    uint32_t c = SmallColour();
    // Equal or reversed limits give 0 instead of a division by zero, and a value outside its
    // limits is held to 0..1.
    float    range = s->maxvalue > s->minvalue ? (s->curvalue - s->minvalue) / (s->maxvalue - s->minvalue) : 0;
    s->range = range < 0 ? 0 : range > 1 ? 1 : range;
    re.Draw_Char(x - 8, by, 15, c);
    for (int i = 0; i < 10; i++)
        re.Draw_Char(x + 8 * i, by, 1, c);
    re.Draw_Char(x + 80, by, 2, c);
    re.Draw_Char(x + static_cast<int>(s->range * 72), by, 3, c);
}

// An inline item puts label and choice on one line. Otherwise the choice stands 20 units below the
// label, and what follows a line feed in it another 20 below. curvalue must be an index within
// itemnames or that of its closing null, which draws as empty.
void Spin_DrawItem(spinitem_s *s, int y, bool selected)
{
    const char *choice = s->itemnames && s->itemnames[s->curvalue] ? s->itemnames[s->curvalue] : "";
    char        text[64];
    if (s->generic.flags & MIF_INLINE) {
        snprintf(text, sizeof(text), "%s : %s", s->generic.name ? s->generic.name : "", choice);
        DrawCentred(y, text, selected);
        return;
    }
    if (s->generic.name) {
        Draw_MenuString(M_GetMenuX(s->generic.width), y, s->generic.name, M_GetMenuAlpha(), selected);
        y += 20;
    }
    Q_strncpyz(text, choice, sizeof(text));
    char *brk = strchr(text, '\n');
    if (brk)
        *brk = 0;
    DrawCentred(y, text, selected);
    if (brk)
        DrawCentred(y + 20, brk + 1, selected);
}

// A row of a key page: the label on this side, its keys on the other.
void KeyBind_Draw(menuitem_s *item, int y, bool selected)
{
    int keys[2];
    M_FindKeysForCommand(item->index, keys);
    char text[64];
    if (keys[0] < 0) {
        Q_strncpyz(text, "???", sizeof(text));
    } else if (keys[1] < 0) {
        Q_strncpyz(text, Key_KeynumToString(keys[0]), sizeof(text));
    } else {
        // One-letter names share one buffer: the first is copied out before
        // the second is asked for.
        char first[32];
        Q_strncpyz(first, Key_KeynumToString(keys[0]), sizeof(first));
        snprintf(text, sizeof(text), "%c%s or %s", 2, first, Key_KeynumToString(keys[1]));
    }
    DrawCentred(y, item->name ? item->name : "", selected);
    m_display_menudepth ^= 1;
    float alpha = M_GetMenuAlpha();
    // While a key is awaited the row pulses: the absolute cosine takes about 628 milliseconds from
    // one peak to the next.
    if (selected && bind_grab)
        alpha *= std::fabs(std::cos(static_cast<float>(Sys_Milliseconds()) * 0.005f));
    Draw_MenuString(M_GetMenuX(BigWidth(text)), y, text, alpha, selected);
    m_display_menudepth ^= 1;
}

// The skin's icon above its choice, in virtual-screen units.
void Skin_DrawPicture(menuitem_s *item, int y)
{
    (void)item;
    if (!re.Draw_StretchPic)
        return;
    // The picture follows "skin_temp", the choice being browsed, so it changes before the skin
    // itself is set. A path that doesn't fit is not drawn, rather than asked for cut short.
    char name[MAX_QPATH];
    if (snprintf(name, sizeof(name), "/%s/%s_i.m8", Cvar_VariableString("playerdir"),
                 Cvar_VariableString("skin_temp")) >= static_cast<int>(sizeof(name)))
        return;
    re.Draw_StretchPic(M_GetMenuX(64), y - 160, 64, 128, name, M_GetMenuAlpha(), true);
}

// Draws a frame of visible_length cells, the part of the text that fits in it, and the cursor. The
// frame's upper and lower glyphs sit 4 pixels above and below the text's row.
void Field_Draw(fielditem_s *f, int y, bool selected)
{
    if (f->generic.name) {
        Draw_MenuString(M_GetMenuX(f->generic.width), y, f->generic.name, M_GetMenuAlpha(), selected);
        y += 20;
    }
    if (!re.Draw_Char || viddef.width <= 0)
        return;
    int      n = f->visible_length;
    int      x = M_RealX(M_GetMenuX(n * 5120 / viddef.width));
    int      ry = M_RealY(y - 8);
    uint32_t c = SmallColour();
    re.Draw_Char(x - 8, ry - 4, 18, c);
    re.Draw_Char(x - 8, ry + 4, 24, c);
    re.Draw_Char(x + 8 * n, ry - 4, 20, c);
    re.Draw_Char(x + 8 * n, ry + 4, 26, c);
    for (int i = 0; i < n; i++) {
        re.Draw_Char(x + 8 * i, ry - 4, 19, c);
        re.Draw_Char(x + 8 * i, ry + 4, 25, c);
    }
    char text[128];
    // The offset is held within the string so that the copy never starts past the terminator; n +
    // 1 bytes then leave room for n characters.
    int  offset = std::min(std::max(f->visible_offset, 0), static_cast<int>(strlen(f->buffer)));
    Q_strncpyz(text, f->buffer + offset, std::min(static_cast<int>(sizeof(text)), n + 1));
    DrawString(x, ry, text, Con_PaletteColour(27));
    if (selected) {
        // The cursor stands at the end of the text, so once the text has scrolled its place is
        // just after the last visible cell. It blinks by changing glyph every 250 milliseconds.
        int p = f->visible_offset ? n : f->cursor;
        re.Draw_Char(x + 8 * p, ry, (Sys_Milliseconds() / 250) & 1 ? 11 : ' ', c);
    }
}

}  // namespace

// Turns 640 x 480 units into pixels, cutting fractions: x 320 on a screen 1280 wide is 640.
int M_RealX(int x) { return x * viddef.width / 640; }
int M_RealY(int y) { return y * viddef.height / 480; }

// A selected text is drawn three times, each pass a pixel further right and up and stronger than
// the last. The full-strength pass comes last so that it lies on top.
void Draw_MenuString(int x, int y, const char *text, float alpha, bool selected)
{
    if (!re.Draw_BigFont)
        return;
    if (!selected) {
        re.Draw_BigFont(x, y, text, alpha * 0.6f);
        return;
    }
    re.Draw_BigFont(x, y, text, alpha * 0.2f);
    re.Draw_BigFont(x + 1, y - 1, text, alpha * 0.5f);
    re.Draw_BigFont(x + 2, y - 2, text, alpha);
}

// The label is formatted before it is measured, and its pointer is kept, so the buffer must live
// as long as the item. Parent and index are reset here: Menu_AddItem sets the parent, and a caller
// that needs an index sets it after this call.
void Menu_InitItem(menuitem_s *item, int kind, int y, char *label, const char *var, unsigned flags,
                   void (*callback)(menuitem_s *))
{
    if (var && label)
        M_FormatLabel(label, 2, var);
    item->kind = kind;
    item->y = y;
    item->name = label;
    item->width = label ? BigWidth(label) : 0;
    item->parent = nullptr;
    item->index = 0;
    item->flags = flags;
    item->callback = callback;
}

// A page that is full drops the item, whose parent then stays unset. Openers set count to 0 before
// they add their rows again.
void Menu_AddItem(menupage_s *page, menuitem_s *item)
{
    if (page->count >= MAX_MENU_ITEMS)
        return;
    page->items[page->count++] = item;
    item->parent = page;
}

// Only the last item's y counts, so the lowest row has to be added last. With a last row at 60 the
// page starts at (470 - 60) / 2 = 205.
void Menu_Center(menupage_s *page)
{
    int last = page->count ? page->items[page->count - 1]->y : 0;
    page->y = (470 - last) / 2;
}

menuitem_s *Menu_ItemAtCursor(menupage_s *page)
{
    if (page->cursor < 0 || page->cursor >= page->count)
        return nullptr;
    return page->items[page->cursor];
}

// The caller moves the cursor first and this brings it back into range by wrapping: on three
// items, 3 becomes 0 and -1 becomes 2.
void Menu_AdjustCursor(menupage_s *page, int direction)
{
    if (page->count <= 0) {
        page->cursor = 0;
        return;
    }
    if (page->cursor >= page->count)
        page->cursor = 0;
    else if (page->cursor < 0)
        page->cursor = page->count - 1;
    (void)direction;  // every item can hold the cursor
}

// Tells whether the key was used up. An action counts as used even without a callback; a field
// without one, and the other kinds, answer false so that the caller can go on with the key.
bool Menu_SelectItem(menupage_s *page)
{
    menuitem_s *item = Menu_ItemAtCursor(page);
    if (!item)
        return false;
    if (item->kind == MIK_FIELD || item->kind == MIK_ACTION) {
        if (!item->callback)
            return item->kind == MIK_ACTION;
        item->callback(item);
        return true;
    }
    return false;
}

// A slider moves by one unit per step within its limits. A spin stops at 0 and at the last name:
// with two names, a step from 1 lands on the null and is taken back to 1. The callback runs even
// when the value stayed the same.
void Menu_SlideItem(menupage_s *page, int direction)
{
    menuitem_s *item = Menu_ItemAtCursor(page);
    if (!item)
        return;
    if (item->kind == MIK_SLIDER) {
        auto *s = reinterpret_cast<slideritem_s *>(item);
        s->curvalue = std::min(std::max(s->curvalue + static_cast<float>(direction), s->minvalue), s->maxvalue);
    } else if (item->kind == MIK_SPIN || item->kind == MIK_SKIN) {
        auto *s = reinterpret_cast<spinitem_s *>(item);
        s->curvalue = std::max(s->curvalue + direction, 0);
        if (s->itemnames && !s->itemnames[s->curvalue] && s->curvalue > 0)
            s->curvalue--;
    } else {
        return;
    }
    if (item->callback)
        item->callback(item);
}

void Menu_Draw(menupage_s *page)
{
    for (int i = 0; i < page->count; i++) {
        menuitem_s *item = page->items[i];
        int         y = page->y + item->y;
        bool        selected = i == page->cursor;
        switch (item->kind) {
        case MIK_SLIDER:
            Slider_DrawItem(reinterpret_cast<slideritem_s *>(item), y, selected);
            break;
        case MIK_FIELD:
            Field_Draw(reinterpret_cast<fielditem_s *>(item), y, selected);
            break;
        case MIK_SKIN:
            Skin_DrawPicture(item, y);
            Spin_DrawItem(reinterpret_cast<spinitem_s *>(item), y, selected);
            break;
        case MIK_SPIN:
            Spin_DrawItem(reinterpret_cast<spinitem_s *>(item), y, selected);
            break;
        case MIK_KEYBIND:
            KeyBind_Draw(item, y, selected);
            break;
        default:
            Action_Draw_BF(item, y, selected);
            break;
        }
    }
}

// Returns true when the field has used the key; false leaves it to the page.
bool Field_Key(fielditem_s *f, int key)
{
    static const struct {
        int  key;
        char c;
    } keypad[] = {{K_KP_HOME, '7'},  {K_KP_UPARROW, '8'},    {K_KP_PGUP, '9'}, {K_KP_LEFTARROW, '4'},
                  {K_KP_5, '5'},     {K_KP_RIGHTARROW, '6'}, {K_KP_END, '1'},  {K_KP_DOWNARROW, '2'},
                  {K_KP_PGDN, '3'},  {K_KP_INS, '0'},        {K_KP_DEL, '.'},  {K_KP_SLASH, '/'},
                  {K_KP_MINUS, '-'}, {K_KP_PLUS, '+'}};
    // Keypad keys become characters before the range test below, which turns away codes above 127.
    for (const auto &k : keypad)
        if (key == k.key)
            key = k.c;
    if (key > 127 || key == K_TAB || key == K_ENTER || key == K_ESCAPE)
        return false;
    // The length counts the terminator, so a limit of 20 lets 19 characters in; it is also held to
    // the buffer's size.
    const int limit = std::min(std::max(f->length, 1), static_cast<int>(sizeof(f->buffer)));
    if ((key == 'v' || key == 'V') && keydown[K_CTRL]) {
        char *clip = Sys_GetClipboardData();
        if (clip) {
            // The pasted text ends at its first line break or backspace. It replaces the whole
            // field, and the view scrolls to its end.
            clip[strcspn(clip, "\r\n\b")] = 0;
            Q_strncpyz(f->buffer, clip, limit);
            free(clip);
            f->cursor = static_cast<int>(strlen(f->buffer));
            f->visible_offset = std::max(f->cursor - f->visible_length, 0);
        }
        return true;
    }
    if (key == K_BACKSPACE) {
        // Erasing works at the end of the text, where the cursor stays. A scrolled view moves back
        // with it, so its last cell stays filled.
        if (f->cursor > 0) {
            f->buffer[--f->cursor] = 0;
            if (f->visible_offset)
                f->visible_offset--;
        }
        return true;
    }
    if ((f->generic.flags & MIF_DIGITS_ONLY) && (key < '0' || key > '9'))
        return false;
    // A full field still uses up the key. With 4 visible cells the fifth character raises the
    // offset to 1, which hides the first.
    if (f->cursor < limit - 1) {
        f->buffer[f->cursor++] = static_cast<char>(key);
        f->buffer[f->cursor] = 0;
        if (f->cursor > f->visible_length)
            f->visible_offset++;
    }
    return true;
}
