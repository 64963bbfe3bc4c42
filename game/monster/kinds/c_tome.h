// The tome of power as a scene character (c_tome.cpp): the statics initialiser
// that the character's row of the class table names; its spawn function is the
// scene characters' own.
#pragma once

void TomeStaticsInit();
