// The script block of a saved game. Every object writes itself starting
// with its restore id; entities go as entity numbers, references between
// values as slot numbers, globals by name. A save is outside input: every
// id, slot, length and position is checked, and a block that does not hold
// together is refused whole before anything running is replaced.
#include "sc_local.h"
#include "game/framework/g_records.h"
#include "qcommon/bytes.h"

#include <cstdarg>
#include <cstring>
#include <variant>

namespace {

// Writes the globals or the scripts into a byte block and builds them again from one. The Write
// functions append to an Out and the RF_ functions read the same members in the same order from an
// In, so a change to one side needs its match on the other. References are restored by looking up
// slots, so what they name has to come earlier. In keeps the first failure; LoadScripts builds
// into lists of its own and replaces the running ones when nothing failed and commit is set.
// Globals must be committed before scripts are loaded, since scripts find them by name.
constexpr int SCRIPT_SAVE_VERSION = 2;

// These numbers stand in the saves, and their order carries rules: the values from RID_INT to
// RID_FIELD_VARIABLE and the events from RID_MOVE_DONE to RID_WAIT are accepted as ranges, and
// Place ties the plain kinds to their type as id - 1. 0 is left free for no kind and for the end
// row of the table.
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
        // Low byte first whatever the machine: 258 goes out as 2, 1, 0, 0.
        void                  I32(int32_t v)
        {
            for (int i = 0; i < 4; i++)
                b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        }
        // The bits go out as they are, so the float's value is not rounded.
        void F32(float f)
        {
            int32_t v;
            memcpy(&v, &f, 4);
            I32(v);
        }
        // Fills the field's full width and leaves room for at least one zero: "ab" in a field of
        // 64 is 2 characters and 62 zeros. The reader must ask for the same width.
        void Fixed(const char *s, size_t field)
        {
            size_t n = strnlen(s, field - 1);
            b.insert(b.end(), s, s + n);
            b.insert(b.end(), field - n, 0);
        }
        void WriteEnt(edict_s *e) { I32(e ? G_EntityNumber(e) : -1); }
    };

    // Asks for the class and not for type_, because a reference carries the type of the variable
    // it names. 0 means no known class.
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

    // The record is id, name, type and slot, then what the kind needs. ReadVarHead reads the part
    // after the id and the kind's factory the rest. Globals come with a null s, since they belong
    // to no one script, and get the slot -1.
    static void WriteVar(Out &o, Variable *v, CScript *s)
    {
        int id = RestoreIdOf(v);
        o.I32(id);
        o.Fixed(v->name_, VAR_NAME_LENGTH);
        o.I32(v->type_);
        // The lowest slot, or -1 for a value in none, such as a number on the stack. Further slots
        // are written at the end of WriteScript.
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
            // A pointer means nothing in a save, so the variable goes as its slot number.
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
        // The id picks the factory on loading; the type written after it is compared there with
        // the kind the factory builds.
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
            // Live gives null for an entity freed since the event was made, so the save does not
            // name whatever took its slot.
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

    // RF_Script reads these parts back in this order. The count in front of a list is what tells
    // it where the list ends.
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

        // A script's record holds no copy of a global, just the slot and the name to find it by; a
        // global this script does not use has no slot and is passed over.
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

        // Locals and parameters go ahead of the stack and the lists after it, so a reference there
        // finds its slot filled on loading.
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
            // The test for null matters: LookupVarIndex would find the first empty slot for it. A
            // value in slots 3 and 7 gives the pair 7, 3.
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

        // The first failure is kept, as later ones may follow from it. Returns false so that a
        // check can fail and return in one expression.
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
        // Failure sticks to the reader, so one call after several reads covers them.
        bool Cut() { return r.Ok() || Fail("its script block is cut short"); }
        bool Count(int &n, const char *what)
        {
            n = r.I32();
            if (!r.Ok())
                return Cut();
            // A record takes at least one byte, so a count above the bytes left cannot be right:
            // 1000 with 40 left is refused before anything is built.
            if (n < 0 || static_cast<size_t>(n) > r.Left())
                return Fail("its script block has %d %s", n, what);
            return true;
        }
        // A number outside the entity array gives no entity and is no failure, unlike in
        // CScript::ReadEntity.
        edict_s *ReadEnt() { return Script_Entity(r.I32()); }
        bool     Slot(int slot, bool may_be_none)
        {
            if (slot == -1 && may_be_none)
                return true;
            return (slot >= 0 && slot < MAX_INDEX) || Fail("a script value names the slot %d", slot);
        }
    };

    // -----------------------------------------------------------------------
    // The restore table: each record starts with its id, and the factory of
    // that id builds the object from the rest. A record's length is known
    // only to its factory, so a section refuses a record of another kind
    // before anything of it is read.

    using Restored = std::variant<std::monostate, VarPtr, std::unique_ptr<Signaler>, std::unique_ptr<Event>,
                                  std::unique_ptr<CScript>, std::unique_ptr<FieldDef>>;
    using Factory = Restored (*)(In &file, CScript *script);
    struct RestoreList_s {
        int     id;
        Factory factory;
    };
    static const RestoreList_s ScriptRL[];

    // No row for the id, no object.
    static Restored RestoreObject(In &in, const RestoreList_s *table, CScript *script, int first, int last,
                                  const char *what)
    {
        int id = in.r.I32();
        // The comma form notes the failure and returns an empty Restored; the factories below do
        // the same.
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        const RestoreList_s *row = table;
        // Stops at the matching row or at the end row, whose factory is null. An id of 0 walks to
        // the end row as well and is refused.
        while (row->id && row->id != id)
            row++;
        if (!row->factory)
            return in.Fail("%s has the restore id %d, which names no kind of object", what, id), Restored{};
        if (id < first || id > last)
            return in.Fail("%s does not start as one (restore id %d)", what, id), Restored{};
        return row->factory(in, script);
    }

    template <typename T> static T Restore(In &in, CScript *s, int first, int last, const char *what)
    {
        Restored o = RestoreObject(in, ScriptRL, s, first, last, what);
        T       *t = std::get_if<T>(&o);
        return t ? std::move(*t) : T{};
    }

    static VarPtr ReadVar(In &in, CScript *s)
    {
        return Restore<VarPtr>(in, s, RID_INT, RID_FIELD_VARIABLE, "a script value");
    }

    // The part every value record starts with after its id.
    struct VarHead {
        std::string name;
        int         type = 0, slot = -1;
    };
    static bool ReadVarHead(In &in, VarHead &h)
    {
        h.name = in.r.Fixed(VAR_NAME_LENGTH);
        h.type = in.r.I32();
        h.slot = in.r.I32();
        if (!in.r.Ok())
            return in.Cut();
        // -1 is allowed, as globals and unnamed stack values come without a slot.
        return in.Slot(h.slot, true);
    }

    // A value read with a slot stores itself there at once, so that
    // references read after it find it.
    static Restored Place(In &in, CScript *s, int id, const VarHead &h, VarPtr v)
    {
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        // The type of a plain kind is fixed by its id: RID_STRING, 5, must come with 4. References
        // are left out because their type is that of the variable they name.
        if (id <= RID_STRING && h.type != id - 1)
            return in.Fail("a script value of kind %d has the type %d", id, h.type), Restored{};
        if (s && h.slot >= 0)
            s->var_slots_[h.slot] = v.get();
        return v;
    }

    // The plain values: the head, then the value the class is built from.
    template <typename Build> static Restored PlainValue(In &in, CScript *s, int id, Build build)
    {
        VarHead h;
        if (!ReadVarHead(in, h))
            return {};
        // build reads without checking; Place looks at the reader afterwards and drops the value
        // if the block ended.
        VarPtr v = build(in.r, h.name);
        return Place(in, s, id, h, std::move(v));
    }

    static Restored RF_IntVar(In &in, CScript *s)
    {
        return PlainValue(in, s, RID_INT, [](ByteReader &r, const std::string &name) {
            int value = r.I32();
            return std::make_unique<IntVar>(name, value);
        });
    }

    static Restored RF_FloatVar(In &in, CScript *s)
    {
        return PlainValue(in, s, RID_FLOAT, [](ByteReader &r, const std::string &name) {
            float value = r.F32();
            return std::make_unique<FloatVar>(name, value);
        });
    }

    static Restored RF_VectorVar(In &in, CScript *s)
    {
        return PlainValue(in, s, RID_VECTOR, [](ByteReader &r, const std::string &name) {
            // Declarators are evaluated left to right, which arguments are not bound to be, so the
            // reads keep their order.
            float x = r.F32(), y = r.F32(), z = r.F32();
            return std::make_unique<VectorVar>(name, x, y, z);
        });
    }

    static Restored RF_EntityVar(In &in, CScript *s)
    {
        return PlainValue(in, s, RID_ENTITY, [](ByteReader &r, const std::string &name) {
            int number = r.I32();
            return std::make_unique<EntityVar>(name, number);
        });
    }

    static Restored RF_StringVar(In &in, CScript *s)
    {
        return PlainValue(in, s, RID_STRING, [](ByteReader &r, const std::string &name) {
            std::string text(r.Fixed(VAR_NAME_LENGTH));
            return std::make_unique<StringVar>(name, text);
        });
    }

    static Restored RF_VariableVar(In &in, CScript *s)
    {
        VarHead h;
        if (!ReadVarHead(in, h))
            return {};
        int target = in.r.I32();
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        // Globals are read without a script and have no slots to look in.
        if (!s)
            return in.Fail("a reference to a script value stands outside a script"), Restored{};
        if (!in.Slot(target, false))
            return {};
        // Works because the variable was restored earlier and stored itself in its slot, or was
        // linked there as a global.
        Variable *held = s->var_slots_[target];
        if (!held)
            return in.Fail("a script reference names the empty slot %d", target), Restored{};
        auto ref = std::make_unique<VariableVar>(h.name);
        ref->value_ = held;
        ref->type_ = held->GetType();
        return Place(in, s, RID_VARIABLE, h, std::move(ref));
    }

    static Restored RF_FieldVariableVar(In &in, CScript *s)
    {
        VarHead h;
        if (!ReadVarHead(in, h))
            return {};
        int var_slot = in.r.I32(), field_slot = in.r.I32();
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        if (!s)
            return in.Fail("a reference to a script field stands outside a script"), Restored{};
        if (!in.Slot(var_slot, false) || !in.Slot(field_slot, false))
            return {};
        // Both tables must hold the target already, which is why definitions and named values come
        // first in the record.
        if (!s->var_slots_[var_slot] || !s->field_slots_[field_slot])
            return in.Fail("a script field reference names an empty slot"), Restored{};
        auto ref = std::make_unique<FieldVariableVar>(h.name);
        ref->value_ = s->var_slots_[var_slot];
        ref->field_ = s->field_slots_[field_slot];
        return Place(in, s, RID_FIELD_VARIABLE, h, std::move(ref));
    }

    static Restored RF_Signaler(In &in, CScript *s)
    {
        edict_s *ent = in.ReadEnt();
        int      kind = in.r.I32();
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        // Checked before the cast, so no SignalT is made from a number outside its kinds.
        if (kind < SIGNAL_MOVE || kind > SIGNAL_ANIMATE)
            return in.Fail("a signaler has the kind %d", kind), Restored{};
        VarPtr v = ReadVar(in, s);
        if (!v)
            return {};
        return std::make_unique<Signaler>(ent, std::move(v), static_cast<SignalT>(kind));
    }

    // Events start with their time, type and priority; the priority is
    // each kind's own and is not taken from the file.
    static bool ReadEventHead(In &in, EventT expected, float &time)
    {
        time = in.r.F32();
        int type = in.r.I32();
        // Read to pass over the priority's four bytes.
        in.r.I32();
        if (!in.r.Ok())
            return in.Cut();
        return type == expected || in.Fail("a script event of type %d is saved as type %d", expected, type);
    }

    template <typename E> static Restored Built(In &in, std::unique_ptr<E> e)
    {
        // The entities were read while the arguments were made, so this check covers them too.
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        // Turned into the base pointer, because Restored has one case for events and Restore looks
        // for it.
        return std::unique_ptr<Event>(std::move(e));
    }

    static Restored RF_MoveDoneEvent(In &in, CScript *)
    {
        float time;
        if (!ReadEventHead(in, EVENT_MOVE_DONE, time))
            return {};
        return Built(in, std::make_unique<MoveDoneEvent>(time, in.ReadEnt()));
    }

    static Restored RF_RotateDoneEvent(In &in, CScript *)
    {
        float time;
        if (!ReadEventHead(in, EVENT_ROTATE_DONE, time))
            return {};
        return Built(in, std::make_unique<RotateDoneEvent>(time, in.ReadEnt()));
    }

    static Restored RF_ExecuteEvent(In &in, CScript *)
    {
        float time;
        if (!ReadEventHead(in, EVENT_EXECUTE, time))
            return {};
        // Read in statements of their own: other was written first, and the order of arguments is
        // not fixed.
        edict_s *other = in.ReadEnt();
        edict_s *activator = in.ReadEnt();
        return Built(in, std::make_unique<ExecuteEvent>(time, other, activator));
    }

    static Restored RF_WaitEvent(In &in, CScript *)
    {
        float time;
        if (!ReadEventHead(in, EVENT_WAIT, time))
            return {};
        return Built(in, std::make_unique<WaitEvent>(time));
    }

    // A field definition stores itself in its slot; its offset and member
    // type are looked up again by name.
    static Restored RF_FieldDef(In &in, CScript *s)
    {
        std::string field(in.r.Fixed(VAR_NAME_LENGTH));
        int         type = in.r.I32(), slot = in.r.I32();
        if (!in.r.Ok())
            return in.Cut(), Restored{};
        if (!s)
            return in.Fail("a field definition stands outside a script"), Restored{};
        if (!in.Slot(slot, false))
            return {};
        auto f = std::make_unique<FieldDef>(field, type);
        s->field_slots_[slot] = f.get();
        return f;
    }

    template <typename T, typename Into>
    static bool ReadSection(In &in, CScript *s, int first, int last, const char *what, Into &into)
    {
        int n;
        if (!in.Count(n, what))
            return false;
        for (int i = 0; i < n; i++) {
            T object = Restore<T>(in, s, first, last, what);
            if (!object)
                return false;
            // The vector moves owners, not objects, so slots already pointing at them stay right
            // when it grows.
            into.push_back(std::move(object));
        }
        return true;
    }

    static bool ReadVars(In &in, CScript *s, std::vector<VarPtr> &into)
    {
        return ReadSection<VarPtr>(in, s, RID_INT, RID_FIELD_VARIABLE, "a script value", into);
    }

    static Restored RF_Script(In &in, CScript *)
    {
        ByteReader &r = in.r;
        std::string name(r.Fixed(MAX_SCRIPT_NAME));
        int         run_state = r.I32(), wait_mode = r.I32(), length = r.I32(), position = r.I32();
        int         debug_flags = r.I32();
        int         owner = r.I32(), other = r.I32(), activator = r.I32();
        if (!r.Ok())
            return in.Cut(), Restored{};
        // Has to come before the object is made, because the constructor opens the file.
        if (!ScriptFileName(name))
            return in.Fail("a saved script names the file \"%.64s\"", name.c_str()), Restored{};
        if (run_state != SCRIPT_READY && run_state != SCRIPT_FINISHED && run_state != SCRIPT_WAITING_ALL &&
            run_state != SCRIPT_WAITING_ONE && run_state != SCRIPT_WAITING_TIME)
            return in.Fail("script %s has the run state %d", name.c_str(), run_state), Restored{};
        if (wait_mode != 0 && wait_mode != WAIT_CLEAR)
            return in.Fail("script %s has the wait mode %d", name.c_str(), wait_mode), Restored{};

        // Loads the file afresh, as its bytes are not in the save. The state and position the
        // constructor sets are overwritten below.
        auto s = std::make_unique<CScript>(name.c_str(), nullptr);
        // Another length shows the file is not the one the save was made with, and position could
        // then point into the middle of a statement.
        if (s->length_ != length)
            return in.Fail("script %s is %d bytes long, the save was made with %d", name.c_str(), s->length_, length),
                   Restored{};
        // 4 is the place after the version; standing at the end is allowed, as Execute finishes
        // such a script.
        if (position < 4 || position > length)
            return in.Fail("script %s stands at %d of %d", name.c_str(), position, length), Restored{};
        s->run_state_ = run_state;
        s->wait_mode_ = wait_mode;
        s->position_ = position;
        s->debug_flags_ = debug_flags;
        s->owner_ = Script_Entity(owner);
        s->other_ = Script_Entity(other);
        s->activator_ = Script_Entity(activator);

        if (!ReadSection<std::unique_ptr<FieldDef>>(in, s.get(), RID_FIELD_DEF, RID_FIELD_DEF, "a field definition",
                                                    s->fields_))
            return {};

        int n;
        if (!in.Count(n, "global links"))
            return {};
        for (int i = 0; i < n; i++) {
            int         slot = r.I32();
            std::string global(r.Fixed(VAR_NAME_LENGTH));
            if (!r.Ok())
                return in.Cut(), Restored{};
            if (!in.Slot(slot, false))
                return {};
            // Looks in the globals now running, not in the block. An unknown name leaves the slot
            // empty, and a reference to that slot is refused later.
            s->var_slots_[slot] = FindGlobal(global.c_str());
        }

        if (!ReadVars(in, s.get(), s->locals_) || !ReadVars(in, s.get(), s->parameters_) ||
            !ReadVars(in, s.get(), s->stack_) || !ReadVars(in, s.get(), s->waiting_) ||
            !ReadSection<std::unique_ptr<Signaler>>(in, s.get(), RID_SIGNALER, RID_SIGNALER, "a signaler",
                                                    s->signalers_) ||
            !ReadVars(in, s.get(), s->parameter_values_) ||
            !ReadSection<std::unique_ptr<Event>>(in, s.get(), RID_MOVE_DONE, RID_WAIT, "a script event", s->events_))
            return {};

        if (!in.Count(n, "shared slots"))
            return {};
        for (int i = 0; i < n; i++) {
            int slot = r.I32(), lowest = r.I32();
            if (!r.Ok())
                return in.Cut(), Restored{};
            if (!in.Slot(slot, false) || !in.Slot(lowest, false))
                return {};
            // Runs last, when the lowest slots are filled. For the pair 7, 3 both slots hold one
            // value, still owned by its list.
            s->var_slots_[slot] = s->var_slots_[lowest];
        }
        return s;
    }
};

