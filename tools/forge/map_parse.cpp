// Reading map source: entities of quoted keys and values, brushes of planes
// given by three points with their texture, and the windings of each brush.
#include "compile.h"

#include <cstdlib>
#include <set>

namespace forge {

// Scans the keys in file order, so the first of two equal keys wins. The result points into the
// entity's own list: it is null when the key is absent, not when its value is empty, and it may
// dangle once a key is added.
const std::string *SourceEntity::Get(const std::string &key) const
{
    for (auto &kv : keys)
        if (kv.first == key)
            return &kv.second;
    return nullptr;
}

// Overwrites the first match, the same one Get returns, so a later duplicate never hides the new
// value. A key not yet present goes to the end, which can move the list and void pointers from
// Get.
void SourceEntity::Set(const std::string &key, const std::string &value)
{
    for (auto &kv : keys)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    keys.emplace_back(key, value);
}

void MapSource::Error(int line, const std::string &text)
{
    errors.push_back(name + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": error: " + text);
}

void MapSource::Warning(int line, const std::string &text)
{
    warnings.push_back(name + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": warning: " + text);
}

// Returns the index of an equal entry or adds a new one, so sides with the same texture mapping
// share it. Equality is bit for bit over name, vectors, flags and value. Another field in TexInfo
// that matters has to join the key, or entries that differ only there would be merged.
int MapSource::AddTexinfo(const TexInfo &t)
{
    std::string key = t.name;
    // The zero byte ends the name, so that its last characters cannot run together with the raw
    // bytes of the vectors that follow.
    key.push_back('\0');
    key.append(reinterpret_cast<const char *>(&t.vecs[0][0]), sizeof(t.vecs));
    key.append(reinterpret_cast<const char *>(&t.flags), sizeof(t.flags));
    key.append(reinterpret_cast<const char *>(&t.value), sizeof(t.value));
    auto it = texinfo_index.find(key);
    if (it != texinfo_index.end())
        return it->second;
    texinfos.push_back(t);
    // The key is moved away here and must not be used afterwards. The index is the size less one
    // because the entry has already been added.
    texinfo_index.emplace(std::move(key), int(texinfos.size() - 1));
    return int(texinfos.size() - 1);
}

namespace {

// Longest key or value the game's entity parser reads whole.
constexpr size_t kMaxToken = 127;
// Plane points beyond this are refused before any product of them is formed.
constexpr double kFarCoord = 16777216;

// The text of a quoted token comes without its quotes, so the quoted flag alone tells the string
// "{" from a brace. The eof flag is also set after an unterminated string, which is why callers
// ask Failed() before they look at eof.
struct Token {
    std::string text;
    int         line = 0;
    bool        quoted = false;
    bool        eof = false;
};

// Splits the text into tokens with one token of lookahead, held in tok_ while have_ is set. It
// keeps a view of the text, not a copy, so the caller's buffer has to outlive it.
class Lexer {
public:
    Lexer(std::string_view text, MapSource &map) : text_(text), map_(map) {}

