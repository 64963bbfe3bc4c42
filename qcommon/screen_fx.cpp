// The screen flash and the decaying view shake. Callers are the effects
// library, the renderer and the view code, all on the main thread; times are
// the client's milliseconds.
#include "screen_fx.h"
#include "cvar.h"

namespace {

int screen_flash;

struct shake_s {
    float intensity_start;
    float intensity;
    float duration;
    float end_time = -1;
    int   flags;
};
shake_s shake;

}  // namespace

void Activate_Screen_Flash(int colour)
{
    static cvar_s *flash_screen;
    if (!flash_screen)
        flash_screen = Cvar_Get("flash_screen", "1", 0);
    if (flash_screen->value)
        screen_flash = colour;
}

void Deactivate_Screen_Flash() { screen_flash = 0; }

int Is_Screen_Flashing() { return screen_flash; }

void Activate_Screen_Shake(float intensity, float duration, float now, int flags)
{
    shake.intensity_start = shake.intensity = intensity;
    shake.duration = duration;
    shake.flags = flags;
    shake.end_time = duration + now;
}

void Reset_Screen_Shake() { shake = shake_s{}; }

void Perform_Screen_Shake(vec3_t offset, float now)
{
    offset[0] = offset[1] = offset[2] = 0;
    if (now > shake.end_time)
        shake.intensity = 0;
    if (shake.intensity == 0 || !(shake.duration > 0))
        return;
    shake.intensity = (shake.end_time - now) / shake.duration * shake.intensity_start;
    int amplitude = static_cast<int>(shake.intensity);
    // one draw per axis, always in the order x, z, y
    if (shake.flags & SHAKE_X)
        offset[0] = static_cast<float>(irand(-amplitude, amplitude));
    if (shake.flags & SHAKE_Z)
        offset[2] = static_cast<float>(irand(-amplitude, amplitude));
    if (shake.flags & SHAKE_Y)
        offset[1] = static_cast<float>(irand(-amplitude, amplitude));
}
