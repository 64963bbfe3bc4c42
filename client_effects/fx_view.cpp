// The two passes over every effect list: the view pass that culls client
// entities against a cone and fills the client's view lists, and the update
// pass that runs their messages and callbacks, rates and motion. Every list
// is bounded; what does not fit is refused and tried again next frame.
#include "fx_local.h"

#include "qcommon/cmodel.h"
#include <climits>

#include <cmath>

int  numprocessedparticles, numrenderedparticles, owned_in_view;
// The clock for particles. It stands still while the world is frozen.
int  ParticleUpdateTime;
bool fx_FreezeWorld;

// Set by PrepAddEffectsToView, which has to run before AddEffectsToView in a frame, or the culling
// uses the last view.
static vec3_t viewDir;
static float  viewFOV;

// Collision traces wait here for their messages, which are read at the next
// update pass; far more than one pass posts. One pass moves at most
// MAX_CLIENT_COLLISIONS colliding entities; the rest wait a frame.
constexpr int  MAX_CLIENT_COLLISIONS = 99;
constexpr int  MAX_PENDING_COLLISIONS = 1024;
static trace_s collision_traces[MAX_PENDING_COLLISIONS];
static int     next_trace;

byte AlphaByte(float alpha)
{
    // Written as a negation so that NaN gives 0 as well.
    if (!(alpha > 0))
        return 0;
    if (alpha >= 1)
        return 255;
    // Cut, not rounded: 0.5 gives 127, and 0.003 gives 0, which the view pass takes as faded out.
    return static_cast<byte>(alpha * 255.0f);
}

// Returns 0 when the entity has no loaded model or its list is full. The view lists hold the
// pointer itself, so the entity must stay alive until the frame is drawn.
int AddEntityToView(rentity_s *ent)
{
    if (!ent->model || !*ent->model)
        return 0;
    if ((ent->flags & RF_BLEND_ADD) && (ent->flags & RF_TEXTURE_ALPHA))
        fxi.Com_Printf("AddEntityToView: Cannot have additive alpha mapped image. UNSUPPORTED !!\n");
    client_static_s &c = CLS();
    // Anything not fully opaque goes to the alpha list, which has a limit of its own; a full
    // opaque list does not keep translucent sprites out.
    if ((ent->flags & RF_ALPHA_LIST) || ent->color[3] != 255) {
        if (c.r_num_alpha_entities >= MAX_VIEW_ALPHA_ENTITIES)
            return 0;
        c.r_alpha_entities[c.r_num_alpha_entities++] = ent;
    } else {
        if (c.r_numentities >= MAX_VIEW_ENTITIES)
            return 0;
        c.r_entities[c.r_numentities++] = ent;
    }
    return 1;
}

void PrepAddEffectsToView()
{
    const viewdef_s &v = CL().refdef;
    // The factor is pi/300, so the cone is 1.2 times half the wider field of view. A fov of 90
    // gives 54 degrees, a cosine of about 0.588, which leaves a margin at the edges.
    viewFOV = std::cos(std::fmax(v.fov_x, v.fov_y) * 0.010471975f);
    AngleVectors(v.view_angles, viewDir, nullptr, nullptr);
}

