// A stack's stored form: kind byte 3, the common record with its extension block always
// present, four bytes of two empty strings, the body, and (for a main stack) its substacks.
// The body holds the logical font table, read before the objects that index it, and the
// custom property sets after the class data.
#include <new>

#include "objects/io_primitives.h"
#include "objects/logical_font_table.h"
#include "objects/object_visitor.h"
#include "stack/stack.h"

namespace
{

constexpr uint8_t kKindStack = 3;
constexpr uint32_t kExtensionFormat = 2700;

#define RY_TRY(expression)                                                                         \
    do                                                                                             \
    {                                                                                              \
        RyIOStatus ry_status = (expression);                                                       \
        if (ry_status != kRyIOStatusNormal) return ry_status;                                      \
    } while (false)

RyIOStatus SaveOne(RyStack &stack, RyIOHandle *handle, uint32_t part, uint32_t version)
{
    RY_TRY(RyIOWriteUInt8(kKindStack, handle));
    // The qualified call writes just the common record; a virtual Save would come back to
    // RyStack::Save and recurse. From format 2700 on the extension block is forced, below that it
    // is not.
    RY_TRY(stack.RyObject::Save(handle, part, version >= kExtensionFormat, version));
    // LoadWithKind reads these four bytes and drops them, so they must stay between the record and
    // the body.
    RY_TRY(RyIOWriteUInt32(0, handle));
    RY_TRY(RyLogicalFontTableSave(handle, version));
    return stack.GetCustomPropertySets().SaveCustomPropertySets(handle, version);
}

} // namespace

RyIOStatus RyStack::Save(RyIOHandle *handle, uint32_t part, bool, uint32_t version)
{
    // Built once, before any output: SaveOne writes this same table for the stack and again for
    // each substack.
    if (!RyLogicalFontTableBuild(this, part)) return kRyIOStatusError;
    RY_TRY(SaveOne(*this, handle, part, version));
    // Goes one level deep, since SaveOne does not look for a substack's own substacks.
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        RY_TRY(SaveOne(*substack, handle, part, version));
    return kRyIOStatusNormal;
}

RyIOStatus RyStack::LoadWithKind(RyIOHandle *handle, uint32_t version, uint8_t kind)
{
    if (kind != kKindStack) return kRyIOStatusError;
    RY_TRY(Load(handle, version));
    uint32_t ignored;
    RY_TRY(RyIOReadUInt32(ignored, handle));
    return LoadBody(handle, version);
}

RyIOStatus RyStack::LoadBody(RyIOHandle *handle, uint32_t version)
{
    RY_TRY(RyLogicalFontTableLoad(handle, version));
    // The record was read before the table, so its stored font can be resolved only here, once the
    // table is in.
    ResolveStoredFont();
    return GetCustomPropertySets().LoadCustomPropertySets(handle, version);
}

// Needs a byte after the last substack, since a failed read is an error and not the end of the
// list. Substacks appended before a failure stay with this stack.
RyIOStatus RyStack::LoadSubstacks(RyIOHandle *handle, uint32_t version)
{
    for (;;)
    {
        uint8_t kind;
        RY_TRY(RyIOReadUInt8(kind, handle));
        if (kind != kKindStack) return RyIOHandleSeekCurrent(handle, -1);
        auto *substack = new (std::nothrow) RyStack;
        if (substack == nullptr) return kRyIOStatusError;
        substack->SetOwner(this);
        RyIOStatus status = substack->LoadWithKind(handle, version, kind);
        if (status != kRyIOStatusNormal)
        {
            // Not appended yet, so it is not in the ring and has to be deleted here.
            delete substack;
            return status;
        }
        AppendSubstack(substack);
    }
}

// Stops at the first substack whose visit answers false and passes that on; without substacks the
// answer is true.
bool RyStack::VisitChildren(uint32_t options, uint32_t part, RyObjectVisitor &visitor)
{
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        if (!substack->Visit(options, part, visitor)) return false;
    return true;
}

RyStack *RyStack::GetFirstSubstack() const
{
    return static_cast<RyStack *>(m_substacks);
}

// The substacks form a ring, so meeting the head again means the end; a lone substack is its own
// next and gives null at once.
RyStack *RyStack::GetNextSubstack(RyStack *substack) const
{
    RyDListNode *next = substack->Next();
    return next == m_substacks ? nullptr : static_cast<RyStack *>(next);
}

uint32_t RyStack::GetSubstackCount() const
{
    uint32_t count = 0;
    for (RyStack *substack = GetFirstSubstack(); substack != nullptr;
         substack = GetNextSubstack(substack))
        count++;
    return count;
}

void RyStack::InitializeScriptOnly(RyStringRef script)
{
    SetScript(script);
    m_script_only = true;
}
