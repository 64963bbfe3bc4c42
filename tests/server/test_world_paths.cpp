// The packed and gridded box queries, the trace's box culling and the box
// hull's early out against the plain walk of the linked lists on the demo
// data's forged maps: crowds of random boxes (many to a node, spanning
// cells, relinked across them), brush models, dead bodies, owners, triggers
// and churned links, then random traces, bounding-form traces, box queries
// (some filling short lists) and point contents through both, which must
// agree in every field, in list order and in the overflow notes printed.
#include "server_fixture.h"
#include "server/sv_world_local.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nvtest::ServerTest;

constexpr int CONTENTS_ENTITY_BOX = 0x2000000;  // what entity boxes are made of

std::string TraceText(const trace_s &t)
{
    std::ostringstream s;
    s << "allsolid " << int(t.allsolid) << " startsolid " << int(t.startsolid) << " from_world " << int(t.from_world)
      << " fraction " << t.fraction << " end " << t.endpos[0] << " " << t.endpos[1] << " " << t.endpos[2] << " plane "
      << t.plane.normal[0] << " " << t.plane.normal[1] << " " << t.plane.normal[2] << " " << t.plane.dist << " type "
      << int(t.plane.type) << " surface " << t.surface << " contents " << t.contents << " ent " << t.ent;
    return s.str();
}

bool SameTrace(const trace_s &a, const trace_s &b)
{
    return a.allsolid == b.allsolid && a.startsolid == b.startsolid && a.from_world == b.from_world &&
           a.moved == b.moved && a.fraction == b.fraction && VectorCompare(a.endpos, b.endpos) &&
           VectorCompare(a.plane.normal, b.plane.normal) && a.plane.dist == b.plane.dist &&
           a.plane.type == b.plane.type && a.plane.signbits == b.plane.signbits && a.surface == b.surface &&
           a.contents == b.contents && a.ent == b.ent;
}

class WorldPathsTest : public ServerTest {
protected:
    std::mt19937 rng{76};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int   Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void LoadMap(const char *name)
    {
        unsigned checksum;
        sv.models[1] = CM_LoadMap((std::string("maps/") + name + ".bsp").c_str(), false, &checksum);
        ASSERT_NE(sv.models[1], nullptr);
        for (int i = 2; i <= CM_NumInlineModels() && i < MAX_MODELS; i++)
            sv.models[i] = CM_InlineModel(("*" + std::to_string(i - 1)).c_str());
        SV_ClearWorld();
        EDICT_NUM(0)->in_use = true;
    }

    // A random point inside the world's bounds, a little past them at times.
    void Point(vec3_t p)
    {
        for (int i = 0; i < 3; i++)
            p[i] = Uniform(sv.models[1]->mins[i] - 32, sv.models[1]->maxs[i] + 32);
    }

    // Crowds round a few spots, so that many boxes share a node and touch,
    // and strays over the whole map; every kind of thing a trace meets.
    std::vector<edict_s *> Populate(int count)
    {
        std::vector<edict_s *> ents;
        vec3_t                 spots[4];
        for (auto &s : spots)
            Point(s);
        const int models = CM_NumInlineModels() - 1;
        for (int n = 1; n <= count; n++) {
            edict_s *e = EDICT_NUM(n);
            *e = edict_s{};
            e->in_use = true;
            e->entstate.entity_number = static_cast<short>(n);
            const int kind = Pick(20);
            if (kind == 0 && models > 0) {
                const int m = 2 + Pick(models);
                e->solid = SOLID_BSP;
                e->entstate.modelindex = m;
                VectorCopy(sv.models[m]->mins, e->box_min);
                VectorCopy(sv.models[m]->maxs, e->box_max);
                if (Pick(2))
                    e->entstate.angles[YAW] = Uniform(0, 360);
                for (int i = 0; i < 3; i++)
                    e->entstate.origin[i] = Uniform(-24, 24);
            } else {
                e->solid = kind == 1 ? SOLID_TRIGGER : kind == 2 ? SOLID_NOT : SOLID_BBOX;
                const float half = Pick(4) ? Uniform(4, 24) : Uniform(24, 96);
                VectorSet(e->box_min, -half, -half, -Uniform(0, 40));
                VectorSet(e->box_max, half, half, Uniform(1, 64));
                if (Pick(3)) {
                    const float *s = spots[Pick(4)];
                    for (int i = 0; i < 3; i++)
                        e->entstate.origin[i] = s[i] + Uniform(-120, 120);
                } else {
                    Point(e->entstate.origin);
                }
                if (kind == 3)
                    e->server_flags |= SVF_DEADMONSTER;
            }
            if (n > 1 && Pick(6) == 0)
                e->owner = ents[Pick(static_cast<int>(ents.size()))];
            SV_LinkEdict(e);
            ents.push_back(e);
        }
        // Churn: unlink, move and relink, so the lists' order is not the
        // entities' order.
        for (int k = 0; k < count; k++) {
            edict_s *e = ents[Pick(count)];
            if (Pick(4) == 0) {
                SV_UnlinkEdict(e);
                continue;
            }
            for (int i = 0; i < 3; i++)
                e->entstate.origin[i] += Uniform(-40, 40);
            if (Pick(8) == 0)
                e->solid = SOLID_NOT;  // switched off without a relink, as the game does
            else
                SV_LinkEdict(e);
        }
        return ents;
    }