    // The reference is to the single lookahead slot, and the next token read overwrites it. Use
    // Next(), which returns a copy, for a token that must last longer.
    const Token &Peek()
    {
        if (!have_) {
            tok_ = Read();
            have_ = true;
        }
        return tok_;
    }
    Token Next()
    {
        Peek();
        have_ = false;
        return tok_;
    }
    // Stays true once set. The lexer has then already reported the error, so the parser gives up
    // without a message of its own.
    bool Failed() const { return failed_; }
    int  Line() const { return line_; }

private:
    Token Read()
    {
        Token t;
        for (;;) {
            // Every byte up to the space counts as blank, control characters too. The cast matters
            // where char is signed: bytes from 128 up would be negative there and be skipped as
            // blanks.
            while (pos_ < text_.size() && (unsigned char)text_[pos_] <= ' ') {
                if (text_[pos_] == '\n')
                    line_++;
                pos_++;
            }
            if (pos_ + 1 < text_.size() && text_[pos_] == '/' && text_[pos_ + 1] == '/') {
                // Stops at the line break without taking it, so that the blank loop above counts
                // the line on the next round.
                while (pos_ < text_.size() && text_[pos_] != '\n')
                    pos_++;
                continue;
            }
            break;
        }
        t.line = line_;
        if (pos_ >= text_.size()) {
            t.eof = true;
            return t;
        }
        char c = text_[pos_];
        if (c == '"') {
            pos_++;
            size_t start = pos_;
            // A string ends at the next quote on the same line. There are no escapes, so a
            // backslash is an ordinary character, and "//" inside the quotes starts no comment.
            while (pos_ < text_.size() && text_[pos_] != '"' && text_[pos_] != '\n')
                pos_++;
            if (pos_ >= text_.size() || text_[pos_] != '"') {
                map_.Error(t.line, "unterminated quoted string (expected '\"' before the end of the line)");
                failed_ = true;
                t.eof = true;
                return t;
            }
            t.text = std::string(text_.substr(start, pos_ - start));
            t.quoted = true;
            pos_++;
            return t;
        }
        // Brackets are tokens by themselves and need no blanks around them: "(16" gives "(" and
        // then "16".
        if (c == '{' || c == '}' || c == '(' || c == ')') {
            t.text = std::string(1, c);
            pos_++;
            return t;
        }
        // The first character is neither blank, bracket nor quote here, so the word has at least
        // one character and the lexer always moves on. A "//" in the middle of a word belongs to
        // the word.
        size_t start = pos_;
        while (pos_ < text_.size() && (unsigned char)text_[pos_] > ' ' && text_[pos_] != '{' && text_[pos_] != '}' &&
               text_[pos_] != '(' && text_[pos_] != ')' && text_[pos_] != '"')
            pos_++;
        t.text = std::string(text_.substr(start, pos_ - start));
        return t;
    }

    std::string_view text_;
    MapSource       &map_;
    size_t           pos_ = 0;
    int              line_ = 1;
    bool             have_ = false;
    bool             failed_ = false;
    Token            tok_;
};

std::string Shown(const Token &t)
{
    if (t.eof)
        return "the end of the file";
    if (t.quoted)
        return "\"" + t.text + "\"";
    return "'" + t.text + "'";
}

// Takes the token only if strtod uses up all of it: "1.5" passes, "12abc" does not, and neither do
// "inf" and "nan". A quoted number is refused. The output may have been written even when the
// result is false.
bool ToNumber(const Token &t, double &out)
{
    if (t.eof || t.quoted || t.text.empty())
        return false;
    char *end = nullptr;
    out = std::strtod(t.text.c_str(), &end);
    return end && *end == 0 && std::isfinite(out);
}

bool IsNumber(const Token &t)
{
    double d;
    return ToNumber(t, d);
}

// One plane line as written in the source. The offsets, rotation, scales and line start without a
// value, so the struct is fit for use only after ParsePlane has returned true.
struct PlaneText {
    Vec3        p[3];
    std::string texture;
    double      shift[2], rotate, scale[2];
    int         contents = 0, flags = 0, value = 0;
    int         line;
};

// A recursive descent over the lexer's tokens. Each step returns false once an error has been
// reported, and that carries up to Run, so a source yields at most one syntax error. Bad geometry
// is different: it costs a warning and the brush, and parsing goes on.
class Parser {
public:
    Parser(std::string_view text, MapSource &map) : lex_(text, map), map_(map) {}

    void Run()
    {
        for (;;) {
            Token t = lex_.Next();
            if (t.eof || lex_.Failed())
                return;
            if (t.text != "{" || t.quoted) {
                Fail(t, "expected '{' to start an entity, found " + Shown(t));
                return;
            }
            if (!ParseEntity(t.line))
                return;
        }
    }

private:
    // Stays silent when the lexer has failed, since its own message names the real cause. At the
    // end of the text the line the lexer has reached is reported.
    void Fail(const Token &t, const std::string &text)
    {
        if (!lex_.Failed())
            map_.Error(t.eof ? lex_.Line() : t.line, text);
    }

