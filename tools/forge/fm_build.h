// What the forge's model builders share: putting a quad into a model with
// the winding the renderer draws.
#pragma once

#include "forge.h"

namespace forge {

// Adds the triangles of a quad (corners in order around it), wound so that
// the face is drawn when its outward side looks at the viewer; `node`, when
// given, receives the new triangles' indexes.
void AddQuad(FlexModel &m, std::vector<int> *node, const std::vector<Vec3f> &verts, std::array<int, 4> q,
             std::array<int, 4> st, const Vec3f &outward);
// The six faces of a box whose eight corners are verts[first .. first + 7]
// (bit 0 of the offset the x bound, bit 1 y, bit 2 z), each face textured by
// the four texture positions from `st` on.
void AddBox(FlexModel &m, std::vector<int> *node, const std::vector<Vec3f> &verts, int first, int st);

}  // namespace forge
