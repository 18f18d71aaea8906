// Styled-text arrays out of the export walk and back into paragraphs.
#include "controls/field/exchange/styled_text.h"

#include <cstring>
#include <optional>
#include <string>

#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/field/field_chunk_properties.h"
#include "controls/field/field_export.h"
#include "controls/field/paragraph.h"
#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "objects/appearance/text_style.h"
#include "objects/properties/custom_types.h"
#include "platform/interface/screen_context.h"
#include "script/exec_context.h"

namespace
{

bool KeyName(const char *key, RyOwned<RyName> &r_name)
{
    return RyNameCreateWithNativeChars(key, uint32_t(std::strlen(key)), r_name.out());
}

bool StoreValue(RyArrayRef array, const char *key, RyValueRef value)
{
    RyOwned<RyName> name;
    return KeyName(key, name) && RyArrayStoreValue(array, false, name, value);
}

bool StoreText(RyArrayRef array, const char *key, const std::string &text)
{
    RyOwned<RyString> string;
    return RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()) &&
           StoreValue(array, key, RyValueOf(string.get()));
}

bool StoreString(RyArrayRef array, const char *key, RyStringRef text)
{
    return StoreValue(array, key, RyValueOf(text != nullptr ? text : kRyEmptyString));
}

bool StoreInteger(RyArrayRef array, const char *key, int64_t value)
{
    return StoreText(array, key, std::to_string(value));
}

bool StoreBoolean(RyArrayRef array, const char *key, bool value)
{
    return StoreValue(array, key, RyValueOf(value ? kRyTrue : kRyFalse));
}

