// Linked into every test program: SDL's dummy video and audio drivers unless
// the test's environment names others, so that no test opens a real window
// or sound device by accident (a test that wants a display sets its own).
#include <cstdlib>

namespace {
const bool headless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
