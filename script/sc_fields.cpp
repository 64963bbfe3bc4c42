// The names a script reaches into an entity by, and the reads and writes
// through them. A read of another kind than the field's own gives zero, not
// a conversion; integer members narrower than an int are read and written
// at their own width.
#include "sc_local.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"

#include <cstring>

namespace {

// Negative markers stand for fields with no fixed place in edict_s, and since offsetof is never
// negative they cannot clash with a real offset. X, Y and Z must stay -1, -2 and -3, because
// Component turns the marker into an array index by arithmetic.
constexpr int OFS_X = -1, OFS_Y = -2, OFS_Z = -3, OFS_DELTA_ANGLES = -4, OFS_CLIENT_ORIGIN = -5;

struct scriptfield_s {
    const char *name;
    int         offset;
    int         type;
    // Consulted only for F_INT fields: 1 selects a single-byte access, and any other value copies
    // a whole int.
    int         width;  // bytes of an integer member
};

#define EOFS(member) static_cast<int>(offsetof(edict_s, member))

// The constructor walks this table until the null name, so that row must stay last. The type given
// here decides which getter yields a value and how SetValue interprets the memory.
const scriptfield_s scriptfields[] = {
    {"x", OFS_X, F_FLOAT, 4},
    {"y", OFS_Y, F_FLOAT, 4},
    {"z", OFS_Z, F_FLOAT, 4},
    {"origin", EOFS(entstate.origin), F_VECTOR, 4},
    {"movetype", EOFS(movetype), F_INT, sizeof(int)},
    {"start_origin", EOFS(mover.start_origin), F_VECTOR, 4},
    {"distance", EOFS(mover.distance), F_FLOAT, 4},
    {"owner", EOFS(owner), F_EDICT, 4},
    {"wait", EOFS(wait), F_FLOAT, 4},
    {"velocity", EOFS(velocity), F_VECTOR, 4},
    {"angle_velocity", EOFS(angle_velocity), F_VECTOR, 4},
    {"team_chain", EOFS(team_chain), F_EDICT, 4},
    {"yaw_speed", EOFS(yaw_speed), F_FLOAT, 4},
    {"modelindex", EOFS(entstate.modelindex), F_INT, sizeof(byte)},
    {"count", EOFS(count), F_INT, sizeof(int)},
    {"solid", EOFS(solid), F_INT, sizeof(int)},
    {"angles", EOFS(entstate.angles), F_VECTOR, 4},
    {"start_angles", EOFS(mover.start_angles), F_VECTOR, 4},
    {"state", EOFS(mover.state), F_INT, sizeof(int)},
    {"c_mode", EOFS(monsterinfo.c_mode), F_INT, sizeof(int)},
    {"skinnum", EOFS(entstate.skinnum), F_INT, sizeof(unsigned)},
    {"ideal_yaw", EOFS(ideal_yaw), F_FLOAT, 4},
    {"delta_angles", OFS_DELTA_ANGLES, F_VECTOR, 4},
    {"p_origin", OFS_CLIENT_ORIGIN, F_VECTOR, 4},
    {"takedamage", EOFS(takedamage), F_INT, sizeof(int)},
    {nullptr, 0, 0, 0},
};

#undef EOFS

}  // namespace

// The delegated constructor runs first, so the name is taken from the script before the type byte;
// the two reads must keep that order.
FieldDef::FieldDef(CScript *script) : FieldDef(script->ReadString(), 0) { type_ = script->ReadByte(); }

FieldDef::FieldDef(std::string_view name, int type)
{
    // The lookup below compares the copy, since strcmp needs a terminated string and a string_view
    // does not promise one.
    Script_CopyName(name_, name);
    type_ = type;
    offset_ = OFS_X;
    field_type_ = F_IGNORE;
    width_ = 4;
    for (const scriptfield_s *f = scriptfields; f->name; f++) {
        if (!strcmp(f->name, name_)) {
            offset_ = f->offset;
            field_type_ = f->type;
            width_ = f->width;
            break;
        }
    }
}

// Gives the address of the member inside the entity or its client. Null means there is no entity,
// no client, or a marker without storage such as x, y and z; callers test for it before touching
// memory.
void *FieldDef::GetOffset(Variable *var)
{
    if (offset_ >= 0) {
        edict_s *ent = var->GetEdictValue();
        return ent ? reinterpret_cast<byte *>(ent) + offset_ : nullptr;
    }
    if (offset_ == OFS_DELTA_ANGLES || offset_ == OFS_CLIENT_ORIGIN) {
        edict_s *ent = var->GetEdictValue();
        if (!ent || !ent->client)
            return nullptr;
        if (offset_ == OFS_DELTA_ANGLES)
            return ent->client->ps.pmove.angle_offsets;
        return ent->client->playerinfo.origin;
    }
    return nullptr;
}

