// Shrines: invisible trigger volumes before a shrine statue that bless the
// player who walks in (health, armour, staff, air, light, mana, ghost form,
// reflection, power-up, speed, or one chosen at random), burst the statue's
// ball and, in deathmatch or when the map asks, re-arm after a delay. The
// blessing's values live in the player's record; its look comes either at
// once or from the kneeling animation's action.
#include "game/framework/g_alloc.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/player/p_game_local.h"
#include "qcommon/fx_ids.h"
#include "qcommon/snd_channels.h"

#include "game/save/g_callback_list.h"
#include "qcommon/dmflags.h"
#include "qcommon/msg_effects.h"
#include <cmath>
#include <cstring>

namespace {

// Each shrine class is a row in one table that pairs a blessing function with its messages, and a
// spawned shrine keeps only its kind. A touch looks up the row, blesses the player, prints the
// message, shows the look or starts the animation that shows it later, then disarms the shrine. A
// separate delay entity holds the touch callback meanwhile and puts it back when its time comes.
// The shrine_type field is shared: on a shrine it is the kind to give, on a player the kind whose
// look is still to be shown. Both tables follow the order of this enum.
enum shrinekind_e {
    SHRINE_MANA = 0,
    SHRINE_LUNGS = 1,
    SHRINE_ARMOR_SILVER = 2,
    SHRINE_ARMOR_GOLD = 3,
    SHRINE_LIGHT = 4,
    SHRINE_SPEED = 5,
    SHRINE_HEAL = 6,
    SHRINE_STAFF = 7,
    SHRINE_GHOST = 8,
    SHRINE_REFLECT = 9,
    SHRINE_POWERUP = 10,
    SHRINE_CHAOS = 11,
};

constexpr int GOLD_LOOK = FXF_AT_OWNER | FXF_OPTION1;  // the second look

// Either bit is enough to make Kneel skip the animation.
constexpr int   PLAYER_NO_SHRINE_ANIM = 0x40 | 0x80;
constexpr int   PLAYER_LOST_LIMBS = 0x100000 | 0x200000 | 0x400000;
// Seconds. Used as it stands outside deathmatch and as the two-player base in it; see
// deal_with_shrine_node.
constexpr float REARM_DELAY = 45;

bool Chicken(const edict_s *player) { return (player->entity_flags & FL_MORPHED) != 0; }
bool Deathmatch() { return deathmatch->value != 0; }
// Read from the cvar at each call: random shrines follow a change during the level, while
// SP_shrine applies the value it finds at spawn.
bool NoRunShrine() { return gi.cvar_variablevalue("no_runshrine") != 0; }

// Info and Pers go through the client pointer without a test, so the player must have one;
// shrine_touch turns away anything else first.
playerinfo_s &Info(edict_s *player) { return player->client->playerinfo; }
clientpers_s &Pers(edict_s *player) { return player->client->playerinfo.persistent; }

// Called after a change to armour, staff level, ghost or reflection so that the model shows it.
// The update works on playerinfo, so it has to stay between the setup and the write-back. Without
// the player module's function nothing is done.
void RefreshModel(edict_s *player)
{
    if (!pe || !pe->PlayerUpdateModelAttributes)
        return;
    SetupPlayerinfo_effects(player);
    pe->PlayerUpdateModelAttributes(&Info(player));
    WritePlayerinfo_effects(player);
}

// Removing the effect first keeps a second blessing from stacking another copy on one that is
// still running.
void RestartLook(edict_s *player, int effect)
{
    gi.RemoveEffects(player, effect);
    gi.CreateEffect(player, effect, FXF_AT_OWNER, player->entstate.origin, "");
}

// ---------------------------------------------------------------------------
// Blessings: the values the shrine gives.

void heal_core(edict_s *p)
{
    // Below 50 the gain is a flat 100, so 30 becomes 130 and 49 becomes 149. From 50 to 149 health
    // is set to 150, and 150 or more stays as it is.
    if (p->health < 50)
        p->health += 100;
    else if (p->health < 150)
        p->health = 150;
}

void armor_silver_core(edict_s *p)
{
    clientpers_s &pers = Pers(p);
    // Gold armour at half its full amount or better is refilled as gold; anything less is replaced
    // by a full suit of silver. shrine_touch reads armour_kind afterwards to see which happened.
    if (pers.armour_kind == ARMOR_GOLD && pers.armour_amount >= gold_armor_info.amount / 2) {
        pers.armour_amount = gold_armor_info.amount;
    } else {
        pers.armour_kind = ARMOR_SILVER;
        pers.armour_amount = silver_armor_info.amount;
    }
    RefreshModel(p);
}

void armor_gold_core(edict_s *p)
{
    Pers(p).armour_kind = ARMOR_GOLD;
    Pers(p).armour_amount = gold_armor_info.amount;
    RefreshModel(p);
}

void staff_core(edict_s *p)
{
    // Stops at level 3, the level at which PlayerShrineLook switches to the stronger look.
    if (Pers(p).staff_level <= 2)
        Pers(p).staff_level++;
    RefreshModel(p);
}

void lung_core(edict_s *p) { Info(p).lung_time = 20; }

void light_core(edict_s *p)
{
    Info(p).light_end = level.time + 90;
    p->entstate.effect_flags |= EF_LIGHT;
}

void mana_core(edict_s *p)
{
    // An item that can't be found gives index -1 and is skipped, so the inventory is never written
    // out of bounds. The amount is set to 100, not added to.
    if (!pe || !pe->FindItem || !pe->GetItemIndex)
        return;
    for (const char *name : {"Off-mana", "Def-mana"}) {
        const item_s *item = pe->FindItem(name);
        const int     n = item ? pe->GetItemIndex(item) : -1;
        if (n >= 0 && n < MAX_PLAYER_INVENTORY)
            Pers(p).inventory[n] = 100;
    }
}

void ghost_core(edict_s *p)
{
    Info(p).ghost_end = level.time + 60;
    RefreshModel(p);
}

void reflect_core(edict_s *p)
{
    Info(p).reflect_end = level.time + (Deathmatch() ? 20 : 30);
    RefreshModel(p);
}

void powerup_core(edict_s *p)
{
    Info(p).powerup_end = level.time + 30;
    p->entstate.effect_flags |= EF_POWERUP;
}

void speed_core(edict_s *p)
{
    Info(p).speed_end = level.time + 25;
    p->entstate.effect_flags |= EF_SPEED;
    // The trail is started here because the speed row in Looks names no lasting effect to restart.
    // Light and power-up leave theirs to PlayerShrineLook.
    RestartLook(p, FX_FEET_TRAIL);
}

// ---------------------------------------------------------------------------
// Looks: the effect and sound on the player, at once or from the animation.

struct shrinelook_s {
    int         effect;
    const char *sound;
    // For looks that outlive the blessing's own flash, such as the torch; PlayerShrineLook passes
    // it to RestartLook.
    int         restart;  // a lasting look started again first, 0 none
};

// By kind; the gold look is the silver row with the second flag.
const shrinelook_s Looks[] = {
    {FX_SHRINE_MANA, "items/shrine1.wav", 0},                    // mana
    {FX_SHRINE_LUNGS, "items/shrine9.wav", 0},                   // lungs
    {FX_SHRINE_ARMOR, "items/shrine2.wav", 0},                   // silver armour
    {FX_SHRINE_ARMOR, "items/shrine2.wav", 0},                   // gold armour
    {FX_SHRINE_LIGHT, "items/shrine8.wav", FX_PLAYER_TORCH},     // light
    {FX_SHRINE_SPEED, "items/shrine10.wav", 0},                  // speed
    {FX_SHRINE_HEALTH, "items/shrine4.wav", 0},                  // heal
    {FX_SHRINE_STAFF, "items/shrine7.wav", 0},                   // staff
    {FX_SHRINE_GHOST, "items/shrine6.wav", 0},                   // ghost
    {FX_SHRINE_REFLECT, "items/shrine3.wav", 0},                 // reflect
    {FX_SHRINE_POWERUP, "items/shrine5.wav", FX_TOME_OF_POWER},  // power-up
};

void PlayerShrineLook(edict_s *player, int kind)
{
    // The kind may come from a player's shrine_type, which Bless can fill with a time instead of a
    // kind, so a value outside the table falls back to mana rather than reading past its end.
    if (kind < 0 || kind >= static_cast<int>(std::size(Looks)) || kind == SHRINE_CHAOS)
        kind = SHRINE_MANA;
    const shrinelook_s &look = Looks[kind];
    int                 flags = kind == SHRINE_ARMOR_GOLD ? GOLD_LOOK : FXF_AT_OWNER;
    const char         *sound = look.sound;
    // The blessing has already raised the level by now, so a player going from 2 to 3 gets the
    // second look, and so does one who was at 3 before.
    if (kind == SHRINE_STAFF && Pers(player).staff_level >= 3) {
        flags = GOLD_LOOK;
        sound = "weapons/FirewallPowerCast.wav";
    }
    if (look.restart)
        RestartLook(player, look.restart);
    gi.sound(player, CHAN_ITEM, gi.soundindex(sound), 1, 1, 0);
    gi.CreateEffect(player, look.effect, flags, player->entstate.origin, "");
}

// The look a chaos kind shows at once: what its blessing gave, power-up for
// anything unknown.
int ChaosLook(int kind)
{
    switch (kind) {
    case SHRINE_MANA:
    case SHRINE_LUNGS:
    case SHRINE_ARMOR_SILVER:
    case SHRINE_ARMOR_GOLD:
    case SHRINE_LIGHT:
    case SHRINE_SPEED:
    case SHRINE_HEAL:
    case SHRINE_STAFF:
    case SHRINE_GHOST:
    case SHRINE_REFLECT:
        return kind;
    default:
        // SHRINE_CHAOS lands here too, so shrine_random_touch can't pick the row that has no core.
        return SHRINE_POWERUP;
    }
}

// ---------------------------------------------------------------------------
// The classes.

typedef void (*shrinecore_t)(edict_s *player);

struct shrineclass_s {
    // The map's classname selects the row at spawn; touchname then replaces it on the entity.
    const char  *classname, *touchname;
    int          kind;
    // chaos_message is printed when a random shrine gives this kind. It is 0 for lungs and light,
    // which RandomShrineKind doesn't offer.
    short        message, chaos_message;
    shrinecore_t core;
};

// Keep the rows in enum order: ShrineOfKind finds its fallback by using SHRINE_POWERUP as an
// index.
const shrineclass_s Shrines[] = {
    {"shrine_mana", "mana shrine touch", SHRINE_MANA, 12, 4, mana_core},
    {"shrine_lung", "lungs shrine touch", SHRINE_LUNGS, 20, 0, lung_core},
    {"shrine_armor", "armor silver shrine touch", SHRINE_ARMOR_SILVER, 14, 5, armor_silver_core},
    {"shrine_armor_gold", "armor gold shrine touch", SHRINE_ARMOR_GOLD, 21, 8, armor_gold_core},
    {"shrine_light", "light shrine touch", SHRINE_LIGHT, 15, 0, light_core},
    {"shrine_speed", "run shrine touch", SHRINE_SPEED, 22, 11, speed_core},
    {"shrine_heal", "health shrine touch", SHRINE_HEAL, 13, 3, heal_core},
    {"shrine_staff", "staff shrine touch", SHRINE_STAFF, 17, 9, staff_core},
    {"shrine_ghost", "ghost shrine touch", SHRINE_GHOST, 18, 10, ghost_core},
    {"shrine_reflect", "reflect shrine touch", SHRINE_REFLECT, 19, 6, reflect_core},
    {"shrine_powerup", "powerup shrine touch", SHRINE_POWERUP, 16, 7, powerup_core},
    {"shrine_random", "chaos shrine touch", SHRINE_CHAOS, 0, 0, nullptr},
};

// The chaos row comes back with a null core, so callers must deal with SHRINE_CHAOS before they
// pass the result to Bless.
const shrineclass_s &ShrineOfKind(int kind)
{
    for (const shrineclass_s &s : Shrines)
        if (s.kind == kind)
            return s;
    return Shrines[SHRINE_POWERUP];
}

void shrine_restore_player(edict_s *p)
{
    // A burn_time still ahead means the player is on fire; whichever blessing was given puts it
    // out.
    if (level.time < p->burn_time) {
        p->burn_time = 0;
        p->entstate.effect_flags &= ~EF_ON_FIRE;
    }
    if (Info(p).player_flags & PLAYER_LOST_LIMBS) {
        Info(p).player_flags &= ~PLAYER_LOST_LIMBS;
        ResetPlayerBaseNodes(p);
    }
}

void Bless(edict_s *p, shrinecore_t core)
{
    if (p->dead_state)
        return;
    // A chicken gets no blessing, and its shrine_type takes a time in whole seconds: at level time
    // 12.05 it becomes 11. Kneel shows a chicken its look at once and so doesn't overwrite this
    // value with a kind.
    if (Chicken(p)) {
        // Its morph ends on its next check.
        p->shrine_type = static_cast<int>(level.time - 0.1f);
        return;
    }
    core(p);
    shrine_restore_player(p);
}

edict_s *Statue(const edict_s *shrine)
{
    // Null when the shrine has no target or nothing bears that name; callers then leave out the
    // ball.
    return shrine->target ? G_Find(nullptr, FOFS(targetname), shrine->target) : nullptr;
}

void StatueBallDirection(const edict_s *statue, vec3_t dir)
{
    vec3_t radians;
    // The factor is pi / 180, since entity angles are in degrees and DirFromAngles is given
    // radians here.
    VectorScale(statue->entstate.angles, 0.017453292f, radians);
    DirFromAngles(radians, dir);
}

void shrine_touch(edict_s *self, edict_s *other, plane_s *, surface_s *);

// Runs on the delay entity, not on the shrine: owner is the shrine and oldtouch the callback taken
// from it.
void DelayThink(edict_s *self)
{
    edict_s *shrine = self->owner;
    // The shrine may have been freed during the wait.
    if (shrine && shrine->in_use) {
        shrine->touch = self->oldtouch;
        // In deathmatch a used gold shrine comes back as silver, and a used silver one turns gold
        // one time in nine. The else keeps a shrine that has just become silver from being rolled
        // again at once.
        if (Deathmatch() && shrine->shrine_type == SHRINE_ARMOR_GOLD)
            shrine->shrine_type = SHRINE_ARMOR_SILVER;
        else if (Deathmatch() && shrine->shrine_type == SHRINE_ARMOR_SILVER && irand(0, 8) == 0)
            shrine->shrine_type = SHRINE_ARMOR_GOLD;
        // The style is set before the ball is made because the effect is sent style - 1: 6 for
        // gold, 5 for silver. The handle is kept so that the next use can remove the ball.
        if (edict_s *statue = Statue(shrine)) {
            if (shrine->shrine_type == SHRINE_ARMOR_GOLD)
                statue->style = 7;
            else if (shrine->shrine_type == SHRINE_ARMOR_SILVER)
                statue->style = 6;
            vec3_t dir;
            StatueBallDirection(statue, dir);
            statue->persistent_fx = gi.CreatePersistantEffect(statue, FX_SHRINE_BALL, FXF_TO_ALL,
                                                              statue->entstate.origin, "db", dir, statue->style - 1);
        }
    }
    G_SetToFree(self);
}

void deal_with_shrine_node(edict_s *shrine)
{
    // In other modes a shrine without spawnflag 1 gets no delay entity, so it works once and stays
    // disarmed.
    if (Deathmatch() || (shrine->spawnflags & 1)) {
        edict_s *delay = G_Spawn();
        delay->server_flags |= SVF_NOCLIENT;
        delay->movetype = PHYSICSTYPE_NONE;
        delay->solid = SOLID_NOT;
        delay->owner = shrine;
        delay->classname = const_cast<char *>("shrine respawn delay");
        // Must be saved before touch is cleared below, or there would be nothing to restore.
        delay->oldtouch = shrine->touch;
        gi.linkentity(delay);
        float wait = REARM_DELAY;
        if (Deathmatch()) {
            const int players = game.dm_player_count > 2 ? game.dm_player_count : 2;
            // More players shorten the wait: 2 or fewer give 45 seconds, 4 give 31, 8 give 22. The
            // floor of 5 matters only for huge counts: 200 would give 4.
            wait = std::floor(REARM_DELAY * std::sqrt(2.0f / static_cast<float>(players)));
            if (wait <= 4)
                wait = 5;
        }
        delay->think = G_CB(DelayThink);
        delay->think_time = level.time + wait;
    }
    // Cleared at once, so a player still standing in the volume doesn't set it off again.
    shrine->touch = nullptr;

    edict_s *statue = Statue(shrine);
    if (!statue)
        return;
    gi.RemoveEffects(statue, FX_SHRINE_BALL);
    if (statue->persistent_fx)
        gi.RemovePersistantEffect(statue->persistent_fx, 6);
    // Zero marks that no ball is shown, so the handle isn't removed twice.
    statue->persistent_fx = 0;
    vec3_t dir;
    StatueBallDirection(statue, dir);
    gi.CreateEffect(statue, FX_SHRINE_BALL_EXPLODE, FXF_AT_OWNER, statue->entstate.origin, "db", dir,
                    (statue->style - 1) & 0xff);
}

// After the blessing and the message: the look at once, or the kneeling
// animation whose action shows it.
void Kneel(edict_s *shrine, edict_s *player, int kind, int look_now)
{
    // look_now serves this branch alone; the animation branch works from kind.
    if (Deathmatch() || Chicken(player) || (Info(player).player_flags & PLAYER_NO_SHRINE_ANIM)) {
        PlayerShrineLook(player, look_now);
    } else {
        // Left for G_PlayerActionShrineEffect to read when the animation reaches its action.
        player->shrine_type = kind;
        if (pe && pe->PlayerAnimSetLowerSeq)
            pe->PlayerAnimSetLowerSeq(&Info(player), ASEQ_SHRINE);
        player->client->protect_until = level.time + 2;
    }
    deal_with_shrine_node(shrine);
}

// Collects the kinds the player could use now and picks one with equal chance. Lost limbs skip the
// draw and give healing. At most nine kinds can be added, which fits the array.
int RandomShrineKind(edict_s *p)
{
    const playerinfo_s &pi = Info(p);
    const clientpers_s &pers = pi.persistent;
    if (pi.player_flags & PLAYER_LOST_LIMBS)
        return SHRINE_HEAL;
    int candidates[16], n = 0;
    if (level.time > pi.speed_end && !NoRunShrine())
        candidates[n++] = SHRINE_SPEED;
    if (p->health <= 149)
        candidates[n++] = SHRINE_HEAL;
    if (level.time > pi.powerup_end)
        candidates[n++] = SHRINE_POWERUP;
    if (level.time > pi.ghost_end)
        candidates[n++] = SHRINE_GHOST;
    // Reflection enters the draw only half the time, even when it has run out.
    if (level.time > pi.reflect_end && irand(0, 1) == 0)
        candidates[n++] = SHRINE_REFLECT;
    if (!(pers.armour_kind == ARMOR_GOLD && pers.armour_amount != 0))
        candidates[n++] = SHRINE_ARMOR_GOLD;
    // Starting from 100 means that mana counts as full when it can't be looked up, and so isn't
    // offered.
    int off = 100, def = 100;
    if (pe && pe->FindItem && pe->GetItemIndex) {
        const item_s *o = pe->FindItem("Off-mana"), *d = pe->FindItem("Def-mana");
        const int     oi = o ? pe->GetItemIndex(o) : -1, di = d ? pe->GetItemIndex(d) : -1;
        off = oi >= 0 && oi < MAX_PLAYER_INVENTORY ? pers.inventory[oi] : 100;
        def = di >= 0 && di < MAX_PLAYER_INVENTORY ? pers.inventory[di] : 100;
    }
    if (off <= 99 || def <= 99)
        candidates[n++] = SHRINE_MANA;
    if (pers.staff_level <= 2)
        candidates[n++] = SHRINE_STAFF;
    // Silver is offered only to a player without armour, who has gold among the candidates as
    // well.
    if ((pers.armour_kind != ARMOR_SILVER && pers.armour_kind != ARMOR_GOLD) || pers.armour_amount == 0)
        candidates[n++] = SHRINE_ARMOR_SILVER;
    // With nothing to offer, power-up is given, which also avoids a draw from an empty range.
    return n ? candidates[irand(0, n - 1)] : SHRINE_POWERUP;
}

void shrine_random_touch(edict_s *shrine, edict_s *player)
{
    // Chosen before Bless, which changes the very values the choice is based on.
    const int            kind = ChaosLook(RandomShrineKind(player));
    const shrineclass_s &row = ShrineOfKind(kind);
    Bless(player, row.core);
    gi.gamemsg_centerprintf(player, row.chaos_message);
    Kneel(shrine, player, kind, kind);
}

void shrine_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    if (!other || !other->client)
        return;
    // Has to come before the lookup below, as the chaos row has no core to call.
    if (self->shrine_type == SHRINE_CHAOS) {
        shrine_random_touch(self, other);
        return;
    }
    const shrineclass_s &row = ShrineOfKind(self->shrine_type);
    Bless(other, row.core);
    gi.gamemsg_centerprintf(other, row.message);
    int look = row.kind;
    // The silver blessing may have refilled gold armour instead, and the look then matches what
    // the player wears.
    if (look == SHRINE_ARMOR_SILVER && Pers(other).armour_kind == ARMOR_GOLD)
        look = SHRINE_ARMOR_GOLD;
    Kneel(self, other, row.kind, look);
}

}  // namespace

