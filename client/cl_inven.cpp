// The inventory as the server sends it (whole, and as changes inside each
// snapshot's player state) and the chat-ignore list by player slot. Item
// indexes are bytes, so they always fit the 256 counts; slot numbers and
// names typed at the console are checked before they index anything.
#include "cl_local.h"

#include <cctype>
#include <cstdlib>

namespace {

qboolean ignore_array[MAX_CLIENTS];

bool SlotActive(int slot) { return cl.configstrings[CS_PLAYERSKINS + slot][0] != 0; }

// "ignore" and "unignore" take one word: a slot number or a player name.
void IgnoreCommand(bool flag)
{
    if (Cmd_Argc() != 2) {
        Com_Printf("ignore <client name> or <client id number>\n");
        return;
    }
    CL_ignore(Cmd_Argv(1), flag);
}

}  // namespace

void CL_ParseInventory()
{
    int counts[MAX_ITEMS];
    for (int &c : counts)
        c = MSG_ReadShort(&net_message);
    if (net_message.read_pos > net_message.cur_size)
        return;  // cut short: the parser reports the message, the old counts stay
    for (int i = 0; i < MAX_ITEMS; i++)
        cl.inventory[i] = counts[i];
}

void CL_UpdateInventory(const playerstate_s &ps)
{
    for (int i = 0; i < ps.inventory_change_count; i++)
        cl.inventory[ps.inventory_change_index[i]] = ps.inventory_change_value[i];
}

void CL_clear_ignore_array()
{
    for (qboolean &f : ignore_array)
        f = false;
}

bool CL_IsIgnored(int slot) { return slot >= 0 && slot < MAX_CLIENTS && ignore_array[slot]; }

void CL_IgnoreSlotChanged(int slot)
{
    if (slot >= 0 && slot < MAX_CLIENTS && !SlotActive(slot))
        ignore_array[slot] = false;
}

void CL_ignore(const char *text, bool flag)
{
    int slot = -1;
    if (isdigit(static_cast<unsigned char>(text[0]))) {
        long v = strtol(text, nullptr, 10);
        if (v < 0 || v >= MAX_CLIENTS) {
            Com_Printf("Bad client slot: %li\n", v);
            return;
        }
        slot = static_cast<int>(v);
        if (!SlotActive(slot)) {
            Com_Printf("Client %i is not active\n", slot);
            return;
        }
    } else {
        for (int i = 0; i < MAX_CLIENTS; i++)
            if (SlotActive(i) && !Q_stricmp(text, cl.clientinfo[i].name))
                slot = i;
        if (slot < 0) {
            Com_Printf("Userid %s is not on the server\n", text);
            return;
        }
    }
    ignore_array[slot] = flag;
    if (flag)
        Com_Printf("Client %i named %s is now ignored\n", slot, cl.clientinfo[slot].name);
    else
        Com_Printf("Client %i named %s is now free to message you\n", slot, cl.clientinfo[slot].name);
}

void CL_ignore_add_f() { IgnoreCommand(true); }

void CL_ignore_remove_f() { IgnoreCommand(false); }

void CL_ignore_list_f()
{
    bool any = false;
    for (int i = 0; i < MAX_CLIENTS; i++) {
        if (!ignore_array[i])
            continue;
        if (!SlotActive(i)) {
            ignore_array[i] = false;  // the player left
            continue;
        }
        Com_Printf("Client id %i named %s is ignored.\n", i, cl.clientinfo[i].name);
        any = true;
    }
    if (!any)
        Com_Printf("No one is Ignored\n");
}
