// The dispatch root's lists, lookups, message-path end and default properties.
#include "objects/dispatch/dispatch.h"

#include <algorithm>
#include <vector>

#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "objects/engine/context_stack.h"
#include "objects/engine/library_hooks.h"
#include "objects/engine/script_lists.h"
#include "objects/externals/external.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

RyDispatch *RyDispatcher = nullptr;
bool (*RyDispatchDiskCheck)() = nullptr;
// Set whenever the list of main stacks gains, loses or reorders a member; this code never clears
// it.
bool RyStackListChanged = false;

namespace
{

// Held as handles, since a library stack may be deleted while it is in use.
std::vector<RyObjectHandle *> *s_library_stacks = nullptr;

// The two answers that let a message travel on. Any other status, an error included, ends the path
// at once.
bool Continues(RyExecStatus status)
{
    return status == kRyExecStatusPass || status == kRyExecStatusNotHandled;
}

// The recursion check: execution error 2 at the first main stack when the thread's stack has
// grown past the limit since start-up.
bool TooDeep()
{
    if (!RyRecursionCheck || RyStackBase == nullptr) return false;
    char here = 0;
    auto base = reinterpret_cast<uintptr_t>(RyStackBase);
    auto position = reinterpret_cast<uintptr_t>(&here);
    // Assumes a stack that grows towards lower addresses. Testing the order first keeps the
    // unsigned difference from wrapping when the position is at or above the base. With a base of
    // 900000 and a position of 500000, 400000 bytes are in use and compared with the limit.
    return base > position && base - position > RyRecursionLimit;
}

} // namespace

// While this is null TooDeep always answers false, so the check starts to work once a base has
// been recorded.
char *RyStackBase = nullptr;

// Which stacks are main stacks is asked of the dispatcher in place, so a new one may change how
// a stack reads in its controls' long ids.
RyDispatch::RyDispatch()
{
    NoteNamingChange();
}

RyDispatch::~RyDispatch()
{
    // Each stack is unlinked before it is deleted, so the list holds no dying stack while a
    // stack's destructor runs.
    while (m_stacks != nullptr)
        delete static_cast<RyStack *>(RyDListNode::RemoveFrom(m_stacks, m_stacks));
    RyObjectHandle::Release(m_menu_stack);
    RyObjectHandle::Release(m_menu_button);
    RyObjectHandle::Release(m_drag_target);
    delete m_externals;
    FlushPlatformFonts();
    // Cleared last, so the deletions above still run with the global set, and only when it points
    // to this object, so that destroying another dispatcher leaves it alone.
    if (RyDispatcher == this) RyDispatcher = nullptr;
}

