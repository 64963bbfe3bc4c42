// The interpreter: a run executes statements from the script's position
// until one ends it, at most 500 of them so that a loop without a wait (or
// through waits that end in their own frame) ends the game with an error
// rather than stalling the frame. Values popped by a statement are owned by
// it, so an error part way through frees them.
#include "sc_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Runs a script as a stack machine. Execute calls Statement until one returns false or position_
// reaches the end of the file; Statement reads an opcode and passes it to a handler, which reads
// operands from the file and pops values from stack_. Declarations put values in numbered slots.
// position_, stack_ and run_state_ outlast the run, so a script stopped by a wait goes on after it
// once its state is ready again. The push order matters: arithmetic takes its left side from the
// top of the stack, a condition takes it from beneath.
int CScript::Execute(edict_s *other, edict_s *activator)
{
    if (run_state_ != SCRIPT_READY)
        return run_state_;
    if (debug_flags_ & DEBUG_TIME) {
        StartDebug();
        DebugLine("   Current Time: %10.1f\n", level.time);
        EndDebug();
    }
    // A null keeps the entity of an earlier run, so a script that goes on after a wait still knows
    // who started it.
    if (other)
        other_ = other;
    if (activator)
        activator_ = activator;

    // Only the run its event starts takes the event's count on.
    if (!continues_count_)
        statements_ = 0;
    continues_count_ = false;
    for (;;) {
        if (position_ >= length_) {  // a file of the version alone
            run_state_ = SCRIPT_FINISHED;
            break;
        }
        // Counted before the statement runs: the 500th still runs and the 501st ends the game.
        if (++statements_ > MAX_RUN_STATEMENTS)
            Error("Runaway loop for script");
        bool go_on = Statement();
        // Tested before go_on, so a script whose last statement is a wait finishes at once. A jump
        // past the end lands here too: target 50 in a file of 40 bytes finishes the script.
        if (position_ >= length_) {
            run_state_ = SCRIPT_FINISHED;
            break;
        }
        if (!go_on)
            break;
    }
    return run_state_;
}

// Runs one statement. True lets the run go on, false ends it with run_state_ saying what comes
// next.
bool CScript::Statement()
{
    int op = ReadByte();
    switch (op) {
    case 0:
    case 1:
        // The odd opcode of the pair has an initial value after the declaration; 2 to 5 work the
        // same way.
        HandleGlobal(op == 1);
        return true;
    case 2:
    case 3:
        HandleLocal(op == 3);
        return true;
    case 4:
    case 5:
        HandleParameter(op == 5);
        return true;
    case 6:
        HandleField();
        return true;
    case 7:
        HandleAssignment();
        return true;
    case 8:
    case 9:
    case 10:
    case 11:
        // Becomes an index from 0 to 3 for Apply and the name tables: opcode 10 gives 2, Multiply.
        HandleArithmetic(op - 8);
        return true;
    case 12:
    case 13:
    case 14:
    case 15:
        HandleOpAssignment(op - 12);
        return true;
    case 16:
        HandleGoto();
        return true;
    case 17:
        HandlePush();
        return true;
    case 18:
        HandlePop();
        return true;
    case 19:
        HandleIf();
        return true;
    case 20:
        run_state_ = SCRIPT_FINISHED;
        return false;
    case 21:
        // The state stays ready, so the next Execute goes on with the statement after this one.
        return false;
    case 22:
        return !HandleTimeWait();
    case 23:
    case 24:
        return !HandleWait(op == 23);
    case 26:
        HandleDebug();
        return true;
    case 34:
        HandleDebugStatement();
        return true;
    case 25:
        HandleMove();
        break;
    case 27:
        HandleUse();
        break;
    case 28:
        HandleRotate();
        break;
    case 29:
        HandlePrint();
        break;
    case 30:
        HandlePlaySound();
        break;
    case 31:
    case 32:
        HandleFeature(op == 31);
        break;
    case 33:
        HandleAnimate();
        break;
    case 35:
        HandleCacheSound();
        break;
    case 36:
        HandleCopyPlayerAttributes();
        break;
    case 37:
        HandleSetViewAngles();
        break;
    case 38:
        HandleSetCacheSize();
        break;
    default:
        return false;  // 39 and above end the run
    }
    return true;
}

// For statements that need an operand: the null PopStack gives for an empty stack becomes a script
// error naming what.
VarPtr CScript::Pop(const char *what)
{
    VarPtr v = PopStack();
    if (!v)
        Error("Invalid stack for %s", what);
    return v;
}

