// The script block of a saved game. Every object writes itself starting
// with its restore id; entities go as entity numbers, references between
// values as slot numbers, globals by name. A save is outside input: every
// id, slot, length and position is checked, and a block that does not hold
// together is refused whole before anything running is replaced.
#include "sc_local.h"
#include "qcommon/bytes.h"

#include <cstdarg>
#include <cstring>

namespace {

constexpr int SCRIPT_SAVE_VERSION = 2;

enum RestoreId {
    RID_INT = 1,
    RID_FLOAT,
    RID_VECTOR,
    RID_ENTITY,
    RID_STRING,
    RID_VARIABLE,
    RID_FIELD_VARIABLE,
    RID_SIGNALER,
    RID_MOVE_DONE,
    RID_ROTATE_DONE,
    RID_EXECUTE,
    RID_WAIT,
    RID_SCRIPT,
    RID_FIELD_DEF,
};

// A script's file name from a save names a compiled script and nothing
// else: no other folder, no climbing out of the data.
bool ScriptFileName(std::string_view name)
{
    return name.size() > 6 && name.substr(0, 3) == "ds/" && name.substr(name.size() - 3) == ".os" &&
           name.find("..") == std::string_view::npos && name.find_first_of("\\:") == std::string_view::npos;
}

}  // namespace

struct ScriptArchive {
    // -----------------------------------------------------------------------
    // Writing

    struct Out {
        std::vector<uint8_t> &b;
        void                  I32(int32_t v)
        {
            for (int i = 0; i < 4; i++)
                b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        }
        void F32(float f)
        {
            int32_t v;
            memcpy(&v, &f, 4);
            I32(v);
        }
        void Fixed(const char *s, size_t field)
        {
            size_t n = strnlen(s, field - 1);
            b.insert(b.end(), s, s + n);
            b.insert(b.end(), field - n, 0);
        }
        void WriteEnt(edict_s *e) { I32(e ? G_EntityNumber(e) : -1); }
    };

    static int RestoreIdOf(Variable *v)
    {
        if (dynamic_cast<IntVar *>(v))
            return RID_INT;
        if (dynamic_cast<FloatVar *>(v))
            return RID_FLOAT;
        if (dynamic_cast<VectorVar *>(v))
            return RID_VECTOR;
        if (dynamic_cast<EntityVar *>(v))
            return RID_ENTITY;
        if (dynamic_cast<StringVar *>(v))
            return RID_STRING;
        if (dynamic_cast<VariableVar *>(v))
            return RID_VARIABLE;
        if (dynamic_cast<FieldVariableVar *>(v))
            return RID_FIELD_VARIABLE;
        return 0;
    }

    static void WriteVar(Out &o, Variable *v, CScript *s)
    {
        int id = RestoreIdOf(v);
        o.I32(id);
        o.Fixed(v->name_, VAR_NAME_LENGTH);
        o.I32(v->type_);
        o.I32(s ? s->LookupVarIndex(v) : -1);
        switch (id) {
        case RID_INT:
            o.I32(v->GetIntValue());
            break;
        case RID_FLOAT:
            o.F32(v->GetFloatValue());
            break;
        case RID_VECTOR: {
            float f[3];
            v->GetVectorValue(f);
            o.F32(f[0]), o.F32(f[1]), o.F32(f[2]);
            break;
        }
        case RID_ENTITY:
            o.I32(v->GetIntValue());
            break;
        case RID_STRING:
            o.Fixed(v->GetStringValue(), VAR_NAME_LENGTH);
            break;
        case RID_VARIABLE: {
            auto *r = static_cast<VariableVar *>(v);
            o.I32(s && r->value_ != &r->empty_ ? s->LookupVarIndex(r->value_) : -1);
            break;
        }
        case RID_FIELD_VARIABLE: {
            auto *r = static_cast<FieldVariableVar *>(v);
            o.I32(s && r->value_ != &r->empty_ ? s->LookupVarIndex(r->value_) : -1);
            o.I32(s && r->field_ ? s->LookupFieldIndex(r->field_) : -1);
            break;
        }
        default:
            break;
        }
    }

