// The RTF reader: one forward pass of a tokenizer over 8-bit characters, a stack of group
// states, a handler per destination, and two flush steps handing paragraph and run records
// to the sink, runs only when their format changes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "controls/field/exchange/rtf.h"
#include "controls/field/field.h"
#include "controls/field/field_export.h"
#include "foundation/strings/strings.h"
#include "foundation/text/unicode.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "objects/appearance/text_style.h"

namespace
{

// What the tokens of a group are taken for. The value is part of State, so a word that changes it
// holds up to the closing brace of its group, and the groups opened inside inherit it.
enum Destination : uint8_t
{
    kSkipped = 0,
    kText = 1,
    kFontTable = 2,
    kColorTable = 3,
    kNumbering = 4,
    kNumberingText = 5,
    kListTable = 7,
    kListLevelText = 8,
    kListOverrides = 9,
    kListText = 10,
    kFieldInstruction = 12,
};

// Bits of State::flags. Record turns them into style bits and a shift when a run is compared or
// handed over.
enum : uint8_t
{
    kItalic = 1,
    kBold = 2,
    kUnderline = 4,
    kRaised = 8,
    kLowered = 16,
    kStrike = 32,
    kLinkStyle = 64,
};

// Text encodings: Windows code pages at 0x10000 + n, the Macintosh ones from 1024, 1 the
// bytes widened; below 1024 nothing.
constexpr uint32_t kWindows = 0x10000;
constexpr uint32_t kMacRoman = 1024;
constexpr uint32_t kWiden = 1;
// The Windows numbers of the Macintosh code pages: 10000 + n is encoding 1024 + n.
constexpr uint32_t kMacCodePages = 10000;
constexpr uint32_t kMacCodePageCount = 1000;

// Macintosh pages move down to the range from 1024, the rest up to the Windows range: 10000 gives
// 1024, 10001 gives 1025, and 932 gives 0x10000 + 932.
uint32_t CodePageEncoding(uint32_t page)
{
    return page >= kMacCodePages && page < kMacCodePages + kMacCodePageCount
               ? kMacRoman + (page - kMacCodePages)
               : kWindows + page;
}

// The paragraph properties as the words give them. Measures stay in the file's unit until
// FlushParagraph divides them by 20, and -1 means no colour. The level counts from 0 when it comes
// from \ilvl but from 1 when it comes from the \pn words, so FlushParagraph treats the two apart.
// Close uses the comparison to see whether a group changed anything.
struct Paragraph
{
    int32_t level = 0, override_number = 0, list_style = 0, alignment = 0;
    int32_t border_width = 0, padding = 0, first = 0, left = 0, right = 0, before = 0, after = 0;
    int32_t background = -1, border_color = -1;
    bool operator==(const Paragraph &) const = default;
};

// All that a group inherits and that ends with it: Parse pushes a copy at an opening brace and
// Close drops it. Something that must outlive its group is either a member of Reader or copied to
// the enclosing state by Close.
struct State
{
    Destination destination = kText;
    // 0 means that the font names no encoding and the document's code page applies.
    uint32_t encoding = 0;
    int32_t skip = 1;
    std::string font_name;
    uint8_t flags = 0;
    int32_t size = 0;
    int32_t color = -1, background = -1;
    Paragraph paragraph;
    std::u16string run_metadata, paragraph_metadata;
    std::string link;
};

// A font table entry. The charset is kept as read and becomes an encoding when an \f word chooses
// the font.
struct Font
{
    int32_t number;
    std::string name;
    int32_t charset;
};

// A list table entry: the style of each of its levels, where 0 means that nothing has chosen one
// yet.
struct List
{
    int32_t id = -1;
    int32_t styles[9] = {};
};

// A run's format in the sink's terms. Runs are split where two of these differ, so a new member
// has to be set in Record and passed on in HandRun, or it splits runs without reaching the sink.
struct RunRecord
{
    int32_t color = -1, background = -1;
    std::string font_name;
    int32_t size = 0, style = 0, shift = 0;
    std::string link;
    std::u16string metadata;
    bool operator==(const RunRecord &) const = default;
};

// kEnd comes only at the end of the bytes. kError means that Fail has set the error code, and
// Parse stops there.
enum TokenKind
{
    kEnd,
    kChar,
    kOpen,
    kClose,
    kWord,
    kError,
};

// The byte counts only for kChar, the word and its parameter only for kWord. A character token has
// an empty word, so handlers may compare the word without looking at the kind first.
struct Token
{
    TokenKind kind = kEnd;
    uint8_t byte = 0;
    std::string word;
    bool has_parameter = false;
    int64_t parameter = 0;
};

// The encoding of a font's charset number. 0, for a number not listed, makes the text fall back to
// the document's code page; the 6 of charset 2 lies below 1024, so InsertByte drops the bytes of
// such a font.
uint32_t CharsetEncoding(int64_t charset)
{
    switch (charset)
    {
    case 0:
        return kWindows + 1252;
    case 2:
        return 6;
    case 77:
        return kMacRoman;
    case 128:
        return kWindows + 932;
    case 129:
        return kWindows + 949;
    case 130:
        return kWindows + 1361;
    case 134:
        return kWindows + 936;
    case 136:
        return kWindows + 950;
    case 161:
        return kWindows + 1253;
    case 162:
        return kWindows + 1254;
    case 163:
        return kWindows + 1258;
    case 177:
        return kWindows + 1255;
    case 178:
        return kWindows + 1256;
    case 186:
        return kWindows + 1257;
    case 204:
        return kWindows + 1251;
    case 222:
        return kWindows + 874;
    case 238:
        return kWindows + 1250;
    case 254:
        return kWindows + 437;
    default:
        return 0;
    }
}

// Parse takes tokens from Next and gives them to Handle, which picks the handler by the top
// group's destination. Text gathers in pending_bytes and pending under the format in current, and
// FlushRun and FlushParagraph hand it to the sink. Bytes in pending_bytes always follow the units
// in pending, so they are converted before a unit is added. The input bytes are borrowed and have
// to outlive the reader.
struct Reader
{
    Reader(const char *bytes, uint32_t count, RyRtfSink to, void *context)
        : at(reinterpret_cast<const uint8_t *>(bytes)), end(at + count), sink(to),
          sink_context(context)
    {
    }
    const uint8_t *at;
    const uint8_t *end;
    RyRtfSink sink;
    void *sink_context;
    // 0 while all is well. 1 stands for a refusing sink or a value that could not be made, and
    // RyImportRtf then hands over nothing more; the other codes are faults in the input.
    int error = 0;
    // Bytes of a \bin word still to come; Next gives them out raw, braces and backslashes
    // included.
    int64_t binary = 0;
    int32_t skipping = 0;
    std::vector<State> states;
    std::vector<Font> fonts;
    std::vector<int32_t> colors;
    std::vector<List> lists;
    // Filled by ListOverrides and searched by FlushParagraph, which goes from a paragraph's \ls
    // number to a list id and from there to the list.
    std::vector<std::pair<int32_t, int32_t>> overrides; // number, list id
    bool have_list_table = false;
    uint32_t code_page = kWindows + 1252;
    // Bytes not yet converted, all in pending_encoding. They wait so that a character of two bytes
    // is complete when it is converted.
    std::string pending_bytes;
    uint32_t pending_encoding = 0;
    std::u16string pending;
    // format_changed says that the top state may no longer match current, and makes the next
    // character go through FlushRun first. paragraph_pending says that the paragraph's record has
    // not gone to the sink. cell_pending holds back the tab after a table cell until more text
    // follows.
    bool format_changed = true, paragraph_pending = true, cell_pending = false;
    // Together these decide whether an empty last paragraph counts: it does when a \pard came
    // after the last break.
    bool paragraph_ended = false, paragraph_begun = false;
    // The format of the text waiting in pending, which may be older than the format of the top
    // state.
    RunRecord current;
    // True until a \listtext label shows something other than a space; Close then reads it.
    bool blank_label = true;
    // The \listlevel words met in the current list. The first level makes it 1 and uses slot 0.
    int32_t level_counter = 0;
    // The characters of a field's instruction, gathered over all groups nested in it and read by
    // EndField.
    std::string instruction;
    // The font and colour table entries being read.
    int32_t font_number = 0, font_charset = 0;
    std::string font_name_read;
    int32_t red = 0, green = 0, blue = 0;
    // Whether the colour entry being read named a component; an entry without one is stored as -1.
    bool component_given = false;

