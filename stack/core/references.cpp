// What a stack resolves by name after loading: the stacks its stackFiles list points at, and
// the behaviours of everything in it, which may name stacks loaded after it.
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

// Loads a stack on demand through the path its name has in the list, and resolves behaviours down
// the whole tree of cards, controls and substacks. A failure on the way to a file ends as null
// with no error left pending, so callers see only found or not found.
RyStack *RyStack::FindInStackFiles(RyNameRef name)
{
    if (m_stack_files == nullptr || name == nullptr || RyDispatcher == nullptr) return nullptr;
    if (RyDispatchDiskCheck != nullptr && !RyDispatchDiskCheck()) return nullptr;
    RyOwned<RyString> path;
    if (!ResolveStackFilePath(name, path.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    RyStack *loaded = nullptr;
    if (RyStringIsEmpty(path) ||
        RyDispatcher->SearchAndLoadStack(path, loaded) != kRyIOStatusNormal || loaded == nullptr)
        return nullptr;
    // The stack the file yields need not bear the name asked for, so the name is looked up again.
    RyStack *found = RyDispatcher->FindStackByName(name);
    return found != nullptr ? found : loaded;
}

bool RyStack::ResolveBehaviors()
{
    bool resolved = ResolveBehavior();
    if (RyCard *card = m_cards) do
        {
            // The call stands before the && so that one failure does not skip the objects after
            // it.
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
