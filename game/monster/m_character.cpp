// What every scene character shares: the scene message and its five
// parameters, the frame move that walks a set distance and turns toward a
// set yaw, the cycle end that decides whether a move plays again, calls the
// script back or falls into idle, the two start-ups and the player's looks
// copied onto a double. The characters have no mind of their own.
#include "m_character.h"
#include "game/world/g_entities.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Plays scripted scenes on characters that have no mind of their own. A scene message reaches
// c_anims through the class's receiver table; C_StartSceneMove then reads its parameters into
// monsterinfo, picks the matching move and sets the scene flags. While the move plays, ai_c_move
// uses up c_dist and turns toward ideal_yaw, and ai_c_cycleend reads the same fields to tell
// whether the move is done. C_InitClass has to register a class before its row can be found, so
// SP_character runs the class's statics before either start-up.
constexpr float c_mins[3] = {-16, -16, -34}, c_maxs[3] = {16, 16, 25};

// Angles are kept in 16-bit steps, so a turn ends within one of them.
bool SameYaw(const edict_s *self) { return EqualAngle(self->entstate.angles[YAW], self->ideal_yaw, 0.01f); }

// Runs after monster_start, so the handler, think, yaw speed and mass set here replace whatever
// that start left. Health set earlier is kept; only 0 becomes 30.
void CharacterCommon(edict_s *self)
{
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->think = G_CB(walkmonster_start_go);
    if (!self->health)
        self->health = 30;
    self->yaw_speed = 20;
    VectorClear(self->velocity);
    self->mass = 300;
}

void CharacterTail(edict_s *self)
{
    // SP_character stores a class's own scale before the start-up; a base_scale that is already
    // set must survive here.
    if (!self->monsterinfo.base_scale) {
        self->monsterinfo.base_scale = 1.0f;
        self->entstate.scale = 1.0f;
    }
    self->materialtype = MAT_FLESH;
    self->clip_mask = MASK_MONSTERSOLID;
    // Has to be read before the hidden branch below sets modelindex to 0, or the model number
    // would be lost.
    self->count = self->entstate.modelindex;  // what makes a hidden character visible again
    self->takedamage = 0;
    if (self->spawnflags & CSF_HIDDEN) {
        self->entstate.modelindex = 0;
        self->solid = SOLID_NOT;
        self->movetype = PHYSICSTYPE_NONE;
    } else {
        self->solid = SOLID_BBOX;
        self->movetype = PHYSICSTYPE_STEP;
    }
}

void SetBox(edict_s *self, const float *mins, const float *maxs)
{
    VectorCopy(mins, self->box_min);
    VectorCopy(maxs, self->box_max);
    VectorCopy(mins, self->intent_min);
    VectorCopy(maxs, self->intent_max);
}

// The start-up both kinds of character share, up to the moods; false when
// the creature start refused it.
bool CharacterStart(edict_s *self, int classId, const float *mins, const float *maxs)
{
    self->class_id = classId;
    if (classStatics[classId].resInfo)
        self->entstate.modelindex = static_cast<byte>(classStatics[classId].resInfo->modelindex);
    if (!monster_start(self))
        return false;
    CharacterCommon(self);
    SetBox(self, mins, maxs);
    // Four fifths of the way up from the origin to the box top: a top of 25 puts the eyes at 20.
    self->eye_height = static_cast<int>(maxs[2] * 0.8f);
    CharacterTail(self);
    return true;
}

void CharacterMoods(edict_s *self)
{
    MG_InitMoods(self);
    VectorClear(self->velocity);
    self->monsterinfo.c_mode = 1;
}

}  // namespace

void ai_c_readmessage(edict_s *self, qmessage_s *msg)
{
    monsterinfo_s &mi = self->monsterinfo;
    int            turn = 0;
    void          *callback = nullptr;
    edict_s       *target = nullptr;
    ParseMsgParms(msg, "iiige", &mi.c_dist, &turn, &mi.c_repeat, &callback, &target);
    mi.c_callback = thinkcb_t::FromAddress(callback);
    if (callback && !G_CallbackListed(reinterpret_cast<void (*)()>(callback)))
        gi.dprintf("%s was given a callback no saved game can name\n", self->classname);
    mi.c_target = target;
    // The turn is relative to the present facing: at yaw 350 a turn of 20 gives 370, which wraps
    // to 10.
    self->ideal_yaw = anglemod(static_cast<float>(turn) + self->entstate.angles[YAW]);
}

