// The effects library's two passes over a busy scene: 2000 free client
// entities carrying 20000 particles, culled and listed for the view, then
// updated and moved, as every client frame does.
#include "bench_engine.h"
#include "client/client.h"
#include "client_effects/fx_local.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int ENTITIES = 2000;
constexpr int PARTICLES_EACH = 10;

model_s *bench_model = reinterpret_cast<model_s *>(&bench_model);

int StayAlive(client_entity_s *, clentity_s *) { return 1; }

bool StartEffects()
{
    static bool started = false;
    if (started)
        return true;
    if (!nvbench::StartEngine())
        return false;
    if (!NodeMngr.blocks)
        InitNodeMngr();
    fx_import_s imports{};
    imports.cl = &cl;
    imports.cls = &cls;
    imports.cl_entities = cl_entities;
    imports.cl_parse_entities = cl_parse_entities;
    imports.net_message = &net_message;
    imports.Com_Error = Com_Error;
    imports.Com_Printf = Com_Printf;
    imports.Cvar_Get = Cvar_Get;
    fxe = GetfxAPI(imports);
    fxe.Init();
    started = true;
    return true;
}

void BuildScene()
{
    fxe.Clear();
    cl.time = 1000;
    cls.frametime = 0.016f;
    cl.refdef.fov_x = cl.refdef.fov_y = 90;
    const byte colour[4] = {200, 120, 40, 255};
    for (int i = 0; i < ENTITIES; i++) {
        const vec3_t     at = {200.0f + (i % 50) * 20, (i / 50) * 20.0f - 400, 0};
        client_entity_s *e = ClientEntity_new(2, 0, at, nullptr, 100);
        e->r.model = &bench_model;
        e->update = StayAlive;
        e->velocity[2] = 5;
        e->alpha = (i % 3) ? 1.0f : 0.5f;
        for (int p = 0; p < PARTICLES_EACH; p++) {
            client_particle_s *part = ClientParticle_new(PARTICLE_POINT, colour, 1 << 30);
            VectorSet(part->velocity, p * 1.0f, 0, 10);
            AddParticleToList(e, part);
        }
        AddEffect(nullptr, e);
    }
}

void BM_EffectsViewAndUpdate(benchmark::State &state)
{
    if (!StartEffects()) {
        state.SkipWithError("engine start-up failed");
        return;
    }
    BuildScene();
    for (auto _ : state) {
        cls.r_numentities = cls.r_num_alpha_entities = cls.r_numdlights = 0;
        cls.r_numparticles = cls.r_num_alpha_particles = 0;
        PrepAddEffectsToView();
        fxe.AddEffects(false);
        fxe.UpdateEffects();
        cl.time += 16;
        benchmark::DoNotOptimize(cls.r_numparticles);
    }
    state.counters["particles_listed"] = cls.r_numparticles;
}
BENCHMARK(BM_EffectsViewAndUpdate)->Unit(benchmark::kMicrosecond);

// A steady stream: every frame `start` begins that frame's effects at a
// point that wanders, and the passes run over everything still alive.
template <typename Start> void SteadyState(benchmark::State &state, Start start)
{
    if (!StartEffects()) {
        state.SkipWithError("engine start-up failed");
        return;
    }
    fxe.Clear();
    cl.time = 1000;
    cls.frametime = 0.016f;
    int frame = 0;
    for (auto _ : state) {
        const vec3_t at = {300.0f + float(frame % 40) * 10, float(frame % 17) * 10 - 80, 0};
        start(frame, at);
        cls.r_numentities = cls.r_num_alpha_entities = cls.r_numdlights = 0;
        cls.r_numparticles = cls.r_num_alpha_particles = 0;
        PrepAddEffectsToView();
        fxe.AddEffects(false);
        fxe.UpdateEffects();
        cl.time += 16;
        frame++;
        benchmark::DoNotOptimize(cls.r_numparticles);
    }
    state.counters["entities"] = CountEffects(clientEnts);
    state.counters["particles"] = numprocessedparticles;
}

// The effect families: every frame a wound's spray, two chunks thrown, a
// smoke puff and a shower of fire sparks (about a second's worth alive).
void BM_EffectFamiliesSteadyState(benchmark::State &state)
{
    const vec3_t up = {0, 0, 1};
    SteadyState(state, [&](int frame, const vec3_t at) {
        DoBloodSplash(at, 8, frame % 5 == 0);
        for (int i = 0; i < 2; i++)
            FXDebris_Throw(at, frame % 12, up, 40000, 1.0f, 0, false);
        FXSmoke(at, 1.0f, 40);
        FireSparks(nullptr, 9, 0, at, up);
    });
    fxe.Clear();
}
BENCHMARK(BM_EffectFamiliesSteadyState);

// The spells' and shrines' heaviest particle makers, on a player: an
// arrival's 250 points every tenth frame, a healing shrine's forked
// lightning every twentieth, a tornado's burst and a chicken's feathers.
void BM_SpellFamiliesSteadyState(benchmark::State &state)
{
    clentity_s &player = cl_entities[1];
    SteadyState(state, [&](int frame, const vec3_t at) {
        VectorCopy(at, player.lerp_origin);
        const struct {
            int type, every;
        } starts[] = {{10, 10}, {99, 20}, {140, 10}, {111, 10}};
        for (const auto &s : starts)
            if (frame % s.every == 0)
                clientEffectSpawners[s.type].spawn(&player, s.type, 0x01, at);
    });
    RemoveEffectList(&player.effects);
    fxe.Clear();
}
BENCHMARK(BM_SpellFamiliesSteadyState);

}  // namespace