    bool ParseEntity(int open_line)
    {
        SourceEntity e;
        e.line = open_line;
        // The entity is appended only at its closing brace, but its brushes need its index before
        // that. The current count is right because entities do not nest: a brace inside one opens
        // a brush.
        int index = int(map_.entities.size());
        for (;;) {
            Token t = lex_.Next();
            if (lex_.Failed())
                return false;
            if (t.eof) {
                Fail(t, "expected '}' to close the entity opened at line " + std::to_string(open_line) +
                            ", found the end of the file");
                return false;
            }
            if (!t.quoted && t.text == "}")
                break;
            if (!t.quoted && t.text == "{") {
                if (!ParseBrush(t.line, index, e))
                    return false;
                continue;
            }
            if (!t.quoted) {
                Fail(t, "expected a quoted key, '{' or '}', found " + Shown(t));
                return false;
            }
            Token v = lex_.Next();
            if (lex_.Failed())
                return false;
            if (!v.quoted) {
                Fail(v, "expected a quoted value for the key \"" + t.text + "\", found " + Shown(v));
                return false;
            }
            if (t.text.empty()) {
                Fail(t, "empty key");
                return false;
            }
            // A length of 127 passes and 128 is refused. An empty value is allowed, an empty key
            // is not.
            if (t.text.size() > kMaxToken || v.text.size() > kMaxToken) {
                Fail(t,
                     "key or value longer than " + std::to_string(kMaxToken) + " characters (the game reads no more)");
                return false;
            }
            e.keys.emplace_back(t.text, v.text);
        }
        map_.entities.push_back(std::move(e));
        return true;
    }

    bool Number(double &out, const char *what)
    {
        Token t = lex_.Next();
        if (lex_.Failed())
            return false;
        if (!ToNumber(t, out)) {
            Fail(t, std::string("expected ") + what + ", found " + Shown(t));
            return false;
        }
        return true;
    }

    // A quoted token never matches, so the string "(" cannot stand in for the bracket.
    bool Expect(const char *text, const char *what)
    {
        Token t = lex_.Next();
        if (lex_.Failed())
            return false;
        if (t.quoted || t.text != text) {
            Fail(t, std::string("expected '") + text + "' " + what + ", found " + Shown(t));
            return false;
        }
        return true;
    }

    bool ParsePlane(PlaneText &pt)
    {
        pt.line = lex_.Peek().line;
        for (int i = 0; i < 3; i++) {
            if (!Expect("(", "to start a plane point"))
                return false;
            for (int k = 0; k < 3; k++)
                if (!Number(pt.p[i][k], "a coordinate of a plane point"))
                    return false;
            if (!Expect(")", "to end a plane point"))
                return false;
        }
        Token tex = lex_.Next();
        if (lex_.Failed())
            return false;
        // A bracket here means the name was left out. In quotes it passes as a name, though an
        // empty string does not.
        if (tex.eof || (!tex.quoted && (tex.text == "(" || tex.text == ")" || tex.text == "{" || tex.text == "}")) ||
            tex.text.empty()) {
            Fail(tex, "expected a texture name after the three plane points, found " + Shown(tex));
            return false;
        }
        if (tex.text.size() > 31) {
            Fail(tex, "texture name \"" + tex.text + "\" is longer than 31 characters");
            return false;
        }
        pt.texture = tex.text;
        if (!Number(pt.shift[0], "the texture's x offset") || !Number(pt.shift[1], "the texture's y offset") ||
            !Number(pt.rotate, "the texture's rotation") || !Number(pt.scale[0], "the texture's x scale") ||
            !Number(pt.scale[1], "the texture's y scale"))
            return false;
        // Optional contents, surface flags and value.
        if (IsNumber(lex_.Peek())) {
            // The three numbers come together or not at all: once the first is there, the other
            // two are required. There is no doubt about what it belongs to, since the next plane
            // starts with "(" and the brush ends with "}".
            double v[3];
            if (!Number(v[0], "the contents") || !Number(v[1], "the surface flags") ||
                !Number(v[2], "the surface value"))
                return false;
            for (double x : v)
                if (x != std::floor(x) || std::fabs(x) > 4294967295.0) {
                    map_.Error(pt.line, "contents, surface flags and value must be whole numbers");
                    return false;
                }
            // Goes through 64 bits because converting a double straight to an int that cannot hold
            // it is undefined. The bits are kept: 2147483648 sets only the top bit and becomes
            // -2147483648, and -1 sets all 32.
            pt.contents = int(uint32_t(int64_t(v[0])));
            pt.flags = int(uint32_t(int64_t(v[1])));
            pt.value = int(int64_t(v[2]));
        }
        return true;
    }

