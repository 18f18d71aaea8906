// What an object's script holds, as an array a script can walk: whether it compiles, its
// handlers with their kinds, parameters and lines and, in detail, the names each declares.
// The effective form describes every script on the message path from the object.
#include <cstring>

#include "foundation/collections/array.h"
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "objects/object/message_path_list.h"
#include "objects/object/object.h"
#include "objects/properties/property_table.h"
#include "script/handler_list.h"
#include "script/syntax_node.h"
#include "script/variable.h"

namespace
{

// Indexed by the numeric value of a handler's kind minus one, so the order here must match the
// order of the kinds: kind 1 reads "command" and kind 6 reads "after". A new kind needs its word
// added at the matching place.
const char *const kKindNames[] = {"command", "function", "getprop", "setprop", "before", "after"};

// The base of the other Store helpers. The name made from `key` lives only for this call, and a
// failure to make it returns false before the array is touched.
bool Store(RyArrayRef array, const char *key, RyValueRef value)
{
    RyOwned<RyName> name;
    return RyNameCreateWithNativeChars(key, uint32_t(strlen(key)), name.out()) &&
           RyArrayStoreValue(array, false, name, value);
}

bool StoreText(RyArrayRef array, const char *key, const char *text)
{
    RyOwned<RyString> string;
    return RyStringCreateWithCString(text, string.out()) &&
           Store(array, key, RyValueOf(string.get()));
}

bool StoreNumber(RyArrayRef array, const char *key, uint32_t value)
{
    // The number is held by this scope and goes when it ends, whether or not the store succeeded.
    RyOwned<RyNumber> number;
    return RyNumberCreateWithUnsignedInteger(value, number.out()) &&
           Store(array, key, RyValueOf(number.get()));
}

// A list as a script sees it: an array keyed from 1.
bool StoreList(RyArrayRef array, const char *key, RyProperListRef list)
{
    // The elements are gathered in an array of their own, which is put under `key` only once
    // complete. A failure midway leaves `array` without the key, and an empty list still gives the
    // key, with an empty array.
    RyOwned<RyArray> elements;
    if (!RyArrayCreateMutable(elements.out())) return false;
    for (uint32_t index = 0; index < RyProperListGetLength(list); index++)
        if (!RyArrayStoreValueAtIndex(elements, int32_t(index + 1),
                                      RyProperListFetchElementAtIndex(list, index)))
            return false;
    return Store(array, key, RyValueOf(elements.get()));
}

// The counterpart of StoreList for names reached by index rather than held in a list. `each` is
// called with 0 up to `count` - 1 and its result must be something RyValueOf accepts; the name for
// index 0 goes under key 1.
template <typename Each>
bool StoreNames(RyArrayRef array, const char *key, uint32_t count, Each each)
{
    RyOwned<RyArray> elements;
    if (!RyArrayCreateMutable(elements.out())) return false;
    for (uint32_t index = 0; index < count; index++)
        if (!RyArrayStoreValueAtIndex(elements, int32_t(index + 1), RyValueOf(each(index))))
            return false;
    return Store(array, key, RyValueOf(elements.get()));
}

// The script's constants by name, from the comma list of their names.
bool StoreConstants(RyArrayRef array, RyObjectHandlerList &handlers)
{
    RyOwned<RyList> names;
    RyOwned<RyString> text;
    RyOwned<RyArray> constants;
    if (!handlers.GetConstantNames(names.out()) || !RyListCopyAsString(names, text.out()) ||
        !RyArrayCreateMutable(constants.out()))
        return false;
    uint32_t length = RyStringGetLength(text);
    // Cuts the text at its commas. For "a,bc" the length is 4: the first pass takes start 0 and
    // end 1, giving "a"; the second starts at 2, finds no comma, sets end to 4 and gives "bc". An
    // empty text skips the loop and an empty array is stored.
    for (uint32_t start = 0; start < length;)
    {
        uint32_t end;
        if (!RyStringFirstIndexOfChar(text, ',', start, kRyStringOptionExact, end)) end = length;
        RyOwned<RyString> piece;
        RyOwned<RyName> name;
        // Starts as null for each name, since the test after the lookup reads it. A name whose
        // lookup yields no literal is left out of the result without failing the whole
        // description.
        RyExpression *literal = nullptr;
        if (!RyStringCopySubstring(text, {start, end - start}, piece.out()) ||
            !RyNameCreate(piece, name.out()))
            return false;
        // The lookup makes a literal of the value for the caller.
        if (handlers.FindConstant(name, literal) == kRyParseStatusNormal && literal != nullptr)
        {
            // The value belongs to the literal, so it must be stored before the literal is
            // deleted. The outcome is kept in a variable so that the literal is freed on failure
            // as well.
            bool stored = RyArrayStoreValue(constants, false, name,
                                            static_cast<RyLiteral *>(literal)->GetValue());
            delete literal;
            if (!stored) return false;
        }
        // Steps over the comma. After the last piece `end` equals `length`, so `start` passes it
        // and the loop ends.
        start = end + 1;
    }
    return Store(array, "constants", RyValueOf(constants.get()));
}

// Sets `r_description` only on success; on failure the holders drop whatever was built. The
// chained conditions run left to right, so each name list is fetched before it is stored.
bool DescribeHandler(const RyObjectHandler &handler, bool detailed, RyArrayRef &r_description)
{
    RyOwned<RyArray> description;
    RyOwned<RyProperList> parameters;
    if (!RyArrayCreateMutable(description.out()) ||
        !StoreText(description, "type", kKindNames[uint32_t(handler.GetKind()) - 1]) ||
        !Store(description, "is_private", RyValueOf(handler.IsPrivate() ? kRyTrue : kRyFalse)) ||
        !handler.GetParamNameList(parameters.out()) ||
        !StoreList(description, "parameters", parameters) ||
        !StoreNumber(description, "start_line", handler.GetFirstLine()) ||
        !StoreNumber(description, "end_line", handler.GetLastLine()))
        return false;
    if (detailed)
    {
        RyOwned<RyProperList> globals, locals, constants;
        if (!handler.GetGlobalNameList(globals.out()) ||
            !StoreList(description, "globals", globals) ||
            !handler.GetLocalNameList(locals.out()) || !StoreList(description, "locals", locals) ||
            !handler.GetConstantNameList(constants.out()) ||
            !StoreList(description, "constants", constants))
            return false;
    }
    r_description = description.take();
    return true;
}

} // namespace

