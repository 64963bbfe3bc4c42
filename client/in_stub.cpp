// Stand-ins for the input glue: the driver's mouse, joystick and activation
// reports are dropped, and the frame pumps the driver's events
// so that keys reach Key_Event. The input glue replaces this file.
#include "cl_local.h"

void Motion_Event(int, int, int, int, int, int, int, int, unsigned) {}
void JoyAxis_Event(int, float, unsigned) {}
void IN_Activate(qboolean) {}

void IN_GetInput()
{
    if (reflib_active && vex && vex->GetInput)
        vex->GetInput();
}
