// What each operator leaves over every pair of value kinds: the value on
// the called side (the top of the stack for arithmetic, the one below it for
// comparisons) decides the result's kind and how the operand is converted.
#include "script_fixture.h"

namespace {

// Each case a script of its own, loaded and run as the game would.
class ScriptValues : public nvtest::ScriptTest {};

// One operation and its expected outcome. The called side decides, so swapping the two operands
// makes a different case.
struct arith_case_s {
    const char *called;   // a push operand: "int 7", "vector 1 1 1"
    const char *op;       // add, subtract, multiply, divide
    const char *operand;  // a push operand
    const char *result;   // as Describe gives it, or the script error
};

// An integer cuts a float operand towards zero before the operation, so dividing by 0.5 is a
// division by zero. A float beyond the range becomes the nearest limit: 1e30 turns into
// 2147483647, and adding 5 wraps round to -2147483644. To an integer or a float, vectors and
// strings count as 0, even the string "3"; an integer takes an entity as its number, with none as
// -1. A vector applies a number to each component. Entities and strings cannot be the called side.
const arith_case_s arith_cases[] = {
    {"int 7", "divide", "int 2", "int 3"},
    {"int -7", "divide", "int 2", "int -3"},
    {"int 7", "add", "int 2", "int 9"},
    {"int 7", "subtract", "int 2", "int 5"},
    {"int 7", "multiply", "int 2", "int 14"},
    {"int 2147483647", "add", "int 1", "int -2147483648"},
    {"int -2147483648", "multiply", "int -1", "int -2147483648"},
    {"int 7", "divide", "int 0", "Integer division by zero"},
    {"int -2147483648", "divide", "int -1", "Integer division overflow: -2147483648 / -1"},
    {"int 1", "add", "float 2.5", "int 3"},
    {"int 7", "multiply", "float -2.9", "int -14"},
    {"int 7", "divide", "float 0.5", "Integer division by zero"},
    {"int 5", "add", "float 1e30", "int -2147483644"},
    {"int 5", "subtract", "vector 1 2 3", "int 5"},
    {"int 5", "add", "entity none", "int 4"},
    {"int 5", "add", "entity 0", "int 5"},
    {"int 5", "multiply", "string \"x\"", "int 0"},
    {"float 2.5", "add", "int 1", "float 3.5"},
    {"float 2.5", "multiply", "float 2", "float 5"},
    {"float 1", "divide", "int 0", "float inf"},
    {"float 0", "divide", "float 0", "float nan"},
    {"float 2", "subtract", "vector 1 2 3", "float 2"},
    {"float 2", "add", "entity 0", "float 2"},
    {"float 2", "add", "string \"3\"", "float 2"},
    {"vector 1 1 1", "multiply", "float 2", "vector 2 2 2"},
    {"vector 1 2 3", "add", "int 1", "vector 2 3 4"},
    {"vector 1 2 3", "subtract", "vector 1 1 1", "vector 0 1 2"},
    {"vector 4 2 1", "divide", "vector 2 2 2", "vector 2 1 0.5"},
    {"vector 1 2 3", "divide", "int 0", "vector inf inf inf"},
    {"vector 1 2 3", "add", "entity 0", "vector 1 2 3"},
    {"vector 1 2 3", "add", "string \"x\"", "vector 1 2 3"},
    {"entity 0", "add", "int 1", "Illegal push"},
    {"entity 0", "subtract", "entity 0", "Illegal push"},
    {"string \"a\"", "add", "string \"b\"", "Illegal push"},
    {"string \"a\"", "divide", "int 1", "Illegal push"},
};

TEST_F(ScriptValues, ArithmeticLeavesTheCalledSidesKindOfValue)
{
    for (const arith_case_s &c : arith_cases) {
        std::string what = std::string(c.called) + " " + c.op + " " + c.operand;
        SCOPED_TRACE(what);
        // The operand is pushed first, so that the called value ends up on top.
        CScript    *s = LoadSource(std::string("push ") + c.operand + "\npush " + c.called + "\n" + c.op + "\n");
        std::string error = Run(s);
        if (error.empty())
            EXPECT_EQ(Top(s), c.result);
        else
            EXPECT_EQ(error, c.result);
        // Holds after an error as well: both operands are gone and no result was pushed.
        EXPECT_EQ(s->StackSize(), 0u);
    }
}

struct compare_case_s {
    const char *called;
    const char *operand;
    // One character for each condition, found by its index, so the order must stay that of the
    // conditions array in the test.
    const char *holds;  // the six conditions ==, <, <=, >, >=, != in turn: 1 or 0
};

// Vectors are equal by component but ordered by length: 3 4 0 and 4 3 0 both have length 5, so <=,
// >= and != hold together. Against a number a vector uses its length as well. An entity knows only
// == and !=, and only against an integer or another entity. Where two kinds cannot be compared no
// condition holds, not even !=.
const compare_case_s compare_cases[] = {
    {"int 2", "int 3", "011001"},
    {"int 3", "int 3", "101010"},
    {"int -1", "int 3", "011001"},
    {"int 2", "float 2.9", "101010"},
    {"int 0", "vector 1 2 3", "101010"},
    {"int -1", "entity none", "101010"},
    {"int 0", "entity 0", "101010"},
    {"int 0", "string \"5\"", "101010"},
    {"float 2.5", "int 2", "000111"},
    {"float 2.5", "float 2.5", "101010"},
    {"float 0", "vector 1 1 1", "101010"},
    {"vector 3 4 0", "int 5", "101010"},
    {"vector 3 4 0", "float 6", "011001"},
    {"vector 3 4 0", "vector 3 4 0", "101010"},
    {"vector 3 4 0", "vector 4 3 0", "001011"},
    {"vector 1 0 0", "vector 0 2 0", "011001"},
    {"vector 1 2 3", "entity 0", "000000"},
    {"vector 1 2 3", "string \"x\"", "000000"},
    {"entity none", "int -1", "100000"},
    {"entity 0", "int 1", "000001"},
    {"entity 0", "entity 0", "100000"},
    {"entity 0", "entity none", "000001"},
    {"entity 0", "float 0", "000000"},
    {"entity 0", "vector 0 0 0", "000000"},
    {"string \"a\"", "string \"a\"", "000000"},
    {"string \"a\"", "int 0", "000000"},
};

TEST_F(ScriptValues, ComparisonsFollowTheCalledSide)
{
    const char *const conditions[6] = {"==", "<", "<=", ">", ">=", "!="};
    for (const compare_case_s &c : compare_cases) {
        for (int k = 0; k < 6; k++) {
            std::string what = std::string(c.called) + " " + conditions[k] + " " + c.operand;
            SCOPED_TRACE(what);
            // Here the called value is pushed first and lies below the operand, the reverse of
            // arithmetic. A condition that holds falls through to push 1 and end; otherwise the
            // script jumps to the label and pushes 0.
            CScript *s = LoadSource(std::string("push ") + c.called + "\npush " + c.operand + "\nif " + conditions[k] +
                                    " else no\npush int 1\nend\nno:\npush int 0\n");
            ASSERT_EQ(Run(s), "");
            EXPECT_EQ(Top(s), std::string("int ") + c.holds[k]);
        }
    }
}

TEST_F(ScriptValues, NotANumberIsInNoOrder)
{
    const char *const conditions[6] = {"==", "<", "<=", ">", ">=", "!="};
    // Only the last condition, !=, holds for a value that is not a number.
    const char *const holds = "000001";
    for (int k = 0; k < 6; k++) {
        SCOPED_TRACE(conditions[k]);
        // Dividing float 0 by float 0 makes the value that is not a number. It is left below the
        // 1, which makes it the called side.
        CScript *s = LoadSource(std::string("push float 0\npush float 0\ndivide\npush float 1\nif ") + conditions[k] +
                                " else no\npush int 1\nend\nno:\npush int 0\n");
        ASSERT_EQ(Run(s), "");
        EXPECT_EQ(Top(s), std::string("int ") + holds[k]);
    }
}

struct assign_case_s {
    const char *declared;  // the variable's declaration
    const char *source;    // statements run after it
    const char *result;    // the variable afterwards
};

// A vector given a plain number is cleared to 0 0 0 and not filled with it, and an entity given an
// integer ends as none, even for 0. A string keeps its text through every assignment here, with no
// error. In the last case the final assignment gives v a vector, which an integer takes as 0.
const assign_case_s assign_cases[] = {
    {"local int v", "push float 2.9\npush var v\nassign", "int 2"},
    {"local int v", "push float -1e30\npush var v\nassign", "int -2147483648"},
    {"local int v", "push entity none\npush var v\nassign", "int -1"},
    {"local float v", "push int 3\npush var v\nassign", "float 3"},
    {"local vector v = 1 2 3", "push float 2\npush var v\nassign", "vector 0 0 0"},
    {"local vector v", "push vector 1 2 3\npush var v\nassign", "vector 1 2 3"},
    {"local entity v", "push int 0\npush var v\nassign", "entity -1"},
    {"local entity v = none", "push entity 0\npush var v\nassign", "entity 0"},
    {"local string v = \"kept\"", "push string \"new\"\npush var v\nassign", "string kept"},
    {"local int v = 5", "push int 3\npush var v\nadd_assign", "int 8"},
    {"local int v = 5", "push int 3\npush var v\nsubtract_assign", "int 2"},
    {"local int v = 5", "push int 3\npush var v\nmultiply_assign", "int 15"},
    {"local int v = 5", "push int 3\npush var v\ndivide_assign", "int 1"},
    {"local string v = \"s\"", "push int 3\npush var v\nadd_assign", "string s"},
    // a reference to an integer takes the integer's kind, so a vector uses it as a scalar
    {"local int v = 2",
     "local vector w = 1 1 1\npush var v\npush var w\nmultiply_assign\npush var w\npush var v\nassign", "int 0"},
};

TEST_F(ScriptValues, AssignmentConvertsToTheTargetsKind)
{
    for (const assign_case_s &c : assign_cases) {
        SCOPED_TRACE(c.source);
        // The declaration comes first and the variable is pushed again at the end, so the check
        // sees what was stored and not what the assignment may have left on the stack.
        CScript *s = LoadSource(std::string(c.declared) + "\n" + c.source + "\npush var v\n");
        ASSERT_EQ(Run(s), "");
        EXPECT_EQ(Top(s), c.result);
    }
}

TEST_F(ScriptValues, AReferenceToAnIntegerIsAScalarForAVector)
{
    // The operand is a reference to n and not a plain integer. It still multiplies each component
    // by 2.
    CScript *s = LoadSource("local int n = 2\npush var n\npush vector 1 2 3\nmultiply\n");
    ASSERT_EQ(Run(s), "");
    EXPECT_EQ(Top(s), "vector 2 4 6");
}

}  // namespace
