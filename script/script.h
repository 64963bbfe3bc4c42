// The script system: compiled scene scripts ("ds/<name>.os") run against the
// level's entities. A CScript loads its file whole and runs it statement by
// statement from a position kept between runs; timed events and signals from
// entities start the runs. Values are objects of the Variable family, whose
// virtual operations hold every conversion and operator rule.
//
//     CScript *s = new CScript("ds/demo.os", runner);   // loads the file
//     Scripts.push_back(s);                              // ProcessScripts steps it
//     s->AddEvent(new ExecuteEvent(level.time, other, activator));
#pragma once

#include "game/framework/g_edict.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CScript;
class FieldDef;
struct ScriptArchive;

enum VariableT { TYPE_INT = 0, TYPE_FLOAT = 1, TYPE_VECTOR = 2, TYPE_ENTITY = 3, TYPE_STRING = 4, TYPE_UNKNOWN = 5 };
enum EventT { EVENT_MOVE_DONE = 0, EVENT_ROTATE_DONE = 1, EVENT_WAIT = 2, EVENT_EXECUTE = 3 };
enum SignalT { SIGNAL_MOVE = 0, SIGNAL_ROTATE = 1, SIGNAL_ANIMATE = 2 };

constexpr int SCRIPT_VERSION = 3;
constexpr int MAX_INDEX = 100;         // value slots and field slots of a script
constexpr int VAR_NAME_LENGTH = 64;    // names and string values keep 63 characters
constexpr int MAX_SCRIPT_NAME = 2048;  // "ds/%s.os" of a runner's script key
constexpr int MAX_RUN_STATEMENTS = 500;

// Run states.
enum { SCRIPT_READY = 0, SCRIPT_FINISHED = 1, SCRIPT_WAITING_ALL = 3, SCRIPT_WAITING_ONE = 4, SCRIPT_WAITING_TIME = 5 };
constexpr int WAIT_CLEAR = 128;  // the wait clears its signal variables when it ends

using VarPtr = std::unique_ptr<class Variable>;

// An entity as it was when it was named: a slot handed to another entity
// since then no longer matches.
struct entref_s {
    edict_s *ent = nullptr;
    int      reuse = 0;
    float    spawn_time = 0;

    entref_s() = default;
    explicit entref_s(edict_s *e);
    // The entity while it is still the one named, else none.
    edict_s *Live() const;
};

// ---------------------------------------------------------------------------
// Values

class Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    explicit Variable(std::string_view name = {}, VariableT type = TYPE_UNKNOWN);
    virtual ~Variable() = default;
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

    virtual int         GetIntValue() { return 0; }
    virtual float       GetFloatValue() { return 0.0f; }
    virtual void        GetVectorValue(float (&v)[3]) { v[0] = v[1] = v[2] = 0; }
    virtual edict_s    *GetEdictValue() { return nullptr; }
    virtual const char *GetStringValue() { return ""; }
    virtual void        ReadValue(CScript *script) {}
    virtual void        Debug(CScript *script);
    virtual void        Signal(edict_s *which) {}
    virtual void        ClearSignal() {}

    virtual VarPtr operator+(Variable *other) { return nullptr; }
    virtual VarPtr operator-(Variable *other) { return nullptr; }
    virtual VarPtr operator*(Variable *other) { return nullptr; }
    virtual VarPtr operator/(Variable *other) { return nullptr; }
    virtual void   operator=(Variable *other) {}
    virtual bool   operator==(Variable *other) { return false; }
    virtual bool   operator!=(Variable *other) { return false; }
    virtual bool   operator<(Variable *other) { return false; }
    virtual bool   operator<=(Variable *other) { return false; }
    virtual bool   operator>(Variable *other) { return false; }
    virtual bool   operator>=(Variable *other) { return false; }

    const char *GetName() const { return name_; }
    VariableT   GetType() const { return type_; }

protected:
    char      name_[VAR_NAME_LENGTH];
    VariableT type_;
};

class IntVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    IntVar(std::string_view name = {}, int value = 0) : Variable(name, TYPE_INT), value_(value) {}

    int   GetIntValue() override { return value_; }
    float GetFloatValue() override { return static_cast<float>(value_); }
    void  ReadValue(CScript *script) override;
    void  Debug(CScript *script) override;
    void  Signal(edict_s *which) override { value_ = static_cast<int>(static_cast<uint32_t>(value_) + 1); }
    void  ClearSignal() override { value_ = 0; }

    VarPtr operator+(Variable *other) override;
    VarPtr operator-(Variable *other) override;
    VarPtr operator*(Variable *other) override;
    VarPtr operator/(Variable *other) override;
    void   operator=(Variable *other) override { value_ = other->GetIntValue(); }
    bool   operator==(Variable *other) override { return value_ == other->GetIntValue(); }
    bool   operator!=(Variable *other) override { return value_ != other->GetIntValue(); }
    bool   operator<(Variable *other) override { return value_ < other->GetIntValue(); }
    bool   operator<=(Variable *other) override { return value_ <= other->GetIntValue(); }
    bool   operator>(Variable *other) override { return value_ > other->GetIntValue(); }
    bool   operator>=(Variable *other) override { return value_ >= other->GetIntValue(); }

private:
    int value_;
};

class FloatVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    FloatVar(std::string_view name = {}, float value = 0) : Variable(name, TYPE_FLOAT), value_(value) {}

    int   GetIntValue() override;
    float GetFloatValue() override { return value_; }
    void  ReadValue(CScript *script) override;
    void  Debug(CScript *script) override;

    VarPtr operator+(Variable *other) override;
    VarPtr operator-(Variable *other) override;
    VarPtr operator*(Variable *other) override;
    VarPtr operator/(Variable *other) override;
    void   operator=(Variable *other) override { value_ = other->GetFloatValue(); }
    bool   operator==(Variable *other) override { return value_ == other->GetFloatValue(); }
    bool   operator!=(Variable *other) override { return value_ != other->GetFloatValue(); }
    bool   operator<(Variable *other) override { return value_ < other->GetFloatValue(); }
    bool   operator<=(Variable *other) override { return value_ <= other->GetFloatValue(); }
    bool   operator>(Variable *other) override { return value_ > other->GetFloatValue(); }
    bool   operator>=(Variable *other) override { return value_ >= other->GetFloatValue(); }

private:
    float value_;
};

class VectorVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    VectorVar(std::string_view name = {}, float x = 0, float y = 0, float z = 0);
    explicit VectorVar(const float (&v)[3]) : VectorVar({}, v[0], v[1], v[2]) {}

    void GetVectorValue(float (&v)[3]) override;
    void ReadValue(CScript *script) override;
    void Debug(CScript *script) override;

    VarPtr operator+(Variable *other) override;
    VarPtr operator-(Variable *other) override;
    VarPtr operator*(Variable *other) override;
    VarPtr operator/(Variable *other) override;
    void   operator=(Variable *other) override { other->GetVectorValue(value_); }
    bool   operator==(Variable *other) override;
    bool   operator!=(Variable *other) override;
    bool   operator<(Variable *other) override;
    bool   operator<=(Variable *other) override;
    bool   operator>(Variable *other) override;
    bool   operator>=(Variable *other) override;

private:
    // The length compared with the operand's, or no comparison (false).
    bool  Order(Variable *other, int &sign);
    float value_[3];
};

class EntityVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    // Entity number -1 for none; a number outside the entity array holds none.
    EntityVar(std::string_view name = {}, int number = -1);
    explicit EntityVar(edict_s *ent) : Variable({}, TYPE_ENTITY), value_(ent) {}

    int      GetIntValue() override;
    edict_s *GetEdictValue() override { return value_; }
    void     ReadValue(CScript *script) override;
    void     Debug(CScript *script) override;

    void operator=(Variable *other) override { value_ = other->GetEdictValue(); }
    bool operator==(Variable *other) override;
    bool operator!=(Variable *other) override;

private:
    edict_s *value_;
};

class StringVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    StringVar(std::string_view name = {}, std::string_view value = {});

    const char *GetStringValue() override { return value_; }
    void        ReadValue(CScript *script) override;
    void        Set(std::string_view value);

private:
    char value_[VAR_NAME_LENGTH];
};

