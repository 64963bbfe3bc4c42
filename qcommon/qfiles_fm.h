// The flexible model file (".fm"): named blocks, each a 40-byte header
// (name, version, data size) and its data. Shared by the renderer's loader
// and the forge's writer, so both take the block names, versions and record
// sizes from here; every field is little-endian and read one at a time.
#pragma once

#include <cmath>

constexpr int FM_BLOCK_NAME_SIZE = 32;
constexpr int FM_BLOCK_HEADER_SIZE = FM_BLOCK_NAME_SIZE + 8;  // name, version, data size

// Block names, compared without regard to case.
constexpr char FM_BLOCK_HEADER[] = "header";
constexpr char FM_BLOCK_SKIN[] = "skin";
constexpr char FM_BLOCK_ST[] = "st coord";
constexpr char FM_BLOCK_TRIS[] = "tris";
constexpr char FM_BLOCK_FRAMES[] = "frames";
constexpr char FM_BLOCK_GLCMDS[] = "glcmds";
constexpr char FM_BLOCK_MESH[] = "mesh nodes";
constexpr char FM_BLOCK_SHORTFRAMES[] = "short frames";
constexpr char FM_BLOCK_NORMALS[] = "normals";
constexpr char FM_BLOCK_COMP[] = "comp data";
constexpr char FM_BLOCK_SKELETON[] = "skeleton";
constexpr char FM_BLOCK_REFERENCES[] = "references";

constexpr int FM_HEADER_VERSION = 2;
constexpr int FM_SKIN_VERSION = 1;
constexpr int FM_ST_VERSION = 1;
constexpr int FM_TRIS_VERSION = 1;
constexpr int FM_FRAMES_VERSION = 1;
constexpr int FM_MESH_VERSION = 3;
constexpr int FM_SHORTFRAMES_VERSION = 1;
constexpr int FM_NORMAL_VERSION = 1;
constexpr int FM_COMP_VERSION = 1;
constexpr int FM_SKELETON_VERSION = 1;
constexpr int FM_REFERENCES_VERSION = 1;

constexpr int FM_HEADER_SIZE = 40;  // ten ints
constexpr int FM_SKIN_NAME_SIZE = 64;
constexpr int FM_ST_SIZE = 4;             // s, t shorts
constexpr int FM_TRIANGLE_SIZE = 12;      // three vertex and three texture-position shorts
constexpr int FM_FRAME_HEADER_SIZE = 40;  // scale, translate, 16-byte name
constexpr int FM_FRAME_NAME_SIZE = 16;
constexpr int FM_FRAME_VERT_SIZE = 4;  // x, y, z bytes and a normal index
constexpr int FM_MESH_MASK_SIZE = 256;
constexpr int FM_MESH_NODE_SIZE = 2 * FM_MESH_MASK_SIZE + 4;
constexpr int FM_SHORT_FRAME_SIZE = 16;
constexpr int FM_PLACEMENT_FLOATS = 9;  // origin, direction point, up point

// Model limits.
constexpr int MAX_FM_VERTS = 2048;
constexpr int MAX_FM_SKINS = 64;
constexpr int MAX_FM_SKIN_HEIGHT = 480;
constexpr int MAX_FM_MESH_NODES = 16;  // the entity carries 16 node overrides
constexpr int MAX_FM_MESH_TRIS = FM_MESH_MASK_SIZE * 8;
constexpr int MAX_FM_TRIANGLES = 4096;
constexpr int MAX_FM_ST = 8192;
constexpr int MAX_FM_FRAMES = 8192;
constexpr int MAX_FM_COMPONENTS = 64;

constexpr int FM_NUM_REFERENCE_KINDS = 4;
// Reference points per reference kind.
constexpr int FM_REFERENCE_POINTS[FM_NUM_REFERENCE_KINDS] = {7, 5, 6, 7};
constexpr int FM_NUM_SKELETON_KINDS = 6;
// Joints per skeleton kind (the engine's skeleton builders link them).
constexpr int FM_SKELETON_JOINTS[FM_NUM_SKELETON_KINDS] = {3, 1, 2, 2, 3, 3};

// The 162 light-normal directions a normal index byte names: the points of
// an icosahedron whose edges are cut in four, on the unit sphere, in a fixed
// order. Both the forge (choosing indexes) and the renderer (lighting) build
// the table with this one function.
constexpr int FM_NUM_VERTEX_NORMALS = 162;

inline void FM_BuildVertexNormals(float out[FM_NUM_VERTEX_NORMALS][3])
{
    const double a = 0.5257311121191336, b = 0.8506508083520399;
    const double ico[12][3] = {{-a, 0, b}, {a, 0, b},   {-a, 0, -b}, {a, 0, -b}, {0, b, a},  {0, b, -a},
                               {0, -b, a}, {0, -b, -a}, {b, a, 0},   {-b, a, 0}, {b, -a, 0}, {-b, -a, 0}};
    const int    faces[20][3] = {{0, 4, 1}, {0, 9, 4},  {9, 5, 4},  {4, 5, 8},  {4, 8, 1},  {8, 10, 1}, {8, 3, 10},
                                 {5, 3, 8}, {5, 2, 3},  {2, 7, 3},  {7, 10, 3}, {7, 6, 10}, {7, 11, 6}, {11, 0, 6},
                                 {0, 1, 6}, {6, 1, 10}, {9, 0, 11}, {9, 11, 2}, {9, 2, 5},  {7, 2, 11}};
    int          n = 0;
    for (int f = 0; f < 20; f++) {
        for (int i = 0; i <= 4; i++) {
            for (int j = 0; i + j <= 4; j++) {
                int    k = 4 - i - j;
                double p[3], len = 0;
                for (int c = 0; c < 3; c++) {
                    p[c] = (i * ico[faces[f][0]][c] + j * ico[faces[f][1]][c] + k * ico[faces[f][2]][c]) / 4;
                    len += p[c] * p[c];
                }
                len = std::sqrt(len);
                float q[3] = {float(p[0] / len), float(p[1] / len), float(p[2] / len)};
                bool  seen = false;
                for (int m = 0; m < n && !seen; m++) {
                    double d = 0;
                    for (int c = 0; c < 3; c++)
                        d += (out[m][c] - q[c]) * (out[m][c] - q[c]);
                    seen = d < 1e-8;
                }
                if (!seen && n < FM_NUM_VERTEX_NORMALS) {
                    for (int c = 0; c < 3; c++)
                        out[n][c] = q[c];
                    n++;
                }
            }
        }
    }
}

// The index of the table direction nearest to a unit vector.
inline int FM_NearestNormal(const float table[FM_NUM_VERTEX_NORMALS][3], const float dir[3])
{
    int   best = 0;
    float best_dot = -2;
    for (int i = 0; i < FM_NUM_VERTEX_NORMALS; i++) {
        float d = table[i][0] * dir[0] + table[i][1] * dir[1] + table[i][2] * dir[2];
        if (d > best_dot) {
            best_dot = d;
            best = i;
        }
    }
    return best;
}
