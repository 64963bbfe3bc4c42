// A script object and its compiled file. The file comes from the game data
// and is trusted for nothing: every read goes through the bounded byte
// reader, and one that would pass the end, a string without its zero, an
// entity number outside the entity array or a slot number outside the 100
// slots is a script error.
#include "sc_local.h"
#include "game/framework/g_records.h"
#include "qcommon/bytes.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Loads a compiled script into a CScript and hands out its bytes as typed operands. The
// constructor clears the object, sets owner and name and calls LoadFile, which checks the version
// and leaves position_ on the first statement with the state ready; when loading fails, the
// finished state from Clear stays and Execute runs nothing. The Read functions take an operand at
// position_ and move it on, which is how statement handlers walk the file. The slot tables point
// at values and field definitions that lists own, and are searched here by number or by pointer.
void Script_CopyName(char (&to)[VAR_NAME_LENGTH], std::string_view from)
{
    // One place is kept for the zero: with 64 places, a name of 70 characters keeps its first 63
    // and to[63] ends it.
    size_t n = from.size() < VAR_NAME_LENGTH - 1 ? from.size() : VAR_NAME_LENGTH - 1;
    if (n)  // an empty view may hold no pointer at all
        memcpy(to, from.data(), n);
    to[n] = 0;
}

namespace {

[[noreturn]] void Raise(const char *format, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof(text), format, args);
    gi.error("%s", text);
    abort();  // the error entry never returns
}

}  // namespace

void Script_Error(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Raise(format, args);
}

void CScript::Error(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Raise(format, args);
}

edict_s *Script_Entity(int number)
{
    // entity_limit bounds the array, not the entities in use, so a free slot inside it still gives
    // a pointer.
    if (number < 0 || !g_edicts || number >= globals.entity_limit)
        return nullptr;
    return G_Entity(number);
}

entref_s::entref_s(edict_s *e) : ent(e)
{
    if (e) {
        reuse = e->entstate.reuse_count;
        spawn_time = e->spawn_time;
    }
}

edict_s *entref_s::Live() const
{
    // A slot that was freed, or freed and given to another entity, no longer matches the count and
    // spawn time noted when the reference was made.
    if (!ent || !ent->in_use || ent->entstate.reuse_count != reuse || ent->spawn_time != spawn_time)
        return nullptr;
    return ent;
}

// ---------------------------------------------------------------------------

CScript::CScript(const char *name, edict_s *owner)
{
    // Clear comes first because it empties owner_ and name_ and sets the finished state LoadFile
    // relies on when it returns early.
    Clear(true);
    owner_ = owner;
    name_.assign(name, strnlen(name, MAX_SCRIPT_NAME - 1));
    LoadFile();
}

CScript::~CScript() { Free(true); }

void CScript::LoadFile()
{
    static const char *const frame = "***********************************************\n";
    void                    *data = nullptr;
    int                      length = gi.FS_LoadFile(name_.c_str(), &data);
    if (length < 0) {
        gi.cprintf(nullptr, PRINT_HIGH, "%s", frame);
        gi.cprintf(nullptr, PRINT_HIGH, "Could not open script %s\n", name_.c_str());
        gi.cprintf(nullptr, PRINT_HIGH, "%s", frame);
        return;
    }
    // Kept before the checks below, so that Free gives the file back even when its version is
    // refused.
    data_ = data;
    length_ = length;
    position_ = 0;
    // Tested ahead of ReadInt, which would end the game on a short file instead of leaving this
    // script finished.
    if (length_ < 4) {
        gi.cprintf(nullptr, PRINT_HIGH, "%s", frame);
        gi.cprintf(nullptr, PRINT_HIGH, "Script %s is too short to hold a version (%d bytes)\n", name_.c_str(),
                   length_);
        gi.cprintf(nullptr, PRINT_HIGH, "%s", frame);
        return;
    }
    int version = ReadInt();
    if (version != SCRIPT_VERSION) {
        gi.cprintf(nullptr, PRINT_HIGH, "%s", frame);
        gi.cprintf(nullptr, PRINT_HIGH, "Bad script version for %s: found %d, expecting %d\n", name_.c_str(), version,
                   SCRIPT_VERSION);
        gi.cprintf(nullptr, PRINT_HIGH, "%s", frame);
        return;
    }
    run_state_ = SCRIPT_READY;
}

// Clearing the lists frees the values they own, and Clear then empties the slots that pointed at
// them. Globals stay, since GlobalVariables owns them.
void CScript::Free(bool free_data)
{
    if (free_data && data_)
        gi.FS_FreeFile(data_);
    locals_.clear();
    parameters_.clear();
    stack_.clear();
    waiting_.clear();
    parameter_values_.clear();
    signalers_.clear();
    events_.clear();
    fields_.clear();
    Clear(free_data);
}