void SP_shrine(edict_s *self)
{
    const shrineclass_s *row = nullptr;
    for (const shrineclass_s &s : Shrines)
        if (self->classname && !strcmp(s.classname, self->classname))
            row = &s;
    // The lookup relies on the map's classname, so it comes before the name is replaced below. An
    // unknown class is removed.
    if (!row) {
        G_FreeEdict(self);
        return;
    }
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_TRIGGER;
    self->shrine_type = row->kind;
    self->classname = const_cast<char *>(row->touchname);
    self->server_flags |= SVF_NOCLIENT;
    // Returns before touch is set and the entity is linked, so this shrine can't be triggered. It
    // also comes before the switch to chaos, so a speed shrine isn't turned into a random one.
    if (row->kind == SHRINE_SPEED && NoRunShrine())
        return;
    const int dmf = static_cast<int>(dmflags->value);
    self->touch = (Deathmatch() && (dmf & DF_NO_SHRINES)) ? nullptr : G_CB(shrine_touch);
    // Comparing both bits lets DF_NO_SHRINES win when the two flags are set together.
    if (Deathmatch() && (dmf & (DF_NO_SHRINES | DF_ALL_CHAOS)) == DF_ALL_CHAOS)
        self->shrine_type = SHRINE_CHAOS;
    if (self->model)
        gi.setmodel(self, self->model);
    gi.linkentity(self);
}

