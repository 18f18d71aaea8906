// The accessors of the stack's own property rows (stack/core/properties*.cpp): each unpacks
// the target and reads or changes the stack, recording the execution error of a value the
// stack refuses.
#pragma once

#include <cstdint>

#include "script/property_table.h"

// Declared only, since the signatures below use them by reference; a source file that works on a
// stack includes the full headers.
class RyExecContext;
class RyStack;

// A stateless set of static functions, whose shared shape lets a property row hold them as plain
// function pointers. A getter writes its result through r_value and a setter reads through value.
// Both are untyped, so the row's value type must match the type each accessor casts to.
struct RyStackPropertyAccessors
{
    using Context = RyExecContext;
    using Target = RyPropertyTarget;

    // The window (properties_window.cpp).
    static void GetStyle(Context &context, const Target &target, void *r_value);
    // Takes 1, 3, 4, 5 or 6; any other number is stored like 1. An open stack gets its window
    // rebuilt.
    static void SetStyle(Context &context, const Target &target, const void *value);
    // On an open stack this also moves between the editable and top-level modes and ends
    // background editing.
    static void SetCantModify(Context &context, const Target &target, const void *value);
    // The string is handed over retained, the empty string when there is no title.
    static void GetLabel(Context &context, const Target &target, void *r_value);
    static void SetLabel(Context &context, const Target &target, const void *value);
    // The same title as the label, as UTF-16 data. The setter decodes and then goes through
    // SetLabel, so both properties change one value.
    static void GetUnicodeLabel(Context &context, const Target &target, void *r_value);
    static void SetUnicodeLabel(Context &context, const Target &target, const void *value);
    // A decoration bit; Inverted reads and writes the opposite, Writes false keeps the bit.
    template <uint16_t Bit, bool Inverted, bool Writes>
    static void GetDecoration(Context &, const Target &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = DecorationOf(target, Bit, Inverted);
    }
    // Writes matters only here, but the getter takes it too, so that one set of arguments names
    // both accessors of a row.
    template <uint16_t Bit, bool Inverted, bool Writes>
    static void SetDecoration(Context &, const Target &target, const void *value)
    {
        // The comparison flips the value when Inverted is true: false != true gives on, which sets
        // the bit, and true clears it. With Writes false the bit passed is 0, so no bit changes,
        // though the decorations still become explicit.
        ChangeDecoration(target, Writes ? Bit : 0, *static_cast<const bool *>(value) != Inverted);
    }
    // The templates pass their arguments to ordinary functions, so the logic stands once in the
    // source file and this header needs no full stack type.
    static bool DecorationOf(const Target &target, uint16_t bit, bool inverted);
    static void ChangeDecoration(const Target &target, uint16_t bit, bool on);
    static void GetDecorations(Context &context, const Target &target, void *r_value);
    // Takes the explicit flag and the bits together, so unlike SetDecoration it can also return
    // the stack to following its mode.
    static void SetDecorations(Context &context, const Target &target, const void *value);
    static void SetResizable(Context &context, const Target &target, const void *value);
    // Which: 0 minimum width, 1 minimum height, 2 maximum width, 3 maximum height.
    template <uint32_t Which> static void GetLimit(Context &, const Target &target, void *r_value)
    {
        *static_cast<uint16_t *>(r_value) = LimitOf(target, Which);
    }
    // Which has to be 0 to 3: it becomes an index into an array of four with no check.
    template <uint32_t Which>
    static void SetLimit(Context &, const Target &target, const void *value)
    {
        ChangeLimit(target, Which, *static_cast<const uint16_t *>(value));
    }
    static uint16_t LimitOf(const Target &target, uint32_t which);
    // May move a second limit as well, since a minimum is kept from exceeding the maximum of the
    // same direction.
    static void ChangeLimit(const Target &target, uint32_t which, uint16_t value);
    static void GetIconic(Context &context, const Target &target, void *r_value);
    static void SetIconic(Context &context, const Target &target, const void *value);
    static void GetIcon(Context &context, const Target &target, void *r_value);
    // Has no effect on a closed stack, and reports no error for it.
    static void SetIcon(Context &context, const Target &target, const void *value);
    static void GetWindowShape(Context &context, const Target &target, void *r_value);
    // A shape other than 0 makes the decorations explicit and drops the frame; 0 lets them follow
    // the mode again.
    static void SetWindowShape(Context &context, const Target &target, const void *value);
    // Answers with the number of a display, counted from 1: the one with most of the stack, else
    // the nearest.
    static void GetScreen(Context &context, const Target &target, void *r_value);
    static void GetEditBackground(Context &context, const Target &target, void *r_value);
    // Fails on a closed stack, unlike the other window setters, which store the value or ignore
    // it.
    static void SetEditBackground(Context &context, const Target &target, const void *value);
    static void GetMode(Context &context, const Target &target, void *r_value);
    // 0 when the stack has no window.
    static void GetWindowId(Context &context, const Target &target, void *r_value);
    static void GetIgnoreMouseEvents(Context &context, const Target &target, void *r_value);
    static void SetIgnoreMouseEvents(Context &context, const Target &target, const void *value);
    static void GetScroll(Context &context, const Target &target, void *r_value);
    static void GetMenubar(Context &context, const Target &target, void *r_value);
    // Compared without regard to case, so a change of case alone is not stored.
    static void SetMenubar(Context &context, const Target &target, const void *value);
    static void GetEditMenus(Context &context, const Target &target, void *r_value);
    static void SetEditMenus(Context &context, const Target &target, const void *value);
    static void GetLockScreen(Context &context, const Target &target, void *r_value);
    // Counts locks and does not store a value, so setting true twice needs false twice. The target
    // plays no part.
    static void SetLockScreen(Context &context, const Target &target, const void *value);
    static void GetModifiedMark(Context &context, const Target &target, void *r_value);
    // Flips one bit of the stack and redraws nothing.
    static void SetModifiedMark(Context &context, const Target &target, const void *value);
    // The object's visibility, then the window shown or hidden; the object's blend level,
    // then the window's opacity at the next update.
    static void SetVisible(Context &context, const Target &target, const void *value);
    // Both run the object's own setter first and leave the window alone if it reports an error.
    static void SetBlendLevel(Context &context, const Target &target, const void *value);
    static void GetDeferUpdates(Context &context, const Target &target, void *r_value);
    // True only when updates are deferred and the stack has a tile cache to defer them with.
    static void GetEffectiveDeferUpdates(Context &context, const Target &target, void *r_value);
    static void SetDeferUpdates(Context &context, const Target &target, const void *value);

