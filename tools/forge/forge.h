// The data forge: writers for the game's own data formats (pack files,
// compiled maps, RIFF WAVE sounds, message tables, pictures and fonts). It is a build tool and
// links nothing of the engine: it shares only the engine's format constants
// and byte reader, which are headers. Tests of any module may link it
// (target forge_lib) to make the data they need.
//
// Compiling a test map in a test:
//
//     std::string src = forge::Entity({{"classname", "worldspawn"}},
//                                     forge::HollowRoom({-256, -256, -64}, {256, 256, 192}, 16));
//     src += forge::Entity({{"classname", "info_player_start"}, {"origin", "0 0 0"}});
//     forge::MapResult m = forge::CompileMap(src);
//     ASSERT_TRUE(m.ok) << m.Log();
//     // m.bsp holds the bytes of "maps/<name>.bsp"; forge::WriteFile(path, m.bsp) writes it.
//
// Every writer puts its integers field by field in little-endian order.
#pragma once

#include "qcommon/qfiles.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forge {

using Bytes = std::vector<uint8_t>;
using Vec3 = std::array<double, 3>;

// Whole-file helpers. They return false (and say why in *error) on failure.
bool ReadFile(const std::string &path, Bytes &out, std::string *error = nullptr);
bool WriteFile(const std::string &path, const Bytes &data, std::string *error = nullptr);
bool WriteFile(const std::string &path, std::string_view text, std::string *error = nullptr);

// ---------------------------------------------------------------------------
// Pack files ("PACK": 12-byte header, data, then 64-byte directory entries).

constexpr int kPackMaxFiles = MAX_FILES_IN_PACK;
constexpr int kPackNameLength = PACK_NAME_SIZE;  // a name may fill the field without a terminator

struct PackEntry {
    std::string name;  // relative path with "/" separators
    Bytes       data;
};

class PackWriter {
public:
    // Adds one file; false (with *error) for a name the pack format or the
    // file system cannot take, or one already present (names match without
    // regard to case).
    bool Add(const std::string &name, Bytes data, std::string *error = nullptr);
    bool AddText(const std::string &name, std::string_view text, std::string *error = nullptr);
    // Adds every regular file below a folder, named relative to it, in sorted order.
    bool AddFolder(const std::string &folder, std::string *error = nullptr);

    const std::vector<PackEntry> &Entries() const { return entries_; }
    bool                          Build(Bytes &out, std::string *error = nullptr) const;
    bool                          Write(const std::string &path, std::string *error = nullptr) const;

private:
    std::vector<PackEntry> entries_;
};

// Reads a whole pack image; false with *error for anything malformed
// (bad identification, directory or entries outside the file, too many files).
bool ReadPack(const Bytes &image, std::vector<PackEntry> &out, std::string *error = nullptr);
bool ReadPackFile(const std::string &path, std::vector<PackEntry> &out, std::string *error = nullptr);
// Empty name when the name is usable in a pack, else what is wrong with it.
std::string CheckPackName(const std::string &name);

// ---------------------------------------------------------------------------
// RIFF WAVE sounds: uncompressed PCM, mono, 8 or 16 bits.

struct Wave {
    int   rate = 22050;      // 11025, 22050 or 44100
    int   bits = 16;         // 8 (unsigned samples) or 16 (signed)
    int   channels = 1;      // the writer takes mono only
    int   loop_start = -1;   // sample of the cue point; -1: no loop
    int   loop_length = -1;  // labelled length after the cue point; -1: to the end
    Bytes data;              // the sample bytes as stored in the file

    int Samples() const { return bits == 16 ? int(data.size() / 2) : int(data.size()); }
};

bool WriteWave(const Wave &wave, Bytes &out, std::string *error = nullptr);
// Reads the chunks the game reads ("fmt ", "data", "cue ", "LIST"/"mark").
bool ReadWave(const Bytes &image, Wave &out, std::string *error = nullptr);

// Sample makers for demo and test sounds. `seconds` long, `volume` 0..1.
enum class Tone { Sine, Square, Noise, Chirp };
Wave MakeTone(Tone kind, double frequency, double seconds, int rate = 22050, int bits = 16, double volume = 0.5,
              double fade = 0.05);

// The demo data set's sounds: file names under "sound/" and their samples,
// in several of the formats the game reads (8 and 16 bits, the three rates,
// with and without a loop).
std::vector<std::pair<std::string, Wave>> DemoSounds();

