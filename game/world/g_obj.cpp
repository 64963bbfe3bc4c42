// The world's props: the common set-up every prop shares (box turned and
// scaled with the model, health, mass, material, pushing), the object table
// with one row per class, the classes' small extras and the death receiver
// that turns a prop and its companion into debris. Map keys that index a
// table (material, skin, style) are range-checked here: a bad value gets a
// message and the row's default.
#include "g_obj.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_class.h"
#include "game/framework/g_combat.h"
#include "game/framework/g_message.h"
#include "game/framework/g_utils.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"
#include "game/world/g_entities.h"
#include "qcommon/fx_ids.h"
#include "qcommon/msg_effects.h"

#include <cmath>
#include <cstring>

namespace {

// The client's animation kinds for props that have no model of their own.
enum {
    // These values are sent to the client as the first byte of FX_ANIMATE, so changing a number
    // here alone would make the client show another prop. They have to stay below 0x80, the bit
    // that ANIM_ANIMATE adds to the same byte.
    ANIM_BANNER = 0,
    ANIM_CANDELABRUM = 1,
    ANIM_BANNER_ON_POLE = 5,
    ANIM_FLAG_ON_POLE = 6,
    ANIM_COCOON = 7,
    ANIM_LAB_PARTS = 8,
    ANIM_LAB_TRAY = 9,
    ANIM_EYEBALL_JAR = 10,
    ANIM_HANGING_OGLE = 11,
};
// SpawnClientAnim adds this bit when the map sets spawn flag 2. A banner on a pole is then sent as
// 5 | 0x80 = 0x85.
constexpr byte ANIM_ANIMATE = 0x80;

constexpr unsigned ENT_FLAGS_BLOODSPLAT = 0x22000;

const char *const BannerFlap = "ambient/bannerflap.wav";

// These one-line hooks serve the rows of the table that have no model. They run as setup, after
// ObjectInit, and hand the drawing to the client through SpawnClientAnim. The three cloth props
// also name a sound, which is heard only when spawn flag 2 asks for movement.
void banner_setup(edict_s *self) { SpawnClientAnim(self, ANIM_BANNER, BannerFlap); }
void banneronpole_setup(edict_s *self) { SpawnClientAnim(self, ANIM_BANNER_ON_POLE, BannerFlap); }
void flagonpole_setup(edict_s *self) { SpawnClientAnim(self, ANIM_FLAG_ON_POLE, BannerFlap); }
void candelabrum_setup(edict_s *self) { SpawnClientAnim(self, ANIM_CANDELABRUM, nullptr); }
void cocoon_setup(edict_s *self) { SpawnClientAnim(self, ANIM_COCOON, nullptr); }
void lab_parts_setup(edict_s *self) { SpawnClientAnim(self, ANIM_LAB_PARTS, nullptr); }
void eyeball_jar_setup(edict_s *self) { SpawnClientAnim(self, ANIM_EYEBALL_JAR, nullptr); }
void lab_tray_setup(edict_s *self) { SpawnClientAnim(self, ANIM_LAB_TRAY, nullptr); }

// Replaces any damage the map gave. As a prepare hook it runs before barrel_setup, which finds the
// value in place.
void barrel_prepare(edict_s *self) { self->dmg = 10; }

// Corpses and the dying elf lie with the plague elf's head and limbs partly
// hidden. Style picks the pose; one outside 0..4 is the first.
constexpr byte MESH_HIDDEN = 0x10;

// Both ends are included, so 2, 4 hides nodes 2, 3 and 4. The bit is added to the node's flags,
// which leaves the others as they were, and nothing here makes a hidden node visible again.
void HideNodes(edict_s *self, int first, int last)
{
    for (int n = first; n <= last; n++)
        self->entstate.mesh_nodes[n].flags |= MESH_HIDDEN;
}

// Of nodes 2, 3 and 4 one is left showing: case 0 leaves 4, case 1 leaves 2, and every other roll
// leaves 3. Nodes that were hidden before the call stay hidden.
void HideTwoOfThree(edict_s *self)
{
    switch (irand(0, 3)) {
    case 0:
        HideNodes(self, 2, 3);
        break;
    case 1:
        HideNodes(self, 3, 4);
        break;
    default:
        HideNodes(self, 2, 2);
        HideNodes(self, 4, 4);
        break;
    }
}

// A prepare hook, so it runs before SP_object applies the row's own skin and frame. A row that
// uses it must not name a frame of zero or more, because that would replace the pose chosen here.
// The skin is the row's business: it is what tells the two corpse classes apart.
void SpawnCorpse(edict_s *self)
{
    if (self->style < 0 || self->style > 4) {
        // Only a negative style gets a message; one above 4 becomes 0 silently.
        if (self->style < 0)
            gi.dprintf("%s at %s: style %d is not a pose, using 0\n", self->classname, vtos(self->entstate.origin),
                       self->style);
        self->style = 0;
    }
    // The poses are consecutive frames, so style 0 is frame 337, style 2 is 339 and style 4, the
    // last, is 341.
    self->entstate.frame = static_cast<short>(337 + self->style);
    // With this style nodes 1 to 4 are all hidden, so the random choice that follows makes no
    // visible difference.
    if (self->style == 4)
        HideNodes(self, 1, 4);
    HideTwoOfThree(self);
    self->server_flags |= SVF_DEADMONSTER;
}

// A dead ogle lies with its spike and hammer, its pick gone; style 0 shows
// its wounded skin.
void OgleCorpse(edict_s *self)
{
    constexpr int NODE_PICK = 4;
    // The corpse is lifted 22 units before ObjectInit runs. Its row does not set flag 8, so unless
    // the map does, ObjectInit goes on to schedule M_droptofloor from this raised position.
    self->entstate.origin[2] += 22;
    // Style 0 is also what a map gets when it gives no style, so the wounded skin is the default
    // and any other style shows skin 0. A skin of zero or more in the row would override this.
    self->entstate.skinnum = self->style == 0 ? 1 : 0;
    self->entstate.mesh_nodes[NODE_PICK].flags |= MESH_HIDDEN;
    self->server_flags |= SVF_DEADMONSTER;
}

// Hides the same nodes 1 to 4 as corpse style 4. The pose is not set here but comes from the row,
// which gives frame 367.
void HideElfNodes(edict_s *self)
{
    HideNodes(self, 1, 4);
    HideTwoOfThree(self);
}

// A skin chosen by style from a short list; other styles keep the map's skin
// or the first, as each class has it.
void SkinFromStyle(edict_s *self, int count, bool keep_other)
{
    // An unset style is 0 and counts as a choice, so it overrides the map's skin. With a count of
    // 2, style 0 and skin 1 give skin 0, while style 5 is outside the list and, with keep_other,
    // leaves skin 1. That kept skin has already passed the range check in SP_object.
    if (self->style >= 0 && self->style < count)
        self->entstate.skinnum = static_cast<unsigned>(self->style);
    else if (!keep_other)
        self->entstate.skinnum = 0;
}

void sign1_prepare(edict_s *self)
{
    // Unlike the signs and plants that use SkinFromStyle with keep_other, a style outside the list
    // gives skin 0 here, whatever skin the map asked for.
    self->entstate.skinnum = self->style == 1 || self->style == 2 ? static_cast<unsigned>(self->style) : 0;
}
void sign4_prepare(edict_s *self) { SkinFromStyle(self, 2, true); }
void plant3_prepare(edict_s *self) { SkinFromStyle(self, 3, true); }

void stalagmite1_prepare(edict_s *self)
{
    // ObjectInit reads the same bit later as "never pushed", so a first-kind stalagmite with skin
    // 1 is also fixed in place.
    if (self->spawnflags & 8)
        self->entstate.skinnum = 1;
}
void stalagmite_prepare(edict_s *self)
{
    // Here the skin shares bit 1, which ObjectInit reads as "takes no damage". Choosing skin 1 for
    // these two stalagmites therefore makes them indestructible as well, while bit 8 still decides
    // whether they can be pushed.
    if (self->spawnflags & 1)
        self->entstate.skinnum = 1;
}

// The one statue whose map bit means the other way round.
void dolphin1_prepare(edict_s *self) { self->spawnflags ^= 1; }

// The flip has to happen in prepare, before ObjectInit reads the bit. A map that leaves flag 1
// clear ends up with it set, and so with takedamage 0; a map that sets it gets a statue that can
// be broken.
void dragon_prepare(edict_s *self) { self->entstate.frame = self->style == 1 ? 1 : 0; }

void torture_table_prepare(edict_s *self)
{
    // The style is the frame number itself, but only 0 and 1 are accepted; anything else, negative
    // values included, falls back to frame 0.
    self->entstate.frame = self->style >= 0 && self->style <= 1 ? static_cast<short>(self->style) : 0;
}

// The sense is reversed: style 0, which is also the unset value, gives frame 1, and any other
// style gives frame 0.
void bust_prepare(edict_s *self) { self->entstate.frame = self->style == 0 ? 1 : 0; }

// The left and right statues share one model with four frames in use: 0 and 1 for the left, 2 and
// 3 for the right. Spawn flag 16 picks the second of each pair. The frame is set before
// tcheckrik_setup runs.
void tcheckrikright_prepare(edict_s *self) { self->entstate.frame = (self->spawnflags & 16) ? 3 : 2; }
void tcheckrikleft_prepare(edict_s *self) { self->entstate.frame = (self->spawnflags & 16) ? 1 : 0; }

// The scale has to be set in prepare because ObjectInit sizes the box from it. At yaw 0 the row's
// box of -12, -20, -7 to 12, 20, 7 becomes -24, -40, -14 to 24, 40, 14. A scale from the map is
// replaced.
void woodpile_prepare(edict_s *self) { self->entstate.scale = 2.0f; }

// Skin 0 is a rope of wood; any other skin a metal chain, tougher.
void ropechain_prepare(edict_s *self)
{
    // Skin decides the defaults, and it has already been range-checked by SP_object. Health and
    // material are filled in only where the map left them at 0. Doing so before ObjectInit
    // matters, because ObjectInit would otherwise put the row's single set of values into both
    // kinds.
    const bool chain = self->entstate.skinnum != 0;
    if (!self->health)
        self->health = chain ? 160 : 80;
    if (!self->materialtype)
        self->materialtype = chain ? MAT_METAL : MAT_WOOD;
}

void LoopSound(edict_s *self, const char *sound)
{
    // An entity has one loop sound, so a second call replaces the first. The sound index is cut to
    // a byte to fit the entity state.
    self->entstate.loop_sound = static_cast<byte>(gi.soundindex(sound));
    self->entstate.loop_sound_data = LOOP_FULL_ATTN3;
}

void cauldron_setup(edict_s *self)
{
    // The bubbling is optional here, whereas firepot_setup starts its sound whatever the flags
    // are.
    if (self->spawnflags & 2)
        LoopSound(self, "ambient/cauldronbubble.wav");
}

void firepot_setup(edict_s *self)
{
    // The sound does not depend on flag 2; only the flame does. A pot without the flag is heard
    // but has no fire.
    LoopSound(self, "ambient/fireplace.wav");
    if (!(self->spawnflags & 2))
        return;
    vec3_t spot;
    VectorCopy(self->entstate.origin, spot);
    // The flame starts 30 units above the pot's origin, so a pot at height 100 burns at 130. The
    // copy keeps the pot itself where it is.
    spot[2] += 30;
    SpawnFlame(self, spot);
}

void bigcrystal_setup(edict_s *self)
{
    // Must run as setup: ObjectInit sets the movetype to none and would undo the change if this
    // came first. The crystal turns about its vertical axis at the map's speed, stands still when
    // speed is 0, and does not fall because its gravity is switched off.
    self->angle_velocity[YAW] = self->speed;
    self->gravity_scale = 0;
    self->movetype = PHYSICSTYPE_FLY;
}

// Moss hangs from the big trees: it copies the trunk's scale and is drawn
// added to what lies behind it.
void MossCompanion(edict_s *self, const char *model)
{
    // The moss becomes the tree's target_entity, which is how DefaultObjectDieHandler finds it and
    // turns it to debris along with the trunk.
    edict_s *moss = SpawnCompanion(self, model, vec3_origin);
    moss->entstate.scale = self->entstate.scale;
    moss->entstate.render_flags |= RF_TRANS_ADD;
    BboxYawAndScale(moss);
    // SpawnCompanion has already linked the moss once. Its box has changed since then, so it is
    // linked again to let the engine see the new one.
    gi.linkentity(moss);
}
void tree2_setup(edict_s *self) { MossCompanion(self, "models/objects/plants/tree2/moss2/tris.fm"); }
void tree3_setup(edict_s *self) { MossCompanion(self, "models/objects/plants/tree3/moss3/tris.fm"); }
void treetall_setup(edict_s *self) { MossCompanion(self, "models/objects/plants/talltree/moss1/tris.fm"); }

void venusflytrap_setup(edict_s *self)
{
    // The stem sits 16 units under the trap: a trap at height 50 has its stem at 34.
    const vec3_t below = {0, 0, -16};
    edict_s     *stem = SpawnCompanion(self, "models/objects/plants/v-plant/tris.fm", below);
    // SpawnCompanion copied all three angles. Clearing them and restoring only the yaw keeps the
    // stem upright even when the map tilts the trap.
    VectorClear(stem->entstate.angles);
    stem->entstate.angles[YAW] = self->entstate.angles[YAW];
}

// Adds to the entity flags rather than replacing them, so those set earlier are kept.
void bloodsplat_setup(edict_s *self) { self->entity_flags |= ENT_FLAGS_BLOODSPLAT; }

// Water that drips from a fish head or a stalactite, as a lasting effect.

void SpawnDripper(edict_s *self, const vec3_t offset)
{
    vec3_t spot;
    VectorAdd(self->entstate.origin, offset, spot);
    // Count travels as one byte, so only 0 to 255 arrive unchanged; 300 would be sent as 300 &
    // 0xff = 44. The callers turn a count of 0 into 20 before they get here.
    gi.CreatePersistantEffect(nullptr, FX_DRIPPER, 0, spot, "bb", self->count & 0xff, 2);
}

// Spawn flag 1 of a fish head: no drippers.
void FishheadDrippers(edict_s *self, unsigned map_flags)
{
    // The flags come in as an argument because both fish heads force bit 1 on in their own
    // spawnflags. Reading the entity's field after that would switch the drippers off for every
    // head.
    if (map_flags & 1)
        return;
    // One count serves all four drippers below, and a value given by the map is kept.
    if (!self->count)
        self->count = 20;
    static const vec3_t offsets[4] = {{-20, -60, -50}, {55, 30, -70}, {0, 60, -70}, {65, -7, -60}};
    for (const vec3_t &o : offsets)
        SpawnDripper(self, o);
}

// The second fish head and the stalactites set themselves up without the
// common part: not damageable, never pushed.
void SolidFixture(edict_s *self, const char *model, const vec3_t mins, const vec3_t maxs)
{
    // SP_object leaves early for rows with negative health, so model, box, solidity and linking
    // all have to be done here. The box and model come from the arguments and not from the table,
    // so a change to the row alone does not reach the spawned entity. No touch or think hook is
    // set, which is why nothing can push it.
    self->entstate.modelindex = static_cast<byte>(gi.modelindex(model));
    VectorCopy(mins, self->box_min);
    VectorCopy(maxs, self->box_max);
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_BBOX;
    self->takedamage = 0;
    self->clip_mask = MASK_OBJECT_DROP;
    // The box must be turned and scaled before the link, which hands it to the engine.
    BboxYawAndScale(self);
    gi.linkentity(self);
}

// The drippers read the map's flag 1 before the head is made static and
// indestructible like every fish head.
void fishhead1_prepare(edict_s *self)
{
    FishheadDrippers(self, self->spawnflags);
    // This is a prepare hook, so ObjectInit still follows and acts on both bits: 1 leaves
    // takedamage at 0, and 8 makes it link the head and return before the pushing set-up.
    self->spawnflags |= 1 | 8;
}

void fishhead2_setup(edict_s *self)
{
    const vec3_t   mins = {0, -110, -118}, maxs = {136, 110, 118};
    // Taken before bits 1 and 8 are forced on, so that FishheadDrippers can still tell whether the
    // map asked for a dry head.
    const unsigned map_flags = self->spawnflags;
    self->spawnflags |= 1 | 8;
    SolidFixture(self, "models/objects/fishheads/fishhead2/tris.fm", mins, maxs);
    FishheadDrippers(self, map_flags);
}

// Shared by the three stalactites, which differ in model, box and drip height. Spawn flag 2
// selects the second skin and flag 1 turns the dripping on, the opposite of the fish heads, where
// flag 1 turns it off.
void Stalactite(edict_s *self, const char *model, const vec3_t mins, const vec3_t maxs, float drip_height)
{
    if (self->spawnflags & 2)
        self->entstate.skinnum = 1;
    SolidFixture(self, model, mins, maxs);
    if (!(self->spawnflags & 1))
        return;
    if (!self->count)
        self->count = 20;
    vec3_t spot;
    VectorCopy(self->entstate.origin, spot);
    // The height is added to the origin, so a first-kind stalactite at height 0 has its dripper at
    // 200 and a second-kind one at 128.
    spot[2] += drip_height;
    // The effect's handle is kept on the entity; a stalactite that does not drip has returned
    // above and leaves the field alone.
    self->persistent_fx = gi.CreatePersistantEffect(nullptr, FX_DRIPPER, 0, spot, "bb", self->count & 0xff, 2);
}

void stalactite1_setup(edict_s *self)
{
    // Repeats the row's numbers because SP_object returns before it copies them for this class.
    // Both places should agree.
    const vec3_t mins = {-24, -24, -99}, maxs = {24, 24, 99};
    Stalactite(self, "models/objects/stalactite/stalact1/tris.fm", mins, maxs, 200);
}
void stalactite2_setup(edict_s *self)
{
    const vec3_t mins = {-60, -60, -64}, maxs = {60, 60, 64};
    Stalactite(self, "models/objects/stalactite/stalact2/tris.fm", mins, maxs, 128);
}
void stalactite3_setup(edict_s *self)
{
    const vec3_t mins = {-23, -23, -98}, maxs = {23, 23, 98};
    Stalactite(self, "models/objects/stalactite/stalact3/tris.fm", mins, maxs, 200);
}

// clang-format off
const objectclass_s object_classes[] = {
    {"obj_banner", nullptr, {-8, -44, -296}, {8, 44, 0}, 0x9, 0x0, 40, 200, 2, SOLID_BBOX, {.setup = banner_setup}},
    {"obj_banneronpole", nullptr, {-8, -28, -30}, {8, 28, 30}, 0x9, 0x0, 40, 200, 8, SOLID_BBOX, {.setup = banneronpole_setup}},
    {"obj_barrel", "models/objects/barrel/normal/tris.fm", {-12, -12, -19}, {12, 12, 19}, 0x0, 0x0, 10, 60, 8, SOLID_BBOX, {.prepare = barrel_prepare, .setup = barrel_setup}},
    {"obj_broom", "models/objects/broom/tris.fm", {-2, -2, -25}, {2, 2, 25}, 0x8, 0x0, 10, 40, 8, SOLID_BBOX},
    {"obj_chair1", "models/objects/chairs/chair1/tris.fm", {-12, -8, -26}, {12, 8, 26}, 0x0, 0x0, 20, 50, 8, SOLID_BBOX},
    {"obj_chair2", "models/objects/chairs/chair2/tris.fm", {-18, -29, -30}, {18, 29, 30}, 0x8, 0x0, 20, 50, 8, SOLID_BBOX},
    {"obj_chair3", "models/objects/chairs/chair3/tris.fm", {-14, -21, -28}, {14, 21, 28}, 0x9, 0x0, 20, 50, 1, SOLID_BBOX},
    {"obj_chest1", "models/objects/chests/chest1/tris.fm", {-10, -18, -19}, {10, 18, 19}, 0x0, 0x0, 60, 150, 8, SOLID_BBOX, {.setup = chest1_setup}},
    {"obj_chest2", "models/objects/chests/chest2/tris.fm", {-14, -17, -9}, {14, 17, 9}, 0x0, 0x8, 60, 150, 8, SOLID_BBOX},
    {"obj_chest3", "models/objects/chests/chest3/tris.fm", {-10, -17, -6}, {10, 17, 6}, 0x0, 0x8, 60, 150, 8, SOLID_BBOX},
    {"obj_cog1", "models/objects/cogs/cog1/tris.fm", {-8, -4, 0}, {8, 4, 20}, 0x9, 0x0, 40, 20, 8, SOLID_BBOX, {.setup = cog1_setup}},
    {"obj_corpse1", "models/monsters/plaguelf/tris.fm", {-30, -12, -2}, {30, 12, 2}, 0x8, 0x0, 40, 60, 4, SOLID_BBOX, {.skin = 0, .prepare = SpawnCorpse}},
    {"obj_corpse2", "models/monsters/plaguelf/tris.fm", {-30, -12, -2}, {30, 12, 2}, 0x8, 0x0, 40, 60, 4, SOLID_BBOX, {.skin = 1, .prepare = SpawnCorpse}},
    {"obj_corpse_ogle", "models/monsters/ogle/tris.fm", {-30, -30, -2}, {30, 30, 8}, 0x0, 0x0, 40, 80, 4, SOLID_BBOX, {.frame = 271, .prepare = OgleCorpse}},
    {"obj_dying_elf", "models/monsters/plaguelf/tris.fm", {-32, -32, -2}, {32, 32, 6}, 0x8, 0x0, 40, 60, 4, SOLID_BBOX, {.frame = 367, .prepare = HideElfNodes, .setup = dying_elf_setup}},
    {"obj_sign1", "models/objects/signs/sign1/tris.fm", {-29, -4, -16}, {29, 4, 16}, 0x8, 0x0, 40, 150, 8, SOLID_BBOX, {.frame = 3, .skins = 3, .prepare = sign1_prepare}},
    {"obj_sign4", "models/objects/signs/sign4/tris.fm", {-8, -18, -29}, {8, 18, 29}, 0x8, 0x0, 40, 150, 8, SOLID_BBOX, {.prepare = sign4_prepare}},
    {"obj_stalagmite1", "models/objects/stalagmite/smite1/tris.fm", {-32, -32, -200}, {32, 32, 0}, 0x0, 0x0, 200, 300, 9, SOLID_BBOX, {.prepare = stalagmite1_prepare}},
    {"obj_stalagmite2", "models/objects/stalagmite/smite2/tris.fm", {-32, -32, -128}, {32, 32, 0}, 0x0, 0x0, 200, 300, 9, SOLID_BBOX, {.prepare = stalagmite_prepare}},
    {"obj_stalagmite3", "models/objects/stalagmite/smite3/tris.fm", {-16, -16, -200}, {16, 16, 0}, 0x0, 0x0, 200, 200, 9, SOLID_BBOX, {.prepare = stalagmite_prepare}},
    {"obj_statue_aldwin", "models/objects/statue/aldwin/tris.fm", {-16, -16, 0}, {16, 16, 128}, 0x9, 0x0, 250, 200, 1, SOLID_BBOX},
    {"obj_statue_dolphin1", "models/objects/statue/dolphin/tris.fm", {-68, -22, -30}, {68, 22, 30}, 0x8, 0x0, 300, 200, 1, SOLID_BBOX, {.prepare = dolphin1_prepare}},
    {"obj_statue_dolphin2", "models/objects/statue/dolphin/tris.fm", {-17, -20, -70}, {17, 20, 70}, 0x9, 0x0, 300, 200, 1, SOLID_BBOX, {.frame = 1, .skins = 1}},
    {"obj_statue_dolphin3", "models/objects/statue/dolphin/tris.fm", {-17, -20, -70}, {17, 20, 70}, 0x9, 0x0, 300, 200, 1, SOLID_BBOX, {.frame = 3, .skins = 1}},
    {"obj_statue_dolphin4", "models/objects/statue/dolphin/tris.fm", {-63, -22, -37}, {63, 22, 37}, 0x9, 0x0, 300, 200, 1, SOLID_BBOX, {.frame = 2, .skins = 1}},
    {"obj_statue_guardian", "models/objects/statue/guardian/tris.fm", {-100, -64, 0}, {64, 64, 128}, 0x9, 0x0, 400, 300, 3, SOLID_BBOX},
    {"obj_table1", "models/objects/tables/table1/tris.fm", {-28, -54, -18}, {28, 54, 18}, 0x0, 0x0, 40, 100, 8, SOLID_BBOX},
    {"obj_table2", "models/objects/tables/table2/tris.fm", {-28, -54, -17}, {28, 54, 17}, 0x8, 0x0, 80, 150, 1, SOLID_BBOX},
    {"obj_throne", "models/objects/chairs/throne/tris.fm", {-20, -22, -44}, {20, 22, 44}, 0x8, 0x0, 150, 200, 8, SOLID_BBOX},
    {"obj_kettle", "models/objects/pots/kettle/tris.fm", {-8, -8, 0}, {8, 8, 10}, 0x0, 0x0, 40, 100, 3, SOLID_BBOX},
    {"obj_cauldron", "models/objects/pots/caldrn/tris.fm", {-22, -22, -10}, {22, 22, 10}, 0x8, 0x0, 60, 100, 3, SOLID_BBOX, {.setup = cauldron_setup}},
    {"obj_firepot", "models/objects/pots/firepot/tris.fm", {-18, -18, -12}, {18, 18, 12}, 0x9, 0x0, 140, 100, 1, SOLID_BBOX, {.setup = firepot_setup}},
    {"obj_statue_duckbill1", "models/objects/statue/duckbill/tris.fm", {-67, -24, -51}, {67, 24, 51}, 0x9, 0x0, 150, 100, 1, SOLID_BBOX, {.frame = 0}},
    {"obj_statue_duckbill2", "models/objects/statue/duckbill/tris.fm", {-67, -24, -50}, {67, 24, 50}, 0x9, 0x0, 150, 100, 1, SOLID_BBOX, {.frame = 1}},
    {"obj_seasonglobe", "models/objects/globe/globebottom/tris.fm", {-80, -80, 0}, {80, 80, 320}, 0x8, 0x0, -1, -1, -1, SOLID_NOT, {.setup = seasonglobe_setup}},
    {"obj_stein", "models/objects/stein/tris.fm", {-2, -2, -3}, {2, 2, 3}, 0x0, 0x0, 15, 10, 3, SOLID_BBOX},
    {"obj_scroll", "models/objects/scroll/tris.fm", {-2, -18, -3}, {2, 18, 3}, 0x0, 0x0, 10, 50, 8, SOLID_BBOX},
    {"obj_fountain_fish", "models/objects/fountainfish/tris.fm", {-52, -34, -48}, {52, 34, 48}, 0x9, 0x0, 40, 50, 8, SOLID_BBOX},
    {"obj_statue_boulderfish", "models/objects/statue/boulderfish/tris.fm", {-26, -16, -27}, {26, 16, 27}, 0x8, 0x0, 200, 150, 1, SOLID_BBOX},
    {"obj_pottedplant", "models/objects/pots/plant/tris.fm", {-20, -20, -30}, {20, 20, 30}, 0x0, 0x0, 20, 50, 5, SOLID_BBOX},
    {"obj_plant1", "models/objects/plants/plant1/tris.fm", {-8, -8, -24}, {8, 8, 24}, 0x8, 0x0, 20, 50, 7, SOLID_NOT, {.effect_flags = EF_NODRAW_SHADOW}},
    {"obj_plant2", "models/objects/plants/plant2/tris.fm", {-20, -20, -10}, {20, 20, 20}, 0x8, 0x0, 20, 50, 7, SOLID_NOT, {.effect_flags = EF_NODRAW_SHADOW}},
    {"obj_plant3", "models/objects/plants/plant3/tris.fm", {-8, -8, -12}, {8, 8, 12}, 0x8, 0x0, 20, 50, 7, SOLID_NOT, {.skins = 3, .effect_flags = EF_NODRAW_SHADOW, .prepare = plant3_prepare}},
    {"obj_treetop", "models/objects/plants/treetop/tris.fm", {-176, -176, -125}, {176, 176, 125}, 0x9, 0x0, 40, 50, 8, SOLID_NOT},
    {"obj_tree", "models/objects/plants/tree/tris.fm", {-100, -100, -120}, {100, 100, 120}, 0x9, 0x0, 40, 50, 8, SOLID_BBOX},
    {"obj_tree2", "models/objects/plants/tree2/trunk2/tris.fm", {-50, -50, -286}, {50, 50, 286}, 0x9, 0x0, 40, 50, 8, SOLID_BBOX, {.setup = tree2_setup}},
    {"obj_tree3", "models/objects/plants/tree3/trunk3/tris.fm", {-50, -50, -286}, {50, 50, 286}, 0x9, 0x0, 40, 50, 8, SOLID_BBOX, {.setup = tree3_setup}},
    {"obj_treetall", "models/objects/plants/talltree/trunk1/tris.fm", {-46, -46, -340}, {46, 46, 340}, 0x9, 0x0, 40, 50, 8, SOLID_BBOX, {.setup = treetall_setup}},
    {"obj_treefallen", "models/objects/plants/cactus/tris.fm", {-24, -62, -35}, {24, 62, 35}, 0x9, 0x0, 40, 50, 8, SOLID_BBOX, {.frame = 1}},
    {"obj_shovel", "models/objects/shovel/tris.fm", {-8, -8, -20}, {8, 8, 20}, 0x8, 0x0, 20, 40, 8, SOLID_BBOX},
    {"obj_woodpile", "models/objects/wood/tris.fm", {-12, -20, -7}, {12, 20, 7}, 0x8, 0x0, 100, 150, 8, SOLID_BBOX, {.prepare = woodpile_prepare}},
    {"obj_fishtrap", "models/objects/fishtrap/tris.fm", {-14, -28, -13}, {14, 28, 13}, 0x0, 0x0, 30, 100, 8, SOLID_BBOX},
    {"obj_bench", "models/objects/chairs/bench/tris.fm", {-10, -22, -10}, {10, 22, 10}, 0x8, 0x0, 3, 4, 8, SOLID_BBOX},
    {"obj_bucket", "models/objects/bucket/tris.fm", {-8, -8, -9}, {8, 8, 10}, 0x8, 0x0, 3, 4, 8, SOLID_BBOX},
    {"obj_ropechain", "models/objects/rope/tris.fm", {-20, -20, -14}, {20, 20, 14}, 0x9, 0x0, 80, 100, 8, SOLID_BBOX, {.prepare = ropechain_prepare}},
    {"obj_wheelbarrow", "models/objects/wheelbarrow/tris.fm", {-37, -20, -21}, {37, 20, 21}, 0x0, 0x0, 60, 100, 8, SOLID_BBOX},
    {"obj_wheelbarrowdamaged", "models/objects/wheelbarrow/tris.fm", {-38, -26, -20}, {38, 26, 20}, 0x8, 0x0, 60, 100, 8, SOLID_BBOX, {.frame = 1}},
    {"obj_urn", "models/objects/pots/urn/tris.fm", {-8, -8, -27}, {8, 8, 30}, 0x0, 0x0, 50, 100, 5, SOLID_BBOX},
    {"obj_bigcrystal", "models/objects/crystals/bigcrystal/tris.fm", {-35, -35, -50}, {35, 35, 50}, 0x9, 0x0, 350, 200, 1, SOLID_BBOX, {.setup = bigcrystal_setup}},
    {"obj_moss1", "models/objects/moss/tris.fm", {-1, -10, -40}, {1, 10, 40}, 0x8, 0x0, 10, 10, 7, SOLID_NOT, {.skin = 0, .skins = 5, .render_flags = RF_TRANS_ADD}},
    {"obj_moss2", "models/objects/moss/tris.fm", {-1, -9, -40}, {1, 9, 40}, 0x8, 0x0, 10, 10, 7, SOLID_NOT, {.skin = 1, .skins = 5, .render_flags = RF_TRANS_ADD}},
    {"obj_moss3", "models/objects/moss/tris.fm", {-1, -15, -40}, {1, 15, 40}, 0x8, 0x0, 10, 10, 7, SOLID_NOT, {.skin = 2, .skins = 5, .render_flags = RF_TRANS_ADD}},
    {"obj_moss4", "models/objects/moss/tris.fm", {-1, -12, -40}, {1, 12, 40}, 0x8, 0x0, 10, 10, 7, SOLID_NOT, {.skin = 3, .skins = 5, .render_flags = RF_TRANS_ADD}},
    {"obj_moss5", "models/objects/moss/tris.fm", {-1, -10, -40}, {1, 10, 40}, 0x8, 0x0, 10, 10, 7, SOLID_NOT, {.skin = 4, .skins = 5, .render_flags = RF_TRANS_ADD}},
    {"obj_floor_candelabrum", nullptr, {-8, -8, -35}, {8, 8, 35}, 0x1, 0x0, 40, 60, 3, SOLID_BBOX, {.setup = candelabrum_setup}},
    {"obj_statue_dragonhead", "models/objects/statue/dragonhead/tris.fm", {-76, -28, -46}, {76, 28, 46}, 0x9, 0x0, 200, 200, 1, SOLID_BBOX},
    {"obj_statue_dragon", "models/objects/statue/dragon/tris.fm", {-53, -33, -72}, {53, 33, 72}, 0x9, 0x0, 200, 400, 1, SOLID_BBOX, {.prepare = dragon_prepare}},
    {"obj_flagonpole", nullptr, {-8, -28, -30}, {8, 28, 30}, 0x9, 0x0, 40, 200, 8, SOLID_BBOX, {.setup = flagonpole_setup}},
    {"obj_lever1", "models/objects/levers/lever1/tris.fm", {-6, -14, -17}, {6, 14, 17}, 0x9, 0x0, 150, 125, 8, SOLID_BBOX, {.setup = lever_setup}},
    {"obj_lever2", "models/objects/levers/lever2/tris.fm", {-14, -14, -9}, {14, 14, 9}, 0x9, 0x0, 150, 125, 8, SOLID_BBOX, {.setup = lever_setup}},
    {"obj_lever3", "models/objects/levers/lever3/tris.fm", {-6, -4, -16}, {6, 4, 16}, 0x9, 0x0, 150, 125, 8, SOLID_BBOX, {.setup = lever_setup}},
    {"obj_bush1", "models/objects/plants/bush1/tris.fm", {-16, -16, -19}, {16, 16, 19}, 0x9, 0x0, 25, 25, 8, SOLID_NOT},
    {"obj_bush2", "models/objects/plants/bush2/tris.fm", {-16, -16, -40}, {16, 16, 40}, 0x9, 0x0, 25, 50, 8, SOLID_BBOX},
    {"obj_cactus", "models/objects/plants/cactus/tris.fm", {-18, -18, -44}, {18, 18, 44}, 0x8, 0x0, 50, 125, 10, SOLID_BBOX, {.setup = cactus_setup}},
    {"obj_cactus3", "models/objects/plants/cactus3/tris.fm", {-14, -14, -32}, {14, 14, 32}, 0x8, 0x0, 50, 125, 10, SOLID_BBOX, {.setup = cactus_setup}},
    {"obj_cactus4", "models/objects/plants/cactus4/tris.fm", {-11, -11, -11}, {11, 11, 11}, 0x8, 0x0, 75, 125, 10, SOLID_BBOX, {.setup = cactus4_setup}},
    {"obj_basket", "models/objects/pots/basket/tris.fm", {-13, -13, -21}, {13, 13, 21}, 0x0, 0x0, 50, 70, 8, SOLID_BBOX},
    {"obj_claybowl", "models/objects/pots/claybowl/tris.fm", {-6, -6, -2}, {6, 6, 2}, 0x0, 0x0, 5, 5, 5, SOLID_BBOX},
    {"obj_clayjar", "models/objects/pots/clayjar/tris.fm", {-15, -15, -24}, {15, 15, 24}, 0x0, 0x0, 25, 125, 5, SOLID_BBOX},
    {"obj_gorgonbones", "models/objects/bones/gorgon/tris.fm", {-18, -38, -9}, {18, 38, 1}, 0x8, 0x0, 50, 125, 10, SOLID_BBOX},
    {"obj_grass", "models/objects/plants/grass/tris.fm", {-8, -8, -10}, {8, 8, 10}, 0x8, 0x0, 50, 125, 8, SOLID_NOT, {.effect_flags = EF_NODRAW_SHADOW}},
    {"obj_swampflat_top", "models/objects/plants/swampflat/tris.fm", {0, -100, -48}, {2, 100, 48}, 0x9, 0x0, 75, 125, 8, SOLID_BBOX},
    {"obj_swampflat_bottom", "models/objects/plants/swampflat/tris.fm", {0, -100, -48}, {2, 100, 48}, 0x9, 0x0, 75, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_treestump", "models/objects/plants/treestump/tris.fm", {-18, -18, -16}, {18, 18, 16}, 0x9, 0x0, 75, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_jawbone", "models/objects/bones/jaws/tris.fm", {-11, -11, -12}, {11, 11, 12}, 0x0, 0x0, 25, 125, 10, SOLID_BBOX, {.skin = 1, .effect_flags = EF_NODRAW_SHADOW}},
    {"obj_barrel_metal", "models/objects/barrel/metal/tris.fm", {-11, -12, -18}, {11, 12, 18}, 0x0, 0x0, 75, 125, 3, SOLID_BBOX, {.skin = 1}},
    {"obj_barrel_explosive", "models/objects/barrel/normal/tris.fm", {-11, -12, -18}, {11, 12, 18}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_gascan", "models/objects/barrel/gascan/tris.fm", {-8, -9, -13}, {8, 9, 13}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_pipe1", "models/objects/pipes/pipe1/tris.fm", {-11, -24, -7}, {11, 24, 7}, 0x0, 0x0, 50, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_pipe2", "models/objects/pipes/pipe2/tris.fm", {-6, -25, -4}, {6, 25, 4}, 0x0, 0x0, 50, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_pipewheel", "models/objects/pipes/pipewheel/tris.fm", {-14, -14, -12}, {14, 14, 12}, 0x8, 0x0, 50, 125, 8, SOLID_BBOX, {.skin = 1}},
    {"obj_minecart", "models/objects/carts/mine/tris.fm", {-18, -29, -20}, {18, 29, 20}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX, {.frame = 0}},
    {"obj_minecart2", "models/objects/carts/mine/tris.fm", {-18, -29, -20}, {18, 29, 20}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX, {.frame = 20}},
    {"obj_minecart3", "models/objects/carts/mine/tris.fm", {-18, -29, -15}, {18, 29, 20}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX, {.frame = 40}},
    {"obj_andwallhanging", "models/objects/andwallhang/tris.fm", {0, -19, -24}, {4, 19, 24}, 0x0, 0x0, 75, 100, 8, SOLID_BBOX},
    {"obj_pick", "models/objects/tools/pick/tris.fm", {-12, -13, -2}, {12, 13, 2}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX},
    {"obj_metalchunk1", "models/objects/pipes/metalchunks/tris.fm", {-10, -26, -4}, {10, 26, 4}, 0x0, 0x0, 75, 125, 3, SOLID_BBOX},
    {"obj_metalchunk2", "models/objects/pipes/metalchunks/tris.fm", {-10, -26, -7}, {10, 26, 7}, 0x0, 0x0, 75, 125, 3, SOLID_BBOX, {.frame = 1}},
    {"obj_metalchunk3", "models/objects/pipes/metalchunks/tris.fm", {-9, -30, -4}, {9, 30, 4}, 0x0, 0x0, 75, 125, 8, SOLID_BBOX, {.frame = 2}},
    {"obj_rocks1", "models/objects/rocks/rock1/tris.fm", {-12, -13, -4}, {12, 13, 4}, 0x8, 0x0, 75, 125, 1, SOLID_BBOX},
    {"obj_rocks2", "models/objects/rocks/rock2/tris.fm", {-34, -40, -19}, {34, 40, 19}, 0x8, 0x0, 75, 125, 1, SOLID_BBOX},
    {"obj_hivepriestessssymbol", nullptr, {-4, -4, -13}, {4, 4, 13}, 0x1, 0x0, 75, 125, 1, SOLID_NOT, {.setup = hivepriestesssymbol_setup}},
    {"obj_queenthrone", "models/objects/chairs/queen/tris.fm", {-40, -56, -49}, {40, 56, 49}, 0x9, 0x0, 75, 125, 1, SOLID_BBOX},
    {"obj_queenchair", "models/objects/chairs/smallchair/tris.fm", {-30, -28, -31}, {30, 28, 31}, 0x8, 0x0, 75, 125, 1, SOLID_BBOX},
    {"obj_shrine", "models/objects/shrine/tris.fm", {-26, -38, -38}, {26, 38, 38}, 0x9, 0x0, 75, 125, 1, SOLID_BBOX, {.setup = shrine_setup}},
    {"obj_larvaegg", "models/objects/eggs/eggs/tris.fm", {-6, -14, -6}, {6, 14, 6}, 0x8, 0x0, 75, 125, 6, SOLID_BBOX},
    {"obj_larvabrokenegg", "models/objects/eggs/brokenegg/tris.fm", {-6, -7, -5}, {6, 7, 5}, 0x8, 0x0, 75, 125, 6, SOLID_BBOX},
    {"obj_cocoon", nullptr, {-20, -20, -36}, {20, 20, 36}, 0xa, 0x0, 75, 125, 11, SOLID_BBOX, {.setup = cocoon_setup}},
    {"obj_cocoonopen", "models/objects/eggs/cocoon/tris.fm", {-20, -20, -34}, {20, 20, 34}, 0x8, 0x0, 75, 125, 11, SOLID_BBOX, {.frame = 20}},
    {"obj_venusflytrap", "models/objects/plants/venus/tris.fm", {-20, -20, -24}, {20, 20, 24}, 0x8, 0x0, 75, 125, 7, SOLID_BBOX, {.setup = venusflytrap_setup}},
    {"obj_statue_techeckriktomb", "models/objects/statue/tomb/tris.fm", {-41, -11, -14}, {41, 11, 14}, 0x9, 0x0, 75, 125, 1, SOLID_BBOX, {.frame = 1, .setup = tomb_setup}},
    {"obj_statue_techeckrikright", "models/objects/statue/tcheckrik/tris.fm", {-26, -40, -50}, {26, 40, 50}, 0x9, 0x0, 75, 125, 1, SOLID_BBOX, {.prepare = tcheckrikright_prepare, .setup = tcheckrik_setup}},
    {"obj_statue_techeckrikleft", "models/objects/statue/tcheckrik/tris.fm", {-26, -40, -50}, {26, 40, 50}, 0x9, 0x0, 75, 125, 1, SOLID_BBOX, {.prepare = tcheckrikleft_prepare, .setup = tcheckrik_setup}},
    {"obj_spellbook", "models/objects/spellbook/book/tris.fm", {-14, -14, -35}, {14, 14, 40}, 0x9, 0x0, 75, 125, 10, SOLID_BBOX, {.frame = 20, .setup = spellbook_setup}},
    {"obj_skullpole", "models/objects/flags/totempole/tris.fm", {-10, -10, -47}, {10, 10, 47}, 0x9, 0x0, 75, 125, 5, SOLID_BBOX},
    {"obj_pot1", "models/objects/pots/pot/tris.fm", {-3, -8, -8}, {3, 8, 8}, 0x8, 0x0, 75, 125, 5, SOLID_BBOX},
    {"obj_pot2", "models/objects/pots/pot2/tris.fm", {-7, -7, -3}, {7, 7, 3}, 0x0, 0x0, 75, 125, 5, SOLID_BBOX},
    {"obj_bottle1", "models/objects/jars/bottle/tris.fm", {-3, -3, -7}, {3, 3, 7}, 0x0, 0x0, 75, 125, 5, SOLID_BBOX},
    {"obj_jug1", "models/objects/jars/jug/tris.fm", {-6, -6, -6}, {6, 6, 6}, 0x0, 0x0, 75, 125, 5, SOLID_BBOX},
    {"obj_torture_table", "models/objects/torture/table/tris.fm", {-46, -14, -14}, {46, 14, 14}, 0x9, 0x0, 75, 125, 8, SOLID_BBOX, {.prepare = torture_table_prepare}},
    {"obj_torture_wallring", "models/objects/torture/wallring/tris.fm", {-2, -4, -6}, {2, 4, 6}, 0x8, 0x0, 75, 125, 3, SOLID_BBOX},
    {"obj_statue_tchecktrik_bust", "models/items/puzzles/tchecktrikbust/tris.fm", {-8, -12, -15}, {8, 12, 15}, 0x9, 0x0, 250, 200, 1, SOLID_BBOX, {.prepare = bust_prepare, .setup = statue_tchecktrik_bust_setup}},
    {"obj_statue_sithraguard", "models/objects/statue/sithraguard/tris.fm", {-22, -20, -57}, {22, 20, 57}, 0x9, 0x0, 250, 200, 1, SOLID_BBOX, {.setup = statue_sithraguard_setup}},
    {"obj_torture_ironmaiden", "models/objects/torture/ironmaiden/tris.fm", {-28, -48, -49}, {28, 48, 49}, 0x9, 0x0, 250, 200, 3, SOLID_BBOX, {.frame = 0, .setup = ironmaiden_setup}},
    {"obj_torture_rack", "models/objects/torture/rack/tris.fm", {-22, -46, -19}, {22, 46, 19}, 0x9, 0x0, 250, 200, 8, SOLID_BBOX},
    {"obj_torture_bed", "models/objects/torture/bed/tris.fm", {-21, -43, -94}, {21, 43, 94}, 0x9, 0x0, 250, 200, 8, SOLID_BBOX},
    {"obj_statue_saraphbust", "models/objects/statue/saraphbust/tris.fm", {-10, -20, -24}, {10, 20, 24}, 0x8, 0x0, 250, 200, 1, SOLID_BBOX},
    {"obj_biotank", "models/objects/labs/biotank/tris.fm", {-21, -34, -52}, {21, 34, 52}, 0x9, 0x0, 250, 200, 1, SOLID_BBOX, {.setup = biotank_setup}},
    {"obj_tapper", "models/objects/tapper/tris.fm", {-2, -5, -2}, {2, 5, 2}, 0x8, 0x0, 250, 200, 1, SOLID_NOT},
    {"obj_wallringplaque", "models/objects/torture/plaque/tris.fm", {-3, -20, -55}, {3, 20, 55}, 0x9, 0x0, 250, 200, 1, SOLID_BBOX},
    {"obj_hangingdude", "models/objects/torture/guy1/tris.fm", {-3, -20, -55}, {3, 20, 55}, 0x8, 0x0, -1, -1, -1, SOLID_NOT, {.setup = hangingdude_setup}},
    {"obj_frypan", "models/objects/pots/frypan/tris.fm", {-1, -3, -10}, {1, 3, 10}, 0x8, 0x0, 250, 200, 1, SOLID_BBOX},
    {"obj_eggpan", "models/objects/pots/eggpan/tris.fm", {-4, -10, -1}, {4, 10, 1}, 0x8, 0x0, 250, 200, 1, SOLID_BBOX},
    {"obj_nest", "models/objects/nest/tris.fm", {-25, -25, -4}, {25, 25, 4}, 0x8, 0x0, 250, 200, 1, SOLID_BBOX},
    {"obj_choppeddude", "models/objects/torture/guy2/tris.fm", {-15, -40, -8}, {15, 40, 8}, 0x8, 0x0, 250, 200, 4, SOLID_BBOX},
    {"obj_lab_parts_container", nullptr, {-8, -8, -11}, {8, 8, 11}, 0x2, 0x0, 40, 200, 6, SOLID_BBOX, {.setup = lab_parts_setup}},
    {"obj_eyeball_jar", nullptr, {-13, -13, -18}, {13, 13, 18}, 0xa, 0x0, 50, 200, 6, SOLID_BBOX, {.setup = eyeball_jar_setup}},
    {"obj_lab_tray", nullptr, {-8, -8, -5}, {8, 8, 5}, 0xa, 0x0, 40, 200, 4, SOLID_BBOX, {.setup = lab_tray_setup}},
    {"obj_hanging_ogle", nullptr, {-8, -16, -34}, {8, 16, 34}, 0xa, 0x0, 100, 200, 4, SOLID_BBOX, {.setup = hanging_ogle_setup}},
    {"obj_ring_plaque2", "models/objects/torture/plaque2/tris.fm", {-2, -24, -20}, {2, 24, 20}, 0x9, 0x0, 250, 200, 4, SOLID_BBOX},
    {"obj_statue_sariph", "models/objects/statue/sariph/tris.fm", {-13, -16, -41}, {13, 16, 41}, 0x8, 0x0, 250, 200, 0, SOLID_BBOX},
    {"obj_pushcart", "models/objects/carts/pushcart/tris.fm", {-14, -30, -17}, {14, 30, 17}, 0x0, 0x0, 250, 200, 8, SOLID_BBOX},
    {"obj_bookopen", "models/objects/books/bookopen/tris.fm", {-8, -16, -2}, {8, 16, 2}, 0x0, 0x0, 250, 200, 8, SOLID_BBOX},
    {"obj_bookclosed", "models/objects/books/bookclosed/tris.fm", {-8, -8, -2}, {8, 8, 2}, 0x0, 0x0, 250, 200, 8, SOLID_BBOX},
    {"obj_web", "models/objects/web/web/tris.fm", {-2, -18, -20}, {2, 18, 20}, 0x0, 0x0, 250, 200, 8, SOLID_NOT, {.render_flags = RF_TRANS_ADD}},
    {"obj_larva", "models/objects/eggs/larva/tris.fm", {-8, -12, -2}, {8, 12, 2}, 0x0, 0x0, 2, 100, 11, SOLID_BBOX, {.setup = larva_setup}},
    {"obj_bloodsplat", "sprites/fx/bsplat.sp2", {-8, -8, -2}, {8, 8, 2}, 0x0, 0x0, 2, 100, 4, SOLID_NOT, {.setup = bloodsplat_setup}},
    {"obj_fishhead1", "models/objects/fishheads/fishhead1/tris.fm", {0, -76, -86}, {136, 76, 86}, 0x0, 0x0, 100, 500, 1, SOLID_BBOX, {.prepare = fishhead1_prepare}},
    {"obj_fishhead2", "models/objects/fishheads/fishhead2/tris.fm", {0, -110, -118}, {136, 110, 118}, 0x0, 0x0, -1, -1, -1, SOLID_BBOX, {.setup = fishhead2_setup}},
    {"obj_stalactite1", "models/objects/stalactite/stalact1/tris.fm", {-24, -24, -99}, {24, 24, 99}, 0x0, 0x0, -1, -1, -1, SOLID_BBOX, {.setup = stalactite1_setup}},
    {"obj_stalactite2", "models/objects/stalactite/stalact2/tris.fm", {-60, -60, -64}, {60, 60, 64}, 0x0, 0x0, -1, -1, -1, SOLID_BBOX, {.setup = stalactite2_setup}},
    {"obj_stalactite3", "models/objects/stalactite/stalact3/tris.fm", {-23, -23, -98}, {23, 23, 98}, 0x0, 0x0, -1, -1, -1, SOLID_BBOX, {.setup = stalactite3_setup}},
};
// clang-format on

constexpr int NUM_OBJECT_CLASSES = static_cast<int>(sizeof(object_classes) / sizeof(object_classes[0]));

}  // namespace