    State &Top() { return states.back(); }

    // One token from the input. Line breaks between tokens are dropped, since in RTF they only
    // wrap the source, but inside binary data they are data. Each read is checked against end, so
    // the bytes need no terminator.
    Token Next()
    {
        Token token;
        while (binary == 0 && at < end && (*at == '\r' || *at == '\n'))
            at++;
        if (at >= end) return token;
        if (binary > 0)
        {
            binary--;
            token.kind = kChar;
            token.byte = *at++;
            return token;
        }
        uint8_t c = *at++;
        if (c == '{' || c == '}')
        {
            token.kind = c == '{' ? kOpen : kClose;
            return token;
        }
        if (c != '\\')
        {
            token.kind = kChar;
            token.byte = c;
            return token;
        }
        if (at >= end || *at == 0) return Fail(5);
        c = *at++;
        if (c == '\'')
        {
            auto hex = [](uint8_t d) -> int
            {
                if (d >= '0' && d <= '9') return d - '0';
                if (d >= 'a' && d <= 'f') return d - 'a' + 10;
                if (d >= 'A' && d <= 'F') return d - 'A' + 10;
                return -1;
            };
            // Both digits must lie inside the input, so an escape cut off at the end fails like
            // one with a bad digit. \'e9 gives 14 * 16 + 9 = 233.
            int high = at < end ? hex(*at) : -1;
            int low = at + 1 < end ? hex(at[1]) : -1;
            if (high < 0 || low < 0) return Fail(4);
            at += 2;
            token.kind = kChar;
            token.byte = uint8_t(high * 16 + low);
            return token;
        }
        if (c == '\\' || c == '{' || c == '}')
        {
            token.kind = kChar;
            token.byte = c;
            return token;
        }
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        token.kind = kWord;
        if (!letter)
        {
            // Control symbols: only "*" and an escaped line feed mean anything.
            token.word = c == '*' ? "*" : c == '\n' ? "\n" : "";
            return token;
        }
        token.word += char(c);
        while (at < end && ((*at >= 'a' && *at <= 'z') || (*at >= 'A' && *at <= 'Z')))
        {
            token.word += char(*at++);
            // A word of 31 letters passes, the 32nd fails.
            if (token.word.size() > 31) return Fail(6);
        }
        if (at < end && (*at == '-' || (*at >= '0' && *at <= '9')))
        {
            // The sign counts as one of the 19 characters. A number of 19 digits can still exceed
            // 64 bits, and strtoll then gives the largest value it can hold. A lone "-" is taken
            // as no parameter.
            std::string digits(1, char(*at++));
            while (at < end && *at >= '0' && *at <= '9')
            {
                digits += char(*at++);
                if (digits.size() > 19) return Fail(8);
            }
            token.has_parameter = digits != "-";
            token.parameter = token.has_parameter ? std::strtoll(digits.c_str(), nullptr, 10) : 0;
        }
        // One space after a word is its delimiter and not text: "\b x" gives "x", while "\b  x"
        // gives " x".
        if (at < end && *at == ' ') at++;
        return token;
    }
    // Records the code and gives an error token for Next to return. The members that answer a bool
    // call it for the code alone and throw the token away.
    Token Fail(int code)
    {
        error = code;
        Token token;
        token.kind = kError;
        return token;
    }