void CScript::Clear(bool free_data)
{
    var_slots_.fill(nullptr);
    field_slots_.fill(nullptr);
    owner_ = other_ = activator_ = nullptr;
    debug_flags_ = 0;
    name_.clear();
    run_state_ = SCRIPT_FINISHED;
    wait_mode_ = 0;
    position_ = 0;
    length_ = 0;
    if (free_data)
        data_ = nullptr;
}

// ---------------------------------------------------------------------------
// Reading the file

namespace {

// The reader over the loaded file, standing at the script's position.
ByteReader At(const void *data, int length, int position)
{
    ByteReader r(data, data ? static_cast<size_t>(length) : 0);
    // A negative position would turn into a huge size_t, so the reader is sent just past the end:
    // to 21 for a file of 20 bytes.
    if (position < 0)
        r.Seek(static_cast<size_t>(length) + 1);  // fails
    else
        r.Seek(static_cast<size_t>(position));
    return r;
}

}  // namespace

int CScript::ReadByte()
{
    ByteReader r = At(data_, length_, position_);
    int        v = static_cast<int>(r.U8());
    if (!r.Ok())
        Error("Script %s ends inside a statement at %d", name_.c_str(), position_);
    // Moved on after the check, so the error above names where the read began.
    position_ = static_cast<int>(r.Pos());
    return v;
}

int CScript::ReadInt()
{
    ByteReader r = At(data_, length_, position_);
    int        v = r.I32();
    if (!r.Ok())
        Error("Script %s ends inside a statement at %d", name_.c_str(), position_);
    position_ = static_cast<int>(r.Pos());
    return v;
}

float CScript::ReadFloat()
{
    ByteReader r = At(data_, length_, position_);
    float      v = r.F32();
    if (!r.Ok())
        Error("Script %s ends inside a statement at %d", name_.c_str(), position_);
    position_ = static_cast<int>(r.Pos());
    return v;
}

const char *CScript::ReadString()
{
    ByteReader       r = At(data_, length_, position_);
    std::string_view s = r.String();
    if (!r.Ok())
        Error("Unterminated string in script %s at %d", name_.c_str(), position_);
    position_ = static_cast<int>(r.Pos());
    // Points into the loaded file, not at a copy, so it is good until Free releases the file.
    return s.data();
}

edict_s *CScript::ReadEntity()
{
    int at = position_;
    int number = ReadInt();
    if (number == -1)
        return nullptr;
    edict_s *ent = Script_Entity(number);
    if (!ent)
        Error("Bad entity number %d in script %s at %d", number, name_.c_str(), at);
    return ent;
}

// The new object is not put in its slot here: the statement does that once
// it knows which object the slot is to hold.
VarPtr CScript::ReadDeclaration(int &slot)
{
    // The record is name, type byte and slot: "speed" takes 6 + 1 + 4 = 11 bytes. An initial
    // value, where there is one, follows and is read by the caller.
    const char *name = ReadString();
    int         type = ReadByte();
    slot = ReadInt();
    if (slot < 0 || slot >= MAX_INDEX)
        Error("Index out of range: %d > %d", slot, MAX_INDEX);
    switch (type) {
    case TYPE_INT:
        return std::make_unique<IntVar>(name, 0);
    case TYPE_FLOAT:
        return std::make_unique<FloatVar>(name, 0.0f);
    case TYPE_VECTOR:
        return std::make_unique<VectorVar>(name, 0.0f, 0.0f, 0.0f);
    case TYPE_ENTITY:
        return std::make_unique<EntityVar>(name, 0);
    case TYPE_STRING:
        return std::make_unique<StringVar>(name, "");
    default:
        Error("Bad type %d in the declaration of %s", type, name);
    }
}

Variable *CScript::VarSlot(int slot)
{
    if (slot < 0 || slot >= MAX_INDEX)
        Error("Index out of range: %d > %d", slot, MAX_INDEX);
    return var_slots_[slot];
}

FieldDef *CScript::FieldSlot(int slot)
{
    if (slot < 0 || slot >= MAX_INDEX)
        Error("Index for field out of range: %d > %d\n", slot, MAX_INDEX);
    return field_slots_[slot];
}

// Searches upward, so a value held in several slots is found at the lowest, which the saved game
// counts on. A null v would match the first empty slot.
int CScript::LookupVarIndex(Variable *v) const
{
    for (int i = 0; i < MAX_INDEX; i++)
        if (var_slots_[i] == v)
            return i;
    return -1;
}

int CScript::LookupFieldIndex(FieldDef *f) const
{
    for (int i = 0; i < MAX_INDEX; i++)
        if (field_slots_[i] == f)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Debug output

void CScript::StartDebug()
{
    DebugLine("-------------------------------\n");
    DebugLine("Script: %s\n", name_.c_str());
    // position_ is already past what was read: for a debug statement at 4 with its byte at 5 this
    // prints 6.
    DebugLine("   DEBUG at %d\n", position_);
}

void CScript::EndDebug() { DebugLine("-------------------------------\n"); }

void CScript::DebugLine(const char *format, ...)
{
    char    text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    gi.cprintf(nullptr, PRINT_HIGH, "%s", text);
}