void CScript::PushStack(VarPtr v)
{
    // Keeps nulls off stack_, so a null from PopStack can only mean an empty stack.
    if (!v)
        Error("Illegal push");
    stack_.push_back(std::move(v));
}

VarPtr CScript::PopStack()
{
    if (stack_.empty())
        return nullptr;
    VarPtr v = std::move(stack_.back());
    stack_.pop_back();
    return v;
}

// ---------------------------------------------------------------------------
// Declarations

Variable *FindGlobal(const char *name)
{
    for (VarPtr &v : GlobalVariables)
        if (!strcmp(v->GetName(), name))
            return v.get();
    return nullptr;
}

void NewGlobal(VarPtr v) { GlobalVariables.push_back(std::move(v)); }

Variable *CScript::FindLocal(const char *name)
{
    for (VarPtr &v : locals_)
        if (!strcmp(v->GetName(), name))
            return v.get();
    return nullptr;
}

Variable *CScript::FindParameter(const char *name)
{
    for (VarPtr &v : parameters_)
        if (!strcmp(v->GetName(), name))
            return v.get();
    return nullptr;
}

// The texts queue up here and HandleParameter takes them from the front, so they must be set in
// the order the script declares its parameters.
void CScript::SetParameter(const char *text) { parameter_values_.push_back(std::make_unique<StringVar>("parm", text)); }

// Keeps the object already there, because other slots and references may point at it, and gives it
// the fresh value. An int local holding 7 that is declared again without a value in a loop is back
// at 0.
void CScript::Redeclare(int slot, Variable *held, Variable *fresh)
{
    if (held->GetType() != fresh->GetType())
        Error("Variable %s of script %s is declared again with another type", held->GetName(), name_.c_str());
    if (held->GetType() == TYPE_STRING)
        static_cast<StringVar *>(held)->Set(fresh->GetStringValue());
    else
        *held = fresh;
    // The slot may differ from the first one, which leaves one value in two slots.
    var_slots_[slot] = held;
}

void CScript::HandleGlobal(bool with_value)
{
    int    slot;
    VarPtr v = ReadDeclaration(slot);
    // Read even when the global exists already, because position_ has to pass the value's bytes.
    if (with_value)
        v->ReadValue(this);
    // The first declaration anywhere gives the global its value.
    if (Variable *held = FindGlobal(v->GetName())) {
        var_slots_[slot] = held;
        return;
    }
    var_slots_[slot] = v.get();
    NewGlobal(std::move(v));
}

void CScript::HandleLocal(bool with_value)
{
    int    slot;
    VarPtr v = ReadDeclaration(slot);
    if (with_value)
        v->ReadValue(this);
    if (Variable *held = FindLocal(v->GetName())) {
        Redeclare(slot, held, v.get());
        return;
    }
    var_slots_[slot] = v.get();
    locals_.push_back(std::move(v));
}

