// Alerts: noises creatures may notice, kept in the level record as a list
// ordered by age (oldest at the head). The table never holds more than its
// 1024 records; a full table gives up its oldest alert.
#include "m_monster.h"
#include "game/save/g_callback_list.h"

namespace {

bool IsCreature(const edict_s *e) { return e->in_use && (e->server_flags & SVF_MONSTER); }

}  // namespace

// Returns a record that is neither marked in use nor linked; AlertMonsters does both. When the
// table is full, the head is released first so the scan has a free record to find.
alertent_s *GetFirstEmptyAlertInList()
{
    if (level.alert_count >= MAX_ALERT_ENTS && level.alert_head)
        alert_timed_out(level.alert_head);
    for (alertent_s &a : level.alerts)
        if (!a.inuse)
            return &a;
    return nullptr;
}

void AlertMonsters(edict_s *source, edict_s *enemy, float lifetime, qboolean lit)
{
    if (deathmatch->value || !source)
        return;
    // A lifetime of 0 stands for one second: raised at time 20, the alert runs until 21.
    if (lifetime == 0)
        lifetime = 1.0f;
    alertent_s *a = GetFirstEmptyAlertInList();
    if (!a)
        return;

    a->inuse = true;
    // The new record goes on the tail, which keeps the list in order of age. In an empty list it
    // becomes the head as well.
    a->prev_alert = level.alert_tail;
    a->next_alert = nullptr;
    if (level.alert_tail)
        level.alert_tail->next_alert = a;
    level.alert_tail = a;
    if (!level.alert_head)
        level.alert_head = a;
    VectorCopy(source->entstate.origin, a->origin);
    a->enemy = enemy;
    a->alert_svflags = source->server_flags | (lit ? ALERT_LIT : 0);
    a->lifetime = level.time + lifetime;
    level.alert_count++;
}

// Creatures remember an alert by its address and skip it in Alerted. A record is used again later,
// so an old pointer left behind would make them ignore the new alert in the same place.
void ClearLastAlerts(const alertent_s *alert)
{
    for (int i = 0; i < globals.entity_count; i++) {
        edict_s *e = &g_edicts[i];
        if ((e->server_flags & SVF_MONSTER) && e->monsterinfo.last_alert == alert)
            e->monsterinfo.last_alert = nullptr;
    }
}

void alert_timed_out(alertent_s *alert)
{
    // A second release of the same record stops here, so alert_count is not lowered twice.
    if (!alert || !alert->inuse)
        return;
    // The neighbours and both ends are joined up before the record is wiped, since its links are
    // needed for that.
    if (alert->prev_alert)
        alert->prev_alert->next_alert = alert->next_alert;
    if (alert->next_alert)
        alert->next_alert->prev_alert = alert->prev_alert;
    if (level.alert_head == alert)
        level.alert_head = alert->next_alert;
    if (level.alert_tail == alert)
        level.alert_tail = alert->prev_alert;
    *alert = alertent_s{};
    ClearLastAlerts(alert);
    level.alert_count--;
}

qboolean Alerted(edict_s *self)
{
    monsterinfo_s &mi = self->monsterinfo;
    if (mi.aiflags & AIF_NOALERT)
        return false;
    if (self->enemy)
        return false;

    // Walks from the newest alert to the oldest, for a creature without an enemy.
    for (alertent_s *a = level.alert_tail; a;) {
        alertent_s *older = a->prev_alert;
        if (!a->inuse) {
            a = older;
            continue;
        }
        // Expired alerts are removed when a search comes across them, and that creature's search
        // ends for this call.
        if (a->lifetime < level.time) {
            alert_timed_out(a);
            return false;
        }
        if (mi.last_alert && !mi.last_alert->inuse)
            mi.last_alert = nullptr;
        if (a == mi.last_alert) {
            a = older;
            continue;
        }

        edict_s *enemy = a->enemy;
        bool     usable = enemy && enemy->in_use && !(enemy->client && (enemy->entity_flags & FL_NOTARGET)) &&
                      IsCreature(self) && self->health > 0 && ok_to_wake(self, false, true);
        vec3_t d;
        VectorSubtract(self->entstate.origin, a->origin, d);
        const float dist = VectorLength(d);
        // Nearer alerts are likelier to be noticed. With a wakeup_distance of 500 and an alert 300
        // away, the draw from 100 to 500 reaches 300 half the time; under 100 units it does not
        // fail.
        if (!usable || dist > mi.wakeup_distance || flrand(100, mi.wakeup_distance) < dist) {
            a = older;
            continue;
        }

        vec3_t target, eyes;
        GetEdictCenter(enemy, target);
        VectorCopy(self->entstate.origin, eyes);
        eyes[2] += self->eye_height;
        bool noticed;
        // For an ambusher, or a source that is not a creature, the enemy itself must be in view.
        // Creatures not in ambush also get a 1 in 4 chance when the alert's origin is in their
        // potentially visible set.
        if (!(a->alert_svflags & SVF_MONSTER) || (self->spawnflags & MSF_AMBUSH)) {
            noticed = visible_pos(self, target) ||
                      (!(self->spawnflags & MSF_AMBUSH) && irand(0, 3) == 0 && gi.inPVS(eyes, a->origin));
        } else {
            noticed = gi.inPVS(eyes, target);
        }
        if (noticed && mi.alert) {
            // Remembered before the callback runs, so this creature skips the alert next time even
            // if the callback answers false.
            mi.last_alert = a;
            return mi.alert(self, a, enemy);
        }
        a = older;
    }
    return false;
}

// Callbacks a saved game may name.
G_CALLBACKS(m_alert, G_CALLBACK(AlertMonsters), G_CALLBACK(Alerted));
