// A new-style external exporting only its describing entry: one function answering "42".
#include "objects/externals/interface.h"

namespace
{

const RyExternalInterface *s_unused = nullptr;

int Answer(RyExternalVariableRef *, uint32_t, RyExternalVariableRef)
{
    return s_unused == nullptr;
}

const RyExternalHandlerInfo kHandlers[] = {
    {kRyExternalHandlerIsFunction, "doAnswer", Answer},
    {kRyExternalHandlerEnd, nullptr, nullptr},
};

const RyExternalInfo kInfo = {0, "describeonly", kHandlers};

} // namespace

extern "C" __attribute__((visibility("default"))) const RyExternalInfo *RyExternalDescribe()
{
    return &kInfo;
}