    bool ParseBrush(int open_line, int entity, SourceEntity &e)
    {
        std::vector<PlaneText> planes;
        for (;;) {
            // This refers to the lexer's lookahead slot, so it must not be used once ParsePlane
            // has read on.
            const Token &t = lex_.Peek();
            if (lex_.Failed())
                return false;
            if (!t.quoted && t.text == "}") {
                lex_.Next();
                break;
            }
            if (t.eof || t.quoted || t.text != "(") {
                Token bad = lex_.Next();
                Fail(bad, "expected '(' to start a brush plane or '}' to end the brush opened at line " +
                              std::to_string(open_line) + ", found " + Shown(bad));
                return false;
            }
            PlaneText pt;
            if (!ParsePlane(pt))
                return false;
            planes.push_back(pt);
        }
        int brush_number = int(e.brushes.size());
        // The planes are complete before any geometry is tried, so a brush left out here leaves
        // the lexer just past its closing brace and the next one parses normally.
        int index = MakeBrush(planes, open_line, entity, brush_number);
        if (index >= 0)
            e.brushes.push_back(index);
        else
            e.brushes.push_back(-1);  // keeps the numbering of later brushes
        return true;
    }

    // Derives the two texture axes from the box direction the side faces most, then turns and
    // scales them. They are flat projections along that direction, so a texture on a sloping side
    // is stretched.
    TexInfo MakeTexinfo(const PlaneText &pt, const Vec3 &normal)
    {
        // Six groups of three: the direction a side faces, then the axes for the texture's x and
        // y.
        static const Vec3 kBaseAxis[18] = {
            {0, 0, 1},  {1, 0, 0}, {0, -1, 0},  // floor
            {0, 0, -1}, {1, 0, 0}, {0, -1, 0},  // ceiling
            {1, 0, 0},  {0, 1, 0}, {0, 0, -1},  // west wall
            {-1, 0, 0}, {0, 1, 0}, {0, 0, -1},  // east wall
            {0, 1, 0},  {1, 0, 0}, {0, 0, -1},  // south wall
            {0, -1, 0}, {1, 0, 0}, {0, 0, -1},  // north wall
        };
        int    best = 0;
        double most = -1;
        for (int i = 0; i < 6; i++) {
            double d = Dot(normal, kBaseAxis[i * 3]);
            // The small margin lets the earlier group win a tie whatever the rounding: a side
            // leaning evenly between up and east is textured as a floor.
            if (d > most + 1e-9) {
                most = d;
                best = i;
            }
        }
        Vec3   axis[2] = {kBaseAxis[best * 3 + 1], kBaseAxis[best * 3 + 2]};
        double angle = std::fmod(pt.rotate, 360.0);
        double s, c;
        // Quarter turns are set exactly, because sin and cos would leave tiny remainders in
        // components that should be 0. fmod keeps the sign, so negative angles need their own
        // tests: -450 becomes -90 and is handled as 270.
        if (angle == 0) {
            s = 0, c = 1;
        } else if (angle == 90 || angle == -270) {
            s = 1, c = 0;
        } else if (angle == 180 || angle == -180) {
            s = 0, c = -1;
        } else if (angle == 270 || angle == -90) {
            s = -1, c = 0;
        } else {
            s = std::sin(angle * M_PI / 180);
            c = std::cos(angle * M_PI / 180);
        }
        // Finds the component each axis runs along, and the turn happens in the plane of those
        // two. For a floor turned by 90 degrees, (1, 0, 0) becomes (0, 1, 0) and (0, -1, 0)
        // becomes (1, 0, 0).
        int sv = axis[0][0] ? 0 : axis[0][1] ? 1 : 2;
        int tv = axis[1][0] ? 0 : axis[1][1] ? 1 : 2;
        for (auto &v : axis) {
            // Both results are worked out before either is stored, since each needs the old pair.
            double ns = c * v[sv] - s * v[tv];
            double nt = s * v[sv] + c * v[tv];
            v[sv] = ns;
            v[tv] = nt;
        }
        TexInfo t;
        for (int i = 0; i < 2; i++) {
            // A scale of 0 counts as 1, which avoids the division by zero. A scale of 2 halves the
            // axis, so the texture covers twice the length; the offset is not scaled.
            double scale = pt.scale[i] == 0 ? 1 : pt.scale[i];
            for (int k = 0; k < 3; k++)
                t.vecs[i][k] = float(axis[i][k] / scale);
            t.vecs[i][3] = float(pt.shift[i]);
        }
        t.flags = pt.flags;
        t.value = pt.value;
        t.name = pt.texture;
        return t;
    }

