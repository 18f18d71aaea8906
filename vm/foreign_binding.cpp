// Foreign handler bindings: the grammar of binding strings, the binding states, the module's
// cache of foreign libraries and the policy that decides which libraries and executable symbols
// a binding may reach (everything in the product; less under fuzzing).
#include <string>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/strings.h"
#include "foundation/system/bridge_java.h"
// The prepared libffi call interface of a handler type, which no public header may name.
#include "foundation/types/handler_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "vm/interpreter.h"
#include "vm/shaped_shim_call.h"

namespace
{

// Consulted in GetLibrary after the cache, so turning it off stops new named libraries from
// loading but leaves those a module already holds usable.
bool s_libraries_allowed = true;
// Null means that every executable symbol is allowed. When set, it is asked before each lookup in
// RyScriptLookupTrustedSymbol.
bool (*s_symbol_allowed)(RyStringRef name, RyScriptSymbolUse use) = nullptr;

// Copies the string into a buffer of UTF-16 units that the parsers can cut up freely without
// touching the original.
std::u16string Units(RyStringRef string)
{
    std::u16string units(RyStringGetLength(string), u'\0');
    RyStringGetChars(string, {0, uint32_t(units.size())}, units.data());
    return units;
}

// The new string belongs to the caller. The parsers store it in a binding, which
// RyScriptForeignBindingRelease later empties.
bool MakeString(const std::u16string &units, RyStringRef &r_string)
{
    return RyStringCreateWithChars(units.data(), uint32_t(units.size()), r_string);
}

// Folds only A to Z, and only in the first argument, so the word passed in must already be lower
// case.
bool EqualsCaseless(const std::u16string &units, const char *word)
{
    size_t i = 0;
    for (; word[i] != '\0'; i++)
    {
        if (i >= units.size()) return false;
        char16_t unit = units[i];
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
        if (unit != char16_t(word[i])) return false;
    }
    // The word has run out, so the units must have run out too: "cdeclx" against "cdecl" stops at
    // i = 5 with a size of 6 and does not match.
    return i == units.size();
}

// Callers return this result as their own failure, which lets a parser throw and leave in one
// statement.
bool ThrowReason(const char *reason)
{
    return RyErrorThrowGeneric(RySTR(reason));
}

const char *const kConventions[] = {"default",  "sysv",  "stdcall", "thiscall",
                                    "fastcall", "cdecl", "pascal",  "register"};

// ParseC uses this only to accept or refuse the word. The convention is not written into the
// binding, and Bind asks for the default ABI.
bool IsConvention(const std::u16string &word)
{
    for (const char *name : kConventions)
        if (EqualsCaseless(word, name)) return true;
    return false;
}

// The text after the first "?", which must be empty or "ui".
bool SplitThread(std::u16string &x_rest, bool &r_ui)
{
    // Cuts x_rest at the question mark, so "puts?ui" leaves "puts" and sets r_ui, while "puts?" is
    // the same as "puts".
    size_t question = x_rest.find(u'?');
    r_ui = false;
    if (question == std::u16string::npos) return true;
    std::u16string thread = x_rest.substr(question + 1);
    x_rest.resize(question);
    if (thread.empty()) return true;
    if (!EqualsCaseless(thread, "ui"))
        return ThrowReason("unknown thread affinity specified in binding string");
    r_ui = true;
    return true;
}

// [library>]
std::u16string SplitLibrary(std::u16string &x_rest)
{
    // "m>sin" gives the library "m" and leaves "sin". Without an arrow the text is untouched and
    // the library is empty, which Bind takes to mean the executable.
    size_t arrow = x_rest.find(u'>');
    if (arrow == std::u16string::npos) return u"";
    std::u16string library = x_rest.substr(0, arrow);
    x_rest.erase(0, arrow + 1);
    return library;
}

// Reads [library>]function[!convention][?ui]. For "m>sin!cdecl?ui" the library is "m", the
// function "sin", the convention "cdecl" and the thread flag is set.
bool ParseC(std::u16string rest, RyScriptForeignBinding &r_binding)
{
    std::u16string library = SplitLibrary(rest);
    std::u16string function;
    // The function is cut off at the "!" before the thread suffix is looked for, so the suffix has
    // to follow the convention. Written before the "!", it would stay part of the function name.
    size_t bang = rest.find(u'!');
    if (bang != std::u16string::npos)
    {
        function = rest.substr(0, bang);
        rest.erase(0, bang + 1);
    }
    bool ui;
    if (!SplitThread(rest, ui)) return false;
    // Without a "!" the function is taken only now, after SplitThread has removed any "?ui" from
    // the text.
    if (bang == std::u16string::npos)
        function = rest;
    else if (!rest.empty() && !IsConvention(rest))
        return ThrowReason("unknown calling convention");
    if (function.empty()) return ThrowReason("no function specified in binding string");
    r_binding.kind = kRyScriptBindingKindC;
    r_binding.ui_thread = ui;
    // If the second string cannot be made, the first stays in r_binding, and
    // RyScriptParseBindingString releases it.
    return MakeString(library, r_binding.library) && MakeString(function, r_binding.function);
}

// Reads [library>]class.[+|-]selector[?ui]. "Thing.+make" is the class method "make" of "Thing";
// with "-" or no sign it is an instance method.
bool ParseObjC(std::u16string rest, RyScriptForeignBinding &r_binding)
{
    std::u16string library = SplitLibrary(rest);
    bool ui;
    if (!SplitThread(rest, ui)) return false;
    size_t dot = rest.find(u'.');
    // Without a dot the whole text becomes the class name and the selector is empty, which is
    // refused below.
    std::u16string class_name = dot == std::u16string::npos ? rest : rest.substr(0, dot);
    std::u16string selector = dot == std::u16string::npos ? u"" : rest.substr(dot + 1);
    bool class_method = false;
    if (!selector.empty() && (selector[0] == u'+' || selector[0] == u'-'))
    {
        class_method = selector[0] == u'+';
        selector.erase(0, 1);
    }
    if (selector.empty()) return ThrowReason("no function specified in binding string");
    r_binding.kind = kRyScriptBindingKindObjC;
    r_binding.ui_thread = ui;
    r_binding.class_method = class_method;
    return MakeString(library, r_binding.library) && MakeString(class_name, r_binding.class_name) &&
           MakeString(selector, r_binding.function);
}

// Reads [class>]function[(arguments)returns][!call][?ui]. "Math>abs(I)I!static" gives the class
// "Math", the function "abs", arguments "I", returns "I" and call type 1.
bool ParseJava(std::u16string rest, RyScriptForeignBinding &r_binding)
{
    bool ui;
    if (!SplitThread(rest, ui)) return false;
    size_t arrow = rest.find(u'>');
    std::u16string class_name = arrow == std::u16string::npos ? u"" : rest.substr(0, arrow);
    if (arrow != std::u16string::npos) rest.erase(0, arrow + 1);
    std::u16string call_word;
    // The call word is everything after the "!", so it must come after the signature. Parentheses
    // placed behind it would become part of the word.
    size_t bang = rest.find(u'!');
    if (bang != std::u16string::npos)
    {
        call_word = rest.substr(bang + 1);
        rest.resize(bang);
    }
    std::u16string arguments, returns;
    size_t open = rest.find(u'(');
    size_t close = rest.find(u')');
    // For "f(I)V" the parentheses are at 1 and 3, so the arguments are the one unit at 2, the
    // return type starts at 4 and "f" remains.
    if (open != std::u16string::npos && close != std::u16string::npos && close > open)
    {
        arguments = rest.substr(open + 1, close - open - 1);
        returns = rest.substr(close + 1);
        rest.resize(open);
    }
    // Bind casts this number to RyJavaCallType, so the values below must stay in step with that
    // enumeration.
    uint32_t call_type;
    bool is_static = EqualsCaseless(call_word, "static");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. "get.count!static" becomes the function "count" with call type 7.
    if (rest.rfind(u"get.", 0) == 0)
    {
        rest.erase(0, 4);
        call_type = is_static ? 7 : 5;
    }
    else if (rest.rfind(u"set.", 0) == 0)
    {
        rest.erase(0, 4);
        call_type = is_static ? 8 : 6;
    }
    else if (rest == u"new")
        call_type = 3;
    else if (rest == u"interface")
        call_type = 4;
    else if (is_static)
        call_type = 1;
    else if (EqualsCaseless(call_word, "nonvirtual"))
        call_type = 2;
    else if (call_word.empty() || EqualsCaseless(call_word, "instance"))
        call_type = 0;
    else
        return ThrowReason("unknown calling convention");
    r_binding.kind = kRyScriptBindingKindJava;
    r_binding.ui_thread = ui;
    r_binding.java_call_type = call_type;
    return MakeString(class_name, r_binding.class_name) && MakeString(rest, r_binding.function) &&
           MakeString(arguments, r_binding.arguments) && MakeString(returns, r_binding.returns);
}

// Hands the caller a reference of its own, whether the library comes from the cache or was just
// loaded.
bool GetLibrary(RyScriptModule *module, RyStringRef name, RySLibraryRef &r_library)
{
    // An empty name goes straight to the loader: it is neither cached nor subject to the library
    // policy.
    if (RyStringIsEmpty(name)) return RyScriptLoadForeignLibrary(module, name, r_library);
    for (uint32_t i = 0; i < module->library_count; i++)
        if (RyStringIsEqualTo(module->libraries[i].name, name, kRyStringOptionExact))
        {
            r_library = RyValueRetain(module->libraries[i].library);
            return true;
        }
    // Fails without throwing. Bind clears any error from here and, when it has to report one,
    // throws its own reason.
    if (!s_libraries_allowed) return false;
    RySLibraryRef library;
    if (!RyScriptLoadForeignLibrary(module, name, library)) return false;
    // The resize works on local copies, so the module's pointer and count change only once there
    // is room for the new entry.
    void *block = module->libraries;
    size_t room = module->library_count;
    if (!RyMemoryResizeArray(room + 1, sizeof(RyScriptLibraryCacheEntry), block, room))
    {
        RyValueRelease(library);
        return false;
    }
    module->libraries = static_cast<RyScriptLibraryCacheEntry *>(block);
    // The cache takes its own references to the name and the library. The reference from loading
    // goes to the caller.
    module->libraries[module->library_count++] = {RyValueRetain(name), RyValueRetain(library)};
    r_library = library;
    return true;
}

// Binds; with try set, a binding that merely cannot be resolved answers true, not bound.
bool Bind(RyScriptModule *module, RyScriptForeignHandlerDefinition *handler, bool try_only,
          bool &r_bound)
{
    r_bound = false;
    // Binding happens once. Any kind other than unbound means that the call fields are already
    // filled in, which is why the branches below set the kind after the function.
    if (handler->binding_kind != kRyScriptBindingKindUnbound)
    {
        r_bound = true;
        return true;
    }
    uint32_t index;
    // The binding text is read as a shim index only when the module has a shim table; otherwise it
    // is parsed as an ordinary binding string.
    if (module->shim_table != nullptr && RyScriptParseShimIndex(handler->binding, index))
    {
        if (module->shim_table[index] == nullptr)
            return try_only || RyErrorCreateAndThrow(
                                   RyScriptErrorType(kRyScriptErrorForeignHandlerBinding), "module",
                                   RyValueOf(module->record.name), "handler",
                                   RyValueOf(RyScriptDefinitionName(
                                       module, reinterpret_cast<RyScriptDefinition *>(handler))),
                                   nullptr);
        // The plain, binary and shaped entries share one index. The last two are optional, and
        // null records that the handler has no such form.
        handler->function = reinterpret_cast<void *>(module->shim_table[index]);
        handler->binary_function =
            module->binary_shim_table != nullptr ? module->binary_shim_table[index] : nullptr;
        handler->shaped =
            module->shaped_shim_table != nullptr && module->shaped_shim_table[index].call != nullptr
                ? &module->shaped_shim_table[index]
                : nullptr;
        handler->binding_kind = kRyScriptBindingKindBuiltinShim;
        r_bound = true;
        return true;
    }
    if (RyStringIsEqualToCString(handler->binding, "<builtin>", kRyStringOptionExact))
        return try_only || ThrowReason("builtin binding has no function");
    RyScriptForeignBinding binding = {};
    // A malformed string is an error even when only trying. The parser has already released its
    // partial results, so nothing is left to free here.
    if (!RyScriptParseBindingString(handler->binding, binding)) return false;
    bool ok = true;
    switch (binding.kind)
    {
    case kRyScriptBindingKindC:
    {
        RyOwned<RyCustomValue> library;
        if (!GetLibrary(module, binding.library, library.out()))
        {
            // The loader's own error is dropped in both modes: trying reports only that the
            // handler is not bound, and binding replaces it with one fixed reason.
            if (try_only)
                RyErrorReset();
            else
            {
                RyErrorReset();
                ok = ThrowReason("unable to load foreign library");
            }
            break;
        }
        // The symbol policy covers the executable only. Symbols of a named library are governed by
        // whether that library could be loaded.
        void *function =
            RyStringIsEmpty(binding.library)
                ? RyScriptLookupTrustedSymbol(binding.function, kRyScriptSymbolUseHandler)
                : RySLibraryLookupSymbol(library, binding.function);
        if (function == nullptr)
        {
            ok = try_only || RyErrorCreateAndThrow(
                                 RyScriptErrorType(kRyScriptErrorForeignHandlerBinding), "module",
                                 RyValueOf(module->record.name), "handler",
                                 RyValueOf(RyScriptDefinitionName(
                                     module, reinterpret_cast<RyScriptDefinition *>(handler))),
                                 nullptr);
            break;
        }
        RyTypeInfoRef type = module->record.types[handler->type]->built;
        ffi_cif *call_interface = nullptr;
        // A variadic handler gets no prepared call interface, because its argument layouts differ
        // from call to call. Call::Invoke prepares one each time.
        if (!RyHandlerTypeInfoIsVariadic(type) &&
            !RyHandlerTypeInfoGetLayoutType(type, kRyHandlerAbiDefault, call_interface))
        {
            ok = false;
            break;
        }
        handler->function = function;
        handler->call_interface = call_interface;
        handler->ui_thread = binding.ui_thread;
        handler->binding_kind = kRyScriptBindingKindC;
        r_bound = true;
        break;
    }
    case kRyScriptBindingKindObjC:
        ok = try_only || ThrowReason("objc binding not supported on this platform");
        break;
    case kRyScriptBindingKindJava:
    {
        // The signature is checked and the bridge started, but no Java runtime exists here, so
        // the method is never found.
        RyTypeInfoRef type = module->record.types[handler->type]->built;
        auto call_type = RyJavaCallType(binding.java_call_type);
        // A signature that does not fit the handler type, or a bridge that does not start, is an
        // error in both modes.
        if (!RyJavaCheckSignature(type, binding.arguments, binding.returns, call_type) ||
            !RyJavaVMInitialize())
        {
            ok = false;
            break;
        }
        RyOwned<RyName> class_name;
        if (!RyNameCreate(binding.class_name, class_name.out()))
        {
            ok = false;
            break;
        }
        (void)RyJavaGetMethodId(class_name, binding.function, binding.arguments, binding.returns,
                                call_type);
        // Clears whatever the lookup left pending, so that trying ends without an error and
        // binding throws only the one below.
        RyErrorReset();
        ok = try_only ||
             RyErrorCreateAndThrow(RyScriptErrorType(kRyScriptErrorForeignHandlerBinding), "module",
                                   RyValueOf(module->record.name), "handler",
                                   RyValueOf(RyScriptDefinitionName(
                                       module, reinterpret_cast<RyScriptDefinition *>(handler))),
                                   nullptr);
        break;
    }
    // A language the parser does not know arrives here as an unbound kind and is an error in both
    // modes.
    default:
        ok = ThrowReason("unknown language");
        break;
    }
    // Every case leaves the switch by break to reach this release. The handler keeps no string of
    // the binding, only the function pointer and flags.
    RyScriptForeignBindingRelease(binding);
    return ok;
}

} // namespace

