// An engine with its client running and the effects library loaded through
// the client's own loader, plus the server's writers turned into effect
// streams: a world effect written by the server, its parameters one letter
// at a time, wrapped in a server message the library reads.
#pragma once

#include "client/client.h"
#include "client_effects/fx_local.h"
#include "server/server.h"
#include "support/engine_fixture.h"

#include <string>
#include <vector>

namespace nvtest {

inline std::vector<byte> TakeWorldEffects();

class FxTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        UseDemoData();
        StartClientEngine(
            {"+set", "port", "0", "+set", "clientport", "0", "+set", "gamespyport", "0", "+set", "vid_ref", "soft"});
        CL_Loadfx("client_effects");
        ASSERT_TRUE(fxlib_active);
        FX_ResetSpawnCounts();
        cl.time = 1000;
        cls.frametime = 0.1f;
        cl.refdef.fov_x = cl.refdef.fov_y = 90;
    }

    void TearDown() override
    {
        CL_FreefxLib();
        SV_Shutdown("Server quit\n", false);
        EngineTest::TearDown();
    }

    // Parses `bytes` as the effect block of a server message; false when the
    // library refused it (the error unwinds the frame).
    bool ParseMessage(const std::vector<byte> &bytes)
    {
        SZ_Clear(&net_message);
        SZ_Write(&net_message, bytes.data(), static_cast<int>(bytes.size()));
        net_message.read_pos = 0;
        try {
            fxe.ParseClientEffects(nullptr);
        } catch (const abortframe_s &) {
            return false;
        }
        return true;
    }

    // Parses an entity's buffer holding `bytes` with `count` effects.
    bool ParseBuffer(clentity_s *owner, const std::vector<byte> &bytes, int count)
    {
        effects_buffer_s &fx = owner->current.effect_buffer;
        fx.data = static_cast<byte *>(ResMngr_AllocateResource(&cl_FXBufMngr, ENTITY_FX_BUF_BLOCK_SIZE));
        for (size_t i = 0; i < bytes.size() && i < ENTITY_FX_BUF_BLOCK_SIZE; i++)
            fx.data[i] = bytes[i];
        fx.size = static_cast<int>(bytes.size());
        fx.position = 0;
        fx.count = count;
        try {
            fxe.ParseClientEffects(owner);
        } catch (const abortframe_s &) {
            return false;
        }
        return true;
    }

    // The server writes effect `type` with no parameters for `owner`, whose
    // list is emptied first; the head of its list after, or null.
    client_entity_s *OwnedEffect(clentity_s &owner, int type, int flags = 0)
    {
        RemoveEffectList(&owner.effects);
        const vec3_t at = {0, 0, 0};
        PF_WriteEffect(nullptr, type, flags, at, nullptr);
        if (!ParseBuffer(&owner, TakeWorldEffects(), 1))
            return nullptr;
        return owner.effects;
    }
};

// The same at the full piece counts that a steady frame rate gives, so a
// scaled count is the count the effect asks for.
class FxFullDetailTest : public FxTest {
protected:
    void SetUp() override
    {
        FxTest::SetUp();
        cls.desired_detail = 1.0f;
        Cvar_Set("r_detail", "2");
    }
};

// Empties the client's view lists and sets the view cone, as the client does
// before each view pass.
inline void BeginView()
{
    cls.r_numentities = cls.r_num_alpha_entities = cls.r_numdlights = 0;
    cls.r_numparticles = cls.r_num_alpha_particles = 0;
    PrepAddEffectsToView();
}

// Effect bytes built by hand with the engine's writers.
struct Message {
    Message() { SZ_Init(&buf, data, sizeof(data)); }
    Message          &Byte(int v) { return MSG_WriteByte(&buf, v), *this; }
    Message          &Short(int v) { return MSG_WriteShort(&buf, v), *this; }
    std::vector<byte> Bytes() const { return std::vector<byte>(data, data + buf.cur_size); }

    byte     data[MAX_MSGLEN];
    msgbuf_s buf;
};

// The bytes of the server's world effects written since the last call.
inline std::vector<byte> TakeWorldEffects()
{
    std::vector<byte> out;
    for (int i = 0; i < SV_WorldEffectCount(); i++) {
        const effects_buffer_s *e = SV_WorldEffect(i);
        out.insert(out.end(), e->data + e->position, e->data + e->position + e->size);
    }
    SV_ClearWorldEffects();
    return out;
}

