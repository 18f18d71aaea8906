// Foreign types that the foreign-call tests make through a binding of the form "symbol:rest":
// a C string type, and an integer type whose copies count their finalisations.
#include <cstdlib>
#include <cstring>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "vm/tests/vm_test_support.h"

// Builds the foreign type descriptors the tests ask for by kind, each wired to a set of callbacks
// that work on raw contents memory. The string callbacks own one heap buffer through a char
// pointer, and null stands for no text. The integer callbacks store twice the number and use the
// low bit to mark copies. Finalising a marked value raises this counter, which nothing here
// resets, so a test has to compare against a value it set or read beforehand.
int g_vm_test_copy_finalisations = 0;

namespace
{

const uint8_t kPointerLayout[] = {kRyForeignLayoutPointer};
const uint8_t kIntegerLayout[] = {kRyForeignLayoutSInt32};

char *&Text(void *contents)
{
    return *static_cast<char **>(contents);
}

bool TextInitialize(void *contents)
{
    Text(contents) = nullptr;
    return true;
}

void TextFinalize(void *contents)
{
    std::free(Text(contents));
    Text(contents) = nullptr;
}

bool TextDefined(const void *contents)
{
    return *static_cast<char *const *>(contents) != nullptr;
}

// Ownership passes to the target. The source is set to null so that finalising it afterwards frees
// nothing.
bool TextMove(const RyForeignTypeDescriptor *, void *source, void *target)
{
    Text(target) = Text(source);
    Text(source) = nullptr;
    return true;
}

// A null text copies to null and counts as success; the result is false only when strdup cannot
// allocate.
bool TextCopy(const RyForeignTypeDescriptor *, const void *source, void *target)
{
    const char *text = *static_cast<char *const *>(source);
    Text(target) = text != nullptr ? strdup(text) : nullptr;
    return text == nullptr || Text(target) != nullptr;
}

// Null text is imported as the empty string, so the difference between the two is lost on this
// side. The contents keep their buffer.
bool TextImport(const RyForeignTypeDescriptor *, void *contents, bool, RyValueRef &r_value)
{
    RyStringRef string = nullptr;
    if (!RyStringCreateWithCString(Text(contents) != nullptr ? Text(contents) : "", string))
        return false;
    r_value = RyValueOf(string);
    return true;
}

bool TextExport(const RyForeignTypeDescriptor *, RyValueRef value, bool, void *contents)
{
    char *text = nullptr;
    if (!RyStringConvertToUTF8String(RyValueAs<RyString>(value), text)) return false;
    // The contents take over the converted buffer, which TextFinalize later hands to std::free.
    // Whatever pointer was there before is overwritten without being freed.
    Text(contents) = text;
    return true;
}

int32_t &Count(void *contents)
{
    return *static_cast<int32_t *>(contents);
}

bool CountedInitialize(void *contents)
{
    Count(contents) = 0;
    return true;
}

// Copies are odd, values made from numbers even, so that only copies are counted.
void CountedFinalize(void *contents)
{
    if ((Count(contents) & 1) != 0) g_vm_test_copy_finalisations++;
}

bool CountedCopy(const RyForeignTypeDescriptor *, const void *source, void *target)
{
    // Setting the low bit marks the copy: 6 becomes 7, and a copy of that copy stays 7.
    Count(target) = *static_cast<const int32_t *>(source) | 1;
    return true;
}

bool CountedMove(const RyForeignTypeDescriptor *, void *source, void *target)
{
    Count(target) = Count(source);
    return true;
}

bool CountedImport(const RyForeignTypeDescriptor *, void *contents, bool, RyValueRef &r_value)
{
    RyNumberRef number = nullptr;
    // Halving drops the mark, so an original 6 and its copy 7 both read back as 3.
    if (!RyNumberCreateWithInteger(Count(contents) / 2, number)) return false;
    r_value = RyValueOf(number);
    return true;
}

bool CountedExport(const RyForeignTypeDescriptor *, RyValueRef value, bool, void *contents)
{
    // Doubling leaves the low bit clear, so 3 is stored as 6 and is not counted when finalised.
    Count(contents) = RyNumberFetchAsInteger(RyValueAs<RyNumber>(value)) * 2;
    return true;
}

} // namespace

RY_API bool VmTestMakeType(RyStringRef kind, RyTypeInfoRef &r_type)
{
    RyForeignTypeDescriptor descriptor{};
    descriptor.base = kRyNullTypeInfo;
    descriptor.promoted_type = kRyNullTypeInfo;
    // Both layout arrays hold a single entry, so one size serves either kind. A kind with a longer
    // layout would have to set its own.
    descriptor.layout_size = 1;
    if (RyStringIsEqualToCString(kind, "cstring", kRyStringOptionExact))
    {
        descriptor.size = sizeof(char *);
        descriptor.bridge = kRyStringTypeInfo;
        descriptor.layout = kPointerLayout;
        descriptor.initialize = TextInitialize;
        descriptor.finalize = TextFinalize;
        descriptor.defined = TextDefined;
        descriptor.move = TextMove;
        descriptor.copy = TextCopy;
        descriptor.import_value = TextImport;
        descriptor.export_value = TextExport;
    }
    else if (RyStringIsEqualToCString(kind, "counted", kRyStringOptionExact))
    {
        descriptor.size = sizeof(int32_t);
        descriptor.bridge = kRyNumberTypeInfo;
        descriptor.layout = kIntegerLayout;
        descriptor.initialize = CountedInitialize;
        descriptor.finalize = CountedFinalize;
        descriptor.move = CountedMove;
        descriptor.copy = CountedCopy;
        descriptor.import_value = CountedImport;
        descriptor.export_value = CountedExport;
    }
    else
        return RyErrorThrowGeneric(RySTR("no such test type"));
    return RyForeignTypeInfoCreate(&descriptor, r_type);
}
