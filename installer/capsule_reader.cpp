// The capsule's section side: headers, the two kinds of section stream and the callback.
// A section streamed from the decompressor is bounded by its own length, so that neither the
// callback nor the reader's skip to the next header ever pulls bytes of the next section.
#include <cstring>
#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "installer/capsule_reader_internal.h"
#include "platform/host/host_files.h"

namespace
{

// Turns decompressed bytes into typed sections and hands each to the callback as a stream. Create
// sets up the reader, AddBytes or AddFile queue input, and Process loops over ProcessOne, which
// fills the section buffer, parses a header and passes the section to Dispatch. Before the final
// input a section is served from that buffer; afterwards reads drain the buffer and then pull from
// the decompressor. Buffer, running MD5 and stored digest live in the reader, so Dispatch must
// finish one section, padding included, before the next header is read.
constexpr uint32_t kLargestBufferedSection = 1048576;
constexpr uint32_t kShortestSection = 17;
constexpr uint32_t kInFileBit = 0x80000000;

// The casts come before the shifts so that a first byte of 128 or more is not shifted into the
// sign bit of an int. Bytes 00 00 01 02 give 258.
uint32_t ReadBigEndian(const uint8_t *bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8. The sum is 64-bit so that a length
// near the 32-bit limit does not wrap to a small one.
uint64_t Padded(uint64_t length)
{
    return (length + 3) & ~uint64_t(3);
}

bool StreamFault(void)
{
    return RyErrorThrowGeneric(RySTR("capsule section read past its end"));
}

// Delivers the next count bytes of a streaming section: the section buffer first, then the
// decompressor.
bool StreamTake(RyCapsuleStream *stream, uint8_t *r_bytes, uint32_t count)
{
    RyCapsuleReader *reader = stream->reader;
    // Bytes can already be here when a section began arriving before the final input. With 10 of
    // them left and 4096 asked for, 10 are copied and 4086 pulled.
    uint32_t buffered = reader->section_used - reader->section_read;
    if (buffered > count) buffered = count;
    std::memcpy(r_bytes, reader->section + reader->section_read, buffered);
    reader->section_read += buffered;
    uint32_t got = 0;
    if (count > buffered && !RyCapsulePull(reader, r_bytes + buffered, count - buffered, got))
        return false;
    // Streaming starts only once the input is final, so a short pull cannot be made good later and
    // is an error.
    if (buffered + got != count)
        return RyErrorThrowGeneric(RySTR("capsule ended inside a section"));
    return true;
}

// Skips forwards to the position, which may lie in the padding after the data.
bool StreamSkipTo(RyCapsuleStream *stream, uint64_t position)
{
    // The stepped-back byte has already left the decompressor, so it is counted as read again
    // rather than pulled. After a step back from 5 to 4, a skip to 8 returns to 5 and takes 3
    // bytes.
    if (stream->pushed_back)
    {
        stream->pushed_back = false;
        stream->position++;
    }
    if (!stream->streaming)
    {
        stream->position = uint32_t(position);
        return true;
    }
    // Skipped bytes still have to pass through the decompressor, which also brings them into the
    // MD5.
    uint8_t scratch[kRyCapsuleBufferStep];
    while (stream->position < position)
    {
        uint64_t piece = position - stream->position;
        if (piece > sizeof scratch) piece = sizeof scratch;
        if (!StreamTake(stream, scratch, uint32_t(piece))) return false;
        stream->position += uint32_t(piece);
    }
    return true;
}

bool Dispatch(RyCapsuleReader *reader, uint32_t type, uint32_t length, RyCapsuleStream &stream)
{
    // The digest passed here was stored when the previous section ended. The running MD5 cannot
    // serve, as it already covers this header and whatever data has been pulled.
    if (!reader->callback(reader->context, reader->digest, type, length, &stream))
    {
        // An error the callback raised itself is kept; the generic one is for a bare refusal.
        if (RyErrorIsPending()) return false;
        return RyErrorThrowGeneric(RySTR("capsule section refused"));
    }
    // Whatever the callback left unread is consumed first, with the padding, so that the digest
    // taken next covers the whole section and the next pull starts at a header.
    if (stream.streaming && !StreamSkipTo(&stream, Padded(length))) return false;
    RyMD5FinishCopy(reader->md5, reader->digest);
    reader->section_used = 0;
    reader->section_read = 0;
    return true;
}

// Answers false when processing must fail; r_stop when it must end for now.
bool ProcessOne(RyCapsuleReader *reader, bool &r_stop)
{
    // Each early return below leaves this set, so Process ends its loop; only a dispatched section
    // clears it. The bytes gathered so far stay in the section buffer, and a later call parses the
    // same header again.
    r_stop = true;
    if (!RyCapsuleFillSection(reader, 4)) return false;
    if (reader->section_used < 4) return true;
    uint32_t word = ReadBigEndian(reader->section);
    uint32_t header = 4;
    uint32_t type = (word >> 24) & 0x7f;
    uint32_t length = word & 0xffffff;
    if ((word & 0x80000000) != 0)
    {
        if (!RyCapsuleFillSection(reader, 8)) return false;
        if (reader->section_used < 8) return true;
        uint32_t extension = ReadBigEndian(reader->section + 4);
        // The second word carries the higher bits of both values: its low byte becomes bits 24 to
        // 31 of the length, and the rest adds to the type from bit 7 up. An extension of
        // 0x00000102 adds 128 to the type and 0x02000000 to the length.
        type += (extension >> 1) & 0x7fffff80;
        length |= extension << 24;
        header = 8;
    }
    RyCapsuleStream stream = {reader, false, nullptr, length, 0, false, 0};
    if (!reader->final)
    {
        if (length > kLargestBufferedSection)
        {
            // The header stays in the buffer, to be parsed again and streamed when the final input
            // is there.
            reader->deferred = true;
            return true;
        }
        // The length is at most 1 MiB here, so the sum fits 32 bits. An 8-byte header with 5 bytes
        // of data needs 16 bytes.
        uint32_t padded = uint32_t(Padded(uint64_t(header) + length));
        if (!RyCapsuleFillSection(reader, padded)) return false;
        if (reader->section_used < padded) return true;
        // Set only after the fill, which may reallocate the section buffer and move it.
        stream.memory = reader->section + header;
    }
    else
    {
        // Drops the header so that the buffer starts with section data, which StreamTake delivers
        // before pulling more. No fill asks for more than the padded end of this section, so
        // nothing of the next one is moved.
        std::memmove(reader->section, reader->section + header, reader->section_used - header);
        reader->section_used -= header;
        reader->section_read = 0;
        stream.streaming = true;
    }
    if (!Dispatch(reader, type, length, stream)) return false;
    r_stop = false;
    return true;
}

} // namespace

bool RyCapsuleReaderCreate(RyCapsuleSectionCallback callback, void *context,
                           RyCapsuleReader *&r_reader)
{
    // The parentheses zero the whole state: the queue is empty, and zlib finds null allocator
    // fields and uses its own allocator.
    auto *reader = new (std::nothrow) RyCapsuleReader();
    if (reader == nullptr) return RyErrorThrowOutOfMemory();
    reader->callback = callback;
    reader->context = context;
    void *section;
    if (!RyMemoryAllocate(kRyCapsuleBufferStep, section))
    {
        delete reader;
        return false;
    }
    reader->section = static_cast<uint8_t *>(section);
    reader->section_capacity = kRyCapsuleBufferStep;
    // Negative window bits select raw deflate, without a zlib header or trailer.
    if (inflateInit2(&reader->inflater, -MAX_WBITS) != Z_OK)
    {
        RyCapsuleReaderDestroy(reader);
        return RyErrorThrowOutOfMemory();
    }
    reader->inflater_started = true;
    RyMD5Init(reader->md5);
    // The first section has nothing before its header, so its digest is the MD5 of no bytes.
    RyMD5FinishCopy(reader->md5, reader->digest);
    r_reader = reader;
    return true;
}

void RyCapsuleReaderDestroy(RyCapsuleReader *reader)
{
    if (reader == nullptr) return;
    RyCapsuleFreeQueue(reader);
    // Create also comes here when inflateInit2 fails, and then there is no inflate state to end.
    if (reader->inflater_started) inflateEnd(&reader->inflater);
    RyMemoryDeallocate(reader->section);
    delete reader;
}

bool RyCapsuleReaderAddBytes(RyCapsuleReader *reader, const void *bytes, uint32_t length,
                             bool final)
{
    // With a length of 0 nothing is queued, but the final flag is still set, so an empty call can
    // end the input.
    if (length > 0)
    {
        auto *block = new (std::nothrow)
            RyCapsuleBlock{nullptr, length, static_cast<const uint8_t *>(bytes), nullptr, true, 0};
        if (block == nullptr) return RyErrorThrowOutOfMemory();
        RyCapsuleQueueBlock(reader, block);
    }
    reader->final = final;
    return true;
}

bool RyCapsuleReaderAddFile(RyCapsuleReader *reader, const char *path, uint64_t offset, bool final)
{
    HostFile *file = HostFileOpen(path, kHostFileAccessRead, kHostFileOpenExisting, false);
    if (file == nullptr) return RyErrorThrowGeneric(RySTR("could not open capsule file"));
    uint64_t size;
    // The offset is compared with the size before the subtraction, which would otherwise wrap. A
    // block counts its remaining bytes in 32 bits, so a longer rest is refused.
    if (!HostFileGetSize(file, size) || offset > size || size - offset > UINT32_MAX)
    {
        static_cast<void>(HostFileClose(file));
        return RyErrorThrowGeneric(RySTR("could not read capsule file"));
    }
    if (offset == size)
    {
        static_cast<void>(HostFileClose(file));
        reader->final = final;
        return true;
    }
    // From here the block owns the file, and freeing the block closes it; the failure paths before
    // that close it themselves.
    auto *block = new (std::nothrow)
        RyCapsuleBlock{nullptr, uint32_t(size - offset), nullptr, file, false, offset};
    if (block == nullptr)
    {
        static_cast<void>(HostFileClose(file));
        return RyErrorThrowOutOfMemory();
    }
    RyCapsuleQueueBlock(reader, block);
    reader->final = final;
    return true;
}

bool RyCapsuleReaderProcess(RyCapsuleReader *reader)
{
    // A deferred section can move on only with the final input, so until then new input is just
    // queued.
    if (!reader->final && reader->deferred) return true;
    bool stop = false;
    while (!stop)
        if (!ProcessOne(reader, stop)) return false;
    // Bytes after the end of the deflate stream are the zero tail, however many of them the
    // reader has taken yet; dropping the rest keeps the answer the same however the input was
    // split. Only a length that is not a whole number of units still counts as unused input.
    if (reader->final && reader->inflate_done && reader->queued % 4 == 0)
        RyCapsuleFreeQueue(reader);
    // A clean end leaves the section buffer empty. One to three bytes in it are the start of a
    // header that never completed.
    if (reader->final && (reader->section_used > 0 || reader->queued > 0))
        return RyErrorThrowGeneric(RySTR("capsule cut short or followed by unused bytes"));
    return true;
}

bool RyCapsuleStreamRead(RyCapsuleStream *stream, void *r_buffer, uint32_t count)
{
    // The position never passes the length during the callback, so the difference cannot wrap. It
    // also counts a stepped-back byte as unread.
    if (count > stream->length - stream->position) return StreamFault();
    if (count == 0) return true;
    auto *bytes = static_cast<uint8_t *>(r_buffer);
    uint32_t done = 0;
    if (stream->pushed_back)
    {
        bytes[done++] = stream->last;
        stream->pushed_back = false;
    }
    // After A and B are read and B is stepped back, the position is 1. A read of 2 takes B from
    // the saved byte and C from memory at 1 + 1.
    if (!stream->streaming)
        std::memcpy(bytes + done, stream->memory + stream->position + done, count - done);
    else if (count > done && !StreamTake(stream, bytes + done, count - done))
        return false;
    stream->position += count;
    // Kept for a step back, since a streamed byte cannot be fetched again. The return for a count
    // of 0 keeps this index valid.
    stream->last = bytes[count - 1];
    return true;
}

uint32_t RyCapsuleStreamTell(RyCapsuleStream *stream)
{
    return stream->position;
}

bool RyCapsuleStreamSeek(RyCapsuleStream *stream, uint32_t position)
{
    // Staying put returns early, which leaves a stepped-back byte pending for the next read.
    if (position == stream->position) return true;
    if (position < stream->position || position > stream->length) return StreamFault();
    return StreamSkipTo(stream, position);
}

bool RyCapsuleStreamStepBack(RyCapsuleStream *stream)
{
    // Only one byte is saved, so a second step is refused until a non-empty read or a forward seek
    // has used up the first.
    if (stream->pushed_back || stream->position == 0)
        return RyErrorThrowGeneric(RySTR("capsule section cannot step back"));
    stream->pushed_back = true;
    stream->position--;
    return true;
}

bool RyCapsuleSectionGetInput(const uint8_t *section, uint32_t section_size, bool &r_in_file,
                              const uint8_t *&r_bytes, uint32_t &r_size)
{
    if (section_size < 4) return RyErrorThrowGeneric(RySTR("installer corrupted"));
    // Little-endian, unlike the section headers inside the capsule, and built from bytes so that
    // alignment and host byte order do not matter.
    uint32_t length = uint32_t(section[0]) | uint32_t(section[1]) << 8 |
                      uint32_t(section[2]) << 16 | uint32_t(section[3]) << 24;
    if ((length & kInFileBit) != 0)
    {
        r_in_file = true;
        r_bytes = nullptr;
        r_size = 0;
        return true;
    }
    if (length < kShortestSection || length > section_size)
        return RyErrorThrowGeneric(RySTR("installer corrupted"));
    r_in_file = false;
    // The result points into the caller's section and is not a copy. A length of 17 counts its own
    // 4 bytes and leaves 13 of input.
    r_bytes = section + 4;
    r_size = length - 4;
    return true;
}
