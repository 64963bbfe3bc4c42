// The scene-script compiler: one source line is one compiled statement, so
// a reader of the source knows exactly what the game runs. Variable and
// field names get their slots in the order they first appear; labels name
// the byte offsets that jumps go to.
#include "bytes.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

namespace forge {

namespace {

// Compiles a text scene script into one flat run of bytes in a single pass. CompileScript writes
// the version, then hands each line to Compiler::Line, which either records a label or lets
// Statement append an opcode and its operands. Variables and fields must therefore be declared
// above their first use, while labels may come later: Jump leaves a zero and a note in fixups_,
// and Finish, run after the last line, fills in the offsets. The first error stops the compile,
// and its text goes from why_ through Fail to the caller.
constexpr int kScriptVersion = 3;
constexpr int kSlots = 100;
// The game keeps this many characters of a name or a string value and cuts
// the rest, so a longer one would run as something other than what was
// written.
constexpr size_t kMaxText = 63;

// The words of one line, or the reason it could not be split. With error set, w may still hold the
// words before the bad string, so error is looked at first.
struct Words {
    std::vector<std::string> w;
    std::string              error;
};

// Splits a line into words; a quoted word keeps its spaces and takes the
// escapes \" \\ and \n. A "#" outside quotes starts a comment.
Words Split(const std::string &line)
{
    Words  out;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // '\r' counts as a space because std::getline strips only the '\n' from a source with CR
        // LF line ends.
        if (c == ' ' || c == '\t' || c == '\r') {
            i++;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            std::string s = "\"";  // marks the word as quoted
            for (i++; i < line.size() && line[i] != '"'; i++) {
                // Stepping over the backslash here keeps an escaped quote from ending the string
                // in the loop's test. A backslash that ends the line is kept, and the line then
                // fails for want of a closing quote.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    char e = line[++i];
                    s += e == 'n' ? '\n' : e;
                } else {
                    s += line[i];
                }
            }
            if (i >= line.size()) {
                out.error = "a string without its closing quote";
                return out;
            }
            i++;
            out.w.push_back(s);
        } else {
            size_t start = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                i++;
            out.w.push_back(line.substr(start, i - start));
        }
    }
    return out;
}

// Split keeps the opening quote as a marker, so a quoted "pop" never equals the keyword pop, and
// an empty string is still a word of one character.
bool Quoted(const std::string &w) { return !w.empty() && w[0] == '"'; }

const std::map<std::string, int> kTypes = {{"int", 0}, {"float", 1}, {"vector", 2}, {"entity", 3}, {"string", 4}};
const std::map<std::string, int> kConditions = {{"==", 0}, {"<", 1}, {"<=", 2}, {">", 3}, {">=", 4}, {"!=", 5}};
// Statements without operands, by their word.
const std::map<std::string, int> kPlain = {
    {"assign", 7},
    {"add", 8},
    {"subtract", 9},
    {"multiply", 10},
    {"divide", 11},
    {"add_assign", 12},
    {"subtract_assign", 13},
    {"multiply_assign", 14},
    {"divide_assign", 15},
    {"pop", 18},
    {"end", 20},
    {"stop", 21},
    {"wait_time", 22},
    {"use", 27},
    {"cache_sound", 35},
    {"copy_player", 36},
    {"view_angles", 37},
    {"cache_size", 38},
};
// Statements with a flag byte, by their word, and the words of their bits.
struct FlagStatement {
    // Opcodes 0 to 38 are each taken once across kPlain, kFlagged and the numbers in Declaration,
    // Push and Statement, so a new statement needs one outside that range.
    int                                      op;
    // Each word needs a single bit below 256: Statement takes 0 to mean an unknown word and writes
    // the combined bits as one byte.
    std::vector<std::pair<std::string, int>> bits;
};
const std::map<std::string, FlagStatement> kFlagged = {
    {"move", {25, {{"duration", 1}, {"speed", 2}, {"signal", 4}, {"to", 8}}}},
    {"rotate", {28, {{"duration", 1}, {"speed", 2}, {"signal", 4}, {"to", 8}}}},
    {"print", {29, {{"entity", 1}, {"center", 2}, {"level", 4}, {"caption", 8}}}},
    {"sound", {30, {{"entity", 1}, {"volume", 2}, {"attenuation", 4}, {"channel", 8}, {"offset", 16}}}},
    {"animate", {33, {{"count", 1}, {"second", 2}, {"first", 4}, {"signal", 8}, {"ignored", 16}}}},
};
const std::map<std::string, int> kFeatures = {{"trigger", 0}, {"cinematic", 2}};
// The built-in functions of "push builtin".
const std::map<std::string, int> kBuiltins = {{"find_targetname", 0},   {"sin", 1},   {"cos", 2},
                                              {"find_scripttarget", 3}, {"spawn", 4}, {"other", 5},
                                              {"activator", 6}};

