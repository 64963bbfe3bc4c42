// Material numbers: what a prop, a brush or a creature is made of, as a map
// sets "materialtype", the game breaks things by and the debris effects throw
// their chunks by. The client's chunk tables are indexed by these numbers.
#pragma once

enum {
    MAT_NONE = 0,  // nothing set; its debris is stone
    MAT_STONE,
    MAT_CLOTH,
    MAT_METAL,
    MAT_FLESH,
    MAT_POTTERY,
    MAT_GLASS,
    MAT_LEAF,
    MAT_WOOD,
    MAT_GREYSTONE,
    MAT_BUSH,
    MAT_INSECT,
    NUM_MAT
};
