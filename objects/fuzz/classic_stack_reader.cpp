// Fuzz entry of the classic-stack reader. The first byte chooses the test: a whole file in any
// container; a data fork read three ways, raw, inside MacBinary and inside BinHex (encoded
// here by the tests' own writer, not by the reader's code), which must agree on whether the
// fork reads and on what it holds, since the container must not change the stack; or a BinHex
// text, whose forks a plain decoder written here takes out and puts into a MacBinary file,
// which must read as the text does. An accepted
// file must leave records the conversion can trust: ids that cannot wrap, icons and cursors
// placed on their sheet, pictures with their rows whole, sounds at a rate their field holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    kBinHexText,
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
    RY_FUZZ_CHECK(record.max_id <= UINT32_MAX - record.new_ids - 2 - record.sounds.size());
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

const char kAlphabet[] = "!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr";

// Text of the input bytes: most bytes are characters of the alphabet, a few line ends, colons
// and characters outside it, so that most texts get past their first characters.
std::string TextOf(const classic::Bytes &bytes)
{
    static const char kOthers[] = "\r\r\r\r\n\n\n\n:.7Og o";
    std::string text;
    for (uint8_t byte : bytes)
    {
        uint8_t pick = byte % 80;
        text += pick < 64 ? kAlphabet[pick] : kOthers[pick - 64];
    }
    return text;
}

// A plain BinHex 4.0 decoder: the characters up to the first colon, line ends skipped, six
// bits each, then the run-length coding undone up to the first malformed run; false for a
// character outside the alphabet.
bool ReferenceDecode(const std::string &text, classic::Bytes &r_out)
{
    std::vector<uint8_t> sixes;
    for (char c : text)
    {
        if (c == ':') break;
        if (c == '\r' || c == '\n') continue;
        const char *at = std::strchr(kAlphabet, c);
        if (c == 0 || at == nullptr) return false;
        sixes.push_back(uint8_t(at - kAlphabet));
    }
    classic::Bytes coded;
    for (size_t i = 0; i + 1 < sixes.size(); i += 4)
    {
        uint32_t group = 0;
        size_t count = std::min<size_t>(4, sixes.size() - i);
        for (size_t k = 0; k < 4; k++)
            group = group << 6 | (k < count ? sixes[i + k] : 0);
        for (size_t k = 0; k + 1 < count; k++)
            coded.push_back(uint8_t(group >> (16 - 8 * k)));
    }
    for (size_t i = 0; i < coded.size(); i++)
    {
        if (coded[i] != 0x90)
        {
            r_out.push_back(coded[i]);
            continue;
        }
        if (i + 1 == coded.size()) break;
        uint8_t count = coded[++i];
        if (count == 0)
            r_out.push_back(0x90);
        else if (r_out.empty())
            break;
        else
            r_out.insert(r_out.end(), size_t(count - 1), r_out.back());
    }
    return true;
}

uint32_t Big32(const classic::Bytes &bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

void FuzzBinHexText(const classic::Bytes &input)
{
    std::string body = TextOf(input);
    std::string text = "(This file must be converted with BinHex 4.0)\r\n:" + body;
    RyHyperCardStack from_text;
    bool text_read = Read(classic::Bytes(text.begin(), text.end()), from_text) == kRyIOStatusNormal;
    RyFuzzReport(text_read);
    classic::Bytes plain;
    bool decoded = ReferenceDecode(body, plain);
    size_t n = plain.empty() ? 0 : plain[0];
    bool header = decoded && plain.size() >= n + 22 && std::memcmp(&plain[n + 2], "STAK", 4) == 0;
    uint64_t data = header ? Big32(plain, n + 12) : 0,
             resources = header ? Big32(plain, n + 16) : 0;
    // The forks and their checksums must all be there.
    if (!header || plain.size() < n + 22 + data + 2 + resources + 2)
    {
        RY_FUZZ_CHECK(!text_read);
        return;
    }
    auto fork = [&](uint64_t at, uint64_t size)
    { return classic::Bytes(plain.begin() + ptrdiff_t(at), plain.begin() + ptrdiff_t(at + size)); };
    RyHyperCardStack from_macbinary;
    RyHyperCardClearStatus();
    bool mac_read =
        Read(classic::MacBinary("F", fork(n + 22, data), fork(n + 24 + data, resources)),
             from_macbinary) == kRyIOStatusNormal;
    // MacBinary steps over unknown blocks that end a BinHex text.
    if (RyHyperCardGetStatus().find("unknown section type") != std::string::npos)
    {
        if (text_read) RY_FUZZ_CHECK(mac_read);
        return;
    }
    RY_FUZZ_CHECK(text_read == mac_read);
    if (!text_read) return;
    RY_FUZZ_CHECK(Summary(from_text) == Summary(from_macbinary));
    RY_FUZZ_CHECK(from_text.icons.size() == from_macbinary.icons.size() &&
                  from_text.cursors.size() == from_macbinary.cursors.size() &&
                  from_text.sounds.size() == from_macbinary.sounds.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    // Inputs stay small, so that one run stays short.
    if (size == 0 || size > 65536) return 0;
    classic::Bytes bytes(data + 1, data + size);
    switch (data[0] % kModeCount)
    {
    case kWholeFile:
        FuzzWholeFile(bytes);
        break;
    case kForkInEveryContainer:
        FuzzForkInEveryContainer(bytes);
        break;
    default:
        FuzzBinHexText(bytes);
        break;
    }
    RyFuzzDropError();
    return 0;
}
