// Client entities: their directions, their lists and removal by id, their
// first think, their messages and their lights.
#include "support/fx_fixture.h"

#include <climits>

using nvtest::FxTest;
using FxEntities = nvtest::FxTest;

// The up vector comes from ClientEntity_new alone: a vertical direction gets (1,0,0), since a
// world up of (0,0,1) would be parallel to it, and a level direction gets (0,0,1).
TEST_F(FxEntities, ANewEntityTakesItsUpVectorFromItsDirection)
{
    struct Case {
        const char *what;
        bool        has_dir;
        vec3_t      dir;
        vec3_t      want_dir, want_up;
    } cases[] = {
        {"straight up", true, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}},
        {"level", true, {1, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {"none", false, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // In the "none" row has_dir is false, so nullptr is passed and the row's own dir is not
        // used; the expected (1,0,0) is the constructor's default.
        client_entity_s *e = ClientEntity_new(1, 0, vec3_origin, c.has_dir ? c.dir : nullptr, 50);
        for (int i = 0; i < 3; i++) {
            EXPECT_FLOAT_EQ(e->direction[i], c.want_dir[i]);
            EXPECT_FLOAT_EQ(e->up[i], c.want_up[i]);
        }
        EXPECT_TRUE(e->flags & CEF_CULLED);
        // The last argument is an interval in milliseconds, while next_think_time holds an
        // absolute time: the interval plus cl.time.
        EXPECT_EQ(e->next_think_time, cl.time + 50);
        // The entity joined no list, so no list removal would free it and the test deletes it by
        // hand.
        ClientEntity_delete(e, nullptr);
    }
}

TEST_F(FxEntities, RemovalByIdTakesNeighboursAndIdZeroTakesAll)
{
    clentity_s &owner = cl_entities[12];
    // The two entities with id 5 end up next to each other, so the removal has to step on
    // correctly from a link it has just unlinked. Counts go from 4 to 2 to an empty list.
    for (int type : {4, 5, 5, 6})
        AddEffect(&owner, ClientEntity_new(type, 0, vec3_origin, nullptr, 100));
    RemoveEffectTypeList(&owner.effects, 99, &owner);
    EXPECT_EQ(CountEffects(owner.effects), 4) << "an id nobody carries removes nothing";
    RemoveEffectTypeList(&owner.effects, 5, &owner);
    EXPECT_EQ(CountEffects(owner.effects), 2);
    RemoveEffectTypeList(&owner.effects, 0, &owner);
    EXPECT_EQ(owner.effects, nullptr);
    fxe.RemoveClientEffects(&owner);  // nothing left: nothing happens
}

TEST_F(FxEntities, AnEntityWithoutAnUpdateIsRemovedAtItsFirstThink)
{
    AddEffect(nullptr, ClientEntity_new(1, 0, vec3_origin, nullptr, 100));
    // The first think is due at cl.time + 100. After 99 ms the entity still waits; one more
    // millisecond makes the times equal, and equality already counts as due.
    cl.time += 99;
    fxe.UpdateEffects();
    EXPECT_EQ(CountEffects(clientEnts), 1);
    cl.time += 1;
    fxe.UpdateEffects();
    EXPECT_EQ(clientEnts, nullptr);
}

namespace {
int  collisions;
void CountCollision(client_entity_s *, ce_message_s *msg)
{
    trace_s *t = nullptr;
    // CE_ParseMsgParms returns how many values it read, so a 1 together with a non-null pointer
    // shows that the trace came through the queue.
    if (msg->id == MSG_COLLISION && CE_ParseMsgParms(msg, "g", &t) == 1 && t)
        collisions++;
}
int KeepAlive(client_entity_s *, clentity_s *) { return 1; }
int RemoveNow(client_entity_s *, clentity_s *) { return 0; }
}  // namespace

TEST_F(FxEntities, MessagesReachTheHandlerOnceAndNeedAHandlerToBeQueued)
{
    client_entity_s *e = ClientEntity_new(1, 0, vec3_origin, nullptr, 100);
    trace_s          t{};
    // The handler is checked when the message is posted, not when it is delivered. That is why
    // msg_handler is set only after this first post and before the second one.
    CE_QPostMessage(e, MSG_COLLISION, "g", &t);
    EXPECT_TRUE(SLList_IsEmpty(&e->msg_queue)) << "no handler: nothing is allocated";
    e->msg_handler = CountCollision;
    e->update = KeepAlive;
    CE_QPostMessage(e, MSG_COLLISION, "g", &t);
    AddEffect(nullptr, e);
    collisions = 0;
    // The first update delivers the queued message and the second finds nothing left. KeepAlive
    // returns 1, so the entity survives for that second pass.
    fxe.UpdateEffects();
    fxe.UpdateEffects();
    EXPECT_EQ(collisions, 1);
}

namespace {
// Starts at -1 so that the expected 0 proves that the parser wrote a value and did not merely
// leave the variable alone.
int  read_as_number = -1;
void ReadAsNumber(client_entity_s *, ce_message_s *msg) { CE_ParseMsgParms(msg, "i", &read_as_number); }
}  // namespace

TEST_F(FxEntities, AMessageReadWithLettersOfAnotherKindGivesZeroAndSaysSo)
{
    Cvar_Set("developer", "1");
    client_entity_s *e = ClientEntity_new(1, 0, vec3_origin, nullptr, 100);
    e->msg_handler = ReadAsNumber;
    e->update = KeepAlive;
    trace_s t{};
    CE_QPostMessage(e, MSG_COLLISION, "g", &t);
    AddEffect(nullptr, e);
    // Capturing starts here because the letters are compared when the handler reads the message
    // during the update, not when it is posted.
    nvtest::Capture cap;
    fxe.UpdateEffects();
    EXPECT_EQ(read_as_number, 0) << "a pointer is never handed over as a number";
    EXPECT_NE(cap.Text().find("holds \"g\", read as \"i\""), std::string::npos) << cap.Text();
}

// AddEffect puts a new entity at the head, so drop runs first and is unlinked while the list is
// being walked. The walk must already hold the link to keep, or keep would miss its update. An
// interval of 0 makes both due at once.
TEST_F(FxEntities, AnUpdateThatRemovesItsEntityLeavesTheNextOneUpdated)
{
    client_entity_s *keep = ClientEntity_new(1, 0, vec3_origin, nullptr, 0);
    client_entity_s *drop = ClientEntity_new(2, 0, vec3_origin, nullptr, 0);
    keep->update = KeepAlive;
    drop->update = RemoveNow;
    keep->velocity[0] = 10;
    AddEffect(nullptr, keep);
    AddEffect(nullptr, drop);  // first in the list
    fxe.UpdateEffects();
    ASSERT_EQ(clientEnts, keep);
    EXPECT_EQ(keep->next, nullptr);
    // The move shows that keep was updated: speed 10 over a tenth of a second gives 1.
    EXPECT_FLOAT_EQ(keep->r.origin[0], 1.0f);
}

TEST_F(FxEntities, ClearEmptiesEveryListAndSetsTheDecalRingFromTheDetail)
{
    AddEffect(nullptr, ClientEntity_new(1, 0, vec3_origin, nullptr, 100));
    AddEffect(&cl_entities[4], ClientEntity_new(1, 0, vec3_origin, nullptr, 100));
    struct Case {
        const char *detail;
        // The ring grows in steps, not in proportion to the detail: 1 gives 50, while 1.5 already
        // gives the same 70 as 2.
        int         ring;
    } cases[] = {{"0", 30}, {"1", 50}, {"1.5", 70}, {"2", 70}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.detail);
        Cvar_Set("r_detail", c.detail);
        // Clear reads r_detail when it sizes the ring, so the variable has to be set before this
        // call.
        fxe.Clear();
        EXPECT_EQ(FX_DecalRingSize(), c.ring);
    }
    EXPECT_EQ(clientEnts, nullptr);
    EXPECT_EQ(cl_entities[4].effects, nullptr);
}

TEST_F(FxEntities, TheLibraryReportsItsVersionAndRegistersItsVariables)
{
    EXPECT_EQ(fxe.api_version, 3);
    EXPECT_STREQ(fxe.client_string, "Nightveil v1.06");
    for (const char *name : {"r_farclipdist", "r_nearclipdist", "r_detail", "clfx_gravity", "cl_lerpdist2", "fxTest4"})
        EXPECT_NE(Cvar_FindVar(name), nullptr) << name;
    EXPECT_EQ(Cvar_VariableValue("cl_lerpdist2"), 10000);
}

TEST_F(FxEntities, AnEntityThatNeverThinksDoesNotWrapIntoThePast)
{
    const vec3_t     at = {0, 0, 0};
    // Adding INT_MAX to a positive cl.time would overflow an int and land in the past, making the
    // entity due at once. The sum is expected to stop at INT_MAX instead.
    client_entity_s *e = ClientEntity_new(1, 0, at, nullptr, INT_MAX);
    EXPECT_EQ(e->next_think_time, INT_MAX);
    e->update = KeepSelfAI;
    // Makes the entity due now, so that PostRenderUpdate runs KeepSelfAI and has to work out the
    // next think from the INT_MAX period a second time.
    e->next_think_time = cl.time;
    AddEffect(nullptr, e);
    PostRenderUpdate();
    EXPECT_EQ(e->next_think_time, INT_MAX) << "its next think stays at never";
    RemoveEffectList(&clientEnts);
}