// A plain search from the top that compares names exactly, case included, and returns the first
// match. An unknown or null name gives null, which callers must check. The row belongs to the
// constant table, so the pointer stays valid and must not be freed.
const objectclass_s *FindObjectClass(const char *classname)
{
    if (!classname)
        return nullptr;
    for (const objectclass_s &row : object_classes)
        if (!strcmp(row.classname, classname))
            return &row;
    return nullptr;
}

int NumObjectClasses() { return NUM_OBJECT_CLASSES; }

// The index is not checked: it has to be at least 0 and below NumObjectClasses(). The reference
// points into the constant table.
const objectclass_s &ObjectClass(int n) { return object_classes[n]; }

// ---------------------------------------------------------------------------
// The common set-up

void BboxYawAndScale(edict_s *self)
{
    // The model turns its x axis to forward and its y axis to the left; the
    // box corners go the same way.
    vec3_t forward, right, up;
    // Works in place and expects the box as it is in the model's own axes, which is how SP_object
    // fills it from the row just before ObjectInit. The result is the smallest upright box around
    // the turned footprint, since the engine's boxes cannot themselves be turned.
    AngleVectors(self->entstate.angles, forward, right, up);
    // Each low bound starts far above and each high bound far below any real corner, so the first
    // corner tested replaces them all.
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    // The two low bits of c choose between minimum and maximum for x and y, so 0 to 3 visits the
    // four corners of the footprint.
    for (int c = 0; c < 4; c++) {
        const float x = (c & 1) ? self->box_max[0] : self->box_min[0];
        const float y = (c & 2) ? self->box_max[1] : self->box_min[1];
        for (int axis = 0; axis < 2; axis++) {
            // AngleVectors gives the right-hand direction, hence the minus for an axis that points
            // left. At yaw 90 forward is (0, 1) and right is (1, 0), so a box of 10 by 18 each way
            // from the centre becomes 18 by 10. At yaw 45 a square of 10 each way grows to about
            // 14.1.
            const float p = x * forward[axis] - y * right[axis];
            lo[axis] = std::fmin(lo[axis], p);
            hi[axis] = std::fmax(hi[axis], p);
        }
    }
    // A scale of 0 means the map gave none and counts as 1; otherwise the box would shrink to a
    // point.
    const float scale = self->entstate.scale != 0 ? self->entstate.scale : 1.0f;
    for (int axis = 0; axis < 2; axis++) {
        self->box_min[axis] = lo[axis] * scale;
        self->box_max[axis] = hi[axis] * scale;
    }
    // Height is scaled but not turned, so a pitched or rolled prop keeps the vertical extent of
    // the upright model.
    self->box_min[2] *= scale;
    self->box_max[2] *= scale;
}