std::string ColorText(uint32_t rgb)
{
    return std::to_string((rgb >> 16) & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
           std::to_string(rgb & 0xFF);
}

std::string ColorText(const RyColor &color)
{
    return ColorText(uint32_t(color.red >> 8) << 16 | uint32_t(color.green >> 8) << 8 |
                     uint32_t(color.blue >> 8));
}

bool StoreStyle(RyArrayRef array, const char *key, uint16_t style)
{
    RyOwned<RyString> text;
    return RyTextStyleFormat(style, text.out()) && StoreString(array, key, text);
}

const char *const kAlignNames[] = {"left", "center", "right", "justify"};
const char *const kListNames[] = {"",
                                  "disc",
                                  "circle",
                                  "square",
                                  "decimal",
                                  "lower latin",
                                  "upper latin",
                                  "lower roman",
                                  "upper roman",
                                  "skip"};

// The paragraph attributes in their fixed order; in the effective form every attribute a
// paragraph inherits is written too.
bool ExportParagraphStyle(RyArrayRef array, const RyParagraphStyle &style, bool effective,
                          bool hidden)
{
    auto a = [&](uint8_t bit) { return effective || (style.present_a & bit) != 0; };
    auto b = [&](uint8_t bit) { return effective || (style.present_b & bit) != 0; };
    auto c = [&](uint8_t bit) { return effective || (style.present_c & bit) != 0; };
    bool ok = true;
    if (a(0x1)) ok = ok && StoreText(array, "textAlign", kAlignNames[style.packed & 0x3]);
    uint32_t list_style = (style.packed >> 2) & 0xF;
    bool has_list_indent = (style.present_b & 0x8) != 0;
    if ((style.present_a & 0x2) != 0 && list_style != 0 && list_style <= 9)
    {
        ok = ok && StoreText(array, "listStyle", kListNames[list_style]) &&
             StoreInteger(array, "listDepth", ((style.packed >> 6) & 0xF) + 1);
        if (has_list_indent) ok = ok && StoreInteger(array, "listIndent", style.list_indent);
    }
    if (!has_list_indent && a(0x4))
        ok = ok && StoreInteger(array, "firstIndent", style.first_indent);
    if (a(0x8)) ok = ok && StoreInteger(array, "leftIndent", style.left_indent);
    if ((style.present_c & 0x4) != 0 && style.list_index != 0)
        ok = ok && StoreInteger(array, "listIndex", style.list_index);
    if (a(0x10)) ok = ok && StoreInteger(array, "rightIndent", style.right_indent);
    if (a(0x20)) ok = ok && StoreInteger(array, "spaceAbove", style.space_above);
    if (a(0x40)) ok = ok && StoreInteger(array, "spaceBelow", style.space_below);
    if (a(0x80))
    {
        std::string stops;
        for (uint16_t i = 0; i < style.tab_stop_count; i++)
        {
            if (i != 0) stops += ',';
            stops += std::to_string(style.tab_stops[i]);
        }
        ok = ok && StoreText(array, "tabStops", stops);
    }
    if (b(0x1))
    {
        std::string alignments;
        for (uint16_t i = 0; i < style.tab_alignment_count; i++)
            alignments += std::string(i != 0 ? "," : "") + kAlignNames[style.tab_alignments[i] & 3];
        ok = ok && StoreText(array, "tabAlign", alignments);
    }
    if ((style.present_b & 0x2) != 0)
        ok = ok && StoreText(array, "backgroundColor", ColorText(style.background_color));
    if (b(0x4)) ok = ok && StoreInteger(array, "borderWidth", style.border_width);
    if (b(0x10))
        ok = ok && StoreBoolean(array, "hGrid", (style.switches & kRyParagraphSwitchHGrid) != 0);
    if (b(0x20))
        ok = ok && StoreBoolean(array, "vGrid", (style.switches & kRyParagraphSwitchVGrid) != 0);
    if (b(0x40)) ok = ok && StoreText(array, "borderColor", ColorText(style.border_color));
    if (b(0x80))
        ok = ok &&
             StoreBoolean(array, "dontWrap", (style.switches & kRyParagraphSwitchDontWrap) != 0);
    if (c(0x1)) ok = ok && StoreInteger(array, "padding", style.padding);
    if (hidden || effective) ok = ok && StoreBoolean(array, "hidden", hidden);
    return ok;
}

// The run's own attributes, and in the effective form the field's for the four it inherits.
bool ExportRunStyle(RyArrayRef array, const RyField &field, const RyBlock *run, bool effective)
{
    RyTextAttributes own;
    if (run != nullptr) run->GetStyleAttributes(own);
    RyNameRef font = nullptr;
    uint16_t size = 0, style = 0;
    if (effective) (void)const_cast<RyField &>(field).GetEffectiveFontAttrs(font, size, style);
    auto has = [&](uint32_t bit) { return (own.mask & bit) != 0; };
    bool ok = true;
    if (has(RyTextAttributes::kForeground))
        ok = ok && StoreText(array, "textColor", ColorText(own.foreground));
    else if (effective)
    {
        RyExecContext context;
        RyNamedColor color = {nullptr, {0, 0, 0}, true};
        if (const_cast<RyField &>(field).GetColor(context, kRyPropertyForeColor, true, color,
                                                  false) &&
            !color.empty)
            ok = ok && StoreText(array, "textColor", ColorText(color.color));
        if (color.name != nullptr) RyValueRelease(color.name);
    }
    if (has(RyTextAttributes::kBackground))
        ok = ok && StoreText(array, "backgroundColor", ColorText(own.background));
    if (has(RyTextAttributes::kLinkText)) ok = ok && StoreString(array, "linkText", own.link_text);
    if (has(RyTextAttributes::kImageSource))
        ok = ok && StoreString(array, "imageSource", own.image_source);
    if (has(RyTextAttributes::kFontName))
        ok = ok && StoreString(array, "textFont", own.font_name);
    else if (effective && font != nullptr)
        ok = ok && StoreString(array, "textFont", RyNameGetString(font));
    if (has(RyTextAttributes::kTextStyle))
        ok = ok && StoreStyle(array, "textStyle", own.text_style);
    else if (effective)
        ok = ok && StoreStyle(array, "textStyle", field.GetEffectiveTextStyle());
    if (has(RyTextAttributes::kTextSize))
        ok = ok && StoreInteger(array, "textSize", own.text_size);
    else if (effective)
        ok = ok && StoreInteger(array, "textSize", size);
    if (has(RyTextAttributes::kTextShift))
        ok = ok && StoreInteger(array, "textShift", own.text_shift);
    return ok;
}

struct Export
{
    const RyField *field;
    bool effective;
    RyOwned<RyArray> result;
    RyOwned<RyArray> paragraph;
    RyOwned<RyArray> runs;
    RyOwned<RyArray> run;
    RyOwned<RyString> run_text;
    int32_t paragraph_count = 0;
    int32_t run_count = 0;

    bool CloseRun()
    {
        if (run.get() == nullptr) return true;
        bool ok = StoreString(run, "text", run_text) &&
                  RyArrayStoreValueAtIndex(runs, run_count, RyValueOf(run.get()));
        run.reset();
        run_text.reset();
        return ok;
    }
    bool OpenRun(const RyFieldExportData &data, bool with_text)
    {
        run_count++;
        if (!RyArrayCreateMutable(run.out()) || !RyStringCreateMutable(0, run_text.out()))
            return false;
        if (with_text && !RyStringAppendSubstring(run_text, data.text, {data.start, data.length}))
            return false;
        if (!with_text || data.run == nullptr) return !with_text || !effective || Style(nullptr);
        if ((data.run->GetFlags() & kRyBlockMetadata) != 0 &&
            !StoreString(run, "metadata", data.run->GetMetadata()))
            return false;
        return !(data.has_run_style || effective) || Style(data.run);
    }
    bool Style(const RyBlock *block)
    {
        RyOwned<RyArray> style;
        return RyArrayCreateMutable(style.out()) &&
               ExportRunStyle(style, *field, block, effective) &&
               StoreValue(run, "style", RyValueOf(style.get()));
    }
};

bool ExportEvent(void *context, RyFieldExportEvent event, const RyFieldExportData &data)
{
    auto &state = *static_cast<Export *>(context);
    switch (event)
    {
    case kRyFieldExportBeginParagraph:
    {
        state.paragraph_count++;
        state.run_count = 0;
        if (!RyArrayCreateMutable(state.paragraph.out()) || !RyArrayCreateMutable(state.runs.out()))
            return false;
        if (data.has_paragraph_style || state.effective)
        {
            RyOwned<RyArray> style;
            bool hidden = (data.paragraph_style.switches & kRyParagraphSwitchHidden) != 0;
            if (!RyArrayCreateMutable(style.out()) ||
                !ExportParagraphStyle(style, data.paragraph_style, state.effective, hidden) ||
                !StoreValue(state.paragraph, "style", RyValueOf(style.get())))
                return false;
        }
        if (data.has_paragraph_style && (data.paragraph_style.present_c & 0x2) != 0 &&
            data.paragraph_style.metadata != nullptr &&
            !StoreString(state.paragraph, "metadata", data.paragraph_style.metadata))
            return false;
        return true;
    }
    case kRyFieldExportNativeText:
    case kRyFieldExportUnicodeText:
        return state.CloseRun() && state.OpenRun(data, true);
    case kRyFieldExportLineBreak:
        return (state.run.get() != nullptr || state.OpenRun(data, false)) &&
               RyStringAppendChar(state.run_text, u'\v');
    case kRyFieldExportEndParagraph:
        return state.CloseRun() &&
               StoreValue(state.paragraph, "runs", RyValueOf(state.runs.get())) &&
               RyArrayStoreValueAtIndex(state.result, state.paragraph_count,
                                        RyValueOf(state.paragraph.get()));
    }
    return true;
}

} // namespace