// Searched by id, so the rows may stand in any order, but the row with the null factory has to
// close the table. A kind without a row is refused on loading.
const ScriptArchive::RestoreList_s ScriptArchive::ScriptRL[] = {
    {RID_INT, RF_IntVar},
    {RID_FLOAT, RF_FloatVar},
    {RID_VECTOR, RF_VectorVar},
    {RID_ENTITY, RF_EntityVar},
    {RID_STRING, RF_StringVar},
    {RID_VARIABLE, RF_VariableVar},
    {RID_FIELD_VARIABLE, RF_FieldVariableVar},
    {RID_SIGNALER, RF_Signaler},
    {RID_MOVE_DONE, RF_MoveDoneEvent},
    {RID_ROTATE_DONE, RF_RotateDoneEvent},
    {RID_EXECUTE, RF_ExecuteEvent},
    {RID_WAIT, RF_WaitEvent},
    {RID_SCRIPT, RF_Script},
    {RID_FIELD_DEF, RF_FieldDef},
    {0, nullptr},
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
        } else if (auto s = ScriptArchive::Restore<std::unique_ptr<CScript>>(in, nullptr, RID_SCRIPT, RID_SCRIPT,
                                                                             "a script record")) {
            scripts.push_back(std::move(s));
        }
    }
    // Leaving here destroys vars and scripts with what was built so far, and the running lists are
    // untouched.
    if (!in.error.empty()) {
        error = in.error;
        return false;
    }
    // The caller learns how many bytes the block took; after a failure used is not set.
    used = in.r.Pos();
    // A trial load goes through the same reading and checks, then drops the objects.
    if (!commit)
        return true;

    if (globals) {
        // Deletes the running scripts as well as the globals, since their slots point at globals.
        // Scripts committed earlier would go too, so globals come first.
        ShutdownScripts(true);
        for (VarPtr &v : vars)
            GlobalVariables.push_back(std::move(v));
        return true;
    }
    // false keeps GlobalVariables, which the scripts just built already point into.
    ShutdownScripts(false);
    for (auto &s : scripts) {
        // Set after the shutdown, which clears Script in the entities.
        if (edict_s *owner = s->GetOwner())
            owner->Script = s.get();
        // Ownership passes to Scripts, whose objects ShutdownScripts deletes.
        Scripts.push_back(s.release());
    }
    return true;
}
