// What a chunk does at run time: resolve the object it starts from, read its text or value and
// narrow it level by level, put a value before, after or into it, and count what it holds.
// The text side works on values and variables. Objects are found from "me", "this me", a
// control as start object, a reparsed reference and the stack a url's contents hold; the
// engine-wide lookups (the default stack, stacks, cards, groups, controls, the global objects)
// and the text of objects come with the stacks and controls.
#include <iterator>

#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "exec/network/network.h"
#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/object/lookups.h"
#include "objects/object/object.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "script/chunk_text.h"
#include "script/diagnostic_list.h"
#include "script/error_numbers.h"
#include "script/variable_ref.h"
#include "stack/card/card.h"
#include "stack/card/click_records.h"
#include "stack/control/field_control.h"
#include "stack/core/control_lookup.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"
#include "statements/chunks/chunk.h"

namespace
{

// The order in which text levels apply, outermost first.
constexpr uint32_t kTextOrder[] = {kRyChunkLine,     kRyChunkParagraph, kRyChunkSentence,
                                   kRyChunkItem,     kRyChunkWord,      kRyChunkTrueWord,
                                   kRyChunkToken,    kRyChunkCharacter, kRyChunkCodepoint,
                                   kRyChunkCodeunit, kRyChunkByte};

// The template each template word names, in the words' order (templatebutton, templatecard,
// templatefield … templatestack), numbered as "reset" numbers the templates.
constexpr uint32_t kTemplateOfSource[] = {5, 6, 8, 10, 11, 9, 7, 13, 4, 15, 12, 14};
// The table is indexed by the source code minus kRyChunkSourceTemplateButton, so it needs exactly
// one entry for each template source. The third source, at index 2, gives template 8. A source
// added without an entry here stops the build instead of reading past the end.
static_assert(std::size(kTemplateOfSource) ==
              kRyChunkSourceTemplateStack - kRyChunkSourceTemplateButton + 1);

// The argument is an object's own type, compared directly with chunk type codes, so this relies on
// the two sharing one numbering and on the control codes staying in one unbroken run. Both ends
// count as controls.
bool IsControlType(uint32_t type)
{
    return type >= kRyChunkControl && type <= kRyChunkField;
}

// The object whose selection the selection functions answer: the selected field, or the button
// when that field is the list its menu opened in, as the functions' own answers name it.
RyObject *SelectionHolder()
{
    // With no field selected the answer is null, which EvalObjectReference turns into an error
    // after its switch.
    RyObject *field = RyFieldGetSelected();
    if (field == nullptr) return nullptr;
    RyObject *owner = field->GetOwner();
    return owner != nullptr && owner->GetType() == kRyTypeButton ? owner : field;
}

// The object a function names as the start of a chunk, null when there is none now. Clicks,
// focus and images being edited are not recorded without windows, so those functions name
// nothing yet.
RyObject *FunctionObject(uint32_t function)
{
    // The case labels are the numbers of the functions, and several share a lookup because the
    // chunk, the line and the text one click names all lie in the same object. A function that is
    // not listed gives null.
    switch (function)
    {
    case 27: // clickcharchunk
    case 28: // clickchunk
    case 29: // clickfield
    case 31: // clickline
    case 34: // clicktext
        return RyClickFieldGet();
    case 57: // dragdestination
        return RyObjectHandle::Get(RyDragDestination);
    case 58: // dragsource
        return RyObjectHandle::Get(RyDragSource);
    case 61: // dropchunk
        return RyObjectHandle::Get(RyDropChunkField);
    case 79: // foundchunk
    case 80: // foundfield
    case 81: // foundline
    case 83: // foundtext
        return RyFieldGetFound();
    case 134: // mousecharchunk
    case 135: // mousechunk
    case 138: // mousecontrol
    case 140: // mouseline
    case 143: // mousetext
        return RyLookupMouseControl();
    case 73: // focusedobject
        return RyFocusedObjectGet();
    case 196: // selectedimage
        return RyActiveImageGet();
    case 195: // selectedfield
        return RyFieldGetSelected();
    case 194: // selectedchunk
    // These three may answer with a button, while selectedfield above gives the field itself even
    // when it is a menu's list.
    case 197: // selectedline
    case 199: // selectedtext
        return SelectionHolder();
    default:
        return nullptr;
    }
}

// A url names a stack only through a stack level by expression, which the stack in its
// contents stands for: 'card 1 of stack "s" of url "file:s.ry"'. Anything else has no stack.
bool UrlStack(RyExecContext &context, const RyChunkLevel *url, const RyChunkLevel *stack,
              RyObjectPart &r_start)
{
    // Only the kind of the stack level is tested. Its name expression is not evaluated, and the
    // walk over the levels later skips this level because the url's stack takes its place.
    if (url->type != kRyChunkUrl || stack == nullptr || stack->kind != kRyChunkKindExpression)
    {
        context.Throw(kRyExecErrorNoStack);
        return false;
    }
    RyOwned<RyString> address;
    if (!context.EvalExprAsString(url->start, kRyExecErrorStackExpression, address.out()))
        return false;
    // The contents can be any kind of value, so they are held as a plain value and handed on as
    // they are. The error check comes first so that a failed fetch is not read as a stack.
    RyOwned<RyValue> contents;
    RyGetUrlContents(context, address, contents.out());
    if (context.HasError()) return false;
    RyExecInterface::EvalStackOfStringAsData(context, contents, r_start);
    return !context.HasError();
}

bool Done(RyExecContext &context)
{
    // An exit from the handler or to the top is not an error, yet the caller must stop just the
    // same, so both statuses count as not done.
    return context.Succeeded() && context.GetStatus() != kRyExecStatusExitHandler &&
           context.GetStatus() != kRyExecStatusExitToTop;
}

} // namespace

