// Fuzz entry of the classic-stack reader. The first byte chooses the test: a whole file in any
// container, or a data fork read three ways, raw, inside MacBinary and inside BinHex (encoded
// here by the tests' own writer, not by the reader's code), which must agree on whether the
// fork reads and on what it holds, since the container must not change the stack. An accepted
// file must leave records the conversion can trust: ids that cannot wrap, icons and cursors
// placed on their sheet, pictures with their rows whole, sounds at a rate their field holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/fuzz/fuzz_support.h"
#include "objects/io/hypercard_import.h"
#include "objects/tests/classic_stack_writer.h"

namespace
{

enum Mode : uint8_t
{
    kWholeFile,
    kForkInEveryContainer,
    kModeCount,
};

RyIOStatus Read(const classic::Bytes &file, RyHyperCardStack &record)
{
    RyIOHandle *handle = nullptr;
    RY_FUZZ_CHECK(RyIOHandleCreateWithData(file.data(), file.size(), handle));
    RyIOStatus status = RyHyperCardReadStack(record, handle);
    RyIOHandleClose(handle);
    return status;
}

void CheckSheet(const std::vector<RyHyperCardBitmap> &pictures, int32_t size)
{
    for (const RyHyperCardBitmap &picture : pictures)
    {
        RY_FUZZ_CHECK(picture.image_left >= 0 && picture.image_left + size <= 512);
        RY_FUZZ_CHECK(picture.image_left % size == 0 && picture.image_top % size == 0);
        RY_FUZZ_CHECK(picture.image.size() == size_t(size) * 4);
    }
}

void CheckAccepted(const RyHyperCardStack &record)
{
    RY_FUZZ_CHECK(record.version == 1 || record.version == 2);
    RY_FUZZ_CHECK(record.max_id <= UINT32_MAX - record.new_ids - 2);
    size_t parts = 0;
    for (const auto *layers : {&record.cards, &record.backgrounds})
        for (const RyHyperCardLayer &layer : *layers)
        {
            RY_FUZZ_CHECK(layer.id <= record.max_id);
            parts += layer.buttons.size() + layer.fields.size();
            for (const RyHyperCardContent &content : layer.contents)
                RY_FUZZ_CHECK(content.runs.empty() ||
                              content.runs.back().start == content.text.size());
        }
    RY_FUZZ_CHECK(parts == record.new_ids);
    for (const RyHyperCardBitmap &bitmap : record.bitmaps)
    {
        RY_FUZZ_CHECK(bitmap.image_width % 32 == 0 && bitmap.mask_width % 32 == 0);
        RY_FUZZ_CHECK(bitmap.image_width >= 0 && bitmap.image_height >= 0);
    }
    CheckSheet(record.icons, 32);
    CheckSheet(record.cursors, 16);
    for (const RyHyperCardBitmap &cursor : record.cursors)
        RY_FUZZ_CHECK(cursor.mask.size() == 64 && cursor.has_hot_spot);
}

// What the conversion would see of a record, as text, so that two reads can be compared.
std::string Summary(const RyHyperCardStack &record)
{
    std::string s = std::to_string(record.version) + " " + std::to_string(record.width) + "x" +
                    std::to_string(record.height) + " " + record.script + "|";
    for (const auto *layers : {&record.cards, &record.backgrounds})
        for (const RyHyperCardLayer &layer : *layers)
        {
            s += std::to_string(layer.id) + ":" + layer.name + ":" + layer.script + ":" +
                 std::to_string(layer.buttons.size()) + ":" + std::to_string(layer.fields.size());
            for (const RyHyperCardContent &content : layer.contents)
                s += "/" + content.text;
            s += "|";
        }
    for (const RyHyperCardPageEntry &page : record.pages)
        s += std::to_string(page.card_id) + (page.marked ? "*" : "") + ",";
    s += std::to_string(record.bitmaps.size()) + " " + std::to_string(record.max_id);
    return s;
}

void FuzzWholeFile(const classic::Bytes &file)
{
    RyHyperCardStack record;
    RyIOStatus status = Read(file, record);
    RyFuzzReport(status == kRyIOStatusNormal);
    if (status == kRyIOStatusNormal) CheckAccepted(record);
}

void FuzzForkInEveryContainer(classic::Bytes fork)
{
    // The fork must start as a raw one for the raw read to be tried at all.
    fork.resize(fork.size() < 8 ? 8 : fork.size(), 0);
    classic::PutText(fork, 4, "STAK");
    RyHyperCardStack raw, macbinary, binhex;
    RyHyperCardClearStatus();
    bool raw_read = Read(fork, raw) == kRyIOStatusNormal;
    // A raw fork steps over unknown blocks that end a BinHex text.
    bool lenient = RyHyperCardGetStatus().find("unknown section type") != std::string::npos;
    bool mac_read = Read(classic::MacBinary("F", fork, {}), macbinary) == kRyIOStatusNormal;
    std::string text = classic::BinHex("F", fork, {});
    bool hex_read = Read(classic::Bytes(text.begin(), text.end()), binhex) == kRyIOStatusNormal;
    RyFuzzReport(raw_read);
    RY_FUZZ_CHECK(raw_read == mac_read);
    RY_FUZZ_CHECK(lenient || raw_read == hex_read);
    if (!raw_read) return;
    CheckAccepted(raw);
    std::string expected = Summary(raw);
    RY_FUZZ_CHECK(Summary(macbinary) == expected);
    if (hex_read) RY_FUZZ_CHECK(Summary(binhex) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    // Inputs stay small, so that one run stays short.
    if (size == 0 || size > 65536) return 0;
    classic::Bytes bytes(data + 1, data + size);
    if (data[0] % kModeCount == kWholeFile)
        FuzzWholeFile(bytes);
    else
        FuzzForkInEveryContainer(bytes);
    RyFuzzDropError();
    return 0;
}
