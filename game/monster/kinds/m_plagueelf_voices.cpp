// Plague elves calling to each other when one spots the player, each voice
// timed to follow the one before; the invisible palace guard's fading; and
// the two palace-guard spawns that reuse the plague elf.
#include "m_plagueelf.h"
#include "m_plagueelf_local.h"
#include "game/save/g_callback_list.h"

#include <array>

namespace plagueelf {

namespace {

// Runs a spoken exchange between plague elves and the fading of one guard class. pelf_SightSound
// speaks first and posts a voice response message to a neighbour; pelf_EchoResponse picks that
// neighbour's own line and may post the message onward, so the exchange travels by messages rather
// than calls. The monsterinfo fields voice_time and voice_response keep busy elves out of the next
// poll. The fade runs from pre_think: a starter function sets the callback, and the callback sets
// its own next time.
constexpr float CALL_RADIUS = 200;
enum { POLL_ONE = 1, POLL_MANY = 2 };

// Seconds each voice lasts, by sound slot; slots without a voice last 0.
constexpr std::array<float, 48> VoiceTimes = [] {
    // This is evaluated at compile time, so a voice slot past 47 fails the build instead of
    // writing outside the table.
    std::array<float, 48> t{};
    const float           lengths[] = {1.3f, 1.0f, 0.0f, 1.1f, 1.3f, 1.1f, 1.5f, 1.5f, 1.2f, 2.0f, 1.1f};
    for (int i = 0; i < 11; i++)
        t[static_cast<size_t>(SND_FIRST_VOICE + i)] = lengths[i];
    return t;
}();

bool Silent(const edict_s *self) { return self->targetname || self->monsterinfo.c_mode; }

// Asks one elf in reach to answer. A suitable elf is taken on a coin toss and the last suitable
// one is the fallback, so three of them are asked with chances of 1/2, 1/4 and 1/4.
void pelf_PollResponse(edict_s *self, int kind, int slot, float when)
{
    edict_s *candidate = nullptr;
    for (edict_s *e = nullptr; (e = findradius(e, self->entstate.origin, CALL_RADIUS));) {
        const monsterinfo_s &mi = e->monsterinfo;
        // voice_response marks an elf that has already answered, and voice_time one that is still
        // speaking.
        if (e == self || e->class_id != self->class_id || mi.voice_response || level.time < mi.voice_time)
            continue;
        if ((e->enemy && e->enemy != self->enemy) || e->health <= 0 || !ok_to_wake(e, false, false))
            continue;
        candidate = e;
        if (irand(0, 1) != 0)
            continue;
        if (!e->enemy) {
            e->enemy = self->enemy;
            FoundTarget(e, false);
        }
        QPostMessage(e, GMSG_VOICE_RESPONSE, PRI_DIRECTIVE, "bbf", kind, slot, when);
        return;
    }
    if (candidate)
        QPostMessage(candidate, GMSG_VOICE_RESPONSE, PRI_DIRECTIVE, "bbf", kind, slot, when);
}

void CurseOrPoint(edict_s *self) { SetAnim(self, irand(0, 1) ? ANIM_POINT : ANIM_CURSING); }

}  // namespace

float VoiceLength(int slot)
{
    return slot >= 0 && slot < static_cast<int>(VoiceTimes.size()) ? VoiceTimes[static_cast<size_t>(slot)] : 0;
}

void pelf_SightSound(edict_s *self, qmessage_s *)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (Silent(self) || mi.misc_index >= 0)
        return;
    // The count doubles as a done mark: once it is 0 or more, the test above ends later calls.
    mi.misc_index = M_FindSupport(self, static_cast<int>(CALL_RADIUS));
    if (!M_CheckAlert(self, static_cast<int>(CALL_RADIUS)))
        return;
    if (mi.misc_index == 0) {
        PlaySlot(self, irand(29, SND_LAST_VOICE));
        return;
    }
    const int slot = irand(SND_FIRST_VOICE, SND_LAST_VOICE);
    mi.voice_time = level.time + VoiceLength(slot);
    PlaySlot(self, slot);
    // With a 1.3 s line begun at 10.0, voice_time is 11.3 and the answer is set for 10.8 to 11.05,
    // slightly before the line ends.
    pelf_PollResponse(self, mi.misc_index == 1 ? POLL_ONE : POLL_MANY, slot, mi.voice_time - flrand(0.25f, 0.5f));
    CurseOrPoint(self);
}

