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

// An object without a name holds none; the empty name counts as none too.
bool IsEmptyName(RyNameRef name)
{
    return name == nullptr || RyStringIsEmpty(RyNameGetString(name));
}

} // namespace

// A long form as it is written: native text in a buffer of its own, moved into a string once a
// piece needs Unicode or the buffer is full, so that the usual long id costs one string. The
// pieces that fit go straight into the buffer; the rest takes the string's path out of line.
class RyObject::LongFormText
{
  public:
    template <size_t N> bool Append(const char (&literal)[N])
    {
        return Append(literal, uint32_t(N - 1));
    }
    bool AppendText(const char *text) { return Append(text, uint32_t(std::strlen(text))); }
    bool Append(const char *text, uint32_t count)
    {
        if (m_string == nullptr && count <= sizeof m_buffer - m_length)
        {
            std::memcpy(m_buffer + m_length, text, count);
            m_length += count;
            return true;
        }
        return AppendToString(text, count);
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
    // Where the next count characters go when they fit the buffer, else null: a caller that
    // writes a piece of known length keeps its place in a register and reports the end.
    char *Room(uint32_t count)
    {
        return m_string == nullptr && count <= sizeof m_buffer - m_length ? m_buffer + m_length
                                                                          : nullptr;
    }
    void Wrote(const char *end) { m_length = uint32_t(end - m_buffer); }
    bool Take(RyStringRef &r_out)
    {
        if (m_string == nullptr) return RyStringCreateWithNativeChars(m_buffer, m_length, r_out);
        if (!RyStringCopyAndRelease(m_string, r_out)) return false;
        m_string = nullptr;
        return true;
    }
    // The string is released only where one was made: most long forms fit the buffer, and a
    // release of nothing would still be a call each.
    LongFormText() = default;
    LongFormText(const LongFormText &) = delete;
    LongFormText &operator=(const LongFormText &) = delete;
    ~LongFormText()
    {
        if (m_string != nullptr) RyValueRelease(m_string);
    }

  private:
    bool AppendToString(const char *text, uint32_t count)
    {
        return ToString() && RyStringAppendNativeChars(m_string, text, count);
    }
    bool ToString()
    {
        if (m_string != nullptr) return true;
        return RyStringCreateMutable(2 * m_length + 63, m_string) &&
               RyStringAppendNativeChars(m_string, m_buffer, m_length);
    }

    char m_buffer[240];
    uint32_t m_length = 0;
    RyStringRef m_string = nullptr;
};

namespace
{

// The type word of an object of the type under the owner, and the word before it under the
// classic addressing; the owner's type is asked only where it decides a word.
struct RyTypeWords
{
    const char *prefix;
    const char *type;
};

inline RyTypeWords TypeWordsOf(const RyObject &object, uint32_t type, RyObject *owner)
{
    RyTypeWords words = {"", object.GetTypeName()};
    if (owner == nullptr) return words;
    // The controls but groups: a group reads as "bkgnd" under a stack.
    if (type >= kRyTypeButton)
    {
        RyObject *stack = owner->GetStack();
        if (stack != nullptr && stack->UsesHyperCardAddressing())
            words.prefix = owner->GetType() == kRyTypeGroup ? "bkgnd " : "card ";
    }
    else if (type == kRyTypeGroup && owner->GetType() == kRyTypeStack)
        words.type = "bkgnd";
    return words;
}

// Copies a C string of at most the room before the limit; the end of what was copied, which
// stops short of the string's end when it did not fit.
inline char *PutUpTo(char *out, const char *limit, const char *&x_text)
{
    while (*x_text != 0 && out < limit)
        *out++ = *x_text++;
    return out;
}

// The digits of the id a long form last wrote, as "%d" writes them (ids past 2^31 read as
// negative numbers). A run of creates names ids one above the last, whose digits mostly differ
// in the last place alone: working them all out again was the dearest step of a new control's
// long id. Kept as the naming generation is, for the one thread that names objects.
struct IdDigits
{
    uint32_t id;
    uint32_t length;
    char digits[12];
};
IdDigits s_last_id = {0, 1, "0"};

// Writes the id's digits where 11 characters have room, and answers their end.
inline char *PutId(char *out, uint32_t id)
{
    if (id != s_last_id.id)
    {
        uint32_t last = s_last_id.length - 1;
        if (id - 1 == s_last_id.id && int32_t(id) > 0 && s_last_id.digits[last] != '9')
            s_last_id.digits[last]++;
        else
            s_last_id.length =
                uint32_t(std::to_chars(s_last_id.digits, s_last_id.digits + 11, int32_t(id)).ptr -
                         s_last_id.digits);
        s_last_id.id = id;
    }
    std::memcpy(out, s_last_id.digits, 11);
    return out + s_last_id.length;
}

// The longest tail kept as plain characters, and the room a control's own piece takes before
// it ("button id 1003 of "): together they fit a long form's buffer.
constexpr uint32_t kLongestPlainTail = 160, kIdPieceRoom = 64;

} // namespace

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
    RyTypeWords words = TypeWordsOf(*this, GetType(), GetOwner());
    r_prefix = words.prefix;
    return words.type;
}

