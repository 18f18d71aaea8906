// The global list of externals with their user counts, and the per-owner handler lists.
#include "objects/externals/external.h"

#include <cstring>
#include <new>

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "objects/utilities/utilities.h"

namespace
{

// Newest first; holds every external ever made, whatever its count.
RyExternal *s_externals = nullptr;

uintptr_t KeyOf(RyNameRef name)
{
    return reinterpret_cast<uintptr_t>(RyNameGetCaselessSearchKey(name));
}

RySLibraryRef LoadLibrary(RyStringRef path)
{
    RySLibraryRef library = RyLibraryLoad(path);
    if (library != nullptr) return library;
    RyOwned<RyString> relative;
    if (!RyStringFormat(relative.out(), "./%@", path)) return nullptr;
    return RyLibraryLoad(relative);
}

} // namespace

RyExternal::~RyExternal()
{
    RyLibraryUnload(m_library);
}

RyExternal *RyExternal::Load(RyStringRef path)
{
    RySLibraryRef library = LoadLibrary(path);
    if (library == nullptr) return nullptr;
    RyExternal *external = s_externals;
    while (external != nullptr &&
           !RyValueIsEqualTo(RyValueOf(external->m_library), RyValueOf(library)))
        external = external->m_next;
    if (external != nullptr)
    {
        RyLibraryUnload(library);
    }
    else
    {
        if (RyLibraryLookupSymbolCString(library, "RyExternalDescribe") != nullptr)
            external = RyExternalV1Create(library);
        else if (RyLibraryLookupSymbolCString(library, "getXtable") != nullptr)
            external = RyExternalV0Create(library);
        if (external == nullptr)
        {
            RyLibraryUnload(library);
            return nullptr;
        }
        external->m_next = s_externals;
        s_externals = external;
        external->m_described = external->Describe();
    }
    if (!external->m_described) return nullptr;
    if (external->m_references == 0 && !external->Initialize()) return nullptr;
    external->m_references += 1;
    return external;
}

void RyExternal::Release(RyExternal *external)
{
    if (external == nullptr || external->m_references == 0) return;
    external->m_references -= 1;
    if (external->m_references == 0) external->Finalize();
}

void RyExternal::UnloadAll()
{
    while (s_externals != nullptr)
    {
        RyExternal *external = s_externals;
        s_externals = external->m_next;
        delete external;
    }
}

RyExternalHandlerList::~RyExternalHandlerList()
{
    for (RyExternal *external : m_externals)
        RyExternal::Release(external);
}

bool RyExternalHandlerList::Load(RyStringRef name)
{
    // Handler entries hold 16-bit indices.
    if (m_externals.size() >= UINT16_MAX) return false;
    RyExternal *external = RyExternal::Load(name);
    if (external == nullptr) return false;
    bool listed = external->ListHandlers(AddHandler, this);
    try
    {
        if (!listed) throw std::bad_alloc();
        m_externals.push_back(external);
    }
    catch (const std::bad_alloc &)
    {
        // Back out the entries that name the external that did not join.
        uint16_t index = uint16_t(m_externals.size());
        std::erase_if(m_handlers, [index](const Entry &entry) { return entry.external == index; });
        RyExternal::Release(external);
        return false;
    }
    return true;
}

bool RyExternalHandlerList::AddHandler(void *context, uint32_t type, const char *name,
                                       uint32_t index)
{
    (void)type;
    auto *self = static_cast<RyExternalHandlerList *>(context);
    if (name == nullptr || index > UINT16_MAX) return true;
    RyOwned<RyName> handler_name;
    if (!RyNameCreateWithNativeChars(name, uint32_t(strlen(name)), handler_name.out()))
        return false;
    uint32_t at = 0;
    if (self->Lookup(handler_name, at)) return true;
    try
    {
        self->m_handlers.insert(
            self->m_handlers.begin() + at,
            Entry{std::move(handler_name), uint16_t(self->m_externals.size()), uint16_t(index)});
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    return true;
}

bool RyExternalHandlerList::Lookup(RyNameRef name, uint32_t &r_index) const
{
    uintptr_t key = KeyOf(name);
    uint32_t low = 0, high = uint32_t(m_handlers.size());
    while (low < high)
    {
        uint32_t middle = low + (high - low) / 2;
        uintptr_t other = KeyOf(m_handlers[middle].name);
        if (key < other)
            high = middle;
        else if (key > other)
            low = middle + 1;
        else
        {
            r_index = middle;
            return true;
        }
    }
    r_index = low;
    return false;
}

bool RyExternalHandlerList::HasHandler(RyNameRef name, uint32_t type) const
{
    uint32_t at = 0;
    if (!Lookup(name, at)) return false;
    const Entry &entry = m_handlers[at];
    return m_externals[entry.external]->GetHandlerType(entry.handler) == type;
}

RyExecStatus RyExternalHandlerList::Handle(RyObject *object, uint32_t type, RyNameRef name,
                                           RyParameter *parameters)
{
    uint32_t at = 0;
    if (!Lookup(name, at)) return kRyExecStatusNotHandled;
    const Entry &entry = m_handlers[at];
    return m_externals[entry.external]->Handle(object, type, entry.handler, parameters);
}

bool RyExternalHandlerList::ListExternals(RyStringRef &r_list) const
{
    RyOwned<RyString> list;
    if (!RyStringCreateMutable(0, list.out())) return false;
    for (size_t at = 0; at < m_externals.size(); ++at)
    {
        if (at != 0 && !RyStringAppendNativeChar(list, '\n')) return false;
        const char *name = m_externals[at]->GetName();
        if (name != nullptr && !RyStringAppendNativeChars(list, name, uint32_t(strlen(name))))
            return false;
    }
    r_list = list.take();
    return true;
}

bool RyExternalHandlerList::ListHandlers(uint32_t type, RyStringRef &r_list) const
{
    RyOwned<RyString> list;
    if (!RyStringCreateMutable(0, list.out())) return false;
    bool first = true;
    for (const Entry &entry : m_handlers)
    {
        if (m_externals[entry.external]->GetHandlerType(entry.handler) != type) continue;
        if (!first && !RyStringAppendNativeChar(list, '\n')) return false;
        first = false;
        if (!RyStringAppend(list, RyNameGetString(entry.name))) return false;
    }
    r_list = list.take();
    return true;
}