    // What the stack is and holds (properties_identity.cpp).
    static void GetNumber(Context &context, const Target &target, void *r_value);
    static void GetFileName(Context &context, const Target &target, void *r_value);
    static void GetEffectiveFileName(Context &context, const Target &target, void *r_value);
    static void SetFileName(Context &context, const Target &target, const void *value);
    static void GetMainStack(Context &context, const Target &target, void *r_value);
    static void SetMainStack(Context &context, const Target &target, const void *value);
    static void GetSubstacks(Context &context, const Target &target, void *r_value);
    static void SetSubstacks(Context &context, const Target &target, const void *value);
    // Of the stack's top-level groups: Shared false the backgrounds, true the shared ones.
    template <bool Shared, bool Names>
    static void GetGroups(Context &context, const Target &target, void *r_value)
    {
        // Both template flags become run-time arguments, so one function serves all four rows. The
        // context goes along too, which the decoration and limit helpers do without.
        ListGroups(context, target, Shared, Names, r_value);
    }
    static void ListGroups(Context &context, const Target &target, bool shared, bool names,
                           void *r_value);
    static void GetCardIds(Context &context, const Target &target, void *r_value);
    static void GetCardNames(Context &context, const Target &target, void *r_value);
    static void GetStackFiles(Context &context, const Target &target, void *r_value);
    static void SetStackFiles(Context &context, const Target &target, const void *value);
    static void GetShowInvisibles(Context &context, const Target &target, void *r_value);
    static void SetShowInvisibles(Context &context, const Target &target, const void *value);
    static void GetEffectiveShowInvisibles(Context &context, const Target &target, void *r_value);
    static void GetMinStackFileVersion(Context &context, const Target &target, void *r_value);
    static void GetScriptOnly(Context &context, const Target &target, void *r_value);
    static void SetScriptOnly(Context &context, const Target &target, const void *value);
    static void GetCurrentCard(Context &context, const Target &target, void *r_value);
    static void SetCurrentCard(Context &context, const Target &target, const void *value);
    // The stack's own id is the counter of the ids it gives out: it only rises (557 below it).
    static void SetId(Context &context, const Target &target, const void *value);
    // The recent cards of this stack, newest first: NameKind 0 long ids, 1 short names.
    template <uint32_t NameKind>
    static void GetRecentCards(Context &context, const Target &target, void *r_value)
    {
        // Only the kind of name differs between the rows; it is passed on unchecked.
        RecentCardsOf(context, target, NameKind, r_value);
    }
    static void RecentCardsOf(Context &context, const Target &target, uint32_t kind, void *r_value);
    // A full path, or empty; a path that cannot be resolved is 882.
    static void GetDocumentFileName(Context &context, const Target &target, void *r_value);
    static void SetDocumentFileName(Context &context, const Target &target, const void *value);
    // The link colours, 0 link, 1 hilited, 2 visited; the effective form falls back on the
    // engine's.
    template <uint32_t Which, bool Effective>
    static void GetLinkColor(Context &context, const Target &target, void *r_value)
    {
        LinkColorOf(context, target, Which, Effective, r_value);
    }
    // There is no Effective here: the fallback exists for reading alone.
    template <uint32_t Which>
    static void SetLinkColor(Context &context, const Target &target, const void *value)
    {
        // The value goes on still packed, where SetLimit unpacks it first, so ChangeLinkColor has
        // to know the row's value type.
        ChangeLinkColor(context, target, Which, value);
    }
    static void LinkColorOf(Context &context, const Target &target, uint32_t which, bool effective,
                            void *r_value);
    static void ChangeLinkColor(Context &context, const Target &target, uint32_t which,
                                const void *value);
    static void GetUnderlineLinks(Context &context, const Target &target, void *r_value);
    static void GetEffectiveUnderlineLinks(Context &context, const Target &target, void *r_value);
    static void SetUnderlineLinks(Context &context, const Target &target, const void *value);
    // A persistent flag read and changed as it is, nothing else following.
    template <uint32_t Bit> static void GetFlag(Context &, const Target &target, void *r_value)
    {
        *static_cast<bool *>(r_value) = FlagOf(target, Bit);
    }
    template <uint32_t Bit> static void SetFlag(Context &, const Target &target, const void *value)
    {
        // This is the struct's own ChangeFlag, which takes the target and returns nothing; the
        // stack's method of that name reports whether the flag changed.
        ChangeFlag(target, Bit, *static_cast<const bool *>(value));
    }
    static bool FlagOf(const Target &target, uint32_t bit);
    static void ChangeFlag(const Target &target, uint32_t bit, bool on);
    // The rows of fixed answers: an unsigned or boolean that never changes.
    template <uint32_t Value> static void GetFixed(Context &, const Target &, void *r_value)
    {
        *static_cast<uint32_t *>(r_value) = Value;
    }
    // A signed twin of GetFixed, for rows whose fixed answer may be negative.
    template <int32_t Value> static void GetFixedInt(Context &, const Target &, void *r_value)
    {
        *static_cast<int32_t *>(r_value) = Value;
    }
    // GetFixed writes four bytes, too many for a row whose value is a bool, so a fixed true has a
    // getter of its own.
    static void GetTrue(Context &context, const Target &target, void *r_value);
    static void SetIgnored(Context &context, const Target &target, const void *value);
};