// The demo film before encoding: 24-bit RGB frames one after another, top
// row first, and its sound (mono, 16 bits, 44100 Hz).
struct Film {
    int   width = 320, height = 240, rate = 25, seconds = 3;
    Bytes pixels;
    Wave  sound;
};
Film DemoFilm();
// The player page's skins, loose beside the pack: pictures and icons by file name.
struct FmSkin;
std::vector<std::pair<std::string, FmSkin>> DemoPageSkins();
// The sounds of the world objects, their debris and the emitters (part of the above).
std::vector<std::pair<std::string, Wave>> DemoObjectSounds();
// A table of short tones by name; a looping one loops from its start.
struct table_sound_s {
    const char *name;
    Tone        tone;
    double      hertz, seconds;
    bool        loop;
};
std::vector<std::pair<std::string, Wave>> TableSounds(std::span<const table_sound_s> sounds);
// The spells' sounds (part of the above).
std::vector<std::pair<std::string, Wave>> DemoSpellSounds();

// ---------------------------------------------------------------------------
// Message tables ("gamemsg.txt", "levelmsg.txt"): one entry a line, ended by
// CR LF; "#" starts the entry's sound path; "@" in the text is a line break.

constexpr int kLevelMessageMax = 999;
constexpr int kGameMessageMax = 1000;

struct Message {
    std::string text;   // "\n" becomes "@" in the file
    std::string sound;  // empty: none
};

bool WriteMessages(const std::vector<Message> &entries, int max_entries, std::string &out,
                   std::string *error = nullptr);
// Converts a plain text file (one entry a line, any line ends, "#sound" kept
// as written) into a table with CR LF line ends, checking the entry limit.
bool MessagesFromText(std::string_view text, int max_entries, std::string &out, std::string *error = nullptr);

// Line ends turned into CR LF (for tables) or left as LF.
std::string ToCrLf(std::string_view text);

// ---------------------------------------------------------------------------
// Compiled maps ("IBSP" version 38) from map source text.
//
// Source syntax: a list of entities, each "{" then quoted "key" "value" pairs
// and brushes, then "}". The first entity is "worldspawn". A brush is "{" then
// four or more planes, then "}"; a plane is
//     ( x y z ) ( x y z ) ( x y z ) TEXTURE xoff yoff rotation xscale yscale [contents flags value]
// The plane through p0, p1, p2 has the normal (p0 - p1) x (p2 - p1), pointing
// out of the brush. Comments run from "//" to the end of the line.
//
// The world's brushes and those of "func_group" make model 0; "func_areaportal"
// brushes go into the world with area-portal contents and the entity gets
// "style" (its portal number, from 1); every other entity with brushes becomes
// inline model "*N" (key "model"). An origin brush (contents kContentsOrigin,
// or textured "origin") is not built: its centre becomes the entity's
// "origin" and the model is built round that point, so that a rotating
// entity turns about it. Keys starting with "_" are for the forge:
// worldspawn "_ambient" (0..255) sets the light every face has at least.
//
// Faces are lit by "light" entities: "origin", "light" (intensity, default
// 300: the light falls off linearly to nothing at that distance), "_color"
// (r g b), "style" (0..254; a styled light gets its own sample block) and
// "target" (a spotlight aimed at that entity, "_cone" its half-angle,
// default 10 degrees). Walls of the world cast shadows; brush models do not.

// Contents bits (brush contents).
constexpr int kContentsSolid = 0x1;
constexpr int kContentsWindow = 0x2;
constexpr int kContentsLava = 0x8;
constexpr int kContentsSlime = 0x10;
constexpr int kContentsWater = 0x20;
constexpr int kContentsAreaPortal = 0x8000;
constexpr int kContentsPlayerClip = 0x10000;
constexpr int kContentsMonsterClip = 0x20000;
constexpr int kContentsOrigin = 0x1000000;
// Surface flags the compiler looks at.
constexpr int kSurfLight = 0x1;
constexpr int kSurfSky = 0x4;
constexpr int kSurfWarp = 0x8;
constexpr int kSurfTrans33 = 0x10;
constexpr int kSurfTrans66 = 0x20;
constexpr int kSurfNoDraw = 0x80;
constexpr int kSurfHint = 0x100;
constexpr int kSurfSkip = 0x200;

