// Console variables: creation, protection, latching, flags and info strings.
#include "support/engine_fixture.h"

#include <fstream>
#include <sstream>

using nvtest::Capture;

namespace {

class CvarTest : public nvtest::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        StartEngine();
    }
};

TEST_F(CvarTest, GetKeepsStringAndAddsFlags)
{
    // The first call creates the variable and marks it modified. A second call with the same name
    // returns the same object, keeps its string and only adds flags.
    cvar_s *v = Cvar_Get("zz_a", "1", 0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->modified, 1);
    EXPECT_EQ(Cvar_Get("zz_a", "2", CVAR_ARCHIVE), v);
    EXPECT_STREQ(v->string, "1");
    EXPECT_EQ(v->flags, CVAR_ARCHIVE);
    // With no default value the call is a mere lookup and creates nothing.
    EXPECT_EQ(Cvar_Get("zz_missing", nullptr, 0), nullptr);

    Capture cap;
    // A semicolon is not allowed in the name of a variable that goes into an info string, so
    // nothing is created.
    EXPECT_EQ(Cvar_Get("bad;name", "1", CVAR_USERINFO), nullptr);
    EXPECT_EQ(cap.Text(), "invalid info cvar name\n");

    // names compare with case
    EXPECT_NE(Cvar_Get("ZZ_A", "x", 0), v);
}

TEST_F(CvarTest, WriteProtectionHoldsAgainstEveryConsoleForm)
{
    // The forms cover set, the bare variable name, and set with either flag letter. The last two
    // matter because a flag letter replaces a variable's flags, which could take the protection
    // away.
    const char *forms[] = {
        "set dedicated 0\n",
        "dedicated 0\n",
        "set dedicated 0 u\n",
        "set dedicated 0 s\n",
    };
    for (const char *f : forms) {
        EXPECT_EQ(Run(f), "dedicated is write protected.\n") << f;
        EXPECT_STREQ(Cvar_VariableString("dedicated"), "1");
        EXPECT_TRUE(Cvar_FindVar("dedicated")->flags & CVAR_NOSET) << f;
    }
    // Code inside the engine can still change a protected variable through this call.
    Cvar_ForceSet("dedicated", "0");
    EXPECT_STREQ(Cvar_VariableString("dedicated"), "0");
}

TEST_F(CvarTest, SetCommandForms)
{
    EXPECT_EQ(Run("set\n"), "usage: set <variable> <value> [u / s]\n");
    EXPECT_EQ(Run("set a b c d e\n"), "usage: set <variable> <value> [u / s]\n");
    // The last word has to be one of the two letters, and any other is refused before the value is
    // set.
    EXPECT_EQ(Run("set zz_f 1 x\n"), "flags can only be 'u' or 's'\n");

    Cvar_Get("zz_arch", "0", CVAR_ARCHIVE);
    Run("set zz_arch 5 u\n");
    cvar_s *v = Cvar_FindVar("zz_arch");
    EXPECT_EQ(v->flags, CVAR_USERINFO);  // the archive flag is replaced
    EXPECT_STREQ(v->string, "5");
    // Cleared so that the mark seen next can come only from the following change.
    userinfo_modified = false;
    Run("set zz_arch 4 u\n");  // now a user-info variable: its change is noted
    EXPECT_TRUE(userinfo_modified);

    // A variable's name alone prints its value, and the name with a word after it sets it.
    EXPECT_EQ(Run("zz_arch\n"), "\"zz_arch\" is \"4\"\n");
    Run("zz_arch 6\n");
    EXPECT_STREQ(v->string, "6");
}

TEST_F(CvarTest, LatchedVariables)
{
    cvar_s *v = Cvar_Get("zz_latch", "1", CVAR_LATCH);
    v->modified = false;

    // no server running: changes at once, without the modified flag
    Cvar_Set("zz_latch", "2");
    EXPECT_STREQ(v->string, "2");
    EXPECT_FALSE(v->modified);

    // A state other than zero counts as a running server, and from here on changes to the variable
    // are held back.
    Com_SetServerState(1);
    {
        Capture cap;
        Cvar_Set("zz_latch", "3");
        EXPECT_EQ(cap.Text(), "zz_latch will be changed for next game.\n");
        // The running game keeps the old value while the new one waits beside it.
        EXPECT_STREQ(v->string, "2");
        EXPECT_STREQ(v->latched_string, "3");
    }
    {
        Capture cap;
        Cvar_Set("zz_latch", "3");  // the same latched value: nothing
        EXPECT_EQ(cap.Text(), "");
    }
    // The waiting value takes effect here. The number must follow the string, and the waiting copy
    // is gone afterwards.
    Cvar_GetLatchedVars();
    EXPECT_STREQ(v->string, "3");
    EXPECT_EQ(v->latched_string, nullptr);
    EXPECT_EQ(v->value, 3);
    {
        Capture cap;
        Cvar_Set("zz_latch", "3");  // its current string: nothing
        EXPECT_EQ(cap.Text(), "");
    }
    // Back to no server, so that the state set above does not outlast this test.
    Com_SetServerState(0);
}

TEST_F(CvarTest, SetValueText)
{
    struct Case {
        float       value;
        const char *text;
    };
    // Whole numbers are written without a fraction and others with six decimals.
    const Case cases[] = {{3.0f, "3"}, {0.5f, "0.500000"}, {-2.0f, "-2"}, {0.0f, "0"}};
    for (const auto &c : cases) {
        Cvar_SetValue("zz_num", c.value);
        EXPECT_STREQ(Cvar_VariableString("zz_num"), c.text);
    }
    // An unknown name reads as 0 and as an empty string, so callers need no lookup first.
    EXPECT_EQ(Cvar_VariableValue("zz_none"), 0);
    EXPECT_STREQ(Cvar_VariableString("zz_none"), "");
    Cvar_Set("zz_num", "abc");
    EXPECT_EQ(Cvar_VariableValue("zz_num"), 0);
}

