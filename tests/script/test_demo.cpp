// The demo scene script as the game finds it in the demo data: loaded from
// the pack, started by two uses and stepped by the game frames to its end.
#include "script_fixture.h"

#include <cmath>

namespace {

using nvtest::Capture;
using nvtest::Record;

class DemoScriptTest : public nvtest::GameTest {};

TEST_F(DemoScriptTest, TheDemoSceneRunsToItsEnd)
{
    UseDemoData();
    StartGame();
    Capture  cap;
    CScript *s = new CScript("ds/demo.os", G_Entity(0));
    Scripts.push_back(s);
    s->SetParameter("3");
    s->SetParameter("door");
    ASSERT_EQ(s->GetRunState(), SCRIPT_READY);

    s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
    RunUntil(level.time + 0.1f);
    EXPECT_EQ(s->GetRunState(), SCRIPT_WAITING_TIME);
    RunUntil(level.time + 2.0f);  // three beats of half a second
    ASSERT_EQ(s->GetRunState(), SCRIPT_READY) << cap.Text();
    EXPECT_TRUE(Record().errors.empty());

    s->AddEvent(new ExecuteEvent(level.time, nullptr, nullptr));
    RunUntil(level.time + 0.1f);
    EXPECT_EQ(s->GetRunState(), SCRIPT_FINISHED);
    EXPECT_TRUE(Record().errors.empty());

    std::string text = cap.Text();
    EXPECT_NE(text.find("the scene begins\n"), std::string::npos) << text;
    EXPECT_NE(text.find("the scene ends\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("the marker is lost"), std::string::npos) << text;
    EXPECT_NE(text.find("   Current Time: "), std::string::npos) << text;
    EXPECT_NE(text.find("      Float Value: -2\n"), std::string::npos) << text;  // the angle

    edict_s *marker = G_Find(nullptr, FOFS(targetname), "marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->classname, "path_corner");
    EXPECT_EQ(marker->entstate.origin[0], 112.0f);
    EXPECT_EQ(marker->entstate.origin[2], 24.0f);
    ASSERT_NE(FindGlobal("scenes"), nullptr);
    EXPECT_EQ(FindGlobal("scenes")->GetIntValue(), 1);
}

}  // namespace