static void objpush_touch(edict_s *self, edict_s *other, plane_s *, surface_s *)
{
    // The toucher must stand on something other than this prop. One in the air does not push, and
    // one standing on top does not drive the prop along under its own feet.
    if (!other->groundentity || other->groundentity == self)
        return;
    // The step grows with the toucher's mass and shrinks with the prop's: a mass of 200 against 60
    // moves it about 6.7 units per touch. A prop mass of 0 or less counts as 1, which avoids a
    // division by zero.
    const float dist = 2.0f * static_cast<float>(other->mass) / static_cast<float>(self->mass > 0 ? self->mass : 1);
    // The prop moves the way the toucher faces, which need not be the way it walks. When the move
    // fails there is no sound either.
    if (!M_walkmove(self, other->entstate.angles[YAW], dist))
        return;
    // Here pain_time holds the earliest moment for the next scrape. Touches can come every frame,
    // and without the 1.2 second gap the sound would restart each time.
    if (level.time > self->pain_time) {
        gi.sound(self, CHAN_BODY, gi.soundindex("misc/barrelmove.wav"), 1.0f, 3.0f, 0);
        self->pain_time = level.time + 1.2f;
    }
}

void ObjectInit(edict_s *self, int health, int mass, int material, int solid)
{
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = solid;
    // Lets the prop receive messages. The receiver for the death of an object is put in place by
    // ObjectStaticsInit.
    self->msgHandler = G_CB(DefaultMsgHandler);
    self->clip_mask = MASK_OBJECT_DROP;

    // The map's own value wins and 0 means it gave none. The same rule holds for mass and material
    // below, and it is also what lets ropechain_prepare fill in health and material first.
    if (!self->health)
        self->health = health;
    if (!self->mass)
        self->mass = mass ? mass : 10;
    if (!self->materialtype)
        self->materialtype = material;
    // Runs whether the material came from the map or the row, with the row's material passed along
    // as the fallback for a bad map value.
    self->materialtype = CheckedMaterial(self, material);

    // Bit 1 may come from the map, from the row's set_flags or from a prepare hook; by now all
    // three have had their say. A row with 0x9 sets both this bit and the fixed bit 8.
    self->takedamage = (self->spawnflags & 1) ? 0 : 1;
    BboxYawAndScale(self);

    // Fixed props stop here: they keep the movetype of none, are linked where the map put them and
    // get no touch or think hook from this function.
    if (self->spawnflags & 8) {
        gi.linkentity(self);
        return;
    }
    self->movetype = PHYSICSTYPE_PUSH_OBJECT;
    // Assigned and not added, so any AI flags set earlier are lost.
    self->monsterinfo.aiflags = AIF_NOSTEP;
    self->touch = G_CB(objpush_touch);
    // The drop to the floor comes 0.2 seconds after spawning. The entity has one think hook, so a
    // setup hook that installs its own on a pushable prop takes the place of this drop.
    self->think = G_CB(M_droptofloor);
    self->think_time = level.time + 0.2f;
}

