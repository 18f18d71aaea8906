// The enumerations of the object table's rows that only objects use: the inks, the themes and
// the theme classes. The enumerations several classes share live with the script language's.
#pragma once

#include "script/enum_tables.h"

extern const RyEnumTable kRyInkNamesEnum;
extern const RyEnumTable kRyThemeEnum;
extern const RyEnumTable kRyControlTypeEnum;
extern const RyEnumTable kRyScriptStatusEnum;
