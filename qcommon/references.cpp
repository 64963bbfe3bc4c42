// Reference-point records and their allocator.
#include "references.h"
#include "resourcemanager.h"

#include <cstring>

// No reference point of any kind follows a joint.
const int jointIDs[NUM_REFERENCE_KINDS][MAX_REFPOINTS] = {
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
};

static ResourceManager_s ReferenceMngr;

void InitReferenceMngr()
{
    // A non-null block list marks a constructed manager, so a repeated call leaves the records
    // already handed out alone. ReleaseReferenceMngr zeroes the list, after which this builds a
    // new one.
    if (ReferenceMngr.blocks)
        return;
    ResMngr_Con(&ReferenceMngr, sizeof(LERPedReferences_s), 8, "qcommon/ReferenceMngr");
}

void ReleaseReferenceMngr() { ResMngr_Des(&ReferenceMngr); }

LERPedReferences_s *LERPedReferences_new(int ref_type)
{
    if (ref_type < 0 || ref_type >= NUM_REFERENCE_KINDS)
        return nullptr;
    auto *refs = static_cast<LERPedReferences_s *>(
        ResMngr_AllocateResource(&ReferenceMngr, sizeof(LERPedReferences_s)));
    // A reused record still holds its last user's data, so it is cleared before the fields are
    // set.
    memset(refs, 0, sizeof(*refs));
    refs->ref_type = ref_type;
    refs->joint_id = jointIDs[ref_type];
    // Shares its storage with flags: writing either one overwrites the other.
    refs->last_update = -2.0f;
    return refs;
}

void LERPedReferences_delete(LERPedReferences_s *toDelete)
{
    // A null pointer is ignored there, so callers need not test.
    ResMngr_DeallocateResource(&ReferenceMngr, toDelete, sizeof(LERPedReferences_s));
}
