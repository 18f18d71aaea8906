// The lists of handlers that development tools read from an object and along its message path.
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/message_path_list.h"
#include "objects/object.h"

namespace
{

const char kKindLetters[] = "?MFGSBA";

// Appends the object's handlers; false when a line cannot be made.
bool ListHandlers(RyObject *object, bool with_private, RyStringRef lines, bool &x_first)
{
    RyObjectHandlerList *list = object->GetHandlerList();
    RyOwned<RyString> long_id;
    if (!object->FormatNameProperty(kRyPropertyLongId, 0, long_id.out())) return false;
    bool first_of_object = true;
    return list->ForEachHandler(
        [&](RyHandlerKind kind, RyObjectHandler *handler)
        {
            if (handler->IsPrivate() && !with_private) return true;
            char prefix[3] = {handler->IsPrivate() ? 'P' : kKindLetters[kind], 0, 0};
            if (handler->IsPrivate()) prefix[1] = kKindLetters[kind];
            RyOwned<RyString> line;
            bool made = first_of_object ? RyStringFormat(line.out(), "%s %@ %d %d %@", prefix,
                                                         RyNameGetString(handler->GetName()),
                                                         int(handler->GetFirstLine()),
                                                         int(handler->GetLastLine()), long_id.get())
                                        : RyStringFormat(line.out(), "%s %@ %d %d", prefix,
                                                         RyNameGetString(handler->GetName()),
                                                         int(handler->GetFirstLine()),
                                                         int(handler->GetLastLine()));
            if (!made || (!x_first && !RyStringAppendChar(lines, u'\n')) ||
                !RyStringAppend(lines, line))
                return false;
            x_first = false;
            first_of_object = false;
            return true;
        });
}

} // namespace

void RyObject::GetAvailableHandlers(RyExecContext &context, bool effective, RyStringRef &r_lines)
{
    RyOwned<RyString> lines;
    bool first = true;
    bool done = RyStringCreateMutable(0, lines.out());
    if (done && !effective)
    {
        (void)ParseScript(false, false);
        done = ListHandlers(this, true, lines, first);
    }
    else if (done)
    {
        RyMessagePathList path;
        RyMessagePathBuild(this, path);
        for (RyObject *object : path.GetObjects())
            done = done && ListHandlers(object, object == this, lines, first);
    }
    if (!done || !RyStringCopy(lines, r_lines))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}
