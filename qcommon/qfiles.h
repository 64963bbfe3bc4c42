// The layouts of the game's own data files, shared by the engine that reads
// them and the forge that writes them: pack files, compiled maps, pictures. Only
// constants; every field is read and written one at a time, little-endian.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Pack files: "PACK", directory offset and length, the file data, then one
// entry per file (a name that may fill its field without a terminator, then
// position and length).

constexpr char PACK_IDENT[] = "PACK";
constexpr int  PACK_HEADER_SIZE = 12;
constexpr int  PACK_NAME_SIZE = 56;
constexpr int  PACK_ENTRY_SIZE = PACK_NAME_SIZE + 8;
constexpr int  MAX_FILES_IN_PACK = 6144;

// ---------------------------------------------------------------------------
// Compiled maps: "IBSP", the version, then offset and length of every lump.

constexpr char BSP_IDENT[] = "IBSP";
constexpr int  BSP_VERSION = 38;

enum {
    LUMP_ENTITIES,
    LUMP_PLANES,
    LUMP_VERTEXES,
    LUMP_VISIBILITY,
    LUMP_NODES,
    LUMP_TEXINFO,
    LUMP_FACES,
    LUMP_LIGHTING,
    LUMP_LEAFS,
    LUMP_LEAFFACES,
    LUMP_LEAFBRUSHES,
    LUMP_EDGES,
    LUMP_SURFEDGES,
    LUMP_MODELS,
    LUMP_BRUSHES,
    LUMP_BRUSHSIDES,
    LUMP_POP,
    LUMP_AREAS,
    LUMP_AREAPORTALS,
    HEADER_LUMPS
};
constexpr int BSP_HEADER_SIZE = 8 + HEADER_LUMPS * 8;

// Record sizes of the lumps the collision loader reads.
constexpr int BSP_PLANE_SIZE = 20;  // normal, dist, type
constexpr int BSP_VERTEX_SIZE = 12;
constexpr int BSP_NODE_SIZE = 28;     // plane, children, box, faces
constexpr int BSP_TEXINFO_SIZE = 76;  // axes, flags, value, texture name, next
constexpr int BSP_TEXNAME_OFFSET = 40;
constexpr int BSP_TEXNAME_SIZE = 32;
constexpr int BSP_LEAF_SIZE = 28;  // contents, cluster, area, box, faces, brushes
constexpr int BSP_LEAFBRUSH_SIZE = 2;
constexpr int BSP_MODEL_SIZE = 48;  // box, origin, headnode, faces
constexpr int BSP_BRUSH_SIZE = 12;
constexpr int BSP_BRUSHSIDE_SIZE = 4;
constexpr int BSP_AREA_SIZE = 8;
constexpr int BSP_AREAPORTAL_SIZE = 8;

// Limits of a compiled map: the collision loader's table sizes.
constexpr int MAX_MAP_MODELS = 1024;
constexpr int MAX_MAP_BRUSHES = 10240;
constexpr int MAX_MAP_ENTSTRING = 0x40000;
constexpr int MAX_MAP_TEXINFO = 8192;
constexpr int MAX_MAP_AREAS = 256;
constexpr int MAX_MAP_AREAPORTALS = 1024;  // portal-open flags; at most 256 records load
constexpr int MAX_MAP_AREAPORTAL_RECORDS = 256;
constexpr int MAX_MAP_PLANES = 65536;
constexpr int MAX_MAP_NODES = 65536;
constexpr int MAX_MAP_BRUSHSIDES = 65536;
constexpr int MAX_MAP_LEAFS = 65536;
constexpr int MAX_MAP_LEAFBRUSHES = 65536;
constexpr int MAX_MAP_VISIBILITY = 0x180000;
constexpr int MAX_MAP_VERTS = 65536;
constexpr int MAX_MAP_FACES = 65536;
constexpr int MAX_MAP_LEAFFACES = 65536;
constexpr int MAX_MAP_CLUSTERS = 32767;  // leaf clusters are 16-bit

// The box hull the collision loader appends after a map's own records; a
// map must leave this much room below the table sizes.
constexpr int BOX_HULL_PLANES = 12;
constexpr int BOX_HULL_NODES = 6;
constexpr int BOX_HULL_BRUSHSIDES = 6;
constexpr int BOX_HULL_BRUSHES = 1;
constexpr int BOX_HULL_LEAFS = 1;
constexpr int BOX_HULL_LEAFBRUSHES = 1;

// Coordinates travel as 16-bit eighths of a unit.
constexpr int MAX_WORLD_COORD = 4096;

// ---------------------------------------------------------------------------
// Pictures: ".m8" (version 2, 8-bit indexes into its own 256-colour palette)
// and ".m32" (version 4, red, green, blue, alpha texels). Both carry sixteen
// level widths, heights and offsets; a non-zero second width means the file
// holds four levels, each half the size of the one before, in one run from
// the first level's offset.

constexpr int PIC_MIP_LEVELS = 16;
constexpr int PIC_NAME_SIZE = 32;  // name field of an .m8
constexpr int PIC_PALETTE_LEN = 256;

