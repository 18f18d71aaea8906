// Which system cursor stands in for each engine cursor number.
#include "platform/interface/cursor.h"

uint32_t RySystemCursorForNumber(uint32_t number)
{
    switch (number)
    {
    case 6:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
        return kRySystemCursorWait;
    case 7:
    case 13:
        return kRySystemCursorCross;
    case 9:
        return kRySystemCursorIBeam;
    case 15:
        return kRySystemCursorHelp;
    case 27:
    case 28:
        return kRySystemCursorSize;
    default:
        // Numbers 1 to 5, 8, 10 to 12 and 24 to 26 have no case above and show the arrow. 0 and
        // anything from 29 up give 0, no cursor.
        return number == 0 || number >= kRyEngineCursorCount ? 0 : uint32_t(kRySystemCursorArrow);
    }
}
