// The normalisation forms of a text, chosen by name.
#include "exec/text/strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"

namespace
{

// Looks the form's name up in a table and calls the normalising function beside it, which writes
// the result; a name that is not in the table throws 838.
constexpr uint16_t kExecErrorNormalForm = 838;

using NormalForm = bool (*)(RyStringRef, RyStringRef &);

struct FormRow
{
    const char *name;
    NormalForm copy;
};

constexpr FormRow kForms[] = {
    {"NFC", RyStringNormalizedCopyNFC},
    {"NFD", RyStringNormalizedCopyNFD},
    {"NFKC", RyStringNormalizedCopyNFKC},
    {"NFKD", RyStringNormalizedCopyNFKD},
};

} // namespace

void RyExecStrings::EvalNormalizeText(RyExecContext &context, RyStringRef text, RyStringRef form,
                                      RyStringRef &r_result)
{
    // The first matching row settles the call, even when its copy fails and sets the error status.
    // The Throw below is thus reached only for an unknown name, never on top of a failed copy.
    for (const FormRow &row : kForms)
    {
        if (!RyStringIsEqualToCString(form, row.name, kRyStringOptionFolded)) continue;
        if (!row.copy(text, r_result))
        {
            RyErrorReset();
            context.SetStatus(kRyExecStatusError);
        }
        return;
    }
    context.Throw(kExecErrorNormalForm);
}