// The message goes to the library stacks, then the back scripts, the externals and last the
// extension libraries, and the first answer that Continues rejects is returned. The flag passed
// remembers that some handler ran and passed the message, since later steps overwrite status; it
// decides between pass and not handled at the end.
RyExecStatus RyDispatch::HandleMessage(RyHandlerKind kind, RyNameRef message,
                                       RyParameter *parameters, RyObject *)
{
    if (TooDeep())
    {
        RyExecErrors->AddLine(kRyExecErrorRecursionLimit, 0, 0, nullptr);
        RyObjectHandle::AssignFromObject(RyErrorObject, GetStacks());
        return kRyExecStatusError;
    }
    RyExecStatus status = kRyExecStatusNotHandled;
    bool passed = false;
    if (s_library_stacks != nullptr)
    {
        // A copy, since a handler may start or stop using a library meanwhile.
        std::vector<RyObjectHandle *> stacks;
        try
        {
            stacks = *s_library_stacks;
        }
        catch (const std::bad_alloc &)
        {
            return kRyExecStatusError;
        }
        // Runs from the back, so the library added last is asked first: with A and then B in use,
        // B sees the message before A.
        for (auto at = stacks.rbegin(); at != stacks.rend() && Continues(status); ++at)
        {
            RyObject *stack = RyObjectHandle::Get(*at);
            if (stack == nullptr) continue;
            status = stack->HandleMessage(kind, message, parameters, nullptr);
            if (status == kRyExecStatusPass)
            {
                // The pass is kept in the flag and the status set back, so the next library and
                // the back scripts start from not handled.
                passed = true;
                status = kRyExecStatusNotHandled;
            }
        }
    }
    if (!Continues(status)) return status;
    status = RyBackScriptsSend(kind, message, parameters);
    if (!Continues(status)) return status;
    if (status == kRyExecStatusPass) passed = true;
    status = HandleExternals(kind, message, parameters, status, passed);
    if (!Continues(status)) return status;
    // Loaded extension libraries come last, for commands and functions nothing else took.
    if ((kind == kRyHandlerKindCommand || kind == kRyHandlerKindFunction) &&
        RyEngineExtensions.handle_message != nullptr)
    {
        // The context of the handler that sent the message, else one of the root's own.
        uint32_t depth = RyExecContextStackDepth();
        RyExecContext *running = depth != 0 ? RyExecContextStackAt(depth - 1) : nullptr;
        RyExecContext own(this);
        status = RyEngineExtensions.handle_message(running != nullptr ? *running : own, message,
                                                   parameters);
        // A pass returns from here too, as no one is left to pass the message to.
        if (status != kRyExecStatusNotHandled) return status;
    }
    // A pass means that a handler ran, so this returns ahead of the notice below, which is for
    // messages that nothing took.
    if (passed) return kRyExecStatusPass;
    // Nothing on the whole path took the message: the end of the path is where the target
    // learns that (a handler that ran told it the other answer already).
    uint32_t part = 0;
    RyObject *target = RyTarget.Resolve(part);
    if (RyMessageHandledNotices && target != nullptr)
        target->SendMessageHandledNotice(kind, message, false);
    return kRyExecStatusNotHandled;
}

// The head of a circular list, or null when there are no main stacks.
RyStack *RyDispatch::GetStacks() const
{
    return static_cast<RyStack *>(m_stacks);
}

RyStack *RyDispatch::GetNextStack(RyStack *stack) const
{
    // The node after the last is the head again, which is turned into null so that loops end. A
    // lone stack follows itself and so gives null as well. The stack must be in the list.
    RyDListNode *next = stack->Next();
    return next == m_stacks ? nullptr : static_cast<RyStack *>(next);
}

// Compares addresses and never reads through the argument, so it can be asked about a stack that
// is not listed.
bool RyDispatch::IsMainStack(RyStack *stack) const
{
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (at == stack) return true;
    return false;
}

void RyDispatch::AppendStack(RyStack *stack)
{
    RyDListNode::AppendTo(stack, m_stacks);
    // An owner set earlier is kept; only a stack without one is placed under the dispatcher.
    if (stack->GetOwner() == nullptr) stack->SetOwner(this);
    RyStackListChanged = true;
    NoteNamingChange();
}

void RyDispatch::RemoveStack(RyStack *stack)
{
    // Unlinking a node that is in no list would damage the list, so a stack that is not listed is
    // left alone and nothing is marked as changed. Removal does not delete the stack or alter its
    // owner.
    if (!IsMainStack(stack)) return;
    (void)RyDListNode::RemoveFrom(stack, m_stacks);
    RyStackListChanged = true;
    NoteNamingChange();
}

void RyDispatch::MakeMainStack(RyStack *stack)
{
    RyStack *first = GetStacks();
    // Main stacks owned by the old first stack are moved under the new one before the order
    // changes. If B and C belong to A and B is made the main stack, C comes to belong to B, and B
    // to the dispatcher. The test against stack keeps it from becoming its own owner.
    for (RyStack *at = first; at != nullptr; at = GetNextStack(at))
        if (at != stack && at->GetOwner() == first) at->SetOwner(stack);
    stack->SetOwner(this);
    // A listed stack is moved rather than inserted, since one node can be in the list only once.
    if (IsMainStack(stack))
        RyDListNode::MoveToHead(stack, m_stacks);
    else
        RyDListNode::InsertAsHead(stack, m_stacks);
    RyStackListChanged = true;
    NoteNamingChange();
}