    // Pending bytes of one encoding to UTF-16: the native code page and Mac Roman by their
    // own maps, other Windows code pages and the other Macintosh encodings through ICU, in
    // bulk so that a character of two bytes given as two escapes is read whole.
    void ConvertPending()
    {
        uint32_t e = pending_encoding;
        bool windows = e >= kWindows && e != kWindows + 1252;
        // Windows-1252 and Mac Roman go past the converter to the maps in the loop below.
        if (windows || (e > kMacRoman && e < kWindows))
        {
            // ICU names the Macintosh encodings by their Windows code page numbers.
            char name[32];
            uint32_t page = windows ? e - kWindows : kMacCodePages + (e - kMacRoman);
            std::snprintf(name, sizeof name, page == 437 || page == 850 ? "ibm-%u" : "windows-%u",
                          page);
            // One unit more than there are bytes, so that the data pointer is valid even for no
            // bytes. The count is cut to this size before it is used, in case the converter
            // reports more than it had room for.
            std::u16string units(pending_bytes.size() + 1, u'\0');
            int32_t count =
                RyUnicodeDecodeCodePage(name, pending_bytes.data(), uint32_t(pending_bytes.size()),
                                        units.data(), uint32_t(units.size()));
            // A negative count falls through to the loop below, which takes the bytes one by one.
            if (count >= 0)
            {
                pending.append(units.data(),
                               size_t(std::min<int32_t>(count, int32_t(units.size()))));
                pending_bytes.clear();
                return;
            }
        }
        for (uint8_t byte : pending_bytes)
        {
            if (e == kMacRoman)
                pending += char16_t(RyUnicodeMapFromMacRoman(byte));
            else if (e > kMacRoman)
                // A code page without a converter reads as the native one rather than losing
                // the text.
                pending += char16_t(RyUnicodeMapFromWindows1252(byte));
        }
        pending_bytes.clear();
    }
    // A change of encoding converts what has gathered first, because pending_encoding describes
    // all of pending_bytes. Widened bytes go straight to pending, which keeps the order only
    // because of that conversion.
    void AppendChar(uint8_t byte, uint32_t encoding)
    {
        if (encoding != pending_encoding) ConvertPending();
        pending_encoding = encoding;
        if (encoding == kWiden)
            pending += char16_t(byte);
        else
            pending_bytes += char(byte);
    }
    // The font's encoding wins over the document's code page.
    uint32_t Encoding() { return Top().encoding != 0 ? Top().encoding : code_page; }