// Placement, scale, skin and angles are read once, when the effect is made, so they must be final
// before the call. Setup hooks meet this, as they run after SP_object has applied the row.
void SpawnClientAnim(edict_s *self, byte kind, const char *sound)
{
    if (self->spawnflags & 2) {
        // The flag goes into the kind byte itself, and the loop sound starts only together with
        // the movement.
        kind |= ANIM_ANIMATE;
        if (sound)
            LoopSound(self, sound);
    }
    // The format sends three bytes and a vector: kind, scale, skin and angles. Scale is sent in
    // fiftieths, so 1.0 goes as 50 and 2.5 as 125. Values that do not fit wrap round: a scale of 6
    // gives 300 & 0xff = 44.
    self->persistent_fx = gi.CreatePersistantEffect(self, FX_ANIMATE, FXF_TO_ALL, self->entstate.origin, "bbbv", kind,
                                                    static_cast<int>(self->entstate.scale * 50) & 0xff,
                                                    static_cast<int>(self->entstate.skinnum & 0xff),
                                                    self->entstate.angles);
    self->entstate.effect_flags |= EF_PERSISTENT;
}

// Makes a second, non-solid model that shares the prop's angles and box and sits at an offset
// along the world's axes. Callers may change the result afterwards, but must link it again if they
// change its box.
edict_s *SpawnCompanion(edict_s *self, const char *model, const vec3_t offset)
{
    edict_s *c = G_Spawn();
    VectorAdd(self->entstate.origin, offset, c->entstate.origin);
    VectorCopy(self->entstate.angles, c->entstate.angles);
    c->entstate.modelindex = static_cast<byte>(gi.modelindex(model));
    c->movetype = PHYSICSTYPE_NONE;
    c->solid = SOLID_NOT;
    VectorCopy(self->box_min, c->box_min);
    VectorCopy(self->box_max, c->box_max);
    gi.linkentity(c);
    // There is room for one companion. A second call on the same prop would overwrite the pointer,
    // and the first companion would no longer be removed when the prop dies.
    self->target_entity = c;
    return c;
}

