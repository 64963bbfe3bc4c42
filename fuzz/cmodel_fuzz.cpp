// Map files against the collision loader. An input that begins with "IBSP" is
// loaded as it is; any other input is a list of edits of a forged map, so
// that most inputs get past the header into the lumps. A load either drops
// or leaves a map that every query, trace and player move can walk.
#include "qcommon/cmodel.h"
#include "qcommon/pmove.h"
#include "qcommon/qcommon.h"
#include "support/standing_player.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char *MAP_NAME = "maps/fuzz.bsp";

char         redirect_buffer[8192];
std::string  temp_dir;
std::string  map_path;
forge::Bytes base_map;

void Discard(int, char *) {}

// The map the edits start from: a room with a pillar, water, a door model and
// an area portal.
forge::Bytes ForgeBaseMap()
{
    std::string world = forge::HollowRoom({-256, -128, 0}, {256, 128, 128}, 16) +
                        forge::BoxBrush({-8, -128, 0}, {8, -32, 128}) + forge::BoxBrush({-8, 32, 0}, {8, 128, 128}) +
                        forge::BoxBrush({-8, -32, 96}, {8, 32, 128}) + forge::BoxBrush({100, 40, 0}, {140, 80, 24}) +
                        forge::BoxBrush({-200, -100, 0}, {-100, 0, 48}, "demo/water", CONTENTS_WATER);
    std::string src = forge::Entity({{"classname", "worldspawn"}}, world) +
                      forge::Entity({{"classname", "func_areaportal"}}, forge::BoxBrush({-4, -32, 0}, {4, 32, 96})) +
                      forge::Entity({{"classname", "func_door"}}, forge::BoxBrush({150, -60, 0}, {160, -20, 64}));
    forge::MapResult m = forge::CompileMap(src, "fuzz");
    if (!m.ok) {
        fprintf(stderr, "cmodel_fuzz: the base map does not compile:\n%s", m.Log().c_str());
        abort();
    }
    return m.bsp;
}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;

    temp_dir = nvtest::TempFolder("cmodel-fuzz");
    std::error_code ec;
    std::filesystem::create_directories(temp_dir + "/base/maps", ec);
    if (temp_dir.empty() || ec)
        abort();
    map_path = temp_dir + "/base/maps/fuzz.bsp";
    nvtest::StartServices("cmodel_fuzz", temp_dir);
    // the same name every time: make every load read the file again
    Cvar_Set("flushmap", "1");
    base_map = ForgeBaseMap();
}

// Edits of 6 bytes: a position (3 bytes), an operation and a 16-bit value.
forge::Bytes Edit(const uint8_t *data, size_t size)
{
    forge::Bytes b = base_map;
    for (size_t i = 0; i + 6 <= size; i += 6) {
        uint32_t pos = data[i] | data[i + 1] << 8 | data[i + 2] << 16;
        int      op = data[i + 3];
        int      v = static_cast<int16_t>(data[i + 4] | data[i + 5] << 8);
        if (b.size() < 8)
            break;
        // the header's 160 bytes get a quarter of the edits
        pos = (op & 0x80) ? pos % 160 : pos % b.size();
        switch (op & 7) {
        case 0:
            b[pos] = static_cast<uint8_t>(v);
            break;
        case 1:
        case 2:
            // a 32-bit field: small values and sign flips both matter
            pos &= ~3u;
            if (pos + 4 <= b.size()) {
                uint32_t u = static_cast<uint32_t>(v), x = (op & 7) == 1 ? u : u * 65536u + u;
                for (int k = 0; k < 4; k++)
                    b[pos + k] = static_cast<uint8_t>(x >> (8 * k));
            }
            break;
        case 3:
            pos &= ~1u;
            if (pos + 2 <= b.size()) {
                b[pos] = static_cast<uint8_t>(v);
                b[pos + 1] = static_cast<uint8_t>(v >> 8);
            }
            break;
        case 4:
            b.resize(pos);
            break;
        case 5:
            b.resize(b.size() + (v & 0x3fff));
            break;
        default:
            b[pos] ^= static_cast<uint8_t>(1 << (v & 7));
            break;
        }
    }
    return b;
}

