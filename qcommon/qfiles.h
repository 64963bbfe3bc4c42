// The layouts of the game's own data files, shared by the engine that reads
// them and the forge that writes them: pack files and compiled maps. Only
// constants; every field is read and written one at a time, little-endian.
#pragma once

// ---------------------------------------------------------------------------
// Pack files: "PACK", directory offset and length, the file data, then one
// entry per file (a name that may fill its field without a terminator, then
// position and length).

constexpr char PACK_IDENT[]      = "PACK";
constexpr int  PACK_HEADER_SIZE  = 12;
constexpr int  PACK_NAME_SIZE    = 56;
constexpr int  PACK_ENTRY_SIZE   = PACK_NAME_SIZE + 8;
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
constexpr int BSP_PLANE_SIZE      = 20;  // normal, dist, type
constexpr int BSP_VERTEX_SIZE     = 12;
constexpr int BSP_NODE_SIZE       = 28;  // plane, children, box, faces
constexpr int BSP_TEXINFO_SIZE    = 76;  // axes, flags, value, texture name, next
constexpr int BSP_TEXNAME_OFFSET  = 40;
constexpr int BSP_TEXNAME_SIZE    = 32;
constexpr int BSP_LEAF_SIZE       = 28;  // contents, cluster, area, box, faces, brushes
constexpr int BSP_LEAFBRUSH_SIZE  = 2;
constexpr int BSP_MODEL_SIZE      = 48;  // box, origin, headnode, faces
constexpr int BSP_BRUSH_SIZE      = 12;
constexpr int BSP_BRUSHSIDE_SIZE  = 4;
constexpr int BSP_AREA_SIZE       = 8;
constexpr int BSP_AREAPORTAL_SIZE = 8;

// Limits of a compiled map: the collision loader's table sizes.
constexpr int MAX_MAP_MODELS             = 1024;
constexpr int MAX_MAP_BRUSHES            = 10240;
constexpr int MAX_MAP_ENTSTRING          = 0x40000;
constexpr int MAX_MAP_TEXINFO            = 8192;
constexpr int MAX_MAP_AREAS              = 256;
constexpr int MAX_MAP_AREAPORTALS        = 1024;  // portal-open flags; at most 256 records load
constexpr int MAX_MAP_AREAPORTAL_RECORDS = 256;
constexpr int MAX_MAP_PLANES             = 65536;
constexpr int MAX_MAP_NODES              = 65536;
constexpr int MAX_MAP_BRUSHSIDES         = 65536;
constexpr int MAX_MAP_LEAFS              = 65536;
constexpr int MAX_MAP_LEAFBRUSHES        = 65536;
constexpr int MAX_MAP_VISIBILITY         = 0x180000;
constexpr int MAX_MAP_VERTS              = 65536;
constexpr int MAX_MAP_FACES              = 65536;
constexpr int MAX_MAP_LEAFFACES          = 65536;
constexpr int MAX_MAP_CLUSTERS           = 32767;  // leaf clusters are 16-bit

// The box hull the collision loader appends after a map's own records; a
// map must leave this much room below the table sizes.
constexpr int BOX_HULL_PLANES      = 12;
constexpr int BOX_HULL_NODES       = 6;
constexpr int BOX_HULL_BRUSHSIDES  = 6;
constexpr int BOX_HULL_BRUSHES     = 1;
constexpr int BOX_HULL_LEAFS       = 1;
constexpr int BOX_HULL_LEAFBRUSHES = 1;

// Coordinates travel as 16-bit eighths of a unit.
constexpr int MAX_WORLD_COORD = 4096;

// ---------------------------------------------------------------------------
// Pictures: ".m8" (version 2, 8-bit indexes into its own 256-colour palette)
// and ".m32" (version 4, red, green, blue, alpha texels). Both carry sixteen
// level widths, heights and offsets; a non-zero second width means the file
// holds four levels, each half the size of the one before, in one run from
// the first level's offset.

constexpr int PIC_MIP_LEVELS  = 16;
constexpr int PIC_NAME_SIZE   = 32;  // name field of an .m8
constexpr int PIC_PALETTE_LEN = 256;

constexpr int M8_VERSION        = 2;
constexpr int M8_WIDTHS_OFFSET  = 36;
constexpr int M8_HEIGHTS_OFFSET = 100;
constexpr int M8_OFFSETS_OFFSET = 164;
constexpr int M8_ANIMNAME_OFFSET = 228;
constexpr int M8_PALETTE_OFFSET = 260;  // red, green, blue per entry
constexpr int M8_FLAGS_OFFSET   = 1028;
constexpr int M8_VALUE_OFFSET   = 1036;  // first byte: animation rate
constexpr int M8_HEADER_SIZE    = 1040;

constexpr int M32_VERSION        = 4;
constexpr int M32_NAME_SIZE      = 128;  // four 128-byte name fields
constexpr int M32_WIDTHS_OFFSET  = 516;
constexpr int M32_HEIGHTS_OFFSET = 580;
constexpr int M32_OFFSETS_OFFSET = 644;
constexpr int M32_FLAGS_OFFSET   = 708;
constexpr int M32_VALUE_OFFSET   = 716;
constexpr int M32_HEADER_SIZE    = 720;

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

constexpr int FNT_FIRST_CHAR  = 32;
constexpr int FNT_GLYPHS      = 224;
constexpr int FNT_RECORD_SIZE = 28;
constexpr int FNT_FILE_SIZE   = FNT_GLYPHS * FNT_RECORD_SIZE;
constexpr int FNT_MISSING_GLYPH = 14;  // '.', drawn for codes without a glyph
