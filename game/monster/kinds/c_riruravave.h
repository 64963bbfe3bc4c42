// Riruravave of the scenes (c_riruravave.cpp): the statics initialiser that the
// character's row of the class table names; its spawn function is the scene
// characters' own.
#pragma once

void RiruravaveCinStaticsInit();
