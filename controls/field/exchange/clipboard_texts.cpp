/*
 * Converts between pickled styled text and plain text, RTF, HTML or styled-text arrays, with a
 * paragraph list as the middle form. An export unpickles into a conversion field and passes the
 * first paragraph to a writer; an import lets a reader build paragraphs in such a field and
 * pickles them. Two further conversions stop at the paragraphs and give them to the caller's own
 * field. The installer fills the clipboards' table by position, so the order of the functions
 * there must match its members.
 */
#include "controls/field/exchange/clipboard_texts.h"

#include <memory>
#include <new>
#include <string>

#include "controls/field/exchange/html.h"
#include "controls/field/exchange/rtf.h"
#include "controls/field/exchange/styled_text.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "controls/field/styled_text_holder.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/pickle/object_pickle.h"

namespace
{

// The paragraphs of a conversion, deleted with it unless handed on.
class Paragraphs
{
  public:
    explicit Paragraphs(RyDListNode *list = nullptr) : m_list(list) {}
    // Two holders of one list would each delete its nodes, so copying is off.
    Paragraphs(const Paragraphs &) = delete;
    Paragraphs &operator=(const Paragraphs &) = delete;
    ~Paragraphs()
    {
        // The loop relies on RemoveFrom to move m_list on to a remaining node and to leave it null
        // after the last.
        while (m_list != nullptr)
            delete RyDListNode::RemoveFrom(m_list, m_list);
    }
    RyParagraph *First() const { return static_cast<RyParagraph *>(m_list); }
    RyDListNode *Take()
    {
        RyDListNode *list = m_list;
        m_list = nullptr;
        return list;
    }

  private:
    RyDListNode *m_list;
};

// The field conversions run in: the template field, whose stack resolves fonts and colours as
// a new field's would, or, without templates, a field made for the one conversion.
class ConversionField
{
  public:
    ConversionField() : m_field(dynamic_cast<RyField *>(RyTemplateGet(kRyTemplateField)))
    {
        if (m_field != nullptr) return;
        // When this allocation fails the field stays null, so users of Get test for null first.
        m_made.reset(new (std::nothrow) RyField);
        m_field = m_made.get();
    }
    RyField *Get() const { return m_field; }

  private:
    // Owns the field made for one conversion and stays empty when the template field is used, so
    // the template is not deleted here.
    std::unique_ptr<RyField> m_made;
    RyField *m_field;
};

// The paragraphs of the first styled-text holder in the pickle, given to the field; null when
// the pickle holds none or does not read.
RyDListNode *ParagraphsOfStyled(RyField &field, RyDataRef styled)
{
    RyObject **objects = nullptr;
    uint32_t count = 0;
    auto *stack = static_cast<RyStack *>(field.GetStack());
    if (!RyObjectPickleRead(styled, stack, objects, count)) return nullptr;
    RyDListNode *paragraphs = nullptr;
    for (uint32_t i = 0; i < count; i++)
    {
        auto *holder = dynamic_cast<RyStyledText *>(objects[i]);
        // The first holder that yields paragraphs is the one used. They are taken out before the
        // holder is discarded below, so they outlive it.
        if (holder != nullptr && paragraphs == nullptr) paragraphs = holder->TakeParagraphs(&field);
        RyObjectPickleDiscard(objects[i]);
    }
    delete[] objects;
    return paragraphs;
}

bool BytesToData(const std::string &bytes, RyDataRef &r_data)
{
    return RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), r_data);
}

std::string BytesOf(RyDataRef data)
{
    // The length goes with the pointer, so zero bytes inside the data are kept.
    return {reinterpret_cast<const char *>(RyDataGetBytePtr(data)), RyDataGetLength(data)};
}

// Reads the styled text into the conversion field and hands its paragraphs to the export.
template <typename Export> bool ExportStyled(RyDataRef styled, Export export_paragraphs)
{
    // Declared before the paragraphs and so destroyed after them: the field outlives the list that
    // was made for it.
    ConversionField field;
    if (field.Get() == nullptr) return false;
    Paragraphs paragraphs(ParagraphsOfStyled(*field.Get(), styled));
    // First is null when the pickle did not read or held no styled text, and the writer is then
    // not called.
    return paragraphs.First() != nullptr && export_paragraphs(*field.Get(), paragraphs.First());
}

