// The interface module's property values that are neither plain numbers nor plain texts: a
// colour that remembers the name the script gave it, the backdrop, and the names of the
// module's enumerations. The routines that parse, format and free them are RyExecInterface's.
#pragma once

#include "foundation/strings/strings.h"
#include "platform/interface/screen_types.h"
#include "script/enum_tables.h"

// A null name: the colour came from numbers. The empty name: no colour at all. The value owns
// one reference to its name.
struct RyInterfaceNamedColor
{
    RyStringRef name;
    RyColor color;
};

enum RyInterfaceBackdropKind : uint32_t
{
    kRyInterfaceBackdropNone = 0,
    kRyInterfaceBackdropColor = 1,
    kRyInterfaceBackdropPattern = 2,
};

struct RyInterfaceBackdrop
{
    RyInterfaceBackdropKind kind;
    RyInterfaceNamedColor color;
    uint32_t pattern;
};

// The names the property machinery knows these custom types by.
inline constexpr const char *kRyInterfaceNamedColorTypeName = "Interface.NamedColor";
inline constexpr const char *kRyInterfaceBackdropTypeName = "Interface.Backdrop";
inline constexpr const char *kRyInterfaceStackFileVersionTypeName = "Interface.StackFileVersion";

// The three as custom types of the property tables (interface_value_types.cpp).
struct RyPropertyCustomInfo;
extern const RyPropertyCustomInfo kRyInterfaceNamedColorType;
extern const RyPropertyCustomInfo kRyInterfaceBackdropType;
extern const RyPropertyCustomInfo kRyInterfaceStackFileVersionType;

// Built-in patterns 1 to 164 are stored after this offset; larger numbers are image ids, and the
// offset itself stands for no pattern.
inline constexpr uint32_t kRyInterfacePatternOffset = 136;
inline constexpr uint32_t kRyInterfaceBuiltInPatterns = 164;

extern const RyEnumTable kRyInterfaceLookAndFeelEnum;
extern const RyEnumTable kRyInterfacePaintCompressionEnum;
extern const RyEnumTable kRyInterfaceProcessTypeEnum;
extern const RyEnumTable kRyInterfaceSelectionModeEnum;
extern const RyEnumTable kRyInterfaceSystemAppearanceEnum;
