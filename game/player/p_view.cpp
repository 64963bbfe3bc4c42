// The end of a player's server frame: water, slime and lava, one frame of
// the animation library, powers running out, and the player state the server
// sends: movement, inventory changes and the block prediction needs.
#include "p_game_local.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "qcommon/player_mirror.h"

#include <cmath>
#include <cstring>

// The command flag that asks for the listing of the buoys round the player.
constexpr int CMD_FLAG_BUOY_INFO = 4;

// ClientEndServerFrame sets both before it calls P_WorldEffects, which takes no arguments and
// works on whatever they point to.
static edict_s      *current_player;
static gameclient_s *current_client;

static void PlayerSoundAt(edict_s *ent, chan_t channel, const char *name, float attn)
{
    gi.sound(ent, channel, gi.soundindex(name), 1, attn, 0);
}

// Damage from the world, entity 0, as both inflictor and attacker, with armor and knockback left
// out. Slime over the head uses it as well as lack of air.
static void Drown(edict_s *ent, int damage, int mod)
{
    vec3_t zero = {0, 0, 0};
    T_Damage(ent, &g_edicts[0], &g_edicts[0], zero, ent->entstate.origin, zero, damage, 0,
             DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD | DMGF_DROWN | DMGF_NO_ARMOR, mod);
}