    // The top state as the sink wants it. It is built anew at each change, so words that cancel
    // out, such as "\b\b0", give an equal record and split no run.
    RunRecord Record()
    {
        const State &s = Top();
        RunRecord record;
        record.color = s.color;
        record.background = s.background;
        record.font_name = s.font_name;
        // From half points to units of 96 to the inch: \fs24 is 12 points, and 24 * 96 / 144 = 16.
        record.size = s.size * 96 / 144;
        record.style = kRyTextStylePlain;
        if ((s.flags & kItalic) != 0) record.style |= kRyTextStyleItalic;
        // Bold puts 7 in the low four bits of the style and leaves the others, so whatever stood
        // in those four is replaced rather than combined.
        if ((s.flags & kBold) != 0) record.style = (record.style & ~0xF) | 0x7;
        if ((s.flags & kUnderline) != 0) record.style |= kRyTextStyleUnderline;
        if ((s.flags & kStrike) != 0) record.style |= kRyTextStyleStrikeout;
        if ((s.flags & kLinkStyle) != 0) record.style |= kRyTextStyleLink;
        // Raised wins when both bits are set.
        record.shift = (s.flags & kRaised) != 0 ? -4 : (s.flags & kLowered) != 0 ? 4 : 0;
        record.link = s.link;
        record.metadata = s.run_metadata;
        return record;
    }
    // Hands over the pending text if the format really differs, or at once with force, and then
    // makes the new format the current one. Without text nothing goes to the sink, not even the
    // paragraph, so callers that need an empty paragraph call FlushParagraph themselves.
    bool FlushRun(bool force)
    {
        RunRecord record = current;
        bool differs = false;
        if (format_changed)
        {
            record = Record();
            differs = !(record == current);
        }
        ConvertPending();
        if (!pending.empty() && (differs || force))
        {
            // The sink adds runs to the paragraph it was given last, so the paragraph's record has
            // to go first.
            if (paragraph_pending && !FlushParagraph()) return false;
            if (!HandRun()) return false;
            pending.clear();
        }
        if (format_changed)
        {
            // Only now, since HandRun reads current and the text just handed over was written in
            // the old format.
            current = record;
            format_changed = false;
        }
        return true;
    }
    // Hands the pending text over in the current format. The run record only points at current,
    // pending and the two owned values below, so it holds for the length of the sink's call and no
    // longer.
    bool HandRun()
    {
        RyImportRun run;
        run.text_color = current.color;
        run.background_color = current.background;
        run.font_name = current.font_name.empty() ? nullptr : current.font_name.c_str();
        run.text_size = current.size;
        run.text_style = current.style;
        run.text_shift = current.shift;
        RyOwned<RyName> link;
        RyOwned<RyString> metadata;
        if (!current.link.empty() &&
            !RyNameCreateWithNativeChars(current.link.data(), uint32_t(current.link.size()),
                                         link.out()))
            return Fail(1), false;
        if (!current.metadata.empty() &&
            !RyStringCreateWithChars(current.metadata.data(), uint32_t(current.metadata.size()),
                                     metadata.out()))
            return Fail(1), false;
        run.link_text = link;
        run.metadata = metadata;
        run.native = false;
        run.chars = pending.data();
        run.count = uint32_t(pending.size());
        if (!sink(sink_context, nullptr, &run)) return Fail(1), false;
        return true;
    }
    // Hands over the paragraph record built from the top state. It runs at the first run flushed
    // or at the paragraph's end, so paragraph words count even after the paragraph's first
    // characters, as long as none of its text has been flushed.
    bool FlushParagraph()
    {
        const State &s = Top();
        const Paragraph &p = s.paragraph;
        RyImportParagraph record;
        record.alignment = p.alignment;
        // Twentieths of a point become whole points, cut toward zero: 720 gives 36 and -30 gives
        // -1.
        record.border_width = p.border_width / 20;
        record.padding = p.padding / 20;
        record.first_indent = p.first / 20;
        record.left_indent = p.left / 20;
        record.right_indent = p.right / 20;
        record.space_above = p.before / 20;
        record.space_below = p.after / 20;
        record.background_color = p.background;
        record.border_color = p.border_color;
        if (have_list_table)
        {
            // A skipped item keeps its depth without looking up a list. \ilvl counts from 0 and
            // the depth from 1, hence the 1 added.
            if (p.list_style == kRyListStyleSkip)
            {
                record.list_style = kRyListStyleSkip;
                record.list_depth = p.level + 1;
            }
            else if (p.override_number != 0)
                for (const auto &entry : overrides)
                    if (entry.first == p.override_number)
                        for (const List &list : lists)
                            if (list.id == entry.second && list.styles[p.level] != 0)
                            {
                                // The loops do not stop at a match, so when a number or an id
                                // occurs twice the last one counts. With a list of id 5 and an
                                // override of 1 to 5, \ls1\ilvl0 takes slot 0 of that list and
                                // depth 1.
                                record.list_style = list.styles[p.level];
                                record.list_depth = p.level + 1;
                            }
        }
        else if (p.list_style != 0)
        {
            record.list_style = p.list_style;
            // The \pn levels count from 1 already; a level never given is raised to 1.
            record.list_depth = std::max(p.level, 1);
        }
        RyOwned<RyString> metadata;
        if (!s.paragraph_metadata.empty())
        {
            if (!RyStringCreateWithChars(s.paragraph_metadata.data(),
                                         uint32_t(s.paragraph_metadata.size()), metadata.out()))
                return Fail(1), false;
            record.metadata = metadata;
        }
        // Cleared before the call, so a paragraph the sink refuses is not offered again.
        paragraph_pending = false;
        if (!sink(sink_context, &record, nullptr)) return Fail(1), false;
        return true;
    }
    // Forces the text out, then sends the record on its own if there was no text, so that a blank
    // line still becomes a paragraph. The flags are then set for the next one.
    bool EndParagraph()
    {
        if (!FlushRun(true)) return false;
        if (paragraph_pending && !FlushParagraph()) return false;
        paragraph_pending = true;
        paragraph_ended = true;
        paragraph_begun = false;
        return true;
    }
    // Adds one UTF-16 unit. A pair of surrogates comes as two calls and meets again in pending.
    bool Insert(char16_t unit)
    {
        if (cell_pending)
        {
            // Cleared before the call below, which would otherwise call itself without end.
            // "a\cell b\cell\row" gives "a", a tab and "b": the second cell's tab is dropped at
            // \row.
            cell_pending = false;
            if (!Insert(u'\t')) return false;
        }
        // Text written under the old format must leave before this unit joins pending.
        if (format_changed && !FlushRun(false)) return false;
        ConvertPending();
        pending += unit;
        return true;
    }
    // The same for a byte in the encoding of the moment, which is kept unconverted.
    bool InsertByte(uint8_t byte)
    {
        if (cell_pending)
        {
            cell_pending = false;
            if (!Insert(u'\t')) return false;
        }
        if (format_changed && !FlushRun(false)) return false;
        uint32_t encoding = Encoding();
        // An encoding below 1024 other than the widening one has no map, so its bytes are passed
        // over and the reading goes on.
        if (encoding < kMacRoman && encoding != kWiden) return true;
        AppendChar(byte, encoding);
        return true;
    }