    // Builds one brush; -1 when it is left out (after a warning).
    int MakeBrush(const std::vector<PlaneText> &planes, int line, int entity, int number)
    {
        std::string which = "brush " + std::to_string(number) + " of entity " + std::to_string(entity);
        auto        skip = [&](const std::string &why) {
            map_.Warning(line, which + " " + why + "; brush skipped");
            map_.skipped_brushes++;
            return -1;
        };
        if (planes.size() < 4)
            return skip("has " + std::to_string(planes.size()) + " planes (a brush needs at least 4)");

        SourceBrush b;
        b.entity = entity;
        b.line = line;
        b.contents = 0;
        std::vector<int>               plane_index;
        std::vector<const PlaneText *> texts;
        std::set<int>                  seen;
        bool                           mixed = false;
        for (auto &pt : planes) {
            for (auto &p : pt.p)
                for (double c : p)
                    if (std::fabs(c) > kFarCoord)
                        return skip("has a plane point (line " + std::to_string(pt.line) + ") beyond +-" +
                                    std::to_string(int64_t(kFarCoord)) + ", outside the world's limits of +-" +
                                    std::to_string(int(BspLimits::kWorldCoord)));
        }
        for (auto &pt : planes) {
            // The normal points out of the brush when the points run clockwise as seen from
            // outside: (1, 0, 0), (0, 0, 0), (0, 1, 0) gives (0, 0, 1). The chopping and the
            // volume below rely on that direction.
            Vec3   n = Cross(pt.p[0] - pt.p[1], pt.p[2] - pt.p[1]);
            double len = Length(n);
            if (len < 1e-6)
                return skip("has a plane whose three points (line " + std::to_string(pt.line) + ") lie on one line");
            n = n * (1 / len);
            int p = map_.planes.Find(n, Dot(pt.p[0], n));
            if (seen.count(p)) {
                map_.Warning(pt.line, which + " repeats a plane; the copy is ignored");
                continue;
            }
            // The table keeps a plane and its opposite as a pair whose indices differ in the
            // lowest bit, such as 6 and 7.
            if (seen.count(p ^ 1))
                return skip("has two opposite planes and no volume");
            seen.insert(p);
            // plane_index and texts grow together, so position i in both means the same kept
            // plane. The pointers stay good because the list of planes is not changed here.
            plane_index.push_back(p);
            texts.push_back(&pt);
            mixed = mixed || pt.contents != texts[0]->contents;
            b.contents |= pt.contents;
        }
        if (mixed)
            map_.Warning(line, which + " has sides with different contents; they are combined (contents " +
                                   std::to_string(b.contents) + ")");
        if (plane_index.size() < 4)
            return skip("has " + std::to_string(plane_index.size()) + " different planes (a brush needs at least 4)");
        // A brush whose sides give no contents is an ordinary solid one.
        if (b.contents == 0)
            b.contents = kContentsSolid;

        // Each side starts as a polygon wide enough to reach every other
        // plane of the brush, so that a brush far outside the world still
        // gets its sides and is reported for where it is.
        double reach = kBaseWindingSize;
        // A plane 100000 units from the origin, for example, raises the reach to at least 400000.
        for (int p : plane_index)
            reach = std::fmax(reach, 4 * std::fabs(map_.planes[p].dist));
        for (size_t i = 0; i < plane_index.size(); i++) {
            const MapPlane &pl = map_.planes[plane_index[i]];
            Winding         w = BaseWinding(pl.normal, pl.dist, reach);
            for (size_t j = 0; j < plane_index.size() && !w.empty(); j++) {
                if (j == i)
                    continue;
                const MapPlane &o = map_.planes[plane_index[j]];
                // The normals point outwards, so the plane is turned round to keep the part of the
                // polygon on the brush's side of it.
                w = ChopWinding(w, -o.normal, -o.dist, 0);
            }
            if (w.size() < 3 || WindingArea(w) < 0.01)
                continue;  // a plane that does not touch the brush
            SourceSide s;
            s.plane = plane_index[i];
            s.texinfo = map_.AddTexinfo(MakeTexinfo(*texts[i], pl.normal));
            s.w = std::move(w);
            for (auto &p : s.w)
                b.bounds.Add(p);
            b.sides.push_back(std::move(s));
        }
        if (b.sides.size() < 4)
            return skip("has no volume");
        // Adds up pyramids from one corner to each side, area times height over 3. Sides through
        // that corner add nothing. A cube of 64 has three others with 4096 * 64 / 3 each, 262144
        // in all. The minus sign makes heights positive for a corner behind outward planes.
        double volume = 0;
        Vec3   corner = b.sides[0].w[0];
        for (auto &s : b.sides) {
            const MapPlane &pl = map_.planes[s.plane];
            volume += WindingArea(s.w) * -(Dot(corner, pl.normal) - pl.dist) / 3;
        }
        if (volume < 1.0)
            return skip("has no volume");
        for (int k = 0; k < 3; k++)
            if (b.bounds.mins[k] < -BspLimits::kWorldCoord || b.bounds.maxs[k] > BspLimits::kWorldCoord)
                return skip("reaches outside the world's limits of +-" + std::to_string(int(BspLimits::kWorldCoord)));
        map_.brushes.push_back(std::move(b));
        return int(map_.brushes.size() - 1);
    }