// A reference to a declared variable (push kind 5); it takes its target's
// type once read, and passes every operation on to it.
class VariableVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    explicit VariableVar(std::string_view name = {}) : Variable(name, TYPE_UNKNOWN) {}

    int         GetIntValue() override { return value_->GetIntValue(); }
    float       GetFloatValue() override { return value_->GetFloatValue(); }
    void        GetVectorValue(float (&v)[3]) override { value_->GetVectorValue(v); }
    edict_s    *GetEdictValue() override { return value_->GetEdictValue(); }
    const char *GetStringValue() override { return value_->GetStringValue(); }
    void        ReadValue(CScript *script) override;
    void        Debug(CScript *script) override { value_->Debug(script); }
    void        Signal(edict_s *which) override { value_->Signal(which); }
    void        ClearSignal() override { value_->ClearSignal(); }

    VarPtr operator+(Variable *other) override { return *value_ + other; }
    VarPtr operator-(Variable *other) override { return *value_ - other; }
    VarPtr operator*(Variable *other) override { return *value_ * other; }
    VarPtr operator/(Variable *other) override { return *value_ / other; }
    void   operator=(Variable *other) override { *value_ = other; }
    bool   operator==(Variable *other) override { return *value_ == other; }
    bool   operator!=(Variable *other) override { return *value_ != other; }
    bool   operator<(Variable *other) override { return *value_ < other; }
    bool   operator<=(Variable *other) override { return *value_ <= other; }
    bool   operator>(Variable *other) override { return *value_ > other; }
    bool   operator>=(Variable *other) override { return *value_ >= other; }

    Variable *GetTarget() const { return value_; }

private:
    // Never empty once read: an empty slot is a script error.
    Variable *value_ = &empty_;
    Variable  empty_;
};

// A field of the entity held by a variable (push kind 6).
class FieldVariableVar : public Variable {
public:
    friend struct ScriptArchive;  // saving and restoring
    explicit FieldVariableVar(std::string_view name = {}) : Variable(name, TYPE_UNKNOWN) {}

    int         GetIntValue() override;
    float       GetFloatValue() override;
    void        GetVectorValue(float (&v)[3]) override;
    edict_s    *GetEdictValue() override;
    const char *GetStringValue() override;
    void        ReadValue(CScript *script) override;
    void        Debug(CScript *script) override { value_->Debug(script); }
    void        Signal(edict_s *which) override { value_->Signal(which); }
    void        ClearSignal() override { value_->ClearSignal(); }

    VarPtr operator+(Variable *other) override;
    VarPtr operator-(Variable *other) override;
    VarPtr operator*(Variable *other) override;
    VarPtr operator/(Variable *other) override;
    void   operator=(Variable *other) override;
    bool   operator==(Variable *other) override { return *value_ == other; }
    bool   operator!=(Variable *other) override { return *value_ != other; }
    bool   operator<(Variable *other) override { return *value_ < other; }
    bool   operator<=(Variable *other) override { return *value_ <= other; }
    bool   operator>(Variable *other) override { return *value_ > other; }
    bool   operator>=(Variable *other) override { return *value_ >= other; }

private:
    Variable *value_ = &empty_;  // the variable holding the entity
    FieldDef *field_ = nullptr;
    Variable  empty_;
};

// ---------------------------------------------------------------------------
// Field definitions: the names a script may reach into an entity by.

class FieldDef {
public:
    friend struct ScriptArchive;         // saving and restoring
    explicit FieldDef(CScript *script);  // reads name and declared type
    FieldDef(std::string_view name, int type);

    int         GetIntValue(Variable *var);
    float       GetFloatValue(Variable *var);
    void        GetVectorValue(Variable *var, float (&v)[3]);
    edict_s    *GetEdictValue(Variable *var);
    const char *GetStringValue(Variable *var) { return ""; }
    VarPtr      GetValue(Variable *var);
    void        SetValue(Variable *var, Variable *value);

    const char *GetName() const { return name_; }
    int         GetFieldType() const { return field_type_; }

private:
    void *GetOffset(Variable *var);
    bool  Component(int &axis) const;

    char name_[VAR_NAME_LENGTH];
    int  type_;        // as declared; nothing depends on it
    int  offset_;      // -1..-3 vector components, -4 client delta angles, -5 client origin
    int  field_type_;  // F_INT, F_FLOAT, F_VECTOR, F_EDICT, or F_IGNORE when unknown
    int  width_;       // bytes of an integer member
};

// ---------------------------------------------------------------------------
// Events and signalers

class Event {
public:
    friend struct ScriptArchive;  // saving and restoring
    Event(float time, EventT type, int priority);
    virtual ~Event() = default;
    // True once the event has acted and may be removed.
    virtual bool Process(CScript *script) { return false; }