// Takes lines in source order through Line, then one call to Finish. A failure rolls nothing back:
// the output and the name tables stay half done, so the compiler is not to be used after one.
class Compiler {
public:
    explicit Compiler(Bytes &out) : w_(out) {}

    bool Line(int number, const std::string &text, std::string &error)
    {
        Words words = Split(text);
        if (!words.error.empty())
            return Fail(number, words.error, error);
        std::vector<std::string> &w = words.w;
        if (w.empty())
            return true;
        why_.clear();
        // A label stands alone on its line: "loop:" is one, while "loop: end" has two words and
        // goes on to Statement, which knows no statement "loop:". A bare ":" is too short and
        // fails the same way.
        if (w.size() == 1 && w[0].size() > 1 && w[0].back() == ':') {
            std::string label = w[0].substr(0, w[0].size() - 1);
            if (labels_.count(label))
                return Fail(number, "label " + label + " is defined twice", error);
            // The current size is where the first byte of the next statement will go.
            labels_[label] = int(w_.Size());
            return true;
        }
        if (!Statement(w))
            return Fail(number, why_.empty() ? "cannot read \"" + text + "\"" : why_, error);
        return true;
    }

    // Writes each target over the zero that Jump left. fixups_ is ordered by offset, so with
    // several labels missing the earliest jump is the one reported, under its own line number.
    bool Finish(std::string &error)
    {
        for (auto &[at, fix] : fixups_) {
            auto it = labels_.find(fix.first);
            if (it == labels_.end())
                return Fail(fix.second, "no label " + fix.first, error);
            w_.PatchU32(at, uint32_t(it->second));
        }
        return true;
    }

private:
    static bool Fail(int line, const std::string &text, std::string &error)
    {
        error = "line " + std::to_string(line) + ": " + text;
        return false;
    }

    // Returns false so a check can give its reason and fail in one statement. A later call
    // replaces the text, so a usage line can override the narrower reason from Byte.
    bool Why(const std::string &text)
    {
        why_ = text;
        return false;
    }

    // Decimal only: "010" could be meant as ten or as octal eight, so a
    // leading zero is refused, and a value past the 32-bit range does not
    // wrap into another one.
    bool Int(const std::string &s, int32_t &v)
    {
        char *end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // refuse a good number.
        errno = 0;
        long long x = std::strtoll(s.c_str(), &end, 10);
        if (s.empty() || *end || isspace(static_cast<unsigned char>(s[0])))
            return Why("\"" + s + "\" is not an integer");
        size_t digits = s[0] == '-' || s[0] == '+' ? 1 : 0;
        // A lone "0" passes, and so does "-0", whose size of 2 is not above digits + 1 = 2. "-05"
        // has size 3 and a zero at index 1, so it is refused.
        if (s.size() > digits + 1 && s[digits] == '0')
            return Why("\"" + s + "\" has a leading zero");
        if (errno == ERANGE || x < INT32_MIN || x > INT32_MAX)
            return Why("\"" + s + "\" is out of the integer range");
        v = int32_t(x);
        return true;
    }

    bool Float(const std::string &s, float &v)
    {
        char *end = nullptr;
        v = std::strtof(s.c_str(), &end);
        if (s.empty() || *end)
            return Why("\"" + s + "\" is not a number");
        // strtof accepts the words inf and nan and returns infinity for a value too large, such as
        // 1e99; all three are stopped here.
        if (!std::isfinite(v))
            return Why("\"" + s + "\" is not a finite number");
        return true;
    }

    bool Name(const std::string &s)
    {
        if (s.size() > kMaxText)
            return Why("the name " + s.substr(0, 16) + "... is longer than 63 characters");
        return true;
    }

    bool Byte(const std::string &s, int &v)
    {
        int32_t x;
        if (!Int(s, x) || x < 0 || x > 255)
            return Why("\"" + s + "\" is not a byte");
        v = x;
        return true;
    }

    // Drops the quote marker from Split unseen, so the word must be a quoted one, and ends the
    // text with a NUL.
    void String(const std::string &quoted) { w_.Raw(quoted.data() + 1, quoted.size() - 1), w_.U8(0); }

