// The class table: one row per class id, in id order. A creature kind or a
// scene character is its row: its statics initialiser and the class names a
// map places it by, each with its spawn function. A row whose initialiser or
// spawn function is null has no code yet; maps that place it are told the
// class is unknown. The world's own classes (objects, lights, triggers,
// movers) list their names in the spawn table of g_spawn.cpp.
#include "game/framework/g_class.h"
#include "game/monster/kinds/c_aldwin.h"
#include "game/monster/kinds/c_aldwin2.h"
#include "game/monster/kinds/c_aldwin3.h"
#include "game/monster/kinds/c_aldwin4.h"
#include "game/monster/kinds/c_aldwin5.h"
#include "game/monster/kinds/c_aldwin6.h"
#include "game/monster/kinds/c_aldwin7.h"
#include "game/monster/kinds/c_aldwin8.h"
#include "game/monster/kinds/c_aldwin9.h"
#include "game/monster/kinds/c_elflord.h"
#include "game/monster/kinds/c_highpriestess.h"
#include "game/monster/kinds/c_highpriestess2.h"
#include "game/monster/kinds/c_riruravave.h"
#include "game/monster/kinds/c_ssithra_scout.h"
#include "game/monster/kinds/c_ssithra_victim.h"
#include "game/monster/kinds/c_tome.h"
#include "game/monster/kinds/c_vodivo.h"
#include "game/monster/kinds/c_zerorad1.h"
#include "game/monster/kinds/c_zerorad2.h"
#include "game/monster/kinds/m_assassin.h"
#include "game/monster/kinds/m_bee.h"
#include "game/monster/kinds/m_chicken.h"
#include "game/monster/kinds/m_elflord.h"
#include "game/monster/kinds/m_fish.h"
#include "game/monster/kinds/m_gkrokon.h"
#include "game/monster/kinds/m_gorgon.h"
#include "game/monster/kinds/m_harpy.h"
#include "game/monster/kinds/m_highpriestess.h"
#include "game/monster/kinds/m_imp.h"
#include "game/monster/kinds/m_mother.h"
#include "game/monster/kinds/m_mssithra.h"
#include "game/monster/kinds/m_ogle.h"
#include "game/monster/kinds/m_plagueelf.h"
#include "game/monster/kinds/m_rat.h"
#include "game/monster/kinds/m_riruravave.h"
#include "game/monster/kinds/m_seraph_guard.h"
#include "game/monster/kinds/m_seraph_overlord.h"
#include "game/monster/kinds/m_spreader.h"
#include "game/monster/kinds/m_ssithra.h"
#include "game/monster/kinds/m_tbeast.h"
#include "game/monster/kinds/m_tcheckrik.h"
#include "game/monster/m_character.h"
#include "game/world/g_entities.h"
#include "game/world/g_world.h"

