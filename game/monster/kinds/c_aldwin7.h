// Aldwin with Riruravave (c_aldwin7.cpp): the statics initialiser that the
// character's row of the class table names; its spawn function is the scene
// characters' own.
#pragma once

void Aldwin7StaticsInit();
