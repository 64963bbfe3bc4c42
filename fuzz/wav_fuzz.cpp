// Sound files against the loader and the mixer: each input is written as a
// sound of the game data, registered, and played twice over, once looped,
// so that the mixer walks whatever sample count, width and loop points the
// loader accepted. A damaged file is refused with a message.
#include "client/sound.h"
#include "qcommon/qcommon.h"
#include "snd_sdl/snd_local.h"
#include "support/startup.h"
#include "tools/forge/forge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string sound_path;
char        redirect_buffer[8192];

void Discard(int, char *) {}

void StartOnce()
{
    static bool started;
    if (started)
        return;
    started = true;
    std::string temp = nvtest::TempFolder("wav-fuzz");
    if (temp.empty())
        abort();
    nvtest::UsePrivateFolders(temp + "/home", temp + "/data");
    std::filesystem::create_directories(temp + "/data/base/sound/fuzz");
    sound_path = temp + "/data/base/sound/fuzz/input.wav";
    nvtest::StartProgram({"wav_fuzz", "+set", "dedicated", "1", "+set", "ip", "127.0.0.1", "+set", "port", "0", "+set",
                          "gamespyport", "0", "+set", "hideconprint", "1"});
    nvtest::StartMemoryMixer(1);
    Cvar_SetValue("s_volume", 1);
    SND_InitScaletable();
    snd_cls.state = SND_CA_ACTIVE;
}

void Mix(int blocks)
{
    static const vec3_t forward = {1, 0, 0}, right = {0, -1, 0}, up = {0, 0, 1};
    byte                block[4 * 512];
    for (int i = 0; i < blocks; i++) {
        SND_Update(vec3_origin, forward, right, up);
        SND_AudioCallback(nullptr, block, sizeof(block));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    StartOnce();
    if (!forge::WriteFile(sound_path, forge::Bytes(data, data + size)))
        abort();
    Com_BeginRedirect(1, redirect_buffer, sizeof(redirect_buffer), Discard);
    try {
        sfx_s *s = SND_RegisterSound("fuzz/input.wav");
        if (s && s->cache) {
            const vec3_t at = {40, 30, 0};
            SND_StartSound(at, 0, 1, s, 1, 1, 0);
            SND_StartSound(nullptr, 1, 2, s, 0.5f, 0, 0.01f);
            Mix(6);
        }
    } catch (const abortframe_s &) {
        // a drop error ends the load, as it ends the engine frame
    }
    Com_EndRedirect();
    SND_FreeSounds();
    return 0;
}

#ifndef NV_FUZZER
#include "replay.h"

int main(int argc, char **argv)
{
    return nvfuzz::ReplayMain(
        "wav_fuzz", argc, argv, [] { return nvfuzz::PackSeeds({".wav"}, 12); }, 30);
}
#endif