    void Box(vec3_t mins, vec3_t maxs)
    {
        switch (Pick(5)) {
        case 0:
            VectorClear(mins);
            VectorClear(maxs);
            break;
        case 1:
            VectorSet(mins, -16, -16, -24);
            VectorSet(maxs, 16, 16, 32);
            break;
        default:
            for (int i = 0; i < 3; i++) {
                mins[i] = -Uniform(0, 48);
                maxs[i] = Uniform(0, 48);
            }
        }
    }
};

TEST_F(WorldPathsTest, TracesQueriesAndContentsMatchThePlainWalkOnEveryForgedMap)
{
    UseDemoData();
    StartServer({}, 301);
    nvtest::Capture quiet;  // the short lists' overflow notes
    const int       masks[] = {CONTENTS_SOLID,
                               CONTENTS_SOLID | CONTENTS_ENTITY_BOX,
                               MASK_MONSTERSOLID,
                               MASK_MONSTERSOLID | CONTENTS_DEADBOX,
                               CONTENTS_ENTITY_BOX | CONTENTS_DEADBOX,
                               -1};
    for (const char *map : {"arena", "maze", "tworooms", "lair", "gallery", "lakeside", "mines", "finale"}) {
        SCOPED_TRACE(map);
        LoadMap(map);
        if (HasFatalFailure())
            return;
        std::vector<edict_s *> ents = Populate(300);
        int                    hits = 0, entity_hits = 0, starts = 0, overflows = 0;
        for (int k = 0; k < 4000; k++) {
            vec3_t start, end, mins, maxs;
            if (Pick(2)) {
                VectorCopy(ents[Pick(static_cast<int>(ents.size()))]->entstate.origin, start);
                for (int i = 0; i < 3; i++)
                    start[i] += Uniform(-64, 64);
            } else {
                Point(start);
            }
            const int reach = Pick(4);
            for (int i = 0; i < 3; i++)
                end[i] = reach == 0 ? start[i]
                                    : start[i] + Uniform(-1, 1) * (reach == 1   ? 24
                                                                   : reach == 2 ? 200
                                                                                : 2000);
            Box(mins, maxs);
            const int mask = masks[Pick(std::size(masks))];
            edict_s  *pass = Pick(3) ? ents[Pick(static_cast<int>(ents.size()))] : nullptr;

            trace_s plain, fast;
            SV_UsePlainAreaSearch(true);
            SV_Trace(start, mins, maxs, end, pass, mask, &plain);
            SV_UsePlainAreaSearch(false);
            SV_Trace(start, mins, maxs, end, pass, mask, &fast);
            ASSERT_TRUE(SameTrace(plain, fast))
                << "trace " << k << "\nplain " << TraceText(plain) << "\nfast  " << TraceText(fast);
            hits += plain.fraction < 1;
            entity_hits += plain.ent && plain.ent != EDICT_NUM(0);
            starts += plain.startsolid;

            formtrace_s fplain{}, ffast{};
            VectorCopy(mins, fplain.box_min);
            VectorCopy(maxs, fplain.box_max);
            fplain.start = start;
            fplain.end = end;
            fplain.passent = pass;
            fplain.clip_mask = mask & 0x7fffffff;
            ffast = fplain;
            SV_UsePlainAreaSearch(true);
            SV_TraceBoundingForm(&fplain);
            SV_UsePlainAreaSearch(false);
            SV_TraceBoundingForm(&ffast);
            ASSERT_TRUE(SameTrace(fplain.trace, ffast.trace))
                << "form trace " << k << "\nplain " << TraceText(fplain.trace) << "\nfast  " << TraceText(ffast.trace);

            vec3_t qmin, qmax;
            for (int i = 0; i < 3; i++) {
                qmin[i] = std::min(start[i], end[i]) + mins[i];
                qmax[i] = std::max(start[i], end[i]) + maxs[i];
            }
            for (int kind : {AREA_SOLID, AREA_TRIGGERS}) {
                edict_s  *a[MAX_NETWORKABLE_EDICTS], *b[MAX_NETWORKABLE_EDICTS];
                const int cap = Pick(8) ? MAX_NETWORKABLE_EDICTS : 1 + Pick(6);  // full lists stop at the same place
                quiet.Text();
                SV_UsePlainAreaSearch(true);
                const int         na = SV_AreaEdicts(qmin, qmax, a, cap, kind);
                const std::string said = quiet.Text();
                SV_UsePlainAreaSearch(false);
                const int nb = SV_AreaEdicts(qmin, qmax, b, cap, kind);
                ASSERT_EQ(std::vector<edict_s *>(a, a + na), std::vector<edict_s *>(b, b + nb))
                    << "query " << k << " kind " << kind;
                ASSERT_EQ(said, quiet.Text()) << "query " << k << " kind " << kind;  // as many overflow notes
                overflows += !said.empty();
            }
            SV_UsePlainAreaSearch(true);
            const int cplain = SV_PointContents(start);
            SV_UsePlainAreaSearch(false);
            ASSERT_EQ(cplain, SV_PointContents(start)) << "point " << k;
        }
        // The random boxes met the world and the entities, from outside and from inside.
        EXPECT_GT(hits, 1000);
        EXPECT_GT(entity_hits, 200);
        EXPECT_GT(starts, 100);
        EXPECT_GT(overflows, 20);
    }
}

