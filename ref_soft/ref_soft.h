// The built-in software renderer: its one entry. The client calls it when
// "vid_ref" names "soft" and then reaches everything through the export table.
#pragma once

#include "qcommon/ref_api.h"

ref_export_s RSW_GetRefAPI(ref_import_s imports);
