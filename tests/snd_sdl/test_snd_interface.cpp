// The engine's side of the sound module: loading it through its tables, and
// the wrappers that leave the game silent when sound is off or the module's
// table is incomplete.
#include "support/sound_fixture.h"

#include "client/client.h"

namespace {

// Goes through the engine's S_ wrappers instead of the module's SND_ functions, and looks at
// snd_export, the table filled by the module. Starting the engine chooses and loads the module; a
// null Init in the table afterwards means that none is in use. The wrappers must cope with that
// state, answering null or 0.
class SoundInterface : public nvtest::SoundTest {};

// Entries that hand back the real table with one slot emptied.
sound_export_s WithoutSlot11(sound_import_s imports)
{
    sound_export_s e = GetSfxAPI(imports);
    e.FindName = nullptr;
    return e;
}
sound_export_s WithoutSlot12(sound_import_s imports)
{
    sound_export_s e = GetSfxAPI(imports);
    e.SetEnvironmentGeom = nullptr;
    return e;
}

TEST_F(SoundInterface, WithTheNosoundPreferenceEveryCallIsSilent)
{
    // The preference takes effect while the engine starts, so the file has to exist before
    // StartEngine.
    nvtest::WriteFile(home / ".tarn/userprofile.txt", "nosound=yes\n");
    StartEngine({"+set", "developer", "1"});
    EXPECT_STREQ(Cvar_VariableString("snd_dll"), "nosound");
    EXPECT_EQ(snd_export.Init, nullptr);

    nvtest::Capture cap;
    S_Init();
    S_Update(vec3_origin, vec3_origin, vec3_origin, vec3_origin);
    EXPECT_EQ(S_RegisterSound("misc/menu1.wav"), nullptr);
    EXPECT_EQ(S_FindName("misc/menu1.wav", true), nullptr);
    EXPECT_EQ(S_StartSound(nullptr, 1, 0, nullptr, 1, 1, 0), 0);
    S_StartLocalSound("misc/menu1.wav");
    S_StopAllSounds();
    S_Shutdown();
    EXPECT_EQ(cap.Text(), "S_Init() called.\nShutting down sound.\n");
    EXPECT_FALSE(snd.started);
}

TEST_F(SoundInterface, AnEmptyModuleNameComesBackAsTheDefault)
{
    // Opened before the start, because the default is announced during it.
    nvtest::Capture cap;
    StartEngine({"+set", "snd_dll", ""});
    EXPECT_STREQ(Cvar_VariableString("snd_dll"), "snd_sdl.so");
    EXPECT_NE(cap.Text().find("Setting default sound support \"snd_sdl.so\"\n"), std::string::npos);
    EXPECT_NE(snd_export.Init, nullptr);
}

TEST_F(SoundInterface, AnIncompleteTableIsPurgedButTheOptionalSlotsMayBeEmpty)
{
    StartEngine();
    struct row_s {
        const char *what;
        sound_export_s (*entry)(sound_import_s);
        bool kept;
    };
    // The full table comes first and the purged one last, so the last row has a loaded table to
    // lose.
    const row_s rows[] = {
        {"the whole table", GetSfxAPI, true},
        {"slot 12 empty", WithoutSlot12, true},
        {"slot 11 empty", WithoutSlot11, false},
    };
    for (const row_s &r : rows) {
        SCOPED_TRACE(r.what);
        nvtest::Capture cap;
        SND_LoadEntry(r.entry);
        EXPECT_EQ(snd_export.Init != nullptr, r.kept);
        EXPECT_EQ(cap.Text().find("Sound subsystem setup incomplete, purged\n") != std::string::npos, !r.kept);
        // The wrappers stay safe either way.
        S_A3D_ExportRenderGeom(nullptr);
        // The name is unknown and may not be created, so null is right for the kept tables as well
        // as the purged one.
        EXPECT_EQ(S_FindName("x.wav", false), nullptr);
    }
}

TEST_F(SoundInterface, TheWrappersReachTheModule)
{
    StartMixer();
    AddSound("second.wav", nvtest::MonoWav(22050, 16, std::vector<int>(22050, 100)));
    // Inside the pass the sound is just named; its samples load when the pass ends.
    S_BeginRegistration();
    sfx_s *s = S_RegisterSound("second.wav");
    S_EndRegistration();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(S_FindName("second.wav", false), s);
    EXPECT_EQ(S_StartSound(nullptr, 1, 1, s, 1, 1, 0), 1000) << "attenuation goes over as a whole number";
    EXPECT_EQ(snd.pendingplays.next->attenuation, 1.0f);

    // The update carries the client's loading plaque: the raw ring empties.
    snd.rawend = 999;
    // With rawend marked by a non-zero value, a 0 afterwards proves that the flag reached the
    // module.
    cls.disable_screen = 1;
    S_Update(vec3_origin, vec3_origin, vec3_origin, vec3_origin);
    EXPECT_EQ(snd.rawend, 0);
}

TEST_F(SoundInterface, WithS_initsoundZeroTheMixerStaysStopped)
{
    StartEngine({"+set", "s_initsound", "0"});
    nvtest::Capture cap;
    S_Init();
    // Init runs to its last message, yet started stays false and registration answers null.
    EXPECT_EQ(cap.Text(), "\nInitializing SDL sound\nnot initializing.\nSDL sound initialized\n");
    EXPECT_FALSE(snd.started);
    EXPECT_EQ(S_RegisterSound("misc/menu1.wav"), nullptr);
}

}  // namespace