void ai_c_move(edict_s *self, float dist, float, float)
{
    monsterinfo_s &mi = self->monsterinfo;
    M_ChangeYaw(self);
    if (dist == 0)
        return;
    // A distance against the direction the frames step in would grow
    // without end: the walk is over.
    if (mi.c_dist != 0 && (mi.c_dist > 0) != (dist > 0)) {
        mi.c_dist = 0;
        if (mi.c_flags & C_FLAG_DISTANCE)
            ai_c_cycleend(self);
        return;
    }
    // The last step is cut to what is left: with 5 to go, a frame of 8 moves 5. Once nothing is
    // left the step is 0, and a distance move asks ai_c_cycleend again until the turn is made too.
    if (std::fabs(static_cast<float>(mi.c_dist)) < std::fabs(dist))
        dist = static_cast<float>(mi.c_dist);
    float  yaw = self->entstate.angles[YAW] * static_cast<float>(M_PI / 180);
    vec3_t move = {std::cos(yaw) * dist, std::sin(yaw) * dist, 0};
    MG_MoveStep(self, move, true);
    // Counts down whatever MG_MoveStep managed, so a blocked walker still finishes. The remainder
    // is cut to a whole number: 20 less 7.5 leaves 12.
    mi.c_dist = static_cast<int>(static_cast<float>(mi.c_dist) - dist);
    if (mi.c_dist == 0 && (mi.c_flags & C_FLAG_DISTANCE))
        ai_c_cycleend(self);
}

void ai_c_cycleend(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if ((mi.c_flags & C_FLAG_DISTANCE) && (mi.c_dist != 0 || !SameYaw(self)))
        return;
    // A count of 3 plays the move three times: the ends that find 3 and 2 return, the one that
    // finds 1 goes on. A count of 0 is done at once, and a negative one keeps the move playing.
    if ((mi.c_flags & C_FLAG_REPEAT) && mi.c_repeat != 0) {
        int was = mi.c_repeat--;
        if (was != 1)
            return;
    }
    if (mi.c_flags & C_FLAG_HOLD) {
        // Thinking is stopped before the callback runs, so a think the callback sets is not wiped
        // out.
        self->think_time = -1;
        self->think = nullptr;
        if (mi.c_callback)
            mi.c_callback(self);
        return;
    }
    if (mi.c_callback)
        mi.c_callback(self);
    else if (!(mi.c_flags & C_FLAG_NO_IDLE))
        QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
}

void c_aldwin_init(edict_s *self, int classId)
{
    if (!CharacterStart(self, classId, c_mins, c_maxs))
        return;
    CharacterMoods(self);
}

void c_character_init(edict_s *self, int classId)
{
    // The caller must have put the class's box into the edict already; it is passed in as its own
    // source.
    if (!CharacterStart(self, classId, self->box_min, self->box_max))
        return;
    BboxYawAndScale(self);
    CharacterMoods(self);
    QPostMessage(self, SCENE_IDLE, PRI_DIRECTIVE, "iiige", 0, 0, 0, nullptr, nullptr);
}

void ai_c_gib(edict_s *self, qmessage_s *)
{
    gi.sound(self, CHAN_BODY, gi.soundindex("monsters/plagueElf/gib2.wav"), 1, ATTN_NORM, 0);
    self->think = G_CB(BecomeDebris);
    self->think_time = level.time + 0.1f;
}

void c_swapplayer(edict_s *player, edict_s *character)
{
    if (!player || !player->client || !character)
        return;
    playerinfo_s &pi = player->client->playerinfo;
    // Lets the player code refresh the model attributes first, so the skin and mesh nodes copied
    // below are current.
    if (pe && pe->PlayerUpdateModelAttributes)
        pe->PlayerUpdateModelAttributes(&pi);
    // Each plague level takes two skin numbers: level 1 with player skin 1 gives 3.
    character->entstate.skinnum = 2 * pi.plague_level + player->entstate.skinnum;
    for (int i = 0; i < MAX_MESH_NODES; i++) {
        character->entstate.mesh_nodes[i].flags = player->entstate.mesh_nodes[i].flags;
        character->entstate.mesh_nodes[i].skin = player->entstate.mesh_nodes[i].skin;
    }
    meshnode_s *n = character->entstate.mesh_nodes;
    n[6].flags &= ~MESH_NODE_HIDDEN;
    n[11].flags &= ~MESH_NODE_HIDDEN;
    // Nodes 12 and 7 still hold the player's state here and decide whether 3 and 2 show; the loop
    // below hides them, so it must come last.
    if (!(n[12].flags & MESH_NODE_HIDDEN))
        n[3].flags &= ~MESH_NODE_HIDDEN;
    if (!(n[7].flags & MESH_NODE_HIDDEN))
        n[2].flags &= ~MESH_NODE_HIDDEN;
    for (int k : {8, 9, 12, 7})
        n[k].flags |= MESH_NODE_HIDDEN;
}