// A script that does not compile is still a successful description: the result is true and the
// array holds only "valid", set to false. A false result means that building the description
// itself failed.
bool RyObject::DescribeScript(bool detailed, RyArrayRef &r_description)
{
    RyOwned<RyArray> description;
    if (!RyArrayCreateMutable(description.out())) return false;
    // Must come before the handler list is read, as the rest of the method describes what the
    // parse produced.
    bool valid = ParseScript();
    // Drops any error the parse left, because a failed compile is reported through "valid" and not
    // raised.
    RyErrorReset();
    if (!Store(description, "valid", RyValueOf(valid ? kRyTrue : kRyFalse))) return false;
    if (!valid)
    {
        r_description = description.take();
        return true;
    }
    // Reached only after a successful parse, which the dereference relies on.
    RyObjectHandlerList &handlers = *GetHandlerList();
    if (detailed)
    {
        if (!StoreConstants(description, handlers) ||
            !StoreNames(description, "locals", handlers.GetScriptLocalCount(),
                        [&handlers](uint32_t i)
                        { return handlers.GetScriptLocal(i)->GetName(); }) ||
            !StoreNames(description, "globals", handlers.GetGlobalCount(),
                        [&handlers](uint32_t i) { return handlers.GetGlobal(i)->GetName(); }))
            return false;
    }
    RyOwned<RyArray> table;
    if (!RyArrayCreateMutable(table.out())) return false;
    // A later handler of a name replaces an earlier one, across the tables too.
    bool done = handlers.ForEachHandler(
        [&](RyHandlerKind, RyObjectHandler *handler)
        {
            // Returns true so that a skipped private handler does not count as a failure of the
            // walk.
            if (!detailed && handler->IsPrivate()) return true;
            RyOwned<RyArray> entry;
            return DescribeHandler(*handler, detailed, entry.out()) &&
                   RyArrayStoreValue(table, false, handler->GetName(), RyValueOf(entry.get()));
        });
    if (!done || !Store(description, "handlers", RyValueOf(table.get()))) return false;
    r_description = description.take();
    return true;
}

// The plain form answers with one detailed description. The effective form answers with an array
// keyed from 1 in path order, each element pairing an object's long id with its description.
void RyObjectPropertyAccessors::DescribeScriptOf(RyExecContext &context,
                                                 const RyPropertyTarget &target, bool effective,
                                                 void *r_value)
{
    RyOwned<RyArray> answer;
    bool done;
    if (!effective)
        done = target.object->DescribeScript(true, answer.out());
    else
    {
        RyMessagePathList path;
        RyMessagePathBuild(target.object, path);
        done = RyArrayCreateMutable(answer.out());
        int32_t index = 0;
        for (RyObject *object : path.GetObjects())
        {
            RyOwned<RyArray> element, description;
            RyOwned<RyString> id;
            // `done` carries the creation of `answer` into the first pass, so nothing is stored
            // into a missing array. Only the target is described in detail; for other objects on
            // the path, private handlers and declared names are left out. `++index` comes last in
            // the chain, so it advances only when an element is ready, and the keys run without
            // gaps.
            done = done && RyArrayCreateMutable(element.out()) &&
                   object->FormatNameProperty(kRyPropertyLongId, 0, id.out()) &&
                   Store(element, "object", RyValueOf(id.get())) &&
                   object->DescribeScript(object == target.object, description.out()) &&
                   Store(element, "description", RyValueOf(description.get())) &&
                   RyArrayStoreValueAtIndex(answer, ++index, RyValueOf(element.get()));
            if (!done) break;
        }
    }
    if (!done)
    {
        // Nothing to describe is no script error: the answer is empty.
        RyErrorReset();
        // Puts the context back to normal so that the script carries on with the empty answer. The
        // empty string is a shared constant and is retained, because the caller receives a
        // reference here just as it does from `answer.take()`.
        context.SetStatus(kRyExecStatusNormal);
        *static_cast<RyValueRef *>(r_value) = RyValueRetain(RyValueOf(kRyEmptyString));
        return;
    }
    *static_cast<RyValueRef *>(r_value) = RyValueOf(answer.take());
}