// Parameters by format, each letter through the server's own writer, with
// the values the stream test sends.
inline std::vector<byte> WriteParams(const char *format)
{
    byte     data[MAX_MSGLEN];
    msgbuf_s m;
    SZ_Init(&m, data, sizeof(data));
    static const vec3_t pos = {12.5f, -40.25f, 64}, up = {0, 0, 1}, along = {50, 0, 0};
    for (const char *c = format ? format : ""; *c; c++) {
        const char letter[2] = {*c, 0};
        switch (*c) {
        case 'b':
            ParseEffectToSizeBufArgs(&m, letter, 7);
            break;
        case 's':
            ParseEffectToSizeBufArgs(&m, letter, -300);
            break;
        case 'i':
            ParseEffectToSizeBufArgs(&m, letter, 123456);
            break;
        case 'f':
            ParseEffectToSizeBufArgs(&m, letter, 2.5);
            break;
        case 'p':
        case 'v':
            ParseEffectToSizeBufArgs(&m, letter, pos);
            break;
        case 'd':
        case 't':
        case 'x':
            ParseEffectToSizeBufArgs(&m, letter, up);
            break;
        case 'u':
            ParseEffectToSizeBufArgs(&m, letter, along);
            break;
        default:
            break;
        }
    }
    return std::vector<byte>(data, data + m.cur_size);
}

// One effect as the server writes it, header and parameters.
inline std::vector<byte> ServerEffect(int type, int flags, const vec3_t origin, int event = -1)
{
    if (event >= 0)
        PF_WriteEffectEvent(static_cast<byte>(event), nullptr, type, flags, origin, nullptr);
    else
        PF_WriteEffect(nullptr, type, flags, origin, nullptr);
    std::vector<byte> bytes = TakeWorldEffects();
    std::vector<byte> params = WriteParams(clientEffectSpawners[type].format);
    bytes.insert(bytes.end(), params.begin(), params.end());
    return bytes;
}

// The client entities of effect `type` in a list.
inline int CountOfType(const client_entity_s *list, int type)
{
    int n = 0;
    for (; list; list = list->next)
        n += list->effect_id == type;
    return n;
}

// The particles of one client entity.
inline int ParticlesOf(const client_entity_s *e)
{
    int n = 0;
    for (const client_particle_s *p = e->particles; p; p = p->next)
        n++;
    return n;
}

// One effect as any server may write it: the flag byte always, the owner
// number as the flags ask (16 bits with FXF_OWNER_SHORT), the position
// unless FXF_AT_OWNER, then the row's parameters with the test values, the
// first byte being the kind `kind` of a dispatcher (-1: the test value).
inline std::vector<byte> EffectBytes(int type, int flags, int owner, int kind = -1)
{
    Message m;
    m.Short(type | FX_WORD_FLAGS).Byte(flags);
    if (flags & (FXF_TO_ALL | FXF_WITH_OWNER)) {
        if (flags & FXF_OWNER_SHORT)
            m.Short(owner);
        else
            m.Byte(owner);
    }
    if (!(flags & FXF_AT_OWNER))
        m.Short(80).Short(-40).Short(16);
    std::vector<byte> bytes = m.Bytes();
    bool              kind_written = kind < 0;
    for (const char *c = clientEffectSpawners[type].format; c && *c; c++) {
        const char        letter[2] = {*c, 0};
        std::vector<byte> one = *c == 'b' && !kind_written ? std::vector<byte>{byte(kind)} : WriteParams(letter);
        kind_written |= *c == 'b';
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// Server frames of 100 ms for `ms`, each seen by two client frames of view
// and update passes, as the client runs them: the frame holds entity
// `present`, or no entity. With `stand_still` the client runs on one server
// frame all the while.
inline void RunServerFrames(int ms, int present = 0, bool stand_still = false)
{
    for (int t = 0; t < ms; t += 100) {
        if (!stand_still)
            cl.frame.servertime += 100;
        cl.frame.parse_entities = 0;
        cl.frame.num_entities = present ? 1 : 0;
        entstate_s &s = cl_parse_entities[0];
        s = entstate_s{};
        s.skeleton_type = s.root_joint = s.second_frame = -1;
        s.entity_number = short(present);
        s.scale = 1;
        for (int k = 0; k < 2; k++) {
            cl.time += 50;
            BeginView();
            fxe.AddPacketEntities(&cl.frame);
            fxe.AddEffects(false);
            fxe.UpdateEffects();
        }
    }
}

// A block of effects: the count byte, then the effects back to back.
inline std::vector<byte> Block(const std::vector<std::vector<byte>> &effects)
{
    std::vector<byte> out{static_cast<byte>(effects.size())};
    for (const auto &e : effects)
        out.insert(out.end(), e.begin(), e.end());
    return out;
}

}  // namespace nvtest