    static void WriteEvent(Out &o, Event *e)
    {
        switch (e->type_) {
        case EVENT_MOVE_DONE:
            o.I32(RID_MOVE_DONE);
            break;
        case EVENT_ROTATE_DONE:
            o.I32(RID_ROTATE_DONE);
            break;
        case EVENT_EXECUTE:
            o.I32(RID_EXECUTE);
            break;
        default:
            o.I32(RID_WAIT);
            break;
        }
        o.F32(e->time_);
        o.I32(e->type_);
        o.I32(e->priority_);
        switch (e->type_) {
        case EVENT_MOVE_DONE:
            o.WriteEnt(static_cast<MoveDoneEvent *>(e)->ent_.Live());
            break;
        case EVENT_ROTATE_DONE:
            o.WriteEnt(static_cast<RotateDoneEvent *>(e)->ent_.Live());
            break;
        case EVENT_EXECUTE:
            o.WriteEnt(static_cast<ExecuteEvent *>(e)->other_.Live());
            o.WriteEnt(static_cast<ExecuteEvent *>(e)->activator_.Live());
            break;
        default:
            break;
        }
    }

    template <typename L> static void WriteVars(Out &o, L &list, CScript *s)
    {
        o.I32(static_cast<int32_t>(list.size()));
        for (auto &v : list)
            WriteVar(o, v.get(), s);
    }

    static void WriteScript(Out &o, CScript *s)
    {
        o.I32(RID_SCRIPT);
        o.Fixed(s->name_.c_str(), MAX_SCRIPT_NAME);
        o.I32(s->run_state_);
        o.I32(s->wait_mode_);
        o.I32(s->length_);
        o.I32(s->position_);
        o.I32(s->debug_flags_);
        o.WriteEnt(s->owner_);
        o.WriteEnt(s->other_);
        o.WriteEnt(s->activator_);

        int fields = 0;
        for (FieldDef *f : s->field_slots_)
            fields += f != nullptr;
        o.I32(fields);
        for (int i = 0; i < MAX_INDEX; i++) {
            if (FieldDef *f = s->field_slots_[i]) {
                o.I32(RID_FIELD_DEF);
                o.Fixed(f->name_, VAR_NAME_LENGTH);
                o.I32(f->type_);
                o.I32(i);
            }
        }

        std::vector<std::pair<int, const char *>> links;
        for (VarPtr &g : GlobalVariables) {
            int slot = s->LookupVarIndex(g.get());
            if (slot >= 0)
                links.push_back({slot, g->name_});
        }
        o.I32(static_cast<int32_t>(links.size()));
        for (auto &[slot, name] : links) {
            o.I32(slot);
            o.Fixed(name, VAR_NAME_LENGTH);
        }

        WriteVars(o, s->locals_, s);
        WriteVars(o, s->parameters_, s);
        WriteVars(o, s->stack_, s);
        WriteVars(o, s->waiting_, s);
        o.I32(static_cast<int32_t>(s->signalers_.size()));
        for (auto &sig : s->signalers_) {
            o.I32(RID_SIGNALER);
            o.WriteEnt(sig->ent_.Live());
            o.I32(sig->type_);
            WriteVar(o, sig->var_.get(), s);
        }
        WriteVars(o, s->parameter_values_, s);
        o.I32(static_cast<int32_t>(s->events_.size()));
        for (auto &e : s->events_)
            WriteEvent(o, e.get());

        // A value held by more than its lowest slot (a name declared
        // again) comes back in every slot that held it.
        std::vector<std::pair<int, int>> aliases;
        for (int i = 0; i < MAX_INDEX; i++) {
            Variable *v = s->var_slots_[i];
            int       lowest = v ? s->LookupVarIndex(v) : -1;
            if (v && lowest != i)
                aliases.push_back({i, lowest});
        }
        o.I32(static_cast<int32_t>(aliases.size()));
        for (auto &[slot, lowest] : aliases)
            o.I32(slot), o.I32(lowest);
    }

