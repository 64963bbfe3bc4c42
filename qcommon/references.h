// Records of an entity's interpolated reference points (hands, weapon tips),
// from their own block allocator.
#pragma once

#include "q_shared.h"

constexpr int NUM_REFERENCE_KINDS = 4;
constexpr int MAX_REFPOINTS = 16;

struct placement_s {
    vec3_t origin;
    vec3_t direction;
    vec3_t up;
};

struct LERPedReferences_s {
    int        ref_type;
    const int *joint_id;  // the kind's row of jointIDs: one joint per point, -1 none
    union {
        uint32_t flags;
        float    last_update;  // -2.0 (bits 0xC0000000) until first interpolated
    };
    placement_s references[MAX_REFPOINTS];
    placement_s oldReferences[MAX_REFPOINTS];
};

extern const int jointIDs[NUM_REFERENCE_KINDS][MAX_REFPOINTS];

void InitReferenceMngr();
void ReleaseReferenceMngr();
// Null for a kind outside 0..NUM_REFERENCE_KINDS-1.
LERPedReferences_s *LERPedReferences_new(int ref_type);
void                LERPedReferences_delete(LERPedReferences_s *toDelete);