    // The colour at an index of the table; -1, no colour, for an index outside it or an entry
    // without components.
    int32_t Color(int64_t n) const
    {
        return n >= 0 && n < int64_t(colors.size()) ? colors[size_t(n)] : -1;
    }

    // Reads a word and one quoted argument out of the field instruction. An instruction of another
    // shape is ignored: in HYPERLINK \l "x" the character after the word is a backslash and not a
    // quote, so there is no link.
    void EndField()
    {
        size_t i = instruction.find_first_not_of(" \t");
        if (i == std::string::npos) return;
        size_t word_end = instruction.find(' ', i);
        if (word_end == std::string::npos) return;
        std::string word = instruction.substr(i, word_end - i);
        size_t quote = instruction.find_first_not_of(' ', word_end);
        if (quote == std::string::npos || instruction[quote] != '"') return;
        // The argument ends at the first quote not behind a backslash; a backslash before a
        // quote or a backslash stands for that character, before anything else for itself.
        std::string argument;
        size_t close = quote + 1;
        for (; close < instruction.size() && instruction[close] != '"'; close++)
        {
            char c = instruction[close];
            if (c == '\\' && close + 1 < instruction.size() &&
                (instruction[close + 1] == '"' || instruction[close + 1] == '\\'))
                c = instruction[++close];
            argument += c;
        }
        // No closing quote was found, so the argument is incomplete and is not used.
        if (close == instruction.size()) return;
        for (char &c : word)
            c = char(std::toupper(uint8_t(c)));
        // Close has popped the instruction's group by now, so this is the group around it. The
        // result group opened next copies the state and with it the link, which ends when the
        // outer group closes.
        State &s = Top();
        std::u16string units;
        for (char c : argument)
            units += char16_t(RyUnicodeMapFromWindows1252(uint8_t(c)));
        if (word == "HYPERLINK")
            s.link = argument, s.flags |= kLinkStyle;
        else if (word == "VNANCHOR")
            s.link = argument;
        else if (word == "VNMETADATA")
            s.run_metadata = units;
        else if (word == "VNLINEMETADATA")
            s.paragraph_metadata = units;
        format_changed = true;
    }

    bool Unicode(int64_t n)
    {
        char16_t unit = char16_t(((n % 65536) + 65536) % 65536);
        skipping = Top().skip;
        if (Top().destination == kListText)
        {
            // Label text is not inserted; it only tells whether the label shows anything.
            if (unit != ' ') blank_label = false;
            return true;
        }
        if (Top().destination == kNumberingText || Top().destination == kListLevelText)
        {
            LevelChar(unit);
            return true;
        }
        if (Top().destination != kText) return true;
        // Unicode's line and paragraph separators end the paragraph, as \line and \par do.
        if (unit == 0x2028 || unit == 0x2029) return EndParagraph();
        return Insert(unit);
    }

    // The first character of a bullet's text chooses its style.
    void LevelChar(uint32_t c)
    {
        int32_t style = c == 0x25AA   ? int32_t(kRyListStyleSquare)
                        : c == 0x25E6 ? int32_t(kRyListStyleCircle)
                                      : int32_t(kRyListStyleDisc);
        State &s = Top();
        if (s.destination == kNumberingText)
        {
            if (c != 0 && s.paragraph.list_style == 0) s.paragraph.list_style = style;
            return;
        }
        if (c == ';' || c < 32 || lists.empty()) return;
        if (level_counter >= 1 && level_counter <= 9 && lists.back().styles[level_counter - 1] == 0)
            lists.back().styles[level_counter - 1] = style;
    }