// Compares the depth of the last frame with the present one to choose between entering, leaving
// and wading, then handles air and last lava. Depth 0 is dry and 3 is under water.
void P_WorldEffects()
{
    edict_s      *ent = current_player;
    gameclient_s *cl = current_client;
    playerinfo_s &pi = cl->playerinfo;
    if (pi.dead_state > 0)
        return;
    if (ent->movetype == PHYSICSTYPE_NOCLIP) {
        // Flying keeps the air full, so a player who leaves noclip under water has 20 seconds.
        ent->air_until = level.time + 20;
        return;
    }
    int old = cl->old_waterlevel, now = ent->water_depth;
    // Stored before the branches, because one of them returns early.
    cl->old_waterlevel = now;
    bool         lava = (ent->water_contents & CONTENTS_LAVA) != 0, slime = (ent->water_contents & CONTENTS_SLIME) != 0;
    const vec3_t up = {0, 0, 1};

    if (!old && now) {
        ent->hurt_time = level.time - 1;
        // Lava is asked before slime. The flag set here remembers which liquid it was, for the way
        // out.
        if (lava) {
            PlayerSoundAt(ent, CHAN_BODY, "player/inlava.wav", 1);
            ent->entity_flags |= FL_INLAVA;
        } else if (slime) {
            PlayerSoundAt(ent, CHAN_BODY, "player/muckin.wav", 1);
            ent->entity_flags |= FL_INSLIME;
        } else {
            PlayerSoundAt(ent, CHAN_BODY, "player/Water Enter.wav", 1);
        }
        ent->entity_flags |= FL_INWATER;
        VectorCopy(ent->entstate.origin, pi.water_entry);
        // The splash belongs at the surface, which lies water_height above the origin.
        pi.water_entry[2] += pi.water_height;
        gi.CreateEffect(nullptr, FX_WATER_ENTRY_SPLASH, 0x40, pi.water_entry, "bd", 224, up);
    } else if (old && !now) {
        // Asks the flags set on entry, since the contents round a dry player need no longer name
        // the liquid he left.
        if (ent->entity_flags & FL_INLAVA) {
            PlayerSoundAt(ent, CHAN_BODY, "player/inlava.wav", 1);
            ent->entity_flags &= ~FL_INLAVA;
        } else if (ent->entity_flags & FL_INSLIME) {
            PlayerSoundAt(ent, CHAN_BODY, "player/muckexit.wav", 1);
            ent->entity_flags &= ~FL_INSLIME;
        } else {
            PlayerSoundAt(ent, CHAN_BODY, "player/Water Exit.wav", 1);
        }
        ent->entity_flags &= ~FL_INWATER;
        // The height stays that of the entry, so the splash appears at the surface level noted
        // then.
        pi.water_entry[0] = ent->entstate.origin[0];
        pi.water_entry[1] = ent->entstate.origin[1];
        gi.CreateEffect(nullptr, FX_WATER_ENTRY_SPLASH, 0, pi.water_entry, "bd", 96, up);
    } else if (old && now && now < 3 && VectorLength(ent->velocity) > 0) {
        if (pi.cinematic_freeze != 0)
            return;
        // A wake appears when the bob is about to reach a new whole number: 2.875 plus 0.25 gives
        // 3, which differs from cycle 2. Bob runs later in the frame, so the step is the last
        // frame's.
        if (static_cast<int>(cl->bob_time + cl->bob_step) != cl->bob_cycle) {
            vec3_t at;
            VectorCopy(ent->entstate.origin, at);
            at[2] += pi.water_height;
            float yaw = vectoyaw(ent->velocity);
            gi.CreateEffect(nullptr, FX_WATER_WAKE, 0, at, "sbv", G_EntityNumber(ent),
                            static_cast<int>((yaw + 180) * 0.7083333f), ent->velocity);
        }
    }

    if (old == 3 && now != 3) {
        // Coming up with no air left gives a gasp, with less than 11 seconds left a lighter sound,
        // and otherwise none.
        if (LevelTimePassed(ent->air_until))
            PlayerSoundAt(ent, CHAN_BODY, irand(0, 1) ? "*gasp2.wav" : "*gasp1.wav", 1);
        else if (ent->air_until - level.time < 11)
            PlayerSoundAt(ent, CHAN_BODY, "*waterresurface.wav", 1);
    }
    // With the head out of the water the air is full again and the drowning damage starts over
    // from 2.
    if (now != 3) {
        ent->dmg = 2;
        ent->air_until = level.time + 20;
    } else {
        // Slime over the head does 25 damage a frame, whether or not there is air left.
        if (slime) {
            ent->dmg = 25;
            PlayerSoundAt(ent, CHAN_VOICE, irand(0, 1) ? "*drowning2.wav" : "*drowning1.wav", 1);
            ent->pain_time = level.time;
            Drown(ent, 25, 30);
        } else if (!LevelTimePassed(ent->air_until + pi.lung_time)) {
            // Spare lung time is spent first, 0.1 a frame, and sets the 20 seconds anew while it
            // lasts. From 0.25 it goes to 0.15 and 0.05, and the rest is dropped.
            if (pi.lung_time >= 0.1f) {
                pi.lung_time -= 0.1f;
                ent->air_until = level.time + 20;
            } else if (pi.lung_time > 0) {
                pi.lung_time = 0;
            }
        } else if (LevelTimeReached(cl->next_drown_time) && ent->health > 0) {
            // One hit a second, growing by 2 up to 15: from 2 the hits are 4, 6, 8, 10, 12, 14, 15
            // and then 15 again.
            cl->next_drown_time = level.time + 1;
            ent->dmg = ent->dmg + 2 > 15 ? 15 : ent->dmg + 2;
            PlayerSoundAt(ent, CHAN_VOICE, irand(0, 1) ? "*drowning2.wav" : "*drowning1.wav", 1);
            ent->pain_time = level.time;
            Drown(ent, ent->dmg, 29);
        }
        if (old != 3)
            PlayerSoundAt(ent, CHAN_VOICE, "player/underwater.wav", 2);
        if (std::fmod(level.time, 4.0f) == 0)
            PlayerSoundAt(ent, CHAN_BODY, "player/underwater.wav", 2);
    }
    if (now && lava) {
        // pain_time spaces the sound a second apart; the damage below does not wait for it.
        if (ent->health > 0 && LevelTimeReached(ent->pain_time)) {
            PlayerSoundAt(ent, CHAN_VOICE, "player/lavadamage.wav", 1);
            ent->pain_time = level.time + 1;
        }
        vec3_t zero = {0, 0, 0};
        // Lava hurts by depth: 3 at depth 1, 6 at depth 2 and 25 when under.
        T_Damage(ent, &g_edicts[0], &g_edicts[0], zero, ent->entstate.origin, zero, now < 3 ? 3 * now : 25, 0,
                 DMGF_NO_KNOCKBACK | DMGF_NO_BLOOD | DMGF_FIRE | DMGF_NO_ARMOR, 31);
    }
}

// Turns the damage gathered since the last call into a pain animation, then clears the totals so
// the next frame starts from nothing.
void P_DamageFeedback(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    playerinfo_s &pi = cl->playerinfo;
    cl->ps.view_flags = cl->damage_total ? 1 : 0;
    if (!cl->damage_total)
        return;
    // Plays the lower body's pain sequence when both halves are idle, so that a hit does not break
    // off an action.
    auto pain_seq = [&] {
        if (pi.upper_idle && pi.lower_idle && pe && pe->PlayerAnimSetLowerSeq)
            pe->PlayerAnimSetLowerSeq(&pi, 154);
    };
    if (!LevelTimePassed(ent->pain_time) || !cl->damage_gas) {
        int r = irand(0, 4);
        // More than 8 damage passes without the roll, but in either case the last pain must be
        // over.
        if ((r == 0 || cl->damage_total > 8) && LevelTimePassed(ent->pain_time)) {
            pain_seq();
            if (pe && pe->PlayerPlayPain)
                pe->PlayerPlayPain(&pi, cl->damage_total < 5 ? 2 : 0);
            ent->pain_time = level.time + 0.5f;
        }
    } else {
        pain_seq();
        if (pe && pe->PlayerPlayPain)
            pe->PlayerPlayPain(&pi, 1);
    }
    // Applies when no pain time was set just above, after gas or a lost roll, and holds the next
    // reaction back by 0.7 seconds.
    if (LevelTimePassed(ent->pain_time))
        ent->pain_time = level.time + 0.7f;
    cl->damage_total = 0;
    cl->damage_knockback = 0;
}

