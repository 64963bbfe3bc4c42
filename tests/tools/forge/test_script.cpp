// The scene-script compiler: the bytes of each kind of line, labels as
// absolute offsets, and a source that does not compile named by its line.
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

namespace {

forge::Bytes Compiled(const std::string &source)
{
    forge::Bytes out;
    std::string  error;
    EXPECT_TRUE(forge::CompileScript(source, out, &error)) << error;
    return out;
}

TEST(ScriptCompiler, OneLineIsOneStatement)
{
    struct {
        const char  *line;
        forge::Bytes bytes;  // after the version word
    } cases[] = {
        {"global int n = 5", {1, 'n', 0, 0, 0, 0, 0, 0, 5, 0, 0, 0}},
        {"local entity e", {2, 'e', 0, 3, 0, 0, 0, 0}},
        {"param string s = \"a\\\"b\"", {5, 's', 0, 4, 0, 0, 0, 0, 'a', '"', 'b', 0}},
        {"field origin vector", {6, 'o', 'r', 'i', 'g', 'i', 'n', 0, 2, 0, 0, 0, 0}},
        {"push float 1", {17, 1, 0, 0, 0x80, 0x3f}},
        {"push entity none", {17, 3, 0xff, 0xff, 0xff, 0xff}},
        {"push builtin spawn 2", {17, 7, 4, 2}},
        {"push builtin activator", {17, 7, 6}},
        {"divide_assign", {15}},
        {"wait_one 3 clear", {24, 0x83}},
        {"wait_time", {22}},
        {"debug 9", {26, 9}},
        {"say \"hi\" # a comment", {34, 'h', 'i', 0}},
        {"stop", {21}},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.line);
        forge::Bytes out = Compiled(c.line);
        ASSERT_GE(out.size(), 4u);
        EXPECT_EQ(forge::Bytes(out.begin(), out.begin() + 4), (forge::Bytes{3, 0, 0, 0}));
        EXPECT_EQ(forge::Bytes(out.begin() + 4, out.end()), c.bytes);
    }
}

TEST(ScriptCompiler, NamesTakeSlotsAndLabelsTheirOffsets)
{
    forge::Bytes out = Compiled("local int a\nlocal int b\nfield x float\ntop:\npush field b x\npush var a\n"
                                "if <= else top\ngoto end\nend:\n");
    forge::Bytes expected = {3,  0, 0,   0, 2, 'a', 0,  0, 0,  0,  0, 0, 2,  'b', 0, 0, 1, 0, 0,
                             0,  6, 'x', 0, 1, 0,   0,  0, 0,  17, 6, 1, 0,  0,   0, 0, 0, 0, 0,
                             17, 5, 0,   0, 0, 0,   19, 2, 28, 0,  0, 0, 16, 55,  0, 0, 0};
    EXPECT_EQ(out, expected);
}

TEST(ScriptCompiler, ASourceThatDoesNotCompileNamesItsLine)
{
    struct {
        const char *source;
        const char *error;
    } cases[] = {
        {"push int 1\nfrobnicate", "line 2: no statement frobnicate"},
        {"push var nobody", "line 1: no variable nobody"},
        {"local int v\npush field v origin", "line 2: no field origin"},
        {"goto nowhere", "line 1: no label nowhere"},
        {"a:\na:", "line 2: label a is defined twice"},
        {"say \"open", "line 1: a string without its closing quote"},
        {"push int 1.5", "line 1: \"1.5\" is not an integer"},
        {"local vector v = 1 2", "line 1: the value does not fit its type"},
        {"wait_all 200", "line 1: wait_all <count 0-127> [clear]"},
        {"pop 1", "line 1: pop takes nothing more"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.source);
        forge::Bytes out;
        std::string  error;
        EXPECT_FALSE(forge::CompileScript(c.source, out, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
