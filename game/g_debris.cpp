// The effect writers for wounds and severed parts: a spray of blood or chips
// from a point, one body part or one dropped weapon thrown off a model. The
// client effects make and move the pieces; the server only names them. The
// counts come from the game's own callers and are clamped to a byte here.
#include "g_local.h"

#include <algorithm>

namespace {

constexpr int      FX_DEBRIS = 54, FX_FLESH_DEBRIS = 55, FX_BODY_PART = 86, FX_WEAPON_PART = 126;
constexpr int      FXF_BURNING = 0x20, FXF_TCHECKRIK = 0x40, FXF_INSECT = 0x80;
constexpr int      MAT_NONE = 0, MAT_FLESH = 4, MAT_INSECT = 11;
constexpr unsigned SVF_BURNING = 0x4000;

int BloodLevel() { return blood_level ? static_cast<int>(blood_level->value) : 2; }

bool Burning(const edict_s *self) { return !LevelTimeReached(self->burn_time) || (self->server_flags & SVF_BURNING); }

int ByteClamp(float v) { return static_cast<int>(std::clamp(v, 1.0f, 255.0f)); }

void BodyPartSpot(const edict_s *self, const vec3_t offset, vec3_t spot)
{
    VectorAdd(self->entstate.origin, offset, spot);
}

}  // namespace

void SprayDebris(edict_s *self, const vec3_t spot, int count)
{
    int magnitude = ByteClamp(VectorLength(self->box_min));
    int material = self->materialtype;
    int level_of_blood = BloodLevel();
    if (material == MAT_FLESH || material == MAT_INSECT) {
        if (level_of_blood <= 1)
            material = MAT_NONE;
        else if (level_of_blood > 2)
            count = (count * (level_of_blood - 2)) & 0xff;
    }
    if (material == MAT_FLESH || material == MAT_INSECT) {
        int flags = 0;
        if (material == MAT_INSECT) {
            flags |= FXF_INSECT;
            if (self->classname && !Q_stricmp(self->classname, "monster_tcheckrik_male"))
                flags |= FXF_TCHECKRIK;
        }
        if (Burning(self))
            flags |= FXF_BURNING;
        gi.CreateEffect(nullptr, FX_FLESH_DEBRIS, flags, spot, "bdb", count & 0xff, self->box_min, magnitude);
        return;
    }
    gi.CreateEffect(nullptr, FX_DEBRIS, 0, spot, "bbdb", ByteClamp(static_cast<float>(count / 100)), material,
                    self->box_min, magnitude);
}

void ThrowBodyPart(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame)
{
    if (damage) {
        damage = std::min(damage, 255);
        gi.sound(self, 2, gi.soundindex("misc/fleshbreak.wav"), 1, ATTN_NORM, 0);
    }
    vec3_t spot;
    BodyPartSpot(self, offset, spot);
    int flags = (Burning(self) ? FXF_BURNING : 0) | (self->materialtype == MAT_INSECT ? FXF_INSECT : 0);
    gi.CreateEffect(nullptr, FX_BODY_PART, flags, spot, "ssbbb", frame, node_mask, damage & 0xff,
                    static_cast<int>(self->entstate.modelindex), G_EntityNumber(self) & 0xff);
}

void ThrowWeapon(edict_s *self, const vec3_t offset, int node_mask, int damage, int frame)
{
    vec3_t spot;
    BodyPartSpot(self, offset, spot);
    gi.CreateEffect(nullptr, FX_WEAPON_PART, 0, spot, "ssbbb", frame, node_mask, std::min(damage, 255) & 0xff,
                    static_cast<int>(self->entstate.modelindex), G_EntityNumber(self) & 0xff);
}