bool RyFieldExportStyledText(const RyField &field, RyParagraph *first, uint32_t start, uint32_t end,
                             bool formatted, bool effective, RyArrayRef &r_array)
{
    Export state{&field, effective, {}, {}, {}, {}, {}};
    if (!RyArrayCreateMutable(state.result.out())) return false;
    uint32_t flags = kRyFieldExportParagraphs | kRyFieldExportRuns | kRyFieldExportParagraphStyles |
                     kRyFieldExportRunStyles;
    if (formatted) flags |= kRyFieldExportLineBreaks;
    if (effective) flags |= kRyFieldExportEffective;
    if (!RyFieldExportParagraphs(&field, flags, first, start, end, ExportEvent, &state))
        return false;
    r_array = state.result.take();
    return true;
}

namespace
{

// The value at the key, borrowed; null when missing.
RyValueRef Fetch(RyArrayRef array, const char *key)
{
    RyOwned<RyName> name;
    RyValueRef value = nullptr;
    if (!KeyName(key, name) || !RyArrayFetchValue(array, false, name, value))
    {
        RyErrorReset();
        return nullptr;
    }
    return value;
}

bool IsArray(RyValueRef value)
{
    return value != nullptr && RyValueGetTypeCode(value) == kRyValueTypeCodeArray;
}

bool IsEmpty(RyValueRef value)
{
    if (value == nullptr) return true;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        return true;
    case kRyValueTypeCodeString:
        return RyStringIsEmpty(RyValueAs<RyString>(value));
    case kRyValueTypeCodeName:
        return RyNameIsEmpty(RyValueAs<RyName>(value));
    case kRyValueTypeCodeArray:
        return RyArrayIsEmpty(RyValueAs<RyArray>(value));
    case kRyValueTypeCodeData:
        return RyDataGetLength(RyValueAs<RyData>(value)) == 0;
    default:
        return false;
    }
}

