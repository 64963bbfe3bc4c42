// The scene-script compiler: the bytes of each kind of line, labels as
// absolute offsets, and a source that does not compile named by its line.
#include "tools/forge/forge.h"

#include <gtest/gtest.h>

namespace {

// For sources that ought to compile: an error is recorded with the compiler's message, and the
// bytes are returned either way for the caller to compare.
forge::Bytes Compiled(const std::string &source)
{
    forge::Bytes out;
    std::string  error;
    EXPECT_TRUE(forge::CompileScript(source, out, &error)) << error;
    return out;
}

TEST(ScriptCompiler, OneLineIsOneStatement)
{
    // A declaration is its opcode, the name with a closing zero, one byte for the type, a
    // four-byte slot and then the value, if it has one. Types run int 0, float 1, vector 2, entity
    // 3, string 4. In wait_one the top bit means clear and the low seven hold the count: 0x80 + 3
    // = 0x83.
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
        // The slices below need the four bytes of the version word to be there.
        ASSERT_GE(out.size(), 4u);
        EXPECT_EQ(forge::Bytes(out.begin(), out.begin() + 4), (forge::Bytes{3, 0, 0, 0}));
        EXPECT_EQ(forge::Bytes(out.begin() + 4, out.end()), c.bytes);
    }
}

TEST(ScriptCompiler, NamesTakeSlotsAndLabelsTheirOffsets)
{
    // The version word takes bytes 0 to 3 and the three declarations 8 bytes each, so top is 28.
    // The pushes take 10 and 6 bytes, the if 6 and the goto 5, which puts end at 55, the length of
    // the file. That label comes after its goto, so its offset has to be filled in later.
    // Variables and fields count their slots apart: b is variable 1, x is field 0.
    forge::Bytes out = Compiled("local int a\nlocal int b\nfield x float\ntop:\npush field b x\npush var a\n"
                                "if <= else top\ngoto end\nend:\n");
    forge::Bytes expected = {3,  0, 0,   0, 2, 'a', 0,  0, 0,  0,  0, 0, 2,  'b', 0, 0, 1, 0, 0,
                             0,  6, 'x', 0, 1, 0,   0,  0, 0,  17, 6, 1, 0,  0,   0, 0, 0, 0, 0,
                             17, 5, 0,   0, 0, 0,   19, 2, 28, 0,  0, 0, 16, 55,  0, 0, 0};
    EXPECT_EQ(out, expected);
}

TEST(ScriptCompiler, ASourceThatDoesNotCompileNamesItsLine)
{
    // The messages are compared whole, so a change of wording in the compiler has to be made here
    // too. Lines count from 1 and blank ones count as well. 4294967295 would turn into -1 if it
    // wrapped, and 010 into 8 if read as octal.
    struct {
        std::string source;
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
        // numbers are decimal and 32-bit: nothing is read as octal or wraps
        {"push int 1\npush int 010", "line 2: \"010\" has a leading zero"},
        {"push int -07", "line 1: \"-07\" has a leading zero"},
        {"push int 0x10", "line 1: \"0x10\" is not an integer"},
        {"push int 4294967295", "line 1: \"4294967295\" is out of the integer range"},
        {"push int 2147483648", "line 1: \"2147483648\" is out of the integer range"},
        {"push int -2147483649", "line 1: \"-2147483649\" is out of the integer range"},
        {"push entity 99999999999999999999", "line 1: \"99999999999999999999\" is out of the integer range"},
        {"push float 1e39", "line 1: \"1e39\" is not a finite number"},
        {"push float nan", "line 1: \"nan\" is not a finite number"},
        // the game keeps 63 characters of a name or a string value
        {"\nlocal int " + std::string(64, 'n'), "line 2: the name nnnnnnnnnnnnnnnn... is longer than 63 characters"},
        {"field " + std::string(64, 'f') + " float",
         "line 1: the name ffffffffffffffff... is longer than 63 characters"},
        {"push string \"" + std::string(64, 's') + "\"", "line 1: a string value is longer than 63 characters"},
        {"global string g = \"" + std::string(64, 's') + "\"", "line 1: a string value is longer than 63 characters"},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.source);
        forge::Bytes out;
        std::string  error;
        // The compiler must return false as well as fill in the message, since a caller may look
        // at the result alone.
        EXPECT_FALSE(forge::CompileScript(c.source, out, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptCompiler, NumbersAndTextsAtTheirLimitsCompile)
{
    // One character under the lengths refused above, so the two tests together pin the limit at
    // exactly 63.
    const std::string name(63, 'n'), text(63, 's');
    // The integers are the two ends of the 32-bit range. A zero standing alone, even with a sign,
    // is no leading zero, and the text of say may run past 63 characters.
    for (const std::string &source :
         {std::string("push int 2147483647\npush int -2147483648\npush int 0\npush int -0\npush entity -1"),
          std::string("push float 3.4e38\npush float -0.5"), "local int " + name + "\nfield " + name + " int",
          "push string \"" + text + "\"", "say \"" + std::string(200, 'x') + "\""}) {
        SCOPED_TRACE(source);
        forge::Bytes out;
        std::string  error;
        EXPECT_TRUE(forge::CompileScript(source, out, &error)) << error;
    }
}

}  // namespace
