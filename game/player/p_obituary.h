// The obituary lines by means of death, for the game's death report and for
// checking the message table that holds their texts.
#pragma once

// The first of three game messages by means of death: for a player killed by
// another, and for one who died by itself; 0 where that death has none.
struct obituary_s {
    int by_other, by_self;
};

obituary_s ObituaryFor(int mod);
