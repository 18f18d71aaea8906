// The clipboard routines over the engine's clipboard: copied objects go there as an object
// pickle under the objects type, so that a paste makes new objects of the same
// records (a stack becomes a new main stack); cutting deletes only what was copied. A field's text
// range goes there as its text.
#include "exec/clipboard/pasteboard.h"

#include <memory>
#include <new>

#include "exec/interface/interface.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "objects/system/clipboard.h"
#include "script/chunk_level.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/core/engine_lists.h"
#include "stack/pickle/object_pickle.h"

namespace
{

constexpr const char *kNothingPasted = "can't paste (empty clipboard or locked destination)";

// The objects as one pickle on the clipboard, replacing what it held; false when nothing
// was put there.
bool PutOnClipboard(RyExecContext &context, const RyObjectPart *objects, uint32_t count)
{
    RyObjectPickleContext *pickle = RyObjectPickleBegin(true);
    if (pickle == nullptr)
    {
        context.Throw(kRyExecErrorOutOfMemory);
        return false;
    }
    for (uint32_t i = 0; i < count; i++)
        RyObjectPickleWrite(pickle, objects[i].object, objects[i].part_id);
    RyOwned<RyData> data;
    if (!RyObjectPickleFinish(pickle, data.out()))
    {
        RyErrorReset();
        context.Throw(kRyExecErrorOutOfMemory);
        return false;
    }
    bool stored = RyObjectPickleStoreOnClipboard(data, count == 1 ? objects[0].object : nullptr);
    if (!stored)
    {
        RyErrorReset();
        context.SetTheResultToStaticCString("unable to write to clipboard");
    }
    return stored;
}

void ReportPasted(RyExecContext &context, RyObject &object)
{
    RyOwned<RyString> id;
    if (!object.FormatNameProperty(kRyPropertyLongId, 0, id.out()))
    {
        RyErrorReset();
        return;
    }
    context.SetItToValue(RyValueOf(id.get()));
}

} // namespace

// The selection: with nothing selected it is an error only when errors were recorded.
void RyExecPasteboard::ExecCopy(RyExecContext &context)
{
    if ((RySelection == nullptr || !RySelection->Copy()) && RyExecErrors != nullptr &&
        !RyExecErrors->IsEmpty())
        context.SetStatus(kRyExecStatusError);
}

void RyExecPasteboard::ExecCut(RyExecContext &context)
{
    if ((RySelection == nullptr || !RySelection->Cut()) && RyExecErrors != nullptr &&
        !RyExecErrors->IsEmpty())
        context.SetStatus(kRyExecStatusError);
}

void RyExecPasteboard::ExecCopyObjects(RyExecContext &context, const RyObjectPart *objects,
                                       uint32_t count)
{
    (void)PutOnClipboard(context, objects, count);
}

// Cutting is copying and then deleting; with nothing copied nothing may be deleted.
void RyExecPasteboard::ExecCutObjects(RyExecContext &context, const RyObjectPart *objects,
                                      uint32_t count)
{
    if (!PutOnClipboard(context, objects, count)) return;
    std::unique_ptr<RyObject *[]> list(new (std::nothrow) RyObject *[count == 0 ? 1 : count]);
    if (list == nullptr) return context.Throw(kRyExecErrorOutOfMemory);
    for (uint32_t i = 0; i < count; i++)
        list[i] = objects[i].object;
    RyExecInterface::ExecDeleteObjects(context, list.get(), count);
}

void RyExecPasteboard::ExecCopyTextOfField(RyExecContext &context, const RyObjectPart &field,
                                           uint32_t start, uint32_t finish)
{
    RyFieldControl *control = RyFieldControlOf(field.object);
    if (control != nullptr && !control->CopyRangeToClipboard(field.part_id, start, finish, false))
        context.SetTheResultToStaticCString("unable to write to clipboard");
}

void RyExecPasteboard::ExecCutTextOfField(RyExecContext &context, const RyObjectPart &field,
                                          uint32_t start, uint32_t finish)
{
    RyFieldControl *control = RyFieldControlOf(field.object);
    if (control != nullptr && !control->CopyRangeToClipboard(field.part_id, start, finish, true))
        context.SetTheResultToStaticCString("unable to write to clipboard");
}

// A script's paste places objects whatever the tool.
void RyExecPasteboard::ExecPaste(RyExecContext &context)
{
    RyObject *pasted = nullptr;
    if (RyDispatcher == nullptr || !RyDispatcher->Paste(true, pasted))
        return context.SetTheResultToStaticCString(kNothingPasted);
    if (pasted != nullptr) ReportPasted(context, *pasted);
}