    // -----------------------------------------------------------------------
    // Reading

    struct In {
        ByteReader  r;
        bool        commit;
        std::string error;

        bool Fail(const char *format, ...) __attribute__((format(printf, 2, 3)))
        {
            if (error.empty()) {
                char    text[256];
                va_list args;
                va_start(args, format);
                vsnprintf(text, sizeof(text), format, args);
                va_end(args);
                error = text;
            }
            return false;
        }
        bool Cut() { return r.Ok() || Fail("its script block is cut short"); }
        bool Count(int &n, const char *what)
        {
            n = r.I32();
            if (!r.Ok())
                return Cut();
            if (n < 0 || static_cast<size_t>(n) > r.Left())
                return Fail("its script block has %d %s", n, what);
            return true;
        }
        edict_s *ReadEnt() { return Script_Entity(r.I32()); }
        bool     Slot(int slot, bool may_be_none)
        {
            if (slot == -1 && may_be_none)
                return true;
            return (slot >= 0 && slot < MAX_INDEX) || Fail("a script value names the slot %d", slot);
        }
    };

    static VarPtr ReadVar(In &in, CScript *s)
    {
        ByteReader &r = in.r;
        int         id = r.I32();
        std::string name(r.Fixed(VAR_NAME_LENGTH));
        int         type = r.I32();
        int         slot = r.I32();
        if (!r.Ok())
            return in.Cut(), nullptr;
        if (!in.Slot(slot, true))
            return nullptr;
        VarPtr v;
        switch (id) {
        case RID_INT:
            v = std::make_unique<IntVar>(name, r.I32());
            break;
        case RID_FLOAT:
            v = std::make_unique<FloatVar>(name, r.F32());
            break;
        case RID_VECTOR: {
            float x = r.F32(), y = r.F32(), z = r.F32();
            v = std::make_unique<VectorVar>(name, x, y, z);
            break;
        }
        case RID_ENTITY:
            v = std::make_unique<EntityVar>(name, r.I32());
            break;
        case RID_STRING:
            v = std::make_unique<StringVar>(name, r.Fixed(VAR_NAME_LENGTH));
            break;
        case RID_VARIABLE: {
            int target = r.I32();
            if (!r.Ok())
                return in.Cut(), nullptr;
            if (!s || !in.Slot(target, false))
                return nullptr;
            Variable *held = s->var_slots_[target];
            if (!held)
                return in.Fail("a script reference names the empty slot %d", target), nullptr;
            auto ref = std::make_unique<VariableVar>(name);
            ref->value_ = held;
            ref->type_ = held->GetType();
            v = std::move(ref);
            break;
        }
        case RID_FIELD_VARIABLE: {
            int var_slot = r.I32(), field_slot = r.I32();
            if (!r.Ok())
                return in.Cut(), nullptr;
            if (!s || !in.Slot(var_slot, false) || !in.Slot(field_slot, false))
                return nullptr;
            if (!s->var_slots_[var_slot] || !s->field_slots_[field_slot])
                return in.Fail("a script field reference names an empty slot"), nullptr;
            auto ref = std::make_unique<FieldVariableVar>(name);
            ref->value_ = s->var_slots_[var_slot];
            ref->field_ = s->field_slots_[field_slot];
            v = std::move(ref);
            break;
        }
        default:
            return in.Fail("a script value has the restore id %d", id), nullptr;
        }
        if (!r.Ok())
            return in.Cut(), nullptr;
        if (id <= RID_STRING && type != id - 1)
            return in.Fail("a script value of kind %d has the type %d", id, type), nullptr;
        if (s && slot >= 0)
            s->var_slots_[slot] = v.get();
        return v;
    }

    static bool ReadVars(In &in, CScript *s, std::vector<VarPtr> &into)
    {
        int n;
        if (!in.Count(n, "values"))
            return false;
        for (int i = 0; i < n; i++) {
            VarPtr v = ReadVar(in, s);
            if (!v)
                return false;
            into.push_back(std::move(v));
        }
        return true;
    }

