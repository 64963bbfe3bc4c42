// IPX sockets on a kernel without IPX: nothing can be opened, and any other
// request names a socket that does not exist.
#include "net_ipx.h"

#include <cerrno>

int IPXLayer_Open()
{
    errno = EAFNOSUPPORT;
    return -1;
}

static int NoSocket()
{
    errno = EBADF;
    return -1;
}

int IPXLayer_SetNonBlocking(int) { return NoSocket(); }

int IPXLayer_AllowBroadcast(int) { return NoSocket(); }

int IPXLayer_Bind(int, const ipx_sockaddr_s *) { return NoSocket(); }

int IPXLayer_SendTo(int, const void *, int, const ipx_sockaddr_s *) { return NoSocket(); }

int IPXLayer_RecvFrom(int, void *, int, ipx_sockaddr_s *) { return NoSocket(); }

void IPXLayer_Close(int) {}
