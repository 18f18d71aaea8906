// Drives a list and a dictionary through the exported functions from the input's bytes, beside
// a plain model of each (a vector, and a vector of key and value pairs searched with folded ASCII
// letters), and checks after every step that the two agree on sizes, types, values and key
// order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "browser/browser.h"
#include "foundation/values/memory.h"

namespace
{

// Decodes the input into at most 256 steps, each applied both to the real objects and to the model
// before the two are compared. A step sets a list element, appends one, sets a dictionary key or
// replaces the shared nested list. Input supplies the bytes in order, so adding or moving a read
// changes what existing inputs do. CHECK wraps calls that do the actual work, so its condition has
// to be evaluated in every build; a failure prints the condition and aborts, which the fuzzer sees
// as a crash.
#define CHECK(condition)                                                                           \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
        {                                                                                          \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);     \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Holds what one slot should contain. The default type None matches the unset elements of a list
// created with a size; integer and text mean something only under their own types, and for a list
// or Boolean only the type is recorded.
struct Model
{
    RyBrowserValueType type = kRyBrowserValueTypeNone;
    int32_t integer = 0;
    std::string text;
};

// Must fold just as the dictionary does: A to Z only, with bytes from 0x80 up left alone. A wider
// folding would merge model keys that the dictionary keeps apart.
std::string Fold(std::string key)
{
    for (char &c : key)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return key;
}

// A cursor over the input. Past the end Byte answers 0 and stays put, so a step begun on the last
// byte still completes, with zeros for the rest.
class Input
{
  public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // Short keys from a small alphabet, so that cases and repeats meet often.
    std::string Key()
    {
        // The last two bytes are drawn separately, so a key can hold half of a multibyte sequence
        // and has to be compared as plain bytes.
        static const char kLetters[] = "aAbB\xc3\xa9";
        std::string key;
        // Lengths run from 0 to 2, so the empty key occurs too, and there are 1 + 6 + 36 = 43
        // possible keys.
        for (uint8_t n = Byte() % 3; n > 0; n--)
            key += kLetters[Byte() % 6];
        return key;
    }