// Keys 1 to N and nothing else (as indexes or as their digits); the empty array is none.
bool IsSequence(RyArrayRef array)
{
    uint32_t count = RyArrayGetCount(array);
    if (count == 0) return false;
    for (uint32_t i = 1; i <= count; i++)
    {
        RyValueRef value = nullptr;
        if (!RyArrayFetchValueAtIndex(array, int32_t(i), value) || value == nullptr)
        {
            RyErrorReset();
            return false;
        }
    }
    return true;
}

// A value as text: strings and names as they are, data as native characters, numbers and
// booleans as they print; null for arrays and what does not convert.
RyOwned<RyString> AsText(RyValueRef value)
{
    RyOwned<RyString> text;
    if (value == nullptr) return text;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeString:
        text.reset(RyValueRetain(RyValueAs<RyString>(value)));
        break;
    case kRyValueTypeCodeName:
        text.reset(RyValueRetain(RyNameGetString(RyValueAs<RyName>(value))));
        break;
    case kRyValueTypeCodeData:
    {
        RyDataRef data = RyValueAs<RyData>(value);
        if (!RyStringCreateWithNativeChars(reinterpret_cast<const char *>(RyDataGetBytePtr(data)),
                                           RyDataGetLength(data), text.out()))
            RyErrorReset();
        break;
    }
    case kRyValueTypeCodeNumber:
        if (!RyStringFormat(text.out(), "%.15g", RyNumberFetchAsReal(RyValueAs<RyNumber>(value))))
            RyErrorReset();
        break;
    case kRyValueTypeCodeBoolean:
        if (!RyStringCreateWithCString(value == RyValueOf(kRyTrue) ? "true" : "false", text.out()))
            RyErrorReset();
        break;
    default:
        break;
    }
    return text;
}

std::optional<int64_t> AsInteger(RyValueRef value)
{
    RyOwned<RyString> text = AsText(value);
    if (text.get() == nullptr) return std::nullopt;
    RyOwned<RyNumber> number;
    if (!RyNumberParse(text, number.out()))
    {
        RyErrorReset();
        return std::nullopt;
    }
    double real = RyNumberFetchAsReal(number);
    if (real != real || real < -2147483648.0 || real > 4294967295.0) return std::nullopt;
    return int64_t(real);
}

std::optional<RyColor> AsColor(RyValueRef value)
{
    RyOwned<RyString> text = AsText(value);
    if (text.get() == nullptr || RyStringIsEmpty(text)) return std::nullopt;
    RyColor color{};
    if (!RyScreenContextGet().ParseColorWithName(text, color, nullptr))
    {
        RyErrorReset();
        return std::nullopt;
    }
    return color;
}

