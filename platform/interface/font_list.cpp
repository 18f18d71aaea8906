// The font list: one entry per request it was asked for, each with the platform font the
// platform's hooks made for it.
#include "platform/interface/font_list.h"

#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/value.h"

struct RyFontList::Entry
{
    Entry *next;
    RyNameRef name;
    uint16_t size;
    uint16_t style;
    uint8_t printer;
    RyPlatformFont platform;
};

RyPlatformFontHooks RyPlatformFontLayer = {};

namespace
{

uint32_t s_deferrals = 0;

bool AnswerWith(bool (*query)(RyStringRef &), RyStringRef &r_list)
{
    if (query == nullptr) return RyStringCopy(kRyEmptyString, r_list);
    return query(r_list);
}

} // namespace

RyPlatformFont *RyFontList::Lookup(RyNameRef name, const uint16_t *size, uint16_t style,
                                   uint8_t printer)
{
    Entry **link = &m_first;
    for (; *link != nullptr; link = &(*link)->next)
    {
        Entry &entry = **link;
        if (RyNameIsEqualToCaseless(entry.name, name) && entry.printer == printer &&
            (*size == 0 || (entry.size == *size && entry.style == style)))
            return s_deferrals != 0 ? &entry.platform : RyPlatformFontSettle(&entry.platform);
    }
    if (RyPlatformFontLayer.create == nullptr) return nullptr;
    auto *entry = new (std::nothrow) Entry{};
    if (entry == nullptr) return nullptr;
    if (!RyPlatformFontLayer.create(name, *size, style, printer, entry->platform))
    {
        delete entry;
        return nullptr;
    }
    entry->name = RyValueRetain(name);
    entry->size = *size;
    entry->style = style;
    entry->printer = printer;
    *link = entry;
    return s_deferrals != 0 ? &entry->platform : RyPlatformFontSettle(&entry->platform);
}

RyPlatformFont *RyPlatformFontSettle(RyPlatformFont *font)
{
    if (font == nullptr || font->settle == nullptr) return font;
    void (*settle)(RyPlatformFont &) = font->settle;
    font->settle = nullptr;
    settle(*font);
    return font;
}

RyFontListDeferral::RyFontListDeferral()
{
    s_deferrals++;
}

RyFontListDeferral::~RyFontListDeferral()
{
    s_deferrals--;
}

void RyFontList::Clear()
{
    while (m_first != nullptr)
    {
        Entry *entry = m_first;
        m_first = entry->next;
        if (RyPlatformFontLayer.destroy != nullptr) RyPlatformFontLayer.destroy(entry->platform);
        RyValueRelease(entry->name);
        delete entry;
    }
}

bool RyFontList::DescribeFont(RyNameRef &r_name, uint16_t &r_size, uint16_t &r_style,
                              uint8_t &r_printer, const RyPlatformFont *font) const
{
    for (Entry *entry = m_first; entry != nullptr; entry = entry->next)
        if (&entry->platform == font)
        {
            r_name = entry->name;
            r_size = entry->size;
            r_style = entry->style;
            r_printer = entry->printer;
            return true;
        }
    return false;
}
uint32_t RyFontList::GetCount() const
{
    uint32_t count = 0;
    for (Entry *entry = m_first; entry != nullptr; entry = entry->next)
        count++;
    return count;
}

bool RyFontList::GetFontNames(RyStringRef &r_list)
{
    return AnswerWith(RyPlatformFontLayer.get_names, r_list);
}

bool RyFontList::GetFontSizes(RyStringRef &r_list)
{
    return AnswerWith(RyPlatformFontLayer.get_sizes, r_list);
}

bool RyFontList::GetFontStyles(RyStringRef &r_list)
{
    return AnswerWith(RyPlatformFontLayer.get_styles, r_list);
}