bool RyObject::FormatNameProperty(uint32_t property, uint32_t part, RyStringRef &r_out)
{
    // The forms without the type word come first: a sort by short name formats one per object,
    // and `create` reports every new control's long id.
    if (property == kRyPropertyShortName && !IsEmptyName(m_name.get()))
        return RyStringCopy(RyNameGetString(m_name.get()), r_out);
    if (property == kRyPropertyId || property == kRyPropertyShortId)
        return RyStringFormat(r_out, "%u", m_id);
    if (property == kRyPropertyLongName || property == kRyPropertyLongId ||
        property == kRyPropertyExtensionName)
        return FormatLongForm(property, r_out);
    RyNameRef name = GetName();
    bool unnamed = IsEmptyName(name);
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

namespace
{

// Starts above 0, which a tail never written holds.
uint64_t s_naming_generation = 1;

} // namespace

inline bool RyObject::AppendLongIdOnTail(LongFormText &text, bool &r_written)
{
    r_written = false;
    uint32_t type = GetType();
    RyObject *owner = GetOwner();
    // Whatever keeps a tail owns no stack, so the stack's own naming never takes this path.
    LongIdTail *tail = owner != nullptr ? owner->GetLongIdTail() : nullptr;
    if (tail == nullptr || type == kRyTypeStack) return true;
    if ((tail->m_generation != s_naming_generation || tail->m_text == nullptr) &&
        !WriteLongIdTail(*owner, *tail))
        return false;
    char *out = tail->m_chars != nullptr ? text.Room(kIdPieceRoom + tail->m_length) : nullptr;
    if (out == nullptr) return true;
    // The words are the classes' constant texts: the same two pointers read the same words.
    RyTypeWords words = TypeWordsOf(*this, type, owner);
    if (words.type != tail->m_word || words.prefix != tail->m_prefix)
    {
        const char *prefix = words.prefix, *word = words.type;
        char *limit = tail->m_words + sizeof tail->m_words;
        char *end = PutUpTo(PutUpTo(tail->m_words, limit, prefix), limit, word);
        tail->m_word = nullptr;
        if (*prefix != 0 || *word != 0) return true;
        tail->m_words_length = uint8_t(end - tail->m_words);
        tail->m_prefix = words.prefix;
        tail->m_word = words.type;
    }
    static_assert(sizeof tail->m_words + sizeof " id " - 1 + 11 + sizeof " of " - 1 <=
                  kIdPieceRoom);
    std::memcpy(out, tail->m_words, sizeof tail->m_words);
    out += tail->m_words_length;
    std::memcpy(out, " id ", 4);
    out = PutId(out + 4, m_id);
    std::memcpy(out, " of ", 4);
    std::memcpy(out + 4, tail->m_chars, tail->m_length);
    text.Wrote(out + 4 + tail->m_length);
    r_written = true;
    return true;
}

bool RyObject::FormatLongForm(uint32_t property, RyStringRef &r_out)
{
    // Written into one buffer from this object out through its owners, each object's type read
    // once: formatting each owner's text apart and copying it into the next cost many times the
    // making of the control. A card keeps what its controls' long ids end with, so that naming
    // a new control writes its own piece alone.
    LongFormText text;
    bool done = false;
    if (property == kRyPropertyLongId)
    {
        if (!AppendLongIdOnTail(text, done)) return false;
        if (done) return text.Take(r_out);
    }
    for (RyObject *object = this, *owner = nullptr; !done; object = owner)
    {
        owner = object->GetOwner();
        if (!object->AppendLongForm(property, object->GetType(), owner, text, done)) return false;
        if (done || property != kRyPropertyLongId) continue;
        LongIdTail *tail = owner->GetLongIdTail();
        if (tail == nullptr) continue;
        if ((tail->m_generation != s_naming_generation || tail->m_text == nullptr) &&
            !WriteLongIdTail(*owner, *tail))
            return false;
        if (!text.Append(tail->m_text.get())) return false;
        done = true;
    }
    return text.Take(r_out);
}

void RyObject::NoteNamingChange()
{
    s_naming_generation++;
}

uint64_t RyObject::GetNamingGeneration()
{
    return s_naming_generation;
}

bool RyObject::WriteLongIdTail(RyObject &owner, LongIdTail &r_tail)
{
    RyOwned<RyString> text;
    if (!owner.FormatLongForm(kRyPropertyLongId, text.out())) return false;
    r_tail.m_text.reset(text.take());
    r_tail.m_chars = nullptr;
    r_tail.m_length = 0;
    uint32_t length = RyStringGetLength(r_tail.m_text.get());
    if (RyStringIsNative(r_tail.m_text.get()) && length <= kLongestPlainTail)
        r_tail.m_chars = RyStringGetNativeCharPtrAndLength(r_tail.m_text.get(), r_tail.m_length);
    r_tail.m_generation = s_naming_generation;
    return true;
}

bool RyObject::AppendLongForm(uint32_t &x_property, uint32_t type, RyObject *owner,
                              LongFormText &text, bool &r_done)
{
    bool unnamed = IsEmptyName(m_name.get());
    r_done = true;
    if (type == kRyTypeStack)
    {
        RyStringRef file = GetFileName();
        if (x_property != kRyPropertyExtensionName && file != nullptr && !RyStringIsEmpty(file))
            return text.Append("stack \"") && text.Append(file) && text.Append("\"");
        if (unnamed) return true;
        // Main stacks after the first are owned by the first, so the owner alone does not
        // tell a substack: the root's list does.
        bool substack = owner != nullptr && owner->GetType() == kRyTypeStack &&
                        (RyDispatcher == nullptr || !RyDispatcher->ListsMainStack(this));
        if (!substack)
            return text.Append("stack \"") && text.Append(RyNameGetString(m_name.get())) &&
                   text.Append("\"");
        // A named substack's long id reads as its long name: stacks are named, not numbered.
        if (x_property == kRyPropertyLongId) x_property = kRyPropertyLongName;
    }
    else if (unnamed)
        x_property = kRyPropertyLongId;
    RyTypeWords words = TypeWordsOf(*this, type, owner);
    if (owner == nullptr)
    {
        const char *word = words.type;
        char first = word[0] >= 'a' && word[0] <= 'z' ? char(word[0] - 'a' + 'A') : word[0];
        return text.Append("the template") && text.Append(&first, 1) && text.AppendText(word + 1);
    }
    r_done = false;
    if (x_property != kRyPropertyLongId)
        return text.AppendText(words.prefix) && text.AppendText(words.type) && text.Append(" \"") &&
               text.Append(RyNameGetString(m_name.get())) && text.Append("\" of ");
    // The usual piece, "button id 1003 of ", written in one go where the buffer has room for
    // it: the words copied up to what the id and the " of " leave.
    constexpr uint32_t kRoom = 64, kAfterWords = sizeof " id " - 1 + 11 + sizeof " of " - 1;
    if (char *out = text.Room(kRoom))
    {
        const char *limit = out + kRoom - kAfterWords, *prefix = words.prefix, *word = words.type;
        out = PutUpTo(PutUpTo(out, limit, prefix), limit, word);
        if (*prefix == 0 && *word == 0)
        {
            std::memcpy(out, " id ", 4);
            out = PutId(out + 4, m_id);
            std::memcpy(out, " of ", 4);
            text.Wrote(out + 4);
            return true;
        }
    }
    return text.AppendText(words.prefix) && text.AppendText(words.type) && text.Append(" id ") &&
           text.AppendId(m_id) && text.Append(" of ");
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