namespace {

// The leading decimal number of a text, at the ends of the integer range
// when it is longer.
int LeadingInt(const char *text)
{
    // "12abc" gives 12, "abc" gives 0 and "3000000000" gives 2147483647.
    long long v = strtoll(text, nullptr, 10);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

// A runner's parameter text as a value of the declared type.
VarPtr Convert(VariableT type, const char *text)
{
    switch (type) {
    case TYPE_INT:
        return std::make_unique<IntVar>(std::string_view{}, LeadingInt(text));
    case TYPE_FLOAT:
        return std::make_unique<FloatVar>(std::string_view{}, strtof(text, nullptr));
    case TYPE_VECTOR: {
        float v[3] = {0, 0, 0};  // components the text leaves out are 0
        // Reading stops at the first part that is no number: "10 20" gives 10, 20, 0.
        sscanf(text, "%f %f %f", &v[0], &v[1], &v[2]);
        return std::make_unique<VectorVar>(v);
    }
    case TYPE_ENTITY:
        return std::make_unique<EntityVar>(G_Find(nullptr, FOFS(targetname), text));
    default:
        return nullptr;  // a string parameter keeps its empty value
    }
}

}  // namespace

void CScript::HandleParameter(bool with_value)
{
    int    slot;
    VarPtr v = ReadDeclaration(slot);
    if (with_value)
        v->ReadValue(this);
    // A parameter met again in a loop must not use up another text.
    if (Variable *held = FindParameter(v->GetName())) {
        Redeclare(slot, held, v.get());
        return;
    }
    if (parameter_values_.empty())
        Error("Missing Parameter");
    VarPtr text = std::move(parameter_values_.front());
    parameter_values_.erase(parameter_values_.begin());
    // The runner's text wins over a value in the script. For a string Convert gives null and v
    // stays as declared.
    if (VarPtr value = Convert(v->GetType(), text->GetStringValue()))
        *v = value.get();
    var_slots_[slot] = v.get();
    parameters_.push_back(std::move(v));
}

void CScript::HandleField()
{
    // The constructor reads its share of the record from the script, so it has to run before the
    // slot is read.
    auto field = std::make_unique<FieldDef>(this);
    int  slot = ReadInt();
    if (slot < 0 || slot >= MAX_INDEX)
        Error("Index for field out of range: %d > %d\n", slot, MAX_INDEX);
    // A definition read again in a loop keeps the one already there.
    FieldDef *held = field_slots_[slot];
    if (held && !strcmp(held->GetName(), field->GetName()) && held->GetFieldType() == field->GetFieldType())
        return;
    // A different definition takes over the slot; the old one stays in fields_, so references to
    // it remain valid.
    field_slots_[slot] = field.get();
    fields_.push_back(std::move(field));
}

// ---------------------------------------------------------------------------
// Values

namespace {

const char *const arithmetic_names[4] = {"Add", "Subtract", "Multiply", "Divide"};
const char *const assignment_names[4] = {"AddAssignment", "SubtractAssignment", "MultiplyAssignment",
                                         "DivideAssignment"};

// a is the left side. For 10 - 4 the script pushes 4, then 10, and subtracting gives 6.
VarPtr Apply(int op, Variable *a, Variable *b)
{
    switch (op) {
    case 0:
        return *a + b;
    case 1:
        return *a - b;
    case 2:
        return *a * b;
    default:
        return *a / b;
    }
}

}  // namespace

void CScript::HandleAssignment()
{
    // The target lies on top, the value beneath it.
    VarPtr a = Pop("Add");
    VarPtr b = Pop("Add");
    *a = b.get();
}

void CScript::HandleArithmetic(int op)
{
    VarPtr a = Pop(arithmetic_names[op]);
    VarPtr b = Pop(arithmetic_names[op]);
    PushStack(Apply(op, a.get(), b.get()));
}

void CScript::HandleOpAssignment(int op)
{
    VarPtr a = Pop(assignment_names[op]);
    VarPtr b = Pop(assignment_names[op]);
    // Without a result the target keeps its value, where HandleArithmetic would raise an error in
    // PushStack.
    if (VarPtr r = Apply(op, a.get(), b.get()))
        *a = r.get();
}

void CScript::HandlePush()
{
    int    kind = ReadByte();
    VarPtr v;
    switch (kind) {
    case 0:
        v = std::make_unique<IntVar>();
        break;
    case 1:
        v = std::make_unique<FloatVar>();
        break;
    case 2:
        v = std::make_unique<VectorVar>();
        break;
    case 3:
        v = std::make_unique<EntityVar>(std::string_view{}, 0);
        break;
    case 4:
        v = std::make_unique<StringVar>();
        break;
    case 5:
        v = std::make_unique<VariableVar>();
        break;
    case 6:
        v = std::make_unique<FieldVariableVar>();
        break;
    case 7:
        HandleBuiltinFunction();
        return;
    default:
        return;  // pushes nothing
    }
    v->ReadValue(this);
    PushStack(std::move(v));
}

// Uses PopStack and not Pop, so an empty stack is no error here.
void CScript::HandlePop() { PopStack(); }

void CScript::HandleBuiltinFunction()
{
    int fn = ReadByte();
    switch (fn) {
    case 0:
    case 3: {
        VarPtr name = Pop("HandleBuiltinFunction");
        int    field = fn == 0 ? FOFS(targetname) : FOFS(scripttarget);
        PushStack(std::make_unique<EntityVar>(G_Find(nullptr, field, name->GetStringValue())));
        break;
    }
    case 1:
    case 2: {
        VarPtr x = Pop("HandleBuiltinFunction");
        // Degrees to radians by pi / 180, in double: 90 becomes about 1.5708, whose sine is 1.
        double r = x->GetFloatValue() * 0.017453292519943295;
        PushStack(std::make_unique<FloatVar>(std::string_view{}, static_cast<float>(fn == 1 ? sin(r) : cos(r))));
        break;
    }
    case 4:
        HandleSpawn();
        break;
    case 5:
        PushStack(std::make_unique<EntityVar>(other_));
        break;
    case 6:
        PushStack(std::make_unique<EntityVar>(activator_));
        break;
    default:
        break;  // pushes nothing
    }
}

// Key and value pairs set the new entity's map keys as a map's block would,
// each member written at its own width.
void CScript::HandleSpawn()
{
    edict_s *ent = G_Spawn();
    int      pairs = ReadByte();
    for (int i = 0; i < pairs; i++) {
        // The key lies above its value, and both are popped before the key is judged, so a skipped
        // pair leaves the next one in place.
        VarPtr key = PopStack();
        VarPtr value = PopStack();
        if (!key || !value)
            Error("Invalid stack for HandleSpawn()");
        const field_s *f = ED_FindField(key->GetStringValue());
        if (!f)
            continue;
        // As in a map, a number that is not finite is not stored.
        fieldvalue_s v{};
        if (f->type == F_FLOAT || f->type == F_ANGLEHACK)
            v.f = value->GetFloatValue();
        else if (f->type == F_VECTOR)
            value->GetVectorValue(v.v);
        // Members the field's type does not use are still zero here and pass; v.i and v.s are
        // filled in later.
        if (!Q_Finite(v.f) || !Q_Finite(v.v[0]) || !Q_Finite(v.v[1]) || !Q_Finite(v.v[2])) {
            gi.dprintf("CScript::HandleSpawn: the key \"%s\" is not a finite number; the default is kept\n", f->key);
            continue;
        }
        if (f->type == F_RGBA || f->type == F_RGB)
            continue;  // a script's value carries no colour
        if (f->type == F_INT)
            v.i = value->GetIntValue();
        else if (f->type == F_LSTRING)
            v.s = value->GetStringValue();
        if (!ED_StoreField(f, ent, v))
            gi.dprintf("CScript::HandleSpawn: enum value %d not handled\n", f->type);
    }
    // Comes after the pairs, so the spawn function finds the keys set.
    ED_CallSpawn(ent);
    PushStack(std::make_unique<EntityVar>(ent));
}

// ---------------------------------------------------------------------------
// Jumps

void CScript::HandleGoto()
{
    int at = position_ - 1;
    int target = ReadInt();
    // Targets count from the start of the file, version included, so 4 is the first statement. A
    // target past the end is accepted and makes Execute finish the script.
    if (target < 0)
        Error("Jump to %d before the start of script %s at %d", target, name_.c_str(), at);
    position_ = target;
}

void CScript::HandleIf()
{
    int at = position_ - 1;
    int condition = ReadByte();
    int target = ReadInt();
    if (target < 0)
        Error("Jump to %d before the start of script %s at %d", target, name_.c_str(), at);
    // The right side is on top: push 3, push 5, condition 1 tests 3 < 5.
    VarPtr a = Pop("If");
    VarPtr b = Pop("If");
    bool   holds;
    switch (condition) {
    case 0:
        holds = *b == a.get();
        break;
    case 1:
        holds = *b < a.get();
        break;
    case 2:
        holds = *b <= a.get();
        break;
    case 3:
        holds = *b > a.get();
        break;
    case 4:
        holds = *b >= a.get();
        break;
    case 5:
        holds = *b != a.get();
        break;
    default:
        holds = false;
        break;
    }
    // The jump is taken when the condition fails, so the statements after the If are its body; an
    // unknown condition jumps.
    if (!holds)
        position_ = target;
}

// ---------------------------------------------------------------------------
// Debugging

void CScript::HandleDebug()
{
    int b = ReadByte();
    if (b == 0) {
        StartDebug();
        if (!parameters_.empty()) {
            DebugLine("   Parameters:\n");
            for (VarPtr &v : parameters_)
                v->Debug(this);
        }
        if (!GlobalVariables.empty()) {
            DebugLine("   Global Variables:\n");
            for (VarPtr &v : GlobalVariables)
                v->Debug(this);
        }
        if (!locals_.empty()) {
            DebugLine("   Local Variables:\n");
            for (VarPtr &v : locals_)
                v->Debug(this);
        }
        EndDebug();
    } else if (b & 1) {
        // The lowest bit says set or clear and is no flag itself: 5 sets flag 4, and 4 clears it.
        debug_flags_ |= b & ~1;
    } else {
        debug_flags_ &= ~b;
    }
}

void CScript::HandleDebugStatement() { DebugLine("%s\n", ReadString()); }
