// OLE length-prefixed UTF-16 strings: a 32-bit byte count sits just before the first unit and a
// NUL unit follows the last, so the pointer can be read as an ordinary wide string.
#pragma once

#include <cstdint>

char16_t *HostSysAllocString(const char16_t *wstring);
char16_t *HostSysAllocStringLen(const char16_t *units, uint32_t count);
uint32_t HostSysStringLen(const char16_t *bstr);
void HostSysFreeString(char16_t *bstr);