// Every query over the loaded map, from points around each model, and a
// few player moves.
void Exercise()
{
    int    models = CM_NumInlineModels();
    vec3_t box_min = {-14, -14, -34}, box_max = {14, 14, 25}, zero = {0, 0, 0};
    byte   bits[64];
    for (int m = 0; m < models && m < 4; m++) {
        inlinemodel_s *mod;
        if (m == 0) {
            unsigned sum;
            mod = CM_LoadMap(MAP_NAME, true, &sum);  // a client reuse
        } else {
            char name[16];
            snprintf(name, sizeof(name), "*%d", m);
            mod = CM_InlineModel(name);
        }
        vec3_t c, a, b;
        for (int i = 0; i < 3; i++) {
            c[i] = (mod->mins[i] + mod->maxs[i]) * 0.5f;
            a[i] = mod->mins[i] - 8;
            b[i] = mod->maxs[i] + 8;
        }
        int     head = mod->headnode;
        trace_s tr;
        CM_BoxTrace(a, b, box_min, box_max, head, MASK_LIQUID | CONTENTS_SOLID, &tr);
        CM_BoxTrace(b, a, zero, zero, head, -1, &tr);
        CM_BoxTrace(c, c, box_min, box_max, head, CONTENTS_SOLID | CONTENTS_CAMERA_SOLID, &tr);
        vec3_t angles = {10, 80, -30};
        CM_TransformedBoxTrace(a, b, box_min, box_max, head, -1, c, angles, &tr);
        CM_TransformedPointContents(c, head, a, angles);
        CM_PointContents(b, head);

        int leafs[64], top;
        int n = CM_BoxLeafnums_headnode(a, b, leafs, 64, head, &top);
        for (int i = 0; i < n; i++) {
            int   cluster = CM_LeafCluster(leafs[i]);
            byte *row = CM_ClusterPVS(cluster);
            CM_HeadnodeVisible(head, row);
            CM_ClusterPHS(cluster);
            int area = CM_LeafArea(leafs[i]);
            CM_WriteAreaBits(bits, area);
        }
    }

    int     head = CM_HeadnodeForBox(box_min, box_max);
    vec3_t  s = {-100, 0, 0}, e = {100, 0, 0};
    trace_s tr;
    CM_BoxTrace(s, e, box_min, box_max, head, -1, &tr);

    // a few player moves from the world's middle, both precisions
    unsigned       sum;
    inlinemodel_s *world = CM_LoadMap(MAP_NAME, true, &sum);
    for (int full = 0; full < 2; full++) {
        vec3_t middle, imin = {-16, -16, -34}, imax = {16, 16, 25};
        for (int i = 0; i < 3; i++)
            middle[i] = (world->mins[i] + world->maxs[i]) * 0.5f;
        nvtest::standing_player_s player;
        player.Place(middle, box_min, box_max, true, imin, imax);
        pmove_s &pm = player.pm;
        for (int n = 0; n < 8; n++) {
            memset(&pm.cmd, 0, sizeof(pm.cmd));
            pm.cmd.msec = 50;
            pm.cmd.forward_move = 300;
            pm.cmd.angles[YAW] = pm.cmd.aim_angles[YAW] = static_cast<short>(n * 8192);
            pm.cmd.up_move = n == 3 ? 200 : 0;
            Pmove(&pm, full);
        }
    }

    for (int p = 0; p < MAX_MAP_AREAPORTALS; p++)
        CM_SetAreaPortalState(p, 1);  // ends with the drop past the last portal
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    forge::Bytes file = size >= 4 && !memcmp(data, "IBSP", 4) ? forge::Bytes(data, data + size) : Edit(data, size);
    if (!forge::WriteFile(map_path, file))
        abort();

    Com_BeginRedirect(1, redirect_buffer, sizeof(redirect_buffer), Discard);
    try {
        unsigned sum;
        CM_LoadMap(MAP_NAME, false, &sum);
        Exercise();
    } catch (const abortframe_s &) {
        // a drop error ends the load or the query, as it ends the engine frame
    }
    Com_EndRedirect();
    return 0;
}