// Format limits. The collision loader appends a box hull after the map's own
// records, so the counts stay that far below its table sizes.
struct BspLimits {
    static constexpr int    kPlanes = MAX_MAP_PLANES - BOX_HULL_PLANES;
    static constexpr int    kNodes = MAX_MAP_NODES - BOX_HULL_NODES;
    static constexpr int    kLeaves = MAX_MAP_LEAFS - BOX_HULL_LEAFS;
    static constexpr int    kLeafBrushes = MAX_MAP_LEAFBRUSHES - BOX_HULL_LEAFBRUSHES;
    static constexpr int    kBrushes = MAX_MAP_BRUSHES - BOX_HULL_BRUSHES;
    static constexpr int    kBrushSides = MAX_MAP_BRUSHSIDES - BOX_HULL_BRUSHSIDES;
    static constexpr int    kTexinfos = MAX_MAP_TEXINFO;
    static constexpr int    kModels = MAX_MAP_MODELS;
    static constexpr int    kAreas = MAX_MAP_AREAS;
    static constexpr int    kAreaPortals = MAX_MAP_AREAPORTAL_RECORDS;
    static constexpr int    kVisibility = MAX_MAP_VISIBILITY;
    static constexpr int    kLighting = 0x200000;
    static constexpr int    kEntityChars = MAX_MAP_ENTSTRING;
    static constexpr int    kVertices = MAX_MAP_VERTS;
    static constexpr int    kFaces = MAX_MAP_FACES;
    static constexpr int    kLeafFaces = MAX_MAP_LEAFFACES;
    static constexpr int    kClusters = MAX_MAP_CLUSTERS;
    static constexpr double kWorldCoord = MAX_WORLD_COORD;
};

struct MapOptions {
    // Turn the empty space outside a sealed map into solid (no faces face the
    // void, and the void joins no area). A map that leaks is left open.
    bool fill_outside = true;
    // Write a visibility lump in which every cluster sees every cluster;
    // false leaves the lump empty (the loaders then treat all as visible).
    bool visibility = true;
    // Add axial and edge bevel sides to brushes, for box traces.
    bool bevels = true;
    // The light every lit face has at least; -1 takes worldspawn "_ambient",
    // else 32 for a map with lights and 160 (all faces alike) for one without.
    int ambient = -1;
};

struct MapStats {
    int  entities = 0, brushes = 0, skipped_brushes = 0, models = 0;
    int  planes = 0, nodes = 0, leaves = 0, faces = 0, areas = 0, area_portals = 0, clusters = 0;
    bool sealed = false;  // outside filled
};

struct MapResult {
    bool                     ok = false;
    Bytes                    bsp;       // the compiled map when ok
    std::vector<std::string> errors;    // "name:line: error: ..." (ok is false when any)
    std::vector<std::string> warnings;  // skipped brushes, leaks, ...
    MapStats                 stats;

    std::string Log() const;  // errors then warnings, one a line
};

// Compiles map source text; `name` labels the messages (usually the file name).
MapResult CompileMap(std::string_view source, const std::string &name = "map", const MapOptions &options = {});
// Reads in_path, compiles it and writes out_path (only when it compiled).
MapResult CompileMapFile(const std::string &in_path, const std::string &out_path, const MapOptions &options = {});

// Builders of map source text, for tests and generated maps.
using KeyValues = std::vector<std::pair<std::string, std::string>>;
// One entity: its keys, then the brush text (may be empty).
std::string Entity(const KeyValues &keys, const std::string &brushes = "");
// An axis-aligned box brush. contents 0 means solid.
std::string BoxBrush(const Vec3 &mins, const Vec3 &maxs, const std::string &texture = "demo/wall", int contents = 0,
                     int flags = 0, int value = 0);
// A convex brush from outward planes given as (normal, distance); the three
// points of each plane are made from it.
std::string PlaneBrush(const std::vector<std::pair<Vec3, double>> &planes, const std::string &texture = "demo/wall",
                       int contents = 0, int flags = 0, int value = 0);
// Six box brushes of the given thickness enclosing the box (mins, maxs): a
// closed room whose inside is exactly (mins, maxs).
std::string HollowRoom(const Vec3 &mins, const Vec3 &maxs, double thickness = 16,
                       const std::string &texture = "demo/wall");

// The vector as map text, "x y z" with integers written without a fraction.
std::string VecText(const Vec3 &v);