    float  GetTime() const { return time_; }
    EventT GetType() const { return type_; }
    int    GetPriority() const { return priority_; }

protected:
    float  time_;
    EventT type_;
    int    priority_;
};

class MoveDoneEvent : public Event {
public:
    friend struct ScriptArchive;  // saving and restoring
    MoveDoneEvent(float time, edict_s *ent) : Event(time, EVENT_MOVE_DONE, 10), ent_(ent) {}
    bool Process(CScript *script) override;

private:
    entref_s ent_;
};

class RotateDoneEvent : public Event {
public:
    friend struct ScriptArchive;  // saving and restoring
    RotateDoneEvent(float time, edict_s *ent) : Event(time, EVENT_ROTATE_DONE, 10), ent_(ent) {}
    bool Process(CScript *script) override;

private:
    entref_s ent_;
};

class WaitEvent : public Event {
public:
    explicit WaitEvent(float time) : Event(time, EVENT_WAIT, 0) {}
    bool Process(CScript *script) override;
};

class ExecuteEvent : public Event {
public:
    friend struct ScriptArchive;  // saving and restoring
    ExecuteEvent(float time, edict_s *other, edict_s *activator)
        : Event(time, EVENT_EXECUTE, 0), other_(other), activator_(activator)
    {
    }
    bool Process(CScript *script) override;

private:
    entref_s other_, activator_;
};

class Signaler {
public:
    friend struct ScriptArchive;  // saving and restoring
    Signaler(edict_s *ent, VarPtr var, SignalT type) : ent_(ent), var_(std::move(var)), type_(type) {}
    virtual ~Signaler() = default;

    // Signals the variable when both the entity and the kind match.
    bool Test(edict_s *ent, SignalT type);
    bool operator==(Signaler *other) const { return var_.get() == other->var_.get(); }
    // False once the entity has been freed: its signal can never come.
    bool Alive() const { return ent_.Live() != nullptr; }

    edict_s  *GetEdict() const { return ent_.Live(); }
    Variable *GetVar() const { return var_.get(); }
    SignalT   GetType() const { return type_; }

private:
    entref_s ent_;
    VarPtr   var_;
    SignalT  type_;
};

// ---------------------------------------------------------------------------
// A running script

class CScript {
public:
    friend struct ScriptArchive;  // saving and restoring
    CScript(const char *name, edict_s *owner);
    ~CScript();
    CScript(const CScript &) = delete;
    CScript &operator=(const CScript &) = delete;

    void LoadFile();
    void Free(bool free_data);
    void Clear(bool free_data);

    int  Execute(edict_s *other, edict_s *activator);
    void Think() { ProcessEvents(); }

    // Reading the loaded file; a read past its end is a script error.
    int               ReadByte();
    int               ReadInt();
    float             ReadFloat();
    const char       *ReadString();  // points into the loaded file
    edict_s          *ReadEntity();  // an entity literal
    VarPtr            ReadDeclaration(int &slot);
    [[noreturn]] void Error(const char *format, ...) __attribute__((format(printf, 2, 3)));

    void   PushStack(VarPtr v);
    VarPtr PopStack();

    void      AddEvent(Event *ev);
    void      ProcessEvents();
    void      AddSignaler(edict_s *ent, VarPtr var, SignalT type);
    void      CheckSignalers(edict_s *ent, SignalT type);
    bool      CheckWait();
    void      FinishWait(edict_s *ent, bool resume);
    void      ClearTimeWait();
    void      SetParameter(const char *text);
    Variable *FindLocal(const char *name);
    Variable *FindParameter(const char *name);
    int       LookupVarIndex(Variable *v) const;
    int       LookupFieldIndex(FieldDef *f) const;

    // The variable or field definition in a slot; a number outside the
    // slots is a script error, an empty slot gives none.
    Variable *VarSlot(int slot);
    FieldDef *FieldSlot(int slot);

    // Moves and turns take whole tenths of a second; their done events
    // place the entity and stop it.
    void Move(edict_s *ent, const float *dest);
    void Move_Done(edict_s *ent);
    void Rotate(edict_s *ent);
    void Rotate_Done(edict_s *ent);

    void StartDebug();
    void EndDebug();
    void DebugLine(const char *format, ...) __attribute__((format(printf, 2, 3)));

