// Fuzz entry of the engine-wide interface settings: the first byte picks a setting, the rest is
// the text it is set to, through the property node as a script's "set" does. Whatever the
// text, the set ends in a value or an error; a value that was taken reads back as a text that,
// set again, reads back the same (the idle ticks aside); and the screen lock count stays in its
// range.
#include <cstring>
#include <memory>

#include "foundation/strings/string_compare.h"
#include "foundation/values/owned.h"
#include "script/exec_context.h"
#include "script/fuzz/script_fuzz_support.h"
#include "script/handler_list.h"
#include "stack/window/redraw.h"
#include "statements/chunks/property.h"
#include "statements/statements_install.h"

namespace
{

constexpr size_t kMaxInput = 4096;

constexpr const char *kWords[] = {
    "idleRate",
    "idleTicks",
    "blinkRate",
    "extendKey",
    "pointerFocus",
    "emacsKeyBindings",
    "raiseMenus",
    "activatePalettes",
    "raisePalettes",
    "raiseWindows",
    "hideBackdrop",
    "dontUseNS",
    "screenSharedMemory",
    "relayerGroupedControls",
    "showInvisibles",
    "lockMessages",
    "lockRecent",
    "lockErrorDialogs",
    "lockCursor",
    "lockMenus",
    "lockMoves",
    "lockScreen",
    "jpegQuality",
    "screenGamma",
    "paintCompression",
    "imageCacheLimit",
    "processType",
    "beepSound",
    "icon",
    "iconMenu",
    "statusIcon",
    "statusIconMenu",
    "statusIconToolTip",
    "defaultStack",
    "screenMouseLoc",
    "beepPitch",
    "cursor",
    "defaultCursor",
    "lookAndFeel",
};

// The property node of "the <word>", or null when it does not parse.
std::unique_ptr<RyProperty> Parse(RyObjectHandlerList &list, const char *word)
{
    std::string text = std::string("the ") + word;
    RyOwned<RyString> source;
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), source.out()))
        return nullptr;
    RyTokenScanner scanner;
    if (!scanner.InitWithObject(nullptr, &list, source)) return nullptr;
    RyExpression *root = nullptr;
    RyParseStatus status = scanner.ParseExpression(false, false, root);
    std::unique_ptr<RyExpression> owned(root);
    if (status != kRyParseStatusNormal) return nullptr;
    auto *property = dynamic_cast<RyProperty *>(owned.get());
    if (property == nullptr) return nullptr;
    owned.release();
    return std::unique_ptr<RyProperty>(property);
}

// Sets the text and reads the setting back; false when either failed.
bool SetAndGet(RyProperty &property, RyStringRef text, RyOwned<RyString> &r_read)
{
    RyExecContext context;
    RyExecValue value = RyExecValueEmpty();
    value.type = kRyExecValueTypeStringRef;
    value.value = RyValueRetain(RyValueOf(text));
    property.Set(context, value);
    if (context.HasError()) return false;
    return context.EvalExprAsString(&property, 1, r_read.out());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    RyStatementsInstall();
    return RyFuzzInitializeScript();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > kMaxInput) return 0;
    const char *word = kWords[data[0] % (sizeof(kWords) / sizeof(kWords[0]))];
    RyOwned<RyString> text;
    if (!RyFuzzTextFromBytes(data + 1, size - 1, text.out())) return 0;
    {
        RyObjectHandlerList list;
        std::unique_ptr<RyProperty> property = Parse(list, word);
        RY_FUZZ_CHECK(property != nullptr);
        RyOwned<RyString> first, second;
        if (SetAndGet(*property, text, first))
        {
            RY_FUZZ_CHECK(SetAndGet(*property, first, second));
            // Ticks are read from the millisecond rate they were turned into, rounding down
            // each way, so a second pass may read a tick less.
            if (std::strcmp(word, "idleTicks") != 0)
                RY_FUZZ_CHECK(RyStringIsEqualTo(first, second, kRyStringOptionExact));
        }
    }
    RY_FUZZ_CHECK(RyLockScreenCount <= 2);
    RyRedrawForceUnlockScreen();
    RyErrorReset();
    RyParseErrors->Clear();
    RyExecErrors->Clear();
    return 0;
}
