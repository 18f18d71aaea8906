// The foundation's modules start in a fixed order, each able to use those before it, and stop
// in the reverse dependency order with the value core last.
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/collections/set.h"
#include "foundation/io/stream.h"
#include "foundation/strings/strings.h"
#include "foundation/system/bridge_java.h"
#include "foundation/system/bridge_objc.h"
#include "foundation/text/locale.h"
#include "foundation/text/unicode.h"
#include "foundation/types/foreign.h"
#include "foundation/types/handler.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/record.h"
#include "foundation/values/value_internal.h"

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
    for (auto initialize : kInitializers)
        if (!initialize()) return false;
    return true;
}

void RyFoundationShutdown(void)
{
    for (auto finalize : kFinalizers)
        finalize();
}