void G_PlayerActionShrineEffect(playerinfo_s *pi)
{
    edict_s *player = pi ? pi->self_ent : nullptr;
    if (!player || !player->client)
        return;
    PlayerShrineLook(player, player->shrine_type);
}

// Unlike a direct call to PlayerShrineLook, an unknown kind shows power-up here, not mana.
void PlayerRandomShrineEffect(edict_s *player, int kind) { PlayerShrineLook(player, ChaosLook(kind)); }

void PlayerKillShrineFX(edict_s *player)
{
    playerinfo_s &pi = Info(player);
    // One second in the past, so that tests such as level.time > ghost_end count these as run out
    // at once.
    pi.reflect_end = pi.ghost_end = pi.light_end = level.time - 1;
    player->entstate.render_flags &= ~(RF_REFLECTION | RF_GHOST);
    player->entstate.effect_flags &= ~(EF_LIGHT | EF_SPEED);
    gi.RemoveEffects(player, FX_FEET_TRAIL);
    gi.RemoveEffects(player, FX_PLAYER_TORCH);
    pi.lung_time = 0;
    pi.persistent.armour_amount = 0;
    pi.persistent.armour_kind = ARMOR_NONE;
    RefreshModel(player);
    pi.persistent.staff_level = 1;
    pi.powerup_end = level.time - 1;
    gi.RemoveEffects(player, FX_TOME_OF_POWER);
    player->entstate.effect_flags &= ~EF_POWERUP;
}

