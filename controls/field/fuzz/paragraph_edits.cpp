// Paragraph edits from any bytes, on a short list of paragraphs beside a plain model of their
// texts: insertion at the caret (line breaks and lone surrogates included), the three deletion
// modes, deletion by unit, splits, joins, run attributes and caret moves. After each step the
// texts equal the model's, the runs tile each text and belong to it, and the caret and the
// selection lie inside; attributes pass through the exchange record whole. Layout at any width,
// with and without grid and wrap, leaves lines that tile the paragraph and a height of the top
// space, the lines and the bottom space; points select inside the text.
// Input: one byte per step choosing the operation and the paragraph, then its parameters.
#include <memory>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/line.h"
#include "controls/field/paragraph.h"
#include "foundation/fuzz/fuzz_support.h"
#include "objects/object/object.h"

namespace
{

constexpr size_t kMostParagraphs = 8;
constexpr uint32_t kMostUnits = 512;

// A few units from the input, from a small alphabet that holds what edits must care about:
// spaces, marks, a pair, lone surrogates, tabs, line separators and line feeds.
std::u16string Piece(RyFuzzInput &input)
{
    static const char16_t kAlphabet[] = {u'a',   u'b',   u' ',   u'\t',  0x0301, 0x05D0,
                                         0x05B8, 0xD83D, 0xDE00, 0x2028, 0x000B, u'\n',
                                         0x00E9, 0x0627, 0x0628, 0x2029};
    std::u16string units;
    for (uint32_t n = input.Below(6); n > 0; n--)
        units += kAlphabet[input.Below(sizeof kAlphabet / sizeof kAlphabet[0])];
    return units;
}

// The field the paragraphs ask for their width, direction, grid and wrap.
class Host : public RyObject, public RyParagraphField
{
  public:
    int32_t width = 300;
    int32_t direction = -1;
    bool vgrid = false;
    bool hgrid = false;
    bool dont_wrap = false;