// Takes the effect bits off once their end times have passed. Doing so again in later frames
// changes nothing.
void PlayerTimerUpdate(edict_s *ent)
{
    playerinfo_s &pi = ent->client->playerinfo;
    const struct {
        float end;
        int   effect;
    } powers[] = {{pi.light_end, 0x200000},
                  {pi.speed_end, 0x80000},
                  {pi.knockback_end, 0x100000},
                  {pi.powerup_end, 0x40000}};
    for (const auto &p : powers)
        if (LevelTimePassed(p.end))
            pi.effects &= ~p.effect;
    // The flag is tested too, so the model is updated once, when the reflection ends.
    if (LevelTimePassed(pi.reflect_end) && (pi.render_flags & RF_REFLECTION)) {
        pi.render_flags &= ~RF_REFLECTION;
        if (pe && pe->PlayerUpdateModelAttributes)
            pe->PlayerUpdateModelAttributes(&pi);
    }
    if (LevelTimePassed(pi.ghost_end))
        pi.render_flags &= ~static_cast<int>(RF_GHOST);
}

// The bob step is each player's own: in the air a player keeps the step he
// had, not the one the last player computed.
static void Bob(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    float         speed = std::sqrt(ent->velocity[0] * ent->velocity[0] + ent->velocity[1] * ent->velocity[1]);
    // Standing still sets the bob back to zero, so the next walk starts from the same point.
    if (speed < 5) {
        cl->bob_step = 0;
        cl->bob_time = 0;
    } else if (ent->water_depth) {
        cl->bob_step = speed > 100 ? 1.0f : speed > 50 ? 0.5f : 0.25f;
    } else if (ent->groundentity) {
        // At speed 100 the step is 0.0625, so bob_cycle moves on every 16 frames; above 210 it is
        // 0.25, every 4 frames.
        cl->bob_step = speed <= 100 ? 0.0625f : speed <= 210 ? 0.125f : 0.25f;
    }
    cl->bob_time += cl->bob_step;
    cl->bob_cycle = static_cast<int>(cl->bob_time);
}

// Without the player library or its function, the item is sent as 0.
static int ItemByte(const item_s *item) { return pe && pe->GetItemIndex ? pe->GetItemIndex(item) & 0xff : 0; }

// Must follow GoOnFromTheSentState, which may still change the player's origin and velocity.
void FillPredictionBlock(edict_s *ent)
{
    gameclient_s  *cl = ent->client;
    playerstate_s &ps = cl->ps;
    playerinfo_s  &pi = cl->playerinfo;

    PlayerMirror_ToState(pi, ps, ItemByte);
    ps.on_ground = ent->groundentity != nullptr;
    ps.ground_surface_flags = pi.ground_surface ? pi.ground_surface->flags : 0;
    ps.ideal_yaw = ent->ideal_yaw;
    ps.level_time = level.time;
}

// The client replays its unacknowledged commands from the movement state as
// sent, in eighths; the player goes on from the same point and speed, so the
// replay and the server move alike. A point inside a wall keeps the finer
// origin: the next snapshot then puts the client right.
static void GoOnFromTheSentState(edict_s *ent, playerinfo_s &pi, const pmove_state_s &sent)
{
    if (!VectorCompare(pi.origin, ent->entstate.origin) || !VectorCompare(pi.velocity, ent->velocity))
        return;  // the animation holds the entity apart from the movement
    vec3_t origin, velocity;
    for (int i = 0; i < 3; i++) {
        origin[i] = PM_FromEighths(sent.origin[i]);
        velocity[i] = PM_FromEighths(sent.velocity[i]);
    }
    // The velocity is taken over even when the origin is refused below.
    VectorCopy(velocity, pi.velocity);
    VectorCopy(velocity, ent->velocity);
    trace_s tr;
    // Start and end are the same point, so the trace only asks whether the box fits there.
    gi.trace(origin, ent->box_min, ent->box_max, origin, ent,
             ent->health > 0 ? MASK_PLAYER_SOLID : MASK_DEAD_PLAYER_SOLID, &tr);
    if (tr.startsolid || tr.allsolid)
        return;
    VectorCopy(origin, pi.origin);
    VectorCopy(origin, ent->entstate.origin);
    gi.linkentity(ent);
}

