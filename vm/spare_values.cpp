// Spare result values: a builtin shim over plain C scalars writes its result into a new foreign
// value whenever the register has none it may change, which is every fresh local of a call. The
// values of such result types that the last register lets go of are kept here instead and
// handed out again, so that calls in a steady state allocate no values. Only types whose
// contents are plain bytes are admitted, so a kept value is indistinguishable from a new one.
#include "foundation/types/foreign_internal.h"
#include "vm/interpreter.h"

RyScriptSpareValues *RyScriptAdmitSpareValueType(RyTypeInfoRef type)
{
    RyScriptSpareValues *free_entry = nullptr;
    for (RyScriptSpareValues &entry : g_ry_script.spare_values)
    {
        if (entry.type == type) return &entry;
        if (entry.type == nullptr && free_entry == nullptr) free_entry = &entry;
    }
    if (free_entry == nullptr) return nullptr;
    // Held, so that no other type can take the same address while it is listed.
    free_entry->type = RyTypeInfoRef(RyValueRetain(RyValueOf(type)));
    free_entry->count = 0;
    return free_entry;
}

void RyScriptDiscardLastReference(RyValueRef value)
{
    if (RyValueTypeCodeOf(value) == kRyValueTypeCodeForeignValue &&
        (value->flags & kRyValueFlagUniqued) == 0)
    {
        RyTypeInfoRef type = static_cast<RyForeignValueRef>(value)->type;
        for (RyScriptSpareValues &entry : g_ry_script.spare_values)
            if (entry.type == type)
            {
                if (entry.count == kRyScriptSpareValueLimit) break;
                entry.values[entry.count++] = value;
                return;
            }
    }
    RyValueRelease(value);
}

void RyScriptReleaseSpareValues(void)
{
    for (RyScriptSpareValues &entry : g_ry_script.spare_values)
    {
        while (entry.count != 0)
            RyValueRelease(entry.values[--entry.count]);
        RyValueRelease(RyValueOf(entry.type));
        entry.type = nullptr;
    }
}