// ---------------------------------------------------------------------------
// Flexible models (".fm"): the blocks "header", "skin", "st coord", "tris",
// "frames" (or "comp data" and "normals"), "mesh nodes", "skeleton" and
// "references", in that order, laid out as qcommon/qfiles_fm.h gives them.
//
//     forge::FlexModel m = forge::DemoPlayerModel();
//     forge::Bytes image;
//     forge::WriteFlexModel(m, image);  // the bytes of "players/male/tris.fm"

using Vec3f = std::array<float, 3>;

struct FmTriangle {
    std::array<int, 3> verts;
    std::array<int, 3> st;
};

struct FmFrame {
    std::string        name;   // at most 15 characters are kept
    std::vector<Vec3f> verts;  // model space: x forward, y left, z up
};

// A joint placement: origin, a point along its direction, a point along its up axis.
struct FmPlacement {
    Vec3f origin, direction, up;
};

struct FlexModel {
    int                             skin_width = 64, skin_height = 64;
    std::vector<std::string>        skins;
    std::vector<std::array<int, 2>> st;          // texels of the skin size above
    std::vector<FmTriangle>         tris;        // front faces run clockwise on screen
    std::vector<FmFrame>            frames;      // every frame has the same vertex count
    std::vector<std::vector<int>>   mesh_nodes;  // triangle indexes of each node (at most 16 nodes)
    // Skeleton: kind -1 for none; cluster_verts[c] are the vertices cluster c
    // adds (cluster c bends its own and those of every deeper cluster);
    // joints[frame][c] the stored placements, empty for none.
    int                                   skeleton_kind = -1;
    std::vector<std::vector<int>>         cluster_verts;
    std::vector<std::vector<FmPlacement>> joints;
    // Reference points as the last 3 x points vertices of every frame; -1 none.
    int reference_kind = -1;
    // Write "comp data" (one group a frame, no components) instead of "frames".
    bool compressed = false;
};

// False (with *error) for a model the loader would refuse.
bool WriteFlexModel(const FlexModel &model, Bytes &out, std::string *error = nullptr);

// An 8-bit skin: indexes and a palette of 256 colours (blue, green, red in
// the low three bytes).
struct FmSkin {
    int                       width = 0, height = 0;
    std::vector<uint8_t>      pixels;
    std::array<uint32_t, 256> palette{};
};
struct PictureFile;
// The skin as an .m8 picture of one level, texel for texel.
PictureFile SkinPicture(const FmSkin &skin);

// The player's model: a jointed figure of boxes with the player's 16 mesh
// nodes (0 torso front, 1 torso back, 2 belt staff, 3 bow on the back,
// 4 armour, 5 right arm, 6 right hand, 7-9 right-hand weapon parts, 10 left
// arm, 11 left hand, 12 bow in hand, 13 right leg, 14 left leg, 15 head),
// skeleton kind 5 (waist, chest, neck) and 7 reference points. Its frames
// follow the player's animation moves one after another (DemoPlayerMoves);
// walking and running moves swing the limbs.
FlexModel DemoPlayerModel();
struct FmMove {
    const char *name;
    int         frames;
};
// The moves in frame order: upper-body moves, then lower-body moves.
const std::vector<FmMove> &DemoPlayerMoves();
// Skins 0 (body), 1 (damaged) and 2 (reflection) of the player; one colour a mesh node.
FmSkin DemoPlayerSkin(int which);
// A creature-sized body of about `rings` x `segments` x 2 triangles that breathes over 20 frames.
FlexModel DemoCreatureModel(int rings = 20, int segments = 20);
FmSkin    DemoCreatureSkin();
// The framework's test creature: the creature body with one frame for every
// frame of its moves, named after the move ("stand1" ... "death6"), the
// moves in this order.
FlexModel                  TestCreatureModel();
const std::vector<FmMove> &TestCreatureMoves();
// File names and models of the demo data set.
std::vector<std::pair<std::string, FlexModel>> DemoModels();
// The world objects' part of them: a model for every prop the game names,
// with the frames its animation steps, and their skins by material.
std::vector<std::pair<std::string, FlexModel>> DemoObjectModels();
std::vector<std::pair<std::string, FmSkin>>    DemoObjectSkins();
// The world objects' sprites, with their pictures, by path in the data folder.
bool DemoObjectFiles(std::vector<std::pair<std::string, Bytes>> &out, std::string *error = nullptr);
// The effects' part: every sprite the client effects name with its pictures,
// the debris chunks, the shadow, the fireball and the animated props, and
// the sounds the effects play.
bool DemoEffectFiles(std::vector<std::pair<std::string, Bytes>> &out, std::string *error = nullptr);
std::vector<std::pair<std::string, FlexModel>> DemoEffectModels();
std::vector<std::pair<std::string, FmSkin>>    DemoEffectSkins();
std::vector<std::pair<std::string, Wave>>      DemoEffectSounds();
// File names and skins of the demo data set: every skin name the models
// carry, and the player skins under the names the client and game look for
// ("players/male/Aldwin.m8", its damaged form and the reflection).
std::vector<std::pair<std::string, FmSkin>> DemoModelSkins();

