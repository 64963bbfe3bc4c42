// The chat-ignore list by slot and name, kept by the slot until its player
// leaves, and the inventory from its message and from a frame's changes.
#include "client_fixture.h"
#include "client/cl_hud.h"

using nvtest::ClientTest;
using ChatIgnore = nvtest::ClientTest;
using nvtest::HostileTest;
using ChatIgnoreHostile = nvtest::HostileTest;
using nvtest::Message;

namespace {

// An empty text is how these tests tell the client that the player in the slot has left.
Message PlayerSkin(int slot, const std::string &text)
{
    Message m;
    m.Byte(svc_configstring).Short(CS_PLAYERSKINS + slot).String(text);
    return m;
}

Message NamePrint(int slot, const std::string &text)
{
    Message m;
    m.Byte(svc_nameprint).Byte(slot).Byte(0).String(text);
    return m;
}

// A player in the slot as the parser would leave it.
void Seat(int slot, const char *name)
{
    // The two writes stand for one player: the configstring says the slot is taken, and the
    // clientinfo name is the one commands look up and print. Nothing goes through the parser here,
    // so seating a player does not touch the ignore list.
    Q_strncpyz(cl.configstrings[CS_PLAYERSKINS + slot], va("%s\\male/Aldwin", name), MAX_CONFIGSTRING_CHARS);
    Q_strncpyz(cl.clientinfo[slot].name, name, sizeof(cl.clientinfo[slot].name));
}

}  // namespace

TEST_F(ChatIgnore, IgnoreFindsItsPlayerBySlotOrName)
{
    struct ignore_case_s {
        const char *what;
        const char *command;
        const char *printed;
        int         ignored_slot;  // -1: nothing changes
    };
    // The number with twenty digits fits no int, so only the start of its message is compared.
    // With 32 as the first bad slot, 31 is the last good one.
    const ignore_case_s cases[] = {
        {"a slot past the last", "ignore 32\n", "Bad client slot: 32\n", -1},
        {"a slot far past the last", "ignore 99999999999999999999\n", "Bad client slot: ", -1},
        {"an empty slot", "ignore 5\n", "Client 5 is not active\n", -1},
        {"a name nobody has", "ignore Nobody\n", "Userid Nobody is not on the server\n", -1},
        {"a shared name takes the higher slot", "ignore bob\n", "Client 9 named Bob is now ignored\n", 9},
        {"a name starting with a digit is a slot", "ignore 7up\n", "Client 7 named Seven is now ignored\n", 7},
        {"no word", "ignore\n", "ignore <client name> or <client id number>\n", -1},
        {"two words", "unignore a b\n", "ignore <client name> or <client id number>\n", -1},
    };
    Start();
    for (const ignore_case_s &c : cases) {
        SCOPED_TRACE(c.what);
        // The seats are the same for each case, but an ignored slot would carry over, so the list
        // is emptied before the command runs.
        CL_clear_ignore_array();
        Seat(2, "Bob");
        Seat(9, "Bob");
        Seat(7, "Seven");
        std::string out = Run(c.command);
        EXPECT_NE(out.find(c.printed), std::string::npos) << out;
        // Looking at all slots catches a command that marks the wrong one as well as the right
        // one. For -1 the comparison is false for each i, so no slot may be ignored.
        for (int i = 0; i < MAX_CLIENTS; i++)
            EXPECT_EQ(CL_IsIgnored(i), i == c.ignored_slot) << "slot " << i;
    }
    // The last case cleared the list and ignored nobody, so slot 7 is not ignored at this point.
    // The command confirms all the same, since it asks only for a player in the slot.
    EXPECT_NE(Run("unignore 7\n").find("Client 7 named Seven is now free to message you\n"), std::string::npos);
}

TEST_F(ChatIgnore, ListingForgetsSlotsWhosePlayerLeftAndDisconnectForgetsAll)
{
    Start();
    Seat(3, "Ann");
    Seat(4, "Ben");
    Run("ignore Ann\nignore Ben\n");
    EXPECT_EQ(Run("listignore\n"), "Client id 3 named Ann is ignored.\nClient id 4 named Ben is ignored.\n");

    // Only the configstring is emptied and the name in clientinfo stays "Ben", so the listing has
    // to judge by the configstring.
    cl.configstrings[CS_PLAYERSKINS + 4][0] = 0;  // Ben left without the client seeing it
    EXPECT_EQ(Run("listignore\n"), "Client id 3 named Ann is ignored.\n");
    EXPECT_FALSE(CL_IsIgnored(4));

    cl.configstrings[CS_PLAYERSKINS + 3][0] = 0;
    EXPECT_EQ(Run("listignore\n"), "No one is Ignored\n");

    Seat(3, "Ann");
    Run("ignore 3\n");
    // No server was joined in this test, so the state is set by hand to give CL_Disconnect a
    // connection to end. It may leave by throwing abortframe_s, which is swallowed so that the
    // checks below still run.
    cls.state = ca_connected;
    try {
        CL_Disconnect();
    } catch (const abortframe_s &) {
    }
    for (int i = 0; i < MAX_CLIENTS; i++)
        EXPECT_FALSE(CL_IsIgnored(i)) << "slot " << i;
}

