// What a stack resolves by name after loading: the stacks its stackFiles list points at, and
// the behaviours of everything in it, which may name stacks loaded after it.
#include <string>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/system/facade.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

// The path the list gives for the name, or null.
RyStringRef PathForName(RyStringRef list, RyNameRef name, RyOwned<RyString> &r_path)
{
    const char16_t *chars = RyStringGetCharPtr(list);
    uint32_t length = RyStringGetLength(list);
    RyStringRef wanted = RyNameGetString(name);
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end = start;
        while (end < length && chars[end] != u'\n')
            end++;
        uint32_t comma = start;
        while (comma < end && chars[comma] != u',')
            comma++;
        RyOwned<RyString> key;
        if (comma < end && RyStringCreateWithChars(chars + start, comma - start, key.out()) &&
            RyStringIsEqualTo(key, wanted, kRyStringOptionCaseless) &&
            RyStringCreateWithChars(chars + comma + 1, end - comma - 1, r_path.out()))
            return r_path.get();
        RyErrorReset();
        start = end + 1;
    }
    return nullptr;
}

} // namespace

RyStack *RyStack::FindInStackFiles(RyNameRef name)
{
    if (m_stack_files == nullptr || name == nullptr || RyDispatcher == nullptr) return nullptr;
    if (RyDispatchDiskCheck != nullptr && !RyDispatchDiskCheck()) return nullptr;
    RyOwned<RyString> listed, resolved;
    RyStringRef path = PathForName(m_stack_files.get(), name, listed);
    if (path == nullptr) return nullptr;
    // A relative path is relative to this stack's own file.
    if (!RySystemPathIsAbsolute(path) && ResolveRelativePath(path, resolved.out()))
        path = resolved.get();
    RyStack *loaded = nullptr;
    if (RyDispatcher->SearchAndLoadStack(path, loaded) != kRyIOStatusNormal || loaded == nullptr)
        return nullptr;
    RyStack *found = RyDispatcher->FindStackByName(name);
    return found != nullptr ? found : loaded;
}

bool RyStack::ResolveBehaviors()
{
    bool resolved = ResolveBehavior();
    if (RyCard *card = m_cards) do
        {
            resolved = card->ResolveBehavior() && resolved;
            card = static_cast<RyCard *>(card->Next());
        } while (card != m_cards);
    if (RyControl *control = m_controls) do
        {
            resolved = control->ResolveBehavior() && resolved;
            control = static_cast<RyControl *>(control->Next());
        } while (control != m_controls);
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        resolved = substack->ResolveBehaviors() && resolved;
    return resolved;
}
