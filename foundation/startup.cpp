// The foundation's modules start in a fixed order, each able to use those before it, and stop
// in the reverse dependency order with the value core last.
#include "foundation/array.h"
#include "foundation/bridge_java.h"
#include "foundation/bridge_objc.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/handler.h"
#include "foundation/list.h"
#include "foundation/locale.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/record.h"
#include "foundation/set.h"
#include "foundation/stream.h"
#include "foundation/strings.h"
#include "foundation/typeinfo.h"
#include "foundation/unicode.h"
#include "foundation/value_internal.h"

namespace
{

bool (*const kInitializers[])(void) = {
    RyUnicodeInitialize, RyValueInitialize,  RyStringInitialize, RyNameInitialize,
    RyErrorInitialize,   RyTypeInfoInitialize, RyForeignInitialize, RyNumberInitialize, RyArrayInitialize,
    RyListInitialize,    RySetInitialize,    RyDataInitialize,   RyRecordInitialize,
    RyLocaleInitialize,  RyProperListInitialize, RyStreamInitialize,
    RyJavaInitialize,    RyObjcInitialize,
};

void (*const kFinalizers[])(void) = {
    RyStreamFinalize, RyProperListFinalize, RyLocaleFinalize,   RyRecordFinalize,   RyDataFinalize,  RySetFinalize,
    RyListFinalize,       RyArrayFinalize,    RyNumberFinalize, RyHandlerFinalize, RyForeignFinalize, RyTypeInfoFinalize,
    RyErrorFinalize,
    // The bridges' types hold names, so they go while the name table still stands.
    RyJavaFinalize,       RyObjcFinalize,
    RyNameFinalize,     RyStringFinalize, RyUnicodeFinalize,
    RyValueFinalize,
};

} // namespace

bool RyFoundationStartup(void)
{
    for (auto initialize : kInitializers)
        if (!initialize())
            return false;
    return true;
}

void RyFoundationShutdown(void)
{
    for (auto finalize : kFinalizers)
        finalize();
}
