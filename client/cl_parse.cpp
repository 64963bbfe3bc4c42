// Reading the server's messages: the dispatcher over every opcode, server
// data with its identity checks, configstrings and their name tokens,
// baselines, sounds, prints and client info. Everything read is the
// server's word: every index is checked before use, texts are copied
// bounded and never used as formats, and stuffed text runs only the few
// commands the protocol needs.
#include "cl_local.h"
#include "qcommon/fx_api.h"
#include "qcommon/msg_effects.h"
#include "qcommon/name_tokens.h"
#include "qcommon/player_api.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Walks net_message one opcode byte at a time and hands each block to a reader that has to consume
// exactly that block's bytes, because a block carries no general length by which the next opcode
// could be found again. The readers share one read position, and several of them simply return
// when the data runs out, since CL_ParseServerMessage tests for that before it takes the next
// opcode. Server data resets the client state, so it must come before the configstrings and
// baselines of its level. While cl.refresh_prepared is false, configstrings are only stored; later
// changes are registered with the renderer and sound system at once.
extern qboolean cl_loaded_player_library;

namespace {

// Indexed directly by opcode for the cl_shownet trace, so the order must follow the svc_
// enumeration. The fixed size makes the compiler refuse surplus names, but a name left out would
// leave a null pointer at the end.
const char *const svc_strings[svc_count] = {
    "svc_bad",
    "svc_layout",
    "svc_inventory",
    "svc_client_effect",
    "svc_nop",
    "svc_disconnect",
    "svc_reconnect",
    "svc_sound",
    "svc_print",
    "svc_gamemsg_print",
    "svc_stufftext",
    "svc_serverdata",
    "svc_configstring",
    "svc_spawnbaseline",
    "svc_centerprint",
    "svc_gamemsg_centerprint",
    "svc_gamemsgvar_centerprint",
    "svc_levelmsg_centerprint",
    "svc_captionprint",
    "svc_obituary",
    "svc_download",
    "svc_playerinfo",
    "svc_packetentities",
    "svc_deltapacketentities",
    "svc_frame",
    "svc_removeentities",
    "svc_changeCDtrack",
    "svc_framenum",
    "svc_demo_client_effect",
    "svc_special_client_effect",
    "svc_gamemsgdual_centerprint",
    "svc_nameprint",
};

// A short name for the one shared message; whatever a reader consumes through it moves the
// position for the readers that follow.
msgbuf_s *const msg = &net_message;

// The second chat level CL_ParsePrint knows, next to PRINT_CHAT; it selects the team chat colour.
constexpr int PRINT_TEAMCHAT = 5;

void SHOWNET(int position, const char *text)
{
    if (cl_shownet->value >= 2)
        Com_Printf("%3i:%s\n", position, text);
}

// Folds a colour variable into 0..31 whatever the user typed: 40 gives 8, and -1 gives 31, because
// the added 32 lifts C++'s negative remainder before the second modulo.
int COLOUR(const cvar_s *var) { return ((static_cast<int>(var->value) % 32) + 32) % 32; }

// True once the position has passed the end. Standing exactly at the end is still a complete
// message, hence the strict comparison.
bool Truncated() { return msg->read_pos > msg->cur_size; }

// Skips bytes of the message, failing like a read past its end.
void Skip(int count) { msg->read_pos += count > 0 ? count : 0; }

// Both a null and an empty name mean a message without a sound, so callers can pass a lookup's
// result straight in.
void PlayMessageSound(const char *wav)
{
    if (wav && wav[0])
        S_StartLocalSound(wav);
}

// ---------------------------------------------------------------------------
// Stuffed text

bool PlainToken(const std::string &t)
{
    // An empty word is not plain, which makes Rebuild write it as a pair of quotes instead of
    // losing it and shifting the words after it.
    if (t.empty())
        return false;
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char may
    // hold for bytes above 127.
    for (unsigned char c : t)
        if (!isalnum(c) && !strchr("_.-+", c))
            return false;
    return true;
}

// Accepts an optional minus sign and decimal digits. Only the shape is tested, not the range:
// eleven characters leave room for "-2147483648", but "99999999999" passes too.
bool NumberWord(const std::string &t)
{
    if (t.empty() || t.size() > 11)
        return false;
    // Starts after the sign, and a lone "-" is then caught because no digit remains.
    size_t i = t[0] == '-' ? 1 : 0;
    if (i == t.size())
        return false;
    for (; i < t.size(); i++)
        if (!isdigit(static_cast<unsigned char>(t[i])))
            return false;
    return true;
}

// The command itself is words[0], so one word means no arguments. CL_StuffText has already skipped
// empty lines when a rule is asked.
bool NoArguments(const std::vector<std::string> &words) { return words.size() == 1; }

// Takes the command alone or with one number after it, so "precache" and "precache 7" pass, while
// "precache x" and "precache 7 8" do not.
bool SpawnCountArgument(const std::vector<std::string> &words)
{
    return words.size() == 1 || (words.size() == 2 && NumberWord(words[1]));
}

// Needs something after the command, since a bare "cmd" would have nothing to forward.
bool ForwardedWords(const std::vector<std::string> &words) { return words.size() >= 2; }

// The commands the server's own texts use; nothing else a server says runs.
struct stuffrule_s {
    // Compared with the first word exactly, case included.
    const char *command;
    // Gets all the words, the command among them, and answers whether the line may run.
    bool (*arguments_ok)(const std::vector<std::string> &words);
};

const stuffrule_s stuff_rules[] = {
    {"cmd", ForwardedWords},  // the signon steps, sent back to the server
    {"precache", SpawnCountArgument},
    {"changing", NoArguments},
    {"reconnect", NoArguments},
};

// Splits as the command buffer does: at a newline, or a semicolon outside quotes.
std::vector<std::string> CommandLines(const char *text)
{
    // Only separators are consumed and quotes stay in the text for Words to interpret. For
    // example, precache 7;cmd "a;b" becomes two lines, the second still holding its inner
    // semicolon.
    std::vector<std::string> lines;
    std::string              line;
    int                      quotes = 0;
    for (const char *p = text; *p; p++) {
        if (*p == '"')
            quotes++;
        // An odd count of quotes so far means the position is inside a quoted string, where a
        // semicolon is ordinary text. A newline splits regardless.
        if (*p == '\n' || (*p == ';' && !(quotes & 1))) {
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += *p;
    }
    // The remainder is added even when empty, so text ending in a newline yields one empty last
    // line; CL_StuffText passes over it.
    lines.push_back(line);
    return lines;
}

std::vector<std::string> Words(const std::string &line)
{
    std::vector<std::string> words;
    const char              *p = line.c_str();
    while (p) {
        const char *token = COM_Parse(&p);
        // COM_Parse sets the pointer to null when no token is left. The test comes before the
        // token is stored, so the end of the line adds no empty word, whereas a quoted empty
        // string does count as one.
        if (!p)
            break;
        words.emplace_back(token);
    }
    return words;
}

// A command rebuilt from its words, so that the command buffer reads back
// the same words: nothing in it is expanded or split again.
bool Rebuild(const std::vector<std::string> &words, std::string *out)
{
    out->clear();
    for (const std::string &w : words) {
        // The command buffer's quoting has no escape, so a word with a quote inside could not be
        // written so that it reads back as the same word; the whole command fails.
        if (w.find('"') != std::string::npos)
            return false;
        if (!out->empty())
            *out += ' ';
        *out += PlainToken(w) ? w : "\"" + w + "\"";
    }
    *out += '\n';
    // The newline just added ends the command, so that texts queued one after another stay
    // separate. The words cmd, say and "a b" come out as: cmd say "a b".
    return true;
}

// ---------------------------------------------------------------------------
// Server data

void CL_ParseServerData()
{
    Com_DPrintf("Serverdata packet received.\n");
    // Clears the old level's state before anything is read, so the fields stored below survive.
    // The numbered checks further down rely on Com_Error with ERR_DROP not returning.
    CL_ClearState();
    cls.state = ca_connected;

    int protocol = MSG_ReadLong(msg);
    cls.server_protocol = protocol;
    // Checked before the remaining fields are read, because another protocol may lay them out
    // differently.
    if (protocol != CL_PROTOCOL_VERSION)
        Com_Error(ERR_DROP, "Server protocol version %i, not %i", protocol, CL_PROTOCOL_VERSION);

    cl.servercount = MSG_ReadLong(msg);
    cl.attractloop = MSG_ReadByte(msg) > 0;
    // The strings are held in std::string objects, so they stay unchanged through the reads and
    // calls that follow.
    std::string gamedir = MSG_ReadString(msg);
    // The server writes its deathmatch flag here; the download walk is asked
    // for by the user's own variable, never by a byte of the server's.
    cl.server_deathmatch = MSG_ReadByte(msg) > 0;
    std::string server_fx = MSG_ReadString(msg);
    int         playernum = MSG_ReadShort(msg);
    std::string levelname = MSG_ReadString(msg);
    // One test after the last field covers all the reads above; the folder, player number and
    // level name are not used before it.
    if (Truncated())
        Com_Error(ERR_DROP, "CL_ParseServerData: server data cut short");
    // An empty folder is allowed and simply leaves cl.gamedir empty; any other must be a bare
    // name, since it goes into the game variable.
    if (!gamedir.empty() && !CL_BareName(gamedir.c_str()))
        Com_Error(ERR_DROP, "CL_ParseServerData: bad game folder");
    // -1 is a legal value here: it announces a cinematic instead of a player slot.
    if (playernum < -1 || playernum >= MAX_CLIENTS)
        Com_Error(ERR_DROP, "CL_ParseServerData: bad player number %i", playernum);

    Q_strncpyz(cl.gamedir, gamedir.c_str(), sizeof(cl.gamedir));
    // The variable is set only when the value differs, so a reconnect to the same game does not
    // set it again.
    if (strcmp(cl.gamedir, Cvar_VariableString("game")))
        Cvar_Set("game", cl.gamedir);

    cvar_s *fx_dll = Cvar_Get("cl_fx_dll", nullptr, 0);
    if (!fx_dll)
        Com_Error(ERR_FATAL, "Cvar cl_fx_dll is 0x0\n");
    Com_Printf("Client FX DLL name: %s\n", fx_dll->string);
    CL_Loadfx(fx_dll->string);
    const char *client_fx = fxe.client_string ? fxe.client_string : "";
    Com_Printf("Client FX DLL id:   %s\n", client_fx);
    // Holds the id of the library just loaded on this side, or an empty string when the library
    // gives none.
    Q_strncpyz(server_side_client_string, client_fx, sizeof(server_side_client_string));
    if (!CL_SameEffectsLibrary(server_fx.c_str())) {
        Com_Printf("ERROR: Client effects on Server different from Client\nServer: \"%s\"\nClient: \"%s\"\n",
                   server_fx.c_str(), client_fx);
        Com_Error(ERR_DROP, "Dropping Connect.\n");
    }

    // A filled item list shows that a player library is already in place; then it is neither
    // loaded again nor marked as loaded by the client.
    if (!pxe.p_itemlist) {
        P_Load(Cvar_VariableString("player_dll"));
        cl_loaded_player_library = true;
    }

    cl.playernum = playernum;
    // For a cinematic the level name is the name of what to play, and no level is prepared.
    if (playernum == -1) {
        SCR_PlayCinematic(levelname.c_str());
        return;
    }
    Com_Printf("\n%s\n\n", levelname.c_str());
    // From here on CL_ParseConfigString stores names without registering them, until the level's
    // media has been prepared.
    cl.refresh_prepared = false;
}

// ---------------------------------------------------------------------------
// Configstrings

void CL_ParseClientinfo(int slot)
{
    // The slot indexes both the client info and the configstring table, so an outside value is
    // ignored before either is touched.
    if (slot < 0 || slot >= MAX_CLIENTS)
        return;
    CL_LoadClientinfo(&cl.clientinfo[slot], cl.configstrings[CS_PLAYERSKINS + slot], slot);
}

void CL_ParseConfigString()
{
    // Both fields are read before the index is judged; a read past the end gives -1 here, which
    // the range test refuses.
    int         index = MSG_ReadShort(msg);
    const char *s = MSG_ReadString(msg);
    if (index < 0 || index >= MAX_CONFIGSTRINGS)
        Com_Error(ERR_DROP, "configstring > MAX_CONFIGSTRINGS");

    // The general slots may run on into the next ones, as the status bar
    // does, but never past the table; a name stays in its own slot.
    int room = index < CS_MODELS ? (MAX_CONFIGSTRINGS - index) * MAX_CONFIGSTRING_CHARS : MAX_CONFIGSTRING_CHARS;
    // The text must be in the table before the branches below run: they decode it in place or
    // register it from there, and SetLightstyle is told only a number.
    Q_strncpyz(cl.configstrings[index], s, room);
    char *slot = cl.configstrings[index];

    if (index >= CS_LIGHTS && index < CS_ITEMS) {
        if (fxe.SetLightstyle)
            fxe.SetLightstyle(index - CS_LIGHTS);
    } else if (index == CS_CDTRACK) {
        // The track is read where the level starts the music, not here.
    } else if (index >= CS_MODELS && index < CS_MODELS + MAX_MODELS) {
        // Decoding comes before registration because the renderer needs the real name, and it
        // happens even when nothing is registered yet, so that later users of the table find the
        // decoded text.
        NameTokens_Decode(slot, MAX_CONFIGSTRING_CHARS, NAMETOKEN_MODEL);
        if (cl.refresh_prepared && slot[0]) {
            cl.model_draw[index - CS_MODELS] = re.RegisterModel(slot);
            // A name starting with '*' is a brush model inside the map and has a collision model
            // as well; for others the entry is cleared, so a reused slot keeps no old one.
            cl.model_clip[index - CS_MODELS] = slot[0] == '*' ? CM_InlineModel(slot) : nullptr;
        }
    } else if (index >= CS_SOUNDS && index < CS_SOUNDS + MAX_SOUNDS) {
        NameTokens_Decode(slot, MAX_CONFIGSTRING_CHARS, NAMETOKEN_SOUND);
        // An empty name registers nothing and leaves the previous handle in its slot.
        if (cl.refresh_prepared && slot[0])
            cl.sound_precache[index - CS_SOUNDS] = S_RegisterSound(slot);
    } else if (index >= CS_IMAGES && index < CS_IMAGES + MAX_IMAGES) {
        if (cl.refresh_prepared)
            cl.image_precache[index - CS_IMAGES] = re.Draw_FindPic(slot);
    } else if (index >= CS_PLAYERSKINS && index < CS_PLAYERSKINS + MAX_CLIENTS) {
        // Runs whether or not the media is ready, since a change of the slot's string can mean
        // another player, while the skins wait for cl.refresh_prepared.
        CL_IgnoreSlotChanged(index - CS_PLAYERSKINS);
        if (cl.refresh_prepared)
            CL_ParseClientinfo(index - CS_PLAYERSKINS);
    }
}

// ---------------------------------------------------------------------------
// Baselines and sounds

void CL_ParseBaseline()
{
    // CL_ParseEntityBits fills these with the field mask and returns the entity number;
    // CL_ParseDelta then needs the same mask to know which fields follow.
    byte bits[5];
    int  number = CL_ParseEntityBits(bits);
    // Entity 0 is the world and has no baseline, so the valid numbers start at 1.
    if (number <= 0 || number >= MAX_NETWORKABLE_EDICTS)
        Com_Error(ERR_DROP, "CL_ParseBaseline: bad entity number %i", number);
    // Decoding against a blank state makes the baseline complete in itself: a field the server did
    // not send gets its blank value, not one left from an earlier level.
    entstate_s nullstate = CL_BlankEntityState();
    CL_ParseDelta(&nullstate, &cl_entities[number].baseline, number, bits);
}

void CL_ParseStartSoundPacket()
{
    // The flags say which optional fields are present, and those must be read in exactly this
    // order. An absent field takes a default: full volume, attenuation 1, no offset, entity 0.
    int   flags = MSG_ReadByte(msg);
    int   sound_num = MSG_ReadShort(msg);
    int   event_id = -1;
    float event_time = 0;
    if (flags & SND_EVENT) {
        event_id = MSG_ReadByte(msg);
        event_time = MSG_ReadFloat(msg);
    }
    // A byte maps 0..255 to 0..1, so 128 is about 0.5; below, an offset byte of 250 counts
    // thousandths and gives 0.25 seconds.
    float volume = flags & SND_VOLUME ? MSG_ReadByte(msg) / 255.0f : 1.0f;
    float attenuation = flags & SND_ATTENUATION ? static_cast<float>(MSG_ReadByte(msg)) : 1.0f;
    float ofs = flags & SND_OFFSET ? MSG_ReadByte(msg) * 0.001f : 0.0f;
    int   ent = 0, channel = 0;
    if (flags & SND_ENT) {
        int v = MSG_ReadShort(msg);
        // Entity and channel share one short, the entity above the low three bits: 43 >> 3 is
        // entity 5. A negative short stays negative after the shift and is refused.
        ent = v >> 3;
        channel = v & CHAN_WIRE_MASK;
        if (ent < 0 || ent >= MAX_NETWORKABLE_EDICTS)
            Com_Error(ERR_DROP, "CL_ParseStartSoundPacket: ent = %i", ent);
    }
    vec3_t pos_v;
    // Stays null unless the packet carries a position, which tells S_StartSound that none was
    // given.
    float *pos = nullptr;
    if (flags & SND_POS) {
        MSG_ReadPos(msg, pos_v);
        pos = pos_v;
    }
    if (Truncated())
        return;  // the dispatcher drops the message
    if (sound_num < 0 || sound_num >= MAX_SOUNDS)
        Com_Error(ERR_DROP, "CL_ParseStartSoundPacket: sound = %i", sound_num);
    // An unregistered sound is silently skipped. The whole packet has been read by now, so the
    // next opcode is still found.
    if (!cl.sound_precache[sound_num])
        return;

    // An id outside the table names no predicted event.
    float *played = event_id >= 0 && event_id < MAX_SOUND_EVENTS ? &SoundEventIdTimeArray[event_id] : nullptr;
    // CL_Sound in the prediction code stores the time at which it played an event, with 0 meaning
    // nothing pending. A stored 12.3 silences the server's copy stamped 12.3 or later; a stored
    // 12.5 does not silence one stamped 12.3.
    bool   predicted = cl_predict->value && played && *played != 0 && *played <= event_time;
    if (!predicted)
        S_StartSound(pos, ent, channel, cl.sound_precache[sound_num], volume, static_cast<int>(attenuation), ofs);
    // The record is used up once the server has caught up with it; left in place, it would silence
    // every later sound with the same id.
    if (played && event_time >= *played)
        *played = 0;
}

// ---------------------------------------------------------------------------
// Prints

// The message text with a number put in for its first integer conversion;
// "%%" is a percent sign and anything else stays as written.
std::string WithValue(const char *text, int value)
{
    // Builds the text by hand instead of passing it to printf, so a conversion without a matching
    // argument reads nothing. "50%% %d of %d" with 7 becomes "50% 7 of %d".
    std::string out;
    bool        used = false;
    for (const char *p = text; *p; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p++;
            continue;
        }
        const char *q = p + 1;
        // Passes over flags and width only to find the conversion letter; they have no effect, so
        // "%5d" gives an unpadded number.
        while (*q && strchr("-+ #0123456789", *q))
            q++;
        if (!used && (*q == 'd' || *q == 'i' || *q == 'u')) {
            out += std::to_string(value);
            used = true;
            // Moves to the letter, and the loop's own step then goes past it. Without a match only
            // the percent sign is copied and the following characters go through the loop as
            // usual.
            p = q;
            continue;
        }
        out += *p;
    }
    constexpr size_t MAX_FORMATTED = 500;
    if (out.size() > MAX_FORMATTED)
        out.resize(MAX_FORMATTED);
    return out;
}

void CentreGameMessage(int id, const char *text, int colour)
{
    // The user's variable hides the text only; the sound below is played either way.
    if (text && !no_middle_text->value)
        SCR_CenterPrint(text, colour, 0);
    PlayMessageSound(CL_GetGameWav(id));
}

void CL_ParseObituary()
{
    int id = MSG_ReadShort(msg);
    int slot1 = MSG_ReadByte(msg);
    int slot2 = MSG_ReadByte(msg);
    // Tested before the slots are used, because a missing byte reads as -1 and the range test
    // below looks only at the upper bound.
    if (Truncated())
        return;
    char *welcome = cl.configstrings[CS_WELCOME];
    // The first character doubles as the mark that the text was shown. The cast to byte is needed
    // because a signed char holding 0xFE would compare as -2. A new configstring for this slot
    // overwrites the mark, and the text can show again.
    if ((id & 0xff) == 132 && static_cast<byte>(welcome[0]) != 0xFE) {
        SCR_CenterPrint(welcome, COLOUR(colour_game), 0);
        welcome[0] = static_cast<char>(0xFE);  // shown once
    }
    const char *text = CL_GetGameString(id);
    // Slots come from bytes and index players, so a number from MAX_CLIENTS up drops the line,
    // while the message's sound still plays.
    if (text && slot1 < MAX_CLIENTS && slot2 < MAX_CLIENTS)
        SCR_ObituaryPrint(text, slot1, slot2, COLOUR(colour_obituary));
    PlayMessageSound(CL_GetGameWav(id));
}

void CL_ParseNamePrint()
{
    int         slot = MSG_ReadByte(msg);
    int         team = MSG_ReadByte(msg);
    std::string text = MSG_ReadString(msg);
    if (Truncated() || slot < 0 || slot >= MAX_CLIENTS || CL_IsIgnored(slot))
        return;  // no such player, or one the user silenced: nothing to show
    // Team chat puts the name in parentheses: "(Bob) : hi" for the team, "Bob : hi" for everyone.
    std::string line = team ? "(" : "";
    line += cl.clientinfo[slot].name;
    line += team ? ") : " : " : ";
    line += text;
    S_StartLocalSound("misc/talk.wav");
    Com_ColourPrintf(COLOUR(team ? colour_teamchat : colour_chat), "%s", line.c_str());
}

void CL_ParsePrint()
{
    int         level = MSG_ReadByte(msg);
    const char *s = MSG_ReadString(msg);
    // Both chat levels play the talk sound and differ in colour; other levels print silently in
    // the default colour.
    if (level == PRINT_CHAT || level == PRINT_TEAMCHAT) {
        S_StartLocalSound("misc/talk.wav");
        Com_ColourPrintf(COLOUR(level == PRINT_CHAT ? colour_chat : colour_teamchat), "%s", s);
    } else {
        Com_ColourPrintf(PRINT_DEFAULT_COLOUR, "%s", s);
    }
}

// ---------------------------------------------------------------------------
// Blocks the client hands on or skips: each is read whole, so that the
// stream stays in step whoever reads it.

// An effect stream: a count byte (bit 7: the length is a short) and the bytes.
void CL_ParseEffectStream()
{
    if (fxe.ParseClientEffects) {
        fxe.ParseClientEffects(nullptr);
        return;
    }
    int count = MSG_ReadByte(msg);
    // A count byte of 0x83 is followed by a two-byte length, and 0x03 by a single byte. The count
    // itself is not needed, because the length alone is enough to step over the effects.
    int length = count & 0x80 ? MSG_ReadShort(msg) : MSG_ReadByte(msg);
    // A read past the end also gives a negative length. That case is left to the dispatcher's
    // test, and Skip ignores the negative number.
    if (length < 0 && !Truncated())
        Com_Error(ERR_DROP, "CL_ParseServerMessage: negative effect length %i", length);
    Skip(length);
}

// A world-effect block is a count and that many effects, with no length:
// without the effects library each effect is measured by its id's argument
// letters. An id outside the table leaves nothing to measure by.
void CL_ParseWorldEffects()
{
    if (fxe.ParseClientEffects) {
        fxe.ParseClientEffects(nullptr);
        return;
    }
    int count = MSG_ReadByte(msg);
    int last = -1;
    for (int i = 0; i < count && !Truncated(); i++) {
        // MSG_ReadShort is signed, so the mask brings the word back to 0..65535 before its bits
        // are taken apart.
        int word = MSG_ReadShort(msg) & 0xffff;
        int type = word & FX_WORD_TYPE;
        int flags = 0;
        if (word & FX_WORD_EVENT_BYTE)
            MSG_ReadByte(msg);  // event id
        if (word & FX_WORD_FLAGS)
            flags = MSG_ReadByte(msg);
        // The optional parts follow in a fixed order: event byte, flags, owner, position,
        // arguments. The owner takes two bytes or one according to FXF_OWNER_SHORT, and a wrong
        // size here would throw every later effect out of step.
        if (flags & (FXF_TO_ALL | FXF_WITH_OWNER))
            Skip(flags & FXF_OWNER_SHORT ? 2 : 1);
        if (!(flags & FXF_AT_OWNER))
            Skip(6);
        const char *format = MSG_EffectFormat(type);
        if (!format)
            Com_Error(ERR_DROP, "ParseClientEffects: bad effect %d last effect %d", type, last);
        MSG_SkipEffectArgs(msg, format);
        // Kept for the error text only: when an id makes no sense, the effect measured just before
        // it is often where the reading went wrong.
        last = type;
    }
}

void CL_ParseDemoEffects()
{
    // Rewrites the opcode in the buffer itself. It sits just behind the read position, because the
    // dispatcher has read that one byte and nothing after it, so this must come before the length
    // is read.
    msg->data[msg->read_pos - 1] = svc_special_client_effect;
    int length = MSG_ReadShort(msg);
    if (length < 0 && !Truncated())
        Com_Error(ERR_DROP, "CL_ParseServerMessage: negative effect length %i", length);
    Skip(length);
}

}  // namespace

