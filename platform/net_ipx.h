// IPX datagram sockets. Current kernels carry no IPX, so every socket request
// fails the way a kernel without the protocol answers (EAFNOSUPPORT) and the
// network code takes its usual "no socket" path; addresses are still
// understood by the rest of the program.
#pragma once

#include <cstdint>

struct ipx_sockaddr_s {
    unsigned char network[4];
    unsigned char node[6];
    uint16_t      port;  // network order
};

// All return -1 with errno set on failure, as the socket calls do.
int  IPXLayer_Open();
int  IPXLayer_SetNonBlocking(int s);
int  IPXLayer_AllowBroadcast(int s);
int  IPXLayer_Bind(int s, const ipx_sockaddr_s *address);
int  IPXLayer_SendTo(int s, const void *data, int length, const ipx_sockaddr_s *to);
int  IPXLayer_RecvFrom(int s, void *data, int length, ipx_sockaddr_s *from);
void IPXLayer_Close(int s);