// Gives one name to a line in list order, main stacks only. The answer is false when the list or
// the string cannot be made.
bool RyDispatch::GetMainStackNames(RyStringRef &r_names) const
{
    RyOwned<RyList> list;
    if (!RyListCreateMutable('\n', list.out())) return false;
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (!RyListAppend(list, RyValueOf(RyNameGetString(at->GetName())))) return false;
    return RyListCopyAsString(list, r_names);
}

void RyDispatch::DestroyStack(RyStack *stack)
{
    // The old value is put back at the end, so a caller that had already locked messages finds
    // them still locked.
    bool locked = RyLockMessages;
    RyLockMessages = true;
    RemoveStack(stack);
    RyLibraryStacksRemove(stack);
    // The order matters. The stack has left the list by now, so GetStacks gives one that remains,
    // or null. The home stack is replaced first because the default stack falls back on it; if
    // both were this stack, both end up at the first remaining one.
    if (RyObjectHandle::Get(RyHomeStack) == stack)
        RyObjectHandle::AssignFromObject(RyHomeStack, GetStacks());
    if (RyObjectHandle::Get(RyDefaultStack) == stack)
        RyObjectHandle::AssignFromObject(RyDefaultStack, RyObjectHandle::Get(RyHomeStack));
    delete stack;
    RyLockMessages = locked;
}

// Looks at main stacks only; FindStackByName also searches their substacks.
RyStack *RyDispatch::FindMainStack(RyNameRef name) const
{
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (RyNameIsEqualToCaseless(at->GetName(), name)) return at;
    return nullptr;
}

RyStack *RyDispatch::FindStackByName(RyNameRef name) const
{
    if (name == nullptr || RyNameIsEmpty(name)) return nullptr;
    // Goes file by file, each main stack before its own substacks. A substack of the first file is
    // therefore found before a later main stack of the same name.
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
    {
        if (RyNameIsEqualToCaseless(at->GetName(), name)) return at;
        for (RyStack *sub = at->GetFirstSubstack(); sub != nullptr; sub = at->GetNextSubstack(sub))
            if (RyNameIsEqualToCaseless(sub->GetName(), name)) return sub;
    }
    return nullptr;
}

RyObject *RyDispatch::FindStackObjectByName(RyNameRef name) const
{
    return FindStackByName(name);
}

bool RyDispatch::ListsMainStack(const RyObject *object) const
{
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (at == object) return true;
    return false;
}

// Searches in the same order as FindStackByName, so if two stacks share an id the earlier one is
// returned.
RyStack *RyDispatch::FindStackById(uint32_t id) const
{
    // A stack's id is its alternate id, which never exceeds 16 bits.
    if (id == 0 || id > 0xFFFF) return nullptr;
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
    {
        if (at->GetAltId() == id) return at;
        for (RyStack *sub = at->GetFirstSubstack(); sub != nullptr; sub = at->GetNextSubstack(sub))
            if (sub->GetAltId() == id) return sub;
    }
    return nullptr;
}

// Asks each file in list order and returns the first match. The stack given as searched is
// skipped; with null, none is.
RyObject *RyDispatch::FindObjectById(uint32_t type, uint32_t id, const RyStack *searched) const
{
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (at != searched)
            if (RyObject *found = at->FindObjectByIdInFile(type, id)) return found;
    return nullptr;
}

RyObject *RyDispatch::FindObjectByName(uint32_t type, RyNameRef name) const
{
    for (RyStack *at = GetStacks(); at != nullptr; at = GetNextStack(at))
        if (RyObject *found = at->FindObjectByNameInFile(type, name)) return found;
    return nullptr;
}

const char *RyDispatch::GetDefaultColorName(uint32_t slot)
{
    // Background and hilite are white; the other slots black.
    switch (slot)
    {
    case 1:
    case 2:
        return "white";
    case 0:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return "black";
    default:
        return "";
    }
}