// Splits the text, matches each line against stuff_rules and queues a rebuilt copy, never the
// original characters. The result is the number of lines refused; a refused line does not stop the
// ones after it.
int CL_StuffText(const char *text)
{
    Com_DPrintf("stufftext: %s\n", text);
    int refused = 0;
    for (const std::string &line : CommandLines(text)) {
        std::vector<std::string> words = Words(line);
        if (words.empty())
            continue;
        const stuffrule_s *rule = nullptr;
        for (const stuffrule_s &r : stuff_rules)
            if (words[0] == r.command)
                rule = &r;
        std::string rebuilt;
        // The order matters: the rule must exist before its check is called, and rebuilt is
        // complete only when Rebuild succeeds.
        if (!rule || !rule->arguments_ok(words) || !Rebuild(words, &rebuilt)) {
            Com_Printf("Refused a server command: %s\n", words[0].c_str());
            refused++;
            continue;
        }
        // Only queued here; the commands run when the buffer is next executed, for instance just
        // before new server data.
        Cbuf_AddText(rebuilt.c_str());
    }
    return refused;
}

// Takes a string such as "Bob\male/Aldwin" apart and registers the model and skins. A slot outside
// the table is allowed: the info then has no model pointer, and the handle is not stored.
void CL_LoadClientinfo(clientinfo_s *ci, const char *s, int slot)
{
    *ci = clientinfo_s{};
    ci->model = slot >= 0 && slot < MAX_CLIENTS ? &cl.player_models[slot] : nullptr;

    char text[MAX_QPATH];
    // Works on a bounded copy because the separators are overwritten with zeros below; the
    // caller's configstring must stay whole.
    Q_strncpyz(text, s, sizeof(text));
    char *rest = strchr(text, '\\');
    if (rest)
        *rest++ = 0;
    Q_strncpyz(ci->name, text, sizeof(ci->name));

    std::string model = "male", skin = "Aldwin";
    // True only while the player's own choice is in use. It decides whether a failed skin is worth
    // a second try further down.
    bool        own = !cl_noskins->value && rest && rest[0];
    if (own) {
        char *sep = strchr(rest, '/');
        // Either separator is accepted between model and skin. With neither, the word is a skin
        // for the default model: "Bob\Aldwin" means male with Aldwin.
        if (!sep)
            sep = strchr(rest, '\\');
        if (sep) {
            *sep = 0;
            model = rest;
            skin = sep + 1;
        } else {
            skin = rest;
        }
        // names from the server become paths: nothing may climb out
        if (!CL_BareName(model.c_str()) || !CL_BareName(skin.c_str())) {
            model = "male";
            skin = "Aldwin";
            own = false;
        }
    }

    model_s *model_handle = re.RegisterModel(("players/" + model + "/tris.fm").c_str());
    // A model missing on this machine takes its skin name with it, since a skin belongs to its
    // model's folder.
    if (!model_handle) {
        model = "male";
        skin = "Aldwin";
        model_handle = re.RegisterModel("players/male/tris.fm");
    }
    qboolean ok = false;
    ci->skin = re.RegisterSkin(("players/" + model + "/" + skin + ".m8").c_str(), &ok);
    if (!ci->skin && own) {
        // Each model needs a skin name that fits it: the two known ones have their own, and others
        // are tried with "skin". If that fails too, the last block clears everything.
        std::string fallback = model == "male" ? "Aldwin" : model == "female" ? "Maren" : "skin";
        Com_DPrintf("Loading of model '%s' with skin '%s' failed.  Trying skin '%s'\n", model.c_str(), skin.c_str(),
                    fallback.c_str());
        skin = fallback;
        ci->skin = re.RegisterSkin(("players/" + model + "/" + skin + ".m8").c_str(), &ok);
    }
    if (ci->skin) {
        ci->damaged_skin = re.RegisterSkin(("players/" + model + "/" + skin + "Dmg.m8").c_str(), &ok);
        // Damaged and reflection skins are optional; falling back to the normal one means both are
        // set whenever the normal skin is.
        if (!ci->damaged_skin)
            ci->damaged_skin = ci->skin;
        ci->reflection_skin = re.RegisterSkin(("players/" + model + "/reflect.m8").c_str(), &ok);
        if (!ci->reflection_skin)
            ci->reflection_skin = ci->skin;
    }
    if (ci->model)
        *ci->model = model_handle;
    Q_strncpyz(ci->model_name, model.c_str(), sizeof(ci->model_name));
    Q_strncpyz(ci->skin_name, skin.c_str(), sizeof(ci->skin_name));
    // Half a player is not kept: without a skin or a model all handles are cleared together. The
    // names stay as last tried.
    if (!ci->skin || !model_handle) {
        ci->skin = ci->damaged_skin = ci->reflection_skin = nullptr;
        if (ci->model)
            *ci->model = nullptr;
    }
}