// Returns how many entities passed the culling, drawn or not. For each one it leaves r.depth and
// the culled, not listed and disappeared flags, which the update pass and the callbacks read
// later.
int AddEffectsToView(client_entity_s **list, clentity_s *owner)
{
    fxcv.camera_under_surface = fxi.Cvar_Get("cl_camera_under_surface", "0", 0);
    client_static_s &c = CLS();
    const float     *eye = CL().refdef.view_origin;
    const float      farclip = fxcv.farclipdist->value;
    const bool       detail0 = fxcv.detail->value == 0;
    const float      nearclip = fxcv.nearclipdist->value;

    int in_view = 0;
    for (client_entity_s *ent = *list; ent; ent = ent->next) {
        // Culled until proven visible: each `continue` before the flag is cleared leaves it set.
        ent->flags |= CEF_CULLED;
        // An entity that has disappeared and has neither light, particles nor model needs no
        // tests. One that thinks only in view still does, since its callback waits for the culled
        // flag to clear.
        if (!ent->dlight && !ent->particles && !ent->r.model &&
            (ent->flags & (CEF_DISAPPEARED | CEF_THINK_IN_VIEW)) == CEF_DISAPPEARED)
            continue;
        // Owned entities are placed before the tests, since their position comes from the owner.
        // Free ones are called further down, once they are known to be in view.
        if (owner && ent->add_to_view)
            ent->add_to_view(ent, owner);

        vec3_t to;
        VectorSubtract(ent->r.origin, eye, to);
        const float dist = VectorNormalize(to);
        ent->r.depth = dist;
        if (dist > farclip)
            continue;
        if (detail0 && dist < nearclip && !ent->particles && !ent->dlight)
            continue;
        const float dot = DotProduct(to, viewDir);

        // A light may show while its entity is culled; at the eye it always does.
        if (ce_dlight_s *light = ent->dlight; light && light->intensity > 0 && c.r_numdlights < MAX_VIEW_DLIGHTS) {
            // The reach of a light widens the cone: an intensity of 200 at 400 units adds 40000 /
            // 120000, about 0.33, to the cosine. At distance 0 the value 2 beats any cosine and
            // avoids the division.
            const float reach = dist > 0 ? dot + light->intensity * light->intensity / (300 * dist) : 2.0f;
            if (reach > viewFOV) {
                rdlight_s &l = c.r_dlights[c.r_numdlights++];
                VectorCopy(ent->r.origin, l.origin);
                l.intensity = light->intensity;
                l.color[0] = light->color[0];
                l.color[1] = light->color[1];
                l.color[2] = light->color[2];
                l.color[3] = 255;
            }
        }

        // At the eye itself there is no direction to test and no distance to divide by, so these
        // tests are passed over.
        if (dist > 0) {
            // The radius counts for more close up: 20 units at a distance of 200 add 0.1 to the
            // cosine.
            if (dot + ent->radius / dist < viewFOV)
                continue;
            if (fxi.InCameraPVS && !fxi.InCameraPVS(ent->r.origin))
                continue;
            if (owner && (owner->flags & CENTF_REMOVED) && (ent->flags & CEF_NEEDS_OWNER))
                continue;
        }
        if (!owner && ent->add_to_view)
            ent->add_to_view(ent, nullptr);

        in_view++;
        ent->flags &= ~CEF_CULLED;
        // Done before the NO_DRAW test, so an invisible emitter still shows its particles.
        if (ent->particles)
            numrenderedparticles += AddParticlesToView(ent);
        if (ent->flags & (CEF_DISAPPEARED | CEF_NO_DRAW))
            continue;

        if (ent->alpha < 0)
            ent->alpha = 0;
        ent->r.color[3] = AlphaByte(ent->alpha);
        if (ent->r.color[3] && ent->r.scale > 0) {
            if (AddEntityToView(&ent->r))
                ent->flags &= ~CEF_NOT_LISTED;
            else
                ent->flags |= CEF_NOT_LISTED;
        } else {
            // Set once alpha or scale has run out. It also stops growth and fading in
            // UpdateEffects, so the entity does not come back by itself.
            ent->flags |= CEF_DISAPPEARED;
        }
    }
    return in_view;
}

namespace {

void MoveLineSprite(client_entity_s *ent, float dt, float h)
{
    rentity_s &r = ent->r;
    vec3_t     d;
    for (int i = 0; i < 3; i++) {
        d[i] = ent->velocity[i] * dt + ent->acceleration[i] * h;
        // prev_origin is the start of the line. It moves in each case, while r.origin follows it
        // only when it is not the midpoint, which is worked out again below.
        r.prev_origin[i] += d[i];
        ent->velocity[i] += ent->acceleration[i] * dt;
        if (!(ent->flags & CEF_LINE_MIDPOINT))
            r.origin[i] += d[i];
    }
    // The end point shares its words with the previous-frame fields.
    float *end[3] = {&r.end_x, &r.prev_weight, &r.end_z};
    for (int i = 0; i < 3; i++) {
        // The end has its own velocity and acceleration with CEF_END_MOVES; otherwise it shifts
        // with the start and the line keeps its length.
        if (ent->flags & CEF_END_MOVES) {
            *end[i] += ent->velocity2[i] * dt + ent->acceleration2[i] * h;
            ent->velocity2[i] += ent->acceleration2[i] * dt;
        } else {
            *end[i] += d[i];
        }
    }
    if (ent->flags & CEF_LINE_MIDPOINT)
        for (int i = 0; i < 3; i++)
            r.origin[i] = (r.prev_origin[i] + *end[i]) * 0.5f;
}

}  // namespace