void pelf_EchoResponse(edict_s *self, qmessage_s *msg)
{
    if (Silent(self))
        return;
    byte  kind = 0, caller_slot = 0;
    float when = 0;
    // The format must match the post in pelf_PollResponse; caller_slot is read just to reach the
    // time behind it.
    ParseMsgParms(msg, "bbf", &kind, &caller_slot, &when);
    monsterinfo_s &mi = self->monsterinfo;
    const int      slot = irand(SND_FIRST_VOICE, SND_LAST_VOICE);
    mi.voice_response = slot;
    mi.voice_response_time = when;
    mi.voice_time = level.time + VoiceLength(slot);
    switch (kind) {
    case POLL_ONE:
        if (irand(0, 4) != 0)
            CurseOrPoint(self);
        break;
    case POLL_MANY:
        // Two times in three the exchange goes on to another elf; voice_response, set above, keeps
        // this one from being asked again while it stays set.
        if (irand(0, 2) != 0)
            pelf_PollResponse(self, POLL_MANY, slot, mi.voice_time);
        if (irand(0, 2) != 0)
            CurseOrPoint(self);
        break;
    default:
        if (irand(0, 2) != 0)
            pelf_PollResponse(self, POLL_MANY, slot, mi.voice_time);
        break;
    }
}

void pelf_EchoSound(edict_s *self, qmessage_s *msg)
{
    int slot = 0;
    if (ParseMsgParms(msg, "i", &slot) == 1)
        PlaySlot(self, slot);
}

// ---------------------------------------------------------------------------
// The invisible guard's fading

void pelf_init_phase_out(edict_s *self)
{
    if (!IsClass(self, INVISIBLE_GUARD_CLASS))
        return;
    self->server_flags |= SVF_NO_AUTOTARGET;
    self->monsterinfo.pre_think = G_CB(pelf_phase_out);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME;
}

void pelf_phase_out(edict_s *self)
{
    byte &alpha = self->entstate.color[3];
    if (alpha > 60) {
        // A step starts at 61 or more and takes 60 at most, so the byte cannot wrap below 0. From
        // 255 it takes 4 to 7 steps.
        alpha = static_cast<byte>(alpha - irand(30, 60));
        self->monsterinfo.pre_think_time = level.time + 0.05f;
        return;
    }
    alpha = skill->value == 0 ? 50 : 0;
    self->monsterinfo.pre_think_time = -1;
}

void pelf_init_phase_in(edict_s *self)
{
    if (!IsClass(self, INVISIBLE_GUARD_CLASS))
        return;
    self->monsterinfo.pre_think = G_CB(pelf_phase_in);
    self->monsterinfo.pre_think_time = level.time + FRAMETIME;
}

// Brightens an invisible guard, then sends a living one straight back into pelf_init_phase_out; a
// dead one stays in view. The largest step, 194 + 60, still fits the byte.
void pelf_phase_in(edict_s *self)
{
    byte &alpha = self->entstate.color[3];
    if (alpha < 195) {
        alpha = static_cast<byte>(alpha + irand(30, 60));
        self->monsterinfo.pre_think_time = level.time + 0.05f;
        return;
    }
    self->server_flags &= ~SVF_NO_AUTOTARGET;
    for (byte &c : self->entstate.color)
        c = 255;
    if (self->health > 0)
        pelf_init_phase_out(self);
    else
        self->monsterinfo.pre_think_time = -1;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_plagueelf_voices, G_CALLBACK(pelf_init_phase_out), G_CALLBACK(pelf_phase_out),
            G_CALLBACK(pelf_init_phase_in), G_CALLBACK(pelf_phase_in));

}  // namespace plagueelf

using namespace plagueelf;

void SP_monster_palace_plague_guard(edict_s *self)
{
    if (!self->health)
        self->health = 100;
    self->spawnflags |= PSF_CASTER;
    if (!self->entstate.scale) {
        self->entstate.scale = flrand(1, 1.3f);
        self->monsterinfo.base_scale = self->entstate.scale;
    }
    SP_monster_plagueElf(self);
    self->entstate.skinnum = 4;
}

void SP_monster_palace_plague_guard_invisible(edict_s *self)
{
    if (!self->health)
        self->health = 100;
    self->spawnflags |= PSF_CASTER;
    SP_monster_plagueElf(self);
    self->entstate.skinnum = 4;
    // The fade counts down from this alpha; from 0 it would skip its steps.
    for (byte &c : self->entstate.color)
        c = 255;
    if (!(self->spawnflags & PSF_STAY_VISIBLE))
        pelf_init_phase_out(self);
}

G_CALLBACKS(m_plagueelf_guards, G_CALLBACK(SP_monster_palace_plague_guard),
            G_CALLBACK(SP_monster_palace_plague_guard_invisible));
