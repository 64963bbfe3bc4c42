// The bookkeeping side of the sound module: the known-sound table and its
// registration passes, per-model player sounds, the pending-sound queue, the
// 32 channels and the volumes that come from where the listener stands.
// Names come from the server (configstrings, skins) and are checked before
// they reach the file system.
#include "snd_local.h"

#include "qcommon/q_math.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

// Carries a sound from its name to a mixing channel. Names become records in known_sfx;
// SND_StartSound turns a record into a pending playsound, ordered by begin time, and
// SND_IssuePlaysound moves it to a channel when that time comes. SND_Update then refreshes channel
// volumes from the listener's position and rebuilds the looping entity sounds. The queue and the
// channels are shared with the audio thread, so the main thread changes them under SND_Lock. A
// registration pass runs from SND_BeginRegistration through the SND_RegisterSound calls to
// SND_EndRegistration, which drops the sounds not named in it.
snd_state_s    snd;
sound_import_s si;

namespace {

// Frees what the record owns and empties its name, which marks the slot free for TakeRecord.
// Channels and pending sounds using it must be dropped first.
void ClearSfx(sfx_s *s)
{
    if (s->cache)
        si.Z_Free(s->cache);
    if (s->truename)
        si.Z_Free(s->truename);
    *s = sfx_s{};
}

// A record is about to lose its samples: nothing may go on playing them.
void ForgetChannelsOf(const sfx_s *s)
{
    for (channel_s &ch : snd.channels)
        if (ch.sfx == s)
            ch = channel_s{};
    // The next pointer is saved first because SND_FreePlaysound relinks the record into the free
    // list. The null test covers a queue that has not been set up yet.
    for (playsound_s *ps = snd.pendingplays.next; ps && ps != &snd.pendingplays;) {
        playsound_s *next = ps->next;
        if (ps->sfx == s)
            SND_FreePlaysound(ps);
        ps = next;
    }
}

// Reuses the first freed slot before extending the table, and stamps the record with the current
// sequence so that the running pass keeps it. A full table is a fatal error, so code handling
// names from a server asks TableFull first.
sfx_s *TakeRecord(const char *name)
{
    int i;
    for (i = 0; i < snd.num_sfx; i++)
        if (!snd.known_sfx[i].name[0])
            break;
    if (i == snd.num_sfx) {
        if (snd.num_sfx == MAX_SFX)
            si.Com_Error(ERR_FATAL, "SND_FindName: out of sfx_t");
        snd.num_sfx++;
    }
    sfx_s *s = &snd.known_sfx[i];
    *s = sfx_s{};
    Q_strncpyz(s->name, name, sizeof(s->name));
    s->registration_sequence = snd.registration_sequence;
    return s;
}

// True when no record is left for a new name.
bool TableFull()
{
    if (snd.num_sfx < MAX_SFX)
        return false;
    for (int i = 0; i < snd.num_sfx; i++)
        if (!snd.known_sfx[i].name[0])
            return false;
    return true;
}

bool FileExists(const char *name)
{
    FILE *f = nullptr;
    si.FS_FOpenFile(name, &f);
    if (!f)
        return false;
    si.FS_FCloseFile(f);
    return true;
}

// The listener's entity number.
int ListenerEntity() { return si.cl ? si.cl->playernum + 1 : 0; }

bool ConnectionActive() { return si.cls && si.cls->state == SND_CA_ACTIVE; }

}  // namespace

// Refuses an empty name, a leading slash or backslash, a colon, and two dots anywhere.
// "weapons/a.wav" passes; "../a.wav" does not, and neither does "a..b.wav".
bool SND_PlainPath(const char *name)
{
    if (!name || !name[0] || name[0] == '/' || name[0] == '\\')
        return false;
    return !strstr(name, "..") && !strchr(name, ':');
}

// Bad names are fatal here, so SND_RegisterSound screens them before calling. With create false,
// an unknown name gives null and the table is unchanged.
sfx_s *SND_FindName(const char *name, qboolean create)
{
    if (!name)
        si.Com_Error(ERR_FATAL, "SND_FindName: NULL\n");
    if (!name[0])
        si.Com_Error(ERR_FATAL, "SND_FindName: empty name\n");
    if (strlen(name) >= MAX_QPATH)
        si.Com_Error(ERR_FATAL, "Sound name too long: %s", name);

    for (int i = 0; i < snd.num_sfx; i++)
        if (!strcmp(snd.known_sfx[i].name, name))
            return &snd.known_sfx[i];
    if (!create)
        return nullptr;
    return TakeRecord(name);
}

