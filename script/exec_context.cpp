// Making, copying and discarding contexts and recording execution errors. The error lists live
// for the whole run; a context without them (a test, a tool) still keeps its status right.
#include "script/exec_context.h"

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "script/diagnostic_list.h"
#include "script/value_helpers.h"

// All four delimiters are retained, even those the source only borrows, which is why the copy can
// mark every one as owned. The status is copied as well, so a copy of a failed context starts out
// failed. A new member must be added to this list, or copies will get its default.
RyExecContext::RyExecContext(const RyExecContext &other)
    : m_status(other.m_status), m_object(other.m_object), m_part_id(other.m_part_id),
      m_behaviour(other.m_behaviour), m_handler_list(other.m_handler_list),
      m_handler(other.m_handler), m_item_delimiter(RyValueRetain(other.m_item_delimiter)),
      m_column_delimiter(RyValueRetain(other.m_column_delimiter)),
      m_line_delimiter(RyValueRetain(other.m_line_delimiter)),
      m_row_delimiter(RyValueRetain(other.m_row_delimiter)), m_number_width(other.m_number_width),
      m_number_trailing(other.m_number_trailing), m_number_forced(other.m_number_forced),
      m_century_cutoff(other.m_century_cutoff), m_line(other.m_line), m_column(other.m_column),
      m_compare_options(other.m_compare_options), m_flags(other.m_flags),
      m_owned_delimiters(kOwnsAllDelimiters)
{
}

// A delimiter without its bit is a borrowed default for which no reference was taken. The mask is
// not cleared, so this suits only a context that is ending.
void RyExecContext::ReleaseDelimiters()
{
    if ((m_owned_delimiters & kOwnsItemDelimiter) != 0) RyValueRelease(m_item_delimiter);
    if ((m_owned_delimiters & kOwnsColumnDelimiter) != 0) RyValueRelease(m_column_delimiter);
    if ((m_owned_delimiters & kOwnsLineDelimiter) != 0) RyValueRelease(m_line_delimiter);
    if ((m_owned_delimiters & kOwnsRowDelimiter) != 0) RyValueRelease(m_row_delimiter);
}

// The new string is retained before the old one is released, so setting the same string again
// cannot destroy it. On a fresh context the first item delimiter releases nothing and turns the
// mask from 0 to 1; the second releases the first.
void RyExecContext::ReplaceDelimiter(RyStringRef &x_slot, uint8_t owned_bit, RyStringRef delimiter)
{
    RyStringRef old = x_slot;
    x_slot = RyValueRetain(delimiter);
    if ((m_owned_delimiters & owned_bit) != 0) RyValueRelease(old);
    m_owned_delimiters |= owned_bit;
}

void RyExecContext::SetItemDelimiter(RyStringRef delimiter)
{
    ReplaceDelimiter(m_item_delimiter, kOwnsItemDelimiter, delimiter);
}

void RyExecContext::SetColumnDelimiter(RyStringRef delimiter)
{
    ReplaceDelimiter(m_column_delimiter, kOwnsColumnDelimiter, delimiter);
}

// Lines and rows start with the same default string but have separate slots, so this leaves the
// row delimiter alone.
void RyExecContext::SetLineDelimiter(RyStringRef delimiter)
{
    ReplaceDelimiter(m_line_delimiter, kOwnsLineDelimiter, delimiter);
}

void RyExecContext::SetRowDelimiter(RyStringRef delimiter)
{
    ReplaceDelimiter(m_row_delimiter, kOwnsRowDelimiter, delimiter);
}

void RyExecContext::SetNumberFormat(uint16_t width, uint16_t trailing, uint16_t forced)
{
    m_number_width = width;
    m_number_trailing = trailing;
    m_number_forced = forced;
}

void RyExecContext::Throw(uint16_t code, RyValueRef hint)
{
    m_status = kRyExecStatusError;
    if (RyExecErrors == nullptr) return;
    // Stays null when there is no hint, so AddLine leaves the field out; the empty string set
    // below gives a trailing comma instead.
    RyOwned<RyString> text;
    // A value with no text form gives an empty hint.
    if (hint != nullptr && !RyValueCopyAsText(hint, text.out()))
    {
        RyErrorReset();
        text.reset(RyValueRetain(kRyEmptyString));
    }
    RyExecErrors->AddLine(code, m_line, m_column, text);
}

void RyExecContext::ThrowWithNumber(uint16_t code, uint32_t number)
{
    // The status is set even when the list drops the entry.
    m_status = kRyExecStatusError;
    if (RyExecErrors != nullptr) RyExecErrors->AddWithNumber(code, m_line, m_column, number);
}

void RyExecContext::ThrowText(RyStringRef text)
{
    m_status = kRyExecStatusError;
    // SetText ignores RyErrorLock, so the text is stored even while recording is off. Later throws
    // still set the status but add no line until the list is cleared.
    if (RyExecErrors != nullptr) RyExecErrors->SetText(text, true);
}