    static Event *ReadEvent(In &in)
    {
        ByteReader &r = in.r;
        int         id = r.I32();
        float       time = r.F32();
        int         type = r.I32();
        r.I32();  // the priority each kind has of its own
        if (!r.Ok())
            return in.Cut(), nullptr;
        Event *e = nullptr;
        switch (id) {
        case RID_MOVE_DONE:
            e = new MoveDoneEvent(time, in.ReadEnt());
            break;
        case RID_ROTATE_DONE:
            e = new RotateDoneEvent(time, in.ReadEnt());
            break;
        case RID_EXECUTE: {
            edict_s *other = in.ReadEnt();
            e = new ExecuteEvent(time, other, in.ReadEnt());
            break;
        }
        case RID_WAIT:
            e = new WaitEvent(time);
            break;
        default:
            return in.Fail("a script event has the restore id %d", id), nullptr;
        }
        if (!r.Ok() || e->type_ != type) {
            delete e;
            return r.Ok() ? (in.Fail("a script event of kind %d has the type %d", id, type), nullptr)
                          : (in.Cut(), nullptr);
        }
        return e;
    }

    static CScript *ReadScript(In &in)
    {
        ByteReader &r = in.r;
        if (r.I32() != RID_SCRIPT)
            return r.Ok() ? (in.Fail("a script record does not start as one"), nullptr) : (in.Cut(), nullptr);
        std::string name(r.Fixed(MAX_SCRIPT_NAME));
        int         run_state = r.I32(), wait_mode = r.I32(), length = r.I32(), position = r.I32();
        int         debug_flags = r.I32();
        int         owner = r.I32(), other = r.I32(), activator = r.I32();
        if (!r.Ok())
            return in.Cut(), nullptr;
        if (!ScriptFileName(name))
            return in.Fail("a saved script names the file \"%.64s\"", name.c_str()), nullptr;
        if (run_state != SCRIPT_READY && run_state != SCRIPT_FINISHED && run_state != SCRIPT_WAITING_ALL &&
            run_state != SCRIPT_WAITING_ONE && run_state != SCRIPT_WAITING_TIME)
            return in.Fail("script %s has the run state %d", name.c_str(), run_state), nullptr;
        if (wait_mode != 0 && wait_mode != WAIT_CLEAR)
            return in.Fail("script %s has the wait mode %d", name.c_str(), wait_mode), nullptr;

        auto s = std::make_unique<CScript>(name.c_str(), nullptr);
        if (s->length_ != length)
            return in.Fail("script %s is %d bytes long, the save was made with %d", name.c_str(), s->length_, length),
                   nullptr;
        if (position < 4 || position > length)
            return in.Fail("script %s stands at %d of %d", name.c_str(), position, length), nullptr;
        s->run_state_ = run_state;
        s->wait_mode_ = wait_mode;
        s->position_ = position;
        s->debug_flags_ = debug_flags;
        s->owner_ = Script_Entity(owner);
        s->other_ = Script_Entity(other);
        s->activator_ = Script_Entity(activator);

        int n;
        if (!in.Count(n, "field definitions"))
            return nullptr;
        for (int i = 0; i < n; i++) {
            int         id = r.I32();
            std::string field(r.Fixed(VAR_NAME_LENGTH));
            int         type = r.I32(), slot = r.I32();
            if (!r.Ok())
                return in.Cut(), nullptr;
            if (id != RID_FIELD_DEF)
                return in.Fail("a field definition has the restore id %d", id), nullptr;
            if (!in.Slot(slot, false))
                return nullptr;
            s->fields_.push_back(std::make_unique<FieldDef>(field, type));
            s->field_slots_[slot] = s->fields_.back().get();
        }

        if (!in.Count(n, "global links"))
            return nullptr;
        for (int i = 0; i < n; i++) {
            int         slot = r.I32();
            std::string global(r.Fixed(VAR_NAME_LENGTH));
            if (!r.Ok())
                return in.Cut(), nullptr;
            if (!in.Slot(slot, false))
                return nullptr;
            s->var_slots_[slot] = FindGlobal(global.c_str());
        }

        if (!ReadVars(in, s.get(), s->locals_) || !ReadVars(in, s.get(), s->parameters_) ||
            !ReadVars(in, s.get(), s->stack_) || !ReadVars(in, s.get(), s->waiting_))
            return nullptr;
        if (!in.Count(n, "signalers"))
            return nullptr;
        for (int i = 0; i < n; i++) {
            int      id = r.I32();
            edict_s *ent = in.ReadEnt();
            int      kind = r.I32();
            if (!r.Ok())
                return in.Cut(), nullptr;
            if (id != RID_SIGNALER)
                return in.Fail("a signaler has the restore id %d", id), nullptr;
            if (kind < SIGNAL_MOVE || kind > SIGNAL_ANIMATE)
                return in.Fail("a signaler has the kind %d", kind), nullptr;
            VarPtr v = ReadVar(in, s.get());
            if (!v)
                return nullptr;
            s->signalers_.push_back(std::make_unique<Signaler>(ent, std::move(v), static_cast<SignalT>(kind)));
        }
        if (!ReadVars(in, s.get(), s->parameter_values_))
            return nullptr;
        if (!in.Count(n, "events"))
            return nullptr;
        for (int i = 0; i < n; i++) {
            Event *e = ReadEvent(in);
            if (!e)
                return nullptr;
            s->events_.emplace_back(e);
        }
        if (!in.Count(n, "shared slots"))
            return nullptr;
        for (int i = 0; i < n; i++) {
            int slot = r.I32(), lowest = r.I32();
            if (!r.Ok())
                return in.Cut(), nullptr;
            if (!in.Slot(slot, false) || !in.Slot(lowest, false))
                return nullptr;
            s->var_slots_[slot] = s->var_slots_[lowest];
        }
        return s.release();
    }
};

