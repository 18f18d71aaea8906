/*
 * Refuses every import by returning false, leaving the caller's stack reference unset.
 */
#include "objects/hypercard_import.h"

bool RyHyperCardImport(RyStringRef, RyIOHandle *, RyStack *&)
{
    return false;
}