// ---------------------------------------------------------------------------
// The classes

namespace {

const c_class_s *c_rows[NUM_CLASSIDS];  // each class's row, once its statics are set up

// A scene message of the class: its move starts, with its flags.
void c_anims(edict_s *self, qmessage_s *msg)
{
    const c_class_s *c = C_FindClass(self->class_id);
    if (!c)
        return;
    C_StartSceneMove(self, msg,
                     {c->msgs, c->fallback_move, c->fallback_flags, c->says_invalid ? c->receiver : nullptr,
                      c->message});
}

}  // namespace

void C_StartSceneMove(edict_s *self, qmessage_s *msg, const c_scene_s &scene)
{
    monsterinfo_s &mi = self->monsterinfo;
    ai_c_readmessage(self, msg);
    mi.c_flags = 0;
    for (const c_msg_s &m : scene.msgs) {
        if (m.id != msg->id)
            continue;
        mi.c_flags |= m.flags;
        // Runs once the parameters and flags are in place but before the move starts, so the
        // class's deed can still change them.
        if (scene.message)
            scene.message(self, m.id);
        SetAnim(self, m.move);
        return;
    }
    if (scene.receiver)
        gi.cprintf(nullptr, PRINT_HIGH, "%s: invalid MSG_C\n", scene.receiver);
    mi.c_flags |= scene.fallback_flags;
    SetAnim(self, scene.fallback_move);
}

void C_InitClass(const c_class_s &c)
{
    if (c.class_id <= 0 || c.class_id >= NUM_CLASSIDS)
        return;
    // Only the address is kept, so the row must live as long as the game does; constant data does.
    c_rows[c.class_id] = &c;
    classStatics[c.class_id].resInfo = M_ClassResources(c.class_id, *c.files);
    for (const c_msg_s &m : c.msgs)
        classStatics[c.class_id].msgReceivers[m.id] = c_anims;
    Cid_init[c.class_id] = 1;
}

const c_class_s *C_FindClass(int class_id)
{
    return class_id > 0 && class_id < NUM_CLASSIDS ? c_rows[class_id] : nullptr;
}

void SP_character(edict_s *self)
{
    // The class table's row names the class and runs its statics first.
    const classrow_s *row = nullptr;
    for (const classrow_s &r : G_ClassTable())
        for (const classspawn_s &sp : r.spawns)
            if (sp.classname && self->classname && sp.spawn == SP_character && !strcmp(sp.classname, self->classname))
                row = &r;
    if (!row || !row->statics) {
        G_FreeEdict(self);
        return;
    }
    // The statics run for the first character of a class; later ones find the row already
    // registered.
    if (!Cid_init[row->class_id] || !C_FindClass(row->class_id))
        row->statics();
    const c_class_s *c = C_FindClass(row->class_id);
    if (!c) {
        G_FreeEdict(self);
        return;
    }
    if (c->start == C_ALDWIN) {
        c_aldwin_init(self, c->class_id);
    } else {
        VectorCopy(c->mins, self->box_min);
        VectorCopy(c->maxs, self->box_max);
        if (c->scale) {
            self->entstate.scale = c->scale;
            self->monsterinfo.base_scale = c->scale;
        }
        c_character_init(self, c->class_id);
    }
    // The start-up may have given the edict up, and then the class's deed must not run on it.
    if (self->in_use && c->spawned)
        c->spawned(self);
}

G_CALLBACKS(m_character, G_CALLBACK(SP_character), G_CALLBACK(ai_c_move), G_CALLBACK(ai_c_cycleend),
            G_CALLBACK(ai_c_gib), G_CALLBACK(c_swapplayer));