void SaveScripts(std::vector<uint8_t> &out, bool globals)
{
    ScriptArchive::Out o{out};
    o.I32(SCRIPT_SAVE_VERSION);
    if (globals) {
        o.I32(static_cast<int32_t>(GlobalVariables.size()));
        for (VarPtr &v : GlobalVariables)
            ScriptArchive::WriteVar(o, v.get(), nullptr);
        return;
    }
    o.I32(static_cast<int32_t>(Scripts.size()));
    for (CScript *s : Scripts)
        ScriptArchive::WriteScript(o, s);
}

bool LoadScripts(std::span<const uint8_t> block, bool globals, bool commit, std::string &error, size_t &used)
{
    ScriptArchive::In in{ByteReader(block), commit, {}};
    int               version = in.r.I32();
    int               n = 0;
    if (!in.r.Ok())
        in.Cut();
    else if (version != SCRIPT_SAVE_VERSION)
        in.Fail("its script block has the version %d, not %d", version, SCRIPT_SAVE_VERSION);
    else
        in.Count(n, globals ? "globals" : "scripts");

    std::vector<VarPtr>                   vars;
    std::vector<std::unique_ptr<CScript>> scripts;
    for (int i = 0; in.error.empty() && i < n; i++) {
        if (globals) {
            VarPtr v = ScriptArchive::ReadVar(in, nullptr);
            if (v)
                vars.push_back(std::move(v));
        } else if (CScript *s = ScriptArchive::ReadScript(in)) {
            scripts.emplace_back(s);
        }
    }
    if (!in.error.empty()) {
        error = in.error;
        return false;
    }
    used = in.r.Pos();
    if (!commit)
        return true;

    if (globals) {
        ShutdownScripts(true);
        for (VarPtr &v : vars)
            GlobalVariables.push_back(std::move(v));
        return true;
    }
    ShutdownScripts(false);
    for (auto &s : scripts) {
        if (edict_s *owner = s->GetOwner())
            owner->Script = s.get();
        Scripts.push_back(s.release());
    }
    return true;
}
