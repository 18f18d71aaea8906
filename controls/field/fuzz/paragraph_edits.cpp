// Paragraph edits from any bytes, on a short list of paragraphs beside a plain model of their
// texts: insertion at the caret (line breaks and lone surrogates included), the three deletion
// modes, deletion by unit, splits, joins, run attributes and caret moves. After each step the
// texts equal the model's, the runs tile each text and belong to it, and the caret lies inside;
// attributes pass through the exchange record whole.
// Input: one byte per step choosing the operation and the paragraph, then its parameters.
#include <memory>
#include <string>
#include <vector>

#include "controls/field/block.h"
#include "controls/field/paragraph.h"
#include "foundation/fuzz/fuzz_support.h"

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

void Check(const std::vector<RyParagraph *> &paragraphs, const std::vector<std::u16string> &model)
{
    RY_FUZZ_CHECK(paragraphs.size() == model.size());
    for (size_t i = 0; i < paragraphs.size(); i++)
    {
        RyParagraph *paragraph = paragraphs[i];
        RY_FUZZ_CHECK(RyFuzzUnits(paragraph->GetText()) == model[i]);
        RY_FUZZ_CHECK(paragraph->GetNext() == paragraphs[(i + 1) % paragraphs.size()]);
        RY_FUZZ_CHECK(paragraph->GetCaret() <= paragraph->GetLength());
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
    std::vector<RyParagraph *> paragraphs = {new RyParagraph};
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
                (void)paragraph.ComputeLevels();
                break;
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
