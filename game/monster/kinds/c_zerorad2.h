// Zerorad lying (c_zerorad2.cpp): the statics initialiser that the character's
// row of the class table names; its spawn function is the scene characters'
// own.
#pragma once

void Zerorad2CinStaticsInit();