// The creatures' models (the rat, the giant rat, the plague elf and the
// bee), each with a frame for every model frame their moves number, their
// skins, and every sound they play.
std::vector<std::pair<std::string, FlexModel>> DemoCreatureModels();
std::vector<std::pair<std::string, FmSkin>>    DemoCreatureSkins();
std::vector<std::pair<std::string, Wave>>      DemoCreatureSounds();

// The items' models and their skins (two each), as the pickup effects name them.
std::vector<std::pair<std::string, FlexModel>> DemoItemModels();
std::vector<std::pair<std::string, FmSkin>>    DemoItemSkins();

// ---------------------------------------------------------------------------
// Sprites (".sp2", "IDS2") and books ("BOOK"): frames of 4 integers and a
// picture name (at most 64 characters; a sprite's is under "sprites/", a
// book's under "book/"). Sprite frames: width, height, origin x and y; book
// frames: x, y, width and height on the page.

struct SpriteFrame {
    int         a = 0, b = 0, c = 0, d = 0;
    std::string name;
};
// False (with *error) for more frames than the format holds or a name too long.
bool WriteSprite(const std::vector<SpriteFrame> &frames, Bytes &out, std::string *error = nullptr);
bool WriteBook(int page_width, int page_height, const std::vector<SpriteFrame> &frames, Bytes &out,
               std::string *error = nullptr);
// The menu book's pages on its 640 x 480 page: the left one from this x to
// the middle, both from this y down to as far from the bottom; the
// surround is left bare.
constexpr int BOOK_PAGE_LEFT = 48;
constexpr int BOOK_PAGE_TOP = 40;
// The demo set's sprites, books and their pictures, by path.
bool DemoSprites(std::vector<std::pair<std::string, Bytes>> &out, std::string *error = nullptr);
// The sprites of the weapons' and spells' effects, with their pictures.
bool DemoWeaponEffectSprites(std::vector<std::pair<std::string, Bytes>> &out, std::string *error = nullptr);

// ---------------------------------------------------------------------------
// Pictures: ".m8" (version 2: palette indexes) and ".m32" (version 4: red,
// green, blue, alpha), with one level or four (each half the one before).