bool RyDispatch::StoreNamedText(RyStringRef text)
{
    // The first colon divides the text, so later ones stay in the value: "a:b:c" has its colon at
    // 1 and stores "b:c", the 5 - 1 - 1 = 3 characters from position 2, under "a". Storing under a
    // key again replaces its text.
    uint32_t colon = 0;
    if (!RyStringFirstIndexOfChar(text, u':', 0, kRyStringOptionExact, colon))
        return RyErrorThrowGeneric(RySTR("a named text needs a colon"));
    RyOwned<RyString> key_text, value;
    RyOwned<RyName> key;
    uint32_t length = RyStringGetLength(text);
    if (!RyStringCopySubstring(text, RyRange{0, colon}, key_text.out()) ||
        !RyStringCopySubstring(text, RyRange{colon + 1, length - colon - 1}, value.out()) ||
        !RyNameCreate(key_text, key.out()))
        return false;
    // The array is made on the first store, which is why FetchNamedText has to allow for a null
    // one.
    if (m_named_texts == nullptr && !RyArrayCreateMutable(m_named_texts.out())) return false;
    return RyArrayStoreValue(m_named_texts, false, key, RyValueOf(value.get()));
}

bool RyDispatch::FetchNamedText(RyNameRef name, RyStringRef &r_text) const
{
    RyValueRef value = nullptr;
    if (m_named_texts == nullptr || !RyArrayFetchValue(m_named_texts, false, name, value))
        return false;
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return false;
    RyStringRef text = RyValueAs<RyString>(value);
    // An empty text counts as missing, so storing "a:" makes a later fetch of "a" answer false.
    if (RyStringIsEmpty(text)) return false;
    // The caller receives a reference of its own and must release it. On a false answer r_text is
    // untouched.
    r_text = RyValueRetain(text);
    return true;
}

bool RyDispatch::CheckPermission(bool force) const
{
    // Any one of the three is enough: the caller's force, the global RyNoUI, or the flag bit on
    // the dispatcher itself.
    return force || RyNoUI || (GetFlags() & 0x4000) != 0;
}

// Adds at the end, the place HandleMessage asks first. A stack already in the list is not looked
// for, so adding it twice gives it two entries.
bool RyLibraryStacksAppend(RyStack *stack)
{
    try
    {
        if (s_library_stacks == nullptr) s_library_stacks = new std::vector<RyObjectHandle *>;
        RyObjectHandle *handle = nullptr;
        RyObjectHandle::AssignFromObject(handle, stack);
        s_library_stacks->push_back(handle);
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
}

void RyLibraryStacksRemove(RyStack *stack)
{
    if (s_library_stacks == nullptr) return;
    auto &stacks = *s_library_stacks;
    for (auto at = stacks.begin(); at != stacks.end();)
        if (RyObjectHandle::Get(*at) == stack || RyObjectHandle::Get(*at) == nullptr)
        {
            RyObjectHandle::Release(*at);
            at = stacks.erase(at);
        }
        else
            ++at;
    // An empty list is deleted, so null again means that no library is in use and HandleMessage
    // skips the copying.
    if (stacks.empty())
    {
        delete s_library_stacks;
        s_library_stacks = nullptr;
    }
}

// Adds to whatever r_stacks already holds, in the order the libraries were added, and leaves out
// those whose stack is gone.
void RyLibraryStacksCollect(std::vector<RyStack *> &r_stacks)
{
    if (s_library_stacks == nullptr) return;
    for (RyObjectHandle *handle : *s_library_stacks)
        if (RyObject *stack = RyObjectHandle::Get(handle); stack != nullptr)
            r_stacks.push_back(static_cast<RyStack *>(stack));
}

// Counts entries and not living stacks, so it can exceed what RyLibraryStacksCollect finds until
// the next removal clears the dead ones.
uint32_t RyLibraryStacksCount()
{
    return s_library_stacks != nullptr ? uint32_t(s_library_stacks->size()) : 0;
}