bool FieldDef::Component(int &axis) const
{
    if (offset_ > OFS_X || offset_ < OFS_Z)
        return false;
    // For y the marker is -2, so the axis is 2 - 1 = 1.
    axis = -offset_ - 1;
    return true;
}

int FieldDef::GetIntValue(Variable *var)
{
    void *at = GetOffset(var);
    if (field_type_ == F_INT && at) {
        // Reading a full int here would mix the three bytes after the member into the result.
        if (width_ == 1)
            return *static_cast<byte *>(at);
        int v;
        memcpy(&v, at, sizeof(v));
        return v;
    }
    int axis;
    if (Component(axis)) {
        float v[3];
        var->GetVectorValue(v);
        return Script_Truncate(v[axis]);
    }
    return 0;
}

float FieldDef::GetFloatValue(Variable *var)
{
    void *at = GetOffset(var);
    // The x, y and z rows are F_FLOAT too, but their address is null, so they fall through to the
    // component read below.
    if (field_type_ == F_FLOAT && at)
        return *static_cast<float *>(at);
    int axis;
    if (Component(axis)) {
        float v[3];
        var->GetVectorValue(v);
        return v[axis];
    }
    return 0.0f;
}

// The client's delta angles are three 16-bit angles; a script sees them in
// degrees.
void FieldDef::GetVectorValue(Variable *var, float (&v)[3])
{
    void *at = GetOffset(var);
    v[0] = v[1] = v[2] = 0;
    if (field_type_ != F_VECTOR || !at)
        return;
    if (offset_ == OFS_DELTA_ANGLES) {
        const short *a = static_cast<short *>(at);
        // A full turn is 65536 units, so a stored 16384 reads as 90 degrees and -16384 as -90.
        for (int i = 0; i < 3; i++)
            v[i] = a[i] * (360.0f / 65536.0f);
        return;
    }
    memcpy(v, at, sizeof(v));
}

edict_s *FieldDef::GetEdictValue(Variable *var)
{
    void *at = GetOffset(var);
    return field_type_ == F_EDICT && at ? *static_cast<edict_s **>(at) : nullptr;
}

// Wraps the current value in a new unnamed variable that the caller owns. It is a snapshot:
// changing it later does not write to the entity. A field type outside the four cases prints a
// message and gives null.
VarPtr FieldDef::GetValue(Variable *var)
{
    switch (field_type_) {
    case F_INT:
        return std::make_unique<IntVar>(std::string_view{}, GetIntValue(var));
    case F_FLOAT:
        return std::make_unique<FloatVar>(std::string_view{}, GetFloatValue(var));
    case F_VECTOR: {
        float v[3];
        GetVectorValue(var, v);
        return std::make_unique<VectorVar>(v);
    }
    case F_EDICT:
        return std::make_unique<EntityVar>(GetEdictValue(var));
    default:
        gi.dprintf("FieldDef::GetValue: enum value %d not handled\n", field_type_);
        return nullptr;
    }
}

// Writes in place when the field has an address; otherwise only a vector component can be set, and
// anything else is left unchanged.
void FieldDef::SetValue(Variable *var, Variable *value)
{
    if (void *at = GetOffset(var)) {
        switch (field_type_) {
        case F_INT: {
            int v = value->GetIntValue();
            // Only the low eight bits are kept, so 300 is stored as 44, and the neighbouring bytes
            // stay untouched.
            if (width_ == 1)
                *static_cast<byte *>(at) = static_cast<byte>(v);
            else
                memcpy(at, &v, sizeof(v));
            break;
        }
        case F_FLOAT:
            *static_cast<float *>(at) = value->GetFloatValue();
            break;
        case F_VECTOR: {
            float v[3];
            value->GetVectorValue(v);
            if (offset_ == OFS_DELTA_ANGLES) {
                short *a = static_cast<short *>(at);
                // Degrees wrap into 16 bits: 270 becomes 49152, which as a short is -16384 and so
                // reads back as -90, the same direction.
                for (int i = 0; i < 3; i++)
                    a[i] = static_cast<short>(Script_Truncate(v[i] * (65536.0f / 360.0f)) & 65535);
            } else {
                memcpy(at, v, sizeof(v));
            }
            break;
        }
        case F_EDICT:
            *static_cast<edict_s **>(at) = value->GetEdictValue();
            break;
        default:
            gi.dprintf("FieldDef::SetValue: enum value %d not handled\n", field_type_);
            break;
        }
        return;
    }

    int axis;
    if (!Component(axis))
        return;
    // A component has no address of its own, so the whole vector is read, one axis replaced and
    // the result assigned to the variable: setting y to 5 on (1, 2, 3) assigns (1, 5, 3).
    float v[3];
    var->GetVectorValue(v);
    v[axis] = value->GetFloatValue();
    VectorVar changed(v);
    *var = &changed;
}
