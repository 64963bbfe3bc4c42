// Configstrings: the table of named values every client mirrors, the index
// functions for models, sounds and pictures, and the name tokens that stand
// for the common folders and file endings of model and sound names.
#include "server.h"
#include "qcommon/name_tokens.h"

#include <cstring>

static void SendConfigstring(int index)
{
    if (sv.state == ss_loading)
        return;  // clients get the table with the signon
    SZ_SETPLACE("server/sv_configstrings", __LINE__);
    MSG_WriteByte(&sv.multicast, svc_configstring);
    MSG_WriteShort(&sv.multicast, index);
    MSG_WriteString(&sv.multicast, sv.configstrings[index]);
    SV_Multicast(vec3_origin, MULTICAST_ALL_R);
}

// ---------------------------------------------------------------------------
// Name tokens

void SV_TokeniseString(const char *name, char *out, int outsize, int kind_start)
{
    if (kind_start == CS_SOUNDS)
        NameTokens_Encode(name, out, outsize, NAMETOKEN_SOUND);
    else if (kind_start == CS_MODELS)
        NameTokens_Encode(name, out, outsize, NAMETOKEN_MODEL);
    else
        Q_strncpyz(out, name, outsize);
}

// ---------------------------------------------------------------------------
// Indexes

static int SV_FindIndex(const char *name, int start, int max, qboolean create)
{
    if (!name || !name[0])
        return 0;

    char stored[MAX_CONFIGSTRING_CHARS];
    SV_TokeniseString(name, stored, sizeof(stored), start);

    int i;
    for (i = 1; i < max && sv.configstrings[start + i][0]; i++)
        if (!strcmp(sv.configstrings[start + i], stored))
            return i;

    if (!create)
        return 0;
    if (i == max) {
        if (start == CS_MODELS)
            Com_Error(ERR_DROP, "*Index: overflow (CS_MODELS)");
        if (start == CS_SOUNDS)
            Com_Error(ERR_DROP, "*Index: overflow (CS_SOUNDS)");
        if (start == CS_IMAGES)
            Com_Error(ERR_DROP, "*Index: overflow (CS_IMAGES)");
        Com_Error(ERR_DROP, "*Index: overflow");
    }

    Q_strncpyz(sv.configstrings[start + i], stored, MAX_CONFIGSTRING_CHARS);
    SendConfigstring(start + i);
    return i;
}

static void SV_RemoveIndex(const char *name, int start, int max)
{
    if (!name || !name[0])
        return;
    char stored[MAX_CONFIGSTRING_CHARS];
    SV_TokeniseString(name, stored, sizeof(stored), start);
    for (int i = 1; i < max; i++) {
        if (!strcmp(sv.configstrings[start + i], stored)) {
            sv.configstrings[start + i][0] = 0;
            SendConfigstring(start + i);
            return;
        }
    }
}

int SV_ModelIndex(const char *name) { return SV_FindIndex(name, CS_MODELS, MAX_MODELS, true); }

int SV_SoundIndex(const char *name)
{
    if (!name || !name[0])
        return -1;
    return SV_FindIndex(name, CS_SOUNDS, MAX_SOUNDS, true);
}

int SV_ImageIndex(const char *name) { return SV_FindIndex(name, CS_IMAGES, MAX_IMAGES, true); }

void SV_ModelRemove(const char *name) { SV_RemoveIndex(name, CS_MODELS, MAX_MODELS); }

void SV_SoundRemove(const char *name) { SV_RemoveIndex(name, CS_SOUNDS, MAX_SOUNDS); }

// ---------------------------------------------------------------------------
// Setting slots

void PF_Configstring(int index, const char *val)
{
    if (index < 0 || index >= MAX_CONFIGSTRINGS)
        Com_Error(ERR_DROP, "configstring: bad index %i\n", index);
    if (!val)
        val = "";

    // A long value runs on into the following slots, never past the table.
    // A player's skin slot holds what the player sent: it keeps to its slot.
    int room = (MAX_CONFIGSTRINGS - index) * MAX_CONFIGSTRING_CHARS;
    if (index >= CS_PLAYERSKINS && index < CS_PLAYERSKINS + MAX_CLIENTS)
        room = MAX_CONFIGSTRING_CHARS;
    Q_strncpyz(sv.configstrings[index], val, room);
    SendConfigstring(index);
}

void SV_SetWelcome(const char *text)
{
    if (!text || !text[0])
        return;
    Q_strncpyz(sv.configstrings[CS_WELCOME], text, MAX_CONFIGSTRING_CHARS);
    SendConfigstring(CS_WELCOME);
}

// The player's own sounds are registered first and outlive a level change.
static bool PlayerSound(const char *slot)
{
    byte first = static_cast<byte>(slot[0]);
    return !first || first == 0xF7 || first == 0xF8 || first == 0xF9 || first == 0xFB;
}

void SV_Cleanup_Level()
{
    for (int i = CS_SOUNDS + 1; i < CS_SOUNDS + MAX_SOUNDS; i++)
        if (i > CS_SOUNDS + 3 || !PlayerSound(sv.configstrings[i]))
            sv.configstrings[i][0] = 0;
    for (int i = CS_MODELS + 1; i < CS_MODELS + MAX_MODELS; i++)
        sv.configstrings[i][0] = 0;
}