    const char *GetName() const { return name_.c_str(); }
    int         GetRunState() const { return run_state_; }
    int         GetPosition() const { return position_; }
    int         GetLength() const { return length_; }
    edict_s    *GetOwner() const { return owner_; }
    int         GetDebugFlags() const { return debug_flags_; }
    size_t      StackSize() const { return stack_.size(); }
    size_t      EventCount() const { return events_.size(); }
    size_t      SignalerCount() const { return signalers_.size(); }
    size_t      LocalCount() const { return locals_.size(); }

private:
    // One statement at the position; false when the run ends after it.
    bool Statement();

    void HandleGlobal(bool with_value);
    void HandleLocal(bool with_value);
    void HandleParameter(bool with_value);
    void HandleField();
    void HandleAssignment();
    void HandleArithmetic(int op);
    void HandleOpAssignment(int op);
    void HandleGoto();
    void HandlePush();
    void HandlePop();
    void HandleIf();
    bool HandleTimeWait();
    bool HandleWait(bool all);
    void HandleDebug();
    void HandleDebugStatement();
    void HandleBuiltinFunction();
    void HandleSpawn();

    // Statements that act on the level.
    struct Timing;
    void PopTiming(Timing &t, const char *what);
    void HandleMove();
    void HandleUse();
    void HandleRotate();
    void HandlePrint();
    void HandlePlaySound();
    void HandleFeature(bool on);
    void HandleTrigger(bool on);
    void HandleAnimate();
    void HandleCacheSound();
    void HandleCopyPlayerAttributes();
    void HandleSetViewAngles();
    void HandleSetCacheSize();
    // A declaration whose name this script already holds: its slot takes
    // the object already owned, and that object the new value.
    void   Redeclare(int slot, Variable *held, Variable *fresh);
    VarPtr Pop(const char *what);

    std::string name_;
    void       *data_ = nullptr;
    int         length_ = 0;
    int         position_ = 0;
    int         run_state_ = SCRIPT_FINISHED;
    int         wait_mode_ = 0;

    std::vector<VarPtr>                    locals_;
    std::vector<VarPtr>                    parameters_;
    std::vector<VarPtr>                    stack_;
    std::vector<std::unique_ptr<Signaler>> signalers_;
    std::vector<VarPtr>                    waiting_;
    std::vector<VarPtr>                    parameter_values_;
    std::vector<std::unique_ptr<Event>>    events_;

    std::array<Variable *, MAX_INDEX> var_slots_{};
    std::array<FieldDef *, MAX_INDEX> field_slots_{};
    // Every definition the script has read: a reference on the stack may
    // still name one whose slot was declared again.
    std::vector<std::unique_ptr<FieldDef>> fields_;

    edict_s *owner_ = nullptr;
    edict_s *other_ = nullptr;
    edict_s *activator_ = nullptr;
    int      debug_flags_ = 0;

    // Statements of the latest run, against the runaway limit; a run that
    // goes on in the frame its own wait began keeps counting (see
    // ProcessEvents). Nothing here outlives a frame, so nothing is saved.
    int  statements_ = 0;
    bool continues_count_ = false;
};

// ---------------------------------------------------------------------------
// The script system's lists and entry points

extern std::vector<CScript *> Scripts;          // every live script, in creation order
extern std::vector<VarPtr>    GlobalVariables;  // shared by all scripts by name
Variable                     *FindGlobal(const char *name);
void                          NewGlobal(VarPtr v);
void                          ScriptListsConstructDestroy(bool construct);

// What the game's frame and spawning call: every script steps once a frame;
// a shut-down ends every script, and the globals too when `complete`; a
// "script_runner" entity loads its script and runs it when used.
void ProcessScripts();
void ShutdownScripts(qboolean complete);
void SP_script_runner(edict_s *self);

void script_signaler(edict_s *ent, SignalT type);
void move_signaler(edict_s *ent);
void rotate_signaler(edict_s *ent);
void animate_signaler(edict_s *ent);

// The script block of a saved game: the globals go with the game file, the
// scripts with the level file. A block is read twice: once to check it
// whole before anything changes, then (commit) to replace the running
// scripts, after the level's entities are in place.
void SaveScripts(std::vector<uint8_t> &out, bool globals);
bool LoadScripts(std::span<const uint8_t> block, bool globals, bool commit, std::string &error, size_t &used);

// Debug flags.
constexpr int DEBUG_MOVE = 2;
constexpr int DEBUG_ROTATE = 4;
constexpr int DEBUG_TIME = 8;