// There are three outcomes: an object, an error in the context, or a null object with no error
// when the chunk names no object at all. Callers have to test for the error and for null
// separately. r_object is cleared first and filled only at the end, so a failure never leaves a
// half-resolved object in it.
RyExecStatus RyChunk::EvalObjectReference(RyExecContext &context, RyObjectPart &r_object,
                                          bool allow_reparse)
{
    r_object = {};
    RyObjectPart start;
    switch (m_source_kind)
    {
    case kRyChunkSourceLevels:
    case kRyChunkSourceDestination:
        // This comes before the url is looked at, so a url with no object level after it is not an
        // object either. CountChunks relies on the null object without an error to fall back to
        // the default stack.
        if (HasNoObjectLevels()) return context.GetStatus();
        if (m_url != nullptr)
        {
            // The stack made from the url's contents becomes the start, and the levels inside it
            // are walked from there.
            if (!UrlStack(context, m_url, m_stack, start)) return context.GetStatus();
            break;
        }
        start = {RyLookupDefaultStack(), 0};
        if (start.object == nullptr)
        {
            context.Throw(kRyExecErrorNoStack);
            return context.GetStatus();
        }
        break;
    case kRyChunkSourceVariable:
    case kRyChunkSourceExpression:
    {
        // The nested call below passes false, so the text is followed one step only. If a variable
        // holds text that is itself just the name of another variable, the nested call finds
        // nothing and the reference fails.
        if (!allow_reparse) return context.GetStatus();
        RyExpression *source = m_variable != nullptr ? m_variable : m_source;
        RyOwned<RyString> text;
        if (!context.EvalExprAsString(source, kRyExecErrorNoObject, text.out()))
            return context.GetStatus();
        // The text is only parsed as a reference, with nothing recorded, and never run.
        RyTokenScanner scanner;
        RyChunk parsed(false);
        RyObjectPart found;
        // The lock is a counter, so every path has to reach the decrement below. There is
        // deliberately no return between the two.
        RyErrorLock++;
        if (scanner.InitWithContext(context.GetObject(), context.GetHandlerList(),
                                    context.GetHandler(), text))
        {
            RyTokenClass token_class;
            // The reference has to use up the whole text. Words left over after a valid reference
            // make the text no reference at all.
            if (parsed.Parse(scanner, false) == kRyParseStatusNormal &&
                scanner.NextAcrossLines(token_class) == kRyParseStatusEndOfScript)
            {
                // Whether this worked is read from found alone. The status is put back to normal
                // so that a failure inside the attempt does not end the statement before the error
                // below is thrown.
                parsed.EvalObjectReference(context, found, false);
                context.SetStatus(kRyExecStatusNormal);
            }
        }
        else
            RyErrorReset();
        // The lock is lowered before the throw, so the one error reported is that the text names
        // no object, with the text as its detail.
        RyErrorLock--;
        if (found.object == nullptr)
        {
            context.Throw(kRyExecErrorNoObject, RyValueOf(text.get()));
            return context.GetStatus();
        }
        // The text may name a piece, as in 'word 2 of field 1'. Parsed is gone at the end of this
        // block, so its text levels are handed to this chunk here, while the object levels walked
        // below are still the chunk's own.
        TakeTextLevels(parsed);
        start = found;
        break;
    }
    case kRyChunkSourceMe:
        // In a behaviour's handler "me" is the object the behaviour runs for.
        if (context.GetBehaviour() != nullptr)
            start = {context.GetObject(), context.GetPartId()};
        else
            start = {m_object, 0};
        break;
    case kRyChunkSourceThisMe:
        // Here the object is the one the chunk belongs to, even while a behaviour is running for
        // another object.
        start = {m_object, 0};
        break;
    case kRyChunkSourceOwner:
    {
        // The source of an owner reference is itself a chunk, which is what makes the cast valid.
        // It is resolved with reparsing allowed, so the owner of an object named in a variable
        // works too.
        RyObjectPart nested;
        static_cast<RyChunk *>(m_source)->EvalObjectReference(context, nested, true);
        if (context.HasError()) return context.GetStatus();
        if (nested.object == nullptr)
        {
            context.Throw(kRyExecErrorNoObject);
            return context.GetStatus();
        }
        RyExecEngine::EvalOwnerRef(context, nested.object, start);
        if (context.HasError()) return context.GetStatus();
        break;
    }
    case kRyChunkSourceMenuObject:
        RyExecEngine::EvalMenuObjectRef(context, start);
        if (context.HasError()) return context.GetStatus();
        break;
    case kRyChunkSourceTarget:
        RyExecEngine::EvalTargetRef(context, start);
        if (context.HasError()) return context.GetStatus();
        break;
    // This lookup and those after it may find nothing. They need no check of their own because the
    // null test after the switch covers them all.
    case kRyChunkSourceTopStack:
        start = {RyLookupTopStack(), 0};
        break;
    case kRyChunkSourceMouseStack:
        start = {RyLookupMouseStack(), 0};
        break;
    case kRyChunkSourceClickStack:
        start = {RyClickStackGet(), 0};
        break;
    case kRyChunkSourceSelectedObject:
        // The selection list may not exist yet, which counts as nothing being selected.
        start = {RySelection != nullptr ? RySelection->First() : nullptr, 0};
        break;
    case kRyChunkSourceFunction:
        start = {FunctionObject(m_function), 0};
        break;
    default:
        // The template sources are handled as one range rather than as twelve cases. A source that
        // is neither a case above nor in this range leaves start null and ends in the error below.
        if (m_source_kind >= kRyChunkSourceTemplateButton &&
            m_source_kind <= kRyChunkSourceTemplateStack)
        {
            RyExecEngine::EvalTemplateRef(
                context, kTemplateOfSource[m_source_kind - kRyChunkSourceTemplateButton], start);
            if (context.HasError()) return context.GetStatus();
        }
        break;
    }
    // Sources that can come up empty without throwing, such as the mouse stack or the selected
    // object, are turned into an error here, so the walk below can use the object without a check.
    if (start.object == nullptr)
    {
        context.Throw(kRyExecErrorNoEngineObject);
        return context.GetStatus();
    }
    // Levels after a control are not applied: 'field 1 of me' in a button is the button.
    if (IsControlType(start.object->GetType()) || HasNoObjectLevels())
    {
        r_object = start;
        return context.GetStatus();
    }
    RyObjectPart found = start;
    // The walk works on a copy, and r_object is set only when it succeeds, so it stays null after
    // a failed level.
    if (WalkObjectLevels(context, found)) r_object = found;
    return context.GetStatus();
}

