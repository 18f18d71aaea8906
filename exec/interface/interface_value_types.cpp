// The interface values as the property machinery's custom types: each reads a script's text
// into its payload (recording the routine's error when it is not one), formats the payload
// back, and frees what the payload holds.
#include "exec/interface/interface.h"
#include "script/property_table.h"

namespace
{

// These nine adapters give the module's routines the untyped signatures that the tables at the end
// of the file store. Each cast trusts that the payload really is the type whose size stands in the
// same table, so an adapter and its table entry must change together.
void ParseNamedColor(RyExecContext &context, RyStringRef text, void *r_value)
{
    RyExecInterface::NamedColorParse(context, text, *static_cast<RyInterfaceNamedColor *>(r_value));
}

void FormatNamedColor(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    RyExecInterface::NamedColorFormat(context, *static_cast<const RyInterfaceNamedColor *>(value),
                                      r_text);
}

void FreeNamedColor(RyExecContext &, void *value)
{
    RyExecInterface::NamedColorFree(*static_cast<RyInterfaceNamedColor *>(value));
}

void ParseBackdrop(RyExecContext &context, RyStringRef text, void *r_value)
{
    // BackdropParse takes a general value rather than a string, so the text is wrapped with
    // RyValueOf first. The other two parsers take the string as it is.
    RyExecInterface::BackdropParse(context, RyValueOf(text),
                                   *static_cast<RyInterfaceBackdrop *>(r_value));
}

void FormatBackdrop(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    RyExecInterface::BackdropFormat(context, *static_cast<const RyInterfaceBackdrop *>(value),
                                    r_text);
}

void FreeBackdrop(RyExecContext &, void *value)
{
    RyExecInterface::BackdropFree(*static_cast<RyInterfaceBackdrop *>(value));
}

void ParseStackFileVersion(RyExecContext &context, RyStringRef text, void *r_value)
{
    RyExecInterface::StackFileVersionParse(context, text, *static_cast<uint32_t *>(r_value));
}

void FormatStackFileVersion(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    RyExecInterface::StackFileVersionFormat(context, *static_cast<const uint32_t *>(value), r_text);
}

void FreeStackFileVersion(RyExecContext &, void *value)
{
    RyExecInterface::StackFileVersionFree(*static_cast<uint32_t *>(value));
}

} // namespace

// The entries are positional: type name, payload size, parse, format, free. The adapters of all
// three types share the same signatures, so the compiler accepts a FreeBackdrop placed here, and
// the wrong cast would show only at run time.
const RyPropertyCustomInfo kRyInterfaceNamedColorType = {
    kRyInterfaceNamedColorTypeName, sizeof(RyInterfaceNamedColor), ParseNamedColor,
    FormatNamedColor, FreeNamedColor};
const RyPropertyCustomInfo kRyInterfaceBackdropType = {kRyInterfaceBackdropTypeName,
                                                       sizeof(RyInterfaceBackdrop), ParseBackdrop,
                                                       FormatBackdrop, FreeBackdrop};
// The payload is a bare uint32_t, with no struct of its own, which is why the size is given as
// sizeof(uint32_t).
const RyPropertyCustomInfo kRyInterfaceStackFileVersionType = {
    kRyInterfaceStackFileVersionTypeName, sizeof(uint32_t), ParseStackFileVersion,
    FormatStackFileVersion, FreeStackFileVersion};
