// Message buffers.
#include "qcommon.h"

#include <cstring>

const char *sz_filename = "";
int         sz_line;

void SZ_Init(msgbuf_s *buf, byte *data, int length)
{
    memset(buf, 0, sizeof(*buf));
    buf->data = data;
    buf->max_size = length;
}

void SZ_Clear(msgbuf_s *buf)
{
    buf->cur_size = 0;
    buf->overflowed = false;
}

void *SZ_GetSpace(msgbuf_s *buf, int length)
{
    if (length < 0)
        Com_Error(ERR_FATAL, "SZ_GetSpace: %i is > full buffer size", length);
    if (buf->cur_size + length > buf->max_size) {
        if (!buf->allow_overflow) {
            if (buf->max_size)
                Com_Error(ERR_FATAL, "SZ_GetSpace: overflow without allowoverflow set called from %s, line %d",
                          sz_filename, sz_line);
            Com_Error(ERR_FATAL, "SZ_GetSpace: buffer uninitialised !! called from %s, line %d",
                      sz_filename, sz_line);
        }
        if (length > buf->max_size)
            Com_Error(ERR_FATAL, "SZ_GetSpace: %i is > full buffer size", length);
        Com_Printf("SZ_GetSpace: overflow\n");
        SZ_Clear(buf);
        buf->overflowed = true;
    }
    void *data = buf->data + buf->cur_size;
    buf->cur_size += length;
    return data;
}

void SZ_Write(msgbuf_s *buf, const void *data, int length)
{
    if (length <= 0)
        return;
    memcpy(SZ_GetSpace(buf, length), data, length);
}

void SZ_Print(msgbuf_s *buf, const char *data)
{
    int len = static_cast<int>(strlen(data)) + 1;
    if (buf->cur_size && !buf->data[buf->cur_size - 1])
        memcpy(static_cast<byte *>(SZ_GetSpace(buf, len - 1)) - 1, data, len);
    else
        memcpy(SZ_GetSpace(buf, len), data, len);
}
