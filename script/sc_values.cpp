// The value objects of the script language. The object an operation is
// called on decides the result's type and how the operand is converted;
// integer arithmetic wraps at 32 bits, and the two integer divisions that
// have no result are script errors rather than a crash of the game.
#include "sc_local.h"
#include "game/framework/g_records.h"

#include <climits>
#include <cmath>

namespace {

// Float to integer as C truncates, but defined for every float: NaN is 0
// and values past the integer range stop at its ends.
int Truncate(float f)
{
    if (std::isnan(f))
        return 0;
    // INT_MAX has no exact float, so the limit is 2 to the 31st, which has one. The cast is
    // undefined for values outside int and for NaN, so all three tests must come before it.
    if (f >= 2147483648.0f)
        return INT_MAX;
    if (f <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(f);
}

// Callers compute in 64 bits, which hold any sum, difference or product of two ints, and only the
// low 32 bits are kept. INT_MAX + 1 becomes 2147483648 and comes back as INT_MIN; 65536 * 65536
// comes back as 0.
int Wrap(int64_t v) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

float Length(const float (&v)[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Goes by the type tag alone. A VariableVar takes over its target's tag when it is read, so it
// counts as a scalar when its target is one.
bool Scalar(Variable *v) { return v->GetType() == TYPE_INT || v->GetType() == TYPE_FLOAT; }

}  // namespace

// Gives other files the same conversion that FloatVar::GetIntValue uses, so a float becomes the
// same integer everywhere.
int Script_Truncate(float f) { return Truncate(f); }

Variable::Variable(std::string_view name, VariableT type) : type_(type) { Script_CopyName(name_, name); }

void Variable::Debug(CScript *script) { script->DebugLine("   Name: %s\n", name_); }

// ---------------------------------------------------------------------------

void IntVar::ReadValue(CScript *script) { value_ = script->ReadInt(); }

void IntVar::Debug(CScript *script)
{
    Variable::Debug(script);
    script->DebugLine("      Integer Value: %d\n", value_);
}

// The left side is widened before the addition, so the sum cannot overflow before Wrap cuts it.
// The operand is converted first: 7 + 2.9 adds 2 and gives the integer 9. Results of operators
// carry an empty name.
VarPtr IntVar::operator+(Variable *other)
{
    return std::make_unique<IntVar>(std::string_view{}, Wrap(int64_t(value_) + other->GetIntValue()));
}

VarPtr IntVar::operator-(Variable *other)
{
    return std::make_unique<IntVar>(std::string_view{}, Wrap(int64_t(value_) - other->GetIntValue()));
}

VarPtr IntVar::operator*(Variable *other)
{
    return std::make_unique<IntVar>(std::string_view{}, Wrap(int64_t(value_) * other->GetIntValue()));
}

// Rounds toward zero, so -7 / 2 is -3. Both checks rely on Script_Error not returning, since the
// division below them has no guard of its own.
VarPtr IntVar::operator/(Variable *other)
{
    int d = other->GetIntValue();
    if (d == 0)
        Script_Error("Integer division by zero");
    // The quotient would be 2147483648, one more than an int can hold.
    if (d == -1 && value_ == INT_MIN)
        Script_Error("Integer division overflow: %d / -1", value_);
    return std::make_unique<IntVar>(std::string_view{}, value_ / d);
}

// ---------------------------------------------------------------------------

int FloatVar::GetIntValue() { return Truncate(value_); }

void FloatVar::ReadValue(CScript *script) { value_ = script->ReadFloat(); }

void FloatVar::Debug(CScript *script)
{
    Variable::Debug(script);
    // Printed without decimals, so 2.7 shows as 3.
    script->DebugLine("      Float Value: %0.f\n", value_);
}

// The float on the left keeps the result a float, whatever the operand's type; with an integer on
// the left the same pair would give an integer.
VarPtr FloatVar::operator+(Variable *other)
{
    return std::make_unique<FloatVar>(std::string_view{}, value_ + other->GetFloatValue());
}

VarPtr FloatVar::operator-(Variable *other)
{
    return std::make_unique<FloatVar>(std::string_view{}, value_ - other->GetFloatValue());
}

VarPtr FloatVar::operator*(Variable *other)
{
    return std::make_unique<FloatVar>(std::string_view{}, value_ * other->GetFloatValue());
}

// A zero divisor is no script error here: the result is an infinity or NaN, which Truncate later
// turns into an end of the integer range or 0.
VarPtr FloatVar::operator/(Variable *other)
{
    return std::make_unique<FloatVar>(std::string_view{}, value_ / other->GetFloatValue());
}

// ---------------------------------------------------------------------------

VectorVar::VectorVar(std::string_view name, float x, float y, float z) : Variable(name, TYPE_VECTOR)
{
    value_[0] = x;
    value_[1] = y;
    value_[2] = z;
}

void VectorVar::GetVectorValue(float (&v)[3])
{
    v[0] = value_[0];
    v[1] = value_[1];
    v[2] = value_[2];
}

// The script holds the three components one after another in x, y, z order.
void VectorVar::ReadValue(CScript *script)
{
    for (float &c : value_)
        c = script->ReadFloat();
}

void VectorVar::Debug(CScript *script)
{
    Variable::Debug(script);
    script->DebugLine("      Vector Value: [%0.f, %0.f, %0.f]\n", value_[0], value_[1], value_[2]);
}

namespace {

// A scalar operand stands for (s, s, s).
void Operand(Variable *other, float (&v)[3])
{
    // Lets one number act on all components, so (1, 2, 3) * 2 gives (2, 4, 6).
    if (Scalar(other))
        v[0] = v[1] = v[2] = other->GetFloatValue();
    else
        other->GetVectorValue(v);
}

// Shared by the four vector operators, which differ only in op. Each component is worked out by
// itself, so (1, 2, 3) * (4, 5, 6) is (4, 10, 18) and not a dot product.
template <typename Op> VarPtr Combine(const float (&a)[3], Variable *other, Op op)
{
    float b[3];
    Operand(other, b);
    return std::make_unique<VectorVar>(std::string_view{}, op(a[0], b[0]), op(a[1], b[1]), op(a[2], b[2]));
}

}  // namespace

VarPtr VectorVar::operator+(Variable *other)
{
    return Combine(value_, other, [](float a, float b) { return a + b; });
}
VarPtr VectorVar::operator-(Variable *other)
{
    return Combine(value_, other, [](float a, float b) { return a - b; });
}
VarPtr VectorVar::operator*(Variable *other)
{
    return Combine(value_, other, [](float a, float b) { return a * b; });
}
VarPtr VectorVar::operator/(Variable *other)
{
    return Combine(value_, other, [](float a, float b) { return a / b; });
}

// Against a number the length is compared, so (3, 4, 0) == 5 holds. Against a vector all
// components must match exactly, so two vectors of equal length can differ here while <= and >=
// both hold.
bool VectorVar::operator==(Variable *other)
{
    if (Scalar(other))
        return Length(value_) == other->GetFloatValue();
    if (other->GetType() != TYPE_VECTOR)
        return false;
    float v[3];
    other->GetVectorValue(v);
    return value_[0] == v[0] && value_[1] == v[1] && value_[2] == v[2];
}

// Written out rather than negating ==, because an operand that is neither number nor vector gives
// false from both.
bool VectorVar::operator!=(Variable *other)
{
    if (Scalar(other))
        return Length(value_) != other->GetFloatValue();
    if (other->GetType() != TYPE_VECTOR)
        return false;
    float v[3];
    other->GetVectorValue(v);
    return value_[0] != v[0] || value_[1] != v[1] || value_[2] != v[2];
}

// Compares the lengths; false (no order) for an operand of another kind.
bool VectorVar::Order(Variable *other, int &sign)
{
    // The operand is reduced to one number: a scalar as it stands, a vector by its length.
    float b;
    if (Scalar(other)) {
        b = other->GetFloatValue();
    } else if (other->GetType() == TYPE_VECTOR) {
        float v[3];
        other->GetVectorValue(v);
        b = Length(v);
    } else {
        return false;
    }
    float a = Length(value_);
    // Equality is tested explicitly instead of being assumed when the first two tests fail, since
    // every comparison with NaN is false.
    if (a < b)
        sign = -1;
    else if (a > b)
        sign = 1;
    else if (a == b)
        sign = 0;
    else
        return false;  // NaN is in no order
    return true;
}

// Order sets s only when it returns true, so its result must be tested first; the && keeps an
// unset s from being read. The other three comparisons depend on this too.
bool VectorVar::operator<(Variable *other)
{
    int s;
    return Order(other, s) && s < 0;
}
bool VectorVar::operator<=(Variable *other)
{
    int s;
    return Order(other, s) && s <= 0;
}
bool VectorVar::operator>(Variable *other)
{
    int s;
    return Order(other, s) && s > 0;
}
bool VectorVar::operator>=(Variable *other)
{
    int s;
    return Order(other, s) && s >= 0;
}

// ---------------------------------------------------------------------------

EntityVar::EntityVar(std::string_view name, int number) : Variable(name, TYPE_ENTITY), value_(Script_Entity(number)) {}

// No entity reads as -1, so comparing an empty entity value with the integer -1 finds them equal.
int EntityVar::GetIntValue() { return value_ ? G_EntityNumber(value_) : -1; }

void EntityVar::ReadValue(CScript *script) { value_ = script->ReadEntity(); }

void EntityVar::Debug(CScript *script)
{
    Variable::Debug(script);
    script->DebugLine("      Entity Value: %d\n", GetIntValue());
}

// An integer is compared with the entity's number, another entity by pointer. Two empty entity
// values are therefore equal.
bool EntityVar::operator==(Variable *other)
{
    if (other->GetType() == TYPE_INT)
        return GetIntValue() == other->GetIntValue();
    if (other->GetType() == TYPE_ENTITY)
        return value_ == other->GetEdictValue();
    return false;
}

bool EntityVar::operator!=(Variable *other)
{
    if (other->GetType() == TYPE_INT)
        return GetIntValue() != other->GetIntValue();
    if (other->GetType() == TYPE_ENTITY)
        return value_ != other->GetEdictValue();
    return false;
}

// ---------------------------------------------------------------------------

StringVar::StringVar(std::string_view name, std::string_view value) : Variable(name, TYPE_STRING) { Set(value); }

// The constructor and ReadValue both store through here, so a string gets the same treatment from
// either source.
void StringVar::Set(std::string_view value) { Script_CopyName(value_, value); }

void StringVar::ReadValue(CScript *script) { Set(script->ReadString()); }

// ---------------------------------------------------------------------------

void VariableVar::ReadValue(CScript *script)
{
    int       slot = script->ReadInt();
    Variable *target = script->VarSlot(slot);
    // Error must not return, because the target is dereferenced below.
    if (!target)
        script->Error("Reference to the empty variable slot %d", slot);
    // Keeps a pointer to the variable in the slot, not a copy, so that variable must outlive this
    // reference.
    value_ = target;
    type_ = target->GetType();
}

void FieldVariableVar::ReadValue(CScript *script)
{
    // The variable slot comes before the field slot in the script. Both are read before either is
    // checked.
    int       var_slot = script->ReadInt();
    int       field_slot = script->ReadInt();
    Variable *var = script->VarSlot(var_slot);
    if (!var)
        script->Error("Reference to the empty variable slot %d", var_slot);
    FieldDef *field = script->FieldSlot(field_slot);
    if (!field)
        script->Error("Reference to the empty field slot %d", field_slot);
    // Stored only after both lookups succeeded, so value_ and field_ always change together.
    value_ = var;
    field_ = field;
}

// The field does the reading, with value_ as the variable it is read from. Until a field is set,
// the getters give 0, no entity or an empty string.
int         FieldVariableVar::GetIntValue() { return field_ ? field_->GetIntValue(value_) : 0; }
float       FieldVariableVar::GetFloatValue() { return field_ ? field_->GetFloatValue(value_) : 0.0f; }
edict_s    *FieldVariableVar::GetEdictValue() { return field_ ? field_->GetEdictValue(value_) : nullptr; }
const char *FieldVariableVar::GetStringValue() { return field_ ? field_->GetStringValue(value_) : ""; }

void FieldVariableVar::GetVectorValue(float (&v)[3])
{
    if (field_)
        field_->GetVectorValue(value_, v);
    else
        v[0] = v[1] = v[2] = 0;
}

// Writes through the field into what value_ refers to; this object still names the same variable
// and field afterwards. Without a field the assignment does nothing.
void FieldVariableVar::operator=(Variable *other)
{
    if (field_)
        field_->SetValue(value_, other);
}

namespace {

// The field's value as an object of its own type, combined with the operand.
template <typename Op> VarPtr FieldOp(FieldDef *field, Variable *var, Variable *other, Op op)
{
    // The temporary owns the field's value and must live until op has built its result. The
    // operator called is that of the field's own type, so the field decides the result's type. The
    // result is null when there is no field or it yields no value, and callers must expect that.
    VarPtr held = field ? field->GetValue(var) : nullptr;
    return held ? op(held.get(), other) : nullptr;
}

}  // namespace

VarPtr FieldVariableVar::operator+(Variable *other)
{
    return FieldOp(field_, value_, other, [](Variable *a, Variable *b) { return *a + b; });
}
VarPtr FieldVariableVar::operator-(Variable *other)
{
    return FieldOp(field_, value_, other, [](Variable *a, Variable *b) { return *a - b; });
}
VarPtr FieldVariableVar::operator*(Variable *other)
{
    return FieldOp(field_, value_, other, [](Variable *a, Variable *b) { return *a * b; });
}
VarPtr FieldVariableVar::operator/(Variable *other)
{
    return FieldOp(field_, value_, other, [](Variable *a, Variable *b) { return *a / b; });
}
