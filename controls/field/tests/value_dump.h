// A value as text for comparing styled-text arrays in tests: "{key:value,...}" with the keys
// sorted, strings as they are, so that two arrays that differ show where.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/values/name.h"
#include "foundation/values/value.h"
#include "testing/test_text.h"

inline std::string Dump(RyValueRef value)
{
    if (value == nullptr) return "(null)";
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeBoolean:
        return value == RyValueOf(kRyTrue) ? "true" : "false";
    case kRyValueTypeCodeString:
        return Utf8(RyValueAs<RyString>(value));
    case kRyValueTypeCodeArray:
    {
        std::vector<std::pair<std::string, std::string>> entries;
        uint64_t cursor = 0;
        RyNameRef key = nullptr;
        RyValueRef element = nullptr;
        while (RyArrayIterate(RyValueAs<RyArray>(value), cursor, key, element))
            entries.emplace_back(Utf8(RyNameGetString(key)), Dump(element));
        std::sort(entries.begin(), entries.end());
        std::string text = "{";
        for (const auto &[name, dumped] : entries)
            text += (text.size() > 1 ? "," : "") + name + ":" + dumped;
        return text + "}";
    }
    default:
        return "(other)";
    }
}