void DefaultObjectDieHandler(edict_s *self, qmessage_s *msg)
{
    edict_s *inflictor = nullptr;
    // Both entities of the message are read into the same variable, so the second one is left in
    // it and becomes the activator. If the message brings none it stays null.
    ParseMsgParms(msg, "ee", &inflictor, &inflictor);
    // Targets are fired while the prop is still whole, since G_UseTargets needs its target names
    // and BecomeDebris comes last.
    G_UseTargets(self, inflictor);
    // The companion goes first, while the prop's pointer to it can still be read. The test against
    // self keeps a prop that points at itself from being broken up twice.
    if (self->target_entity && self->target_entity != self)
        BecomeDebris(self->target_entity);
    BecomeDebris(self);
}

// Has to run before the first prop dies, since this entry is what connects a death message to the
// handler above.
void ObjectStaticsInit() { classStatics[CID_OBJECT].msgReceivers[GMSG_DEATH] = DefaultObjectDieHandler; }

// Every prop of the table spawns through its row.
void SP_object(edict_s *self)
{
    // The row drives everything that follows, in a fixed order: flags, skin check, prepare, the
    // row's model, box, skin and frame, then ObjectInit and setup. Use prepare for what ObjectInit
    // reads, such as scale, health or spawn flags, and setup for what it would overwrite or what
    // needs the finished box.
    const objectclass_s *row = FindObjectClass(self->classname);
    if (!row) {
        gi.dprintf("%s is not in the object table\n", self->classname);
        G_FreeEdict(self);
        return;
    }
    // The row's flags are applied first so that both hooks see them. Clearing comes second, so a
    // bit in both masks ends up off. The second and third chests clear 0x8, which means a map
    // cannot fix them in place.
    self->spawnflags |= row->set_flags;
    self->spawnflags &= ~row->clear_flags;
    // Negative health marks a class that sets itself up completely. Only the flags above are
    // applied; the row's model, box and skin are not, and ObjectInit is not called.
    if (row->health < 0) {
        if (row->x.setup)
            row->x.setup(self);
        return;
    }
    // Skin is unsigned, so a map value of -1 becomes a huge number and is caught by the same test.
    // With 3 skins, 0 to 2 pass and 3 is reset to 0.
    if (self->entstate.skinnum >= static_cast<unsigned>(row->x.skins)) {
        gi.dprintf("%s at %s: skin %u is not one of its %d, using 0\n", self->classname, vtos(self->entstate.origin),
                   self->entstate.skinnum, row->x.skins);
        self->entstate.skinnum = 0;
    }
    // Runs after the skin check, so hooks start from a valid skin, but before the row's box is
    // copied, so a box set in prepare would be lost.
    if (row->x.prepare)
        row->x.prepare(self);
    if (row->model)
        self->entstate.modelindex = static_cast<byte>(gi.modelindex(row->model));
    VectorCopy(row->mins, self->box_min);
    VectorCopy(row->maxs, self->box_max);
    // A negative value means the row leaves the skin alone. Otherwise it replaces both the map's
    // choice and anything prepare set, which is how the five moss classes each keep their own skin
    // out of one model.
    if (row->x.skin >= 0)
        self->entstate.skinnum = static_cast<unsigned>(row->x.skin);
    if (row->x.frame >= 0)
        self->entstate.frame = static_cast<short>(row->x.frame);
    // Effect and render flags are added to what the map or prepare has set, unlike skin and frame,
    // which are replaced.
    self->entstate.effect_flags |= row->x.effect_flags;
    self->entstate.render_flags |= row->x.render_flags;
    ObjectInit(self, row->health, row->mass, row->material, row->solid);
    // By now the box is turned and scaled and a fixed prop is linked, so companions and client
    // effects can copy final values. A hook that changes the box afterwards has to link the prop
    // again.
    if (row->x.setup)
        row->x.setup(self);
}