    // A literal of the type from the words at w[at...]; false when they do
    // not make one.
    bool Literal(int type, const std::vector<std::string> &w, size_t at)
    {
        // The word count must match exactly: "push vector 1 2 3" has 5 words and at is 2, so 2 + 3
        // fits, while a missing or extra number is refused.
        size_t need = type == 2 ? 3 : 1;
        if (w.size() != at + need)
            return Why("the value does not fit its type");
        switch (type) {
        case 0: {
            int32_t v;
            if (!Int(w[at], v))
                return false;
            w_.I32(v);
            return true;
        }
        case 1:
        case 2:
            for (size_t i = 0; i < need; i++) {
                float v;
                if (!Float(w[at + i], v))
                    return false;
                w_.F32(v);
            }
            return true;
        case 3: {
            // The word none is written as -1, the same as the number -1 itself.
            int32_t v = -1;
            if (w[at] != "none" && !Int(w[at], v))
                return false;
            w_.I32(v);
            return true;
        }
        default:
            if (!Quoted(w[at]))
                return Why("a string value is quoted");
            if (w[at].size() - 1 > kMaxText)
                return Why("a string value is longer than 63 characters");
            String(w[at]);
            return true;
        }
    }

    // Returns the slot of a known name or gives a new one the next number. The size is taken
    // before the insert, so slots start at 0. A name past the limit is stored too, so callers must
    // test against kSlots.
    int Slot(std::map<std::string, int> &slots, const std::string &name)
    {
        auto it = slots.find(name);
        if (it != slots.end())
            return it->second;
        int n = int(slots.size());
        slots[name] = n;
        return n;
    }

    // Backward jumps wait for Finish just as forward ones do. The offset must be taken before the
    // placeholder is written, since that is the place to patch.
    void Jump(const std::string &label, int line)
    {
        fixups_[w_.Size()] = {label, line};
        w_.I32(0);
    }

    // global|local|param <type> <name> [= value]
    bool Declaration(int base, const std::vector<std::string> &w)
    {
        if (w.size() < 3 || !kTypes.count(w[1]) || Quoted(w[2]))
            return Why("a declaration is: " + w[0] + " <int|float|vector|entity|string> <name> [= value]");
        bool with_value = w.size() > 3;
        if (with_value && w[3] != "=")
            return Why("a declared value follows \"=\"");
        if (!Name(w[2]))
            return false;
        int type = kTypes.at(w[1]);
        int slot = Slot(vars_, w[2]);
        // The 101st distinct name gets slot 100 and is refused. A name seen before keeps its slot,
        // even between global, local and param, which share vars_.
        if (slot >= kSlots)
            return Why("more than 100 variable names");
        // An odd opcode means a value follows: "local int n = 5" writes 2 + 1 = 3, the name and
        // its NUL, type 0, the slot and then the 5.
        w_.U8(base + (with_value ? 1 : 0));
        w_.Raw(w[2].data(), w[2].size());
        w_.U8(0);
        w_.U8(type);
        w_.I32(slot);
        return !with_value || Literal(type, w, 4);
    }

    // Writes opcode 17 and a byte for the source: 0 to 4 for a literal of that type, 5 for a
    // variable, 6 for a variable's field and 7 for a built-in function.
    bool Push(const std::vector<std::string> &w)
    {
        if (w.size() < 2)
            return Why("push what?");
        const std::string &kind = w[1];
        if (kTypes.count(kind)) {
            int type = kTypes.at(kind);
            w_.U8(17);
            w_.U8(type);
            return Literal(type, w, 2);
        }
        if (kind == "var" && w.size() == 3) {
            if (!vars_.count(w[2]))
                return Why("no variable " + w[2]);
            w_.U8(17), w_.U8(5), w_.I32(vars_.at(w[2]));
            return true;
        }
        if (kind == "field" && w.size() == 4) {
            if (!vars_.count(w[2]))
                return Why("no variable " + w[2]);
            if (!fields_.count(w[3]))
                return Why("no field " + w[3]);
            w_.U8(17), w_.U8(6), w_.I32(vars_.at(w[2])), w_.I32(fields_.at(w[3]));
            return true;
        }
        if (kind == "builtin" && w.size() >= 3 && kBuiltins.count(w[2])) {
            int fn = kBuiltins.at(w[2]);
            w_.U8(17), w_.U8(7), w_.U8(fn);
            if (fn != 4)
                return w.size() == 3 || Why("only spawn takes a count");
            int pairs;
            if (w.size() != 4 || !Byte(w[3], pairs))
                return Why("push builtin spawn <pair count>");
            w_.U8(pairs);
            return true;
        }
        return Why("push int|float|vector|entity|string <value>, push var <name>, push field <name> <field> or "
                   "push builtin <function>");
    }