// Makes a record named alias whose samples come from truename. The copy belongs to the record and
// ClearSfx frees it. There is no check for an existing alias, so the caller looks it up first.
sfx_s *SND_AliasName(const char *alias, const char *truename)
{
    char *copy = static_cast<char *>(si.Z_Malloc(MAX_QPATH));
    Q_strncpyz(copy, truename, MAX_QPATH);
    sfx_s *s = TakeRecord(alias);
    s->truename = copy;
    return s;
}

void SND_BeginRegistration()
{
    snd.registration_sequence++;
    snd.registering = true;
}

sfx_s *SND_RegisterSound(const char *name)
{
    if (!snd.started)
        return nullptr;
    // Names arrive from servers: a long one is refused, not fatal.
    if (!name || !name[0])
        return nullptr;
    if (strlen(name) >= MAX_QPATH) {
        si.Com_Printf("Sound name too long: %s\n", name);
        return nullptr;
    }
    sfx_s *s = SND_FindName(name, false);
    if (!s && TableFull()) {
        si.Com_Printf("S_RegisterSound: no room for %s\n", name);
        return nullptr;
    }
    if (!s)
        s = SND_FindName(name, true);
    s->registration_sequence = snd.registration_sequence;
    // Within a registration pass loading waits for SND_EndRegistration, which frees the outdated
    // sounds first; outside a pass the samples are loaded at once.
    if (!snd.registering)
        SND_LoadSound(s);
    return s;
}

// Sweeps, then loads. A record whose stamp is not the current sequence, say 4 when the pass is 5,
// was not named in this pass and is freed; its channels go first, under the lock, so the audio
// thread cannot read freed samples. The load loop runs after that lock is released.
void SND_EndRegistration()
{
    {
        snd_locked_s lock;
        for (int i = 0; i < snd.num_sfx; i++) {
            sfx_s *s = &snd.known_sfx[i];
            if (!s->name[0])
                continue;
            if (s->registration_sequence != snd.registration_sequence) {
                ForgetChannelsOf(s);
                ClearSfx(s);
            } else if (s->cache) {
                si.Com_PageInMemory(s->cache->Data(), s->cache->length * s->cache->width);
            }
        }
    }
    for (int i = 0; i < snd.num_sfx; i++)
        if (snd.known_sfx[i].name[0])
            SND_LoadSound(&snd.known_sfx[i]);
    snd.registering = false;
}

void SND_FreeSounds()
{
    snd_locked_s lock;
    for (channel_s &ch : snd.channels)
        ch = channel_s{};
    for (int i = 0; i < snd.num_sfx; i++)
        ClearSfx(&snd.known_sfx[i]);
    snd.num_sfx = 0;
}

// The model folder of a player's skin text "name\model/skin", or "male".
// Other players choose that text, so only a plain folder name is taken.
static void SkinModel(int entnum, char *model, int size)
{
    // The default is written first, so each early return below leaves "male" in place. A skin text
    // of "x\elf/red" yields "elf": the copy starts after the backslash and stops at the slash.
    Q_strncpyz(model, "male", size);
    if (!si.cl || !si.cl->configstrings || entnum < 1 || entnum > MAX_CLIENTS)
        return;
    const char *skin = si.cl->configstrings[SND_CS_PLAYERSKINS + entnum - 1];
    const char *back = static_cast<const char *>(memchr(skin, '\\', SND_CONFIGSTRING_CHARS));
    if (!back)
        return;
    char folder[MAX_QPATH];
    int  n = 0;
    for (const char *p = back + 1; p < skin + SND_CONFIGSTRING_CHARS && *p && *p != '/' && n < MAX_QPATH - 1; p++)
        folder[n++] = *p;
    folder[n] = 0;
    if (!n || !SND_PlainPath(folder) || strchr(folder, '\\'))
        return;
    Q_strncpyz(model, folder, size);
}

