// The ssithra scout of the scenes (c_ssithra_scout.cpp): the statics
// initialiser that the character's row of the class table names; its spawn
// function is the scene characters' own.
#pragma once

void SsithrascoutStaticsInit();
