// The text forms of an object's name and id: how scripts, listings and error messages refer to
// it. Long forms climb the owners; a stack names itself by its file when it has one.
#include <charconv>
#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/object.h"

namespace
{

bool IsEmptyName(RyNameRef name)
{
    return name == nullptr || RyStringIsEmpty(RyNameGetString(name));
}

} // namespace

// A long form as it is written: native text in a buffer of its own, moved into a string once a
// piece needs Unicode or the buffer is full, so that the usual long id costs one string.
class RyObject::LongFormText
{
  public:
    bool Append(const char *text) { return Append(text, uint32_t(std::strlen(text))); }
    bool Append(const char *text, uint32_t count)
    {
        if (m_string == nullptr && count <= sizeof m_buffer - m_length)
        {
            std::memcpy(m_buffer + m_length, text, count);
            m_length += count;
            return true;
        }
        return ToString() && RyStringAppendNativeChars(m_string, text, count);
    }
    bool Append(RyStringRef text)
    {
        uint32_t count = RyStringGetLength(text);
        if (m_string == nullptr && RyStringIsNative(text) && count <= sizeof m_buffer - m_length)
        {
            m_length += RyStringGetNativeChars(text, {0, count}, m_buffer + m_length);
            return true;
        }
        return ToString() && RyStringAppend(m_string, text);
    }
    // An id as "%d" writes it: ids past 2^31 read as negative numbers.
    bool AppendId(uint32_t id)
    {
        char digits[12];
        std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, int32_t(id));
        return Append(digits, uint32_t(written.ptr - digits));
    }
    bool Take(RyStringRef &r_out)
    {
        if (m_string == nullptr) return RyStringCreateWithNativeChars(m_buffer, m_length, r_out);
        if (!RyStringCopyAndRelease(m_string, r_out)) return false;
        m_string.forget();
        return true;
    }

  private:
    bool ToString()
    {
        if (m_string != nullptr) return true;
        return RyStringCreateMutable(2 * m_length + 63, m_string.out()) &&
               RyStringAppendNativeChars(m_string, m_buffer, m_length);
    }

    char m_buffer[240];
    uint32_t m_length = 0;
    RyOwned<RyString> m_string;
};

void RyObject::GetTypeText(char (&r_text)[32]) const
{
    const char *prefix = "";
    const char *type = GetTypeWords(prefix);
    size_t length = 0;
    for (const char *piece : {prefix, type})
        for (; *piece != 0 && length + 1 < sizeof r_text; piece++)
            r_text[length++] = *piece;
    r_text[length] = 0;
}

const char *RyObject::GetTypeWords(const char *&r_prefix) const
{
    const char *type = GetTypeName();
    RyObject *owner = GetOwner();
    // The controls but groups: a group reads as "bkgnd" further down.
    if (owner != nullptr && GetType() >= kRyTypeButton)
    {
        RyObject *stack = owner->GetStack();
        if (stack != nullptr && stack->UsesHyperCardAddressing())
            r_prefix = owner->GetType() == kRyTypeGroup ? "bkgnd " : "card ";
    }
    if (owner != nullptr && GetType() == kRyTypeGroup && owner->GetType() == kRyTypeStack)
        type = "bkgnd";
    return type;
}

bool RyObject::FormatNameProperty(uint32_t property, uint32_t part, RyStringRef &r_out)
{
    RyNameRef name = GetName();
    bool unnamed = IsEmptyName(name);
    // The forms without the type word come first: a sort by short name formats one per object.
    if (property == kRyPropertyShortName && !unnamed)
        return RyStringCopy(RyNameGetString(name), r_out);
    if (property == kRyPropertyId || property == kRyPropertyShortId)
        return RyStringFormat(r_out, "%u", m_id);
    if (property == kRyPropertyLongName || property == kRyPropertyLongId ||
        property == kRyPropertyExtensionName)
        return FormatLongForm(property, r_out);
    char type[32];
    GetTypeText(type);
    switch (property)
    {
    case kRyPropertyName:
    case kRyPropertyAbbreviatedName:
        if (unnamed) return FormatNameProperty(kRyPropertyAbbreviatedId, part, r_out);
        return RyStringFormat(r_out, "%s \"%@\"", type, RyNameGetString(name));
    case kRyPropertyShortName:
        return FormatNameProperty(kRyPropertyAbbreviatedId, part, r_out);
    case kRyPropertyAbbreviatedId:
        return RyStringFormat(r_out, "%s id %d", type, int32_t(m_id));
    default:
        return false;
    }
}

