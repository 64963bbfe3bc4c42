// CD audio. Only what the file system needs so far: a busy disc is stopped
// before a read is tried again.
#include "qcommon/sys.h"

void CDAudio_Stop() {}