constexpr int M8_VERSION = 2;
constexpr int M8_WIDTHS_OFFSET = 36;
constexpr int M8_HEIGHTS_OFFSET = 100;
constexpr int M8_OFFSETS_OFFSET = 164;
constexpr int M8_ANIMNAME_OFFSET = 228;
constexpr int M8_PALETTE_OFFSET = 260;  // red, green, blue per entry
constexpr int M8_FLAGS_OFFSET = 1028;
constexpr int M8_VALUE_OFFSET = 1036;  // first byte: animation rate
constexpr int M8_HEADER_SIZE = 1040;

constexpr int M32_VERSION = 4;
constexpr int M32_NAME_SIZE = 128;  // four 128-byte name fields
constexpr int M32_WIDTHS_OFFSET = 516;
constexpr int M32_HEIGHTS_OFFSET = 580;
constexpr int M32_OFFSETS_OFFSET = 644;
constexpr int M32_FLAGS_OFFSET = 708;
constexpr int M32_VALUE_OFFSET = 716;
constexpr int M32_HEADER_SIZE = 720;

// Texels of a picture with four levels, as a multiple of level 0's.
constexpr int PIC_MIPPED_TEXELS_NUM = 340;
constexpr int PIC_MIPPED_TEXELS_DEN = 256;
// Neither side of a picture may pass this; it keeps every size product far
// inside 32 bits.
constexpr int PIC_MAX_SIDE = 4096;

// ---------------------------------------------------------------------------
// Big-font tables (".fnt"): one 28-byte record per character code 32..255:
// s and t of the glyph's top left in the sheet as fractions (floats), eight
// unread bytes, then width (also the pen advance; 0 = no glyph), height and
// baseline offset in pixels of a 640 x 480 screen.

constexpr int FNT_FIRST_CHAR = 32;
constexpr int FNT_GLYPHS = 224;
constexpr int FNT_RECORD_SIZE = 28;
constexpr int FNT_FILE_SIZE = FNT_GLYPHS * FNT_RECORD_SIZE;
constexpr int FNT_MISSING_GLYPH = 14;  // '.', drawn for codes without a glyph

// The particle sheets: 62 pictures, each a rectangle of the sheet given as
// left, top, right, bottom in 256ths of its size. The forge draws into them
// and the renderer cuts them out.
constexpr int     PARTICLE_SHEET_PICS = 62;
constexpr uint8_t PARTICLE_SHEET_RECTS[PARTICLE_SHEET_PICS][4] = {
    {1, 1, 7, 7},         {9, 1, 15, 7},        {17, 1, 23, 7},       {25, 1, 31, 7},       {1, 9, 7, 15},
    {9, 9, 15, 15},       {17, 9, 23, 15},      {25, 9, 31, 15},      {1, 17, 7, 23},       {9, 17, 15, 23},
    {17, 17, 23, 23},     {25, 17, 31, 23},     {1, 25, 7, 31},       {9, 25, 15, 31},      {17, 25, 23, 31},
    {25, 25, 31, 31},     {33, 1, 47, 15},      {49, 1, 63, 15},      {33, 17, 47, 31},     {49, 17, 63, 31},
    {1, 33, 31, 63},      {33, 33, 63, 63},     {65, 1, 95, 31},      {97, 1, 127, 31},     {65, 33, 95, 63},
    {97, 33, 127, 63},    {1, 65, 63, 127},     {65, 65, 127, 127},   {129, 1, 191, 63},    {193, 1, 255, 63},
    {129, 65, 191, 127},  {193, 65, 223, 95},   {225, 65, 255, 95},   {193, 97, 223, 127},  {225, 97, 255, 127},
    {1, 129, 63, 191},    {1, 129, 63, 191},    {65, 129, 95, 159},   {97, 129, 111, 143},  {113, 129, 127, 143},
    {97, 145, 111, 159},  {113, 145, 127, 159}, {65, 161, 79, 175},   {81, 161, 95, 175},   {65, 177, 79, 191},
    {81, 177, 95, 191},   {97, 161, 111, 175},  {113, 161, 127, 175}, {97, 177, 111, 191},  {113, 177, 127, 191},
    {1, 193, 63, 255},    {65, 193, 127, 255},  {129, 129, 159, 159}, {161, 129, 191, 159}, {129, 161, 159, 191},
    {161, 161, 191, 191}, {193, 129, 255, 191}, {129, 193, 191, 255}, {193, 193, 223, 223}, {225, 193, 255, 223},
    {193, 225, 223, 255}, {225, 225, 255, 255},
};

// ---------------------------------------------------------------------------
// Sprites ("IDS2") and books ("BOOK"), version 2: a header, then one 80-byte
// record per frame. A sprite frame is width, height, origin x and y; a book
// frame x, y, width and height on the page (a book's header also holds the
// page's width and height). Each record ends with a 64-byte picture name
// that may fill its field without a terminator.

constexpr char SPRITE_IDENT[] = "IDS2";
constexpr char BOOK_IDENT[] = "BOOK";
constexpr int  SPRITE_VERSION = 2;
constexpr int  MAX_SPRITE_FRAMES = 64;
constexpr int  SPRITE_HEADER_SIZE = 12;
constexpr int  BOOK_HEADER_SIZE = 20;
constexpr int  SPRITE_FRAME_SIZE = 80;
constexpr int  SPRITE_NAME_SIZE = 64;
