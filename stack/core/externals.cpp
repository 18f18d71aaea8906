// A stack's externals: the libraries its externals property names, loaded while its window
// exists, asked for the commands and functions its own script leaves.
#include <new>

#include "foundation/strings/strings.h"
#include "objects/externals/external.h"
#include "script/secure_mode_mask.h"
#include "stack/core/stack.h"

void RyStack::LoadExternals()
{
    if (m_external_handlers != nullptr || m_externals.get() == nullptr ||
        RyStringIsEmpty(m_externals) || !RySecureModeCanUseExternals())
        return;
    m_external_handlers = new (std::nothrow) RyExternalHandlerList;
    if (m_external_handlers == nullptr) return;
    uint32_t length = RyStringGetLength(m_externals);
    uint32_t start = 0;
    while (start <= length)
    {
        uint32_t end = start;
        while (end < length && RyStringGetCharAtIndex(m_externals, end) != u'\n')
            end += 1;
        RyOwned<RyString> line;
        // A name that cannot be made or loaded is skipped, as a missing library is.
        if (end > start &&
            RyStringCopySubstring(m_externals, RyRange{start, end - start}, line.out()))
            (void)m_external_handlers->Load(line);
        start = end + 1;
    }
    if (m_external_handlers->IsEmpty()) UnloadExternals();
}

void RyStack::UnloadExternals()
{
    delete m_external_handlers;
    m_external_handlers = nullptr;
}

RyExecStatus RyStack::HandleInExternals(RyHandlerKind kind, RyNameRef message,
                                        RyParameter *parameters, RyExecStatus status)
{
    if (m_external_handlers == nullptr ||
        (kind != kRyHandlerKindCommand && kind != kRyHandlerKindFunction) ||
        (status != kRyExecStatusPass && status != kRyExecStatusNotHandled))
        return status;
    uint32_t type =
        kind == kRyHandlerKindCommand ? kRyExternalHandlerCommand : kRyExternalHandlerFunction;
    RyExecStatus answer = m_external_handlers->Handle(this, type, message, parameters);
    // Not handled here after a pass below stays passed.
    if (answer == kRyExecStatusNotHandled) return status;
    return answer;
}
