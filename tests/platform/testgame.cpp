// A stand-in game module for the module search.
extern "C" int nvtest_game_entry() { return 3; }
