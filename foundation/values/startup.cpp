// The foundation's modules start in a fixed order, each able to use those before it, and stop
// in the reverse dependency order with the value core last.
#include "foundation/collections/array_internal.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/list_internal.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/collections/set_internal.h"
#include "foundation/io/stream_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/strings/strings.h"
#include "foundation/system/bridge_java_internal.h"
#include "foundation/system/bridge_objc_internal.h"
#include "foundation/text/locale_internal.h"
#include "foundation/text/unicode_internal.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/handler_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error_internal.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "foundation/values/record_internal.h"
#include "platform/host/host_memory.h"

namespace
{

bool (*const kInitializers[])(void) = {
    RyUnicodeInitialize, RyValueInitialize,    RyStringInitialize,     RyNameInitialize,
    RyErrorInitialize,   RyTypeInfoInitialize, RyForeignInitialize,    RyNumberInitialize,
    RyArrayInitialize,   RyListInitialize,     RySetInitialize,        RyDataInitialize,
    RyRecordInitialize,  RyLocaleInitialize,   RyProperListInitialize, RyStreamInitialize,
    RyJavaInitialize,    RyObjcInitialize,
};

void (*const kFinalizers[])(void) = {
    RyStreamFinalize,
    RyProperListFinalize,
    RyLocaleFinalize,
    RyRecordFinalize,
    RyDataFinalize,
    RySetFinalize,
    RyListFinalize,
    RyArrayFinalize,
    RyNumberFinalize,
    RyHandlerFinalize,
    RyForeignFinalize,
    RyTypeInfoFinalize,
    RyErrorFinalize,
    // The bridges' types hold names, so they go while the name table still stands.
    RyJavaFinalize,
    RyObjcFinalize,
    RyNameFinalize,
    RyStringFinalize,
    RyUnicodeFinalize,
    RyValueFinalize,
};

} // namespace

bool RyFoundationStartup(void)
{
    HostMemoryFixMappingThreshold();
    for (auto initialize : kInitializers)
        if (!initialize()) return false;
    return true;
}

void RyFoundationShutdown(void)
{
    for (auto finalize : kFinalizers)
        finalize();
}
