// Aldwin with the ssithra scout (c_aldwin4.cpp): the statics initialiser that
// the character's row of the class table names; its spawn function is the scene
// characters' own.
#pragma once

void Aldwin4StaticsInit();
