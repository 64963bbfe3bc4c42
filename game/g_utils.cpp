// Entity search, targets and animation: the least the framework needs until
// the search and animation utilities arrive.
#include "g_local.h"

edict_s *G_Find(edict_s *from, const char *classname)
{
    int i = from ? G_EntityNumber(from) + 1 : 0;
    for (; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if (e->in_use && e->classname && !Q_stricmp(e->classname, classname))
            return e;
    }
    return nullptr;
}

// Runs the use callback of every entity whose target name is the entity's
// target.
void G_UseTargets(edict_s *ent, edict_s *activator)
{
    if (!ent->target)
        return;
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *t = &g_edicts[i];
        if (t->in_use && t->targetname && !Q_stricmp(t->targetname, ent->target) && t->use)
            t->use(t, ent, activator);
    }
}

void SetAnim(edict_s *self, int anim)
{
    if (self->class_id < 0 || self->class_id >= NUM_CLASSIDS)
        return;
    classresource_s *res = classStatics[self->class_id].resInfo;
    if (!res || !res->animations || anim < 0 || anim >= res->numAnims)
        return;
    self->monsterinfo.currentmove = res->animations[anim];
    self->anim_id = anim;
}