void CL_ParseServerMessage()
{
    if (cl_shownet->value == 1)
        Com_Printf("%i ", msg->cur_size);
    else if (cl_shownet->value >= 2)
        Com_Printf("------------------\n");

    for (;;) {
        // Catches what the previous block's reader left behind: one that ran off the end returns
        // quietly, and the message is dropped here.
        if (Truncated())
            Com_Error(ERR_DROP, "CL_ParseServerMessage: Bad server message");
        int position = msg->read_pos;
        int cmd = MSG_ReadByte(msg);
        // A read at the end gives -1, the normal way out. Leaving at once keeps the test above
        // from taking this last read for a cut message.
        if (cmd == -1)
            break;
        if (cl_shownet->value >= 2) {
            // An opcode is a byte and -1 has already left the loop, so only the upper bound needs
            // testing before the table is indexed.
            if (cmd < svc_count)
                SHOWNET(position, svc_strings[cmd]);
            else
                Com_Printf("%3i:BAD CMD %i\n", position, cmd);
        }

        switch (cmd) {
        case svc_layout:
            Q_strncpyz(cl.layout, MSG_ReadString(msg), sizeof(cl.layout));
            break;
        case svc_inventory:
            CL_ParseInventory();
            break;
        case svc_client_effect:
            CL_ParseWorldEffects();
            break;
        case svc_nop:
            break;
        case svc_disconnect:
            Com_Printf("Server disconnected\n");
            CL_DisconnectCommon();
        case svc_reconnect:
            Com_Printf("Server disconnected, reconnecting\n");
            // Closes a running download's file and clears the handle, so that nothing can write to
            // it or close it again.
            if (cls.download) {
                fclose(cls.download);
                cls.download = nullptr;
            }
            cls.state = ca_connecting;
            // A time far in the past, so that a wait measured from it has already run out.
            cls.connect_time = -99999;
            break;
        case svc_sound:
            CL_ParseStartSoundPacket();
            break;
        case svc_print:
            CL_ParsePrint();
            break;
        case svc_gamemsg_print: {
            int         id = MSG_ReadShort(msg);
            const char *text = CL_GetGameString(id);
            if (text && !no_middle_text->value)
                Com_ColourPrintf(COLOUR(colour_game), "%s", text);
            PlayMessageSound(CL_GetGameWav(id));
            break;
        }
        case svc_stufftext:
            CL_StuffText(MSG_ReadString(msg));
            break;
        case svc_serverdata:
            Cbuf_Execute();  // what the last level asked for runs first
            CL_ParseServerData();
            break;
        case svc_configstring:
            CL_ParseConfigString();
            break;
        case svc_spawnbaseline:
            CL_ParseBaseline();
            break;
        case svc_centerprint:
            SCR_CenterPrint(MSG_ReadString(msg), PRINT_DEFAULT_COLOUR, 0);
            break;
        case svc_gamemsg_centerprint: {
            int id = MSG_ReadShort(msg);
            CentreGameMessage(id, CL_GetGameString(id), COLOUR(colour_game));
            break;
        }
        case svc_gamemsgvar_centerprint: {
            int         id = MSG_ReadShort(msg);
            int         value = MSG_ReadLong(msg);
            const char *text = CL_GetGameString(id);
            // The value must be read whether or not the id has a text, and the text is formatted
            // only when it exists.
            std::string formatted = text ? WithValue(text, value) : "";
            if (text && !no_middle_text->value)
                SCR_CenterPrint(formatted.c_str(), COLOUR(colour_level), 0);
            PlayMessageSound(CL_GetGameWav(id));
            break;
        }
        case svc_levelmsg_centerprint: {
            int         id = MSG_ReadShort(msg);
            const char *text = CL_GetLevelString(id);
            if (text)
                SCR_CenterPrint(text, COLOUR(colour_level), 0);
            PlayMessageSound(CL_GetLevelWav(id));
            break;
        }
        case svc_captionprint: {
            int         id = MSG_ReadShort(msg);
            const char *text = CL_GetLevelString(id);
            // Captions depend on their own variable, not on no_middle_text; the voice is played
            // even when they are off.
            if (text && cl_showcaptions->value)
                SCR_CenterPrint(text, 21, 1);
            PlayMessageSound(CL_GetLevelWav(id));
            break;
        }
        case svc_obituary:
            CL_ParseObituary();
            break;
        case svc_download:
            CL_ParseDownload();
            break;
        // These blocks belong inside a frame, where CL_ParseFrame reads them; as opcodes of their
        // own they mean that the stream is out of step.
        case svc_playerinfo:
        case svc_packetentities:
        case svc_deltapacketentities:
            Com_Error(ERR_DROP, "Out of place frame data");
        case svc_frame:
            CL_ParseFrame();
            break;
        case svc_changeCDtrack:
            // Both bytes are read and dropped, only to reach the next opcode.
            MSG_ReadByte(msg);
            MSG_ReadByte(msg);
            break;
        case svc_framenum: {
            int frame = MSG_ReadLong(msg);
            cl.serverframe = frame;
            // A frame lasts 100 ms, so frame 50 is time 5000. The multiplication is unsigned
            // because signed overflow would be undefined for a huge frame number.
            cl.servertime = cl.time = static_cast<int>(static_cast<unsigned>(frame) * 100u);
            break;
        }
        case svc_demo_client_effect:
            CL_ParseDemoEffects();
            break;
        case svc_special_client_effect:
            // This short precedes the effect stream and is not used; it has to go first, or its
            // bytes would be taken for the count.
            MSG_ReadShort(msg);
            CL_ParseEffectStream();
            break;
        case svc_gamemsgdual_centerprint: {
            int         id1 = MSG_ReadShort(msg);
            int         id2 = MSG_ReadShort(msg);
            const char *t1 = CL_GetGameString(id1);
            const char *t2 = CL_GetGameString(id2);
            // The two texts form one line, so both must exist for anything to show, but each id
            // plays its own sound regardless.
            if (t1 && t2 && !no_middle_text->value)
                SCR_CenterPrint((std::string(t1) + t2).c_str(), COLOUR(colour_game), 0);
            PlayMessageSound(CL_GetGameWav(id1));
            PlayMessageSound(CL_GetGameWav(id2));
            break;
        }
        case svc_nameprint:
            CL_ParseNamePrint();
            break;
        // An opcode without a case has no known length, so nothing after it could be found and the
        // message has to be given up.
        default:
            Com_Error(ERR_DROP, "CL_ParseServerMessage: Illegible server message\n");
        }
    }
    SHOWNET(msg->read_pos, "END OF MESSAGE");
}
