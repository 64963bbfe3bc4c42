// The renderer as the client reaches it: a 25-word import table of engine
// entries given by value, a 40-word export table whose first word is the
// interface version, and the view records the client hands over each frame.
// The built-in software renderer's entry is RSW_GetRefAPI (ref_soft/ref_soft.h);
// other renderers are shared objects with the entry "GetRefAPI".
#pragma once

#include "entity_state.h"
#include "q_shared.h"

#include <cstdint>

constexpr int REF_API_VERSION = 3;

struct model_s;
struct image_s;
struct vid_export_s;
struct LERPedReferences_s;

// View flags.
constexpr int RDF_NO_WORLD = 0x2;  // a model shown in a menu: no world drawn

// Render-entity flags (RF_) are the entity state's (qcommon/entity_state.h).

constexpr uint32_t PARTICLE_POINT = 0x20000000;

constexpr int MAX_VIEW_ENTITIES = 128;
constexpr int MAX_VIEW_ALPHA_ENTITIES = 256;
constexpr int MAX_VIEW_DLIGHTS = 32;
constexpr int MAX_VIEW_PARTICLES = 4096;

constexpr int FMNODE_OWN_SKIN = 0x04, FMNODE_HIDDEN = 0x10;

struct fmnodeinfo_s {
    int unused[2];
    int flags;  // the renderer reads the low byte
    int skin;
};

struct rentity_s {
    model_s **model;   // the client's model slot; a null model skips the entity
    vec3_t    angles;  // radians
    vec3_t    origin;
    int       frame;
    float     scale;
    float     bbox_scale;
    float     depth;  // distance from the view origin, the lists' sort key
    byte      color[4];
    uint32_t  flags;
    int       root_joint;   // sprites: sprite_kind (3 a line sprite)
    vec3_t    prev_origin;  // line sprites: start point
    union {
        int   prev_frame;
        float end_x;
    };
    float prev_weight;  // line sprites: end y
    union {
        int   skin_index;
        float end_z;
    };
    union {
        image_s *skin;
        float    end_scale;
    };
    union {
        image_s **skin_table;
        float     tile_count;
    };
    float               tile_offset;
    byte                fixed_light[3];
    byte                light_level;  // written by the renderer
    fmnodeinfo_s       *mesh_nodes;   // 16 of them, or null
    int                 swap_cluster;
    int                 swap_frame;
    int                 prev_swap_frame;
    LERPedReferences_s *references;
    int                 references_on;
};

struct rdlight_s {
    vec3_t origin;
    byte   color[4];
    float  intensity;  // radius in world units
};

struct rparticle_s {
    vec3_t   origin;
    byte     color[4];
    float    scale;
    uint32_t type;  // PARTICLE_POINT, else the low 7 bits pick the picture
};

struct lightstyle_s {
    float rgb[3];
    float white;
};

struct viewdef_s {
    int           x, y, width, height;
    int           area;  // width x height, stored by the renderer in its copy
    float         fov_x, fov_y;
    vec3_t        view_origin;
    vec3_t        light_point;
    vec3_t        view_angles;  // degrees
    float         blend[4];
    float         time;  // seconds
    int           view_flags;
    byte         *area_bits;  // null: every area visible
    lightstyle_s *light_styles;
    int           entity_count;
    rentity_s   **entities;
    int           alpha_entity_count;
    rentity_s   **alpha_entities;
    int           dlight_count;
    rdlight_s    *dlights;
    int           particle_count;
    rparticle_s  *particles;
    int           alpha_particle_count;
    rparticle_s  *alpha_particles;
};

