// The script runner entity and the entry points the game frame calls. A
// runner owns nothing: its script lives in the script list, which outlives
// the entity's slot and is emptied when a level starts.
#include "sc_local.h"
#include "game/framework/g_alloc.h"
#include "game/framework/g_records.h"
#include "game/framework/g_spawn.h"
#include "game/framework/g_utils.h"
#include "game/save/g_callback_list.h"

#include <cstdio>

namespace {

void script_use(edict_s *self, edict_s *other, edict_s *activator)
{
    if (!self->Script)
        return;
    self->Script->AddEvent(new ExecuteEvent(level.time, other, activator));
}

}  // namespace

void SP_script_runner(edict_s *self)
{
    if (!st.script || !st.script[0]) {
        gi.dprintf("script_runner at %s names no script\n", vtos(self->entstate.origin));
        G_FreeEdict(self);
        return;
    }
    char name[MAX_SCRIPT_NAME];
    snprintf(name, sizeof(name), "ds/%s.os", st.script);
    CScript *script = new CScript(name, self);
    self->Script = script;
    Scripts.push_back(script);
    for (char *parm : st.parms) {
        if (!parm)
            break;
        script->SetParameter(parm);
    }
    self->movetype = PHYSICSTYPE_NONE;
    self->solid = SOLID_NOT;
    self->server_flags |= SVF_NOCLIENT;
    self->use = G_CB(script_use);
}

void ProcessScripts()
{
    // A run may start a script that a statement spawned a runner for.
    for (size_t i = 0; i < Scripts.size(); i++)
        Scripts[i]->Think();
}

void ShutdownScripts(qboolean complete)
{
    std::vector<CScript *> going;
    going.swap(Scripts);
    for (CScript *s : going)
        delete s;
    for (int i = 0; i < globals.entity_count; i++)
        g_edicts[i].Script = nullptr;
    if (complete)
        GlobalVariables.clear();
}

G_CALLBACKS(sc_runner, G_CALLBACK(script_use), G_CALLBACK(SP_script_runner));