    int32_t GetParagraphTextDirection() const override { return direction; }
    uint32_t GetParagraphTextAlign() const override { return 0; }
    int16_t GetParagraphFirstIndent() const override { return 0; }
    bool GetParagraphHGrid() const override { return hgrid; }
    bool GetParagraphVGrid() const override { return vgrid; }
    bool GetParagraphDontWrap() const override { return dont_wrap; }
    const uint16_t *GetParagraphTabStops(uint16_t &r_count) const override
    {
        static const uint16_t kDefault = 64;
        r_count = 1;
        return &kDefault;
    }
    const uint8_t *GetParagraphTabAlignments(uint16_t &r_count) const override
    {
        r_count = 0;
        return nullptr;
    }
    int32_t GetParagraphEightSpaces() const override { return 64; }
    int32_t GetParagraphTextWidth() const override { return width; }
    int32_t GetParagraphLeftMargin() const override { return 8; }
};

// Fresh lines cover the text in order, their runs know their segments, and the height is made of
// them.
void CheckLines(RyParagraph &paragraph, int32_t fixed)
{
    if (paragraph.NeedsLayout() || paragraph.IsHidden()) return;
    RyLine *first = paragraph.GetLines();
    RY_FUZZ_CHECK(first != nullptr);
    uint32_t at = 0;
    int64_t height = 0;
    for (RyLine *line = first;; line = static_cast<RyLine *>(line->Next()))
    {
        uint32_t start = 0, length = 0;
        line->GetRange(start, length);
        RY_FUZZ_CHECK(start == at);
        at += length;
        height += RyParagraph::GetLineHeight(*line, fixed);
        // Each run knows the segment that holds it, which drawing and carets ask.
        for (RyLineSegment *segment = line->GetFirstSegment();; segment = segment->GetNext())
        {
            for (RyBlock *run = segment->GetFirstRun();; run = run->GetNext())
            {
                RY_FUZZ_CHECK(run->GetSegment() == segment);
                if (run == segment->GetLastRun()) break;
            }
            if (segment == line->GetLastSegment()) break;
        }
        if (line->Next() == first) break;
    }
    RY_FUZZ_CHECK(at == paragraph.GetLength());
    RY_FUZZ_CHECK(paragraph.GetHeight(fixed) ==
                  paragraph.GetTopSpace() + height + paragraph.GetBottomSpace());
}

void Check(const std::vector<RyParagraph *> &paragraphs, const std::vector<std::u16string> &model)
{
    RY_FUZZ_CHECK(paragraphs.size() == model.size());
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        RyParagraph *paragraph = paragraphs[i];
        RY_FUZZ_CHECK(RyFuzzUnits(paragraph->GetText()) == model[i]);
        RY_FUZZ_CHECK(paragraph->GetNext() == paragraphs[(i + 1) % paragraphs.size()]);
        RY_FUZZ_CHECK(paragraph->GetCaret() <= paragraph->GetLength());
        uint32_t start = 0, end = 0;
        paragraph->GetSelection(start, end);
        RY_FUZZ_CHECK(start == kRyParagraphUnset || start <= paragraph->GetLength());
        RY_FUZZ_CHECK(end == kRyParagraphUnset || end <= paragraph->GetLength());
        RyBlock *first = paragraph->GetBlocks();
        if (first == nullptr) continue;
        uint32_t at = 0;
        RyBlock *block = first;
        do
        {
            RY_FUZZ_CHECK(block->GetStart() == at);
            RY_FUZZ_CHECK(block->GetParagraph() == paragraph);
            at += block->GetLength();
            block = block->GetNext();
        } while (block != first);
        RY_FUZZ_CHECK(at == paragraph->GetLength());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096) return 0;
    RyFuzzStartFoundation();
    RyFuzzInput input(data, size);
    Host host;
    std::vector<RyParagraph *> paragraphs = {new RyParagraph(&host)};
    std::vector<std::u16string> model = {u""};
    while (input.RestSize() != 0)
    {
        uint8_t choice = input.Byte();
        size_t index = (choice >> 4) % paragraphs.size();
        RyParagraph &paragraph = *paragraphs[index];
        std::u16string &text = model[index];
        uint32_t length = uint32_t(text.size());
        switch (choice % 9)
        {
        case 0:
        {
            // Text without paragraph breaks at the caret.
            std::u16string piece = Piece(input);
            std::u16string plain;
            for (char16_t unit : piece)
                if (unit != u'\n' && unit != 0x2029) plain += unit;
            if (length + plain.size() > kMostUnits) break;
            uint32_t caret = paragraph.GetCaret();
            if (paragraph.InsertTextAtCaret(RyFuzzString(plain), {0, uint32_t(plain.size())}))
                text.insert(caret, plain);
            break;
        }
        case 1:
        {
            uint32_t from = input.Below(length + 1), to = from + input.Below(length - from + 2);
            uint32_t mode = input.Below(3);
            if (paragraph.DeleteRange(from, to, mode) && to <= length) text.erase(from, to - from);
            break;
        }
        case 2:
        {
            // The unit's range is the paragraph's to choose: what it removed must have been one
            // stretch, after any decomposition of the grapheme before the caret.
            RyParagraph *removed = nullptr;
            int32_t result = paragraph.DeleteByUnit(1 + input.Below(9), &removed);
            RY_FUZZ_CHECK(result >= -1 && result <= 1);
            std::u16string now = RyFuzzUnits(paragraph.GetText());
            if (removed != nullptr && result == 0)
                RY_FUZZ_CHECK(now.size() + removed->GetLength() <= text.size() + 8);
            delete removed;
            text = now;
            break;
        }
        case 3:
        {
            if (paragraphs.size() == kMostParagraphs) break;
            uint32_t at = input.Below(length + 1);
            RyParagraph *next = paragraph.SplitAt(at);
            if (next == nullptr) break;
            size_t dropped = at < length && text[at] == u'\n' ? 1 : 0;
            std::u16string rest = text.substr(at + dropped);
            text.erase(at);
            // The insertion may move the model's strings.
            model.insert(model.begin() + index + 1, rest);
            paragraphs.insert(paragraphs.begin() + index + 1, next);
            break;
        }
        case 4:
        {
            if (index + 1 == paragraphs.size()) break;
            bool keep = input.Flag();
            if (!paragraph.JoinNext(keep)) break;
            text += model[index + 1];
            model.erase(model.begin() + index + 1);
            paragraphs.erase(paragraphs.begin() + index + 1);
            break;
        }
        case 5:
            (void)paragraph.MoveCaret(23 + input.Below(23));
            break;
        case 6:
            paragraph.SetCaret(input.Below(length + 1));
            break;
        case 7:
        {
            // A style on the run at an index.
            RyBlock *block =
                paragraph.FindBlockAt(input.Below(length + 1), input.Flag(), input.Flag());
            if (block == nullptr) break;
            switch (input.Below(4))
            {
            case 0:
                (void)block->SetFont(nullptr, uint16_t(1 + input.Below(40)), 0);
                break;
            case 1:
                (void)block->SetLinkText(RyFuzzString(u"link"));
                break;
            case 2:
                (void)block->SetShift(int32_t(input.Below(9)) - 4);
                break;
            default:
                (void)block->SetImageSource(input.Flag() ? RyFuzzString(u"1002").get() : nullptr);
                break;
            }
            break;
        }
        default:
        {
            switch (input.Below(6))
            {
            case 3:
            {
                // Paragraph attributes, in and out of their bounds; a split copies them and a
                // join may take them.
                uint32_t value = input.Byte();
                (void)paragraph.SetListStyle(value % 11);
                (void)paragraph.SetListDepth(value % 18);
                (void)paragraph.SetListIndent(int16_t(value) - 128);
                break;
            }
            case 4:
            {
                uint32_t stops[3] = {input.UInt16(), input.UInt16(), uint32_t(input.UInt16()) << 1};
                (void)paragraph.SetTabStops(stops, uint16_t(input.Below(4)));
                break;
            }
            case 5:
            {
                paragraph.DropEmptyAttributes();
                RyParagraphStyle style;
                paragraph.GetParagraphStyle(style);
                RyParagraph copy;
                RY_FUZZ_CHECK(copy.SetParagraphStyle(style));
                RY_FUZZ_CHECK(copy.HasAttributes() == paragraph.HasAttributes());
                break;
            }
            case 0:
                paragraph.MergeEqualBlocks();
                break;
            case 1:
                (void)paragraph.RemoveEmptyBlocks(nullptr);
                break;
            default:
            {
                (void)paragraph.ComputeLevels();
                // Layout at a width, then the queries that walk the lines.
                host.width = 1 + input.UInt16() % 32767;
                uint8_t settings = input.Byte();
                host.vgrid = (settings & 1) != 0;
                host.hgrid = (settings & 2) != 0;
                host.dont_wrap = (settings & 4) != 0;
                host.direction = int32_t(settings >> 3 & 3) - 1;
                int32_t fixed = (settings & 0x20) != 0 ? 12 : 0;
                (void)paragraph.LayoutIfNeeded(input.Flag(), input.Flag());
                CheckLines(paragraph, fixed);
                int32_t x = int32_t(input.Byte()) - 20, y = int32_t(input.Byte()) - 20;
                uint32_t start = 0, end = 0;
                paragraph.GetCharAtPoint(x, y, fixed, start, end, input.Flag(), input.Flag());
                RY_FUZZ_CHECK(start <= paragraph.GetLength() && end <= paragraph.GetLength());
                (void)paragraph.GetCaretRect(input.Below(length + 2), fixed, input.Flag(),
                                             input.Below(3));
                RyPointSelection how;
                uint8_t mode = input.Byte();
                how.extend = (mode & 1) != 0;
                how.words = (mode & 2) != 0;
                how.whole = (mode & 4) != 0;
                how.previous = int32_t(mode >> 3 & 3) - 1;
                how.first = index == 0;
                how.last = index + 1 == paragraphs.size();
                how.reset = (mode & 0x20) != 0;
                int32_t answer = paragraph.SetSelectionFromPoint(x, y, fixed, how);
                RY_FUZZ_CHECK(answer >= -1 && answer <= 1);
                CheckLines(paragraph, fixed);
                break;
            }
            }
            break;
        }
        }
        RyFuzzDropError();
        Check(paragraphs, model);
    }
    // The first deletes the ring with it only one at a time.
    for (RyParagraph *paragraph : paragraphs)
        delete paragraph;
    return 0;
}