namespace {

// clang-format off
constexpr classrow_s ClassTable[] = {
    {CID_RAT, RatStaticsInit, {
        {"monster_rat", SP_monster_rat},
        {"monster_rat_giant", SP_monster_rat_giant},
    }},
    {CID_GORGON, GorgonStaticsInit, {
        {"monster_gorgon", SP_monster_gorgon},
    }},
    {CID_PLAGUEELF, PlagueElfStaticsInit, {
        {"monster_plagueElf", SP_monster_plagueElf},
        {"monster_palace_plague_guard", SP_monster_palace_plague_guard},
        {"monster_palace_plague_guard_invisible", SP_monster_palace_plague_guard_invisible},
        {"character_sidhe_guard", SP_character_sidhe_guard},
    }},
    {CID_GKROKON, GkrokonStaticsInit, {
        {"monster_gkrokon", SP_monster_gkrokon},
    }},
    {CID_FISH, FishStaticsInit, {
        {"monster_fish", SP_monster_fish},
    }},
    {CID_OBJECT, ObjectStaticsInit, {}},
    {CID_LIGHT, LightStaticsInit, {}},
    {CID_TRIGGER, TriggerStaticsInit, {}},
    {CID_HARPY, HarpyStaticsInit, {
        {"monster_harpy", SP_monster_harpy},
    }},
    {CID_SPREADER, SpreaderStaticsInit, {
        {"monster_spreader", SP_monster_spreader},
    }},
    {CID_ELFLORD, ElflordStaticsInit, {
        {"monster_elflord", SP_monster_elflord},
    }},
    {CID_BREAKABLE, BBrushStaticsInit, {}},
    {CID_FUNC_ROTATE, FuncRotateStaticsInit, {}},
    {CID_FUNC_DOOR, FuncDoorStaticsInit, {}},
    {CID_CHICKEN, ChickenStaticsInit, {
        {"monster_chicken", SP_monster_chicken},
    }},
    {CID_PLAGUE_SSITHRA, SsithraStaticsInit, {
        {"monster_ssithra", SP_monster_plague_ssithra},
        {"monster_plague_ssithra", SP_monster_plague_ssithra},
    }},
    {CID_MSSITHRA, MssithraStaticsInit, {
        {"monster_mssithra", SP_monster_mssithra},
    }},
    {CID_OGLE, OgleStaticsInit, {
        {"monster_ogle", SP_monster_ogle},
    }},
    {CID_SERAPH_OVERLORD, SeraphOverlordStaticsInit, {
        {"monster_seraph_overlord", SP_monster_seraph_overlord},
    }},
    {CID_SERAPH_GUARD, SeraphGuardStaticsInit, {
        {"monster_seraph_guard", SP_monster_seraph_guard},
    }},
    {CID_ASSASSIN, AssassinStaticsInit, {
        {"monster_assassin", SP_monster_assassin},
    }},
    {CID_TELEPORTER, TeleporterStaticsInit, {}},
    {CID_HIGHPRIESTESS, HighPriestessStaticsInit, {
        {"monster_highPriestess", SP_monster_high_priestess},
        {"monster_high_priestess", SP_monster_high_priestess},
    }},
    {CID_TCHECKRIK, TcheckrikStaticsInit, {
        {"monster_tcheckrik_male", SP_monster_tcheckrik_male},
        {"monster_tcheckrik_female", SP_monster_tcheckrik_female},
    }},
    {CID_BUTTON, ButtonStaticsInit, {}},
    {CID_BEE, BeeStaticsInit, {
        {"monster_bee", SP_monster_bee},
    }},
    {CID_ALDWIN, AldwinStaticsInit, {
        {"character_aldwin1", SP_character},
    }},
    {CID_RIRURAVAVE, riruravaveStaticsInit, {
        {"monster_riruravave", SP_monster_riruravave},
    }},
    {CID_TRIAL_BEAST, TBeastStaticsInit, {
        {"monster_trial_beast", SP_monster_trial_beast},
    }},
    {CID_IMP, ImpStaticsInit, {
        {"monster_imp", SP_monster_imp},
    }},
    {CID_LEVER, LeverStaticsInit, {}},
    {CID_FLAMETHROWER, FlameThrowerStaticsInit, {}},
    {CID_MOTHER, MotherStaticsInit, {
        {"monster_tcheckrik_mothers", SP_monster_tcheckrik_mothers},
    }},
    {CID_C_SSITHRA_VICTIM, victimSsithraStaticsInit, {
        {"character_ssithra_victim", SP_character},
    }},
    {CID_C_SSITHRA_SCOUT, SsithrascoutStaticsInit, {
        {"character_ssithra_scout", SP_character},
    }},
    {CID_C_VODIVO, VodivoStaticsInit, {
        {"character_vodivo", SP_character},
    }},
    {CID_TRIG_DAMAGE, TrigDamageStaticsInit, {}},
    {CID_TRIG_PUSH, TrigPushStaticsInit, {}},
    {CID_C_ELFLORD, ElflordCinStaticsInit, {
        {"character_elflord", SP_character},
    }},
    {CID_C_ZERORAD1, Zerorad1CinStaticsInit, {
        {"character_zerorad1", SP_character},
    }},
    {CID_C_ZERORAD2, Zerorad2CinStaticsInit, {
        {"character_zerorad2", SP_character},
    }},
    {CID_C_HIGHPRIESTESS, PriestessCStaticsInit, {
        {"character_highpriestess", SP_character},
    }},
    {CID_C_HIGHPRIESTESS2, Priestess2CStaticsInit, {
        {"character_highpriestess2", SP_character},
    }},
    {CID_C_TOME, TomeStaticsInit, {
        {"character_tome", SP_character},
    }},
    {CID_C_RIRURAVAVE, RiruravaveCinStaticsInit, {
        {"character_riruravave", SP_character},
    }},
    {CID_ALDWIN2, Aldwin2StaticsInit, {
        {"character_aldwin2", SP_character},
    }},
    {CID_ALDWIN3, Aldwin3StaticsInit, {
        {"character_aldwin3", SP_character},
    }},
    {CID_ALDWIN4, Aldwin4StaticsInit, {
        {"character_aldwin4", SP_character},
    }},
    {CID_ALDWIN5, Aldwin5StaticsInit, {
        {"character_aldwin5", SP_character},
    }},
    {CID_ALDWIN6, Aldwin6StaticsInit, {
        {"character_aldwin6", SP_character},
    }},
    {CID_ALDWIN7, Aldwin7StaticsInit, {
        {"character_aldwin7", SP_character},
    }},
    {CID_ALDWIN8, Aldwin8StaticsInit, {
        {"character_aldwin8", SP_character},
    }},
    {CID_ALDWIN9, Aldwin9StaticsInit, {
        {"character_aldwin9", SP_character},
    }},
};
// clang-format on

}  // namespace

// Hands out a view of the constant table, not a copy, so it stays valid for the whole run. A row's
// place is not its class id: CID_RAT, id 1, is at index 0, and since id 17 has no row,
// CID_MSSITHRA, id 18, is at index 16. Look rows up by class_id. Spawn entries a row leaves out
// are zero, so their null classname ends the list; a row that filled all MAX_CLASS_SPAWNS entries
// would have no such end, which leaves five names as the most a null-ended list can hold. Two
// names may share one spawn function, as monster_ssithra and monster_plague_ssithra do.
std::span<const classrow_s> G_ClassTable() { return ClassTable; }

// Only stores the initialisers and calls none of them, so classStatics is still unfilled when this
// returns. It has to run before anything looks up an initialiser in G_classStaticsInits. Running
// it again does no harm to the array, as it writes the same pointers. The spawn names in the rows
// are not touched here; they are reached through G_ClassTable.
void G_RegisterClassStatics()
{
    // The class id is the index, whatever the row's order: the row at index 16 writes slot 18.
    // Slots 0 and 17 have no row and keep what they held. Nothing checks the id, so each must lie
    // from 0 to 54, below NUM_CLASSIDS, and a new class needs its id in classid_t before that end
    // mark. If two rows shared an id, the later one would silently replace the earlier. A null
    // initialiser would be copied as null, so code that calls through the array has to test for
    // it.
    for (const classrow_s &row : ClassTable)
        G_classStaticsInits[row.class_id] = row.statics;
}
