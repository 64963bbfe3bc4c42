// Aldwin in the tcheckrik's scene (c_aldwin9.cpp): the statics initialiser that
// the character's row of the class table names; its spawn function is the scene
// characters' own.
#pragma once

void Aldwin9StaticsInit();
