// Film playback: SMPEG decodes an MPEG-1 file on threads of its own straight
// onto the video driver's screen surface. After each frame it has shown, the
// decoder waits in the display callback until the main thread's next frame
// lets it go on, so the film advances with the client's frames. The film's
// sound is pulled from the decoder on the main thread, as much as real time
// has moved on, and handed to whoever the client named (the mixer's stream).
// A film reaches the library only after the film check has walked it.
#include "ref_soft.h"
#include "rw_local.h"

#include "qcommon/sys.h"

#include <SDL.h>
#include <smpeg.h>

#include <atomic>
#include <cstdio>
#include <string>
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

constexpr long MAX_FILM_BYTES = 256L << 20;

// The whole film file, or why it cannot be read.
const char *ReadFilm(const char *path, std::vector<uint8_t> &out)
{
    FILE *f = fopen(path, "rb");
    if (!f)
        return "can't open the file";
    const char *why = nullptr;
    long        size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    if (size < 0 || fseek(f, 0, SEEK_SET) != 0)
        why = "can't read the file";
    else if (size > MAX_FILM_BYTES)
        why = "the file is too large";
    else {
        out.resize(static_cast<size_t>(size));
        if (fread(out.data(), 1, out.size(), f) != out.size())
            why = "can't read the file";
    }
    fclose(f);
    return why;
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
    // The library is given the bytes that were checked, not the path: the
    // file is read once.
    std::vector<uint8_t> film;
    const char          *why = ReadFilm(path, film);
    if (!why && !RSW_CheckFilm(film, &why) && !why)
        why = "damaged film";
    if (why) {
        ri.VID_Printf(0, "Video susbsystem error: %s\n", why);
        return 0;
    }
    cin.info = SMPEG_Info{};
    // The sound is pulled by the main thread, never played by SMPEG itself:
    // the mixer owns the sound device.
    SMPEG *player = SMPEG_new_data(film.data(), static_cast<int>(film.size()), &cin.info, 0);
    film = {};
    if (!player) {
        ri.VID_Printf(0, "Video susbsystem error: %s\n", "out of memory");
        return 0;
    }
    // The library's error text is taken once: asking again may find it cleared.
    if (const char *error = SMPEG_error(player)) {
        std::string reason = *error ? error : "the MPEG library refused the film";
        ri.VID_Printf(0, "Video susbsystem error: %s\n", reason.c_str());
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
