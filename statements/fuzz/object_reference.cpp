// Fuzz entry of object references read from text, as a script reads "the long id" it got back,
// user input or fetched values: the UTF-8 bytes are held in a variable and resolved through
// the reparse of a chunk over the reference stacks. Whatever the input, the only errors are
// the chunk's and the lookups' own, and what it finds is one of the stacks' live objects,
// whose long id resolves to that same object again. An input accepted is one that names an
// object.
#include <algorithm>
#include <memory>
#include <vector>

#include "controls/register_kinds.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/fuzz/script_fuzz_support.h"
#include "script/handler_list.h"
#include "script/property_ids.h"
#include "script/variable_ref.h"
#include "stack/core/engine_lists.h"
#include "statements/chunks/chunk.h"
#include "statements/fuzz/reference_stacks.h"
#include "statements/statements_install.h"

namespace
{

// Names of 100,000 characters must fit; larger inputs add nothing.
constexpr size_t kMaxInput = 1 << 17;

// The chunk's and the lookups' errors: the parse of a level (62, 63, 69, 72) and the objects
// not found (87 to 94).
bool IsReferenceError(uint32_t code)
{
    return code == 62 || code == 63 || code == 69 || code == 72 || (code >= 87 && code <= 94);
}

// Each recorded error is one line "code,line,column[,hint]".
void CheckRecordedErrors()
{
    RyOwned<RyString> text;
    RY_FUZZ_CHECK(RyExecErrors->CopyText(text.out()));
    uint32_t length = RyStringGetLength(text);
    for (uint32_t at = 0; at < length;)
    {
        uint32_t code = 0;
        for (; at < length && RyStringGetCharAtIndex(text, at) >= u'0' &&
               RyStringGetCharAtIndex(text, at) <= u'9';
             at++)
            code = code * 10 + uint32_t(RyStringGetCharAtIndex(text, at) - u'0');
        RY_FUZZ_CHECK(IsReferenceError(code));
        while (at < length && RyStringGetCharAtIndex(text, at) != u'\n')
            at++;
        at++;
    }
}

struct Fixture
{
    RyReferenceStacks stacks;
    RyObjectHandlerList list;
    RyVariableRef *reference = nullptr;
    RyOwned<RyName> name;
};

Fixture *g_fixture = nullptr;

// The object the text names, through the reparse of a chunk over the variable holding it.
RyObjectPart Resolve(RyStringRef text)
{
    RY_FUZZ_CHECK(g_fixture->reference->GetFixedVariable()->SetValue(RyValueOf(text)));
    RyTokenScanner scanner;
    RY_FUZZ_CHECK(scanner.InitWithObject(nullptr, &g_fixture->list, RySTR("tRef")));
    RyChunk chunk(false);
    RY_FUZZ_CHECK(chunk.Parse(scanner, false) == kRyParseStatusNormal);
    RyExecErrors->Clear();
    RyExecContext context;
    RyObjectPart found;
    chunk.EvalObjectReference(context, found, true);
    CheckRecordedErrors();
    RyErrorReset();
    return found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyStatementsInstall();
    RyControlsRegisterKinds();
    if (RyFuzzInitializeScript() != 0 || !RyDeletionPoolsInitialize() ||
        !RyPredefinedNamesInitialize() || !RyEngineListsCreate())
        return 1;
    RyDispatcher = new RyDispatch;
    g_fixture = new Fixture;
    g_fixture->stacks.Build(*RyDispatcher);
    RY_FUZZ_CHECK(RyNameCreateWithNativeChars("tRef", 4, g_fixture->name.out()));
    RY_FUZZ_CHECK(g_fixture->list.NewScriptLocal(g_fixture->name, nullptr, g_fixture->reference,
                                                 false) == kRyParseStatusNormal);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > kMaxInput) return 0;
    RyOwned<RyString> text;
    if (!RyFuzzTextFromBytes(data, size, text.out())) return 0;
    RyObjectPart found = Resolve(text);
    RyFuzzReport(found.object != nullptr);
    if (found.object == nullptr) return 0;
    std::vector<RyObject *> all = g_fixture->stacks.All();
    RY_FUZZ_CHECK(std::find(all.begin(), all.end(), found.object) != all.end());
    // The clip playing from no stack has no long id that names it.
    if (found.object == g_fixture->stacks.beep) return 0;
    RyOwned<RyString> long_id;
    RY_FUZZ_CHECK(
        found.object->FormatNameProperty(kRyPropertyLongId, found.part_id, long_id.out()));
    RY_FUZZ_CHECK(Resolve(long_id).object == found.object);
    return 0;
}
