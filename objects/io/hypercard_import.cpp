#include "objects/io/hypercard_import.h"

bool RyHyperCardImport(RyStringRef, RyIOHandle *, RyStack *&)
{
    return false;
}