// Callbacks a saved game may name.
G_CALLBACKS(g_obj, G_CALLBACK(HideNodes), G_CALLBACK(HideTwoOfThree), G_CALLBACK(SpawnCorpse), G_CALLBACK(OgleCorpse),
            G_CALLBACK(HideElfNodes), G_CALLBACK(SkinFromStyle), G_CALLBACK(sign1_prepare),
            G_CALLBACK(stalagmite1_prepare), G_CALLBACK(stalagmite_prepare), G_CALLBACK(torture_table_prepare),
            G_CALLBACK(ropechain_prepare), G_CALLBACK(LoopSound), G_CALLBACK(cauldron_setup),
            G_CALLBACK(bigcrystal_setup), G_CALLBACK(MossCompanion), G_CALLBACK(venusflytrap_setup),
            G_CALLBACK(SpawnDripper), G_CALLBACK(FishheadDrippers), G_CALLBACK(SolidFixture),
            G_CALLBACK(fishhead1_prepare), G_CALLBACK(fishhead2_setup), G_CALLBACK(Stalactite),
            G_CALLBACK(stalactite1_setup), G_CALLBACK(stalactite2_setup), G_CALLBACK(stalactite3_setup),
            G_CALLBACK(BboxYawAndScale), G_CALLBACK(objpush_touch), G_CALLBACK(ObjectInit), G_CALLBACK(SpawnClientAnim),
            G_CALLBACK(DefaultObjectDieHandler), G_CALLBACK(SP_object), G_CALLBACK(banner_setup),
            G_CALLBACK(banneronpole_setup), G_CALLBACK(flagonpole_setup), G_CALLBACK(candelabrum_setup),
            G_CALLBACK(cocoon_setup), G_CALLBACK(lab_parts_setup), G_CALLBACK(eyeball_jar_setup),
            G_CALLBACK(lab_tray_setup), G_CALLBACK(barrel_prepare), G_CALLBACK(sign4_prepare),
            G_CALLBACK(plant3_prepare), G_CALLBACK(dolphin1_prepare), G_CALLBACK(dragon_prepare),
            G_CALLBACK(bust_prepare), G_CALLBACK(tcheckrikright_prepare), G_CALLBACK(tcheckrikleft_prepare),
            G_CALLBACK(woodpile_prepare), G_CALLBACK(firepot_setup), G_CALLBACK(tree2_setup), G_CALLBACK(tree3_setup),
            G_CALLBACK(treetall_setup), G_CALLBACK(bloodsplat_setup));