// An ordinal level such as 'first' has no expression, so this succeeds and leaves r_value null.
// The lookups are given the level's kind as well and have to go by that. The code passed in is the
// error used when the expression fails.
bool RyChunk::EvalLevelValue(RyExecContext &context, const RyChunkLevel &level, uint16_t code,
                             RyOwned<RyString> &r_value)
{
    if (RyChunkLevelKindClass(level.kind) == kRyChunkKindOrdinal) return true;
    return context.EvalExprAsString(level.start, code, r_value.out());
}

// Applies the levels from the outside in: stack, clip, background, card, groups, controls. Each
// step looks inside current and then replaces it. part_id follows along as the id of the card a
// control was found through, or 0 when no card placed it. x_object is written only when the whole
// walk has succeeded.
bool RyChunk::WalkObjectLevels(RyExecContext &context, RyObjectPart &x_object)
{
    // Returns false so that a failing step can throw and leave the walk in one statement.
    auto fail = [&context](uint16_t code)
    {
        context.Throw(code);
        return false;
    };
    RyObject *current = x_object.object;
    uint32_t part_id = x_object.part_id;
    // A stack named by a constant and nothing more, what a send is mostly addressed to, is
    // found without the walk over the levels it does not have.
    if (m_stack != nullptr && m_stack->next == nullptr && m_url == nullptr &&
        m_control == nullptr && m_background == nullptr && m_card == nullptr &&
        m_group == nullptr && m_stack->kind == kRyChunkKindExpression && m_stack->start != nullptr)
        if (RyNameRef constant = m_stack->start->GetConstantName())
        {
            // This gives the same result as one pass of the loop below for the outer level. It
            // must not run when a url is present, because the url's stack has already taken the
            // place of that level.
            RyObject *stack = RyLookupStackByName(current->GetStack(), constant);
            if (stack == nullptr) return fail(kRyExecErrorNoStack);
            if (!Done(context)) return false;
            x_object = {stack, 0};
            return true;
        }
    if (m_stack != nullptr)
    {
        RyObject *stack = current->GetStack();
        RyChunkLevel *first = m_stack;
        // The stack a url's contents gave stands for the outer stack level. The outer level
        // looks from the stack so far through every stack; a substack level only beside it.
        bool substack = false;
        // UrlStack has already refused a url without a stack level, so there is a first level to
        // skip. Any levels after it are then looked up as substacks of the url's stack.
        if (m_url != nullptr)
        {
            substack = true;
            first = first->next;
        }
        // The list runs from the outermost level inwards. In 'stack "b" of stack "a"', the first
        // pass finds "a" among all stacks, then substack turns true and "b" is looked for only
        // beside "a".
        for (RyChunkLevel *level = first; level != nullptr; level = level->next, substack = true)
        {
            // A constant already has its name, which spares evaluating the expression and making a
            // new name each time the chunk runs.
            RyNameRef constant = level->kind == kRyChunkKindExpression && level->start != nullptr
                                     ? level->start->GetConstantName()
                                     : nullptr;
            auto by_name = [&](RyNameRef name) {
                return substack ? RyLookupSubstackByName(stack, name)
                                : RyLookupStackByName(stack, name);
            };
            // A level of kind kRyChunkThis takes neither branch and so keeps the stack reached so
            // far.
            if (constant != nullptr)
                stack = by_name(constant);
            else if (level->kind != kRyChunkThis)
            {
                RyOwned<RyString> value;
                if (!EvalLevelValue(context, *level, kRyExecErrorStackExpression, value))
                    return false;
                uint32_t id = 0;
                if (level->kind == kRyChunkKindId)
                {
                    // Text that is not an unsigned number is an error in the expression, which is
                    // reported differently from a valid id that no stack has.
                    if (!RyParseUInt32(value, id)) return fail(kRyExecErrorStackExpression);
                    stack =
                        substack ? RyLookupSubstackById(stack, id) : RyLookupStackById(stack, id);
                }
                else if (level->kind == kRyChunkKindExpression)
                {
                    RyOwned<RyName> name;
                    if (!RyNameCreate(value, name.out())) return fail(kRyExecErrorStackExpression);
                    stack = by_name(name);
                }
                else
                    return fail(kRyExecErrorStackExpression);
            }
            // Checked at each level, because the next pass uses this stack as its starting point.
            if (stack == nullptr) return fail(kRyExecErrorNoStack);
        }
        // From here on the walk is at a stack, so a card id that came with the starting object no
        // longer applies.
        current = stack;
        part_id = 0;
    }
    if (m_control != nullptr &&
        (m_control->type == kRyChunkAudioClip || m_control->type == kRyChunkVideoClip))
    {
        // A clip belongs to its stack and ends the walk.
        RyOwned<RyString> value;
        // Any background, card or group level named with the clip is left unread, as this branch
        // returns before reaching them.
        if (!EvalLevelValue(context, *m_control, kRyExecErrorNoObject, value)) return false;
        RyObject *clip = RyLookupClip(current->GetStack(), m_control->kind, value, m_control->type);
        if (clip == nullptr) return fail(kRyExecErrorNoControl);
        if (!Done(context)) return false;
        x_object = {clip, 0};
        return true;
    }
    // Cards are seen through a background named before them, or the group they start from.
    RyObject *holding = current->GetType() == kRyTypeGroup ? current : nullptr;
    // The background plays one of two parts. With a card level after it, it only limits which
    // cards are considered; on its own it becomes the object reached.
    if (m_background != nullptr)
    {
        RyOwned<RyString> value;
        if (!EvalLevelValue(context, *m_background, kRyExecErrorGroupExpression, value))
            return false;
        RyObject *background = RyLookupBackground(current->GetStack(), m_background->kind, value);
        // Before a card, a background that is not there leaves the card search unrestricted.
        if (m_card != nullptr)
            holding = background;
        else if (background == nullptr)
            return fail(kRyExecErrorBadGroup);
        else
            current = background;
        part_id = 0;
    }
    if (m_card != nullptr)
    {
        RyObject *stack = current->GetStack();
        if (stack == nullptr) return fail(kRyExecErrorNoCard);
        RyOwned<RyString> value;
        if (!EvalLevelValue(context, *m_card, kRyExecErrorCardExpression, value)) return false;
        // The recent card is looked up by stack alone. Every other kind also passes on whether
        // only marked cards count and which background or group the cards must be seen through.
        current = m_card->kind == kRyChunkRecent
                      ? RyLookupRecentCard(stack)
                      : RyLookupCard(stack, m_card->kind, value, IsMarked(), holding);
        if (current == nullptr) return fail(kRyExecErrorNoCard);
        part_id = 0;
    }
    else if ((m_group != nullptr || m_control != nullptr) && current->GetType() != kRyTypeCard &&
             current->GetType() != kRyTypeGroup)
    {
        // Controls live on cards, so when no card was named they are looked for on the stack's
        // current card. 'field 1 of stack "s"' therefore depends on which card "s" is on. A start
        // that is already a card or a group is kept.
        current = RyLookupCurrentCard(current->GetStack());
        if (current == nullptr) return fail(kRyExecErrorNoCard);
    }
    // By id, a control that the card does not place is looked for in the whole stack, inside
    // groups too, unless a card was named.
    bool whole_stack = m_card == nullptr;
    // Moves current one level inwards. The first code reports an expression that fails, the second
    // an object that is not there. The container has to be a card or a group, so a level named
    // inside some other object fails.
    auto find = [&](RyChunkLevel *level, uint32_t type, uint16_t value_code, uint16_t missing_code)
    {
        RyOwned<RyString> value;
        if (!EvalLevelValue(context, *level, value_code, value)) return false;
        if (current->GetType() != kRyTypeCard && current->GetType() != kRyTypeGroup)
            return fail(kRyExecErrorNoText);
        RyObject *container = current;
        RyObject *found = RyLookupControl(container, level->kind, value, type, level->owner_type);
        uint32_t id = 0;
        // For 'field id 1005' with no card named, the current card is tried first and the whole
        // stack only when that finds nothing. The object was then not reached through a card, so
        // its part id becomes 0.
        if (found == nullptr && whole_stack && container->GetType() == kRyTypeCard &&
            level->kind == kRyChunkKindId && RyParseUInt32(value, id))
        {
            found =
                RyLookupControlInStack(static_cast<RyCard *>(container)->GetCardStack(), type, id);
            part_id = 0;
        }
        else if (found != nullptr && container->GetType() == kRyTypeCard)
            part_id = container->GetId();
        // A find inside a group leaves part_id alone, so it still holds the card on which the
        // outer group was found.
        if (found == nullptr) return fail(missing_code);
        current = found;
        return true;
    };
    // Groups are also listed from the outermost inwards, since each one found is the container for
    // the next.
    for (RyChunkLevel *level = m_group; level != nullptr; level = level->next)
        if (!find(level, kRyChunkGroup, kRyExecErrorGroupExpression, kRyExecErrorBadGroup))
            return false;
    for (RyChunkLevel *level = m_control; level != nullptr; level = level->next)
    {
        // A menu is a button of the menu bar shown, else of the default one.
        if (level->type == kRyChunkMenu)
        {
            // The menu bar replaces whatever was reached so far, so stack, card and group levels
            // have no effect on where a menu is found. 'menu 2' looks for button 2 inside the menu
            // bar.
            RyObject *menubar = RyLookupMenubar();
            if (menubar == nullptr) return fail(kRyExecErrorBadGroup);
            current = menubar;
            part_id = 0;
            if (!find(level, kRyChunkButton, kRyExecErrorNoObject, kRyExecErrorNoControl))
                return false;
            continue;
        }
        if (!find(level, level->type, kRyExecErrorNoObject, kRyExecErrorNoControl)) return false;
    }
    // The levels' expressions and lookups have run by now, so an exit or error they left behind
    // stops the walk before the result is handed out.
    if (!Done(context)) return false;
    x_object = {current, part_id};
    return true;
}

