// The high priestess in her pod (c_highpriestess2.cpp): the statics initialiser
// that the character's row of the class table names; its spawn function is the
// scene characters' own.
#pragma once

void Priestess2CStaticsInit();