bool RyScriptParseBindingString(RyStringRef string, RyScriptForeignBinding &r_binding)
{
    r_binding = {};
    std::u16string units = Units(string);
    if (units == u"<builtin>")
    {
        r_binding.kind = kRyScriptBindingKindBuiltinShim;
        return true;
    }
    std::u16string language;
    std::u16string rest = units;
    size_t colon = units.find(u':');
    // A colon counts only with text after it. "c:puts" splits into "c" and "puts", while "puts"
    // has no language and is read as C.
    if (colon != std::u16string::npos && colon + 1 < units.size())
    {
        language = units.substr(0, colon);
        rest = units.substr(colon + 1);
    }
    bool ok;
    // The language is compared exactly, unlike the thread and convention words, which ignore case.
    if (language.empty() || language == u"c")
        ok = ParseC(rest, r_binding);
    else if (language == u"objc")
        ok = ParseObjC(rest, r_binding);
    else if (language == u"java")
        ok = ParseJava(rest, r_binding);
    else
    {
        // An unknown language is not a parse error. The caller gets success with an unbound kind
        // and decides what to do with it.
        r_binding.kind = kRyScriptBindingKindUnbound;
        return true;
    }
    // A parser may fail with some strings already made. Releasing them also clears the binding, so
    // callers have nothing to free after a failure.
    if (!ok) RyScriptForeignBindingRelease(r_binding);
    return ok;
}

