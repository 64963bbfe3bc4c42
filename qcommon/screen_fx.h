// The screen flash and the view shake: shared view state that the effects
// library switches on and the renderer and the view code consume. Include it
// to start, read or clear either.
#pragma once

#include "q_shared.h"

// Colour words hold red in the low byte, then green, then blue.
void Activate_Screen_Flash(int colour);  // only while "flash_screen" is non-zero
void Deactivate_Screen_Flash();
int  Is_Screen_Flashing();

// Axis bits of a shake.
constexpr int SHAKE_X = 1, SHAKE_Z = 2, SHAKE_Y = 4;

void Activate_Screen_Shake(float intensity, float duration, float now, int flags);
void Reset_Screen_Shake();
// This frame's whole-unit offset of the view, decaying to zero at the end.
void Perform_Screen_Shake(vec3_t offset, float now);