    // Characters and words of the document's body. A word not listed here changes nothing, and the
    // text of its group is read as body text unless a \* marks the group to be skipped.
    bool Text(const Token &t)
    {
        State &s = Top();
        if (t.kind == kChar) return InsertByte(t.byte);
        const std::string &w = t.word;
        bool p = t.has_parameter;
        int64_t n = t.parameter;
        // The limit keeps later arithmetic inside 32 bits: the largest size gives 1000000 * 96 =
        // 96000000.
        auto clamp = [](int64_t v)
        { return int32_t(std::max<int64_t>(-1000000, std::min<int64_t>(v, 1000000))); };
        auto flag = [&](uint8_t bit)
        {
            // "\b0" clears the bit; "\b" and "\b1" set it.
            if (p && n == 0)
                s.flags &= uint8_t(~bit);
            else
                s.flags |= bit;
            format_changed = true;
        };
        if (w == "line" || w == "\n" || w == "par") return EndParagraph();
        if (w == "tab") return Insert(u'\t');
        // Without a parameter there is no character, and the word is ignored.
        if (w == "u") return p ? Unicode(n) : true;
        if (w == "uc" && p)
            s.skip = clamp(std::max<int64_t>(n, 0));
        else if (w == "pard")
        {
            s.paragraph = Paragraph();
            // A paragraph begun after the last break is one, even when nothing follows.
            paragraph_begun = paragraph_pending && paragraph_ended;
        }
        else if (w == "ql")
            s.paragraph.alignment = 0;
        else if (w == "qc")
            s.paragraph.alignment = 1;
        else if (w == "qr")
            s.paragraph.alignment = 2;
        else if (w == "fi" && p)
            s.paragraph.first = clamp(n);
        else if (w == "li" && p)
            s.paragraph.left = clamp(n);
        else if (w == "ri" && p)
            s.paragraph.right = clamp(n);
        else if (w == "sb" && p)
            s.paragraph.before = clamp(n);
        else if (w == "sa" && p)
            s.paragraph.after = clamp(n);
        else if (w == "brdrw" && p)
            s.paragraph.border_width = clamp(n);
        else if (w == "brdsp" && p)
            s.paragraph.padding = clamp(n);
        else if (w == "cbpat" && p)
            s.paragraph.background = Color(n);
        else if (w == "brdrcf" && p)
            s.paragraph.border_color = Color(n);
        else if (w == "ls" && p)
            s.paragraph.override_number = clamp(n);
        else if (w == "ilvl" && p && n >= 0 && n <= 8)
            s.paragraph.level = int32_t(n);
        else if (w == "f" && p)
        {
            // Cleared first, so a number the font table lacks leaves no font name. Its charset
            // stays 0, which reads as Windows-1252. If a number occurs twice the last entry
            // counts.
            s.font_name.clear();
            int32_t charset = 0;
            for (const Font &font : fonts)
                if (font.number == n) s.font_name = font.name, charset = font.charset;
            // Charset 1 names no encoding and leaves the choice to the document's code page.
            s.encoding = charset == 1 ? 0 : CharsetEncoding(charset);
            format_changed = true;
        }
        else if (w == "fs" && p)
            s.size = clamp(n), format_changed = true;
        else if (w == "b")
            flag(kBold);
        else if (w == "i")
            flag(kItalic);
        else if (w == "ul")
            flag(kUnderline);
        else if (w == "strike")
            flag(kStrike);
        else if (w == "up" || w == "super")
            flag(kRaised);
        else if (w == "dn" || w == "sub")
            flag(kLowered);
        else if (w == "ulnone")
            s.flags &= uint8_t(~kUnderline), format_changed = true;
        else if (w == "plain")
            s.font_name.clear(), s.flags = 0, s.size = 0, format_changed = true;
        else if (w == "cf" && p)
            s.color = Color(n), format_changed = true;
        else if ((w == "cb" || w == "chcbpat" || w == "highlight") && p)
            s.background = Color(n), format_changed = true;
        else if (w == "ansi")
            code_page = kWindows + 1252;
        else if (w == "mac")
            code_page = kMacRoman;
        else if (w == "pc")
            code_page = kWindows + 437;
        else if (w == "pca")
            code_page = kWindows + 850;
        else if (w == "ansicpg" && p)
            code_page = CodePageEncoding(uint32_t(clamp(n) & 0xFFFF));
        else if (w == "cell")
        {
            if (cell_pending && !Insert(u'\t')) return false;
            cell_pending = true;
        }
        else if (w == "row")
        {
            cell_pending = false;
            return EndParagraph();
        }
        else if (w == "bullet")
            return Insert(u'\u2022');
        else if (w == "lquote")
            return Insert(u'\u2018');
        else if (w == "rquote")
            return Insert(u'\u2019');
        else if (w == "ldblquote")
            return Insert(u'\u201C');
        else if (w == "rdblquote")
            return Insert(u'\u201D');
        else if (w == "fonttbl")
            s.destination = kFontTable;
        else if (w == "colortbl")
            s.destination = kColorTable;
        else if (w == "*" || w == "header" || w == "stylesheet" || w == "info" || w == "object" ||
                 w == "pict" || w == "pntext")
            s.destination = kSkipped;
        else if (w == "listtext")
            s.destination = kListText, blank_label = true;
        else if (w == "listtable")
            s.destination = kListTable, have_list_table = true;
        else if (w == "listoverridetable")
            s.destination = kListOverrides;
        else if (w == "fldinst")
            s.destination = kFieldInstruction, instruction.clear();
        else if (w == "pn" && !have_list_table)
            s.destination = kNumbering;
        return true;
    }

