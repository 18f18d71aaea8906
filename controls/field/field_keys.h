// The field's key-binding tables: a row per key with the action of each column, the column
// being (modifiers >> 1) & 3 (none, Control, Alt, both; Shift chooses none), a row of key 0
// ending the table. The default table, and the one taken while "emacskeybindings" is on.
#pragma once

#include <cstdint>

struct RyFieldKeyRow
{
    uint32_t key;
    uint8_t actions[4];
};

const RyFieldKeyRow *RyFieldKeyTable(bool emacs);
// The action of the first row of the key, 0 when the table has none.
uint8_t RyFieldKeyTableLookup(const RyFieldKeyRow *table, uint32_t key, uint32_t column);

// Key actions.
enum : uint32_t
{
    kRyKeyActionType = 0,
    kRyKeyActionDeleteBack = 1,
    kRyKeyActionDeleteWordBack = 3,
    kRyKeyActionDeleteForward = 4,
    kRyKeyActionDeleteWordForward = 5,
    kRyKeyActionHelp = 10,
    kRyKeyActionUndo = 11,
    kRyKeyActionCut = 12,
    kRyKeyActionNothing = 13,
    kRyKeyActionCopy = 14,
    kRyKeyActionPaste = 15,
    kRyKeyActionTab = 16,
    kRyKeyActionFocusFirst = 17,
    kRyKeyActionFocusLast = 18,
    kRyKeyActionFocusNext = 19,
    kRyKeyActionFocusPrevious = 20,
    kRyKeyActionReturn = 21,
    kRyKeyActionOpenLine = 22,
    kRyKeyActionLineUp = 33,
    kRyKeyActionLineDown = 34,
    kRyKeyActionPageUp = 35,
    kRyKeyActionPageDown = 36,
    kRyKeyActionLineStart = 37,
    kRyKeyActionLineEnd = 38,
    kRyKeyActionHome = 39,
    kRyKeyActionTextStart = 42,
    kRyKeyActionEnd = 43,
    kRyKeyActionTextEnd = 46,
    kRyKeyActionCenter = 47,
    kRyKeyActionScrollUp = 49,
    kRyKeyActionScrollDown = 50,
    kRyKeyActionScrollRight = 51,
    kRyKeyActionScrollLeft = 52,
    kRyKeyActionSelectAll = 58,
};
