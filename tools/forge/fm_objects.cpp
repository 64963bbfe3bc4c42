// The demo data set's world objects: a model for every prop the game names,
// built from two boxes that fill the prop's box (a body and a part that
// moves through the frames its animation steps: a lid, a lever, a wheel, a
// swaying top), skins coloured by material, a blood-splat sprite, and the
// sounds the props, debris and emitters play (and a player's arrival).
#include "bytes.h"
#include "fm_build.h"

#include <cmath>

namespace forge {

namespace {

// This file does not include fm_figure.h, so it keeps its own copy of the constant. The kSwing
// below is likewise a Motion and has nothing to do with the Action of that name there.
constexpr float kPi = 3.14159265f;

// How the moving part goes through the frames.
enum Motion { kStill, kLid, kSwing, kSpin, kSway };

// One prop. ObjectModel reads everything it needs from the row, so a new prop takes one line in
// the table, as long as its material and skin count stay within what DemoObjectSkins writes.
struct ObjectModelRow {
    const char *path;
    // The box need not be centred on the origin: some props start at z 0 and some hang below it.
    // Split height, hinge and centre are all worked out from these bounds, so mins must be below
    // maxs on every axis.
    Vec3f       mins, maxs;  // the prop's box: x forward, y left, z up
    // At least 1, as a model with 0 would get no frames at all. The count sets how finely the
    // motion is cut, not how far it goes: a lid opens to the same angle in 2 frames as in 21.
    int         frames;
    Motion      motion;
    // How many casts of the material the model lists, from cast 0 up. DemoObjectSkins writes five
    // a material, so 5 is the most a row can ask for; the moss uses them all.
    int         skins;
    // A row of kMaterialColours, 0 to 11. It indexes that array without a check.
    int         material;  // colours the skins
};

// clang-format off
const ObjectModelRow kObjectModels[] = {
    // Light fixtures; the lantern and the bug light show their lit frame 1.
    {"models/objects/lights/walltorch/tris.fm", {-16, -10, -12}, {10, 10, 12}, 1, kStill, 2, 8},
    {"models/objects/lights/floortorch/tris.fm", {-14, -14, -18}, {14, 14, 18}, 1, kStill, 2, 3},
    {"models/objects/lights/sinkcity/light-3/tris.fm", {-4, -6, -5}, {6, 6, 20}, 1, kStill, 2, 3},
    {"models/objects/lights/sinkcity/light-2/tris.fm", {-1, -6, -8}, {4, 6, 8}, 1, kStill, 2, 6},
    {"models/objects/chandelier/chan1/tris.fm", {-36, -36, -43}, {36, 36, 43}, 1, kStill, 2, 3},
    {"models/objects/chandelier/chan3/tris.fm", {-34, -34, -80}, {34, 34, 0}, 1, kStill, 2, 3},
    {"models/objects/lights/lantern-1/tris.fm", {-28, -8, -22}, {4, 8, 22}, 1, kStill, 2, 3},
    {"models/objects/lights/lantern-2/tris.fm", {-6, -6, -24}, {6, 6, 40}, 1, kStill, 2, 3},
    {"models/objects/lights/lantern-3/tris.fm", {-6, -6, -12}, {6, 6, 11}, 1, kStill, 2, 3},
    {"models/objects/lights/lantern-4/tris.fm", {-18, -7, -7}, {7, 7, 14}, 2, kStill, 2, 3},
    {"models/objects/lights/bug/tris.fm", {-7, -7, -7}, {7, 7, 25}, 2, kStill, 2, 11},
    {"models/objects/barrel/normal/tris.fm", {-12, -12, -19}, {12, 12, 19}, 1, kStill, 2, 8},
    {"models/objects/broom/tris.fm", {-2, -2, -25}, {2, 2, 25}, 1, kStill, 2, 8},
    {"models/objects/chairs/chair1/tris.fm", {-12, -8, -26}, {12, 8, 26}, 1, kStill, 2, 8},
    {"models/objects/chairs/chair2/tris.fm", {-18, -29, -30}, {18, 29, 30}, 1, kStill, 2, 8},
    {"models/objects/chairs/chair3/tris.fm", {-14, -21, -28}, {14, 21, 28}, 1, kStill, 2, 1},
    {"models/objects/chests/chest1/tris.fm", {-10, -18, -19}, {10, 18, 19}, 11, kLid, 2, 8},
    {"models/objects/chests/chest2/tris.fm", {-14, -17, -9}, {14, 17, 9}, 1, kStill, 2, 8},
    {"models/objects/chests/chest3/tris.fm", {-10, -17, -6}, {10, 17, 6}, 1, kStill, 2, 8},
    {"models/objects/cogs/cog1/tris.fm", {-8, -4, 0}, {8, 4, 20}, 12, kSpin, 2, 8},
    {"models/objects/signs/sign1/tris.fm", {-29, -4, -16}, {29, 4, 16}, 4, kStill, 3, 8},
    {"models/objects/signs/sign4/tris.fm", {-8, -18, -29}, {8, 18, 29}, 1, kStill, 2, 8},
    {"models/objects/stalagmite/smite1/tris.fm", {-32, -32, -200}, {32, 32, 0}, 1, kStill, 2, 9},
    {"models/objects/stalagmite/smite2/tris.fm", {-32, -32, -128}, {32, 32, 0}, 1, kStill, 2, 9},
    {"models/objects/stalagmite/smite3/tris.fm", {-16, -16, -200}, {16, 16, 0}, 1, kStill, 2, 9},
    {"models/objects/statue/aldwin/tris.fm", {-16, -16, 0}, {16, 16, 128}, 1, kStill, 2, 1},
    {"models/objects/statue/dolphin/tris.fm", {-68, -22, -30}, {68, 22, 30}, 4, kStill, 2, 1},
    {"models/objects/statue/guardian/tris.fm", {-100, -64, 0}, {64, 64, 128}, 1, kStill, 2, 3},
    {"models/objects/tables/table1/tris.fm", {-28, -54, -18}, {28, 54, 18}, 1, kStill, 2, 8},
    {"models/objects/tables/table2/tris.fm", {-28, -54, -17}, {28, 54, 17}, 1, kStill, 2, 1},
    {"models/objects/chairs/throne/tris.fm", {-20, -22, -44}, {20, 22, 44}, 1, kStill, 2, 8},
    {"models/objects/pots/kettle/tris.fm", {-8, -8, 0}, {8, 8, 10}, 1, kStill, 2, 3},
    {"models/objects/pots/caldrn/tris.fm", {-22, -22, -10}, {22, 22, 10}, 1, kStill, 2, 3},
    {"models/objects/pots/firepot/tris.fm", {-18, -18, -12}, {18, 18, 12}, 1, kStill, 2, 1},
    {"models/objects/statue/duckbill/tris.fm", {-67, -24, -51}, {67, 24, 51}, 2, kStill, 2, 1},
    {"models/objects/globe/globebottom/tris.fm", {-80, -80, 0}, {80, 80, 320}, 2, kStill, 2, 1},
    {"models/objects/stein/tris.fm", {-2, -2, -3}, {2, 2, 3}, 1, kStill, 2, 3},
    {"models/objects/scroll/tris.fm", {-2, -18, -3}, {2, 18, 3}, 1, kStill, 2, 8},
    {"models/objects/fountainfish/tris.fm", {-52, -34, -48}, {52, 34, 48}, 1, kStill, 2, 8},
    {"models/objects/statue/boulderfish/tris.fm", {-26, -16, -27}, {26, 16, 27}, 1, kStill, 2, 1},
    {"models/objects/pots/plant/tris.fm", {-20, -20, -30}, {20, 20, 30}, 1, kStill, 2, 5},
    {"models/objects/plants/plant1/tris.fm", {-8, -8, -24}, {8, 8, 24}, 1, kStill, 2, 7},
    {"models/objects/plants/plant2/tris.fm", {-20, -20, -10}, {20, 20, 20}, 1, kStill, 2, 7},
    {"models/objects/plants/plant3/tris.fm", {-8, -8, -12}, {8, 8, 12}, 1, kStill, 3, 7},
    {"models/objects/plants/treetop/tris.fm", {-176, -176, -125}, {176, 176, 125}, 1, kStill, 2, 8},
    {"models/objects/plants/tree/tris.fm", {-100, -100, -120}, {100, 100, 120}, 1, kStill, 2, 8},
    {"models/objects/plants/tree2/trunk2/tris.fm", {-50, -50, -286}, {50, 50, 286}, 1, kStill, 2, 8},
    {"models/objects/plants/tree3/trunk3/tris.fm", {-50, -50, -286}, {50, 50, 286}, 1, kStill, 2, 8},
    {"models/objects/plants/talltree/trunk1/tris.fm", {-46, -46, -340}, {46, 46, 340}, 1, kStill, 2, 8},
    {"models/objects/plants/cactus/tris.fm", {-24, -62, -35}, {24, 62, 35}, 2, kStill, 2, 8},
    {"models/objects/shovel/tris.fm", {-8, -8, -20}, {8, 8, 20}, 1, kStill, 2, 8},
    {"models/objects/wood/tris.fm", {-12, -20, -7}, {12, 20, 7}, 1, kStill, 2, 8},
    {"models/objects/fishtrap/tris.fm", {-14, -28, -13}, {14, 28, 13}, 1, kStill, 2, 8},
    {"models/objects/chairs/bench/tris.fm", {-10, -22, -10}, {10, 22, 10}, 1, kStill, 2, 8},
    {"models/objects/bucket/tris.fm", {-8, -8, -9}, {8, 8, 10}, 1, kStill, 2, 8},
    {"models/objects/rope/tris.fm", {-20, -20, -14}, {20, 20, 14}, 1, kStill, 2, 8},
    {"models/objects/wheelbarrow/tris.fm", {-37, -20, -21}, {37, 20, 21}, 2, kStill, 2, 8},
    {"models/objects/pots/urn/tris.fm", {-8, -8, -27}, {8, 8, 30}, 1, kStill, 2, 5},
    {"models/objects/crystals/bigcrystal/tris.fm", {-35, -35, -50}, {35, 35, 50}, 1, kStill, 2, 1},
    {"models/objects/moss/tris.fm", {-1, -10, -40}, {1, 10, 40}, 1, kStill, 5, 7},
    {"models/objects/statue/dragonhead/tris.fm", {-76, -28, -46}, {76, 28, 46}, 1, kStill, 2, 1},
    {"models/objects/statue/dragon/tris.fm", {-53, -33, -72}, {53, 33, 72}, 2, kStill, 2, 1},
    {"models/objects/levers/lever1/tris.fm", {-6, -14, -17}, {6, 14, 17}, 6, kSwing, 2, 8},
    {"models/objects/levers/lever2/tris.fm", {-14, -14, -9}, {14, 14, 9}, 5, kSwing, 2, 8},
    {"models/objects/levers/lever3/tris.fm", {-6, -4, -16}, {6, 4, 16}, 6, kSwing, 2, 8},
    {"models/objects/plants/bush1/tris.fm", {-16, -16, -19}, {16, 16, 19}, 1, kStill, 2, 8},
    {"models/objects/plants/bush2/tris.fm", {-16, -16, -40}, {16, 16, 40}, 1, kStill, 2, 8},
    {"models/objects/plants/cactus3/tris.fm", {-14, -14, -32}, {14, 14, 32}, 1, kStill, 2, 10},
    {"models/objects/plants/cactus4/tris.fm", {-11, -11, -11}, {11, 11, 11}, 17, kLid, 2, 10},
    {"models/objects/pots/basket/tris.fm", {-13, -13, -21}, {13, 13, 21}, 1, kStill, 2, 8},
    {"models/objects/pots/claybowl/tris.fm", {-6, -6, -2}, {6, 6, 2}, 1, kStill, 2, 5},
    {"models/objects/pots/clayjar/tris.fm", {-15, -15, -24}, {15, 15, 24}, 1, kStill, 2, 5},
    {"models/objects/bones/gorgon/tris.fm", {-18, -38, -9}, {18, 38, 1}, 1, kStill, 2, 10},
    {"models/objects/plants/grass/tris.fm", {-8, -8, -10}, {8, 8, 10}, 1, kStill, 2, 8},
    {"models/objects/plants/swampflat/tris.fm", {0, -100, -48}, {2, 100, 48}, 1, kStill, 2, 8},
    {"models/objects/plants/treestump/tris.fm", {-18, -18, -16}, {18, 18, 16}, 1, kStill, 2, 8},
    {"models/objects/bones/jaws/tris.fm", {-11, -11, -12}, {11, 11, 12}, 1, kStill, 2, 10},
    {"models/objects/barrel/metal/tris.fm", {-11, -12, -18}, {11, 12, 18}, 1, kStill, 2, 3},
    {"models/objects/barrel/gascan/tris.fm", {-8, -9, -13}, {8, 9, 13}, 1, kStill, 2, 8},
    {"models/objects/pipes/pipe1/tris.fm", {-11, -24, -7}, {11, 24, 7}, 1, kStill, 2, 8},
    {"models/objects/pipes/pipe2/tris.fm", {-6, -25, -4}, {6, 25, 4}, 1, kStill, 2, 8},
    {"models/objects/pipes/pipewheel/tris.fm", {-14, -14, -12}, {14, 14, 12}, 1, kStill, 2, 8},
    {"models/objects/carts/mine/tris.fm", {-18, -29, -20}, {18, 29, 20}, 41, kStill, 2, 8},
    {"models/objects/andwallhang/tris.fm", {0, -19, -24}, {4, 19, 24}, 1, kStill, 2, 8},
    {"models/objects/tools/pick/tris.fm", {-12, -13, -2}, {12, 13, 2}, 1, kStill, 2, 8},
    {"models/objects/pipes/metalchunks/tris.fm", {-10, -26, -4}, {10, 26, 4}, 3, kStill, 2, 3},
    {"models/objects/rocks/rock1/tris.fm", {-12, -13, -4}, {12, 13, 4}, 1, kStill, 2, 1},
    {"models/objects/rocks/rock2/tris.fm", {-34, -40, -19}, {34, 40, 19}, 1, kStill, 2, 1},
    // The chicken: a creature's moves and, from frame 1768 on, a chicken player's.
    {"models/monsters/chicken2/tris.fm", {-12, -12, -16}, {12, 12, 16}, 1913, kSway, 1, 4},
    {"models/objects/chairs/queen/tris.fm", {-40, -56, -49}, {40, 56, 49}, 1, kStill, 2, 1},
    {"models/objects/chairs/smallchair/tris.fm", {-30, -28, -31}, {30, 28, 31}, 1, kStill, 2, 1},
    {"models/objects/shrine/tris.fm", {-26, -38, -38}, {26, 38, 38}, 1, kStill, 2, 1},
    {"models/objects/eggs/eggs/tris.fm", {-6, -14, -6}, {6, 14, 6}, 1, kStill, 2, 6},
    {"models/objects/eggs/brokenegg/tris.fm", {-6, -7, -5}, {6, 7, 5}, 1, kStill, 2, 6},
    {"models/objects/eggs/cocoon/tris.fm", {-20, -20, -34}, {20, 20, 34}, 21, kLid, 2, 11},
    {"models/objects/plants/venus/tris.fm", {-20, -20, -24}, {20, 20, 24}, 1, kStill, 2, 7},
    {"models/objects/statue/tomb/tris.fm", {-41, -11, -14}, {41, 11, 14}, 2, kLid, 2, 1},
    {"models/objects/statue/tcheckrik/tris.fm", {-26, -40, -50}, {26, 40, 50}, 4, kSwing, 2, 1},
    {"models/objects/spellbook/book/tris.fm", {-14, -14, -35}, {14, 14, 40}, 21, kLid, 2, 10},
    {"models/objects/flags/totempole/tris.fm", {-10, -10, -47}, {10, 10, 47}, 1, kStill, 2, 5},
    {"models/objects/pots/pot/tris.fm", {-3, -8, -8}, {3, 8, 8}, 1, kStill, 2, 5},
    {"models/objects/pots/pot2/tris.fm", {-7, -7, -3}, {7, 7, 3}, 1, kStill, 2, 5},
    {"models/objects/jars/bottle/tris.fm", {-3, -3, -7}, {3, 3, 7}, 1, kStill, 2, 5},
    {"models/objects/jars/jug/tris.fm", {-6, -6, -6}, {6, 6, 6}, 1, kStill, 2, 5},
    {"models/objects/torture/table/tris.fm", {-46, -14, -14}, {46, 14, 14}, 2, kStill, 2, 8},
    {"models/objects/torture/wallring/tris.fm", {-2, -4, -6}, {2, 4, 6}, 1, kStill, 2, 3},
    {"models/items/puzzles/tchecktrikbust/tris.fm", {-8, -12, -15}, {8, 12, 15}, 2, kStill, 2, 1},
    {"models/objects/statue/sithraguard/tris.fm", {-22, -20, -57}, {22, 20, 57}, 21, kSwing, 2, 1},
    {"models/objects/torture/ironmaiden/tris.fm", {-28, -48, -49}, {28, 48, 49}, 11, kLid, 2, 3},
    {"models/objects/torture/rack/tris.fm", {-22, -46, -19}, {22, 46, 19}, 1, kStill, 2, 8},
    {"models/objects/torture/bed/tris.fm", {-21, -43, -94}, {21, 43, 94}, 1, kStill, 2, 8},
    {"models/objects/statue/saraphbust/tris.fm", {-10, -20, -24}, {10, 20, 24}, 1, kStill, 2, 1},
    {"models/objects/labs/biotank/tris.fm", {-21, -34, -52}, {21, 34, 52}, 1, kStill, 2, 1},
    {"models/objects/tapper/tris.fm", {-2, -5, -2}, {2, 5, 2}, 1, kStill, 2, 1},
    {"models/rj5/tris.fm", {-10, -10, 0}, {10, 10, 80}, 11, kSway, 2, 2},
    {"models/objects/fishheads/fishhead2/tris.fm", {0, -110, -118}, {136, 110, 118}, 1, kStill, 2, 1},
    {"models/objects/stalactite/stalact1/tris.fm", {-24, -24, -99}, {24, 24, 99}, 1, kStill, 2, 9},
    {"models/objects/stalactite/stalact2/tris.fm", {-60, -60, -64}, {60, 60, 64}, 1, kStill, 2, 9},
    {"models/objects/stalactite/stalact3/tris.fm", {-23, -23, -98}, {23, 23, 98}, 1, kStill, 2, 9},
    {"models/objects/torture/plaque/tris.fm", {-3, -20, -55}, {3, 20, 55}, 1, kStill, 2, 1},
    {"models/objects/torture/guy1/tris.fm", {-3, -20, -55}, {3, 20, 55}, 1, kStill, 2, 1},
    {"models/objects/pots/frypan/tris.fm", {-1, -3, -10}, {1, 3, 10}, 1, kStill, 2, 1},
    {"models/objects/pots/eggpan/tris.fm", {-4, -10, -1}, {4, 10, 1}, 1, kStill, 2, 1},
    {"models/objects/nest/tris.fm", {-25, -25, -4}, {25, 25, 4}, 1, kStill, 2, 1},
    {"models/objects/torture/guy2/tris.fm", {-15, -40, -8}, {15, 40, 8}, 1, kStill, 2, 4},
    {"models/objects/torture/plaque2/tris.fm", {-2, -24, -20}, {2, 24, 20}, 1, kStill, 2, 4},
    {"models/objects/statue/sariph/tris.fm", {-13, -16, -41}, {13, 16, 41}, 1, kStill, 2, 0},
    {"models/objects/carts/pushcart/tris.fm", {-14, -30, -17}, {14, 30, 17}, 1, kStill, 2, 8},
    {"models/objects/books/bookopen/tris.fm", {-8, -16, -2}, {8, 16, 2}, 1, kStill, 2, 8},
    {"models/objects/books/bookclosed/tris.fm", {-8, -8, -2}, {8, 8, 2}, 1, kStill, 2, 8},
    {"models/objects/web/web/tris.fm", {-2, -18, -20}, {2, 18, 20}, 1, kStill, 2, 8},
    {"models/objects/eggs/larva/tris.fm", {-8, -12, -2}, {8, 12, 2}, 21, kSway, 2, 11},
    {"models/objects/fishheads/fishhead1/tris.fm", {0, -76, -86}, {136, 76, 86}, 1, kStill, 2, 1},
    {"models/objects/globe/globetop/tris.fm", {-80, -80, 0}, {80, 80, 100}, 2, kStill, 2, 1},
    {"models/items/puzzles/hiveidol/tris.fm", {-4, -4, -13}, {4, 4, 13}, 1, kStill, 2, 1},
    {"models/objects/statue/sithshield/tris.fm", {-22, -20, -57}, {-14, 20, 57}, 1, kStill, 2, 3},
    {"models/objects/spellbook/beam/tris.fm", {-4, -4, 0}, {4, 4, 60}, 1, kSway, 2, 6},
    {"models/objects/plants/tree2/moss2/tris.fm", {-52, -52, -200}, {52, 52, 286}, 1, kStill, 2, 7},
    {"models/objects/plants/tree3/moss3/tris.fm", {-52, -52, -200}, {52, 52, 286}, 1, kStill, 2, 7},
    {"models/objects/plants/talltree/moss1/tris.fm", {-48, -48, -240}, {48, 48, 340}, 1, kStill, 2, 7},
    {"models/objects/plants/v-plant/tris.fm", {-6, -6, -24}, {6, 6, 8}, 1, kStill, 2, 7},
    {"models/objects/labs/bioglass2/tris.fm", {-1, -16, -50}, {1, 16, 50}, 1, kStill, 2, 6},
    {"models/objects/labs/labfish/tris.fm", {-6, -2, -3}, {6, 2, 3}, 31, kSway, 2, 4},
    {"models/objects/labs/labfish2/tris.fm", {-8, -2, -4}, {8, 2, 4}, 61, kSway, 2, 4},
    {"models/objects/labs/labfish3/tris.fm", {-10, -3, -5}, {10, 3, 5}, 101, kSway, 2, 4},
    // Scene characters: a figure filling each class's box, swaying through
    // every frame its moves name.
    {"models/player/watcher_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 161, kSway, 2, 4},
    {"models/player/highpriestess_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 456, kSway, 2, 4},
    {"models/player/scout_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 206, kSway, 2, 4},
    {"models/player/vodivo_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 223, kSway, 2, 4},
    {"models/player/sewer_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 296, kSway, 2, 4},
    {"models/player/riruravave_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 149, kSway, 2, 4},
    {"models/player/zerorad_scene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 485, kSway, 2, 4},
    {"models/player/t'chekrikscene/tris.fm", {-16, -16, -34}, {16, 16, 25}, 322, kSway, 2, 4},
    {"models/monsters/plaguelf/vodivo/tris.fm", {-16, -16, -32}, {16, 16, 32}, 454, kSway, 2, 4},
    {"models/monsters/elflord/cinematic/tris.fm", {-24, -24, -78}, {24, 24, 16}, 485, kSway, 2, 4},
    {"models/monsters/riruravave/cinematic/tris.fm", {-24, -24, -46}, {24, 24, 46}, 483, kSway, 2, 4},
    {"models/monsters/highpriestess/cinematic/tris.fm", {-16, -16, -32}, {16, 16, 32}, 845, kSway, 2, 4},
    {"models/monsters/highpriestess/pod_scene/tris.fm", {-16, -16, -38}, {16, 16, 38}, 470, kSway, 2, 4},
    {"models/monsters/zerorad/standing/tris.fm", {-10, -10, -20}, {10, 10, 20}, 830, kSway, 2, 4},
    {"models/monsters/zerorad/laying/tris.fm", {-17, -25, 0}, {22, 12, 16}, 130, kSway, 2, 4},
    {"models/monsters/ssithra/scout_scene/tris.fm", {-26, -16, -13}, {26, 16, 13}, 591, kSway, 2, 4},
    {"models/spells/book/tris.fm", {-4, -8, -12}, {4, 8, 12}, 31, kSway, 2, 8},
    {"models/monsters/Ssithra/cinematics/tris.fm", {-40, -16, -2}, {40, 16, 2}, 458, kSway, 2, 4},
};
// clang-format on

// Two colours a material: the body's and the moving part's (0xRRGGBB).
constexpr uint32_t kMaterialColours[12][2] = {
    {0x808080, 0x606060}, {0x9a9488, 0x6e6a60}, {0xb03030, 0xd8c060}, {0x8890a0, 0x505868},
    {0xc08070, 0x803028}, {0xb86838, 0x804020}, {0x90c0d0, 0xd0f0ff}, {0x409030, 0x70c040},
    {0x8a5a30, 0x5a3818}, {0x707878, 0x484e50}, {0x306828, 0x50a040}, {0x807020, 0xc0b040},
};

// The one place that spells a skin's path, used by the models that name a skin and by the function
// that writes it. Nothing of the prop goes into the name, so all props of a material share its
// files: material 8, cast 0 is mat8_0.m8 for the barrel and the broom alike.
std::string SkinName(int material, int k)
{
    return "models/objects/skins/mat" + std::to_string(material) + "_" + std::to_string(k) + ".m8";
}

// A skin: the upper half the body's colour, the lower half the moving
// part's, with a darker grain line every eighth row so the faces read.
FmSkin MaterialSkin(int material, int k)
{
    // k picks the cast. Odd numbers lighten and even ones darken, further each time: 0 to 4 give
    // factors of 1, 1.125, 0.75, 1.375 and 0.5. Only the palette depends on material and k; the
    // pixels are the same in each skin.
    FmSkin s;
    s.width = 64;
    s.height = 64;
    s.pixels.resize(64 * 64);
    // Four entries are used: 1 and 2 for the body's plain and grain rows, 3 and 4 for the moving
    // part's. Row 7 is the first grain row and gets 2; row 39 gets 4. The palette loop below fills
    // the same four.
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 64; x++)
            s.pixels[size_t(y * 64 + x)] = uint8_t((y < 32 ? 1 : 3) + (y % 8 == 7 ? 1 : 0));
    // Scales each channel by itself and caps it at 255. Without the cap a light cast would carry
    // into the next channel: 0xff at 1.125 is 286. For 0x808080 at 1.375 each channel becomes 176.
    auto shade = [](uint32_t c, float f) {
        uint32_t r = uint32_t(std::fmin(255.0f, float(c >> 16 & 255) * f));
        uint32_t g = uint32_t(std::fmin(255.0f, float(c >> 8 & 255) * f));
        uint32_t b = uint32_t(std::fmin(255.0f, float(c & 255) * f));
        return b | g << 8 | r << 16;
    };
    // Each further skin is a lighter or darker cast of the first.
    const float cast = 1.0f + 0.25f * float(k % 2 ? k : -k) / 2.0f;
    // These pixels do not use entry 0; it is filled so that the palette starts with a defined dark
    // colour, as in CreatureSkin.
    s.palette[0] = 0x101010;
    for (int part = 0; part < 2; part++) {
        // `part` 0 is the body and 1 the moving part, which matches the columns of
        // kMaterialColours and the upper and lower halves of the pixels.
        uint32_t c = kMaterialColours[material][part];
        s.palette[size_t(1 + part * 2)] = shade(c, cast);
        // The grain is the same colour at 0.7 of the cast, so it stays darker than its
        // surroundings in the light casts too: at cast 1.375 the factor is 0.9625.
        s.palette[size_t(2 + part * 2)] = shade(c, cast * 0.7f);
    }
    return s;
}

// The eight corners of a box, bit 0 the x bound, bit 1 y, bit 2 z.
std::array<Vec3f, 8> Corners(const Vec3f &lo, const Vec3f &hi)
{
    // BuildFigure lays out its corners in the same bit order, and both hand them to AddBox. Corner
    // 5, for example, is binary 101: high x, low y, high z. Changing the order here alone would
    // scramble the faces.
    std::array<Vec3f, 8> c;
    for (int i = 0; i < 8; i++)
        c[size_t(i)] = {(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
    return c;
}

// Turns p about an axis parallel to y (or to z for kSpin's wheel) through `pivot`.
Vec3f TurnY(const Vec3f &p, const Vec3f &pivot, float a)
{
    // y passes straight through, so the pivot's y has no effect and callers may give 0. A positive
    // angle carries a point above the pivot towards +x, which is the opposite sense to SwingXZ in
    // fm_figure.cpp; angles cannot be copied from one to the other.
    float x = p[0] - pivot[0], z = p[2] - pivot[2];
    return {pivot[0] + x * std::cos(a) + z * std::sin(a), p[1], pivot[2] - x * std::sin(a) + z * std::cos(a)};
}

// The six faces of box `first` (its corners at first .. first + 7),
// textured inside rows [t0, t0 + 24] of the skin.
void BoxFaces(FlexModel &m, const std::vector<Vec3f> &verts, int first, int t0)
{
    // Taken before the four points are pushed, so it is the index of the first of them. Reading it
    // later would send the box to the next box's texture points.
    int st = int(m.st.size());
    // The points span columns 4 to 60 and rows t0 + 2 to t0 + 26. With the t0 values ObjectModel
    // passes, 2 and 34, that is rows 4 to 28 and 36 to 60, so each box stays clear of row 32,
    // where the skin changes colour.
    m.st.push_back({4, t0 + 2});
    m.st.push_back({60, t0 + 2});
    m.st.push_back({60, t0 + 26});
    m.st.push_back({4, t0 + 26});
    AddBox(m, nullptr, verts, first, st);
}

// Builds the rest pose as 16 corners, eight for the body and eight for the moving part, gives both
// boxes faces, then makes each frame by turning corners of that rest pose. Frames do not build on
// one another, so no rounding error gathers over a long row such as the chicken's 1913 frames.
FlexModel ObjectModel(const ObjectModelRow &row)
{
    FlexModel m;
    // Only names are stored here. The skins themselves come from DemoObjectSkins, which must cover
    // every material and k a row can ask for.
    for (int k = 0; k < row.skins; k++)
        m.skins.push_back(SkinName(row.material, k));

    // The body fills the lower part of the box, the moving part the rest;
    // a swinging part is a thin handle rising from the body's middle.
    const Vec3f &lo = row.mins, &hi = row.maxs;
    // The height where the boxes meet, 60 percent of the way up. For the barrel, -19 to 19, that
    // is -19 + 38 * 0.6 = 3.8. It is also the height of the hinge for lids, handles and swaying
    // tops, so a moving part turns where it touches the body.
    const float  split = lo[2] + (hi[2] - lo[2]) * 0.6f;
    Vec3f        body_hi = {hi[0], hi[1], split};
    Vec3f        part_lo = {lo[0], lo[1], split}, part_hi = hi;
    if (row.motion == kSwing) {
        // The handle takes a third of the box's width, half of it either side of the middle:
        // lever1, 12 units deep in x, gives dx = 2. The floor of 1 keeps a handle on a narrow box
        // at least 2 units thick.
        float cx = (lo[0] + hi[0]) / 2, dx = std::fmax(1.0f, (hi[0] - lo[0]) / 6);
        float cy = (lo[1] + hi[1]) / 2, dy = std::fmax(1.0f, (hi[1] - lo[1]) / 6);
        part_lo = {cx - dx, cy - dy, split};
        part_hi = {cx + dx, cy + dy, hi[2]};
    }
    // Body first, then moving part: corners 0 to 7 and 8 to 15. The BoxFaces calls, and the test
    // on v in the frame loop, count on this order.
    std::array<Vec3f, 8> body = Corners(lo, body_hi), part = Corners(part_lo, part_hi);
    std::vector<Vec3f>   rest(body.begin(), body.end());
    rest.insert(rest.end(), part.begin(), part.end());
    // The second argument from the right is the box's first corner and the last is its place on
    // the skin: 2 lies in the body's half and 34 in the moving part's.
    BoxFaces(m, rest, 0, 2);
    BoxFaces(m, rest, 8, 34);
    // BoxFaces passes AddBox no mesh node, so the model's triangles are gathered here into a
    // single node. This must come after both BoxFaces calls, or the later box's triangles would be
    // left out.
    m.mesh_nodes.resize(1);
    for (int t = 0; t < int(m.tris.size()); t++)
        m.mesh_nodes[0].push_back(t);

    // The middle of the whole box, not of either part. The spin turns about it, while handles and
    // swaying tops take only its x and use the split for their height.
    const Vec3f centre = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    for (int f = 0; f < row.frames; f++) {
        // Runs from 0 on the first frame to 1 on the last. A single frame gets 0, which avoids
        // dividing by zero and leaves a lid closed or a swaying top upright; the spellbook's beam
        // is such a row.
        const float t = row.frames > 1 ? float(f) / float(row.frames - 1) : 0;
        FmFrame     fr;
        // Names count from 1 while frame numbers count from 0, so frame 0 is called "frame1".
        fr.name = "frame" + std::to_string(f + 1);
        for (int v = 0; v < 16; v++) {
            Vec3f p = rest[size_t(v)];
            // True for the moving part's corners, 8 to 15. Motions that test it leave the body in
            // its rest position.
            bool  moving = v >= 8;
            switch (row.motion) {
            case kStill:
                break;
            case kLid:  // hinged at the back edge of the top, opening up and back
                // The angle goes from 0 to -1.8 radians, a little past upright. On chest1, 20
                // units deep, the lid's lower front edge starts 20 in front of the hinge and ends
                // about 4.5 behind it and 19.5 above. Over 11 frames that is 0.18 radians a step.
                if (moving)
                    p = TurnY(p, {lo[0], 0, split}, -t * 1.8f);
                break;
            case kSwing:  // a handle thrown from leaning forward to leaning back
                // The handle starts at +0.7 radians, leaning towards +x, passes upright halfway
                // and ends at -0.7. A six-frame lever shows 0.7, 0.42, 0.14, -0.14, -0.42 and
                // -0.7, so with an even number of frames none stands exactly upright.
                if (moving)
                    p = TurnY(p, {centre[0], 0, split}, (0.5f - t) * 1.4f);
                break;
            case kSpin:  // the whole wheel turns once over the frames
                // There is no test of `moving`: both boxes turn together as one wheel. As t
                // reaches 1 the last frame repeats the first pose, so the 12 frames of cog1 are 11
                // steps of about 33 degrees.
                p = TurnY(p, centre, t * 2 * kPi);
                break;
            case kSway:  // the top sways to and fro
                // Three full sways of at most 0.35 radians, however many frames there are, so the
                // more frames a row has the slower it moves. The sine is 0 at both ends, so the
                // first and last frames match and the cycle can repeat without a jump.
                if (moving)
                    p = TurnY(p, {centre[0], 0, split}, 0.35f * std::sin(t * 2 * kPi * 3));
                break;
            }
            // Each of the 16 corners is pushed in rest order, moved or not, because the triangles
            // index the same positions in every frame.
            fr.verts.push_back(p);
        }
        m.frames.push_back(std::move(fr));
    }
    return m;
}

// A sprite file ("IDS2", version 2) of one frame.
Bytes SpriteFile(int width, int height, const std::string &picture)
{
    // Writes its fields in the order WriteFrames in fm_items.cpp uses for a sprite without a page:
    // tag, version, frame count, four numbers and the name. The two must stay in step if the
    // layout changes. It has no error path, so callers must pass a name that fits the 64 byte
    // field.
    Bytes      out;
    ByteWriter w(out);
    w.Tag("IDS2");
    w.I32(2);
    // The frame count. It is fixed at 1, so exactly one frame record must follow.
    w.I32(1);
    w.I32(width);
    w.I32(height);
    // The second pair is half the first, rounded down for an odd size: 32 by 32 gives 16 and 16.
    w.I32(width / 2);
    w.I32(height / 2);
    w.Fixed(picture, 64);
    return out;
}

}  // namespace

// Gives one model for each table row, in table order, under the row's own path. Nothing looks for
// duplicates, so a path listed twice would give two entries with the same name.
std::vector<std::pair<std::string, FlexModel>> DemoObjectModels()
{
    std::vector<std::pair<std::string, FlexModel>> models;
    for (const ObjectModelRow &row : kObjectModels)
        models.emplace_back(row.path, ObjectModel(row));
    return models;
}

// Writes each material in each of five casts, 60 skins in all, whether or not a prop lists them.
// That way a row can change its material or skin count without this function having to follow.
std::vector<std::pair<std::string, FmSkin>> DemoObjectSkins()
{
    std::vector<std::pair<std::string, FmSkin>> skins;
    // 12 is the number of rows in kMaterialColours and 5 the largest skin count in the prop table.
    // Either must be raised along with its table, or models would name skins that are not made.
    for (int material = 0; material < 12; material++)
        for (int k = 0; k < 5; k++)
            skins.emplace_back(SkinName(material, k), MaterialSkin(material, k));
    return skins;
}

// Adds the picture and the sprite that shows it. The only step that can fail comes before anything
// is added, so on false `out` is as the caller left it.
bool DemoObjectFiles(std::vector<std::pair<std::string, Bytes>> &out, std::string *error)
{
    // The blood splat: a dark red blot fading out to its edge.
    Image splat(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            // The centre of a 32 pixel side lies at 15.5, between two pixels, and 16 is the
            // radius. The four middle pixels have d of about 0.044; the corners, at about 1.37,
            // lie outside the blot.
            float    d = std::hypot(float(x) - 15.5f, float(y) - 15.5f) / 16.0f;
            uint8_t *p = splat.At(x, y);
            // Colour is the same everywhere and only alpha fades: 243 in the middle, 7 halfway
            // along an edge, 0 in the corners. The test for d >= 1 is needed because converting a
            // negative number to uint8_t here would be undefined.
            p[0] = 120, p[1] = 8, p[2] = 8, p[3] = uint8_t(d >= 1 ? 0 : (1 - d) * 255);
        }
    Bytes pic;
    if (!WritePicture(MakeM32(splat, false), pic, error))
        return false;
    out.emplace_back("sprites/fx/bsplat.m32", std::move(pic));
    // The sprite names its picture relative to "sprites/", so "fx/bsplat.m32" is the file added
    // just above. Renaming one means renaming the other.
    out.emplace_back("sprites/fx/bsplat.sp2", SpriteFile(32, 32, "fx/bsplat.m32"));
    return true;
}

// The table only describes the tones; TableSounds turns them into waves. Noise rows give a pitch
// of 0, and the last column marks the sounds that loop.
std::vector<std::pair<std::string, Wave>> DemoObjectSounds()
{
    static const table_sound_s sounds[] = {
        // What breaks, by material.
        {"misc/breakstone.wav", Tone::Noise, 0, 0.45, false},
        {"misc/tearcloth.wav", Tone::Noise, 0, 0.25, false},
        {"misc/metalbreak.wav", Tone::Square, 820, 0.40, false},
        {"misc/fleshbreak.wav", Tone::Chirp, 90, 0.30, false},
        {"misc/potbreak.wav", Tone::Chirp, 640, 0.25, false},
        {"misc/glassbreak2.wav", Tone::Chirp, 1800, 0.35, false},
        {"misc/breakwood.wav", Tone::Square, 140, 0.35, false},
        {"misc/bushbreak.wav", Tone::Noise, 0, 0.20, false},
        // Props.
        {"misc/barrelmove.wav", Tone::Noise, 0, 0.30, false},
        {"objects/chest.wav", Tone::Chirp, 220, 0.60, false},
        {"items/cogsturn.wav", Tone::Square, 70, 1.00, false},
        {"objects/globetop.wav", Tone::Chirp, 160, 0.50, false},
        {"objects/lever1.wav", Tone::Square, 300, 0.20, false},
        {"objects/lever2.wav", Tone::Square, 260, 0.20, false},
        {"objects/lever3.wav", Tone::Square, 340, 0.20, false},
        {"misc/spbook.wav", Tone::Chirp, 700, 0.40, false},
        {"misc/spbkcls.wav", Tone::Chirp, 500, 0.30, false},
        {"items/statuearm.wav", Tone::Noise, 0, 0.60, false},
        {"items/ironmaiden.wav", Tone::Square, 110, 0.70, false},
        {"monsters/ogle/oglemoan1.wav", Tone::Sine, 130, 0.80, false},
        {"monsters/ogle/oglemoan2.wav", Tone::Sine, 110, 0.90, false},
        {"monsters/plagueElf/death1.wav", Tone::Chirp, 200, 0.50, false},
        {"monsters/plagueElf/death2.wav", Tone::Chirp, 180, 0.50, false},
        {"monsters/plagueElf/death3.wav", Tone::Chirp, 160, 0.50, false},
        {"monsters/plagueElf/pelfgasp.wav", Tone::Noise, 0, 0.30, false},
        {"monsters/plagueElf/pelfpant.wav", Tone::Noise, 0, 0.40, false},
        {"monsters/plagueElf/pelfshiv.wav", Tone::Sine, 240, 0.30, false},
        {"monsters/plagueElf/pelfsigh.wav", Tone::Sine, 190, 0.50, false},
        // Scene characters and the demo scene's spoken line.
        {"monsters/plagueElf/pain1.wav", Tone::Chirp, 260, 0.35, false},
        {"monsters/plagueElf/gib2.wav", Tone::Noise, 0, 0.40, false},
        {"monsters/elflord/death1.wav", Tone::Chirp, 120, 0.70, false},
        {"weapons/SphereImpact.wav", Tone::Noise, 0, 0.50, false},
        {"scene/greeting.wav", Tone::Sine, 220, 1.20, false},
        {"monsters/plagueElf/voices/getawayb.wav", Tone::Sine, 300, 0.50, false},
        {"monsters/plagueElf/voices/leavemeb.wav", Tone::Sine, 280, 0.50, false},
        {"monsters/plagueElf/voices/mercyp.wav", Tone::Sine, 320, 0.50, false},
        {"monsters/plagueElf/voices/nomrj.wav", Tone::Sine, 260, 0.50, false},
        {"monsters/plagueElf/voices/helpe.wav", Tone::Sine, 340, 0.50, false},
        {"monsters/plagueElf/voices/helpk.wav", Tone::Sine, 360, 0.50, false},
        {"monsters/plagueElf/voices/helpm.wav", Tone::Sine, 380, 0.50, false},
        {"world/quakeshort.wav", Tone::Noise, 0, 0.60, false},
        // A player arriving.
        {"weapons/teleport.wav", Tone::Chirp, 400, 0.40, false},
        // Shrine blessings.
        {"items/shrine1.wav", Tone::Chirp, 500, 0.60, false},
        {"items/shrine2.wav", Tone::Chirp, 300, 0.60, false},
        {"items/shrine3.wav", Tone::Chirp, 700, 0.60, false},
        {"items/shrine4.wav", Tone::Sine, 440, 0.60, false},
        {"items/shrine5.wav", Tone::Chirp, 200, 0.70, false},
        {"items/shrine6.wav", Tone::Sine, 220, 0.70, false},
        {"items/shrine7.wav", Tone::Chirp, 350, 0.60, false},
        {"items/shrine8.wav", Tone::Sine, 660, 0.60, false},
        {"items/shrine9.wav", Tone::Noise, 0, 0.50, false},
        {"items/shrine10.wav", Tone::Chirp, 800, 0.50, false},
        {"weapons/FirewallPowerCast.wav", Tone::Noise, 0, 0.60, false},
        // Looping sounds of props and emitters.
        {"ambient/bannerflap.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/cauldronbubble.wav", Tone::Chirp, 90, 1.00, true},
        {"ambient/fireplace.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/smallfire.wav", Tone::Noise, 0, 0.80, true},
        {"ambient/fountainloop.wav", Tone::Noise, 0, 1.00, true},
        {"objects/slowbubbles.wav", Tone::Chirp, 60, 1.00, true},
        {"objects/fastbubbles.wav", Tone::Chirp, 120, 0.50, true},
        {"misc/larva.wav", Tone::Sine, 900, 0.50, true},
        // The regions' ambient loops.
        {"ambient/waterlap.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/ocean.wav", Tone::Sine, 100, 1.00, true},
        {"ambient/smallfountain.wav", Tone::Chirp, 120, 1.00, true},
        {"ambient/sewerflow.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/river.wav", Tone::Sine, 160, 1.00, true},
        {"ambient/hugewaterfall.wav", Tone::Chirp, 180, 1.00, true},
        {"ambient/mudpool.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/windeerie.wav", Tone::Sine, 220, 1.00, true},
        {"ambient/windnoisy.wav", Tone::Chirp, 240, 1.00, true},
        {"ambient/windsofthi.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/windsoftlow.wav", Tone::Sine, 280, 1.00, true},
        {"ambient/windstrong1.wav", Tone::Chirp, 300, 1.00, true},
        {"ambient/windstrong2.wav", Tone::Noise, 0, 1.00, true},
        {"ambient/windwhistle.wav", Tone::Sine, 340, 1.00, true},
        {"objects/conveyor.wav", Tone::Chirp, 360, 1.00, true},
        {"objects/bucketconveyor.wav", Tone::Noise, 0, 1.00, true},
        {"objects/spit.wav", Tone::Sine, 400, 1.00, true},
        // Ropes and the chicken that hangs from one.
        {"player/ropeclimb1.wav", Tone::Noise, 0, 0.20, false},
        {"player/ropeclimb2.wav", Tone::Noise, 0, 0.25, false},
        {"player/ropeto.wav", Tone::Chirp, 180, 0.30, false},
        {"player/ropefro.wav", Tone::Chirp, 140, 0.30, false},
        {"monsters/chicken/cluck1.wav", Tone::Square, 600, 0.15, false},
        {"monsters/chicken/cluck2.wav", Tone::Square, 520, 0.15, false},
        {"monsters/chicken/pain1.wav", Tone::Chirp, 900, 0.25, false},
        {"monsters/chicken/pain2.wav", Tone::Chirp, 800, 0.25, false},
        {"monsters/pssithra/land.wav", Tone::Noise, 0, 0.30, false},
    };
    return TableSounds(sounds);
}

// Turns rows into named waves, in the same order. It knows nothing of this file's table, so any
// other table of table_sound_s rows can be passed; an empty one gives an empty list.
std::vector<std::pair<std::string, Wave>> TableSounds(std::span<const table_sound_s> sounds)
{
    std::vector<std::pair<std::string, Wave>> out;
    for (const table_sound_s &s : sounds) {
        // One-shot and looping sounds differ in the last argument, 0.05 against 0, and in the loop
        // start below. The other fixed values are those DemoCreatureSounds uses, so creature and
        // prop sounds are made alike.
        Wave w = MakeTone(s.tone, s.hertz, s.seconds, 22050, 16, 0.4, s.loop ? 0 : 0.05);
        // A start of 0 makes the whole clip repeat from its first sample. For a one-shot sound the
        // field keeps the value MakeTone returned.
        if (s.loop)
            w.loop_start = 0;
        // The wave is moved out here, so the loop start has to be set before this line.
        out.emplace_back(s.name, std::move(w));
    }
    return out;
}

}  // namespace forge