sfx_s *SND_RegisterSexedSound(const entstate_s *ent, const char *base)
{
    char model[MAX_QPATH];
    SkinModel(ent ? ent->entity_number : 0, model, sizeof(model));
    const char *sound = base + 1;
    if (!SND_PlainPath(sound)) {
        si.Com_Printf("S_RegisterSexedSound: refused %s\n", base);
        return nullptr;
    }

    // For base "*pain.wav" and model "elf" this builds "#players/elf/pain.wav". The file check
    // skips the leading #. A name already known, whether a real record or an alias made below,
    // returns without touching the file system.
    char sexed[MAX_QPATH];
    si.Com_sprintf(sexed, sizeof(sexed), "#players/%s/%s", model, sound);
    if (sfx_s *s = SND_FindName(sexed, false))
        return s;
    if (FileExists(sexed + 1))
        return SND_RegisterSound(sexed);

    char male[MAX_QPATH], path[MAX_QPATH];
    si.Com_sprintf(male, sizeof(male), "player/%s/%s", "male", sound);
    si.Com_sprintf(path, sizeof(path), "sound/%s", male);
    // TableFull is asked after registering the fallback, since that call may have taken the last
    // record and the alias needs one of its own.
    if (FileExists(path))
        return SND_RegisterSound(male) && !TableFull() ? SND_AliasName(sexed, male) : nullptr;
    si.Com_sprintf(male, sizeof(male), "player/%s", sound);
    si.Com_sprintf(path, sizeof(path), "sound/%s", male);
    if (FileExists(path))
        return SND_RegisterSound(male) && !TableFull() ? SND_AliasName(sexed, male) : nullptr;
    si.Com_Printf("S_RegisterSexedSound: no fallback on %s (tried %s)\n", sexed, path);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Pending sounds

playsound_s *SND_AllocPlaysound()
{
    playsound_s *ps = snd.freeplays.next;
    if (!ps || ps == &snd.freeplays)
        return nullptr;
    // Unlinks the record but leaves its own pointers stale. The caller must link it into the
    // pending queue before SND_FreePlaysound may be used on it, because that unlinks it again.
    ps->prev->next = ps->next;
    ps->next->prev = ps->prev;
    return ps;
}

void SND_FreePlaysound(playsound_s *ps)
{
    ps->prev->next = ps->next;
    ps->next->prev = ps->prev;
    ps->next = snd.freeplays.next;
    snd.freeplays.next->prev = ps;
    ps->prev = &snd.freeplays;
    snd.freeplays.next = ps;
}

// Audio thread: the sound's begin time has come.
void SND_IssuePlaysound(playsound_s *ps)
{
    if (s_show && s_show->value && snd.issued_count < ISSUE_TRACE)
        snd.issued[snd.issued_count++] = ps->begin;

    channel_s *ch = SND_PickChannel(ps->entnum, ps->entchannel);
    if (ch) {
        // dist_mult is the volume lost per unit beyond SND_FULLVOLUME. Attenuation 1 gives 0.0005,
        // silent 2000 units further out, at 2080; attenuation 3 gets the steeper factor, 0.009
        // minus nothing: 3 * 0.001 = 0.003, silent at about 413.
        ch->dist_mult = ps->attenuation == 3 ? ps->attenuation * 0.001f : ps->attenuation * 0.0005f;
        ch->master_vol = int(ps->volume);
        ch->entnum = ps->entnum;
        ch->entchannel = ps->entchannel;
        ch->sfx = ps->sfx;
        ch->fixed_origin = ps->fixed_origin;
        VectorCopy(ps->origin, ch->origin);
        // Reads the entity, origin, dist_mult and master_vol, so those have to be set before this
        // call.
        SND_Spatialize(ch);
        ch->pos = 0;
        if (ps->sfx->cache)
            ch->end = snd.paintedtime + ps->sfx->cache->length;
        else
            *ch = channel_s{};
    }
    SND_FreePlaysound(ps);
}

// ---------------------------------------------------------------------------
// Channels and volumes

// May run on the audio thread: a bad channel yields none instead of an error.
channel_s *SND_PickChannel(int entnum, int entchannel)
{
    if (entchannel < 0)
        return nullptr;
    int listener = ListenerEntity();
    int first = -1;
    int life_left = 0x7fffffff;
    for (int i = 0; i < MAX_CHANNELS; i++) {
        channel_s &ch = snd.channels[i];
        if (entchannel != 0 && ch.entnum == entnum && ch.entchannel == entchannel) {
            first = i;
            break;
        }
        if (ch.sfx && ch.entnum == listener && entnum != listener)
            continue;
        // Picks the channel that ends soonest. A free one has end 0, so at paintedtime 10000 it
        // scores -10000 and beats a channel with 2000 frames left. The listener's own sounds were
        // skipped above unless the new sound is the listener's too.
        if (ch.end - snd.paintedtime < life_left) {
            life_left = ch.end - snd.paintedtime;
            first = i;
        }
    }
    if (first == -1)
        return nullptr;
    channel_s *ch = &snd.channels[first];
    *ch = channel_s{};
    return ch;
}

void SND_SpatializeOrigin(const vec3_t origin, float master_vol, float dist_mult, int *left_vol, int *right_vol)
{
    if (!ConnectionActive()) {
        *left_vol = *right_vol = 255;
        return;
    }
    vec3_t source_vec;
    VectorSubtract(origin, snd.listener_origin, source_vec);
    float dist = VectorNormalize(source_vec);
    dist -= SND_FULLVOLUME;
    if (dist < 0)
        dist = 0;
    dist *= dist_mult;

    float dot = DotProduct(snd.listener_right, source_vec);
    float lscale, rscale;
    if (snd.dma.channels == 1 || !dist_mult) {
        rscale = lscale = 1.0f;
    } else {
        // dot is 1 for a source directly to the right and -1 to the left. At master_vol 255,
        // dist_mult 0.0005 and 1080 units to the right, dist becomes 0.5 and the volumes are 127
        // right and 0 left; straight ahead both are 63.
        rscale = 0.5f * (1.0f + dot);
        lscale = 0.5f * (1.0f - dot);
    }
    float right = master_vol * rscale * (1.0f - dist);
    float left = master_vol * lscale * (1.0f - dist);
    *right_vol = right < 0 ? 0 : int(right);
    *left_vol = left < 0 ? 0 : int(left);
}

void SND_Spatialize(channel_s *ch)
{
    if (ch->entnum == ListenerEntity()) {
        ch->leftvol = ch->rightvol = ch->master_vol;
        return;
    }
    vec3_t origin;
    if (ch->fixed_origin)
        VectorCopy(ch->origin, origin);
    else if (si.CL_GetEntitySoundOrigin && ch->entnum >= 0 && ch->entnum < MAX_NETWORKABLE_EDICTS)
        si.CL_GetEntitySoundOrigin(ch->entnum, origin);
    else
        VectorCopy(snd.listener_origin, origin);
    SND_SpatializeOrigin(origin, float(ch->master_vol), ch->dist_mult, &ch->leftvol, &ch->rightvol);
}

// ---------------------------------------------------------------------------
// Starting and stopping

int SND_StartSound(const vec3_t origin, int entnum, int entchannel, sfx_s *sfx, float fvol, float attenuation,
                   float timeofs)
{
    if (!snd.started || !sfx)
        return 0;
    // Raised here on the main thread, because SND_PickChannel only returns null for a negative
    // channel.
    if (entchannel < 0)
        si.Com_Error(ERR_DROP, "SND_PickChannel: entchannel<0");
    if (sfx->name[0] == '*') {
        const entstate_s *ent = nullptr;
        if (si.cl_entities && *si.cl_entities && entnum >= 0 && entnum < MAX_NETWORKABLE_EDICTS)
            ent = &(*si.cl_entities)[entnum];
        sfx = SND_RegisterSexedSound(ent, sfx->name);
        if (!sfx)
            return 0;
    }
    // Loaded before this function takes the lock, so the audio thread is not held up by it for the
    // length of the load.
    sfxcache_s *sc = SND_LoadSound(sfx);
    if (!sc)
        return 0;

    snd_locked_s lock;
    playsound_s *ps = SND_AllocPlaysound();
    if (!ps)
        return 0;
    if (origin) {
        VectorCopy(origin, ps->origin);
        ps->fixed_origin = true;
    } else {
        VectorClear(ps->origin);
        ps->fixed_origin = false;
    }
    ps->entnum = entnum;
    ps->entchannel = entchannel;
    ps->attenuation = attenuation;
    ps->volume = float(int(fvol * 255));
    ps->sfx = sfx;

    // The server's clock in samples passes the 32-bit range after a day of
    // play (or at once, from a server that says so): it is worked in 64
    // bits, and a start that the offset cannot bring near now starts now.
    const int64_t served = int64_t(double(si.cl ? si.cl->frame_servertime : 0) * 0.001 * snd.dma.speed);
    int64_t       start = served + snd.beginofs;
    // beginofs maps the server's clock to output frames. A start outside the next 0.3 seconds
    // resets it: at server time 1000 ms served is 22050, so with paintedtime 30000 and offset 0
    // the start is late, becomes 30000, and the offset becomes 7950. A start inside the window is
    // kept and the offset shrinks by 10.
    if (start < snd.paintedtime || start > snd.paintedtime + int64_t(0.3 * snd.dma.speed)) {
        start = start < snd.paintedtime ? snd.paintedtime : snd.paintedtime + int(0.1 * snd.dma.speed);
        snd.beginofs = int(std::clamp<int64_t>(start - served, INT_MIN, INT_MAX));
    } else {
        snd.beginofs -= 10;
    }
    // Without a time offset the sound begins at the current frame and ignores the server clock
    // worked out above.
    ps->begin = timeofs ? int(start) + int(timeofs * snd.dma.speed) : snd.paintedtime;

    playsound_s *sort = snd.pendingplays.next;
    // Keeps the queue sorted with the earliest begin at its head; a new sound goes ahead of those
    // with the same begin.
    while (sort != &snd.pendingplays && sort->begin < ps->begin)
        sort = sort->next;
    ps->next = sort;
    ps->prev = sort->prev;
    ps->next->prev = ps;
    ps->prev->next = ps;

    if (sc->length == 0)
        return 0;
    // A rate under 10 would make rate / 10 zero in the division below.
    if (sc->rate < 10) {
        si.Com_Printf("bogus sfx->cache data\n");
        return 0;
    }
    // The length in milliseconds: 22050 samples at rate 22050 give 2205000 / 2205 = 1000. The
    // product is taken in 64 bits because a long sound would overflow an int.
    return int(int64_t(sc->length) * 100 / (sc->rate / 10));
}

void SND_StartLocalSound(const char *name)
{
    if (!snd.started)
        return;
    sfx_s *sfx = SND_RegisterSound(name);
    if (!sfx) {
        si.Com_Printf("S_StartLocalSound: can't cache %s\n", name);
        return;
    }
    // Being the listener's own entity, it plays at full volume on both sides, and channel 0 keeps
    // it from replacing a sound by channel number.
    SND_StartSound(nullptr, ListenerEntity(), 0, sfx, 1, 1, 0);
}

void SND_StopAllSounds()
{
    if (!snd.started)
        return;
    snd_locked_s lock;
    memset(snd.playsounds, 0, sizeof(snd.playsounds));
    snd.freeplays.next = snd.freeplays.prev = &snd.freeplays;
    snd.pendingplays.next = snd.pendingplays.prev = &snd.pendingplays;
    // The heads already point at themselves, so each record is pushed onto a valid ring. This is
    // also what first fills the free list; until then SND_AllocPlaysound finds nothing.
    for (playsound_s &ps : snd.playsounds) {
        ps.prev = &snd.freeplays;
        ps.next = snd.freeplays.next;
        ps.prev->next = &ps;
        ps.next->prev = &ps;
    }
    for (channel_s &ch : snd.channels)
        ch = channel_s{};
    SND_ClearBuffer();
}

// ---------------------------------------------------------------------------
// The frame's update

void SND_AddLoopSounds()
{
    static cvar_s *cl_paused;
    if (!cl_paused)
        cl_paused = si.Cvar_Get("cl_paused", "0", 0);
    if (cl_paused->value || !ConnectionActive() || !si.cl || !si.cl->sound_prepped || !si.cl->sound_precache ||
        !si.cl_parse_entities || !*si.cl_parse_entities)
        return;
    const entstate_s *ring = *si.cl_parse_entities;

    int count = si.cl->frame_num_entities;
    if (count < 0 || count > SND_PARSE_ENTITIES)
        return;
    int    sounds[SND_PARSE_ENTITIES];
    vec3_t origins[SND_PARSE_ENTITIES];
    for (int i = 0; i < count; i++) {
        // The entities sit in a ring, and the mask wraps the index past its end, which needs
        // SND_PARSE_ENTITIES to be a power of two.
        const entstate_s &ent = ring[(si.cl->frame_parse_entities + i) & (SND_PARSE_ENTITIES - 1)];
        sounds[i] = ent.loop_sound;
        VectorCopy(ent.origin, origins[i]);
    }

    for (int i = 0; i < count; i++) {
        if (!sounds[i])
            continue;
        sfx_s *sfx = si.cl->sound_precache[sounds[i]];
        if (!sfx || !sfx->cache || !sfx->cache->length)
            continue;
        int left_total = 0, right_total = 0;
        for (int j = i; j < count; j++) {
            if (sounds[j] != sounds[i])
                continue;
            // Entities with the same loop share one channel and add up their volumes. Clearing the
            // later ones makes the outer loop pass over them.
            if (j != i)
                sounds[j] = 0;
            int left, right;
            SND_SpatializeOrigin(origins[j], 255.0f, 0.003f, &left, &right);
            left_total += left;
            right_total += right;
        }
        if (left_total == 0 && right_total == 0)
            continue;
        channel_s *ch = SND_PickChannel(0, 0);
        if (!ch)
            return;
        ch->leftvol = left_total > 255 ? 255 : left_total;
        ch->rightvol = right_total > 255 ? 255 : right_total;
        ch->autosound = true;
        ch->sfx = sfx;
        // The position comes from the clock, so a channel rebuilt every update carries on in step.
        // With length 1000 and paintedtime 2300, pos is 300 and end is 3000.
        ch->pos = snd.paintedtime % sfx->cache->length;
        ch->end = snd.paintedtime + sfx->cache->length - ch->pos;
    }
}

void SND_Update(const vec3_t origin, const vec3_t forward, const vec3_t right, const vec3_t up)
{
    if (!snd.started)
        return;
    snd_locked_s lock;
    if (si.cls && si.cls->disable_screen) {
        SND_ClearBuffer();
        return;
    }
    if (s_volume->modified) {
        s_volume->modified = false;
        SND_InitScaletable();
    }
    VectorCopy(origin, snd.listener_origin);
    VectorCopy(forward, snd.listener_forward);
    VectorCopy(right, snd.listener_right);
    VectorCopy(up, snd.listener_up);

    for (channel_s &ch : snd.channels) {
        if (!ch.sfx)
            continue;
        // Loop channels are dropped here and set up again by SND_AddLoopSounds below; keeping them
        // would play each loop twice.
        if (ch.autosound) {
            ch = channel_s{};
            continue;
        }
        SND_Spatialize(&ch);
        // A sound that has become inaudible loses its channel for good; moving closer later does
        // not bring it back.
        if (!ch.leftvol && !ch.rightvol)
            ch = channel_s{};
    }
    SND_AddLoopSounds();

    // The audio thread leaves its traces here, so that it never prints.
    for (int i = 0; i < snd.issued_count; i++)
        si.Com_Printf("Issue %i\n", snd.issued[i]);
    snd.issued_count = 0;
    if (s_show && s_show->value) {
        int total = 0;
        for (const channel_s &ch : snd.channels)
            if (ch.sfx && (ch.leftvol || ch.rightvol)) {
                si.Com_Printf("%3i %3i %s\n", ch.leftvol, ch.rightvol, ch.sfx->name);
                total++;
            }
        si.Com_Printf("----(%i)---- painted: %i\n", total, snd.paintedtime);
    }
}

// ---------------------------------------------------------------------------
// Commands

void SND_Play_f()
{
    for (int i = 1; i < si.Cmd_Argc(); i++) {
        char name[256];
        Q_strncpyz(name, si.Cmd_Argv(i), sizeof(name));
        // The extension is added only to a name without a dot, and only if its four characters and
        // the terminator fit.
        if (!strchr(name, '.') && strlen(name) + 4 < sizeof(name))
            strcat(name, ".wav");
        SND_StartLocalSound(name);
    }
}

void SND_SoundList_f()
{
    int total = 0;
    for (int i = 0; i < snd.num_sfx; i++) {
        const sfx_s *s = &snd.known_sfx[i];
        if (!s->registration_sequence)
            continue;
        if (const sfxcache_s *sc = s->cache) {
            int size = sc->length * sc->width * (sc->stereo + 1);
            total += size;
            si.Com_Printf("%s(%2db) %6i : %s\n", sc->loopstart >= 0 ? "L" : " ", sc->width * 8, size, s->name);
        } else if (s->name[0] == '*') {
            si.Com_Printf("  placeholder : %s\n", s->name);
        } else {
            si.Com_Printf("  not loaded  : %s\n", s->name);
        }
    }
    si.Com_Printf("Total resident: %i\n", total);
}