    // Each entry ends at a semicolon. The entry being read lives in the reader and not in the
    // state, so it comes out the same whether or not it has a group of its own. A \* inside it
    // skips that inner group, whose characters would otherwise join the name.
    void FontTable(const Token &t)
    {
        State &s = Top();
        if (t.kind == kChar)
        {
            if (t.byte != ';')
            {
                font_name_read += char(t.byte);
                return;
            }
            fonts.push_back({font_number, font_name_read, font_charset});
            font_name_read.clear();
            font_charset = 0;
            return;
        }
        if (t.word == "f" && t.has_parameter)
        {
            font_number = int32_t(t.parameter);
            font_name_read.clear();
            font_charset = 0;
        }
        else if (t.word == "fcharset" && t.has_parameter)
            font_charset = int32_t(t.parameter);
        else if (t.word == "*")
            s.destination = kSkipped;
    }
    // A semicolon ends an entry. The usual first entry is a lone semicolon, which stores -1, so
    // \cf0 means no colour.
    void ColorTable(const Token &t)
    {
        if (t.kind == kChar && t.byte == ';')
        {
            // Red is in the low byte: red 255 alone gives 0x0000FF, blue 255 alone 0xFF0000.
            colors.push_back(component_given ? (blue << 16 | green << 8 | red) : -1);
            component_given = false;
            return;
        }
        if (t.kind != kWord || !t.has_parameter) return;
        int32_t v = int32_t(std::max<int64_t>(0, std::min<int64_t>(t.parameter, 255)));
        if (t.word == "red") red = v, component_given = true;
        if (t.word == "green") green = v, component_given = true;
        if (t.word == "blue") blue = v, component_given = true;
    }
    // The older numbering words, read only while no list table has been met. They write to the \pn
    // group's own state, and Close carries the style and level out to the paragraph.
    void Numbering(const Token &t)
    {
        State &s = Top();
        Paragraph &p = s.paragraph;
        const std::string &w = t.word;
        if (w == "pnlvl" && t.has_parameter)
            p.level = int32_t(std::max<int64_t>(1, std::min<int64_t>(t.parameter, 9)));
        else if (w == "pnlvlblt")
            p.list_style = kRyListStyleDisc, p.level = 1;
        else if (w == "pnlvlbody")
            p.list_style = kRyListStyleDecimal, p.level = 1;
        else if (w == "pndec")
            p.list_style = kRyListStyleDecimal;
        else if (w == "pnlcltr")
            p.list_style = kRyListStyleLowerLatin;
        else if (w == "pnucltr")
            p.list_style = kRyListStyleUpperLatin;
        else if (w == "pnlcrm")
            p.list_style = kRyListStyleLowerRoman;
        else if (w == "pnucrm")
            p.list_style = kRyListStyleUpperRoman;
        else if (w == "pntxtb")
            s.destination = kNumberingText;
        else if (w == "pntxta")
            s.destination = kSkipped;
    }
    // Collects the style of each level of each list. The words for a level apply to the list begun
    // last and to the slot of level_counter.
    void ListTable(const Token &t)
    {
        const std::string &w = t.word;
        if (t.kind != kWord) return;
        if (w == "list")
        {
            lists.push_back(List());
            level_counter = 0;
        }
        else if (w == "listid" && t.has_parameter && !lists.empty())
            lists.back().id = int32_t(t.parameter);
        else if (w == "listlevel")
            level_counter++;
        else if (w == "levelnfc" && t.has_parameter && !lists.empty() && level_counter >= 1 &&
                 level_counter <= 8 && lists.back().styles[level_counter - 1] == 0)
        {
            // The formats 0 to 4 index the table below directly. The slot is written only while it
            // holds 0, so the first format given for a level stays.
            int64_t n = t.parameter;
            static const int32_t kStyles[] = {kRyListStyleDecimal, kRyListStyleUpperRoman,
                                              kRyListStyleLowerRoman, kRyListStyleUpperLatin,
                                              kRyListStyleLowerLatin};
            int32_t style = n == 22            ? int32_t(kRyListStyleDecimal)
                            : n >= 0 && n <= 4 ? kStyles[n]
                                               : int32_t(kRyListStyleNone);
            lists.back().styles[level_counter - 1] = style;
        }
        else if (w == "leveltext")
            Top().destination = kListLevelText;
    }
    // Each \listoverride opens a pair that the next \ls and \listid fill, in either order.
    void ListOverrides(const Token &t)
    {
        if (t.kind != kWord) return;
        if (t.word == "listoverride") overrides.push_back({0, 0});
        if (overrides.empty() || !t.has_parameter) return;
        if (t.word == "listid") overrides.back().second = int32_t(t.parameter);
        if (t.word == "ls") overrides.back().first = int32_t(t.parameter);
    }

    // Sends a character or a word to the handler of the top group; braces, \bin and the end are
    // dealt with in Parse.
    bool Handle(const Token &t)
    {
        // Text outside all braces gets a state of its own, so plain text without an RTF group is
        // read too.
        if (states.empty()) states.emplace_back();
        State &s = Top();
        switch (s.destination)
        {
        case kText:
            return Text(t);
        case kFontTable:
            FontTable(t);
            return true;
        case kColorTable:
            ColorTable(t);
            return true;
        case kNumbering:
            Numbering(t);
            return true;
        case kNumberingText:
        case kListLevelText:
            if (t.kind == kChar)
            {
                uint32_t c = t.byte;
                if (c >= 0x80) c = RyUnicodeMapFromWindows1252(t.byte);
                LevelChar(c);
            }
            else if (t.word == "u" && t.has_parameter)
                return Unicode(t.parameter);
            return true;
        case kListTable:
            ListTable(t);
            return true;
        case kListOverrides:
            ListOverrides(t);
            return true;
        case kListText:
            if (t.kind == kChar && t.byte != ' ') blank_label = false;
            if (t.kind == kWord && t.word == "u" && t.has_parameter) return Unicode(t.parameter);
            return true;
        case kFieldInstruction:
            if (t.kind == kChar) instruction += char(t.byte);
            return true;
        case kSkipped:
            // A \* before one of these words has already made the group a skipped one, as in
            // "{\*\fldinst ...}", so the words this reader knows must still be able to wake it.
            if (t.kind != kWord) return true;
            if (t.word == "pn" && !have_list_table)
                s.destination = kNumbering;
            else if (t.word == "listtable")
                s.destination = kListTable, have_list_table = true;
            else if (t.word == "listoverridetable")
                s.destination = kListOverrides;
            else if (t.word == "fldinst")
                s.destination = kFieldInstruction, instruction.clear();
            return true;
        }
        return true;
    }

