// Timed events, signals from entities and the three wait statements. An
// event or signaler remembers its entity as it was when queued: once that
// entity is freed the entry is dropped, so a slot handed to a new entity
// never receives the old one's completion.
#include "sc_local.h"
#include "game/framework/g_records.h"
#include "game/save/g_callback_list.h"

#include <cfloat>
#include <cmath>

std::vector<CScript *> Scripts;
std::vector<VarPtr>    GlobalVariables;

namespace {

// Events fall on tenths of a second, halves going up. A time past the
// float range is never due.
float EventTime(double t)
{
    double r = std::floor((t + 0.05) * 10) * 0.1;
    if (r > FLT_MAX)
        return HUGE_VALF;
    if (r < -FLT_MAX)
        return -HUGE_VALF;
    return static_cast<float>(r);
}

}  // namespace

Event::Event(float time, EventT type, int priority) : time_(EventTime(time)), type_(type), priority_(priority) {}

bool MoveDoneEvent::Process(CScript *script)
{
    if (time_ > level.time)
        return false;
    if (edict_s *ent = ent_.Live()) {
        script->Move_Done(ent);
        move_signaler(ent);
    }
    return true;
}

bool RotateDoneEvent::Process(CScript *script)
{
    if (time_ > level.time)
        return false;
    if (edict_s *ent = ent_.Live()) {
        script->Rotate_Done(ent);
        rotate_signaler(ent);
    }
    return true;
}

bool WaitEvent::Process(CScript *script)
{
    if (time_ > level.time)
        return false;
    script->ClearTimeWait();
    if (script->CheckWait()) {
        script->FinishWait(nullptr, false);
        script->Execute(nullptr, nullptr);
    }
    return true;
}

// A use that arrives while the script waits is consumed. The entities it
// names run the script only while they are still the ones named.
bool ExecuteEvent::Process(CScript *script)
{
    if (time_ > level.time)
        return false;
    if (script->CheckWait()) {
        script->FinishWait(nullptr, false);
        script->Execute(other_.Live(), activator_.Live());
    }
    return true;
}

bool Signaler::Test(edict_s *ent, SignalT type)
{
    if (type != type_ || ent != ent_.Live())
        return false;
    var_->Signal(ent);
    return true;
}

// ---------------------------------------------------------------------------

void CScript::AddEvent(Event *ev)
{
    std::unique_ptr<Event> owned(ev);
    auto                   at = events_.begin();
    while (at != events_.end() && (*at)->GetTime() <= ev->GetTime())
        ++at;
    events_.insert(at, std::move(owned));
}

// The events due when processing starts begin runs that count their
// statements afresh. One that falls due after them was queued by those
// runs in this same frame (a wait shorter than a frame, a move of no time,
// a use of the script's own runner): its run continues the count, so a
// loop through such waits meets the runaway limit instead of stalling the
// frame for ever.
void CScript::ProcessEvents()
{
    size_t starting = 0;
    while (starting < events_.size() && !(events_[starting]->GetTime() > level.time))
        starting++;
    for (size_t done = 0; !events_.empty(); done++) {
        Event *ev = events_.front().get();
        continues_count_ = done >= starting;
        if (!ev->Process(this))
            break;
        // Processing may have queued events of its own.
        for (auto it = events_.begin(); it != events_.end(); ++it) {
            if (it->get() == ev) {
                events_.erase(it);
                break;
            }
        }
    }
    continues_count_ = false;
}

void CScript::AddSignaler(edict_s *ent, VarPtr var, SignalT type)
{
    auto fresh = std::make_unique<Signaler>(ent, std::move(var), type);
    for (auto &s : signalers_)
        if (*s == fresh.get())
            Error("Tessel Error #1: Variable '%s' is being used for multiple signals", fresh->GetVar()->GetName());
    signalers_.push_back(std::move(fresh));
}

void CScript::CheckSignalers(edict_s *ent, SignalT type)
{
    bool fired = false;
    for (auto it = signalers_.begin(); it != signalers_.end();) {
        if (!(*it)->Alive()) {
            it = signalers_.erase(it);
        } else if ((*it)->Test(ent, type)) {
            fired = true;
            it = signalers_.erase(it);
        } else {
            ++it;
        }
    }
    if (fired && (run_state_ == SCRIPT_WAITING_ALL || run_state_ == SCRIPT_WAITING_ONE) && CheckWait())
        FinishWait(ent, true);
}

bool CScript::CheckWait()
{
    size_t target;
    switch (run_state_) {
    case SCRIPT_READY:
        return true;
    case SCRIPT_WAITING_ALL:
        target = waiting_.size();
        break;
    case SCRIPT_WAITING_ONE:
        target = 1;
        break;
    default:
        return false;
    }
    size_t set = 0;
    for (VarPtr &v : waiting_)
        if (v->GetIntValue())
            set++;
    if (set != target)
        return false;
    run_state_ = SCRIPT_READY;
    return true;
}

void CScript::FinishWait(edict_s *ent, bool resume)
{
    if (wait_mode_ == WAIT_CLEAR)
        for (VarPtr &v : waiting_)
            v->ClearSignal();
    waiting_.clear();
    if (resume)
        Execute(ent, nullptr);
}

void CScript::ClearTimeWait()
{
    if (run_state_ == SCRIPT_WAITING_TIME)
        run_state_ = SCRIPT_READY;
}

bool CScript::HandleTimeWait()
{
    VarPtr n = Pop("Time Wait");
    float  t = level.time + n->GetFloatValue();
    if (!(t > level.time))
        return false;
    AddEvent(new WaitEvent(t));
    run_state_ = SCRIPT_WAITING_TIME;
    return true;
}

bool CScript::HandleWait(bool all)
{
    int b = ReadByte();
    wait_mode_ = (b & 0x80) ? WAIT_CLEAR : 0;
    int n = b & 0x7f;
    for (int i = 0; i < n; i++)
        waiting_.push_back(Pop("HandleWait"));
    run_state_ = all ? SCRIPT_WAITING_ALL : SCRIPT_WAITING_ONE;
    if (!CheckWait())
        return true;
    FinishWait(nullptr, false);
    return false;
}

// ---------------------------------------------------------------------------
// Signals from entities, and the lists of the script system

void script_signaler(edict_s *ent, SignalT type)
{
    // A run started here may add scripts to the list.
    for (size_t i = 0; i < Scripts.size(); i++)
        Scripts[i]->CheckSignalers(ent, type);
}

void move_signaler(edict_s *ent) { script_signaler(ent, SIGNAL_MOVE); }
void rotate_signaler(edict_s *ent) { script_signaler(ent, SIGNAL_ROTATE); }
void animate_signaler(edict_s *ent) { script_signaler(ent, SIGNAL_ANIMATE); }

void ScriptListsConstructDestroy(bool construct)
{
    if (!construct)
        ShutdownScripts(true);
}

G_CALLBACKS(sc_events, G_CALLBACK(animate_signaler), G_CALLBACK(move_signaler), G_CALLBACK(rotate_signaler));