// Points on and round the entities' boxes and on the tree's splits, where a
// point query takes one branch or none: the point path finds the same
// entities (in its own order) and the same contents as the plain walk.
TEST_F(WorldPathsTest, PointQueriesMatchThePlainWalkOnAndRoundEveryBox)
{
    UseDemoData();
    StartServer({}, 301);
    const float inf = std::numeric_limits<float>::infinity();
    for (const char *map : {"arena", "lair", "mines", "finale"}) {
        SCOPED_TRACE(map);
        LoadMap(map);
        if (HasFatalFailure())
            return;
        std::vector<edict_s *> ents = Populate(300);
        // Every split the tree can make on each axis: halves of halves of the world.
        std::vector<float> splits[3];
        for (int i = 0; i < 3; i++) {
            std::vector<std::pair<float, float>> spans{{sv.models[1]->mins[i], sv.models[1]->maxs[i]}};
            for (int depth = 0; depth < 5; depth++) {
                std::vector<std::pair<float, float>> next;
                for (auto [lo, hi] : spans) {
                    const float mid = 0.5f * (hi + lo);
                    splits[i].push_back(mid);
                    next.push_back({lo, mid});
                    next.push_back({mid, hi});
                }
                spans = next;
            }
        }
        int held = 0, contained = 0;
        for (int k = 0; k < 6000; k++) {
            const edict_s *e = ents[Pick(static_cast<int>(ents.size()))];
            vec3_t         p;
            for (int i = 0; i < 3; i++) {
                const float faces[] = {e->abs_min[i], e->abs_max[i], e->entstate.origin[i] + e->box_min[i],
                                       e->entstate.origin[i] + e->box_max[i]};
                const float face = faces[Pick(4)];
                switch (Pick(8)) {
                case 0:
                    p[i] = face;
                    break;
                case 1:
                    p[i] = std::nextafter(face, -inf);
                    break;
                case 2:
                    p[i] = std::nextafter(face, inf);
                    break;
                case 3:
                    p[i] = splits[i][Pick(static_cast<int>(splits[i].size()))];
                    break;
                case 4:
                    p[i] = Pick(8) ? Uniform(e->abs_min[i], e->abs_max[i]) : Pick(2) ? inf : -inf;
                    break;
                default:
                    p[i] = Uniform(e->abs_min[i], e->abs_max[i]);
                    break;
                }
            }
            SV_UsePlainAreaSearch(true);
            const int cplain = SV_PointContents(p);
            edict_s  *a[MAX_NETWORKABLE_EDICTS], *b[MAX_NETWORKABLE_EDICTS];
            const int na = SV_AreaEdicts(p, p, a, MAX_NETWORKABLE_EDICTS, AREA_SOLID);
            SV_UsePlainAreaSearch(false);
            ASSERT_EQ(cplain, SV_PointContents(p)) << "point " << k;
            const int              nb = SV_PointEdicts(p, b, MAX_NETWORKABLE_EDICTS);
            std::vector<edict_s *> plain(a, a + na), found(b, b + std::max(nb, 0));
            std::sort(plain.begin(), plain.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(plain, found) << "point " << k;
            if (na > 0) {
                ASSERT_EQ(SV_PointEdicts(p, b, na - 1), -1) << "point " << k << ": one too many for the list";
            }
            held += na > 0;
            contained += (cplain & CONTENTS_ENTITY_BOX) != 0;
        }
        // Most points sit in some box, and many inside the entity itself.
        EXPECT_GT(held, 3000);
        EXPECT_GT(contained, 1000);
    }
}

}  // namespace
