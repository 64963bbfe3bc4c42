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

}  // namespace forge