bool RyObject::FormatLongForm(uint32_t property, RyStringRef &r_out)
{
    // Written into one string from this object out through its owners: `create` reports
    // every new control's long id, and formatting each owner's text apart and copying it into
    // the next cost many times the making of the control.
    LongFormText text;
    bool done = false;
    for (RyObject *object = this; !done; object = object->GetOwner())
        if (!object->AppendLongForm(property, text, done)) return false;
    return text.Take(r_out);
}

bool RyObject::AppendLongForm(uint32_t &x_property, LongFormText &text, bool &r_done)
{
    RyNameRef name = GetName();
    bool unnamed = IsEmptyName(name);
    const char *prefix = "";
    const char *type = GetTypeWords(prefix);
    RyObject *owner = GetOwner();
    r_done = true;
    if (GetType() == kRyTypeStack)
    {
        RyStringRef file = GetFileName();
        if (x_property != kRyPropertyExtensionName && file != nullptr && !RyStringIsEmpty(file))
            return text.Append("stack \"") && text.Append(file) && text.Append("\"");
        // Main stacks after the first are owned by the first, so the owner alone does not
        // tell a substack: the root's list does.
        bool substack = owner != nullptr && owner->GetType() == kRyTypeStack &&
                        (RyDispatcher == nullptr || !RyDispatcher->ListsMainStack(this));
        if (unnamed) return true;
        if (!substack)
            return text.Append("stack \"") && text.Append(RyNameGetString(name)) &&
                   text.Append("\"");
        // A named substack's long id reads as its long name: stacks are named, not numbered.
        if (x_property == kRyPropertyLongId) x_property = kRyPropertyLongName;
    }
    else if (unnamed)
        x_property = kRyPropertyLongId;
    if (owner == nullptr)
    {
        char first = type[0] >= 'a' && type[0] <= 'z' ? char(type[0] - 'a' + 'A') : type[0];
        return text.Append("the template") && text.Append(&first, 1) && text.Append(type + 1);
    }
    r_done = false;
    if (!text.Append(prefix)) return false;
    if (x_property == kRyPropertyLongId)
        return text.Append(type) && text.Append(" id ") && text.AppendId(m_id) &&
               text.Append(" of ");
    return text.Append(type) && text.Append(" \"") && text.Append(RyNameGetString(name)) &&
           text.Append("\" of ");
}

bool RyObject::IsVisible(bool effective) const
{
    if ((m_flags & kRyObjectFlagVisible) == 0) return false;
    if (!effective) return true;
    for (RyObject *owner = GetOwner(); owner != nullptr && owner->GetType() == kRyTypeGroup;
         owner = owner->GetOwner())
        if ((owner->GetFlags() & kRyObjectFlagVisible) == 0) return false;
    return true;
}

void RyObject::Align(const RyRectangle &rect, uint32_t horizontal, uint32_t vertical)
{
    int32_t width = m_rect.width, height = m_rect.height;
    int32_t x = m_rect.x, y = m_rect.y;
    switch (horizontal)
    {
    case 1:
        x = rect.x - width;
        break;
    case 2:
        x = rect.x;
        break;
    case 3:
        x = rect.x - ((width - int32_t(rect.width)) >> 1);
        break;
    case 4:
        x = rect.x + int32_t(rect.width) - width;
        break;
    case 5:
        x = rect.x + int32_t(rect.width);
        break;
    default:
        break;
    }
    switch (vertical)
    {
    case 6:
        y = rect.y - height;
        break;
    case 7:
        y = rect.y;
        break;
    case 8:
        y = rect.y - ((height - int32_t(rect.height)) >> 1);
        break;
    case 9:
        y = rect.y + int32_t(rect.height) - height;
        break;
    case 10:
        y = rect.y + int32_t(rect.height);
        break;
    default:
        break;
    }
    RyRectangle moved = {int16_t(x), int16_t(y), m_rect.width, m_rect.height};
    SetRect(moved);
}

bool RyObjectNameOfFile(RyStringRef path, RyNameRef &r_name)
{
    uint32_t length = RyStringGetLength(path), slash = 0;
    uint32_t start =
        RyStringLastIndexOfChar(path, '/', length, kRyStringOptionExact, slash) ? slash + 1 : 0;
    RyOwned<RyString> tail;
    return RyStringCopySubstring(path, {start, length - start}, tail.out()) &&
           RyNameCreate(tail, r_name);
}
