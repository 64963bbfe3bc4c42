// Scripts compiled by the forge and run by the game: the game started on a
// level holding the world, each script written to the data folder and
// loaded as the game loads it.
#pragma once

#include "game/game_fixture.h"
#include "script/script.h"
#include "tools/forge/forge.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace nvtest {

class ScriptTest : public GameTest {
protected:
    void SetUp() override
    {
        GameTest::SetUp();
        StartGame();
    }

    void TearDown() override
    {
        scripts.clear();
        GameTest::TearDown();
    }

    // The source compiled; the test fails when it does not compile.
    static forge::Bytes Compile(const std::string &source)
    {
        forge::Bytes out;
        std::string  error;
        EXPECT_TRUE(forge::CompileScript(source, out, &error)) << error << "\n" << source;
        return out;
    }

    // The bytes as "ds/<name>.os", loaded by a new script owned by the test.
    CScript *Load(const forge::Bytes &bytes, const char *name = "test")
    {
        std::string path = std::string("ds/") + name + ".os";
        WriteFile(data / "base" / path, std::string(bytes.begin(), bytes.end()));
        scripts.push_back(std::make_unique<CScript>(path.c_str(), G_Entity(0)));
        return scripts.back().get();
    }

    CScript *LoadSource(const std::string &source) { return Load(Compile(source)); }

    // One run; the script error's text, or empty when there was none.
    static std::string Run(CScript *s, edict_s *other = nullptr, edict_s *activator = nullptr)
    {
        try {
            s->Execute(other, activator);
        } catch (const GameError &e) {
            return e.what();
        }
        return "";
    }

    // A value as the tests spell it: "int 3", "float 2.5", "vector 1 2 3",
    // "entity -1", "string text".
    static std::string Describe(Variable *v)
    {
        if (!v)
            return "none";
        char  text[160];
        float f[3];
        switch (v->GetType()) {
        case TYPE_INT:
            snprintf(text, sizeof(text), "int %d", v->GetIntValue());
            break;
        case TYPE_FLOAT:
            // NaN's sign is the machine's own
            snprintf(text, sizeof(text), "float %g", std::fabs(v->GetFloatValue()) * (v->GetFloatValue() < 0 ? -1 : 1));
            break;
        case TYPE_VECTOR:
            v->GetVectorValue(f);
            snprintf(text, sizeof(text), "vector %g %g %g", f[0], f[1], f[2]);
            break;
        case TYPE_ENTITY:
            snprintf(text, sizeof(text), "entity %d", v->GetIntValue());
            break;
        case TYPE_STRING:
            snprintf(text, sizeof(text), "string %s", v->GetStringValue());
            break;
        default:
            snprintf(text, sizeof(text), "reference");
            break;
        }
        return text;
    }

    // The top of the script's stack, described.
    static std::string Top(CScript *s)
    {
        VarPtr v = s->PopStack();
        return Describe(v.get());
    }

    std::vector<std::unique_ptr<CScript>> scripts;
};

}  // namespace nvtest