// A picture in memory: rows top to bottom, 4 bytes a texel (r, g, b, a).
struct Image {
    int   width = 0;
    int   height = 0;
    Bytes rgba;

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(size_t(w) * h * 4, 0) {}
    uint8_t       *At(int x, int y) { return &rgba[(size_t(y) * width + x) * 4]; }
    const uint8_t *At(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

using Palette = std::array<uint8_t, 3 * PIC_PALETTE_LEN>;  // r, g, b per entry

// One picture file's contents.
struct PictureFile {
    int         version = M32_VERSION;  // M8_VERSION or M32_VERSION
    int         width = 0;
    int         height = 0;
    bool        mips = false;  // four levels instead of one
    Bytes       texels;        // every level in sequence: indexes (.m8) or r, g, b, a (.m32)
    Palette     palette{};     // .m8 only
    uint32_t    value = 0;     // first byte: animation rate
    std::string name;          // the file's own name field (not read by the game)

    // Width x height of level i (0..3).
    int    LevelWidth(int i) const { return width >> i; }
    int    LevelHeight(int i) const { return height >> i; }
    size_t TexelCount() const;  // of every level held
};

// Writes an .m8 or .m32 (by version). False with *error for a size the game
// cannot take: sides 1..PIC_MAX_SIDE, multiples of 8 with mips, texel bytes
// that do not match.
bool WritePicture(const PictureFile &pic, Bytes &out, std::string *error = nullptr);
// Reads either kind back, checking every size and offset against the file.
bool ReadPicture(const Bytes &image, PictureFile &out, std::string *error = nullptr);

// An .m8 from an image: a palette made for it (entry 0 stays black and
// unused, as the game draws index 0 black), each texel its nearest entry.
// `palette` given: that palette is used instead.
PictureFile MakeM8(const Image &image, bool mips, const Palette *palette = nullptr);
// An .m32 from an image, levels averaged down.
PictureFile MakeM32(const Image &image, bool mips);
// Level 0 of a picture file as an image (an .m8 through its palette, alpha 255).
Image PictureImage(const PictureFile &pic);

// PNG through libpng; any PNG colour type becomes r, g, b, a.
bool ReadPng(const Bytes &file, Image &out, std::string *error = nullptr);
bool WritePng(const Image &image, Bytes &out, std::string *error = nullptr);

// Procedural pictures: a recipe name ("stone", "wood", "water", "sky_up", ...)
// drawn at a size; false with *error for an unknown recipe or a bad size.
// The same recipe, size and seed always give the same texels.
bool MakeRecipe(const std::string &recipe, int width, int height, Image &out, std::string *error = nullptr,
                uint32_t seed = 1);
std::vector<std::string> RecipeNames();

// ---------------------------------------------------------------------------
// Fonts, rendered with FreeType from a TrueType file.

struct FontGlyph {
    float s = 0, t = 0;  // top left in the sheet, as fractions of its size
    int   width = 0;     // pixels of the 640 x 480 screen; also the advance; 0 = no glyph
    int   height = 0;
    int   baseline = 0;  // subtracted from the pen's y to get the glyph's top
};
using FontTable = std::array<FontGlyph, FNT_GLYPHS>;

Bytes WriteFontTable(const FontTable &table);
// False unless the file is exactly one table long.
bool ReadFontTable(const Bytes &file, FontTable &out, std::string *error = nullptr);

// The console characters: 128 x 128, 16 x 16 cells of 8 x 8, character c in
// column c & 15 and row c >> 4; white texels whose alpha is the coverage.
bool MakeConsoleChars(const std::string &font_file, Image &out, std::string *error = nullptr);
// A big font: its sheet (white, alpha = coverage) and its table, glyphs of
// `pixels` line height for codes 33..126 and 160..255.
bool MakeBigFont(const std::string &font_file, int pixels, Image &sheet, FontTable &table,
                 std::string *error = nullptr);

// A forged big font as the game loads it: the sheet and its table.
struct ForgedFont {
    Image     sheet;
    FontTable table;
};

// The map pages the menus open (the world map and the City Map's region
// pages): books of a parchment and of labels lettered in the forged big
// fonts (fonts[0] the small one, fonts[1] the large one), one picture a
// label. The demo's levels they name, in the episode's order: the map, its
// level number (the world's "message"), its title, and the region page it
// stands on, or null.
struct MapPlace {
    const char *map;
    int         number;
    const char *title;
    const char *region_book;
};
struct MapRegion {
    const char *book;
    const char *name;
};
std::span<const MapPlace>  DemoMapPlaces();
std::span<const MapRegion> DemoMapRegions();
// A place's label picture on the pages, under "book/".
std::string MapLabelPicture(const MapPlace &place);
bool        DemoMapPages(const ForgedFont fonts[2], std::vector<std::pair<std::string, Bytes>> &out,
                         std::string *error = nullptr);

// Where the demo set's fonts come from (Debian's fonts-dejavu-core).
constexpr char kDemoFontDir[] = "/usr/share/fonts/truetype/dejavu";

// Every picture of the demo data set, by path in the data folder: the ones
// the renderer loads at start-up, a texture for every texture the demo maps
// name, sky faces and HUD pictures.
bool DemoPictures(const std::string &font_dir, std::vector<std::pair<std::string, Bytes>> &out,
                  std::string *error = nullptr);
// The particle sheets, 32-bit and additive 8-bit: a soft blob in each of
// the sheet's rectangles, coloured for what the effects draw with it.
Image       ParticleSheet();
PictureFile ParticleSheet8();

// ---------------------------------------------------------------------------
// Scene scripts ("ds/<name>.os"): compiled from a source of one statement a
// line (see data/ds/demo.ds for every statement). False with "line N: why"
// in *error for a source that does not compile.
bool CompileScript(std::string_view source, Bytes &out, std::string *error = nullptr);

}  // namespace forge