// For each entity messages come first, then the callback, then growth and fading, particles and
// motion. A collision posted in one pass is thus handled at the next, before the callback runs.
// Returns the number visited, including those deleted.
int UpdateEffects(client_entity_s **list, clentity_s *owner)
{
    const float dt = CLS().frametime;
    const float h = 0.5f * dt * dt;
    const int   now = CL().time;
    if (!fx_FreezeWorld)
        ParticleUpdateTime = now;

    int visited = 0, collisions = 0;
    for (client_entity_s **link = list; *link;) {
        client_entity_s *ent = *link;
        visited++;
        if (ent->msg_handler)
            CE_ProcessMessages(ent);

        if (ent->update && ent->next_think_time <= now) {
            // Out of view the callback is skipped but still rescheduled, so it does not fire for
            // the time missed when the entity is seen again.
            if ((ent->flags & (CEF_CULLED | CEF_THINK_IN_VIEW)) == (CEF_CULLED | CEF_THINK_IN_VIEW)) {
                // Compared by subtraction so that now + period cannot overflow; a very long period
                // ends up at INT_MAX.
                ent->next_think_time = ent->update_period > INT_MAX - now ? INT_MAX : now + ent->update_period;
            } else if (!ent->update(ent, owner)) {
                // The update may have put new entities at the head of this
                // very list, in front of it: they stay.
                while (*link != ent)
                    link = &(*link)->next;
                *link = ent->next;
                // *link already points to the next entity, so the loop goes on without stepping.
                ClientEntity_delete(ent, owner);
                continue;
            } else {
                ent->next_think_time = ent->update_period > INT_MAX - now ? INT_MAX : now + ent->update_period;
            }
        }

        rentity_s &r = ent->r;
        if (!(ent->flags & (CEF_DISAPPEARED | CEF_NO_DRAW))) {
            const float growth = ent->d_scale * dt;
            // The radius grows in proportion, before the scale changes: scale 2 with growth 0.5
            // multiplies it by 1.25. A scale of 0 is left out because of the division.
            if (r.scale != 0)
                ent->radius *= 1 + growth / r.scale;
            r.scale += growth;
            if (r.root_joint == SPRITE_LINE)
                r.end_scale = (ent->flags & CEF_END_SCALES) ? r.end_scale + ent->d_scale2 * dt : r.scale;
            ent->alpha += ent->d_alpha * dt;
            if (ent->d_alpha > 0 && ent->alpha >= 1.0f) {
                // Held just under 1, which AlphaByte turns into 252, so the sprite stays in the
                // alpha list. A pulsing one now fades back; the others stop here.
                ent->alpha = 0.99f;
                ent->d_alpha = (ent->flags & CEF_PULSE_ALPHA) ? -ent->d_alpha : 0;
            }
        }
        if (ent->dlight)
            ent->dlight->intensity += ent->dlight->d_intensity * dt;
        if (ent->particles)
            numprocessedparticles += UpdateParticles(ent);

        // Owned entities are placed by their callbacks unless told to move.
        const bool moves = !(ent->flags & CEF_NO_MOTION) && (!owner || (ent->flags & FXF_FREE_MOVE));
        if (moves) {
            if (r.root_joint == SPRITE_LINE) {
                MoveLineSprite(ent, dt, h);
            } else if (ent->flags & CEF_COLLIDES) {
                // Only moves that posted a collision are counted, so free flight does not use up
                // the limit. Once it is reached, the remaining colliding entities stand still for
                // this pass.
                if (collisions >= MAX_CLIENT_COLLISIONS) {
                    fxi.Com_Printf("Max Client Collisions exceeded by %d\n", collisions - MAX_CLIENT_COLLISIONS);
                    collisions++;
                } else if (Physics_MoveEnt(ent, dt, h, &collision_traces[next_trace])) {
                    // A posted collision keeps its trace until the message is read.
                    next_trace = (next_trace + 1) % MAX_PENDING_COLLISIONS;
                    collisions++;
                }
            } else {
                for (int i = 0; i < 3; i++) {
                    r.origin[i] += ent->velocity[i] * dt + ent->acceleration[i] * h;
                    ent->velocity[i] += ent->acceleration[i] * dt;
                }
            }
        }
        link = &ent->next;
    }
    return visited;
}

void AddEffects(qboolean freeze)
{
    // Kept for the update pass, which leaves the particle clock alone while it is set.
    fx_FreezeWorld = freeze != 0;
    int         free_count = clientEnts ? AddEffectsToView(&clientEnts, nullptr) : 0;
    clentity_s *ents = CL_Ents();
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++)
        if (ents[i].effects && (ents[i].current.effect_flags & EF_OWNED_EFFECTS))
            owned_in_view += AddEffectsToView(&ents[i].effects, &ents[i]);
    if (fxcv.numinview->value != 0)
        fxi.Com_Printf("Active CE : free %d, owned %d. Particles : processed %d, rendered %d\n", free_count,
                       owned_in_view, numprocessedparticles, numrenderedparticles);
    CL_AddLightStyles();
}

void PostRenderUpdate()
{
    numprocessedparticles = numrenderedparticles = 0;
    // Kept current with no effect alive too: the next particle made is born now.
    if (!fx_FreezeWorld)
        ParticleUpdateTime = CL().time;
    int         free_count = clientEnts ? UpdateEffects(&clientEnts, nullptr) : 0;
    int         owned = 0;
    clentity_s *ents = CL_Ents();
    for (int i = 0; i < MAX_NETWORKABLE_EDICTS; i++) {
        if (ents[i].effects && FX_OwnerGone(&ents[i]))
            RemovePassingEffects(&ents[i]);
        // Tested again because removing the passing effects may have emptied the list.
        if (ents[i].effects)
            owned += UpdateEffects(&ents[i].effects, &ents[i]);
    }
    if (fxcv.numactive->value != 0)
        fxi.Com_Printf("Active CE : free %d, owned %d\n", free_count, owned);
    CL_RunLightStyles();
}