// The effect flags, not the end times, tell which lasting looks are on. Each is removed and
// created afresh, so calling this while they still run leaves no doubles.
void PlayerRestartShrineFX(edict_s *player)
{
    if (player->entstate.effect_flags & EF_LIGHT)
        RestartLook(player, FX_PLAYER_TORCH);
    if (player->entstate.effect_flags & EF_POWERUP)
        RestartLook(player, FX_TOME_OF_POWER);
    if (player->entstate.effect_flags & EF_SPEED)
        RestartLook(player, FX_FEET_TRAIL);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_shrine, G_CALLBACK(RefreshModel), G_CALLBACK(RestartLook), G_CALLBACK(heal_core),
            G_CALLBACK(armor_silver_core), G_CALLBACK(armor_gold_core), G_CALLBACK(staff_core), G_CALLBACK(light_core),
            G_CALLBACK(mana_core), G_CALLBACK(ghost_core), G_CALLBACK(reflect_core), G_CALLBACK(powerup_core),
            G_CALLBACK(speed_core), G_CALLBACK(PlayerShrineLook), G_CALLBACK(shrine_restore_player), G_CALLBACK(Bless),
            G_CALLBACK(DelayThink), G_CALLBACK(deal_with_shrine_node), G_CALLBACK(Kneel),
            G_CALLBACK(shrine_random_touch), G_CALLBACK(SP_shrine), G_CALLBACK(PlayerKillShrineFX),
            G_CALLBACK(PlayerRestartShrineFX), G_CALLBACK(lung_core), G_CALLBACK(PlayerRandomShrineEffect),
            G_CALLBACK(shrine_touch));