    bool Statement(const std::vector<std::string> &w)
    {
        const std::string &op = w[0];
        if (kPlain.count(op)) {
            if (w.size() != 1)
                return Why(op + " takes nothing more");
            w_.U8(kPlain.at(op));
            return true;
        }
        if (op == "global")
            return Declaration(0, w);
        if (op == "local")
            return Declaration(2, w);
        if (op == "param")
            return Declaration(4, w);
        if (op == "field") {
            if (w.size() != 3 || !kTypes.count(w[2]) || Quoted(w[1]))
                return Why("field <name> <type>");
            if (!Name(w[1]))
                return false;
            int slot = Slot(fields_, w[1]);
            if (slot >= kSlots)
                return Why("more than 100 field names");
            w_.U8(6);
            w_.Raw(w[1].data(), w[1].size());
            w_.U8(0);
            w_.U8(kTypes.at(w[2]));
            w_.I32(slot);
            return true;
        }
        if (op == "push")
            return Push(w);
        if (op == "goto") {
            if (w.size() != 2)
                return Why("goto <label>");
            w_.U8(16);
            Jump(w[1], line_);
            return true;
        }
        if (op == "if") {
            // if <condition> else <label>: falls through when it holds
            if (w.size() != 4 || w[2] != "else")
                return Why("if <==|<|<=|>|>=|!=> else <label>");
            int cond;
            // A condition may also be given by its number, so "if 0 else done" compiles to the
            // same bytes as "if == else done".
            if (kConditions.count(w[1]))
                cond = kConditions.at(w[1]);
            else if (!Byte(w[1], cond))
                return false;
            w_.U8(19), w_.U8(cond);
            Jump(w[3], line_);
            return true;
        }
        if (op == "wait_all" || op == "wait_one") {
            int n;
            // Byte runs before n is compared, so n is set by then. The count stops at 127 because
            // the top bit carries clear: "wait_all 3 clear" writes 23 and 3 | 0x80 = 0x83.
            if (w.size() < 2 || w.size() > 3 || !Byte(w[1], n) || n > 127 || (w.size() == 3 && w[2] != "clear"))
                return Why(op + " <count 0-127> [clear]");
            w_.U8(op == "wait_all" ? 23 : 24);
            w_.U8(n | (w.size() == 3 ? 0x80 : 0));
            return true;
        }
        if (op == "debug") {
            int b;
            if (w.size() != 2 || !Byte(w[1], b))
                return Why("debug <byte>");
            w_.U8(26), w_.U8(b);
            return true;
        }
        if (kFlagged.count(op)) {
            const FlagStatement &f = kFlagged.at(op);
            // Operand words may come in any order, and a repeat changes nothing: "move to speed"
            // gives 8 | 2 = 10. No operand values are written, only the opcode and this byte.
            int                  flags = 0;
            for (size_t i = 1; i < w.size(); i++) {
                int bit = 0;
                for (auto &[word, b] : f.bits)
                    if (w[i] == word)
                        bit = b;
                if (!bit)
                    return Why(op + " has no operand " + w[i]);
                flags |= bit;
            }
            w_.U8(f.op), w_.U8(flags);
            return true;
        }
        if (op == "feature") {
            int n;
            if (w.size() != 3 || (w[1] != "on" && w[1] != "off"))
                return Why("feature on|off <trigger|cinematic|number>");
            if (kFeatures.count(w[2]))
                n = kFeatures.at(w[2]);
            else if (!Byte(w[2], n))
                return false;
            w_.U8(w[1] == "on" ? 31 : 32), w_.U8(n);
            return true;
        }
        if (op == "say") {
            if (w.size() != 2 || !Quoted(w[1]))
                return Why("say \"text\"");
            w_.U8(34);
            String(w[1]);
            return true;
        }
        return Why("no statement " + op);
    }

public:
    // Must be set before each call to Line; Jump stores it so that Finish can name the line of the
    // jump and not the end of the script.
    int line_ = 0;

private:
    ByteWriter                                    w_;
    std::string                                   why_;
    std::map<std::string, int>                    vars_, fields_, labels_;
    std::map<size_t, std::pair<std::string, int>> fixups_;  // offset -> label, line
};

}  // namespace

bool CompileScript(std::string_view source, Bytes &out, std::string *error)
{
    out.clear();
    // The version has to go in before the first line is compiled, since statements are only
    // appended.
    ByteWriter(out).I32(kScriptVersion);
    Compiler           c(out);
    std::istringstream in{std::string(source)};
    std::string        line, why;
    for (int n = 1; std::getline(in, line); n++) {
        c.line_ = n;
        if (!c.Line(n, line, why)) {
            SetError(error, why);
            return false;
        }
    }
    if (!c.Finish(why)) {
        SetError(error, why);
        return false;
    }
    return true;
}

}  // namespace forge