  private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Each getter is called whatever the type, because refusing the wrong type is part of what is
// checked.
void CheckElement(RyBrowserListRef list, uint32_t index, const Model &model)
{
    RyBrowserValueType type;
    CHECK(RyBrowserListGetType(list, index, type) && type == model.type);
    int32_t integer = 0;
    // Comparing the two booleans tests both directions: the read must succeed on an Integer and
    // fail on anything else.
    CHECK(RyBrowserListGetInteger(list, index, integer) ==
          (model.type == kRyBrowserValueTypeInteger));
    if (model.type == kRyBrowserValueTypeInteger) CHECK(integer == model.integer);
    char *text = nullptr;
    bool is_text = RyBrowserListGetUTF8String(list, index, text);
    CHECK(is_text == (model.type == kRyBrowserValueTypeUTF8String));
    if (is_text) CHECK(model.text == text);
    // The getter hands over a copy, which has to be freed here on every step.
    RyMemoryDeallocate(text);
}

void CheckKey(RyBrowserDictionaryRef dictionary, const std::string &key, const Model &model)
{
    RyBrowserValueType type;
    CHECK(RyBrowserDictionaryGetType(dictionary, key.c_str(), type) && type == model.type);
    bool flag = false;
    CHECK(RyBrowserDictionaryGetBoolean(dictionary, key.c_str(), flag) ==
          (model.type == kRyBrowserValueTypeBoolean));
    char *text = nullptr;
    bool is_text = RyBrowserDictionaryGetUTF8String(dictionary, key.c_str(), text);
    CHECK(is_text == (model.type == kRyBrowserValueTypeUTF8String));
    if (is_text) CHECK(model.text == text);
    RyMemoryDeallocate(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input input(data, size);
    RyBrowserListRef list = nullptr;
    RyBrowserDictionaryRef dictionary = nullptr;
    // One list shared by the list values of successive steps, so several elements can hold the
    // same object at once.
    RyBrowserListRef nested = nullptr;
    uint32_t start = input.Byte() % 4;
    CHECK(RyBrowserListCreate(list, start));
    CHECK(RyBrowserDictionaryCreate(dictionary, input.Byte() % 4));
    CHECK(RyBrowserListCreate(nested, 1));
    // The model starts with as many None elements as the real list, 0 to 3.
    std::vector<Model> elements(start);
    std::vector<std::pair<std::string, Model>> entries;
    for (int step = 0; step < 256 && !input.Done(); step++)
    {
        uint8_t operation = input.Byte();
        // Indexes reach 7 while the list starts with at most 3 elements, so writes out of range
        // come up early.
        uint32_t index = input.Byte() % 8;
        Model value;
        // The upper four bits choose the value and the lowest two the operation: 0x12 gives 1 % 3
        // = 1, a string, and 0x12 % 4 = 2, a dictionary write.
        switch ((operation >> 4) % 3)
        {
        case 0:
            value.type = kRyBrowserValueTypeInteger;
            value.integer = int32_t(input.Byte()) - 128;
            break;
        case 1:
            value.type = kRyBrowserValueTypeUTF8String;
            value.text = std::string(input.Byte() % 5, char('a' + input.Byte() % 26));
            break;
        default:
            value.type = kRyBrowserValueTypeList;
            break;
        }
        auto set_list = [&](bool append)
        {
            switch (value.type)
            {
            case kRyBrowserValueTypeInteger:
                return append ? RyBrowserListAppendInteger(list, value.integer)
                              : RyBrowserListSetInteger(list, index, value.integer);
            case kRyBrowserValueTypeUTF8String:
                return append ? RyBrowserListAppendUTF8String(list, value.text.c_str())
                              : RyBrowserListSetUTF8String(list, index, value.text.c_str());
            default:
                return append ? RyBrowserListAppendList(list, nested)
                              : RyBrowserListSetList(list, index, nested);
            }
        };
        switch (operation % 4)
        {
        case 0:
            // A set must succeed exactly when the index exists; with 3 elements, index 3 has to be
            // refused and not grow the list.
            CHECK(set_list(false) == (index < elements.size()));
            if (index < elements.size()) elements[index] = value;
            break;
        case 1:
            // The cap bounds the work, since every step compares every element again.
            if (elements.size() < 64)
            {
                CHECK(set_list(true));
                elements.push_back(value);
            }
            break;
        case 2:
        {
            std::string key = input.Key();
            bool done = false;
            switch (value.type)
            {
            case kRyBrowserValueTypeInteger:
                done = RyBrowserDictionarySetInteger(dictionary, key.c_str(), value.integer);
                break;
            case kRyBrowserValueTypeUTF8String:
                done =
                    RyBrowserDictionarySetUTF8String(dictionary, key.c_str(), value.text.c_str());
                break;
            default:
                // Dictionary steps store true in place of a list, and the model's type is changed
                // with it so that the later comparison expects a Boolean.
                value.type = kRyBrowserValueTypeBoolean;
                done = RyBrowserDictionarySetBoolean(dictionary, key.c_str(), true);
                break;
            }
            CHECK(done);
            bool found = false;
            for (auto &entry : entries)
                if (Fold(entry.first) == Fold(key))
                {
                    // Only the value is replaced; the entry keeps its first spelling, as the
                    // dictionary does.
                    entry.second = value;
                    found = true;
                }
            if (!found) entries.emplace_back(key, value);
            break;
        }
        default:
        {
            // The creator lets go of the nested list; the elements that hold it keep it.
            RyBrowserListRelease(nested);
            CHECK(RyBrowserListCreate(nested, 0));
            break;
        }
        }
        uint32_t count = 0;
        CHECK(RyBrowserListGetSize(list, count) && count == elements.size());
        for (uint32_t i = 0; i < count; i++)
            CheckElement(list, i, elements[i]);
        char **keys = nullptr;
        CHECK(RyBrowserDictionaryGetKeys(dictionary, keys, count) && count == entries.size());
        for (uint32_t i = 0; i < count; i++)
        {
            // The comparison is exact, not folded, so it checks both the insertion order and the
            // spelling kept from the first write.
            CHECK(entries[i].first == keys[i]);
            // Looking up the folded key makes an entry stored as "A" be found through "a".
            CheckKey(dictionary, Fold(entries[i].first), entries[i].second);
        }
    }
    // Only the creator's references are dropped here; nested lists still held by elements go with
    // the list.
    RyBrowserListRelease(nested);
    RyBrowserListRelease(list);
    RyBrowserDictionaryRelease(dictionary);
    return 0;
}
