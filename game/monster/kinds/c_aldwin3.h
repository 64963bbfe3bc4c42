// Aldwin in the high priestess's scene (c_aldwin3.cpp): the statics initialiser
// that the character's row of the class table names; its spawn function is the
// scene characters' own.
#pragma once

void Aldwin3StaticsInit();
