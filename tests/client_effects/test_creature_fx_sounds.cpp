// The sounds the late creatures' effects play on the client, by name: the
// bursts of their arrows, spells and missiles, the quake and the flames of
// the final opponent, the assassin's smoke. A recorder stands in for the
// sound module's start and register calls.
#include "support/fx_fixture.h"

#include <algorithm>
#include <deque>
#include <sstream>
#include <string>
#include <vector>

using FxCreatureSounds = nvtest::FxFullDetailTest;

namespace {

std::deque<std::string>  registered;  // stable homes for the names handed out as sounds
std::vector<std::string> started;

void *Register(const char *name)
{
    registered.emplace_back(name);
    return &registered.back();
}
void Start(const vec3_t, int, int, void *sfx, float, int, float)
{
    started.push_back(*static_cast<const std::string *>(sfx));
}

struct sound_row_s {
    const char *what;
    int         type, sub, flags;
    const char *sound;
};

// clang-format off
const sound_row_s SoundRows[] = {
    {"a ssithra arrow striking", FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE, 0, "monsters/mssithra/hit.wav"},
    {"a ssithra arrow's small burst", FX_M_EFFECTS, FX_M_MSSITHRA_EXPLODE, FXF_OPTION1, "monsters/mssithra/hit.wav"},
    {"the plain arrow's impact", FX_SSITHRA_ARROW, 2, 0, "weapons/SsithraArrowImpact.wav"},
    {"the power arrow's impact", FX_SSITHRA_ARROW, 3, 0, "weapons/FireballPowerImpact.wav"},
    {"a plague elf's spell bursting", FX_PE_SPELL, 1, 0, "monsters/plagueelf/spellhit.wav"},
    {"a palace guard's spell bursting", FX_PE_SPELL, 3, 0, "monsters/plagueelf/spell2hit.wav"},
    {"a palace guard's strong spell bursting", FX_PE_SPELL, 5, 0, "monsters/plagueelf/spell3hit.wav"},
    {"the elf lord's bolt striking", FX_CWATCHER_EFFECTS, FX_CW_IMPACT, 0, "monsters/elflord/impact.wav"},
    {"Riruravave's missile striking", FX_M_EFFECTS, FX_M_MORK_MISSILE_HIT, 0, "monsters/mork/ppexplode.wav"},
    {"Riruravave's quake", FX_M_EFFECTS, FX_M_QUAKE_RING, 0, "world/quakeshort.wav"},
    {"Riruravave's flames from the ground", FX_M_EFFECTS, FX_M_GROUND_ATTACK, 0, "misc/flamethrow.wav"},
    {"a tcheckrik spear striking", FX_I_EFFECTS, FX_I_SP_MSL_HIT, 0, "weapons/HellHit.wav"},
    {"a tcheckrik homing spear striking", FX_I_EFFECTS, FX_I_SP_MSL_HIT2, 0, "weapons/HellHit.wav"},
};
// clang-format on

std::string Heard()
{
    std::ostringstream s;
    for (const std::string &n : started)
        s << " " << n;
    return s.str();
}

}  // namespace

TEST_F(FxCreatureSounds, EachCreatureBurstPlaysItsSoundByName)
{
    RegisterClientEffects();
    const auto saved_start = fxi.S_StartSound;
    const auto saved_register = fxi.S_RegisterSound;
    fxi.S_StartSound = Start;
    fxi.S_RegisterSound = Register;
    for (const sound_row_s &r : SoundRows) {
        SCOPED_TRACE(r.what);
        fxe.Clear();
        started.clear();
        const vec3_t at = {100, 0, 40}, up = {0, 0, 1};
        PF_WriteEffect(nullptr, r.type, r.flags, at, "bv", r.sub, up);
        ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
        EXPECT_EQ(std::count(started.begin(), started.end(), r.sound), 1) << "heard:" << Heard();
    }

    // The assassin's teleport smoke has no sub-type.
    fxe.Clear();
    started.clear();
    const vec3_t at = {100, 0, 40};
    PF_WriteEffect(nullptr, FX_TPORTSMOKE, 0, at, nullptr);
    ASSERT_TRUE(ParseMessage(nvtest::Block({nvtest::TakeWorldEffects()})));
    EXPECT_EQ(std::count(started.begin(), started.end(), "monsters/assassin/smoke.wav"), 1) << "heard:" << Heard();

    fxi.S_StartSound = saved_start;
    fxi.S_RegisterSound = saved_register;
}
