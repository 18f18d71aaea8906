// Start-up makes the names in table order; a failure undoes the rows already made so that
// start-up stops with every variable null rather than with some of them missing.
#include "objects/engine/predefined_names.h"

#include "objects/engine/predefined_names_internal.h"

bool RyPredefinedNamesCreate(const RyPredefinedNameRow *rows, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        RyNameRef name;
        if (!RyNameCreateWithNativeChars(rows[i].text, rows[i].length, name))
        {
            RyPredefinedNamesRelease(rows, i);
            return false;
        }
        RyValueRelease(*rows[i].variable);
        *rows[i].variable = name;
    }
    return true;
}

void RyPredefinedNamesRelease(const RyPredefinedNameRow *rows, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        RyValueRelease(*rows[i].variable);
        *rows[i].variable = nullptr;
    }
}

bool RyPredefinedNamesInitialize()
{
    return RyPredefinedNamesCreate(kRyPredefinedNameRows, kRyPredefinedNameRowCount);
}

void RyPredefinedNamesFinalize()
{
    RyPredefinedNamesRelease(kRyPredefinedNameRows, kRyPredefinedNameRowCount);
}
