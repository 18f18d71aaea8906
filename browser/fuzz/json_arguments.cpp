// Reads the input as a page's handler arguments and checks the list against a second reading:
// the list written back as JSON by a plain writer must read again to the same text, so a value
// that changes on the way counts as a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser/json_arguments.h"
#include "foundation/fuzz/fuzz_support.h"
#include "foundation/values/memory.h"

namespace
{

void Write(const RyBrowserValue &value, std::string &x_text);

void WriteString(const char *text, std::string &x_text)
{
    x_text += '"';
    for (const char *c = text; *c != '\0'; c++)
    {
        unsigned char byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\' || byte < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            x_text += escape;
        }
        else
        {
            x_text += char(byte);
        }
    }
    x_text += '"';
}

void WriteList(RyBrowserList *list, std::string &x_text)
{
    x_text += '[';
    for (uint32_t i = 0; i < list->count; i++)
    {
        if (i > 0) x_text += ',';
        Write(list->elements[i], x_text);
    }
    x_text += ']';
}

void Write(const RyBrowserValue &value, std::string &x_text)
{
    char number[64];
    switch (value.type)
    {
    case kRyBrowserValueTypeBoolean:
        x_text += value.boolean ? "true" : "false";
        break;
    case kRyBrowserValueTypeInteger:
        x_text += std::to_string(value.integer);
        break;
    case kRyBrowserValueTypeDouble:
        // Doubles are written so that they cannot read back as integers.
        std::snprintf(number, sizeof number, "%.17e", value.real);
        x_text += number;
        break;
    case kRyBrowserValueTypeUTF8String:
        WriteString(value.string, x_text);
        break;
    case kRyBrowserValueTypeList:
        WriteList(value.list, x_text);
        break;
    case kRyBrowserValueTypeDictionary:
        x_text += '{';
        for (uint32_t i = 0; i < value.dictionary->count; i++)
        {
            if (i > 0) x_text += ',';
            WriteString(value.dictionary->keys[i], x_text);
            x_text += ':';
            Write(value.dictionary->values[i], x_text);
        }
        x_text += '}';
        break;
    default:
        RY_FUZZ_CHECK(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyBrowserList *list = nullptr;
    bool accepted = RyBrowserListFromJSON(reinterpret_cast<const char *>(data), size, list);
    RyFuzzReport(accepted);
    if (!accepted) return 0;
    std::string first;
    WriteList(list, first);
    list->Release();
    RyBrowserList *again = nullptr;
    RY_FUZZ_CHECK(RyBrowserListFromJSON(first.data(), first.size(), again));
    std::string second;
    WriteList(again, second);
    again->Release();
    RY_FUZZ_CHECK(first == second);
    return 0;
}