TEST_F(ChatIgnoreHostile, AnIgnoredSlotIsFreedWhenItsPlayerLeaves)
{
    Connect();
    Deliver(Message::ServerData());
    cl.refresh_prepared = true;  // client infos are loaded, so names are known
    Deliver(PlayerSkin(3, "Bob\\male/Aldwin"));
    ASSERT_STREQ(cl.clientinfo[3].name, "Bob");
    EXPECT_NE(Run("ignore Bob\n").find("is now ignored"), std::string::npos);

    EXPECT_EQ(Deliver(NamePrint(3, "hello\n")).find("hello"), std::string::npos) << "ignored chat is dropped";
    // The name stays and only the skin part changes, so the configstring differs while the player
    // is the same. Freeing the slot on just any change would let the ignored player speak again.
    Deliver(PlayerSkin(3, "Bob\\male/Aldwin2"));
    EXPECT_EQ(Deliver(NamePrint(3, "still here\n")).find("still here"), std::string::npos)
        << "a new skin is the same player";

    // The leaving and the arrival are two messages for the same slot. The empty string has to free
    // slot 3, or Carol would inherit the ignore meant for Bob.
    Deliver(PlayerSkin(3, ""));
    Deliver(PlayerSkin(3, "Carol\\male/Aldwin"));
    std::string out = Deliver(NamePrint(3, "hi there\n"));
    EXPECT_NE(out.find("Carol : hi there"), std::string::npos) << "the slot's new player speaks: " << out;
    // A message the parser rejects would have ended the connection, so this shows that the whole
    // sequence was accepted.
    EXPECT_EQ(cls.state, ca_connected);
}

TEST_F(ChatIgnoreHostile, TheInventoryMessageSetsEveryCount)
{
    Connect();
    Deliver(Message::ServerData());
    Message m;
    m.Byte(svc_inventory);
    // The counts run from below zero to beyond a byte: item 0 gets -100, item 34 gets 2 and item
    // 119 gets 257. Reading them unsigned or as bytes would fail.
    for (int i = 0; i < MAX_ITEMS; i++)
        m.Short(i * 3 - 100);
    Deliver(m);
    for (int i = 0; i < MAX_ITEMS; i++)
        ASSERT_EQ(cl.inventory[i], i * 3 - 100) << "item " << i;

    // Ten counts are far fewer than MAX_ITEMS, so the parser runs off the end of the message and
    // must drop the connection.
    Message cut;
    cut.Byte(svc_inventory);
    for (int i = 0; i < 10; i++)
        cut.Short(7);
    std::string out = Deliver(cut);
    EXPECT_NE(out.find("Bad server message"), std::string::npos) << out;
    // Item 0 held -100 from the full message, and the cut one offered 7, so 0 can come from
    // neither.
    EXPECT_EQ(cl.inventory[0], 0) << "the drop clears the client state";
}

TEST_F(ChatIgnore, AFramesInventoryChangesSetExactlyTheirItems)
{
    Start();
    // None of the new values is 1, so an item that differs from 1 afterwards was written by the
    // update.
    for (int i = 0; i < MAX_ITEMS; i++)
        cl.inventory[i] = 1;
    playerstate_s ps{};
    ps.inventory_change_count = 3;
    // Indices 0 and 255 are the ends of a byte, and so are the values 0 and 255. A signed reading
    // would turn 255 into -1.
    const int index[] = {0, 200, 255}, value[] = {9, 0, 255};
    for (int i = 0; i < 3; i++) {
        ps.inventory_change_index[i] = static_cast<byte>(index[i]);
        ps.inventory_change_value[i] = static_cast<byte>(value[i]);
    }
    ps.inventory_change_index[3] = 50;  // past the count: not a change
    ps.inventory_change_value[3] = 77;
    CL_UpdateInventory(ps);
    int changed = 0;
    for (int i = 0; i < MAX_ITEMS; i++)
        changed += cl.inventory[i] != 1;
    // Applying the entry past the count would make this 4, with item 50 at 77.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(cl.inventory[0], 9);
    EXPECT_EQ(cl.inventory[200], 0);
    EXPECT_EQ(cl.inventory[255], 255);
}
