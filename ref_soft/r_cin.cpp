// Film playback: SMPEG decodes an MPEG-1 file on threads of its own straight
// onto the video driver's screen surface. After each frame it has shown, the
// decoder waits in the display callback until the main thread's next frame
// lets it go on, so the film advances with the client's frames. The film's
// sound is pulled from the decoder on the main thread, as much as real time
// has moved on, and handed to whoever the client named (the mixer's stream).
#include "ref_soft.h"
#include "rw_local.h"

#include "qcommon/sys.h"

#include <SDL.h>
#include <smpeg.h>

#include <atomic>
#include <vector>

namespace {

struct cinematic_s {
    SMPEG        *player = nullptr;
    SMPEG_Info    info{};
    SDL_AudioSpec audio{};
    bool          paused = false;
    // Let the decoder go on after a shown frame. A semaphore, not a mutex:
    // the decoder takes it and the main thread gives it back, and a mutex
    // may only be released by the thread holding it.
    SDL_sem          *frame_gate = nullptr;
    std::atomic<int>  frame_ready{0};
    std::atomic<int>  closing{0};
    unsigned          sound_clock = 0;  // ms up to which the sound was pulled
    cinematic_sound_f sound = nullptr;
} cin;

constexpr unsigned SOUND_LEAD_MS = 100;  // the first pull fills the mixer's stream ahead
constexpr unsigned SOUND_MAX_MS = 250;   // a stalled frame pulls no more than this

void Draw_callback(SDL_Surface *, int, int, unsigned, unsigned)
{
    cin.frame_ready = 1;
    if (!cin.closing)
        SDL_SemWait(cin.frame_gate);
}

SDL_Surface *ScreenSurface() { return RSW_videx && RSW_videx->GetSDLSurface ? RSW_videx->GetSDLSurface() : nullptr; }

// The decoder keeps time by the sound it has given out, so the sound is
// taken at the pace of the clock whether or not anyone plays it.
void PullSound()
{
    if (!cin.info.has_audio || cin.audio.freq <= 0 || cin.paused)
        return;
    unsigned now = static_cast<unsigned>(Sys_Milliseconds());
    unsigned ms = now - cin.sound_clock;
    if (ms > SOUND_MAX_MS)
        ms = SOUND_MAX_MS;
    cin.sound_clock = now;
    const int channels = cin.audio.channels ? cin.audio.channels : 1;
    const int width = (cin.audio.format & 0xFF) / 8;
    const int frames = static_cast<int>(static_cast<long long>(cin.audio.freq) * ms / 1000);
    if (frames <= 0 || width <= 0)
        return;
    std::vector<Uint8> pcm(static_cast<size_t>(frames) * channels * width);
    int                bytes = SMPEG_playAudio(cin.player, pcm.data(), static_cast<int>(pcm.size()));
    if (bytes > 0 && cin.sound)
        cin.sound(bytes / (channels * width), cin.audio.freq, width, channels, pcm.data());
}

}  // namespace

void RSW_SetCinematicSound(cinematic_sound_f sound) { cin.sound = sound; }

int RSW_Draw_Cin_Close()
{
    if (!cin.player)
        return 1;
    cin.closing = 1;
    SDL_SemPost(cin.frame_gate);  // frees a decoder that waits
    SMPEG_stop(cin.player);
    while (SMPEG_status(cin.player) == SMPEG_PLAYING)
        SDL_Delay(1);
    SMPEG_delete(cin.player);
    SDL_DestroySemaphore(cin.frame_gate);
    cin.player = nullptr;
    cin.frame_gate = nullptr;
    return 1;
}

int RSW_Draw_Cin_Init()
{
    RSW_Draw_Cin_Close();
    return 1;
}

void RSW_Draw_Cin_ClearScreen()
{
    if (SDL_Surface *screen = ScreenSurface())
        SDL_FillRect(screen, nullptr, 0);
}

int RSW_Draw_Cin_OpenFile(const char *path)
{
    SDL_Surface *screen = ScreenSurface();
    if (!path || !screen) {
        ri.VID_Printf(0, "Video susbsystem error: %s", "no screen to play on\n");
        return 0;
    }
    RSW_Draw_Cin_Close();
    cin.info = SMPEG_Info{};
    // The sound is pulled by the main thread, never played by SMPEG itself:
    // the mixer owns the sound device.
    SMPEG *player = SMPEG_new(path, &cin.info, 0);
    if (!player || SMPEG_error(player)) {
        ri.VID_Printf(0, "Video susbsystem error: %s\n", player ? SMPEG_error(player) : "out of memory");
        if (player)
            SMPEG_delete(player);
        return 0;
    }
    if (!cin.info.has_audio && !cin.info.has_video) {
        ri.VID_Printf(0, "Video susbsystem error: %s\n", "nothing to play");
        SMPEG_delete(player);
        return 0;
    }
    cin.player = player;
    if (!cin.info.has_audio)
        ri.VID_Printf(0, "Movie has no audio\n");
    if (!cin.info.has_video)
        ri.VID_Printf(0, "Movie has no video\n");

    int x, y;
    if (screen->w < 640 || screen->h < 400) {
        SMPEG_scale(player, 1);
        x = (screen->w - cin.info.width) / 2;
        y = (screen->h - cin.info.height) / 2;
    } else {
        SMPEG_scale(player, 2);
        x = (screen->w - 2 * cin.info.width) / 2;
        y = (screen->h - 2 * cin.info.height) / 2;
    }
    if (ri.Cvar_Get("nosound", "0", 0)->value)
        cin.info.has_audio = 0;
    SMPEG_enableaudio(player, cin.info.has_audio);
    cin.audio = SDL_AudioSpec{};
    if (cin.info.has_audio && SMPEG_wantedSpec(player, &cin.audio))
        SMPEG_actualSpec(player, &cin.audio);
    else
        cin.info.has_audio = 0;

    RSW_Draw_Cin_ClearScreen();
    cin.frame_gate = SDL_CreateSemaphore(1);
    cin.frame_ready = 0;
    cin.closing = 0;
    SMPEG_setdisplay(player, screen, nullptr, Draw_callback);
    SMPEG_move(player, x, y);
    cin.paused = false;
    cin.sound_clock = static_cast<unsigned>(Sys_Milliseconds()) - SOUND_LEAD_MS;
    SMPEG_play(player);
    return 1;
}

void RSW_Draw_Cin_Pause(qboolean on)
{
    if (!cin.player || (on != 0) == cin.paused)
        return;
    SMPEG_pause(cin.player);  // toggles
    cin.paused = on != 0;
    cin.sound_clock = static_cast<unsigned>(Sys_Milliseconds());
}

int RSW_Draw_Cin_NextFrame()
{
    if (!cin.player)
        return 0;
    PullSound();
    if (cin.frame_ready) {
        cin.frame_ready = 0;
        SDL_SemPost(cin.frame_gate);
    }
    return SMPEG_status(cin.player) == SMPEG_PLAYING;
}

void RSW_Draw_Cin_Shutdown() { RSW_Draw_Cin_Close(); }