    // Ends a group: hands over text that depends on the group's paragraph properties, drops its
    // state, and carries the results that belong to the enclosing group outward.
    bool Close()
    {
        if (states.empty()) return Fail(2), false;
        // The document's end: an empty paragraph begun since the last break takes the
        // document's properties before they go.
        if (states.size() == 1 && paragraph_pending && paragraph_begun)
        {
            if (!FlushRun(true)) return false;
            if (paragraph_pending && !FlushParagraph()) return false;
        }
        State popped = std::move(states.back());
        states.pop_back();
        // The outermost group is compared with a fresh state, so text in a paragraph with
        // properties of its own is flushed before they are lost.
        static const State kStart;
        const State &outer = states.empty() ? kStart : states.back();
        if (!(popped.paragraph == outer.paragraph) ||
            popped.paragraph_metadata != outer.paragraph_metadata)
        {
            // FlushRun and FlushParagraph read the top state, so the popped one goes back for the
            // length of the call. It is taken out again because its destination is still needed
            // below.
            states.push_back(std::move(popped));
            bool flushed = FlushRun(true);
            popped = std::move(states.back());
            states.pop_back();
            if (!flushed) return false;
        }
        if (!states.empty())
        {
            State &enclosing = states.back();
            if (popped.destination == kNumbering || popped.destination == kNumberingText)
            {
                // The \pn group only describes the paragraph around it, and its own state is gone
                // after this.
                enclosing.paragraph.list_style = popped.paragraph.list_style;
                enclosing.paragraph.level = popped.paragraph.level;
            }
            if (popped.destination == kListText && blank_label)
                enclosing.paragraph.list_style = kRyListStyleSkip;
            if (popped.destination == kFieldInstruction &&
                enclosing.destination != kFieldInstruction)
                EndField();
        }
        // The enclosing group's format applies again; FlushRun finds out whether it differs.
        format_changed = true;
        return true;
    }

    // The main loop. After the last token it flushes what is left, even when groups are still
    // open, so a document cut short keeps its text.
    bool Parse()
    {
        for (;;)
        {
            Token t = Next();
            if (t.kind == kError) return false;
            if (skipping > 0)
            {
                if (t.kind == kChar || t.kind == kWord)
                {
                    skipping--;
                    // A \bin word and its data count as one token. The length is cut to the bytes
                    // left, so the cursor cannot pass the end.
                    if (t.kind == kWord && t.word == "bin" && t.has_parameter && t.parameter > 0)
                        at += std::min<int64_t>(t.parameter, end - at);
                    continue;
                }
                skipping = 0;
            }
            if (t.kind == kEnd) break;
            if (t.kind == kOpen)
            {
                // The new group starts with the format of the one around it.
                State copy = states.empty() ? State() : Top();
                states.push_back(std::move(copy));
                continue;
            }
            if (t.kind == kClose)
            {
                if (!Close()) return false;
                continue;
            }
            if (t.kind == kWord && t.word == "bin")
            {
                binary = t.has_parameter && t.parameter > 0
                             ? std::min<int64_t>(t.parameter, end - at)
                             : 0;
                continue;
            }
            if (!Handle(t)) return false;
        }
        if (states.empty()) states.emplace_back();
        if (!FlushRun(true)) return false;
        // An empty last paragraph goes out only if a \pard began it: "a\par" gives one paragraph,
        // "a\par\pard" two.
        return !(paragraph_pending && paragraph_begun) || FlushParagraph();
    }
};

} // namespace

bool RyImportRtf(const char *bytes, uint32_t count, RyRtfSink sink, void *sink_context)
{
    Reader reader(bytes, count, sink, sink_context);
    try
    {
        if (reader.Parse()) return true;
        // Text read before a fault in the input is kept; only a refusing sink loses the rest.
        if (reader.error != 1)
        {
            // After an unmatched closing brace there is no state left, and FlushRun needs one to
            // read the format from.
            if (reader.states.empty()) reader.states.emplace_back();
            (void)reader.FlushRun(true);
        }
        return false;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

namespace
{

// What SinkToField needs between calls: the field, the head of the list being built, and whether a
// paragraph record has come.
struct FieldSink
{
    RyField &field;
    RyDListNode *list;
    bool added;
};

bool SinkToField(void *context, const RyImportParagraph *paragraph, const RyImportRun *run)
{
    auto &sink = *static_cast<FieldSink *>(context);
    // Noted before the import, so it is set even when the import then fails; the caller also looks
    // at the list itself.
    if (paragraph != nullptr) sink.added = true;
    return RyFieldImportSink(sink.field, sink.list, paragraph, run);
}

} // namespace

RyDListNode *RyFieldImportRtf(RyField &field, const std::string &bytes)
{
    FieldSink sink{field, nullptr, false};
    // A paragraph to start from, so that input without any text still gives a list with one
    // paragraph.
    RyParagraph *placeholder = RyFieldAppendParagraph(field, sink.list, nullptr);
    if (placeholder == nullptr) return nullptr;
    // A reader error ends the reading; what was read so far is the result.
    (void)RyImportRtf(bytes.data(), uint32_t(bytes.size()), SinkToField, &sink);
    // The text read before a fault is answered as a success, so no error may stay pending.
    RyErrorReset();
    // The placeholder goes once the input has brought paragraphs of its own. The second test keeps
    // it when it is the only node, as after a first paragraph that could not be added.
    if (sink.added && sink.list->Next() != sink.list)
        delete RyDListNode::RemoveFrom(placeholder, sink.list);
    // The list is a ring, so the walk ends on coming back to the head.
    for (RyDListNode *node = sink.list; node != nullptr;)
    {
        static_cast<RyParagraph *>(node)->MergeEqualBlocks();
        node = node->Next();
        if (node == sink.list) break;
    }
    return sink.list;
}
