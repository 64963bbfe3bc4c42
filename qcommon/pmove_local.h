// Inside player movement: the record of the current call and its scratch
// record, shared by the movement rules (pmove.cpp) and the slide, step and
// box-resize integrator that moves the box (pmove_slide.cpp). Both are set up
// afresh by every call, so movement keeps nothing between calls.
#pragma once

#include "pmove.h"

constexpr float SHORT_TO_RAD = 6.283185307179586f / 65536;

// The scratch record of one call
struct pml_s {
    bool       full;
    vec3_t     origin, velocity;
    vec3_t     forward, right, up;
    float      frametime;
    surface_s *ground_surface;
    plane_s    ground_plane;
    int        ground_contents;
    float      gravity;
    float      grip;
    float      momentum;
    float      swim_height;
    short      previous_origin[3];  // eighths
    vec3_t     previous_origin_f;   // eighths
    short      snapped_origin[3];
};

extern pmove_s *pm;
extern pml_s    pml;

// The caller's trace; without a box it is a point trace.
inline void PM_Trace(const vec3_t start, const vec3_t mins, const vec3_t maxs, const vec3_t end, trace_s *tr)
{
    pm->trace(start, mins, maxs, end, tr);
}

inline bool PM_OnGround() { return pm->groundentity != nullptr; }

// The integrator: it works on the record of the current call.
void     PM_StepSlideMove();
qboolean PM_TryStepup(float stepheight, float timeleft, trace_s *trace);
qboolean PM_FacingWall(float yaw);
qboolean PM_ResizeBoundingForm();