void RyScriptForeignBindingRelease(RyScriptForeignBinding &x_binding)
{
    RyValueRelease(x_binding.library);
    RyValueRelease(x_binding.function);
    RyValueRelease(x_binding.class_name);
    RyValueRelease(x_binding.arguments);
    RyValueRelease(x_binding.returns);
    // Clearing the fields leaves no stale references behind, so the same binding can be filled
    // again.
    x_binding = {};
}

bool RyScriptBindForeignHandler(RyScriptModule *module, RyScriptForeignHandlerDefinition *handler)
{
    bool bound;
    return Bind(module, handler, false, bound) &&
           (bound || RyErrorIsPending() || ThrowReason("unable to bind foreign handler"));
}

bool RyScriptTryToBindForeignHandler(RyScriptModule *module,
                                     RyScriptForeignHandlerDefinition *handler, bool &r_bound)
{
    // True with r_bound false means that the library or symbol could not be found. False means an
    // error, such as a malformed binding string.
    return Bind(module, handler, true, r_bound);
}

void *RyScriptLookupTrustedSymbol(RyStringRef name, RyScriptSymbolUse use)
{
    // A refused symbol gives the same null as a missing one, so Bind reports both as a handler
    // that cannot be bound.
    if (s_symbol_allowed != nullptr && !s_symbol_allowed(name, use)) return nullptr;
    if (g_ry_script.executable == nullptr) return nullptr;
    return RySLibraryLookupSymbol(g_ry_script.executable, name);
}

void RyScriptSetForeignPolicy(bool libraries_allowed,
                              bool (*symbol_allowed)(RyStringRef name, RyScriptSymbolUse use))
{
    // Affects later lookups only: handlers already bound keep their functions, and libraries
    // already cached are still found.
    s_libraries_allowed = libraries_allowed;
    s_symbol_allowed = symbol_allowed;
}
