// Which class id each creature kind's statics fill.
#include "m_monster.h"

namespace {

struct kind_s {
    int class_id;
    void (*init)();
};
constexpr kind_s Kinds[] = {
    {CID_RAT, RatStaticsInit},
    {3, PlagueElfStaticsInit},
    {27, BeeStaticsInit},
};

}  // namespace

void M_RegisterCreatureStatics()
{
    for (const kind_s &k : Kinds)
        G_classStaticsInits[k.class_id] = k.init;
}
