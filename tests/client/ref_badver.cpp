// A renderer library for the loader's tests: its export table reports
// interface version 2, which the client must refuse.
#include "qcommon/ref_api.h"

extern "C" ref_export_s GetRefAPI(ref_import_s)
{
    ref_export_s re{};
    re.api_version = REF_API_VERSION - 1;
    return re;
}