// For callers that cannot go on without an object. A null result without an error becomes an error
// status here, though nothing is thrown for it, and r_object is left as it was on failure.
bool RyChunk::GetObjectPtr(RyExecContext &context, RyObjectPart &r_object)
{
    RyObjectPart found;
    EvalObjectReference(context, found, true);
    if (context.HasError() || found.object == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    r_object = found;
    return true;
}

// Leaves both results untouched when no object is found.
bool RyChunk::GetObjectAndPart(RyExecContext &context, RyObject *&r_object, uint32_t &r_part_id)
{
    RyObjectPart found;
    if (!GetObjectPtr(context, found)) return false;
    r_object = found.object;
    r_part_id = found.part_id;
    return true;
}

// Finds the value before any text level is applied. It looks at a plain variable, a url's
// contents, an object's text, an owner's name and the source expression, in that order. On success
// the caller owns a reference to r_value, which may still be null.
bool RyChunk::EvalSourceValue(RyExecContext &context, RyValueRef &r_value)
{
    // A url counts as an object level here, so that it is handled ahead of the source expression.
    bool object_levels = !HasNoObjectLevels() || m_url != nullptr;
    if (object_levels || m_source == nullptr)
    {
        if (m_variable != nullptr && !object_levels)
            return context.EvalExprAsValue(m_variable, kRyExecErrorUrlValue, r_value);
        // Only a url with no object level is read as a value. With a stack level after it, its
        // contents stand for a stack and the object path below is taken.
        if (m_url != nullptr && HasNoObjectLevels())
        {
            RyOwned<RyString> address;
            if (!context.EvalExprAsString(m_url->start, kRyExecErrorUrlValue, address.out()))
                return false;
            RyGetUrlContents(context, address, r_value);
            return !context.HasError();
        }
        RyObjectPart object;
        EvalObjectReference(context, object, true);
        if (context.HasError()) return false;
        if (object.object == nullptr)
        {
            context.Throw(kRyExecErrorChunkObject);
            return false;
        }
        RyChunkSpan span;
        if (!EvalTextOfObject(context, object, span)) return false;
        // The span goes away on return, so the value gets a reference of its own. The whole text
        // is returned, and Eval narrows it afterwards.
        r_value = RyValueRetain(span.value);
        return true;
    }
    // As a value, an owner reference is the owner's long name, not the owner's text. The two
    // errors tell apart an object that was not found and one that has no owner.
    if (m_source_kind == kRyChunkSourceOwner)
    {
        RyObjectPart nested;
        static_cast<RyChunk *>(m_source)->EvalObjectReference(context, nested, true);
        if (context.HasError()) return false;
        RyObject *owner = nested.object != nullptr ? nested.object->GetOwner() : nullptr;
        if (owner == nullptr)
        {
            context.Throw(nested.object == nullptr ? kRyExecErrorNoObject
                                                   : kRyExecErrorNoEngineObject);
            return false;
        }
        r_value = RyValueRetain(RyValueOf(owner->GetLongName()));
        return true;
    }
    return context.EvalExprAsValue(m_source, kRyExecErrorSourceExpression, r_value);
}

// Fetches the source value, narrows it by the text levels and returns a copy of the piece. On
// failure r_value is not set and the context holds the error. A chunk with an array element level
// is refused, because elements are not text.
void RyChunk::Eval(RyExecContext &context, RyExecValue &r_value)
{
    if (m_element != nullptr)
    {
        context.Throw(kRyExecErrorNoText);
        return;
    }
    RyOwned<RyValue> value;
    if (!EvalSourceValue(context, value.out())) return;
    // Nothing found counts as empty, so the conversions below have a value to work on. The shared
    // empty string is retained because value releases what it holds.
    if (value.get() == nullptr) value.reset(RyValueRetain(RyValueOf(kRyEmptyString)));
    // This test has to follow EvalSourceValue, because resolving the object can hand this chunk
    // text levels it did not have when it was parsed.
    if (HasNoTextLevels())
    {
        // Without text levels the value passes through unconverted, so an array stays an array and
        // a number stays a number.
        RyExecValueSetWithValueRef(r_value, value.take());
        return;
    }
    RyChunkSpan span;
    // Text levels need a string, even when a byte level comes after them. A byte level alone works
    // on the value's data, which spares a trip through text.
    if (HasTextLevels())
    {
        RyStringRef text;
        if (!context.ConvertToString(value, text))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        span.Reset(RyValueOf(text), RyStringGetLength(text));
    }
    else
    {
        RyDataRef data;
        if (!context.ConvertToData(value, data))
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        span.Reset(RyValueOf(data), RyDataGetLength(data));
    }
    if (!NarrowTextForFetch(context, span)) return;
    RyValueRef result = nullptr;
    // The innermost level decides the kind of result. 'byte 1 of word 2' is narrowed as text first
    // and still comes back as data.
    if (HasByteLevel())
    {
        RyDataRef data = nullptr;
        RyChunkCopySpanData(context, span, data);
        result = RyValueOf(data);
    }
    else
    {
        RyStringRef text = nullptr;
        RyChunkCopySpanText(context, span, text);
        result = RyValueOf(text);
    }
    // A copy can fail without throwing, so a null result sets the error status too. The copy has
    // not been handed over yet and is released here.
    if (context.HasError() || result == nullptr)
    {
        RyValueRelease(result);
        context.SetStatus(kRyExecStatusError);
        return;
    }
    RyExecValueSetWithValueRef(r_value, result);
}

bool RyChunk::NarrowText(RyExecContext &context, bool pad_for_put, bool include_delimiter,
                         RyChunkSpan &x_span)
{
    bool inner_follows = false;
    for (uint32_t type : kTextOrder)
    {
        RyChunkLevel *level = TextLevel(type);
        if (level == nullptr) continue;
        if (type <= kRyChunkTrueWord) inner_follows = HasTextLevelBelow(type);
        // An ordinal's position is in its kind, so there is no expression to evaluate.
        if (RyChunkLevelKindClass(level->kind) == kRyChunkKindOrdinal)
        {
            if (type == kRyChunkByte)
                RyChunkNarrowBytesByOrdinal(context, level->kind, x_span);
            else
                RyChunkNarrowByOrdinal(context, type, level->kind, pad_for_put, include_delimiter,
                                       inner_follows, x_span);
        }
        else
        {
            int32_t first, last;
            if (!context.EvalExprAsInt(level->start, kRyExecErrorRangeStart, first)) return false;
            // A single position is a range of one: 'word 3' gives 3 to 3, while 'word 2 to 4'
            // gives 2 to 4. The end expression is evaluated only for a real range.
            last = first;
            if (level->kind == kRyChunkKindRange &&
                !context.EvalExprAsInt(level->end, kRyExecErrorRangeEnd, last))
                return false;
            if (type == kRyChunkByte)
            {
                // The byte version reports failure through its return value, which is turned into
                // a status here so that the shared check below sees it.
                if (!RyChunkNarrowBytesByRange(context, first, last, x_span))
                    context.SetStatus(kRyExecStatusError);
            }
            else
                RyChunkNarrowByRange(context, type, first, last, pad_for_put, include_delimiter,
                                     inner_follows, x_span);
        }
        // Stops at the first level that fails, since the next one would be measured in a span that
        // was not settled.
        if (context.HasError()) return false;
    }
    return true;
}

// The reading counterpart of NarrowText. The order is the same, but there is no padding and no
// delimiter to choose, as nothing will be written back.
bool RyChunk::NarrowTextForFetch(RyExecContext &context, RyChunkSpan &x_span)
{
    for (uint32_t type : kTextOrder)
    {
        RyChunkLevel *level = TextLevel(type);
        if (level != nullptr && !context.NarrowChunkLevel(*level, x_span)) return false;
    }
    return true;
}

bool RyChunk::GetVariableSpan(RyExecContext &context, bool include_delimiter, bool pad_for_put,
                              RyChunkSpan &r_span)
{
    // The container is read as data when there is a byte level and as text otherwise, so that the
    // offsets in the span count the right units.
    RyExecEngine::EvalChunkContainerText(context, m_variable, HasByteLevel(), r_span);
    if (context.HasError()) return false;
    return NarrowText(context, pad_for_put, include_delimiter, r_span);
}

bool RyChunk::SetText(RyExecContext &context, uint32_t preposition, RyStringRef text, bool as_data)
{
    RyExecValue value;
    // SetExecValue uses up the value it is given, so it gets a reference of its own and the caller
    // keeps the one it had.
    value.value = RyValueRetain(RyValueOf(text));
    value.type = kRyExecValueTypeStringRef;
    return SetExecValue(context, preposition, value, as_data);
}

// Takes over x_value: every path either releases it or passes it to a call that deals with it, so
// the caller must not use it again. The target is tried as a variable, then as a bare url, then as
// an object, and the result is false whenever the statement should stop.
bool RyChunk::SetExecValue(RyExecContext &context, uint32_t preposition, RyExecValue &x_value,
                           bool as_data)
{
    if (m_element != nullptr)
    {
        RyExecValueRelease(x_value);
        context.Throw(kRyExecErrorBadPut);
        return false;
    }
    if (m_variable != nullptr)
    {
        // A null span stands for the whole variable, so the value can be stored without first
        // being turned into text.
        if (HasNoTextLevels())
        {
            RyExecEngine::ExecPutExecValueIntoVariableChunk(context, x_value, preposition,
                                                            m_variable, nullptr);
            return Done(context);
        }
        // Bytes inside text levels would address the data of one part of the text, which
        // cannot be written back into the whole value.
        if (HasByteLevel() && HasTextLevels())
        {
            RyExecValueRelease(x_value);
            context.Throw(kRyExecErrorBadPut);
            return false;
        }
        RyChunkSpan span;
        // Padding is asked for because this is a put, and the delimiter is left out of the span.
        if (!GetVariableSpan(context, false, true, span))
        {
            RyExecValueRelease(x_value);
            return false;
        }
        RyExecEngine::ExecPutExecValueIntoVariableChunk(context, x_value, preposition, m_variable,
                                                        &span);
        return Done(context);
    }
    // PutIntoUrl takes x_value over, so nothing is released here.
    if (m_url != nullptr && HasNoObjectLevels()) return PutIntoUrl(context, preposition, x_value);
    RyObjectPart object;
    uint32_t chunk_type = 0;
    RyChunkSpan span;
    if (!GetObjectAndSpan(context, false, true, object, chunk_type, span))
    {
        RyExecValueRelease(x_value);
        return false;
    }
    uint32_t type = object.object->GetType();
    // Fields take text and data, buttons take only text, and other objects take neither. The error
    // follows the kind of put, not the kind of object.
    if ((as_data && type != kRyChunkField) || (type != kRyChunkField && type != kRyChunkButton))
    {
        // Images and clips take puts once those controls exist.
        RyExecValueRelease(x_value);
        context.Throw(as_data ? kRyExecErrorPutData : kRyExecErrorBadPut);
        return false;
    }
    RyObjectTextChunk chunk;
    chunk.object = object.object;
    chunk.part_id = object.part_id;
    // A chunk is described only when part of the text was named and the span holds a string.
    // Otherwise the put applies to the object's whole text.
    if (chunk_type != 0 && span.value != nullptr &&
        RyValueGetTypeCode(span.value) == kRyValueTypeCodeString)
    {
        chunk.has_chunk = true;
        chunk.text = RyValueAs<RyString>(span.value);
        RyRange range = span.GetRange();
        chunk.start = range.offset;
        // The end lies just past the last character: an offset of 4 with a length of 3 gives 4 to
        // 7.
        chunk.end = range.offset + range.length;
        chunk.added = span.inserted;
    }
    if (as_data)
    {
        // "put unicode": the value's bytes are the field's new text as UTF-16.
        RyOwned<RyData> data;
        if (!ConvertPutData(context, x_value, data)) return false;
        RyExecInterface::PutUnicodeIntoFieldText(context, data, preposition, chunk);
        return Done(context);
    }
    // A button takes the value in the form it has, while a field is given a string, so only the
    // field path converts it first.
    if (type != kRyChunkField)
    {
        RyExecInterface::PutValueIntoObjectText(context, x_value, preposition, chunk);
        return Done(context);
    }
    RyOwned<RyString> text;
    if (!ConvertPutValue(context, x_value, text)) return false;
    RyExecInterface::PutIntoFieldText(context, text, preposition, chunk);
    return Done(context);
}

bool RyChunk::PutIntoUrl(RyExecContext &context, uint32_t preposition, RyExecValue &x_value)
{
    RyOwned<RyValue> value;
    // The value moves into an owned one before anything else can fail, so the early returns below
    // have nothing to release.
    context.ConvertExecValueToValue(x_value.type, x_value, value.out());
    if (context.HasError()) return false;
    // As in a variable: bytes inside text levels cannot be written back into the whole text.
    if (HasByteLevel() && HasTextLevels())
    {
        context.Throw(kRyExecErrorBadPut);
        return false;
    }
    RyOwned<RyString> address;
    if (!context.EvalExprAsString(m_url->start, kRyExecErrorUrlValue, address.out())) return false;
    if (HasNoTextLevels())
    {
        // A null span again means the whole contents, which then need not be fetched by this
        // method.
        RyExecNetwork::ExecPutIntoUrlChunk(context, value, preposition, address, nullptr);
        return Done(context);
    }
    RyChunkSpan span;
    // To replace a piece, the contents are fetched first and narrowed in memory. The put then
    // receives the span along with the address, so the address expression is evaluated just once.
    RyExecNetwork::EvalUrlIntoSpan(context, address, HasByteLevel(), span);
    if (context.HasError() || !NarrowText(context, true, false, span)) return false;
    RyExecNetwork::ExecPutIntoUrlChunk(context, value, preposition, address, &span);
    return Done(context);
}

// A failure while unpacking the value keeps the error it raised. Only a value that cannot become
// data gets the error thrown here.
bool RyChunk::ConvertPutData(RyExecContext &context, RyExecValue &x_value, RyOwned<RyData> &r_data)
{
    RyOwned<RyValue> value;
    context.ConvertExecValueToValue(x_value.type, x_value, value.out());
    if (context.HasError()) return false;
    if (context.ConvertToData(value, r_data.out())) return true;
    context.Throw(kRyExecErrorPutData);
    return false;
}

// Works like ConvertPutData, but for text and with the matching error.
bool RyChunk::ConvertPutValue(RyExecContext &context, RyExecValue &x_value,
                              RyOwned<RyString> &r_text)
{
    RyOwned<RyValue> value;
    context.ConvertExecValueToValue(x_value.type, x_value, value.out());
    if (context.HasError()) return false;
    if (context.ConvertToString(value, r_text.out())) return true;
    context.Throw(kRyExecErrorPutText);
    return false;
}

// Counts pieces of this chunk's own value, or objects inside the object it names. r_count is
// written only on success, so callers have to check the context before using it.
void RyChunk::CountChunks(RyExecContext &context, uint32_t type, uint32_t option, uint32_t &r_count)
{
    // The text levels are tested as a range of codes, so their numbering must stay together. This
    // evaluates the chunk itself, so its own text levels apply before anything is counted.
    if (type >= kRyChunkLine && type <= kRyChunkCodeunit)
    {
        RyOwned<RyString> text;
        if (context.EvalExprAsString(this, kRyExecErrorCount, text.out()))
            r_count = context.CountChunks(type, text);
        return;
    }
    if (type == kRyChunkElement)
    {
        RyOwned<RyValue> value;
        if (!context.EvalExprAsValue(this, kRyExecErrorCount, value.out())) return;
        // A value that is not an array has no elements, which gives 0 rather than an error.
        r_count = RyValueGetTypeCode(value) == kRyValueTypeCodeArray
                      ? RyArrayGetCount(RyValueAs<RyArray>(value.get()))
                      : 0;
        return;
    }
    if (type == kRyChunkByte)
    {
        // Bytes are counted in the value's data, not in its characters.
        RyOwned<RyData> data;
        if (context.EvalExprAsData(this, kRyExecErrorCount, data.out()))
            r_count = RyDataGetLength(data);
        return;
    }
    RyObjectPart object;
    EvalObjectReference(context, object, true);
    if (context.HasError()) return;
    // The chunk named no object and raised no error, as in 'the number of cards' on its own, so
    // the default stack is counted. A chunk that did name a stack gets the error status instead of
    // quietly counting in another one.
    if (object.object == nullptr)
    {
        if (m_stack != nullptr)
        {
            context.SetStatus(kRyExecStatusError);
            return;
        }
        object.object = RyLookupDefaultStack();
        if (object.object == nullptr)
        {
            context.Throw(kRyExecErrorNoStack);
            return;
        }
    }
    // Marked is not a kind of object: it counts cards and passes the flag that limits them to the
    // marked ones.
    bool marked = type == kRyChunkMarked;
    r_count = RyLookupCountObjects(object.object, marked ? kRyChunkCard : type, option, marked);
}

// Used for both reading and writing. With one name, that name is the property and the object's
// current set is used. With two, the first is the set and the second the property.
bool RyChunk::SetOrGetCustomProperty(RyExecContext &context, RyNameRef first, RyNameRef second,
                                     bool get, RyValueRef &x_value)
{
    // These errors belong to the chunk, so they carry its own position.
    auto fail = [this, &context](uint16_t code)
    {
        RyExecErrors->Add(code, GetLine(), GetColumn());
        context.SetStatus(kRyExecStatusError);
        return false;
    };
    RyObjectPart object;
    EvalObjectReference(context, object, true);
    if (context.HasError()) return false;
    if (object.object == nullptr) return fail(kRyExecErrorChunkObject);
    // Checked after the object is resolved, because a reference held in a variable can bring text
    // levels with it.
    if (IsTextChunk()) return fail(kRyExecErrorCustomPropertyOfText);
    RyNameRef set =
        second != nullptr ? first : object.object->GetCustomPropertySets().GetCurrentName();
    RyNameRef property = second != nullptr ? second : first;
    // The object keeps one key per custom property, so one element level names it.
    RyOwned<RyName> key;
    // Without an element level the key stays null, and the call then concerns the property as a
    // whole.
    if (m_element != nullptr)
    {
        if (m_element->next != nullptr)
        {
            context.Throw(kRyExecErrorNoText);
            return false;
        }
        if (!context.EvalExprAsName(m_element->start, kRyExecErrorCount, key.out())) return false;
    }
    if (get)
    {
        // The new value is fetched into a local first, so x_value still holds its old value if the
        // fetch fails. Only after success is the old one released and replaced.
        RyValueRef value = nullptr;
        if (!object.object->GetCustomProperty(context, set, property, key, value)) return false;
        RyValueRelease(x_value);
        x_value = value;
        return true;
    }
    return object.object->SetCustomProperty(context, set, property, key, x_value);
}
