// The lists of handlers that development tools read from an object and along its message path.
#include "foundation/collections/array.h"
#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/message_path_list.h"
#include "objects/object/object.h"

namespace
{

// Indexed directly by handler kind, so the letters must keep the order of the kind values.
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
            // Answering true passes over the handler and lets the walk go on. The first-line flag
            // stays set, so the long id lands on the first handler that is really listed.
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
            // The break goes before each line except the very first. The flag is shared by all the
            // objects of one listing, so the text neither starts nor ends with an empty line.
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
        // The effective listing follows the message path and shows private handlers for this
        // object alone. After a failure the remaining objects are passed over.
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

// An empty key asks for the script's locals and globals; otherwise the key is a kind letter, a
// comma and a handler name. False means either a failure, with the error status set, or a handler
// that was not found, with the status left as it was.
bool RyObject::GetAvailableVariables(RyExecContext &context, RyNameRef key, RyStringRef &r_lines)
{
    // Answers false so that a call can be written as "work || failed()", reporting and returning
    // in one expression.
    auto failed = [&context]()
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return false;
    };
    (void)ParseScript(false, false);
    // A script that did not compile has no variables to show; that is an empty answer, not an
    // error.
    if (!m_compiled) return RyStringCopy(kRyEmptyString, r_lines) || failed();
    if (key == nullptr || RyNameIsEmpty(key))
    {
        RyOwned<RyList> locals, globals;
        RyOwned<RyString> local_text, global_text, lines;
        // Script locals come before the line break and globals after it. The break is there even
        // when both are empty, so a reader can split on it.
        if (!m_handlers.GetScriptLocalNames(locals.out()) ||
            !m_handlers.GetGlobalNames(globals.out()) ||
            !RyListCopyAsString(locals, local_text.out()) ||
            !RyListCopyAsString(globals, global_text.out()) ||
            !RyStringFormat(lines.out(), "%@\n%@", local_text.get(), global_text.get()))
            return failed();
        r_lines = RyValueRetain(lines.get());
        return true;
    }
    RyStringRef text = RyNameGetString(key);
    uint32_t length = RyStringGetLength(text);
    uint32_t comma = 0;
    // Only the first comma separates, so a later one belongs to the name. A key without a comma
    // gets an empty answer.
    while (comma < length && RyStringGetCharAtIndex(text, comma) != u',')
        comma++;
    if (comma == length) return RyStringCopy(kRyEmptyString, r_lines) || failed();
    RyHandlerKind kind;
    // Just the first character chooses the kind, and whatever has no case of its own means a
    // command: "M,foo" and ",foo" ask for the same handler.
    switch (length == 0 ? u'M' : RyStringGetCharAtIndex(text, 0))
    {
    case u'A':
        kind = kRyHandlerKindAfter;
        break;
    case u'B':
        kind = kRyHandlerKindBefore;
        break;
    case u'F':
        kind = kRyHandlerKindFunction;
        break;
    case u'G':
        kind = kRyHandlerKindGetProp;
        break;
    case u'S':
        kind = kRyHandlerKindSetProp;
        break;
    default:
        kind = kRyHandlerKindCommand;
        break;
    }
    RyOwned<RyString> name_text;
    RyOwned<RyName> name;
    // For "F,total" the comma is at 1 and the length 7, so the range starts at 2 and takes 5
    // characters, "total".
    if (!RyStringCopySubstring(text, {comma + 1, length - comma - 1}, name_text.out()) ||
        !RyNameCreate(name_text, name.out()))
        return failed();
    RyObjectHandler *handler = nullptr;
    if (m_handlers.FindHandler(kind, name, handler) != kRyExecStatusNormal || handler == nullptr)
        return false;
    return handler->GetVariableNames(true, r_lines) || failed();
}

bool RyObjectHandlerList::ListHandlers(bool include_private, bool with_object, RyArrayRef &r_lines)
{
    // Indexed by table rather than by kind, so there is no leading "?" and M is at 0.
    static const char kLetters[] = "MFGSBA";
    RyOwned<RyArray> lines;
    if (!RyArrayCreateMutable(lines.out())) return false;
    // Keys run from 1 without gaps, since a skipped private handler does not advance the index.
    // Lines are grouped by table, not by their place in the script.
    int32_t index = 1;
    for (uint32_t t = 0; t < 6; t++)
        for (RyObjectHandler *handler : m_tables[t].handlers)
        {
            if (handler->IsPrivate() && !include_private) continue;
            RyOwned<RyString> line;
            if (!RyStringFormat(line.out(), "%s%c %@ %d %d", handler->IsPrivate() ? "P" : "",
                                kLetters[t], handler->GetName(), handler->GetFirstLine(),
                                handler->GetLastLine()))
                return false;
            // The index is still 1 only until the first line is stored, so the object's long name
            // is added to that line alone.
            if (index == 1 && with_object && m_object != nullptr &&
                !RyStringAppendFormat(line, " %@", m_object->GetLongName()))
                return false;
            if (!RyArrayStoreValueAtIndex(lines, index++, RyValueOf(line.get()))) return false;
        }
    return RyArrayCopy(lines, r_lines);
}