// Pickles what the import reads into the conversion field.
template <typename Import> bool ImportStyled(Import import_paragraphs, RyDataRef &r_styled)
{
    // The field must live until the pickling returns, because the imported paragraphs were made
    // for it.
    ConversionField field;
    return field.Get() != nullptr &&
           RyStyledTextPickle(field.Get(), import_paragraphs(*field.Get()), r_styled);
}

bool StyledToText(RyDataRef styled, RyStringRef &r_text)
{
    return ExportStyled(
        styled, [&r_text](RyField &field, RyParagraph *first)
        { return RyFieldExportPlainText(&field, first, 0, kRyFieldExportEnd, r_text); });
}

bool StyledToRtf(RyDataRef styled, RyDataRef &r_rtf)
{
    return ExportStyled(styled,
                        [&r_rtf](RyField &field, RyParagraph *first)
                        {
                            // The writer fills a local string, and r_rtf is made from it after the
                            // writer has succeeded.
                            std::string rtf;
                            return RyFieldExportRtf(field, first, 0, kRyFieldExportEnd, rtf) &&
                                   BytesToData(rtf, r_rtf);
                        });
}

bool StyledToHtml(RyDataRef styled, RyStringRef &r_html)
{
    return ExportStyled(styled,
                        [&r_html](RyField &field, RyParagraph *first)
                        {
                            std::string html;
                            // By the writer's contract in html.h characters outside printable
                            // ASCII are entities, so decoding the result as UTF-8 changes nothing.
                            return RyFieldExportHtml(field, first, 0, kRyFieldExportEnd, false,
                                                     html) &&
                                   RyStringCreateWithBytes(html.data(), uint32_t(html.size()),
                                                           kRyStringEncodingUTF8, false, r_html);
                        });
}

bool StyledToArray(RyDataRef styled, RyArrayRef &r_array)
{
    return ExportStyled(styled,
                        [&r_array](RyField &field, RyParagraph *first) {
                            return RyFieldExportStyledText(field, first, 0, kRyFieldExportEnd,
                                                           false, false, r_array);
                        });
}

bool RtfToStyled(RyDataRef rtf, RyDataRef &r_styled)
{
    std::string bytes = BytesOf(rtf);
    return ImportStyled([&bytes](RyField &field) { return RyFieldImportRtf(field, bytes); },
                        r_styled);
}

bool HtmlToStyled(RyStringRef html, RyDataRef &r_styled)
{
    RyOwned<RyData> utf8;
    if (!RyStringEncode(html, kRyStringEncodingUTF8, false, utf8.out())) return false;
    std::string bytes = BytesOf(utf8);
    // The true tells the reader that the bytes are UTF-8, which also keeps a charset declared
    // inside the HTML from switching the mode.
    return ImportStyled([&bytes](RyField &field) { return RyFieldImportHtml(field, bytes, true); },
                        r_styled);
}

bool ArrayToStyled(RyArrayRef array, RyDataRef &r_styled)
{
    return ImportStyled([array](RyField &field) { return RyImportStyledTextArray(field, array); },
                        r_styled);
}

bool TextToStyled(RyStringRef text, RyDataRef &r_styled)
{
    return ImportStyled([text](RyField &field) { return field.ImportPlainText(text); }, r_styled);
}

RyDListNode *StyledToParagraphs(RyFieldControl &control, RyDataRef styled)
{
    // A control that is not a RyField casts to null and gets a null list, the same answer as for a
    // pickle without styled text.
    auto *field = dynamic_cast<RyField *>(&control);
    return field != nullptr ? ParagraphsOfStyled(*field, styled) : nullptr;
}

RyDListNode *TextToParagraphs(RyFieldControl &control, RyStringRef text)
{
    auto *field = dynamic_cast<RyField *>(&control);
    return field != nullptr ? field->ImportPlainText(text) : nullptr;
}

} // namespace

void RyFieldInstallClipboardTexts()
{
    RyClipboardTexts = {StyledToText,       StyledToRtf,     StyledToHtml,  StyledToArray,
                        RtfToStyled,        HtmlToStyled,    ArrayToStyled, TextToStyled,
                        StyledToParagraphs, TextToParagraphs};
}