TEST_F(CvarTest, InfoStrings)
{
    Cvar_Get("name", "player", CVAR_USERINFO);
    Cvar_Get("skin", "male/a", CVAR_USERINFO);
    Cvar_Get("zz_hostname", "box", CVAR_SERVERINFO);
    std::string user = Cvar_Userinfo();
    EXPECT_EQ(Info_ValueForKey(user.c_str(), "name"), std::string("player"));
    // A server variable must not leak into the user string, and a key that is absent gives an
    // empty value.
    EXPECT_EQ(Info_ValueForKey(user.c_str(), "zz_hostname"), std::string(""));
    std::string server = Cvar_Serverinfo();
    EXPECT_EQ(Info_ValueForKey(server.c_str(), "zz_hostname"), std::string("box"));
    EXPECT_NE(server.find("version"), std::string::npos);
}

TEST_F(CvarTest, ListingAndArchive)
{
    Cvar_Get("zz_list", "v", CVAR_ARCHIVE | CVAR_LATCH);
    std::string out = Run("cvarlist\n");
    // The four columns in front of the name are archive, user info, server info, and protection,
    // where L is latched and - is write protected. This variable is archived and latched, so the
    // two in the middle stay blank.
    EXPECT_NE(out.find("*  L \"zz_list\"  \"v\"\n"), std::string::npos);
    EXPECT_NE(out.find("  S- \"version\""), std::string::npos);
    EXPECT_NE(out.find(" cvars\n"), std::string::npos);

    auto path = home / "vars.cfg";
    Cvar_WriteVariables(path.c_str());
    std::ifstream     in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // Only archived variables are written, as set commands that can be run again. That is why
    // "dedicated" must not appear.
    EXPECT_NE(ss.str().find("set zz_list \"v\"\n"), std::string::npos);
    EXPECT_NE(ss.str().find("set allow_download \"1\"\n"), std::string::npos);
    EXPECT_EQ(ss.str().find("dedicated"), std::string::npos);
}

TEST_F(CvarTest, Completion)
{
    Cvar_Get("zzc_one", "1", 0);
    Cvar_Get("zzc_two", "1", 0);
    EXPECT_EQ(Cvar_CompleteVariable(""), nullptr);
    // The variable created last is found first. The next search goes on behind the name given,
    // reaches the older one and then ends with null.
    EXPECT_STREQ(Cvar_CompleteVariable("zzc"), "zzc_two");
    EXPECT_STREQ(Cvar_CompleteVariableNext("zzc", "zzc_two"), "zzc_one");
    EXPECT_EQ(Cvar_CompleteVariableNext("zzc", "zzc_one"), nullptr);
    // The arguments are minimum, maximum and then the value.
    EXPECT_EQ(ClampCvar(0, 1, 5), 1);
    EXPECT_EQ(ClampCvar(0, 1, -5), 0);
}

TEST_F(CvarTest, TheUserFolderCannotBeChangedOnceRunning)
{
    std::string before = FS_Userdir();
    const char *forms[] = {
        "set userdir /tmp/elsewhere\n",
        "userdir /tmp/elsewhere\n",
        "set userdir /tmp/elsewhere s\n",
        "set userdir /tmp/elsewhere u\n",
    };
    for (const char *f : forms) {
        SCOPED_TRACE(f);
        EXPECT_EQ(Run(f), "userdir is write protected.\n");
        // Applies anything that was latched, so a refused value that had been stored for later
        // would show up now.
        Cvar_GetLatchedVars();  // as a level change does
        EXPECT_EQ(FS_Userdir(), before);
    }
    // An exact comparison, so the user info or server info flag asked for by the last two forms
    // must not have been added either.
    EXPECT_EQ(Cvar_FindVar("userdir")->flags, CVAR_NOSET);
}

// Each test starts the engine itself, because the command line or the preferences file has to be
// prepared first.
class CvarPrefTest : public nvtest::EngineTest {};

TEST_F(CvarPrefTest, TheUserFolderComesFromTheCommandLineAndStaysPrivate)
{
    std::string chosen = (home / "chosen").string();
    // The trailing s asks for the server info flag. The folder is accepted but the flag is not,
    // since it would send a local path to others in the server string.
    StartEngine({"+set", "userdir", chosen, "s"});
    EXPECT_EQ(FS_Userdir(), chosen);
    EXPECT_EQ(Cvar_FindVar("userdir")->flags, CVAR_NOSET);
    EXPECT_EQ(std::string(Cvar_Serverinfo()).find("userdir"), std::string::npos);
}

TEST_F(CvarPrefTest, NosoundPreferenceWins)
{
    // The file has to exist before the engine starts. Leading blanks, blanks around the equals
    // sign, mixed case and both "yes" and "on" must be understood.
    nvtest::WriteFile(home / ".tarn/userprofile.txt", "  NoSound = yes\nnocdrom=on\n");
    StartEngine();
    // The default "0" is ignored because the variable already exists, so "1" shows the preference
    // was applied. The single nocdrom line sets both of the CD variables checked next.
    EXPECT_STREQ(Cvar_Get("nosound", "0", 0)->string, "1");
    EXPECT_STREQ(Cvar_Get("cd_nocd", "0", 0)->string, "1");
    EXPECT_STREQ(Cvar_Get("nocdaudio", "0", 0)->string, "1");
}

}  // namespace