    Lexer      lex_;
    MapSource &map_;
};

}  // namespace

// Adds to the given map and returns nothing: a syntax error shows only in the map's error list,
// and entities closed before it are still there. The text has to last only for the call.
void ParseMapSource(std::string_view text, MapSource &map)
{
    Parser p(text, map);
    p.Run();
}

namespace {

// Either the contents flag or the texture decides. Without the flag every side must be named
// "origin" or end in "/origin", as "common/origin" does; one side with another name makes it an
// ordinary brush.
bool IsOriginBrush(const MapSource &map, const SourceBrush &b)
{
    if (b.contents & kContentsOrigin)
        return true;
    for (auto &side : b.sides) {
        const std::string &name = map.texinfos[side.texinfo].name;
        if (name != "origin" && (name.size() < 7 || name.compare(name.size() - 7, 7, "/origin") != 0))
            return false;
    }
    // With no sides the loop has refused nothing, so that case is turned down here.
    return !b.sides.empty();
}

// Moves a brush by -o: its planes, windings and box, and its texture offsets
// so that the texture stays where it was drawn.
void ShiftBrush(MapSource &map, SourceBrush &b, const Vec3 &o)
{
    for (auto &side : b.sides) {
        const MapPlane &pl = map.planes[side.plane];
        // For a point p on the plane, p - o has the distance less the normal's product with o: a
        // plane at x = 100 moved by an o of (64, 0, 0) ends up at 36.
        side.plane = map.planes.Find(pl.normal, pl.dist - Dot(pl.normal, o));
        for (auto &p : side.w)
            p = p - o;
        // Works on a copy, since other sides may share the entry. The points lose o, so the offset
        // gains the axis times o: an axis of (0.5, 0, 0) and an o of (64, 0, 0) add 32.
        TexInfo t = map.texinfos[side.texinfo];
        for (auto &v : t.vecs)
            v[3] = float(v[3] + v[0] * o[0] + v[1] * o[1] + v[2] * o[2]);
        side.texinfo = map.AddTexinfo(t);
    }
    b.bounds.mins = b.bounds.mins - o;
    b.bounds.maxs = b.bounds.maxs - o;
}

}  // namespace

// Turns an entity's origin brush into its "origin" key and moves the other brushes so that this
// point becomes their zero. It has to run before AddBevels, because the move does not touch bevel
// planes.
void ApplyOriginBrushes(MapSource &map)
{
    for (size_t i = 0; i < map.entities.size(); i++) {
        SourceEntity    &e = map.entities[i];
        std::vector<int> kept, origins;
        for (int b : e.brushes)
            (b >= 0 && IsOriginBrush(map, map.brushes[b]) ? origins : kept).push_back(b);
        if (origins.empty())
            continue;
        const std::string which = "entity " + std::to_string(i);
        // Entity 0 is the world, which stays where it is: it loses the brush but gets no key and
        // no move.
        if (i == 0) {
            map.Warning(map.brushes[origins[0]].line, "the world has an origin brush; it is left out");
            e.brushes = kept;
            continue;
        }
        if (origins.size() > 1)
            map.Warning(map.brushes[origins[1]].line, which + " has more than one origin brush; the first counts");
        if (e.Get("origin"))
            map.Warning(e.line, which + " has both an \"origin\" key and an origin brush; the brush counts");

        const Bounds &ob = map.brushes[origins[0]].bounds;
        Vec3          o = (ob.mins + ob.maxs) * 0.5;
        for (double &c : o)
            c = std::round(c);  // the game reads whole units from the key
        for (int b : kept)
            ShiftBrush(map, map.brushes[b], o);
        e.Set("origin", VecText(o));
        // The origin brushes stay in the map's brush list, so indices held elsewhere remain right,
        // but this entity no longer names them.
        e.brushes = kept;
    }
}

// Gives each brush extra planes for sweeping a box against it, kept apart from the sides as they
// have no polygon. They are built from the final sides and box. An upright cube gets none, as its
// six box planes are sides already.
void AddBevels(MapSource &map)
{
    for (auto &b : map.brushes) {
        // Holds table indices of sides and bevels alike, so no plane is listed twice for a brush.
        std::set<int> have;
        for (auto &s : b.sides)
            have.insert(s.plane);
        auto add = [&](const Vec3 &n, double d) {
            int p = map.planes.Find(n, d);
            if (have.insert(p).second)
                b.bevels.push_back(p);
        };
        // Axial planes at the brush's box.
        for (int axis = 0; axis < 3; axis++)
            for (int dir = -1; dir <= 1; dir += 2) {
                Vec3 n{0, 0, 0};
                n[axis] = dir;
                // For the lower face the normal is negative, and so the distance changes sign too:
                // a minimum of -16 gives 16.
                add(n, dir > 0 ? b.bounds.maxs[axis] : -b.bounds.mins[axis]);
            }
        // Planes through edges that lean out past the brush's corners when it
        // is swept by a box: through each edge and an axis, touching the brush.
        for (auto &s : b.sides) {
            for (size_t i = 0; i < s.w.size(); i++) {
                Vec3   edge = s.w[(i + 1) % s.w.size()] - s.w[i];
                double len = Length(edge);
                // The direction of so short an edge is too uncertain to build a plane on.
                if (len < 0.5)
                    continue;
                edge = edge * (1 / len);
                for (int axis = 0; axis < 3; axis++)
                    for (int dir = -1; dir <= 1; dir += 2) {
                        Vec3 a{0, 0, 0};
                        a[axis] = dir;
                        Vec3   n = Cross(edge, a);
                        // Both vectors have length 1, so this is the sine of the angle between
                        // them. Below 0.5 the edge lies within 30 degrees of the axis, too close
                        // to give a dependable plane.
                        double nl = Length(n);
                        if (nl < 0.5)
                            continue;
                        n = n * (1 / nl);
                        // The plane must touch the brush without cutting it,
                        // also as the table keeps it after snapping.
                        auto touches = [&](const Vec3 &normal, double dist) {
                            for (auto &o : b.sides)
                                for (auto &v : o.w)
                                    if (Dot(v, normal) - dist > 0.1)
                                        return false;
                            return true;
                        };
                        double d = Dot(s.w[i], n);
                        // Tested before the table is asked, so that planes cutting the brush do
                        // not fill it. Opposite values of dir give opposite normals, and the one
                        // facing inwards normally fails here.
                        if (!touches(n, d))
                            continue;
                        int  p = map.planes.Find(n, d);
                        bool outside_all = touches(map.planes[p].normal, map.planes[p].dist);
                        if (outside_all && have.insert(p).second)
                            b.bevels.push_back(p);
                    }
            }
        }
    }
}

}  // namespace forge
