// The menus through a recording renderer and a big-font recorder, as the
// menu tests drive them: opening pages, pressing keys, letting the fades
// finish, and reading back what a frame drew.
#pragma once

#include "client_fixture.h"
#include "draw_recorder.h"
#include "client/menu.h"

#include <filesystem>
#include <optional>
#include <thread>

namespace {

struct bigcall_s {
    int         x, y;
    std::string text;
    float       alpha;
};

std::vector<bigcall_s> &BigCalls()
{
    static std::vector<bigcall_s> calls;
    return calls;
}

// Ten virtual units a character, the selector byte included.
int FakeStrlen(const char *text) { return 10 * static_cast<int>(strlen(text)); }

std::string probe_log;
void        Probe() { probe_log += std::string(Cmd_Argv(0)) + " " + Cmd_Args() + "\n"; }

class Menus : public nvtest::ClientTest {
protected:
    void SetUp() override
    {
        ClientTest::SetUp();
        Start({"+set", "quick_menus", "2"});
        recorder.emplace();
        re.Draw_BigFont = [](int x, int y, const char *text, float alpha) {
            BigCalls().push_back({x, y, text, alpha});
        };
        re.BF_Strlen = FakeStrlen;
        BigCalls().clear();
        probe_log.clear();
    }

    void TearDown() override
    {
        if (cls.key_dest == key_menu)
            M_ForceMenuOff();
        recorder.reset();
        ClientTest::TearDown();
    }

    // Runs the transition machine until the shown page takes keys.
    void Steady()
    {
        for (int i = 0; i < 400 && cls.key_dest == key_menu && menu_state != MS_SHOWN; i++) {
            M_Draw();
            if (i > 8)  // a fade in progress: its fraction follows the clock
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Press(int key)
    {
        Key_Event(key, true, 0);
        Key_Event(key, false, 0);
        Cbuf_Execute();
        Steady();
    }

    void Open(const char *command)
    {
        Run(std::string(command) + "\n");
        Steady();
    }

    // One drawn frame's big-font calls where each text stands (the first of
    // a selected item's three draws), and the title and selected item.
    void DrawPage()
    {
        BigCalls().clear();
        recorder->Clear();
        M_Draw();
    }
    std::string Title()
    {
        DrawPage();
        for (const bigcall_s &c : BigCalls())
            if (!c.text.empty() && c.text[0] == 3)
                return c.text.substr(1);
        return "";
    }
    std::string Selected()
    {
        DrawPage();
        for (const bigcall_s &c : BigCalls())
            if (!c.text.empty() && c.text[0] == 2 && c.alpha == 1.0f)
                return c.text.substr(1);
        return "";
    }
    std::vector<bigcall_s> Items()
    {
        DrawPage();
        std::vector<bigcall_s> out;
        for (const bigcall_s &c : BigCalls())
            if (!c.text.empty() && c.text[0] == 2 && (c.alpha == 0.6f || c.alpha == 0.2f))
                out.push_back(c);
        return out;
    }

    static std::filesystem::path SlotFolder(int slot)
    {
        return std::filesystem::path(FS_Userdir()) / "save" / ("save" + std::to_string(slot));
    }

    std::optional<nvtest::DrawRecorder> recorder;
};

}  // namespace
