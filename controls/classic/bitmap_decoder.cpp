// Decoding classic-stack pictures. The output has 64 spare rows below the picture, as the
// format's own decoder had, so that an opcode finishing a few rows late still lands somewhere;
// but a count may ask for far more (0xE0 for 496 bytes, a row copy for 31 rows), so every write
// is also clamped to the output's end, and going past it is logged rather than followed.
#include "controls/classic/bitmap_decoder.h"

#include <algorithm>
#include <cstring>

#include "graphics/image_limits.h"
#include "objects/io/hypercard_import.h"

namespace
{

// Run starts an opcode only while the output position is inside the picture, so these rows take
// just the tail of the last opcode. They are cut off before the rows are handed back.
constexpr size_t kSpareRows = 64;
constexpr uint8_t kFirstPattern[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Only 0x80 to 0x8F have names here; Step tells the other opcodes apart by range. The row modes
// run from kFirstRowMode to kLastRowMode, so their names may share a value with those bounds.
enum Opcode : uint8_t
{
    kRowOfData = 0x80,
    kRowsOfZero = 0x81,
    kRowsOfOnes = 0x82,
    kNewPatternRows = 0x83,
    kPatternRows = 0x84,
    kCopyRowAbove = 0x85,
    kCopyRowTwoAbove = 0x86,
    kUnknown = 0x87,
    kFirstRowMode = 0x88,
    kLastRowMode = 0x8F,
    kModeXorTwoBack = 0x88,
    kModePlain = 0x89,
    kModeXorAbove = 0x8A,
    kModeXorTwoAbove = 0x8B,
    kModeBitDelta = 0x8C,
    kModeBitDeltaXorAbove = 0x8D,
    kModePairDeltaXorTwoAbove = 0x8E,
    kModeXorBack = 0x8F,
};

class Decoder
{
  public:
    Decoder(const uint8_t *data, size_t size, size_t stride, size_t height,
            std::vector<uint8_t> &rows)
        : m_in(data), m_size(size), m_stride(stride), m_end(stride * height), m_out(rows)
    {
    }

    void Run()
    {
        // The bound is the picture's end, not the buffer's, so the spare rows cannot prolong
        // decoding. Input that runs out early leaves the remaining rows zero.
        while (m_at < m_end && m_read < m_size)
        {
            size_t opcode_at = m_read;
            uint8_t op = m_in[m_read++];
            if (!Step(op, opcode_at)) return;
        }
    }

  private:
    // Room left in the output, spare rows included.
    size_t Room() const { return m_out.size() - m_at; }

    // Writes count bytes from the input (or the byte given), clamped to the output.
    void Put(size_t count, const uint8_t *from, uint8_t fill)
    {
        // With a stride of 4 the spare rows hold 256 bytes, so a 496-byte run begun on the last
        // row does not fit. It is cut to the room left, and the flag makes Step end the decoding.
        if (count > Room())
        {
            m_overran = true;
            count = Room();
        }
        if (from != nullptr)
            std::memcpy(m_out.data() + m_at, from, count);
        else
            std::memset(m_out.data() + m_at, fill, count);
        m_at += count;
    }

    void Data(size_t count)
    {
        // Truncated input gives fewer bytes than asked, and m_at moves only by those, so a row cut
        // short is not treated as finished.
        size_t available = std::min(count, m_size - m_read);
        Put(available, m_in + m_read, 0);
        m_read += available;
    }

    void CopyRows(size_t count, size_t back)
    {
        // Rows are copied one at a time because a row just written can be the source of the next:
        // with back 2 and rows A, B above, a count of 4 gives A, B, A, B. A row with nothing far
        // enough above it becomes zero. Filling the output exactly is no overrun.
        for (size_t r = 0; r < count && Room() > 0; r++)
        {
            size_t n = std::min(m_stride, Room());
            if (m_at >= back * m_stride)
                std::memmove(m_out.data() + m_at, m_out.data() + m_at - back * m_stride, n);
            else
                std::memset(m_out.data() + m_at, 0, n);
            if (n < m_stride) m_overran = true;
            m_at += n;
        }
    }

    // The bytes kinds finish a row now and then; the row mode then applies to it.
    void AfterBytes()
    {
        // Only an opcode that ends exactly on a row boundary triggers the mode, and only for the
        // row just completed, even if the opcode spanned several. With stride 4 and m_at 12, that
        // is the row at byte 8, index 2.
        if (m_at == 0 || m_at % m_stride != 0) return;
        uint8_t *row = m_out.data() + m_at - m_stride;
        size_t index = m_at / m_stride - 1;
        switch (m_mode)
        {
        case kModeXorTwoBack:
            // Going left to right in place matters: row[i - 2] must already be decoded. 01 02 03
            // 04 becomes 01 02 02 06.
            for (size_t i = 2; i < m_stride; i++)
                row[i] ^= row[i - 2];
            break;
        case kModeXorAbove:
            XorAbove(row, index, 1);
            break;
        case kModeXorTwoAbove:
            XorAbove(row, index, 2);
            break;
        case kModeBitDelta:
            Delta(row, 1);
            break;
        case kModeBitDeltaXorAbove:
            // The delta has to be undone before the row above is mixed in, or the bits of that row
            // would enter the running xor.
            Delta(row, 1);
            XorAbove(row, index, 1);
            break;
        case kModePairDeltaXorTwoAbove:
            Delta(row, 2);
            XorAbove(row, index, 2);
            break;
        case kModeXorBack:
            for (size_t i = 1; i < m_stride; i++)
                row[i] ^= row[i - 1];
            break;
        default:
            break;
        }
    }

    void XorAbove(uint8_t *row, size_t index, size_t back)
    {
        // The first rows have no row that far up and stay as they are, which equals an xor with
        // white; it also keeps the pointer inside the buffer.
        if (index < back) return;
        const uint8_t *above = row - back * m_stride;
        for (size_t i = 0; i < m_stride; i++)
            row[i] ^= above[i];
    }

    // Each group of `bits` becomes the xor of itself and every group before it in the row.
    void Delta(uint8_t *row, unsigned bits)
    {
        // The carry runs on across byte boundaries and starts from zero in each row. With one bit,
        // 0x81 becomes 0xFE and leaves carry 0; with two bits, 0x40 becomes 0x55 and leaves carry
        // 1.
        unsigned carry = 0, mask = (1u << bits) - 1;
        for (size_t i = 0; i < m_stride; i++)
        {
            uint8_t out = 0;
            for (int shift = 8 - int(bits); shift >= 0; shift -= int(bits))
            {
                carry ^= (row[i] >> shift) & mask;
                out = uint8_t(out | carry << shift);
            }
            row[i] = out;
        }
    }

    // Returns false to end the decoding. The order of the range tests matters: 0xC0 and up are
    // taken first, so the later test for 0xA0 sees only 0xA0 to 0xBF.
    bool Step(uint8_t op, size_t opcode_at)
    {
        // A zero byte is padding between opcodes: it finishes no row.
        if (op == 0) return true;
        if (op < 0x80)
        {
            // Zeros come first, then data: 0x32 writes two zero bytes and three from the input.
            Put(op & 0x0F, nullptr, 0);
            Data(op >> 4);
            AfterBytes();
        }
        else if (op >= 0xC0 && op < 0xE0)
        {
            Data(size_t(op & 0x1F) * 8);
            AfterBytes();
        }
        else if (op >= 0xE0)
        {
            Put(size_t(op & 0x1F) * 16, nullptr, 0);
            AfterBytes();
        }
        else if (op >= 0xA0)
            m_repeat = op & 0x1F;
        else if (op >= kFirstRowMode && op <= kLastRowMode)
            m_mode = op;
        else if (op == kRowOfData)
        {
            // Opcodes that write whole rows do not call AfterBytes, so the row mode leaves their
            // rows alone. A pending repeat is not applied here, but is still used up.
            Data(m_stride);
            m_repeat = 1;
        }
        else if (op == kRowsOfZero || op == kRowsOfOnes)
        {
            // 0xA3 followed by 0x81 gives three white rows. A repeat of 0 writes none, and the
            // count then returns to 1.
            for (size_t r = 0; r < m_repeat; r++)
                Put(m_stride, nullptr, op == kRowsOfZero ? 0x00 : 0xFF);
            m_repeat = 1;
        }
        else if (op == kNewPatternRows || op == kPatternRows)
        {
            // The new byte replaces the entry at the current index and stays for later rounds. The
            // index moves once per row written, across opcodes: three rows from index 6 use
            // entries 6, 7 and 0.
            if (op == kNewPatternRows && m_read < m_size) m_pattern[m_index] = m_in[m_read++];
            for (size_t r = 0; r < m_repeat; r++)
            {
                Put(m_stride, nullptr, m_pattern[m_index]);
                m_index = (m_index + 1) % 8;
            }
            m_repeat = 1;
        }
        else if (op == kCopyRowAbove || op == kCopyRowTwoAbove)
        {
            CopyRows(m_repeat, op == kCopyRowAbove ? 1 : 2);
            m_repeat = 1;
        }
        else
        {
            // Reached by 0x87 and by 0x90 to 0x9F.
            RyHyperCardLog("Unknown BMAP opcode %x at offset %d, line %d", op, int(opcode_at),
                           int(m_at / m_stride));
            return false;
        }
        if (m_overran)
        {
            RyHyperCardLog("Error: ran off end of image at offset %d line %d", int(opcode_at),
                           int(m_at / m_stride));
            return false;
        }
        return true;
    }

    const uint8_t *m_in;
    size_t m_size, m_read = 0;
    // m_end is where the picture ends, 64 rows short of the end of m_out; m_at may pass it but
    // never the end of m_out.
    size_t m_stride, m_end, m_at = 0;
    std::vector<uint8_t> &m_out;
    size_t m_repeat = 1;
    uint8_t m_mode = kModePlain;
    uint8_t m_pattern[8] = {kFirstPattern[0], kFirstPattern[1], kFirstPattern[2], kFirstPattern[3],
                            kFirstPattern[4], kFirstPattern[5], kFirstPattern[6], kFirstPattern[7]};
    size_t m_index = 0;
    bool m_overran = false;
};

} // namespace

size_t RyHyperCardBitmapStride(int32_t width)
{
    // 33 pixels give 64 / 8 = 8 bytes, and 32 give 63 / 8 = 7, rounded down to 4. Widening before
    // the addition keeps the largest widths from overflowing.
    return width <= 0 ? 0 : (size_t(width) + 31) / 8 / 4 * 4;
}

bool RyHyperCardDecodeBitmap(const uint8_t *data, size_t size, int32_t width, int32_t height,
                             std::vector<uint8_t> &r_rows)
{
    // Negative sizes must be refused before the casts, which would turn them into huge values. On
    // refusal r_rows is left untouched.
    if (width < 0 || height < 0 || !RyImageSizeIsAllowed(size_t(width), size_t(height), 1))
        return false;
    size_t stride = RyHyperCardBitmapStride(width);
    // Starting from zeros is what makes rows never reached come out white.
    std::vector<uint8_t> rows(stride * (size_t(height) + kSpareRows), 0);
    if (stride != 0 && height != 0) Decoder(data, size, stride, size_t(height), rows).Run();
    rows.resize(stride * size_t(height));
    r_rows = std::move(rows);
    return true;
}
