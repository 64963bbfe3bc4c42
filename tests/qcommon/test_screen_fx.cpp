// The screen flash and the decaying view shake.
#include "qcommon/screen_fx.h"
#include "support/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

using nvtest::EngineTest;

// Checks that a flash colour stays readable until it is cleared or refused by its cvar, and that a
// shake fades over its duration. The shake offsets vary from call to call, so that test samples
// many times and checks bounds instead of exact values.
TEST_F(EngineTest, AFlashIsKeptUntilClearedAndRefusedWhileFlashScreenIsOff)
{
    StartEngine();
    Activate_Screen_Flash(0x123456);
    EXPECT_EQ(Is_Screen_Flashing(), 0x123456);
    Deactivate_Screen_Flash();
    EXPECT_EQ(Is_Screen_Flashing(), 0);
    Cvar_Set("flash_screen", "0");
    Activate_Screen_Flash(0xFF);
    EXPECT_EQ(Is_Screen_Flashing(), 0);
}

TEST(ScreenShake, DecaysLinearlyInWholeUnitsAlongTheChosenAxes)
{
    struct case_s {
        const char *what;
        int         flags;
        float       now;
        int         bound;  // largest offset allowed
        bool        x, y, z;
    };
    // Strength 10 lasts 1000 from time 5000, so the bound is 10 times the share left: at 5200 it
    // is 8, at 5500 it is 5.
    const case_s cases[] = {
        {"all axes at the start", SHAKE_X | SHAKE_Y | SHAKE_Z, 5000, 10, true, true, true},
        {"all axes half way", SHAKE_X | SHAKE_Y | SHAKE_Z, 5500, 5, true, true, true},
        {"vertical alone", SHAKE_Z, 5200, 8, false, false, true},
        {"past the end", SHAKE_X | SHAKE_Y | SHAKE_Z, 6001, 0, false, false, false},
    };
    for (const case_s &c : cases) {
        SCOPED_TRACE(c.what);
        bool moved[3] = {};
        for (int i = 0; i < 200; i++) {
            Activate_Screen_Shake(10, 1000, 5000, c.flags);
            vec3_t off;
            Perform_Screen_Shake(off, c.now);
            for (int k = 0; k < 3; k++) {
                EXPECT_LE(std::fabs(off[k]), c.bound);
                EXPECT_EQ(off[k], std::trunc(off[k]));
                // A single offset may be 0 by chance, so movement is gathered over 200 rounds.
                moved[k] |= off[k] != 0;
            }
        }
        EXPECT_EQ(moved[0], c.x);
        EXPECT_EQ(moved[1], c.y);
        EXPECT_EQ(moved[2], c.z);
    }
    Reset_Screen_Shake();
    // Starts from ones to show that zeros are really written.
    vec3_t off = {1, 1, 1};
    Perform_Screen_Shake(off, 0);
    EXPECT_EQ(off[0] + off[1] + off[2], 0);
}