// Given by value; the renderer keeps its copy.
struct ref_import_s {
    void *skeletalJoints;
    void *jointNodes;
    void (*VID_Error)(int kind, const char *fmt, ...);
    void (*Com_Error)(int kind, const char *fmt, ...);
    void (*VID_Printf)(int level, const char *fmt, ...);
    cvar_s *(*Cvar_Get)(const char *name, const char *value, int flags);
    cvar_s *(*Cvar_FullSet)(const char *name, const char *value, int flags);
    cvar_s *(*Cvar_Set)(const char *name, const char *value);
    void (*Cvar_SetValue)(const char *name, float value);
    void (*Cmd_AddCommand)(const char *name, void (*function)());
    void (*Cmd_RemoveCommand)(const char *name);
    int (*Cmd_Argc)();
    const char *(*Cmd_Argv)(int i);
    void (*Cbuf_ExecuteText)(int when, const char *text);
    int (*Is_Screen_Flashing)();
    void (*Deactivate_Screen_Flash)();
    int (*FS_LoadFile)(const char *path, void **buffer);
    void (*FS_FreeFile)(void *buffer);
    const char *(*FS_Gamedir)();
    const char *(*FS_Userdir)();
    void (*FS_CreatePath)(const char *path);
    qboolean (*VID_GetModeInfo)(int *width, int *height, int mode);
    void (*VID_MenuInit)();
    void (*VID_NewWindow)(int width, int height);
    vid_export_s *vidx;
};
static_assert(sizeof(ref_import_s) == 25 * sizeof(void *), "the renderer's import table has 25 words");

struct ref_export_s {
    intptr_t api_version;
    void    *unused1;
    int (*Init)(void *a, void *b);  // 1 on success, -1 on failure
    void (*Shutdown)();
    void (*BeginRegistration)(const char *map);
    model_s *(*RegisterModel)(const char *name);
    image_s *(*RegisterSkin)(const char *name, qboolean *found);
    image_s *(*Draw_FindPic)(const char *name);
    void (*SetSky)(const char *name, float rotate, const vec3_t axis);
    void (*EndRegistration)();
    int (*GetReferencedID)(model_s *model);
    int (*RenderFrame)(viewdef_s *view);  // coverage x 256
    void (*Draw_GetPicSize)(int *width, int *height, const char *name);
    void (*Draw_Pic)(int x, int y, const char *name);
    void (*Draw_StretchPic)(int x, int y, int w, int h, const char *name, float alpha, qboolean virtual_screen);
    void (*Draw_Char)(int x, int y, int c, uint32_t colour);
    void (*Draw_TileClear)(int x, int y, int w, int h, const char *name);
    void (*Draw_Fill)(int x, int y, int w, int h, int blue, int green, int red);
    void (*Draw_FadeScreen)();
    void (*Draw_BigFont)(int x, int y, const char *text, float alpha);
    int (*BF_Strlen)(const char *text);
    void (*Draw_BookPic)(int w, int h, const char *name, float zoom);
    void (*Draw_InitCinematic)(int w, int h, const char *overlay, const char *backdrop);
    void (*Draw_CloseCinematic)();
    void (*Draw_Cinematic)(int columns, int rows, const byte *frame, const byte *palette, float intensity);
    void (*Draw_Name)(const vec3_t origin, const char *text, uint32_t colour);
    void (*BeginFrame)(float separation);
    void (*EndFrame)();
    void (*AppActivate)(qboolean active);
    int (*FindSurface)(const vec3_t start, const vec3_t end, void *surface);
    int (*Draw_Cin_Init)();
    int (*Draw_Cin_OpenFile)(const char *path);
    void (*Draw_Cin_Pause)(qboolean on);
    int (*Draw_Cin_NextFrame)();
    int (*Draw_Cin_Close)();
    void (*Draw_Cin_Shutdown)();
    // Movie hooks this renderer does not provide; callers test for null.
    void (*Cin_NextFrameHook)();
    void (*Cin_RenderAlphaHook)();
    void (*Cin_ClearScreenHook)();
    void (*Cin_WaitHook)();
};
static_assert(sizeof(ref_export_s) == 40 * sizeof(void *), "the renderer's export table has 40 words");

typedef ref_export_s (*GetRefAPI_t)(ref_import_s imports);
