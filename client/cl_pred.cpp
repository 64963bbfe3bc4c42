// Client prediction: the angles the player faces this frame, and the
// player's own moves replayed from the last acknowledged command so the
// view need not wait for the server. Commands come from the client's own
// ring; the starting state is the parsed snapshot's.
#include "cl_local.h"
#include "cl_view.h"
#include "qcommon/pmove.h"

void CL_DoPrediction()
{
    const playerstate_s &ps = cl.frame.playerstate;
    if (paused->value || freezeworldset->value || ps.cinematic_freeze)
        return;
    for (int i = 0; i < 3; i++)
        cl.predicted_angles[i] = cl.viewangles[i] + ps.pmove.angle_offsets[i] * (360.0f / 65536.0f);
    if (!cl_predict->value || cls.state != ca_active)
        return;

    int ack = cls.netchan.in_acked;
    int current = cls.netchan.out_sequence;
    if (current - ack >= CMD_BACKUP) {
        if (Cvar_VariableValue("cl_showmiss"))
            Com_Printf("Exceeded CMD_BACKUP!\n");
        return;
    }

    pmove_s pm{};
    pm.trace = CL_PMTrace;
    pm.pointcontents = CL_PMpointcontents;
    pm.state = ps.pmove;
    VectorCopy(ps.bbox_mins, pm.box_min);
    VectorCopy(ps.bbox_maxs, pm.box_max);
    for (int s = ack + 1; s < current; s++) {
        pm.cmd = cl.cmds[s & (CMD_BACKUP - 1)];
        Pmove(&pm, false);
    }
    for (int i = 0; i < 3; i++) {
        float o = pm.state.origin[i] * 0.125f;
        // a jump of 80 units or more is taken at once; smaller ones are halved
        cl.predicted_origin[i] = o;
    }
}