struct Import
{
    RyField &field;
    RyDListNode *list = nullptr;
    bool failed = false;

    RyParagraph *Last() const
    {
        return list != nullptr ? static_cast<RyParagraph *>(list->Prev()) : nullptr;
    }
    RyParagraph *NewParagraph(RyValueRef style, RyValueRef metadata)
    {
        RyParagraph *paragraph = RyFieldAppendParagraph(field, list, nullptr);
        if (paragraph == nullptr)
        {
            failed = true;
            return nullptr;
        }
        if (IsArray(style)) paragraph->SetAttributesFromArray(RyValueAs<RyArray>(style));
        if (metadata != nullptr)
        {
            RyOwned<RyString> text = AsText(metadata);
            if (text.get() != nullptr && !paragraph->SetMetadataUnlessEmpty(text)) RyErrorReset();
        }
        return paragraph;
    }
    void StyleRun(RyBlock &block, RyArrayRef style, RyStringRef metadata)
    {
        bool ok = true;
        if (metadata != nullptr) ok = ok && RyFieldRunWriters::Metadata(block, metadata);
        if (style != nullptr)
        {
            if (auto color = AsColor(Fetch(style, "textColor")))
                ok = ok && RyFieldRunWriters::Foreground(block, &*color);
            if (auto color = AsColor(Fetch(style, "backgroundColor")))
                ok = ok && RyFieldRunWriters::Background(block, &*color);
            if (auto shift = AsInteger(Fetch(style, "textShift")))
                if (*shift >= INT16_MIN && *shift <= INT16_MAX)
                    ok = ok && RyFieldRunWriters::TextShift(block, int16_t(*shift));
            RyOwned<RyString> font = AsText(Fetch(style, "textFont"));
            if (font.get() != nullptr && !RyStringIsEmpty(font))
            {
                // "Name,language" names the font alone.
                uint32_t comma = 0;
                if (RyStringFirstIndexOfChar(font, u',', 0, kRyStringOptionExact, comma) &&
                    !RyStringSubstring(font, {0, comma}))
                    ok = false;
                ok = ok && RyFieldRunWriters::TextFont(block, font);
            }
            if (auto size = AsInteger(Fetch(style, "textSize")))
                if (*size > 0 && *size <= 65535)
                {
                    uint16_t value = uint16_t(*size);
                    ok = ok && RyFieldRunWriters::TextSize(block, &value);
                }
            RyOwned<RyString> style_text = AsText(Fetch(style, "textStyle"));
            if (style_text.get() != nullptr && !RyStringIsEmpty(style_text))
            {
                RyExecContext context;
                uint16_t value = 0;
                (void)RyTextStyleParse(context, style_text, value);
                ok = ok && RyFieldRunWriters::TextStyle(block, value);
            }
            if (RyValueRef link = Fetch(style, "linkText"))
            {
                RyOwned<RyString> text = AsText(link);
                ok = ok && RyFieldRunWriters::LinkText(block, text);
            }
            if (RyValueRef source = Fetch(style, "imageSource"))
            {
                RyOwned<RyString> text = AsText(source);
                ok = ok && RyFieldRunWriters::ImageSource(block, text);
            }
        }
        if (!ok) failed = true;
    }
    void Run(RyArrayRef run, uint32_t depth)
    {
        if (failed || depth > kRyStyledTextMaximumDepth) return;
        if (IsSequence(run))
        {
            for (uint32_t i = 1; i <= RyArrayGetCount(run) && !failed; i++)
            {
                RyValueRef element = nullptr;
                if (RyArrayFetchValueAtIndex(run, int32_t(i), element) && IsArray(element))
                    Run(RyValueAs<RyArray>(element), depth + 1);
                RyErrorReset();
            }
            return;
        }
        RyValueRef style_value = Fetch(run, "style");
        RyArrayRef style = !IsEmpty(style_value) && IsArray(style_value)
                               ? RyValueAs<RyArray>(style_value)
                               : nullptr;
        RyValueRef metadata_value = Fetch(run, "metadata");
        RyOwned<RyString> metadata =
            IsEmpty(metadata_value) ? RyOwned<RyString>() : AsText(metadata_value);
        RyValueRef characters = Fetch(run, "text");
        if (IsEmpty(characters)) characters = Fetch(run, "unicodeText");
        if (IsEmpty(characters) || IsArray(characters)) return;
        RyOwned<RyString> text = AsText(characters);
        if (text.get() == nullptr) return;
        RyParagraph *paragraph = Last();
        if (paragraph == nullptr && (paragraph = NewParagraph(nullptr, nullptr)) == nullptr) return;
        uint32_t length = RyStringGetLength(text);
        for (uint32_t piece = 0, i = 0; i <= length && !failed; i++)
        {
            if (i < length && RyStringGetCharAtIndex(text, i) != u'\n') continue;
            if (i > piece)
            {
                RyOwned<RyString> part;
                RyBlock *block = nullptr;
                if (!RyStringCopySubstring(text, {piece, i - piece}, part.out()) ||
                    (block = paragraph->AppendText(part)) == nullptr)
                {
                    failed = true;
                    return;
                }
                StyleRun(*block, style, metadata);
            }
            if (i == length) break;
            // A line feed starts a paragraph like the one before, but for its list index.
            RyParagraph *next = RyFieldAppendParagraph(field, list, nullptr);
            if (next == nullptr || !next->CopyAttributes(*paragraph) ||
                (next->HasAttributes() && !next->SetListIndexRaw(0)))
            {
                failed = true;
                return;
            }
            next->DropEmptyAttributes();
            paragraph = next;
            piece = i + 1;
        }
    }
    void Paragraphs(RyArrayRef array, bool start_new, uint32_t depth)
    {
        for (uint32_t i = 1; i <= RyArrayGetCount(array) && !failed; i++)
        {
            RyValueRef element = nullptr;
            if (!RyArrayFetchValueAtIndex(array, int32_t(i), element) || !IsArray(element))
            {
                RyErrorReset();
                continue;
            }
            RyArrayRef item = RyValueAs<RyArray>(element);
            if (IsSequence(item))
            {
                if (depth < kRyStyledTextMaximumDepth) Paragraphs(item, start_new, depth + 1);
                continue;
            }
            RyValueRef runs = Fetch(item, "runs");
            if (runs != nullptr)
            {
                bool runs_array = IsArray(runs);
                if ((runs_array && !RyArrayIsEmpty(RyValueAs<RyArray>(runs)) &&
                     !IsSequence(RyValueAs<RyArray>(runs))) ||
                    (!runs_array && !IsEmpty(runs)))
                    continue;
                if (NewParagraph(Fetch(item, "style"), Fetch(item, "metadata")) == nullptr) return;
                if (runs_array)
                    for (uint32_t r = 1; r <= RyArrayGetCount(RyValueAs<RyArray>(runs)); r++)
                    {
                        RyValueRef run = nullptr;
                        if (RyArrayFetchValueAtIndex(RyValueAs<RyArray>(runs), int32_t(r), run) &&
                            IsArray(run))
                            Run(RyValueAs<RyArray>(run), depth + 1);
                        RyErrorReset();
                    }
                start_new = true;
                continue;
            }
            if (start_new && NewParagraph(nullptr, nullptr) == nullptr) return;
            Run(item, depth + 1);
            start_new = false;
        }
    }
};

void DeleteList(RyDListNode *list)
{
    while (list != nullptr)
        delete RyDListNode::RemoveFrom(list->Prev(), list);
}

} // namespace

RyDListNode *RyImportStyledTextArray(RyField &field, RyArrayRef array)
{
    if (array == nullptr || !IsSequence(array)) return nullptr;
    Import state{field};
    state.Paragraphs(array, true, 0);
    if (state.failed)
    {
        DeleteList(state.list);
        RyErrorReset();
        return nullptr;
    }
    for (RyDListNode *node = state.list; node != nullptr;)
    {
        static_cast<RyParagraph *>(node)->MergeEqualBlocks();
        node = node->Next();
        if (node == state.list) break;
    }
    return state.list;
}