// World effects come first, then the animation library, then the state to send. P_WorldEffects
// must run before Bob because it compares against the last bob cycle.
void ClientEndServerFrame(edict_s *ent)
{
    gameclient_s *cl = ent->client;
    if (!cl)
        return;
    current_player = ent;
    current_client = cl;
    playerinfo_s &pi = cl->playerinfo;

    if (level.intermission_time) {
        cl->ps.fov = 75;
        G_SetStats(ent);
        return;
    }
    P_WorldEffects();

    if (pi.dead_state == 0) {
        float pitch = 0;
        if (cl->ps.pmove.swim_flags & (SWIMF_NO_DIVE | SWIMF_UNDER)) {
            // Brings the pitch into -180 to 180 before turning its sign: 350 becomes -10, and the
            // body gets 10.
            pitch = cl->v_angle[PITCH] > 180 ? cl->v_angle[PITCH] - 360 : cl->v_angle[PITCH];
            pitch = -pitch;
        }
        ent->entstate.angles[PITCH] = pitch;
        ent->entstate.angles[YAW] = cl->v_angle[YAW];
        ent->entstate.angles[ROLL] = 0;
    }
    Bob(ent);

    if (pe && pe->PlayerFallingDamage) {
        // The library's calls stand between SetupPlayerinfo and WritePlayerinfo. Falling damage
        // has a round of its own, so its pain shows before the animation moves on.
        SetupPlayerinfo(ent);
        pe->PlayerFallingDamage(&pi);
        P_DamageFeedback(ent);
        WritePlayerinfo(ent);

        SetupPlayerinfo(ent);
        pe->PlayerUpdateCmdFlags(&pi);
        if (showbuoys && showbuoys->value && pi.cmd_flags[CMD_FLAG_BUOY_INFO])
            PrintLocalBuoyInfo(ent->entstate.origin);
        pe->PlayerUpdate(&pi);
        pe->AnimUpdateFrame(&pi);
        PlayerTimerUpdate(ent);
        WritePlayerinfo(ent);
    }

    VectorCopy(ent->velocity, pi.old_velocity);
    VectorCopy(cl->ps.view_angles, cl->oldviewangles);

    cl->ps.remote_id = cl->camera_count >= 1 ? cl->camera_ent : -1;

    int           changes = 0;
    clientpers_s &p = pi.persistent;
    // The count travels in a byte: the rest wait for the next frame.
    for (int i = 0; i < MAX_INVENTORY_CHANGES && changes < 255; i++) {
        if (p.inventory[i] == p.sent_inventory[i])
            continue;
        cl->ps.inventory_change_index[changes] = static_cast<byte>(i);
        cl->ps.inventory_change_value[changes] = static_cast<byte>(p.inventory[i] & 0xff);
        // Noted as sent, so a count goes out again only when it changes again.
        p.sent_inventory[i] = p.inventory[i];
        changes++;
    }
    cl->ps.inventory_change_count = static_cast<byte>(changes);

    // Must come before GoOnFromTheSentState, which reads these numbers back: 100.3 is sent as 802
    // and returns as 100.25.
    for (int i = 0; i < 3; i++) {
        cl->ps.pmove.origin[i] = static_cast<short>(static_cast<int>(ent->entstate.origin[i] * 8));
        cl->ps.pmove.velocity[i] = static_cast<short>(static_cast<int>(ent->velocity[i] * 8));
    }
    GoOnFromTheSentState(ent, pi, cl->ps.pmove);
    cl->ps.view_height = static_cast<short>(ent->eye_height);
    cl->ps.players_in_view = static_cast<int>(cl->players_in_view);
    FillPredictionBlock(ent);
    G_SetStats(ent);
    // The field is a byte: 1 to 255 go through, and anything else is sent as 0.
    cl->ps.cinematic_freeze = pi.cinematic_freeze > 0 && pi.cinematic_freeze < 256
                                  ? static_cast<byte>(pi.cinematic_freeze)
                                  : 0;
}

// Callbacks a saved game may name.
G_CALLBACKS(p_view, G_CALLBACK(PlayerSoundAt), G_CALLBACK(Drown), G_CALLBACK(P_DamageFeedback),
            G_CALLBACK(PlayerTimerUpdate), G_CALLBACK(Bob), G_CALLBACK(FillPredictionBlock),
            G_CALLBACK(GoOnFromTheSentState), G_CALLBACK(ClientEndServerFrame));
