// The bee: a kind with a model and sounds but no behaviour of its own. A
// map may place one ("monster_bee"); no spawner style makes one. It is a
// plain prop.
#include "m_bee.h"
#include "game/framework/g_spawn.h"
#include "game/monster/m_monster.h"
#include "game/save/g_callback_list.h"

namespace {

constexpr const char *BEE_MODEL = "models/monsters/bee/tris.fm";
constexpr const char *BeeSoundNames[] = {"monsters/bee/buzz1.wav", "monsters/bee/buzz2.wav", "monsters/bee/sting.wav",
                                         "monsters/bee/gib.wav"};

const classfiles_s bee_files(BEE_MODEL, {}, BeeSoundNames);

}  // namespace

// The record is filled but, with no behaviour to drive, not given to the class.
void BeeStaticsInit() { M_ClassResources(CID_BEE, bee_files); }

void SP_monster_bee(edict_s *self)
{
    self->entstate.modelindex = static_cast<byte>(gi.modelindex(BEE_MODEL));
    VectorSet(self->box_min, -2, -2, -25);
    VectorSet(self->box_max, 2, 2, 25);
    ObjectInit(self, 40, 40, MAT_INSECT, SOLID_BBOX);
}

G_CALLBACKS(m_bee, G_CALLBACK(SP_monster_bee));
